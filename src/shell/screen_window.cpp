#include "shell/screen_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "shell/press.h"
#include "shell/shell.h"
#include "widgets/messages.h"
#include "widgets/report_area.h"
#include "widgets/report_menu.h"

namespace korvane {
namespace {

// The Menu key opens the screen's report menu wherever the focus is, a text box too. The desktop
// hands the key to the focused box as a request for its context menu (X11 even before the key
// itself, so no shortcut sees it); the box would open its own Undo/Cut/Copy menu. The request
// goes to the window instead, which opens the report menu over the box. The right button on a
// box keeps the box's own menu. One filter serves every box: it keeps no state.
class MenuKeyToWindow : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    const auto& request = *static_cast<QContextMenuEvent*>(event);
    if (request.reason() != QContextMenuEvent::Keyboard) return false;
    auto* box = static_cast<QWidget*>(watched);
    QWidget* window = box->window();
    const QPoint overBox = box->mapToGlobal(box->rect().center());
    QContextMenuEvent forwarded(QContextMenuEvent::Keyboard, window->mapFromGlobal(overBox),
                                overBox, request.modifiers());
    QCoreApplication::sendEvent(window, &forwarded);
    return true;
  }
};

void sendMenuKeyToWindow(QLineEdit* box) {
  static MenuKeyToWindow* const filter = new MenuKeyToWindow;
  box->installEventFilter(filter);
}

}  // namespace

ScreenWindow::ScreenWindow(Shell& shell, const ScreenEntry& entry, ClientSize clientSize,
                           std::span<const ControlSpec> controls, const char* exitButton)
    : shell_(shell), channels_(entry.channels()) {
  setObjectName(QString::fromLatin1(entry.formName));
  setClientSize(this, clientSize);
  const std::vector<QWidget*> tabOrder = createControls(this, controls);
  // Made after the controls: the area lowers itself beneath them, its scroll bar stays above.
  report_ = new ReportArea(this);
  report_->setDataFolder(
      QFileInfo(QString::fromStdString(store().pathOf(DataFile::Stock))).absolutePath());
  report_->setClock(shell_.clock());
  installReportMenu(*report_);
  for (QLineEdit* box : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    sendMenuKeyToWindow(box);
  onPress(exitButton, [this] { leave(); });
  focusFirstControl(tabOrder);
  setWindowTitle(QString::fromLatin1(entry.formName));
}

ScreenWindow::~ScreenWindow() = default;

void ScreenWindow::load() {
  std::size_t opened = 0;
  try {
    for (; opened < channels_.size(); ++opened)
      store().openChannel(channels_[opened].channel, channels_[opened].file);
    afterLoad();
  } catch (...) {
    for (std::size_t i = 0; i < opened; ++i) store().closeChannel(channels_[i].channel);
    throw;
  }
}

void ScreenWindow::leave() {
  if (unloaded_) return;
  beforeLeave();
  for (const ChannelSpec& opened : channels_) store().closeChannel(opened.channel);
  unload();
}

void ScreenWindow::unloadAtProgramEnd() {
  unload();
}

void ScreenWindow::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  shell_.forgetScreen(this);
  close();
  // Later, not now: the window may be inside one of its own buttons' clicks.
  deleteLater();
}

QLineEdit* ScreenWindow::textBox(const char* name) const {
  return requireControl<QLineEdit>(this, name);
}
QPushButton* ScreenWindow::button(const char* name) const {
  return requireControl<QPushButton>(this, name);
}

Store& ScreenWindow::store() const {
  return shell_.store();
}

Text ScreenWindow::typedText(const QLineEdit* box) {
  return box->text().toStdU32String();
}

bool ScreenWindow::press(const std::function<void()>& action) {
  return runShowingError(this, action, [this](const StoreError& error) { errorShown(error); });
}

void ScreenWindow::errorShown(const StoreError& error) {
  if (QLineEdit* box = boxNamed(error.box())) focusBoxAtFault(box);
}

void ScreenWindow::nameBox(const char* clerkName, QLineEdit* box) {
  namedBoxes_.emplace_back(clerkName, box);
}

QLineEdit* ScreenWindow::boxNamed(const std::string& clerkName) const {
  if (clerkName.empty()) return nullptr;
  for (const auto& [name, box] : namedBoxes_)
    if (name == clerkName) return box;
  return nullptr;
}

void ScreenWindow::focusBoxAtFault(QLineEdit* box) {
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
}

void ScreenWindow::onPress(const char* buttonName, std::function<void()> action) {
  connect(button(buttonName), &QPushButton::clicked, this,
          [this, action = std::move(action)] { press(action); });
}

void ScreenWindow::showOutcome(const PressOutcome& outcome) {
  report_->printLines(outcome.lines);
  if (!outcome.message.empty()) showMessage(this, QString::fromStdString(outcome.message));
}

void ScreenWindow::showOutcome(PressOutcome&& outcome) {
  report_->printLines(std::move(outcome.lines));
  if (!outcome.message.empty()) showMessage(this, QString::fromStdString(outcome.message));
}

void ScreenWindow::showOutcome(const PressOutcome& outcome, const ReportHeading& heading) {
  if (!outcome.lines.empty()) report_->nameNextLines(heading);
  showOutcome(outcome);
}

void ScreenWindow::showOutcome(PressOutcome&& outcome, const ReportHeading& heading) {
  if (!outcome.lines.empty()) report_->nameNextLines(heading);
  showOutcome(std::move(outcome));
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
  // Through the window frame: the same as the exit button, so that the screen shown again
  // opens its channels anew. Should leaving fail, the screen stays as it is.
  if (unloaded_ || press([this] { leave(); }))
    event->accept();
  else
    event->ignore();
}

}  // namespace korvane
