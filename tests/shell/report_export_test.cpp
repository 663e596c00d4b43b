// Copying, printing and saving a screen's report lines, on the real screens over real files: the
// context menu's copy, a 200-line listing printed to a PDF file and read back with pdftotext, the
// text file saved, the title, date and column names over the lines and the file name offered
// after each screen's presses, and none of it printing a line, moving the print position or
// touching a data file.
#include "shell/report_export.h"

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
namespace {

constexpr int kListed = 200;

// What a popup menu offered, and what was chosen in it.
struct MenuSeen {
  QStringList actions;
  QStringList enabled;
};

// Runs `open`, which opens a popup menu and waits in it; chooses `choice` in it with the keyboard
// (nothing, by Escape, when it is empty) and gives what it offered. No menu: nothing seen.
MenuSeen openMenuAndChoose(const std::function<void()>& open, const QString& choice) {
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
void chooseInReportMenu(ScreenWindow* screen, const QString& choice) {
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

QString readText(const QString& path) {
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

TEST_F(ReportExportTest, TheMenuOffersCopyPrintAndSaveGreyedWhileNothingIsPrinted) {
  const QStringList offered = {QStringLiteral("复制"), QStringLiteral("打印…"),
                               QStringLiteral("另存为…")};
  MenuSeen seen = openMenuAndChoose([&] { rightClickAt({10, 10}); }, {});
  EXPECT_EQ(seen.actions, offered);
  EXPECT_TRUE(seen.enabled.isEmpty());

  listStock();
  seen = openMenuAndChoose([&] { rightClickAt({10, 10}); }, {});
  EXPECT_EQ(seen.enabled, offered);
}

TEST_F(ReportExportTest, TheMenuKeyOpensItWhereverTheFocusIsAndAControlKeepsItsOwnRightClick) {
  ScreenWindow* sale = show<ScreenWindow>("Form6");
  ASSERT_NE(sale, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(sale));
  // The focus is in the barcode box, whose own menu the Menu key does not open.
  ASSERT_EQ(QApplication::focusWidget(), sale->textBox("Text1"));
  const MenuSeen seen =
      openMenuAndChoose([&] { QTest::keyClick(sale->textBox("Text1"), Qt::Key_Menu); }, {});
  EXPECT_EQ(seen.actions, QStringList({QStringLiteral("复制"), QStringLiteral("打印…"),
                                       QStringLiteral("另存为…")}));

  // Over a button the report's menu does not open.
  const QPoint overButton = sale->button("Command1")->geometry().center();
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = true;
      popup->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, overButton, sale->mapToGlobal(overButton));
  QApplication::sendEvent(sale, &event);
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST_F(ReportExportTest, CopyPutsExactlyThePrintedLinesOnTheClipboard) {
  listStock();
  QApplication::clipboard()->clear();
  const QPoint position = area().printPosition();
  openMenuAndChoose([&] { rightClickAt({10, 10}); }, QStringLiteral("复制"));

  const QStringList copied = QApplication::clipboard()->text().split(u'\n');
  ASSERT_EQ(copied.size(), kListed + 1) << "each line ends in a line feed";
  EXPECT_EQ(copied.front(), QStringLiteral(" 1 大米         501  12  1  88  7001 "));
  EXPECT_EQ(copied[kListed - 1], QStringLiteral(" 200 酱油         700  12  0  88  7200 "));
  EXPECT_EQ(copied.back(), QString());
  EXPECT_EQ(copied.mid(0, kListed), printedLines(stocktaking));
  expectNothingChanged(kListed, position);
}

TEST_F(ReportExportTest, SavingWritesTheLinesAsUtf8Text) {
  click(stocktaking, "Command2");
  folder.writeStock({record(1, U"绿茶", 50, 30, 8, 61, 5), record(2, U"白糖", 1000, 9, 20, 70, 6)});
  stockBefore = readBytes(folder.stockPath());
  listStock();
  const QPoint position = area().printPosition();
  const QString path = scratch.filePath(QStringLiteral("盘点.txt"));
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("a longer file that was there before, to be replaced whole\n");
  old.close();

  EXPECT_EQ(saveReport(area(), QDateTime(QDate(2026, 12, 24), QTime(14, 5)), path), QString());
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("库存盘点  2026-12-24 14:05\n"
                                        "进货号  品名  净重  单价  数量  厂家代码  条码\n"
                                        "     1  绿茶    50    30     8        61     5\n"
                                        "     2  白糖  1000     9    20        70     6\n"));
  expectNothingChanged(2, position);
}

TEST_F(ReportExportTest, NothingIsWrittenIntoTheDataFolder) {
  listStock();
  const QPoint position = area().printPosition();
  const QString dataFile = QString::fromStdString(folder.stockPath());
  const QString newFile = QString::fromStdString(folder.file("listing.txt"));
  const QString link = scratch.filePath(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(dataFile, link));
  for (const QString& target : {dataFile, newFile, link}) {
    SCOPED_TRACE(target.toStdString());
    EXPECT_TRUE(saveReport(area(), QDateTime::currentDateTime(), target)
                    .contains(QStringLiteral("数据文件夹")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    EXPECT_EQ(printReport(area(), QDateTime::currentDateTime(), printer), 0);
  }
  EXPECT_FALSE(fileExists(folder.file("listing.txt")));
  expectNothingChanged(kListed, position);
}

// What each press that prints names its lines as: the title, its columns and the file offered,
// through each screen's menu, on the day and at the time the shell's clock tells.
TEST_F(ReportExportTest, EachPressNamesItsLinesInTheSavedFileAndTheFileOffered) {
  click(stocktaking, "Command3");
  folder.writeStock({record(1, U"绿茶", 50, 30, 8, 61, 5)});
  const HomeFolder home(scratch.path());
  now = LocalTime{.year = 2026, .month = 12, .day = 24, .hour = 18, .minute = 45, .second = 7};
  const QString stockColumns = QStringLiteral("进货号  品名  净重  单价  数量  厂家代码  条码");
  const QString saleColumns = QStringLiteral("销售号  品名  净重  单价  数量  厂家代码  条码");
  const QString returnColumns = QStringLiteral("进货号  品名  净重  数量  厂家代码  条码");
  struct Case {
    const char* why;
    const char* form;
    std::vector<std::pair<const char*, const char*>> typed;  // box, text
    const char* button;
    QString title;
    QString file;
    QString columns;
  };
  // In this order: the sales listing finds the sale made before it.
  const Case cases[] = {
      {"a search",
       "Form4",
       {{"Text1", "61"}},
       "Command1",
       QStringLiteral("货品检索"),
       QStringLiteral("检索-货品-2026-12-24.txt"),
       stockColumns},
      {"the stock listing",
       "Form5",
       {},
       "Command1",
       QStringLiteral("库存盘点"),
       QStringLiteral("盘点-库存-2026-12-24.txt"),
       stockColumns},
      {"a counter sale",
       "Form6",
       {{"Text1", "5"}, {"Text7", "2"}},
       "Command1",
       QStringLiteral("柜台销售"),
       QStringLiteral("销售-柜台-2026-12-24.txt"),
       saleColumns},
      {"the sales listing",
       "Form5",
       {},
       "Command4",
       QStringLiteral("销售盘点"),
       QStringLiteral("盘点-销售-2026-12-24.txt"),
       saleColumns},
      {"a counter return",
       "Form7",
       {{"Text1", "5"}, {"Text2", "1"}},
       "Command1",
       QStringLiteral("柜台退货"),
       QStringLiteral("退货-柜台-2026-12-24.txt"),
       returnColumns},
      {"a supplier return",
       "Form8",
       {{"Text1", "5"}, {"Text2", "1"}},
       "Command1",
       QStringLiteral("业务退货"),
       QStringLiteral("退货-业务-2026-12-24.txt"),
       returnColumns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScreenWindow* screen = show<ScreenWindow>(c.form);
    ASSERT_NE(screen, nullptr);
    for (const auto& [box, text] : c.typed) type(screen, box, QString::fromUtf8(text));
    click(screen, c.button);
    ASSERT_GT(screen->report()->lineCount(), 0);
    EXPECT_EQ(reportTitle(*screen->report()), c.title);

    const QString saved = saveThroughMenu(screen);
    EXPECT_EQ(saved, scratch.filePath(c.file));
    const QStringList lines = readText(saved).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], c.title + QStringLiteral("  2026-12-24 18:45"));
    EXPECT_EQ(lines[1], c.columns);
    // Each line's items in order, in their columns.
    const QStringList printed = printedLines(screen);
    ASSERT_GE(lines.size(), 2 + printed.size());
    for (qsizetype i = 0; i < printed.size(); ++i)
      EXPECT_EQ(lines[2 + i].simplified(), printed[i].simplified()) << lines[2 + i].toStdString();
    EXPECT_EQ(documentPrintedThroughMenu(screen), QString(c.file).chopped(4)) << "the PDF offered";
    click(screen, "Command3");
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The stock listing and then the sales listing on one screen: the file is titled by the last,
// and each listing's columns stand over it, named with its title; once cleared, the next
// listing stands alone.
TEST_F(ReportExportTest, ListingsOfTwoKindsEachKeepTheirColumnNamesUntilCleared) {
  click(stocktaking, "Command2");
  folder.writeStock({record(1, U"绿茶", 50, 30, 8, 61, 5)});
  folder.writeRecords(folder.salesPath(), {record(1, U"绿茶", 50, 30, 2, 61, 5)});
  const QDateTime when(QDate(2026, 12, 24), QTime(8, 0));
  listStock();
  listStock();
  click(stocktaking, "Command4");
  EXPECT_EQ(savedText(area(), when),
            QStringLiteral("销售盘点  2026-12-24 08:00\n"
                           "库存盘点：进货号  品名  净重  单价  数量  厂家代码  条码\n"
                           "               1  绿茶    50    30     8        61     5\n"
                           "               1  绿茶    50    30     8        61     5\n"
                           "销售盘点：销售号  品名  净重  单价  数量  厂家代码  条码\n"
                           "               1  绿茶    50    30     2        61     5\n"));
  EXPECT_EQ(suggestedFileName(area(), when.date(), QStringLiteral("txt")),
            QStringLiteral("盘点-销售-2026-12-24.txt"));

  click(stocktaking, "Command2");
  click(stocktaking, "Command4");
  EXPECT_EQ(savedText(area(), when),
            QStringLiteral("销售盘点  2026-12-24 08:00\n"
                           "销售号  品名  净重  单价  数量  厂家代码  条码\n"
                           "     1  绿茶    50    30     2        61     5\n"));
}

// The saved file's columns: each name over its column, a number's units under its name's end and
// a name's first character under the name of its column, however wide the numbers (-32768 the
// widest) and whether a name is of ideographs, which take two columns each, or of ASCII.
TEST_F(ReportExportTest, TheSavedFileStandsEachItemUnderTheNameOfItsColumn) {
  click(stocktaking, "Command3");
  processDeferredDeletes();
  const QDateTime when(QDate(2026, 12, 24), QTime(8, 0));
  const std::initializer_list<GoodsRecord> stock = {
      record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"Tea 绿茶", -32768, 32767, -1, 0, 5),
      record(3, U"ABCDEFGHIJ", 0, -7, 32767, -32768, 6)};
  const std::initializer_list<GoodsRecord> sales = {record(1, U"大米", 500, 12, 2, 88, 7),
                                                    record(2, U"Tea 绿茶", 9, 30, 1, 0, 5)};
  struct Press {
    const char* button;
    std::vector<std::pair<const char*, const char*>> typed;  // box, text
  };
  struct Case {
    const char* why;
    const char* form;
    std::vector<Press> presses;
    const char* saved;  // UTF-8
  };
  const Case cases[] = {
      {"the stock listing: the zone step is no gap of its own",
       "Form5",
       {{"Command1", {}}},
       "库存盘点  2026-12-24 08:00\n"
       "进货号  品名          净重   单价   数量  厂家代码  条码\n"
       "     1  大米           500     12     10        88     7\n"
       "     2  Tea 绿茶    -32768  32767     -1         0     5\n"
       "     3  ABCDEFGHIJ       0     -7  32767    -32768     6\n"},
      {"the sales listing",
       "Form5",
       {{"Command4", {}}},
       "销售盘点  2026-12-24 08:00\n"
       "销售号  品名      净重  单价  数量  厂家代码  条码\n"
       "     1  大米       500    12     2        88     7\n"
       "     2  Tea 绿茶     9    30     1         0     5\n"},
      {"a search, and again: one row of names",
       "Form4",
       {{"Command1", {{"Text1", "0"}}}, {"Command1", {{"Text1", "88"}}}},
       "货品检索  2026-12-24 08:00\n"
       "进货号  品名        净重   单价  数量  厂家代码  条码\n"
       "     2  Tea 绿茶  -32768  32767    -1         0     5\n"
       "     1  大米         500     12    10        88     7\n"},
      {"a counter return: the sales found stand as their barcode, under 条码",
       "Form7",
       {{"Command1", {{"Text1", "5"}, {"Text2", "1"}}}},
       "柜台退货  2026-12-24 08:00\n"
       "进货号  品名        净重  数量  厂家代码  条码\n"
       "     2  Tea 绿茶  -32768     1         0     5\n"
       "                                             5\n"},
      {"both listings: each with its own names and widths",
       "Form5",
       {{"Command4", {}}, {"Command1", {}}},
       "库存盘点  2026-12-24 08:00\n"
       "销售盘点：销售号  品名      净重  单价  数量  厂家代码  条码\n"
       "               1  大米       500    12     2        88     7\n"
       "               2  Tea 绿茶     9    30     1         0     5\n"
       "库存盘点：进货号  品名          净重   单价   数量  厂家代码  条码\n"
       "               1  大米           500     12     10        88     7\n"
       "               2  Tea 绿茶    -32768  32767     -1         0     5\n"
       "               3  ABCDEFGHIJ       0     -7  32767    -32768     6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    folder.writeStock(stock);
    folder.writeSales(sales);
    ScreenWindow* screen = show<ScreenWindow>(c.form);
    ASSERT_NE(screen, nullptr);
    for (const Press& press : c.presses) {
      for (const auto& [box, text] : press.typed) type(screen, box, QString::fromUtf8(text));
      click(screen, press.button);
    }
    const QString path = scratch.filePath(QStringLiteral("listing.txt"));
    ASSERT_EQ(saveReport(*screen->report(), when, path), QString());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, QByteArray(c.saved)) << bytes.toStdString();
    click(screen, "Command3");
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// 200 lines on A4 with 15 mm margins, in the screen's report font at its size on the screen: the
// pages hold one header line, one blank line, the column names and then as many lines as fit.
TEST_F(ReportExportTest, PrintingPutsEveryLineOnPagesUnderATitleDateColumnNamesAndPageNumber) {
  listStock();
  const QPoint position = area().printPosition();
  const QString pdf = scratch.filePath(QStringLiteral("stocktaking.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  const QDateTime when(QDate(2026, 12, 22), QTime(9, 30));

  const double lineHeightPoints = area().page().lineHeight() * 72.0 / area().logicalDpiY();
  // A4 less the margins, as the printer rounds it to its pixels.
  const double printableHeightPoints =
      printer.pageLayout().paintRectPixels(printer.resolution()).height() * 72.0 /
      printer.resolution();
  // The header line, the blank line and the column names.
  const int linesPerPage = int(std::floor(printableHeightPoints / lineHeightPoints)) - 3;
  const int pages = (kListed + linesPerPage - 1) / linesPerPage;
  ASSERT_GT(pages, 1);
  EXPECT_EQ(printReport(area(), when, printer), pages);
  expectNothingChanged(kListed, position);

  EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf})
                  .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
  const QStringList lines = printedLines(stocktaking);
  int next = 0;  // the next line to find
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString text = withoutBlanks(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("库存盘点2026-12-2209:30第%1页，共%2页"
                                               "进货号品名净重单价数量厂家代码条码")
                                    .arg(page)
                                    .arg(pages)))
        << text.left(80).toStdString();
    // The page's lines, in order, each whole.
    qsizetype from = 0;
    for (; next < std::min(kListed, page * linesPerPage); ++next) {
      const qsizetype at = text.indexOf(withoutBlanks(lines[next]), from);
      ASSERT_GE(at, 0) << lines[next].toStdString();
      from = at + 1;
    }
  }
  EXPECT_EQ(next, kListed);
}

// Pages of five rows below the header: the stock listing's names and three lines fill four, and
// the sales listing's names, which would end the first page, begin the second.
TEST_F(ReportExportTest, ARowOfColumnNamesNeverEndsAPage) {
  click(stocktaking, "Command2");
  folder.writeStock({record(1, U"绿茶", 50, 30, 8, 61, 5), record(2, U"白糖", 1000, 9, 20, 70, 6),
                     record(3, U"大米", 500, 12, 10, 88, 7)});
  folder.writeRecords(folder.salesPath(), {record(1, U"绿茶", 50, 30, 2, 61, 5)});
  listStock();
  click(stocktaking, "Command4");
  const double lineHeightPoints = area().page().lineHeight() * 72.0 / area().logicalDpiY();
  const QString pdf = scratch.filePath(QStringLiteral("pages.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // The header line, the blank line and five rows, and half a row to spare.
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(500, (2 + 5 + 0.5) * lineHeightPoints),
                                              QPageSize::Point, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Point));
  ASSERT_EQ(printReport(area(), QDateTime(QDate(2026, 12, 24), QTime(9, 0)), printer), 2);
  const auto page = [&](int number) {
    return withoutBlanks(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"),
             QString::number(number), QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  };
  const QString first = page(1);
  EXPECT_TRUE(first.endsWith(QStringLiteral("3大米5001210887"))) << first.toStdString();
  EXPECT_FALSE(first.contains(QStringLiteral("销售号"))) << first.toStdString();
  EXPECT_EQ(page(2), QStringLiteral("销售盘点2026-12-2409:00第2页，共2页"
                                    "销售盘点：销售号品名净重单价数量厂家代码条码"
                                    "1绿茶5030261"
                                    "5"));
}

// A page narrower than the longest line: the lines are drawn smaller, so every item is on it.
TEST_F(ReportExportTest, ALineWiderThanThePageIsDrawnSmallerNotCut) {
  listStock();
  const QString pdf = scratch.filePath(QStringLiteral("narrow.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(40, 100), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF(2, 2, 2, 2),
                                    QPageLayout::Millimeter));
  ASSERT_GT(printReport(area(), QDateTime::currentDateTime(), printer), 0);
  // Text outside the page's box is not in what pdftotext reads from it.
  const QString firstPage = withoutBlanks(
      run(QStringLiteral("pdftotext"),
          {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
           QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"),
           QStringLiteral("-W"), QStringLiteral("113"), QStringLiteral("-H"), QStringLiteral("283"),
           QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  EXPECT_TRUE(firstPage.contains(withoutBlanks(printedLines(stocktaking).front())))
      << firstPage.left(200).toStdString();
  EXPECT_TRUE(firstPage.contains(QStringLiteral("第1页"))) << firstPage.left(200).toStdString();
}

// The printout's columns as pdftotext reads the page back: the rows as the saved file has them,
// and in the words' boxes each name over its column: a number's right edge under its name's, a
// name of goods' left edge under 品名's, and no item running into the next, though a W or a digit
// is drawn wider than half an ideograph.
TEST_F(ReportExportTest, APrintoutStandsEachItemUnderTheNameOfItsColumn) {
  click(stocktaking, "Command3");
  processDeferredDeletes();
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 7),
                     record(2, U"Tea绿茶", -32768, 32767, -1, 0, 5),
                     record(3, U"WWWWWWWWWW", -32768, -7, 32767, -32768, 6)});
  const QDateTime when(QDate(2026, 12, 24), QTime(9, 0));
  for (const char* face : {"DejaVu Sans", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(face);
    const StandardFace standard(QString::fromUtf8(face));
    ScreenWindow* screen = show<ScreenWindow>("Form5");
    ASSERT_NE(screen, nullptr);
    click(screen, "Command1");
    const ReportArea& report = *screen->report();
    const QString pdf = scratch.filePath(QStringLiteral("columns.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_EQ(printReport(report, when, printer), 1);

    const QStringList laidOut =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(u'\n');
    const QStringList saved = savedText(report, when).split(u'\n');
    ASSERT_GE(laidOut.size(), 6);
    for (int row = 1; row <= 4; ++row)
      EXPECT_EQ(laidOut[row + 1].simplified(), saved[row].simplified()) << row;

    struct Word {
      double left, right, middle;
      QString text;
    };
    // A row's words, whose faces place their boxes a little higher or lower, lie within half a
    // line of each other.
    const double halfLine = report.page().lineHeight() * 72.0 / report.logicalDpiY() / 2;
    std::vector<std::vector<Word>> rows;  // top to bottom, each left to right
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const auto& word :
         QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                           "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"))
             .globalMatch(boxes)) {
      const Word seen{word.captured(1).toDouble(), word.captured(3).toDouble(),
                      (word.captured(2).toDouble() + word.captured(4).toDouble()) / 2,
                      word.captured(5)};
      const auto same = std::find_if(rows.begin(), rows.end(), [&](const std::vector<Word>& row) {
        return std::abs(row.front().middle - seen.middle) < halfLine;
      });
      (same != rows.end() ? *same : rows.emplace_back()).push_back(seen);
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.front().middle < b.front().middle; });
    for (std::vector<Word>& row : rows)
      std::sort(row.begin(), row.end(),
                [](const Word& a, const Word& b) { return a.left < b.left; });
    ASSERT_EQ(rows.size(), 5U) << boxes.toStdString();  // the header, the names, three lines
    const std::vector<Word>& names = rows[1];
    ASSERT_EQ(names.size(), 7U);
    for (std::size_t line = 2; line < rows.size(); ++line) {
      SCOPED_TRACE(line);
      ASSERT_EQ(rows[line].size(), names.size());
      for (std::size_t k = 0; k < names.size(); ++k) {
        const Word& item = rows[line][k];
        // Apart from the item before it, however wide the characters are drawn.
        if (k > 0) {
          EXPECT_GT(item.left, rows[line][k - 1].right + 1) << item.text.toStdString();
        }
        if (k == 1)
          EXPECT_NEAR(item.left, names[k].left, 0.5) << item.text.toStdString();
        else
          EXPECT_NEAR(item.right, names[k].right, 0.5) << item.text.toStdString();
      }
    }
    click(screen, "Command3");
    processDeferredDeletes();
  }
}

// A listing printed to a PDF file through the screen's menu and its print dialog reads back as
// what is printed: every ideograph as itself, never as the radical whose glyph a face shares with
// it, whatever face the desktop's standard font is.
TEST_F(ReportExportTest, APrintedListingReadsBackAsPrinted) {
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
      << "fonts-noto-cjk is installed";
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("AR PL UMing CN")))
      << "fonts-arphic-uming is installed";
  click(stocktaking, "Command3");
  processDeferredDeletes();
  // The en dash is a glyph Noto CJK shares with a lower character.
  folder.writeStock({record(1, U"大米", 500, 12, 10, 88, 7), record(2, U"页岩茶", 50, 30, 8, 61, 5),
                     record(3, U"乌龙–特级", 250, 90, 3, 61, 6)});
  const HomeFolder home(scratch.path());
  for (const char* face : {"DejaVu Sans", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(face);
    const StandardFace standard(QString::fromUtf8(face));
    ScreenWindow* screen = show<ScreenWindow>("Form5");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(QFontInfo(screen->report()->font()).family(), QString::fromUtf8(face));
    click(screen, "Command1");
    const QString pdf = scratch.filePath(QString::fromUtf8(face) + QStringLiteral(".pdf"));
    printThroughMenu(screen, pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& printed :
         {QStringLiteral("大米"), QStringLiteral("页岩茶"), QStringLiteral("乌龙–特级"),
          QStringLiteral("厂家代码"), QStringLiteral("第 1 页")})
      EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in " << text.toStdString();
    // Nothing reads back as a radical (U+2E80 to U+2FDF).
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]"))))
        << text.toStdString();
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("UMingCN"))) << fonts.toStdString();
    // Every piece of text with Chinese in it is drawn in that Song face, not some in another.
    const QString pieces =
        run(QStringLiteral("pdftohtml"),
            {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), pdf});
    QStringList songFonts;
    for (const auto& spec :
         QRegularExpression(QStringLiteral("<fontspec id=\"(\\d+)\"[^>]*family=\"([^\"]*)\""))
             .globalMatch(pieces))
      if (spec.captured(2).contains(QStringLiteral("UMing"))) songFonts << spec.captured(1);
    int chinesePieces = 0;
    for (const auto& piece :
         QRegularExpression(QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>([^<]*)<"))
             .globalMatch(pieces)) {
      if (!piece.captured(2).contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"))))
        continue;
      ++chinesePieces;
      EXPECT_TRUE(songFonts.contains(piece.captured(1))) << piece.captured(0).toStdString();
    }
    EXPECT_GT(chinesePieces, 0) << pieces.toStdString();
    click(screen, "Command3");
    processDeferredDeletes();
  }
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace korvane::testing
