// The new stock book on real files: a full stock file kept whole as a book, and in its place the
// records the shop still needs, renumbered, checked against a model of this test's own; refused
// while Korvane runs, while a press is cut off and when nothing would be freed; and, killed or
// refused at every step, done or not done once the next start has settled it.
#include "guards/stock_book.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "guards/backup_manifest.h"
#include "guards/replace_plan.h"
#include "guards/sales_book_run.h"
#include "guards/settle.h"
#include "guards/stock_book_run.h"
#include "readouts/stock_worth.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/full_stock.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::Cut;
using testing::CutRun;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::sweepChanges;
using testing::writeBytes;

const Clock kClock = [] { return LocalTime{2031, 6, 1, 9, 5, 3}; };

// A table of product codes as Korvane writes it (its check computed apart from the program).
const std::string kTableText = "korvane product codes 1\n6901234567892 7\ncheck 9d304488\n";
const Bytes kTable(kTableText.begin(), kTableText.end());

// What the new stock file must hold, worked out here another way than the step does: from the
// last record back to the first, a record is kept when its quantity is not 0, or when it is the
// first seen (so the last in the file) of a barcode that no record with stock carries; records
// of 22 zero bytes never. Each kept record is given its place as its purchase number.
struct Model {
  Bytes stock;
  std::string csv;
  int renumberedOddly = 0;
};

Model modelOf(const Bytes& old) {
  const std::size_t count = old.size() / kRecordSize;
  std::vector<GoodsRecord> records(count);
  std::vector<bool> zeros(count);
  std::set<int> barcodesInStock;
  for (std::size_t i = 0; i < count; ++i) {
    RecordBytes bytes;
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize), kRecordSize,
                bytes.begin());
    zeros[i] = bytes == RecordBytes{};
    records[i] = decodeRecord(bytes);
    if (!zeros[i] && records[i].quantity != 0) barcodesInStock.insert(records[i].barcode);
  }
  std::set<int> soldOutSeen;
  std::vector<std::size_t> kept;
  for (std::size_t i = count; i-- > 0;) {
    if (zeros[i]) continue;
    if (records[i].quantity != 0 || (barcodesInStock.count(records[i].barcode) == 0 &&
                                     soldOutSeen.insert(records[i].barcode).second))
      kept.push_back(i);
  }
  Model model;
  model.csv = "\xEF\xBB\xBF原记录号,原进货号,新进货号\r\n";
  int number = 0;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    GoodsRecord renumbered = records[*it];
    ++number;
    model.csv += std::to_string(*it + 1) + "," + std::to_string(renumbered.goodsNo) + "," +
                 std::to_string(number) + "\r\n";
    if (renumbered.goodsNo != static_cast<int>(*it + 1)) ++model.renumberedOddly;
    renumbered.goodsNo = static_cast<std::int16_t>(number);
    const RecordBytes bytes = encodeRecord(renumbered);
    model.stock.insert(model.stock.end(), bytes.begin(), bytes.end());
  }
  return model;
}

// A data folder with a stock file, a sales file and a table of product codes, and what the book
// must keep of them.
struct StockScene {
  explicit StockScene(Bytes stockFile) : stock(std::move(stockFile)), model(modelOf(stock)) {
    writeBytes(folder.stockPath(), stock);
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    sales = readBytes(folder.salesPath());
    writeBytes(folder.file(kProductCodesFileName), kTable);
  }

  std::string books() const { return korvane::DataFolder(folder.path()).stockBooks(); }

  // The only two states a run may leave: the book closed and the new stock file in place, or all
  // as it was. Nothing else lies about either way.
  enum class State { Done, NotDone, Neither };
  State state() const {
    std::set<std::string> dataEntries = testing::entriesOf(folder.path());
    // The plan's own temporary is written over by the next plan; the lock is there once a start
    // settled what was left; "backups" may be there, empty, either way.
    dataEntries.erase(std::string(kReplacePlanFileName) + ".korvane-new");
    dataEntries.erase("backups");
    dataEntries.erase(kLockFileName);
    if (dataEntries != std::set<std::string>{"data1.dat", "dat2.dat", kProductCodesFileName} ||
        readBytes(folder.salesPath()) != sales ||
        readBytes(folder.file(kProductCodesFileName)) != kTable)
      return State::Neither;
    const Bytes now = readBytes(folder.stockPath());
    const std::set<std::string> bookEntries =
        std::filesystem::exists(books()) ? testing::entriesOf(books()) : std::set<std::string>{};
    if (now == stock && bookEntries.empty()) return State::NotDone;
    const std::vector<ClosedBook> closed = stockBooksOf(posixFileSystem(), folder.path());
    if (now != model.stock || closed.size() != 1 || bookEntries.size() != 1) return State::Neither;
    const std::string& book = closed[0].folder;
    if (testing::entriesOf(book) != std::set<std::string>{"data1.dat", "dat2.dat",
                                                          kManifestFileName, kProductCodesFileName,
                                                          kPurchaseNumbersFileName} ||
        readBytes(book + "/data1.dat") != stock || readBytes(book + "/dat2.dat") != sales ||
        readBytes(pathIn(book, kProductCodesFileName)) != kTable ||
        readBytes(pathIn(book, kPurchaseNumbersFileName)) !=
            Bytes(model.csv.begin(), model.csv.end()))
      return State::Neither;
    return State::Done;
  }

  DataFolder folder;
  Bytes stock;
  Model model;
  Bytes sales;
};

// A small stock file with something to free: two records of one barcode sold out, of which the
// second is kept, a record of zeros, one in stock and one sold beyond it.
Bytes smallStock() {
  Bytes bytes = recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                             record(2, U"雪碧", 500, 3, 0, 88, 1002),
                             record(3, U"雪碧", 500, 3, 0, 88, 1002)});
  bytes.insert(bytes.end(), kRecordSize, 0);
  const Bytes last = recordBytes({record(5, U"茶", 250, 12, -3, 40, 1003)});
  bytes.insert(bytes.end(), last.begin(), last.end());
  return bytes;
}

TEST(StockBookTest, AFullStockFileIsKeptWholeAndWhatTheShopStillNeedsTakesItsPlace) {
  const StockScene scene(testing::fullStockFile());
  ASSERT_EQ(scene.stock.size(), std::size_t{kMaxRecordNumber} * kRecordSize);
  EXPECT_LT(stockWorthOf(posixFileSystem(), scene.folder.stockPath()).freePurchaseNumbers,
            kFewNumbersLeft);

  const NewStockBookRun run = runNewStockBook(posixFileSystem(), scene.folder.path(), kClock);
  ASSERT_EQ(run.refused, NewStockBookRun::Refused::No) << (run.error ? run.error->what() : "");
  EXPECT_EQ(run.done.closed.name, "2031-06-01-090503");
  EXPECT_EQ(run.done.closed.folder, scene.books() + "/2031-06-01-090503");
  EXPECT_FALSE(run.done.markerLeft);
  ASSERT_TRUE(run.done.table.has_value());
  EXPECT_EQ(run.done.table->length, kTable.size());
  EXPECT_EQ(scene.state(), StockScene::State::Done);

  // What the step says it kept and left out adds up to the old file, and agrees with the model.
  const NewStockFile& now = run.done.now;
  const std::uint64_t kept = scene.model.stock.size() / kRecordSize;
  EXPECT_EQ(now.records.size(), kept);
  EXPECT_EQ(now.withStock + now.soldOut, kept);
  EXPECT_EQ(now.withStock + now.soldOut + now.dropped + now.zeros, 32767u);
  EXPECT_EQ(now.zeros, 32767u / 700);
  EXPECT_EQ(now.renumberedOddly.size(), static_cast<std::size_t>(scene.model.renumberedOddly));
  EXPECT_GT(now.soldOut, 2000u);  // the barcodes sold out in several records kept once
  EXPECT_GT(now.dropped, 0u);
  EXPECT_EQ(run.done.oldRecords, 32767u);
  // The next free purchase number is the count plus one; every one from there is free.
  EXPECT_EQ(stockWorthOf(posixFileSystem(), scene.folder.stockPath()).freePurchaseNumbers,
            32767 - static_cast<int>(kept));
  for (std::size_t i = 0; i < now.records.size(); ++i)
    ASSERT_EQ(numberAt(now.records[i], kGoodsNoOffset), static_cast<int>(i) + 1);

  // The book checks out against its manifest.
  const BackupPairCheck check = checkBackupPair(posixFileSystem(), run.done.closed.folder);
  EXPECT_TRUE(check.checked);
  EXPECT_EQ(check.made, "2031-06-01 09:05:03");
  EXPECT_EQ(run.done.purchaseNumbers, run.done.closed.folder + "/purchase-numbers.csv");

  // Nothing left to free now: a second book is refused, and nothing is written.
  const NewStockBookRun second = runNewStockBook(posixFileSystem(), scene.folder.path(), kClock);
  EXPECT_EQ(second.refused, NewStockBookRun::Refused::Failed);
  EXPECT_EQ(scene.state(), StockScene::State::Done);
}

TEST(StockBookTest, RefusedWhileKorvaneRunsWhileAPressIsCutOffAndWhenNothingWouldBeFreed) {
  struct Case {
    const char* name;
    std::function<void(StockScene&)> setUp;
    NewStockBookRun::Refused refused;
  };
  std::unique_ptr<FileLock> held;
  const testing::TempFolder elsewhere;  // where a link in the books' place leads
  for (const Case& c : std::vector<Case>{
           {"Korvane runs",
            [&](StockScene& s) { held = posixFileSystem().tryLock(s.folder.file(kLockFileName)); },
            NewStockBookRun::Refused::Running},
           {"a cut-off press's journal",
            [](StockScene& s) { writeBytes(s.folder.file(kJournalFileName), {'J'}); },
            NewStockBookRun::Refused::PressLeft},
           {"a damaged plan, set aside",
            [](StockScene& s) { writeBytes(s.folder.file(kReplacePlanFileName), {'x'}); },
            NewStockBookRun::Refused::StepLeft},
           {"every record still needed",
            [](StockScene& s) {
              s.folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                   record(2, U"雪碧", 500, 3, 0, 88, 1002)});
            },
            NewStockBookRun::Refused::Failed},
           {"every record still needed, a partial record after them",
            [](StockScene& s) {
              Bytes stock = recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001)});
              stock.push_back(7);
              writeBytes(s.folder.stockPath(), stock);
            },
            NewStockBookRun::Refused::Failed},
           {"an empty stock file", [](StockScene& s) { writeBytes(s.folder.stockPath(), {}); },
            NewStockBookRun::Refused::Failed},
           {"no stock file", [](StockScene& s) { std::filesystem::remove(s.folder.stockPath()); },
            NewStockBookRun::Refused::Failed},
           {"a stock file longer than a data file can be",
            [](StockScene& s) {
              Bytes stock = testing::fullStockFile();
              stock.insert(stock.end(), kRecordSize, 0);
              writeBytes(s.folder.stockPath(), stock);
            },
            NewStockBookRun::Refused::Failed},
           {"the stock books' folder a link",
            [&](StockScene& s) {
              std::filesystem::create_directories(s.folder.file("backups"));
              std::filesystem::create_directory_symlink(elsewhere.path(), s.books());
            },
            NewStockBookRun::Refused::Failed},
           {"no data folder", [](StockScene& s) { std::filesystem::remove_all(s.folder.path()); },
            NewStockBookRun::Refused::NoDataFolder},
       }) {
    SCOPED_TRACE(c.name);
    StockScene scene(smallStock());
    c.setUp(scene);
    const Bytes stock = readBytes(scene.folder.stockPath());
    const NewStockBookRun run = runNewStockBook(posixFileSystem(), scene.folder.path(), kClock);
    EXPECT_EQ(run.refused, c.refused);
    EXPECT_EQ(readBytes(scene.folder.stockPath()), stock);
    EXPECT_TRUE(stockBooksOf(posixFileSystem(), scene.folder.path()).empty());
    if (std::filesystem::is_directory(scene.books()) &&
        !std::filesystem::is_symlink(scene.books())) {
      EXPECT_TRUE(testing::entriesOf(scene.books()).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(scene.folder.file("data1.dat.korvane-new")));
    EXPECT_TRUE(testing::entriesOf(elsewhere.path()).empty()) << "nothing written through a link";
    held.reset();
  }
}

// Killed before each changing call (the process itself, and cut off as a crash, with and without a
// power loss), then the next start settles
// what it left: the book is closed or never begun, and once the plan was on the disk, closed.
TEST(StockBookTest, KilledAtAnyStepTheNewBookIsDoneOrNotDoneOnceTheNextStartSettlesIt) {
  for (const Cut cut : {Cut::Kill, Cut::Crash, Cut::PowerLoss}) {
    int planLeft = 0;
    const int killed = sweepChanges(cut, [&](CutRun& run) {
      const StockScene scene(smallStock());
      if (run.through(
              [&](FileSystem& fs) { startNewStockBook(fs, scene.folder.path(), kClock); })) {
        EXPECT_EQ(scene.state(), StockScene::State::Done);
        return;
      }
      const bool plan = replacementLeft(posixFileSystem(), scene.folder.path());
      planLeft += plan ? 1 : 0;
      const HalfDone left = halfDone(posixFileSystem(), scene.folder.path());
      const Settled settled = takeLockAndSettle(posixFileSystem(), scene.folder.path(),
                                                CutOffPress::Undo, localTimeNow);
      EXPECT_FALSE(settled.stockBookError);
      if (plan) {
        EXPECT_EQ(settled.step.outcome, Settlement::Outcome::Finished);
        EXPECT_EQ(settled.step.step, ReplaceStep::NewStockBook);
        EXPECT_EQ(scene.state(), StockScene::State::Done);
      }
      // What the start tells agrees with what it found.
      if (settled.stockBook.outcome == StockBookSettlement::Outcome::Closed) {
        const Report told = toldOf(settled);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(say(told[0]),
                  say(Message::of(kStockBookFinishedMessage, settled.stockBook.folder)));
      }
      if (left.stockBook) {
        EXPECT_NE(settled.stockBook.outcome, StockBookSettlement::Outcome::NothingLeft);
      }
      EXPECT_NE(scene.state(), StockScene::State::Neither);
      EXPECT_FALSE(halfDone(posixFileSystem(), scene.folder.path()).anything());
    });
    EXPECT_GE(killed, 20);
    EXPECT_GE(planLeft, 2);
  }
}

// Each changing call refused in turn: the run says done only when the book is closed, and what a
// refusal leaves is done or not done once the next start has settled it.
TEST(StockBookTest, ARefusedCallAtAnyStepIsNeverDoneUnlessTheBookIsClosed) {
  int refused = 0;
  sweepChanges(Cut::Refused, [&](CutRun& cutRun) {
    const StockScene scene(smallStock());
    NewStockBookRun run;
    cutRun.through([&](FileSystem& fs) { run = runNewStockBook(fs, scene.folder.path(), kClock); });
    if (run.refused == NewStockBookRun::Refused::No) {
      if (!run.done.markerLeft && cutRun.fileSystem().calls(Call::Change) < cutRun.n()) {
        EXPECT_EQ(scene.state(), StockScene::State::Done);
        return;
      }
    } else {
      ++refused;
      EXPECT_EQ(run.refused, NewStockBookRun::Refused::Failed);
      EXPECT_TRUE(run.error);
    }
    cutRun.goOn();
    const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
    takeLockAndSettle(posixFileSystem(), scene.folder.path(), CutOffPress::Undo, localTimeNow);
    const StockScene::State state = scene.state();
    if (run.refused == NewStockBookRun::Refused::No || planLeft) {
      EXPECT_NE(state, StockScene::State::Neither);
    } else {
      EXPECT_EQ(state, StockScene::State::NotDone);
    }
    if (run.refused == NewStockBookRun::Refused::No) {
      EXPECT_EQ(state, StockScene::State::Done);
    }
  });
  EXPECT_GE(refused, 15);
}

TEST(StockBookTest, ABookSaidClosedStaysClosedThroughAPowerLoss) {
  const StockScene scene(smallStock());
  {
    FaultyFileSystem fileSystem;
    const NewStockBook done = startNewStockBook(fileSystem, scene.folder.path(), kClock);
    ASSERT_FALSE(done.markerLeft);
    fileSystem.powerLoss();
  }
  EXPECT_TRUE(unfinishedStockBooksOf(posixFileSystem(), scene.folder.path()).empty());
  EXPECT_EQ(scene.state(), StockScene::State::Done);
}

// A book left with its marker once its plan is settled is judged by the stock file alone:
// closed when it holds what the step makes of the book's copy, dropped when it is the copy, and
// otherwise kept as it lies, the shop told what to do.
TEST(StockBookTest, ABookLeftMarkedIsSettledByWhatTheStockFileHolds) {
  struct Case {
    const char* name;
    std::function<Bytes(const StockScene&)> stockNow;
    StockBookSettlement::Outcome outcome;
    bool bookStays;
  };
  for (const Case& c : std::vector<Case>{
           {"the new stock file in place", [](const StockScene& s) { return s.model.stock; },
            StockBookSettlement::Outcome::Closed, true},
           {"the old stock file still there", [](const StockScene& s) { return s.stock; },
            StockBookSettlement::Outcome::Dropped, false},
           {"a stock-in since the new file",
            [](const StockScene& s) {
              Bytes now = s.model.stock;
              const Bytes more = recordBytes({record(4, U"酱油", 500, 6, 9, 31, 1004)});
              now.insert(now.end(), more.begin(), more.end());
              return now;
            },
            StockBookSettlement::Outcome::Kept, true},
       }) {
    SCOPED_TRACE(c.name);
    const StockScene scene(smallStock());
    const NewStockBook done = startNewStockBook(posixFileSystem(), scene.folder.path(), kClock);
    writeBytes(unfinishedMarkerIn(done.closed.folder), {});
    writeBytes(scene.folder.stockPath(), c.stockNow(scene));
    const std::vector<UnfinishedStockBook> unfinished =
        unfinishedStockBooksOf(posixFileSystem(), scene.folder.path());
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].left, c.outcome == StockBookSettlement::Outcome::Kept
                                      ? UnfinishedStockBook::Left::NoStartCanTell
                                      : UnfinishedStockBook::Left::TheNextStartSettlesIt);
    EXPECT_TRUE(stockBooksOf(posixFileSystem(), scene.folder.path()).empty())
        << "no reader takes a marked book";
    const StockBookSettlement settled = settleStockBook(posixFileSystem(), scene.folder.path());
    EXPECT_EQ(settled.outcome, c.outcome);
    EXPECT_EQ(std::filesystem::exists(done.closed.folder), c.bookStays);
    EXPECT_EQ(readBytes(scene.folder.stockPath()), c.stockNow(scene)) << "never written";
    EXPECT_EQ(stockBooksOf(posixFileSystem(), scene.folder.path()).size(),
              c.outcome == StockBookSettlement::Outcome::Closed ? 1u : 0u);
  }
}

// The sales books and the stock books are each other's neighbours, never each other's: a stock
// book is no sales book, and a new sales book leaves the stock books be.
TEST(StockBookTest, TheStockBooksAndTheSalesBooksKeepToTheirOwnFolders) {
  const StockScene scene(smallStock());
  ASSERT_EQ(runNewStockBook(posixFileSystem(), scene.folder.path(), kClock).refused,
            NewStockBookRun::Refused::No);
  EXPECT_TRUE(salesBooksOf(posixFileSystem(), scene.folder.path()).empty());
  EXPECT_FALSE(std::filesystem::exists(korvane::DataFolder(scene.folder.path()).salesBooks()));
  ASSERT_EQ(runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock).refused,
            NewSalesBookRun::Refused::No);
  EXPECT_EQ(salesBooksOf(posixFileSystem(), scene.folder.path()).size(), 1u);
  EXPECT_EQ(stockBooksOf(posixFileSystem(), scene.folder.path()).size(), 1u);
  EXPECT_EQ(readBytes(scene.folder.stockPath()), scene.model.stock);
}

}  // namespace
}  // namespace korvane
