// A barcode scanner at the counter sale, counter return and supplier return screens. A scanner is
// a keyboard: it types a code's digits into whatever has the focus, then its suffix, Enter (its
// factory setting) or Tab and Enter. Every scan acts on one piece and leaves the screen ready for
// the next, whichever the suffix, however quickly the scans come, after a message too; no key of
// a scan leaves or clears the screen; and what each press printed stays in view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "disk/data_folder.h"
#include "press/product_codes_file.h"
#include "records/product_code.h"
#include "records/product_code_table.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/goods_entry.h"
#include "screens/goods_screen_fixture.h"
#include "screens/supplier_return.h"
#include "widgets/report_area.h"

namespace korvane::testing {
namespace {

// What one scan of the soap (barcode 4) does to the files on each screen.
enum class Act { Sells, TakesBack, ReturnsToSupplier };

struct ScannerScreen {
  const char* formName;
  const char* quantityBox;
  Act act;
  int linesPerScan;  // the counter return prints the stock record raised and the sale lowered
  const char* nothingFound;

  friend void PrintTo(const ScannerScreen& screen, std::ostream* os) { *os << screen.formName; }
};

const ScannerScreen kScreens[] = {
    {"Form6", "Text7", Act::Sells, 1, kGoodsSoldOutMessage},
    {"Form7", "Text2", Act::TakesBack, 2, kGoodsNeverSoldMessage},
    {"Form8", "Text2", Act::ReturnsToSupplier, 1, kReturnFailedMessage},
};

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

struct Suffix {
  const char* name;
  std::vector<Key> keys;

  friend void PrintTo(const Suffix& suffix, std::ostream* os) { *os << suffix.name; }
};

const Suffix kSuffixes[] = {
    {"Enter", {{Qt::Key_Return, Qt::NoModifier}}},
    {"KeypadEnter", {{Qt::Key_Enter, Qt::KeypadModifier}}},
    {"TabThenEnter", {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}},
};

// Barcode 4 and, beside it, barcode 44: two scans of 4 that ran together would act on the other
// goods. Each holds enough, and has sold enough, for every press below.
constexpr std::int16_t kHeld = 100;
const GoodsRecord kSoap = record(401, U"肥皂", 120, 5, kHeld, 33, 4);
const GoodsRecord kScentedSoap = record(402, U"香皂", 100, 8, kHeld, 33, 44);
const GoodsRecord kSoapSold = record(1, U"肥皂", 120, 5, kHeld, 33, 4);
const GoodsRecord kScentedSoapSold = record(2, U"香皂", 100, 8, kHeld, 33, 44);

// Sends each key to whatever has the focus when the key comes, as the desktop does.
void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) {
    ADD_FAILURE() << "a key came with nothing in focus";
    return;
  }
  QTest::keyClick(focused, key, modifiers);
}

std::vector<Key> keysOf(const QString& digits, const Suffix& suffix) {
  std::vector<Key> keys;
  for (const QChar digit : digits)
    keys.push_back({Qt::Key(Qt::Key_0 + digit.digitValue()), Qt::NoModifier});
  keys.insert(keys.end(), suffix.keys.begin(), suffix.keys.end());
  return keys;
}

void scan(const QString& digits, const Suffix& suffix) {
  for (const Key& key : keysOf(digits, suffix)) sendKey(key.key, key.modifiers);
}

class ScannerFixture : public GoodsScreenTest {
 protected:
  explicit ScannerFixture(const ScannerScreen& row) : GoodsScreenTest(row.quantityBox), row_(row) {
    folder.writeStock({kSoap, kScentedSoap});
    folder.writeSales({kSoapSold, kScentedSoapSold});
    screen_ = show<ScreenWindow>(row.formName);
    if (screen_) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(screen_));
    }
  }

  // The files once `pieces` scans of the soap have each acted on one piece.
  Bytes stockAfter(int pieces) const {
    const int step = row_.act == Act::TakesBack ? pieces : -pieces;
    return recordBytes({withQuantity(kSoap, std::int16_t(kHeld + step)), kScentedSoap});
  }
  Bytes salesAfter(int pieces) const {
    std::vector<GoodsRecord> sales = {kSoapSold, kScentedSoapSold};
    if (row_.act == Act::TakesBack)
      sales[0] = withQuantity(kSoapSold, std::int16_t(kHeld - pieces));
    if (row_.act == Act::Sells)
      for (int sale = 3; sale < 3 + pieces; ++sale)
        sales.push_back(record(std::int16_t(sale), U"肥皂", 120, 5, 1, 33, 4));
    return recordBytes(sales);
  }

  // The screen still shown, each of `pieces` scans done once, and ready for the next scan.
  void expectScanned(int pieces) const {
    EXPECT_EQ(shell.loadedScreen(QLatin1String(row_.formName)), screen_) << "the screen stays";
    EXPECT_TRUE(screen_->isVisible());
    EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(pieces));
    EXPECT_EQ(readBytes(folder.salesPath()), salesAfter(pieces));
    EXPECT_EQ(printedLines(screen_).size(), pieces * row_.linesPerScan) << "nothing cleared";
    expectReadyForNextGoods(screen_);
    EXPECT_EQ(QApplication::focusWidget(), screen_->textBox("Text1"));
  }

  std::string tablePath() const { return folder.file(kProductCodesFileName); }

  const ScannerScreen& row_;
  ScreenWindow* screen_ = nullptr;
};

class ScanTest : public ScannerFixture,
                 public ::testing::WithParamInterface<std::tuple<ScannerScreen, Suffix>> {
 protected:
  ScanTest() : ScannerFixture(std::get<0>(GetParam())) {}
  const Suffix& suffix() const { return std::get<1>(GetParam()); }
};

TEST_P(ScanTest, EachScanActsOnOnePieceAndTheNextStartsInTheBarcodeBox) {
  ASSERT_NE(screen_, nullptr);
  for (int pieces = 1; pieces <= 3; ++pieces) {
    SCOPED_TRACE(pieces);
    scan(QStringLiteral("4"), suffix());
    expectScanned(pieces);
  }
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A scanner types faster than a press runs: every key of ten scans waits in the queue before the
// first is handled, and each goes to what has the focus when its turn comes.
TEST_P(ScanTest, TenQuickScansActTenTimes) {
  ASSERT_NE(screen_, nullptr);
  int waiting = 0;
  for (int i = 0; i < 10; ++i)
    for (const Key& key : keysOf(QStringLiteral("4"), suffix())) {
      ++waiting;
      QMetaObject::invokeMethod(
          qApp,
          [key, &waiting] {
            sendKey(key.key, key.modifiers);
            --waiting;
          },
          Qt::QueuedConnection);
    }
  while (waiting > 0) QCoreApplication::processEvents();
  expectScanned(10);
  EXPECT_TRUE(messages.texts().isEmpty());
}

// While a message is open the keys go to its box: the scan's Enter is the box's OK (Tab has no
// other button to go to), and its digits are lost. That scan acts on nothing; the next one
// does, from the barcode box.
TEST_P(ScanTest, AScanWhileAMessageIsOpenOnlyClosesIt) {
  ASSERT_NE(screen_, nullptr);
  QStringList shown;
  const MessageHandler recorder =
      setMessageHandler([this, &shown](QWidget* parent, const QString& text) {
        shown << text;
        messageBox(parent, text);
      });
  bool scannedIntoTheBox = false;
  QTimer whileOpen;
  whileOpen.setSingleShot(true);
  QObject::connect(&whileOpen, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The desktop gives the keys to the active window: once the box is, they go to its button.
    if (!QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); })) return;
    scannedIntoTheBox = true;
    scan(QStringLiteral("4"), suffix());
  });
  whileOpen.start(0);
  // Should the scan not close it, the box is closed here so that the test ends.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  stuck.start(5000);

  scan(QStringLiteral("5"), suffix());  // goods no stock record carries
  setMessageHandler(recorder);
  EXPECT_TRUE(scannedIntoTheBox);
  EXPECT_EQ(shown, QStringList({QString::fromUtf8(row_.nothingFound)}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the scan's Enter closed the box";
  // The box gone, the desktop gives the screen its keys back.
  screen_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen_));
  expectScanned(0);

  scan(QStringLiteral("4"), suffix());
  expectScanned(1);
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A message about the quantity empties both boxes, so that the next scan is a barcode and not a
// quantity; a message about the barcode leaves it selected, so that the next scan replaces it.
TEST_P(ScanTest, AfterAMessageAboutWhatWasTypedTheNextScanLandsInTheBarcodeBox) {
  ASSERT_NE(screen_, nullptr);
  int pieces = 0;
  for (const char* quantity : {"0", "-2", "两个", "40000"}) {
    SCOPED_TRACE(quantity);
    messages.clear();
    type(screen_, "Text1", QStringLiteral("4"));
    type(screen_, quantityBox_, QString::fromUtf8(quantity));
    QTest::keyClick(screen_->textBox(quantityBox_), Qt::Key_Return);
    EXPECT_EQ(messages.texts().size(), 1);
    expectScanned(pieces);

    scan(QStringLiteral("4"), suffix());
    expectScanned(++pieces);
  }

  messages.clear();
  type(screen_, quantityBox_, QStringLiteral("2"));
  screen_->textBox("Text1")->setFocus();
  scan(QStringLiteral("40000"), suffix());  // beyond the barcodes the files hold
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("溢出\n条码")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(QApplication::focusWidget(), screen_->textBox("Text1"));
  EXPECT_EQ(screen_->textBox("Text1")->selectedText(), QStringLiteral("40000"));
  EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(pieces));

  scan(QStringLiteral("4"), suffix());  // over the selected code, the quantity 2 still typed
  pieces += 2;
  EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(pieces));
  expectBoxes(screen_, QString(), QString());
  EXPECT_EQ(messages.texts().size(), 1);
}

// The soap's maker's code stands for its short barcode 4 in the table of product codes, and the
// scented soap's EAN-8 for 44: a scan of the code acts on the records of barcode 4 as a scan of
// "4" does, and the lines print the short barcode as ever.
const char* const kSoapCode = "6901234567892";
const char* const kScentedSoapCode = "96385074";

Bytes soapTable() {
  ProductCodeTable table;
  table.add(*ProductCode::fromDigits(kSoapCode), 4);
  table.add(*ProductCode::fromDigits(kScentedSoapCode), 44);
  const std::string text = encodeProductCodeTable(table);
  return Bytes(text.begin(), text.end());
}

TEST_P(ScanTest, TenScansOfAProductCodeActOnItsShortBarcodeTenTimes) {
  ASSERT_NE(screen_, nullptr);
  const Bytes table = soapTable();
  writeBytes(tablePath(), table);
  for (int pieces = 1; pieces <= 10; ++pieces) {
    SCOPED_TRACE(pieces);
    scan(QString::fromLatin1(kSoapCode), suffix());
    expectScanned(pieces);
  }
  // The lines name the short barcode, as those of a scan of "4" do, never the maker's code.
  const QStringList lines = printedLines(screen_);
  ASSERT_EQ(lines.size(), 10 * row_.linesPerScan);
  for (const QString& line : lines) {
    EXPECT_TRUE(line.trimmed().endsWith(QLatin1Char('4'))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String(kSoapCode))) << line.toStdString();
  }
  EXPECT_EQ(readBytes(tablePath()), table) << "a sale or return writes no table";
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(' ').toStdString();
}

// A code whose check digit does not hold, and valid codes that the table does not hold (an EAN-13
// and a UPC-A): told, no byte of the three files changed, and the code left selected in the
// barcode box, where the next scan replaces it and acts.
TEST_P(ScanTest, AMisreadOrUnknownCodeChangesNoByteAndTheNextScanReplacesIt) {
  ASSERT_NE(screen_, nullptr);
  const Bytes table = soapTable();
  writeBytes(tablePath(), table);
  const struct {
    const char* scanned;
    std::string told;
  } kRefused[] = {
      {"6901234567893", kMisreadScanMessage},
      {"4006381333931", "条码 4006381333931 还没有进过货"},
      {"036000291452", "条码 0036000291452 还没有进过货"},
  };
  int pieces = 0;
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.scanned);
    messages.clear();
    type(screen_, quantityBox_, QStringLiteral("1"));
    screen_->textBox("Text1")->setFocus();
    scan(QString::fromLatin1(refused.scanned), suffix());
    EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(refused.told)});
    EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(pieces));
    EXPECT_EQ(readBytes(folder.salesPath()), salesAfter(pieces));
    EXPECT_EQ(readBytes(tablePath()), table);
    EXPECT_EQ(QApplication::focusWidget(), screen_->textBox("Text1"));
    EXPECT_EQ(screen_->textBox("Text1")->selectedText(), QString::fromLatin1(refused.scanned));
    EXPECT_EQ(boxText(screen_, quantityBox_), QStringLiteral("1")) << "kept as typed";

    scan(QString::fromLatin1(kSoapCode), suffix());  // over the selected code
    ++pieces;
    EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(pieces));
    expectBoxes(screen_, QString(), QString());
  }
  EXPECT_EQ(messages.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScanTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kSuffixes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).formName) + "_" +
                                  std::get<1>(info.param).name;
                         });

class ScannerScreenTest : public ScannerFixture,
                          public ::testing::WithParamInterface<ScannerScreen> {
 protected:
  ScannerScreenTest() : ScannerFixture(GetParam()) {}

  // Where line i is on the screen: from the left edge to the end of its last item.
  QRect shownRect(int i) const {
    const ReportArea* area = screen_->report();
    const ReportPage& page = area->page();
    const std::u32string_view text = page.lineText(std::size_t(i));
    const ReportPage::Run& last = page.runs(std::size_t(i)).back();
    const std::u32string_view lastItem = text.substr(last.begin, last.length);
    const int right = last.x + QFontMetrics(area->font())
                                   .horizontalAdvance(QString::fromUcs4(
                                       lastItem.data(), qsizetype(lastItem.size())));
    return {0, page.lineTop(std::size_t(i)) - area->scrollOffset(), right, page.lineHeight()};
  }

  // Lines [first, lineCount) stand inside the window and no control covers any of them.
  ::testing::AssertionResult inView(int first) const {
    for (int i = first; i < screen_->report()->lineCount(); ++i) {
      const QRect line = shownRect(i);
      if (!screen_->rect().contains(line))
        return ::testing::AssertionFailure() << "line " << i << " is outside the window";
      for (const QWidget* control :
           screen_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != screen_->report() && control->isVisible() &&
            control->geometry().intersects(line))
          return ::testing::AssertionFailure()
                 << "line " << i << " is under " << control->objectName().toStdString();
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(ScannerScreenTest,
       FocusStartsInTheBarcodeBoxAndATabFromEitherBoxReachesNeitherClearNorExit) {
  ASSERT_NE(screen_, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), screen_->textBox("Text1"));
  for (const char* box : {"Text1", quantityBox_}) {
    SCOPED_TRACE(box);
    screen_->textBox(box)->setFocus();
    QTest::keyClick(screen_->textBox(box), Qt::Key_Tab);
    const QString next = focusedControl(screen_);
    EXPECT_TRUE(next == QLatin1String("Command1") || next == QLatin1String("Text1") ||
                next == QLatin1String(quantityBox_))
        << next.toStdString();
  }
}

// Forty scans, more lines than stand above the controls: after each press the lines it printed
// are in view, where the clerk reads them, and the print position goes on below as printed.
TEST_P(ScannerScreenTest, TheLinesOfEachPressStayInViewAfterFortyScans) {
  ASSERT_NE(screen_, nullptr);
  const Suffix& enter = kSuffixes[0];
  ReportArea* area = screen_->report();
  for (int pieces = 1; pieces <= 40; ++pieces) {
    const int before = area->lineCount();
    scan(QStringLiteral("4"), enter);
    ASSERT_EQ(area->lineCount(), before + row_.linesPerScan);
    ASSERT_TRUE(inView(before)) << "after scan " << pieces;
  }
  expectScanned(40);
  const int lines = 40 * row_.linesPerScan;
  EXPECT_GT(area->page().lineTop(std::size_t(lines - 1)),
            area->scrollBar()->y() + area->scrollBar()->height())
      << "more lines than stand above the controls";
  EXPECT_EQ(area->printPosition(), QPoint(0, lines * area->page().lineHeight()));

  // The newest line is drawn where it is said to stand.
  const QRect newest = shownRect(lines - 1);
  const QImage shown = screen_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int ink = 0;
  for (int y = newest.top(); y <= newest.bottom(); ++y)
    for (int x = newest.left(); x <= newest.right(); ++x) ink += qGray(shown.pixel(x, y)) < 128;
  EXPECT_GT(ink, 0);

  // The clerk has scrolled back to the first lines: the next press brings its own into view.
  area->scrollBar()->setValue(0);
  scan(QStringLiteral("4"), enter);
  EXPECT_TRUE(inView(lines));
  area->scrollBar()->setValue(area->scrollBar()->maximum());
  EXPECT_TRUE(inView(lines)) << "scrolled to the end, the newest line is at the band's bottom";
}

// A table that does not check out is told as the store's errors are, and the press writes
// nothing; the short barcodes, which need no table, go on as before.
TEST_P(ScannerScreenTest, ADamagedTableIsToldAndWritesNothingWhileShortBarcodesStillAct) {
  ASSERT_NE(screen_, nullptr);
  Bytes table = soapTable();
  table[table.size() / 2] ^= 0x01;  // a digit of a line changed: the check line disagrees
  writeBytes(tablePath(), table);
  scan(QString::fromLatin1(kSoapCode), kSuffixes[0]);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(kDamagedProductCodesRefusal)))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(readBytes(folder.stockPath()), stockAfter(0));
  EXPECT_EQ(readBytes(folder.salesPath()), salesAfter(0));
  EXPECT_EQ(readBytes(tablePath()), table);
  EXPECT_EQ(QApplication::focusWidget(), screen_->textBox("Text1"));
  EXPECT_EQ(screen_->textBox("Text1")->selectedText(), QString::fromLatin1(kSoapCode));

  scan(QStringLiteral("4"), kSuffixes[0]);
  expectScanned(1);
  EXPECT_EQ(messages.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScannerScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.formName); });

}  // namespace
}  // namespace korvane::testing
