#include "shell/screen_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "shell/messages.h"
#include "shell/press.h"
#include "shell/report_area.h"
#include "shell/report_export.h"
#include "shell/shell.h"

namespace korvane {

ScreenWindow::ScreenWindow(Shell& shell, const char* formName, ClientSize clientSize,
                           std::span<const ControlSpec> controls, std::vector<ChannelSpec> channels,
                           const char* exitButton)
    : shell_(shell), channels_(std::move(channels)) {
  setObjectName(QString::fromLatin1(formName));
  setClientSize(this, clientSize);
  const std::vector<QWidget*> tabOrder = createControls(this, controls);
  // Made after the controls: the area lowers itself beneath them, its scroll bar stays above.
  report_ = new ReportArea(this);
  installReportMenu(*report_);
  onPress(exitButton, [this] { leave(); });
  focusFirstControl(tabOrder);
  setWindowTitle(QString::fromLatin1(formName));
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

void ScreenWindow::discard() {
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

LocalTime ScreenWindow::now() const {
  return shell_.clock()();
}

Text ScreenWindow::typedText(const QLineEdit* box) {
  return box->text().toStdU32String();
}

bool ScreenWindow::press(const std::function<void()>& action) {
  return runPress(this, action);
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
  if (!outcome.lines.empty()) sections_.record(report_->lineCount(), heading);
  showOutcome(outcome);
}

void ScreenWindow::showOutcome(PressOutcome&& outcome, const ReportHeading& heading) {
  if (!outcome.lines.empty()) sections_.record(report_->lineCount(), heading);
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
