// Renders the main menu and the seven screens offscreen into PNG files, for the README: a few
// goods booked in through the stock-in screen, then each screen worked as a clerk would, so that
// something stands in its boxes or on its surface. Runs the real shell and screens over a
// temporary data folder, which is removed again at the end.
//
//   korvane_screenshots [output folder]     (docs/screenshots unless given)
//
// Exits 1 when a screen cannot be shown or a press says anything: the pictures would then not
// show what they should.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "app/form_registry.h"
#include "shell/form2_main_menu.h"
#include "shell/layout.h"
#include "shell/messages.h"
#include "shell/screen_window.h"
#include "shell/shell.h"
#include "store/store.h"

namespace {

using korvane::ScreenWindow;

// The goods booked in: purchase number, name, net weight, unit price, quantity, maker code and
// barcode, in the boxes Text7, Text1 ... Text6.
using Entry = std::initializer_list<const char*>;
constexpr const char* kEntryBoxes[] = {"Text7", "Text1", "Text2", "Text3",
                                       "Text4", "Text5", "Text6"};
const Entry kBooked[] = {
    {"1", "大米", "500", "12", "10", "88", "7"}, {"2", "酱油", "250", "6", "50", "31", "9"},
    {"3", "小米", "100", "3", "4", "88", "7"},   {"4", "绿茶", "50", "30", "8", "61", "5"},
    {"5", "白糖", "1000", "9", "20", "70", "6"},
};
const Entry kTypedNotBooked = {"6", "食盐", "500", "2", "40", "12", "8"};

class Screenshots {
 public:
  Screenshots(korvane::Shell& shell, korvane::Form2& menu, QString folder)
      : shell_(shell), menu_(menu), folder_(std::move(folder)) {}

  bool failed() const { return failed_; }

  // Shows the screen by its menu button; null (and the run failed) when it does not come.
  ScreenWindow* show(const char* menuButton, const char* formName) {
    menu_.findChild<QPushButton*>(QLatin1String(menuButton))->click();
    ScreenWindow* screen = shell_.loadedScreen(QLatin1String(formName));
    if (!screen) fail(QStringLiteral("%1 was not shown").arg(QLatin1String(formName)));
    return screen;
  }

  static void type(ScreenWindow* screen, const char* box, const char* text) {
    screen->textBox(box)->setText(QString::fromUtf8(text));
  }

  static void typeEntry(ScreenWindow* screen, const Entry& entry) {
    const char* const* box = kEntryBoxes;
    for (const char* text : entry) type(screen, *box++, text);
  }

  static void press(ScreenWindow* screen, const char* button) { screen->button(button)->click(); }

  void save(QWidget* window, const char* fileName) {
    const QString path = folder_ + QLatin1Char('/') + QLatin1String(fileName);
    if (!window->grab().save(path)) fail(QStringLiteral("cannot write ") + path);
  }

  void fail(const QString& why) {
    std::fprintf(stderr, "korvane_screenshots: %s\n", why.toUtf8().constData());
    failed_ = true;
  }

 private:
  korvane::Shell& shell_;
  korvane::Form2& menu_;
  QString folder_;
  bool failed_ = false;
};

// Each screen worked as a clerk would; the stocktaking screen comes last, so that its listings
// show what the others did.
void workEveryScreen(Screenshots& shots, QWidget& menu) {
  shots.save(&menu, "form2.png");

  if (ScreenWindow* stockIn = shots.show("Command1", "Form1")) {
    for (const Entry& entry : kBooked) {
      Screenshots::typeEntry(stockIn, entry);
      Screenshots::press(stockIn, "Command1");
    }
    Screenshots::typeEntry(stockIn, kTypedNotBooked);
    shots.save(stockIn, "form1.png");
  }
  if (ScreenWindow* browse = shots.show("Command2", "Form3")) {
    Screenshots::press(browse, "Command1");
    Screenshots::press(browse, "Command1");
    shots.save(browse, "form3.png");
  }
  if (ScreenWindow* search = shots.show("Command3", "Form4")) {
    Screenshots::type(search, "Text1", "88");
    Screenshots::press(search, "Command1");
    shots.save(search, "form4.png");
  }
  if (ScreenWindow* sale = shots.show("Command4", "Form6")) {
    for (auto [barcode, quantity] : {std::pair{"7", "3"}, {"9", "5"}, {"6", "2"}}) {
      Screenshots::type(sale, "Text1", barcode);
      Screenshots::type(sale, "Text7", quantity);
      Screenshots::press(sale, "Command1");
    }
    shots.save(sale, "form6.png");
  }
  if (ScreenWindow* counterReturn = shots.show("Command7", "Form7")) {
    Screenshots::type(counterReturn, "Text1", "7");
    Screenshots::type(counterReturn, "Text2", "1");
    Screenshots::press(counterReturn, "Command1");
    shots.save(counterReturn, "form7.png");
  }
  if (ScreenWindow* supplierReturn = shots.show("Command8", "Form8")) {
    Screenshots::type(supplierReturn, "Text1", "9");
    Screenshots::type(supplierReturn, "Text2", "10");
    Screenshots::press(supplierReturn, "Command1");
    shots.save(supplierReturn, "form8.png");
  }
  if (ScreenWindow* stocktaking = shots.show("Command5", "Form5")) {
    Screenshots::press(stocktaking, "Command1");
    Screenshots::press(stocktaking, "Command4");
    shots.save(stocktaking, "form5.png");
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  korvane::installFontSubstitutions();
  // A caret that does not blink is drawn the same in every run, so the pictures change only when
  // the screens do.
  QApplication::setCursorFlashTime(0);

  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  QTemporaryDir dataFolder;
  if (!QDir().mkpath(folder) || !dataFolder.isValid()) {
    std::fprintf(stderr, "korvane_screenshots: no folder to work in\n");
    return 1;
  }

  korvane::Store store(dataFolder.path().toStdString());
  korvane::Shell shell(store);
  korvane::registerScreens(shell);
  korvane::Form2 menu(shell);
  menu.show();

  Screenshots shots(shell, menu, folder);
  // Every press here is meant to act: a message would mean the pictures show something else.
  korvane::setMessageHandler([&shots](QWidget*, const QString& text) {
    shots.fail(QStringLiteral("a press said: ") + text);
  });
  workEveryScreen(shots, menu);

  shell.endProgram();
  return shots.failed() ? 1 : 0;
}
