// The report lines saved as a text file, on the real screens over real files: the bytes written,
// the title, date and column names over the lines and the file name offered after each screen's
// presses, and nothing written into the data folder, by the file's name or through a link.
#include "widgets/report_text.h"

#include <gtest/gtest.h>

#include "widgets/report_export_fixture.h"
#include "widgets/report_print.h"

namespace korvane::testing {
namespace {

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

// An area on a window that is no screen was told no data folder and no clock: it saves wherever it
// is asked to, under the window's caption, at the system's time.
TEST(ReportTextTest, AnAreaNoScreenToldOfItsFilesSavesAnywhereAtTheSystemsTime) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("清单"));
  auto* area = new ReportArea(&window);
  area->printLine(ReportLine{{{Text(U"绿茶"), FollowUp::EndOfLine}}});
  const QTemporaryDir scratch;
  const QString path = scratch.filePath(QStringLiteral("清单.txt"));

  // The area's clock tells whole seconds, read from a clock that may lag this one by a tick: the
  // second before this one, whole, is the earliest it may tell.
  QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  before.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
  const QDateTime when = reportTime(*area);
  EXPECT_GE(when, before);
  EXPECT_LE(when, QDateTime::currentDateTime().addSecs(1));
  EXPECT_EQ(area->dataFolder(), QString());
  EXPECT_EQ(refusedTarget(*area, path), QString());
  ASSERT_EQ(saveReport(*area, when, path), QString());
  EXPECT_EQ(readText(path), QStringLiteral("清单  ") + reportTimeText(when) + QStringLiteral("\n") +
                                area->lineText(0) + QStringLiteral("\n"));
}

}  // namespace
}  // namespace korvane::testing
