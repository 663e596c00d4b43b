// Renders the main menu and the seven screens offscreen into PNG files, for the README: a few
// goods booked in through the stock-in screen, then each screen worked as a clerk would, so that
// something stands in its boxes or on its surface, then a stocktaking listing longer than its
// screen, scrolled to its end, and last any other screen of the catalogue as it loads. Runs the
// real shell and screens over a temporary data folder, which is removed again at the end.
//
//   korvane_screenshots [--scale-2] [output folder]     (docs/screenshots unless given)
//
// With --scale-2 the desktop is scaled by 2 (QT_SCALE_FACTOR) and only the main menu and the
// stocktaking screen are written, as form2-scale2.png and form5-scale2.png.
//
// Exits 1 when a screen cannot be shown or a press says anything: the pictures would then not
// show what they should.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "app/screen_catalogue.h"
#include "press/store.h"
#include "shell/form2_main_menu.h"
#include "shell/screen_window.h"
#include "shell/shell.h"
#include "widgets/layout.h"
#include "widgets/messages.h"
#include "widgets/report_area.h"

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
  Screenshots(korvane::Shell& shell, korvane::Form2& menu, QString folder, bool scaled)
      : shell_(shell), menu_(menu), folder_(std::move(folder)), scaled_(scaled) {}

  bool failed() const { return failed_; }

  // Shows the screen by its menu button; null (and the run failed) when it does not come.
  ScreenWindow* show(const char* formName) {
    for (const korvane::ScreenEntry& entry : shell_.screens())
      if (std::strcmp(entry.formName, formName) == 0)
        menu_.findChild<QPushButton*>(QLatin1String(entry.menuButton))->click();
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

  // Writes <name>.png; scaled, only the menu and the stocktaking, as <name>-scale2.png.
  void save(QWidget* window, const QString& base) {
    saved_.insert(base);
    if (scaled_ && base != QLatin1String("form2") && base != QLatin1String("form5")) return;
    const QString path =
        folder_ + QLatin1Char('/') + base + QLatin1String(scaled_ ? "-scale2.png" : ".png");
    if (!window->grab().save(path)) fail(QStringLiteral("cannot write ") + path);
  }

  bool saved(const QString& name) const { return saved_.contains(name); }

  void fail(const QString& why) {
    std::fprintf(stderr, "korvane_screenshots: %s\n", why.toUtf8().constData());
    failed_ = true;
  }

 private:
  korvane::Shell& shell_;
  korvane::Form2& menu_;
  QString folder_;
  bool scaled_;
  QSet<QString> saved_;
  bool failed_ = false;
};

// Each screen worked as a clerk would; the stocktaking screen comes last, so that its listings
// show what the others did.
void workEveryScreen(Screenshots& shots, QWidget& menu) {
  shots.save(&menu, QStringLiteral("form2"));

  if (ScreenWindow* stockIn = shots.show("Form1")) {
    for (const Entry& entry : kBooked) {
      Screenshots::typeEntry(stockIn, entry);
      Screenshots::press(stockIn, "Command1");
    }
    Screenshots::typeEntry(stockIn, kTypedNotBooked);
    shots.save(stockIn, QStringLiteral("form1"));
  }
  if (ScreenWindow* browse = shots.show("Form3")) {
    Screenshots::press(browse, "Command1");
    Screenshots::press(browse, "Command1");
    shots.save(browse, QStringLiteral("form3"));
  }
  if (ScreenWindow* search = shots.show("Form4")) {
    Screenshots::type(search, "Text1", "88");
    Screenshots::press(search, "Command1");
    shots.save(search, QStringLiteral("form4"));
  }
  if (ScreenWindow* sale = shots.show("Form6")) {
    for (auto [barcode, quantity] : {std::pair{"7", "3"}, {"9", "5"}, {"6", "2"}}) {
      Screenshots::type(sale, "Text1", barcode);
      Screenshots::type(sale, "Text7", quantity);
      Screenshots::press(sale, "Command1");
    }
    shots.save(sale, QStringLiteral("form6"));
  }
  if (ScreenWindow* counterReturn = shots.show("Form7")) {
    Screenshots::type(counterReturn, "Text1", "7");
    Screenshots::type(counterReturn, "Text2", "1");
    Screenshots::press(counterReturn, "Command1");
    shots.save(counterReturn, QStringLiteral("form7"));
  }
  if (ScreenWindow* supplierReturn = shots.show("Form8")) {
    Screenshots::type(supplierReturn, "Text1", "9");
    Screenshots::type(supplierReturn, "Text2", "10");
    Screenshots::press(supplierReturn, "Command1");
    shots.save(supplierReturn, QStringLiteral("form8"));
  }
  if (ScreenWindow* stocktaking = shots.show("Form5")) {
    Screenshots::press(stocktaking, "Command1");
    Screenshots::press(stocktaking, "Command4");
    shots.save(stocktaking, QStringLiteral("form5"));
  }
}

// Forty more goods booked in, then the whole stock listed: more lines than stand above the
// stocktaking screen's buttons, scrolled to the last one.
void listingScrolledToItsEnd(Screenshots& shots) {
  if (ScreenWindow* stockIn = shots.show("Form1")) {
    for (int i = 6; i <= 45; ++i) {
      const QByteArray number = QByteArray::number(i);
      const QByteArray barcode = QByteArray::number(100 + i);
      Screenshots::typeEntry(stockIn, {number.constData(), i % 2 ? "面粉" : "花生油", "1000", "8",
                                       "12", "55", barcode.constData()});
      Screenshots::press(stockIn, "Command1");
    }
  }
  if (ScreenWindow* stocktaking = shots.show("Form5")) {
    Screenshots::press(stocktaking, "Command2");
    Screenshots::press(stocktaking, "Command1");
    QScrollBar* bar = stocktaking->report()->scrollBar();
    bar->setValue(bar->maximum());
    shots.save(stocktaking, QStringLiteral("form5-scrolled"));
  }
}

// A screen that no scenario above works is pictured as it loads, as <form name>.png
// (form9.png).
void everyOtherScreen(Screenshots& shots, const korvane::Shell& shell) {
  for (const korvane::ScreenEntry& entry : shell.screens()) {
    const QString name = QString::fromLatin1(entry.formName).toLower();
    if (shots.saved(name)) continue;
    if (ScreenWindow* screen = shots.show(entry.formName)) shots.save(screen, name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const bool scaled = argc > 1 && std::strcmp(argv[1], "--scale-2") == 0;
  if (scaled) {
    setenv("QT_SCALE_FACTOR", "2", 1);
    --argc;
    ++argv;
  }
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
  korvane::Shell shell(store, korvane::screenCatalogue(), korvane::localTimeNow);
  korvane::Form2 menu(shell);
  menu.show();

  Screenshots shots(shell, menu, folder, scaled);
  // Every press here is meant to act: a message would mean the pictures show something else.
  korvane::setMessageHandler([&shots](QWidget*, const QString& text) {
    shots.fail(QStringLiteral("a press said: ") + text);
  });
  workEveryScreen(shots, menu);
  if (!scaled) {
    listingScrolledToItsEnd(shots);
    everyOtherScreen(shots, shell);
  }

  shell.endProgram();
  return shots.failed() ? 1 : 0;
}
