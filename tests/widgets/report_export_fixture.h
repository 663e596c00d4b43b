// A stocktaking screen over a stock file of 200 goods, for the tests of copying, printing and
// saving its report lines: the menu opened and chosen in as the clerk does, the dialogs it shows
// answered, the PDF files read back with the poppler tools, and the check that none of it printed
// a line, moved the print position or touched a data file.
#pragma once

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"
#include "support/data_folder.h"
#include "widgets/layout.h"
#include "widgets/report_area.h"

namespace korvane::testing {

inline constexpr int kListed = 200;

// What a popup menu offered, and what was chosen in it.
struct MenuSeen {
  QStringList actions;
  QStringList enabled;
};

// Runs `open`, which opens a popup menu and waits in it; chooses `choice` in it with the keyboard
// (nothing, by Escape, when it is empty) and gives what it offered. No menu: nothing seen.
inline MenuSeen openMenuAndChoose(const std::function<void()>& open, const QString& choice) {
  MenuSeen seen;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) {
      seen.actions << action->text();
      if (action->isEnabled()) seen.enabled << action->text();
      if (action->text() == choice) menu->setActiveAction(action);
    }
    QTest::keyClick(menu, choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
  });
  open();
  return seen;
}

// Runs `open`, which opens a modal dialog and waits in it; once a Dialog shows, calls `use`
// with it, which closes it.
template <typename Dialog>
void whileShown(const std::function<void()>& open, const std::function<void(Dialog*)>& use) {
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    use(dialog);
  });
  poll.start();
  open();
}

// Chooses `choice` in the screen's report menu, opened by the keyboard.
inline void chooseInReportMenu(ScreenWindow* screen, const QString& choice) {
  openMenuAndChoose(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, {10, 10},
                                screen->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(screen, &event);
      },
      choice);
}

// While it lives, the home folder is `home`.
class HomeFolder {
 public:
  explicit HomeFolder(const QString& home) : previous_(qgetenv("HOME")) {
    qputenv("HOME", home.toUtf8());
  }
  ~HomeFolder() { qputenv("HOME", previous_); }
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

 private:
  QByteArray previous_;
};

// The standard font as the program's start makes it on a desktop whose own face is `face`: that
// face, and Noto Sans CJK SC for what it lacks. A Chinese desktop's is Noto Sans CJK SC itself.
class StandardFace {
 public:
  explicit StandardFace(const QString& face) : previous_(QApplication::font()) {
    QFont standard = previous_;
    standard.setFamilies(standardFontFamilies(face, QFontDatabase::families()));
    QApplication::setFont(standard);
  }
  ~StandardFace() { QApplication::setFont(previous_); }
  StandardFace(const StandardFace&) = delete;
  StandardFace& operator=(const StandardFace&) = delete;

 private:
  QFont previous_;
};

inline QString readText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

class ReportExportTest : public ScreenTest {
 protected:
  ReportExportTest() {
    std::vector<GoodsRecord> stock;
    for (int i = 1; i <= kListed; ++i)
      stock.push_back(record(std::int16_t(i), i % 2 ? U"大米" : U"酱油", std::int16_t(500 + i), 12,
                             std::int16_t(i % 50), 88, std::int16_t(7000 + i)));
    folder.writeRecords(folder.stockPath(), stock);
    stockBefore = readBytes(folder.stockPath());
    stocktaking = show<ScreenWindow>("Form5");
    EXPECT_NE(stocktaking, nullptr);
  }

  ReportArea& area() const { return *stocktaking->report(); }

  // The name of the document the screen's menu's "打印…" prints, from which the print dialog
  // makes the PDF file it offers (it adds ".pdf"); the dialog is closed without printing.
  static QString documentPrintedThroughMenu(ScreenWindow* screen) {
    QString name;
    whileShown<QPrintDialog>([&] { chooseInReportMenu(screen, QStringLiteral("打印…")); },
                             [&](QPrintDialog* dialog) {
                               name = dialog->printer()->docName();
                               dialog->reject();
                             });
    return name;
  }

  // Saves the screen's lines through its menu's "另存为…", accepting the file offered; gives the
  // file's path.
  static QString saveThroughMenu(ScreenWindow* screen) {
    QString offered;
    whileShown<QFileDialog>([&] { chooseInReportMenu(screen, QStringLiteral("另存为…")); },
                            [&](QFileDialog* dialog) {
                              offered = dialog->selectedFiles().value(0);
                              // QFileDialog::accept, which checks the name.
                              static_cast<QDialog*>(dialog)->accept();
                            });
    return offered;
  }

  void listStock() { click(stocktaking, "Command1"); }

  // Prints the screen's lines through its menu's "打印…" into the PDF file `pdf`, chosen in the
  // print dialog as the clerk chooses it: its file printer, the file's name typed.
  static void printThroughMenu(ScreenWindow* screen, const QString& pdf) {
    whileShown<QPrintDialog>(
        [&] { chooseInReportMenu(screen, QStringLiteral("打印…")); },
        [&](QPrintDialog* dialog) {
          auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
          auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
          if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog has no file printer";
            dialog->reject();
            return;
          }
          printers->setCurrentIndex(printers->findData(QStringLiteral("pdf")) >= 0
                                        ? printers->findData(QStringLiteral("pdf"))
                                        : printers->count() - 1);
          fileName->setText(pdf);
          dialog->accept();
        });
  }

  // The right button over the window's surface where no control stands, as the window system
  // sends it.
  void rightClickAt(QPoint pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, stocktaking->mapToGlobal(pos));
    QApplication::sendEvent(stocktaking, &event);
  }

  // Nothing printed anew, the print position where it was, the data files as they were.
  void expectNothingChanged(int lines, QPoint position) const {
    EXPECT_EQ(area().lineCount(), lines);
    EXPECT_EQ(area().printPosition(), position);
    EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
    EXPECT_EQ(readBytes(folder.salesPath()), Bytes());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
  }

  static QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  static QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
  }

  Bytes stockBefore;
  ScreenWindow* stocktaking = nullptr;
  QTemporaryDir scratch;
};

}  // namespace korvane::testing
