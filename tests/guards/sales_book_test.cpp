// The new sales book on real files: the full sales file kept whole as a book with the stock file
// of that moment, an empty one in its place; refused while Korvane runs, while a press is cut off
// and when there is nothing to close; and, killed or refused at every step, done or not done
// once the next start has settled it.
#include "guards/sales_book.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "guards/backup_manifest.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/restore.h"
#include "guards/sales_book_run.h"
#include "press/journal.h"
#include "readouts/csv_export.h"
#include "readouts/data_check.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"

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
using testing::sweepChanges;
using testing::writeBytes;

// A file of `count` sale records, sale n at record n.
Bytes salesOf(int count) {
  Bytes bytes;
  for (int n = 1; n <= count; ++n) {
    const RecordBytes sale =
        encodeRecord(record(static_cast<std::int16_t>(n), U"可乐", 500, 3, 1, 88, 1001));
    bytes.insert(bytes.end(), sale.begin(), sale.end());
  }
  return bytes;
}

std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A data folder whose sales file holds `sales` sales, and what the new book must keep of it.
struct BookScene {
  explicit BookScene(int salesCount = 3) : sales(salesOf(salesCount)) {
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    writeBytes(folder.salesPath(), sales);
    stock = readBytes(folder.stockPath());
  }

  // Whether the folder holds the book closed and an empty sales file, or all as it was: the
  // only two states a run may leave. Nothing else lies about either way.
  enum class State { Done, NotDone, Neither };
  State state() const {
    const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), folder.path());
    std::set<std::string> dataEntries = entriesOf(folder.path());
    // The plan's own temporary, which a kill while it was written leaves, is written over by the
    // next plan: no part of either state.
    dataEntries.erase(std::string(kReplacePlanFileName) + ".korvane-new");
    // A kill before the first step leaves no backups folder yet; the lock is there when a start
    // settled what was left.
    dataEntries.erase("backups");
    dataEntries.erase(kLockFileName);
    const bool onlyDataFiles = dataEntries == std::set<std::string>{"data1.dat", "dat2.dat"};
    if (!onlyDataFiles || readBytes(folder.stockPath()) != stock) return State::Neither;
    const Bytes now = readBytes(folder.salesPath());
    const std::set<std::string> bookEntries =
        entriesOf(korvane::DataFolder(folder.path()).salesBooks());
    if (now == sales && bookEntries.empty()) return State::NotDone;
    if (now.empty() && books.size() == 1 && bookEntries.size() == 1 &&
        entriesOf(books[0].folder) ==
            std::set<std::string>{"data1.dat", "dat2.dat", kManifestFileName} &&
        readBytes(books[0].folder + "/dat2.dat") == sales &&
        readBytes(books[0].folder + "/data1.dat") == stock)
      return State::Done;
    return State::Neither;
  }

  DataFolder folder;
  Bytes sales;
  Bytes stock;
};

const Clock kClock = [] { return LocalTime{2026, 3, 7, 18, 15, 0}; };

TEST(SalesBookTest, AFullSalesFileIsKeptWholeAndAnEmptyOneTakesItsPlace) {
  const BookScene scene(kMaxRecordNumber);
  const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
  ASSERT_EQ(run.refused, NewSalesBookRun::Refused::No) << (run.error ? run.error->what() : "");
  EXPECT_EQ(run.sales, 32767u);
  EXPECT_EQ(run.done.closed.name, "2026-03-07-181500");
  EXPECT_EQ(run.done.closed.folder,
            korvane::DataFolder(scene.folder.path()).salesBooks() + "/2026-03-07-181500");
  EXPECT_FALSE(run.done.markerLeft);
  EXPECT_EQ(scene.state(), BookScene::State::Done);
  // The book's manifest says the moment of the clock that named it.
  const Bytes manifest = readBytes(manifestIn(run.done.closed.folder));
  const auto made = parseManifest(std::string(manifest.begin(), manifest.end()));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->made, "2026-03-07 18:15:00");

  // A second book in the same second takes the next name; the first stays as it was.
  writeBytes(scene.folder.salesPath(), salesOf(2));
  const NewSalesBookRun second = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
  ASSERT_EQ(second.refused, NewSalesBookRun::Refused::No);
  EXPECT_EQ(second.done.closed.name, "2026-03-07-181500-2");
  const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), scene.folder.path());
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"), scene.sales);
  EXPECT_EQ(readBytes(books[1].folder + "/dat2.dat"), salesOf(2));
}

TEST(SalesBookTest, RefusedWhileKorvaneRunsWhileAPressIsCutOffAndWithNothingToClose) {
  struct Case {
    const char* name;
    std::function<void(BookScene&)> setUp;
    NewSalesBookRun::Refused refused;
  };
  std::unique_ptr<FileLock> held;
  for (const Case& c : std::vector<Case>{
           {"Korvane runs",
            [&](BookScene& s) {
              held = posixFileSystem().tryLock(s.folder.path() + "/" + kLockFileName);
            },
            NewSalesBookRun::Refused::Running},
           {"a cut-off press's journal",
            [](BookScene& s) { writeBytes(s.folder.file(kJournalFileName), {'J'}); },
            NewSalesBookRun::Refused::PressLeft},
           {"no sales yet", [](BookScene& s) { writeBytes(s.folder.salesPath(), salesOf(0)); },
            NewSalesBookRun::Refused::Failed},
           {"less than one sale",
            [](BookScene& s) {
              writeBytes(s.folder.salesPath(), {1, 2});
            },
            NewSalesBookRun::Refused::Failed},
           {"no sales file", [](BookScene& s) { std::filesystem::remove(s.folder.salesPath()); },
            NewSalesBookRun::Refused::Failed},
           {"no data folder", [](BookScene& s) { std::filesystem::remove_all(s.folder.path()); },
            NewSalesBookRun::Refused::NoDataFolder},
       }) {
    SCOPED_TRACE(c.name);
    BookScene scene;
    c.setUp(scene);
    const Bytes sales = readBytes(scene.folder.salesPath());
    const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
    EXPECT_EQ(run.refused, c.refused);
    EXPECT_EQ(readBytes(scene.folder.salesPath()), sales);
    EXPECT_TRUE(salesBooksOf(posixFileSystem(), scene.folder.path()).empty());
    EXPECT_TRUE(entriesOf(korvane::DataFolder(scene.folder.path()).salesBooks()).empty());
    held.reset();
  }
}

// A damaged plan an earlier step left is set aside at the time of the clock the book is given,
// and no book is closed.
TEST(SalesBookTest, APlanSetAsideFirstIsNamedByTheClockTheBookIsGiven) {
  BookScene scene;
  const std::string plan = korvane::DataFolder(scene.folder.path()).replacePlan();
  writeBytes(plan, {'x', 'y'});
  const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
  EXPECT_EQ(run.refused, NewSalesBookRun::Refused::StepLeft);
  EXPECT_EQ(run.settledStep.outcome, Settlement::Outcome::SetAside);
  EXPECT_EQ(readBytes(plan + kSetAsideInfix + "20260307-181500"), (Bytes{'x', 'y'}));
  EXPECT_EQ(readBytes(scene.folder.salesPath()), scene.sales);
}

// Killed before each changing call, with and without a power loss, then the next start settles
// what it left: the book is closed or never begun, and once the plan was on the disk, closed.
TEST(SalesBookTest, KilledAtAnyStepTheNewBookIsDoneOrNotDoneOnceTheNextStartSettlesIt) {
  for (const Cut cut : {Cut::Crash, Cut::PowerLoss}) {
    const int killed = sweepChanges(cut, [&](CutRun& run) {
      const BookScene scene(100);
      if (run.through(
              [&](FileSystem& fs) { startNewSalesBook(fs, scene.folder.path(), kClock); })) {
        EXPECT_EQ(scene.state(), BookScene::State::Done);
        return;
      }
      const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
      const Settlement settled =
          settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow);
      settleSalesBook(posixFileSystem(), scene.folder.path());
      if (planLeft) {
        EXPECT_EQ(settled.outcome, Settlement::Outcome::Finished);
        EXPECT_EQ(scene.state(), BookScene::State::Done);
      }
      EXPECT_NE(scene.state(), BookScene::State::Neither);
      EXPECT_FALSE(replacementLeft(posixFileSystem(), scene.folder.path()));
    });
    EXPECT_GE(killed, 15);
  }
}

// A new book cut off after its plan reached the disk, settled in the wrong order: the book's
// copies are the plan's until the plan is settled, so settling the book first leaves them be,
// and the plan then closes the book whole.
TEST(SalesBookTest, ABookIsNotSettledWhileThePlanOfItsStepIsLeft) {
  int planLeft = 0;
  sweepChanges(Cut::Crash, [&](CutRun& run) {
    const BookScene scene(100);
    if (run.through([&](FileSystem& fs) { startNewSalesBook(fs, scene.folder.path(), kClock); }))
      return;
    if (!replacementLeft(posixFileSystem(), scene.folder.path())) return;
    ++planLeft;
    const std::string books = korvane::DataFolder(scene.folder.path()).salesBooks();
    const std::set<std::string> bookEntries = entriesOf(books + "/2026-03-07-181500");
    EXPECT_EQ(settleSalesBook(posixFileSystem(), scene.folder.path()).outcome,
              SalesBookSettlement::Outcome::NothingLeft);
    EXPECT_EQ(entriesOf(books + "/2026-03-07-181500"), bookEntries);
    EXPECT_EQ(settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow).outcome,
              Settlement::Outcome::Finished);
    settleSalesBook(posixFileSystem(), scene.folder.path());
    EXPECT_EQ(scene.state(), BookScene::State::Done);
  });
  EXPECT_GE(planLeft, 2);
}

// A book left unfinished by a step that never emptied the sales file, dropped at the next start,
// and the power lost at every step of that, where the disk took the marker's removal before the
// removals of the copies (nothing orders a folder's changes until it is synced): no book appears
// that the sales file still holds, and the next settling drops what is left.
TEST(SalesBookTest, APowerLossWhileAnUnfinishedBookIsDroppedLeavesNoFalseBook) {
  const int cut = sweepChanges(Cut::Crash, [&](CutRun& run) {
    const BookScene scene(5);
    const std::string book =
        korvane::DataFolder(scene.folder.path()).salesBooks() + "/2026-03-07-181500";
    std::filesystem::create_directories(book);
    writeBytes(book + "/" + kUnfinishedBookMarker, {});
    writeBytes(book + "/data1.dat", scene.stock);
    writeBytes(book + "/dat2.dat", scene.sales);
    run.through([&](FileSystem& fs) {
      EXPECT_EQ(settleSalesBook(fs, scene.folder.path()).outcome,
                SalesBookSettlement::Outcome::Dropped);
    });
    run.fileSystem().powerLoss(
        [](const std::string& path) { return path.ends_with(kUnfinishedBookMarker); });
    EXPECT_TRUE(salesBooksOf(posixFileSystem(), scene.folder.path()).empty())
        << "a book of sales the sales file still holds";
    settleSalesBook(posixFileSystem(), scene.folder.path());
    EXPECT_EQ(scene.state(), BookScene::State::NotDone);
  });
  EXPECT_GE(cut, 4);
}

// A run that said done, then the power lost: the book is closed as it said, marker and all on the
// disk, with no start needed to settle it.
TEST(SalesBookTest, ABookSaidClosedStaysClosedThroughAPowerLoss) {
  const BookScene scene(100);
  {
    FaultyFileSystem fileSystem;
    const NewSalesBook done = startNewSalesBook(fileSystem, scene.folder.path(), kClock);
    ASSERT_FALSE(done.markerLeft);
    fileSystem.powerLoss();
  }
  EXPECT_TRUE(unfinishedSalesBooksOf(posixFileSystem(), scene.folder.path()).empty());
  EXPECT_EQ(scene.state(), BookScene::State::Done);
}

// Each changing call refused in turn: the run says done only when the book is closed, and what a
// refusal leaves is done or not done once the next start has settled it.
TEST(SalesBookTest, ARefusedCallAtAnyStepIsNeverDoneUnlessTheBookIsClosed) {
  int refused = 0;
  sweepChanges(Cut::Refused, [&](CutRun& cutRun) {
    const BookScene scene(100);
    NewSalesBookRun run;
    cutRun.through([&](FileSystem& fs) { run = runNewSalesBook(fs, scene.folder.path(), kClock); });
    if (run.refused == NewSalesBookRun::Refused::No) {
      if (!run.done.markerLeft && cutRun.fileSystem().calls(Call::Change) < cutRun.n()) {
        EXPECT_EQ(scene.state(), BookScene::State::Done);
        return;
      }
    } else {
      ++refused;
      EXPECT_EQ(run.refused, NewSalesBookRun::Refused::Failed);
      EXPECT_TRUE(run.error);
    }
    cutRun.goOn();
    // A refusal the step could not undo at once leaves its plan, which the next start settles.
    const bool planLeft = replacementLeft(posixFileSystem(), scene.folder.path());
    settleReplacement(posixFileSystem(), scene.folder.path(), localTimeNow);
    settleSalesBook(posixFileSystem(), scene.folder.path());
    const BookScene::State state = scene.state();
    if (run.refused == NewSalesBookRun::Refused::No || planLeft) {
      EXPECT_NE(state, BookScene::State::Neither);
    } else {
      EXPECT_EQ(state, BookScene::State::NotDone);
    }
    if (run.refused == NewSalesBookRun::Refused::No) {
      EXPECT_EQ(state, BookScene::State::Done);
    }
  });
  EXPECT_GE(refused, 10);
}

TEST(SalesBookTest, ABookLeftMarkedUnfinishedIsSettledByWhatTheSalesFileHolds) {
  struct Case {
    const char* name;
    Bytes salesNow;        // the sales file when the start comes
    bool bookSalesCopied;  // the staged book holds its dat2.dat
    SalesBookSettlement::Outcome outcome;
  };
  const Bytes sales = salesOf(5);
  for (const Case& c : std::vector<Case>{
           {"emptied: the step was done", {}, true, SalesBookSettlement::Outcome::Closed},
           {"as copied: the step stopped before", sales, true,
            SalesBookSettlement::Outcome::Dropped},
           {"copy not made yet", sales, false, SalesBookSettlement::Outcome::Dropped},
           {"changed by hand since", salesOf(2), true, SalesBookSettlement::Outcome::Kept},
       }) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    writeBytes(folder.salesPath(), c.salesNow);
    const std::string staged =
        korvane::DataFolder(folder.path()).salesBooks() + "/2026-03-07-181500";
    std::filesystem::create_directories(staged);
    writeBytes(staged + "/" + kUnfinishedBookMarker, {});
    writeBytes(staged + "/data1.dat", readBytes(folder.stockPath()));
    writeBytes(staged + (c.bookSalesCopied ? "/dat2.dat" : "/dat2.dat.korvane-new"), sales);

    const SalesBookSettlement settled = settleSalesBook(posixFileSystem(), folder.path());
    EXPECT_EQ(settled.outcome, c.outcome);
    EXPECT_EQ(readBytes(folder.salesPath()), c.salesNow);
    const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), folder.path());
    EXPECT_EQ(books.size(), c.outcome == SalesBookSettlement::Outcome::Closed ? 1u : 0u);
    if (!books.empty()) {
      EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"), sales);
    }
    EXPECT_EQ(std::filesystem::exists(staged), c.outcome != SalesBookSettlement::Outcome::Dropped);
  }
}

// The sales books' folder as a medium that will not let Korvane write in it (as root, no
// permission would stop the test): every removal there is refused, and canWriteIn says so.
class SalesBooksUnwritable final : public FileSystemWrapper {
 public:
  explicit SalesBooksUnwritable(const std::string& dataFolder)
      : FileSystemWrapper(posixFileSystem()),
        books_(korvane::DataFolder(dataFolder).salesBooks()) {}

  void removeFile(const std::string& path) override {
    if (path.starts_with(books_)) throw StoreError(ErrorKind::Io, path);
    target().removeFile(path);
  }
  bool canWriteIn(const std::string& folder) override {
    return !folder.starts_with(books_) && target().canWriteIn(folder);
  }

 private:
  std::string books_;
};

// A book whose marker could not be removed, its folder unwritable at the start that should settle
// it, and sales made since: once the folder can be written the next start settles it; until
// then, and whenever the sales file leaves no start able to tell, the check and the export say
// what the shop must do, never that a start will do it.
TEST(SalesBookTest, ABookLeftMarkedWhileSalesAreMadeIsSettledOrToldWhatToDo) {
  struct Case {
    const char* name;
    Bytes salesSince;  // the sales file once sales were made after the step
    UnfinishedSalesBook::Left left;
    SalesBookSettlement::Outcome outcome;
  };
  const Bytes otherSales = testing::recordBytes(
      {record(1, U"雪碧", 500, 3, 2, 88, 1002), record(2, U"雪碧", 500, 3, 1, 88, 1002)});
  for (const Case& c : std::vector<Case>{
           {"new sales", otherSales, UnfinishedSalesBook::Left::TheNextStartSettlesIt,
            SalesBookSettlement::Outcome::Closed},
           {"new sales that begin as the book did", salesOf(2),
            UnfinishedSalesBook::Left::NoStartCanTell, SalesBookSettlement::Outcome::Kept},
       }) {
    SCOPED_TRACE(c.name);
    const BookScene scene(5);
    const std::string data = scene.folder.path();
    SalesBooksUnwritable unwritable(data);
    const NewSalesBookRun run = runNewSalesBook(unwritable, data, kClock);
    ASSERT_EQ(run.refused, NewSalesBookRun::Refused::No);
    ASSERT_TRUE(run.done.markerLeft);
    const std::string book = run.done.closed.folder;
    EXPECT_THROW(settleSalesBook(unwritable, data), StoreError) << "the start's try";

    const std::vector<UnfinishedSalesBook> empty = unfinishedSalesBooksOf(unwritable, data);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].left, UnfinishedSalesBook::Left::FolderNotWritable);
    EXPECT_NE(say(adviceOn(empty[0])).find("make them writable"), std::string::npos)
        << say(adviceOn(empty[0]));

    writeBytes(scene.folder.salesPath(), c.salesSince);
    const std::vector<UnfinishedSalesBook> left = unfinishedSalesBooksOf(unwritable, data);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].left, c.left == UnfinishedSalesBook::Left::NoStartCanTell
                                ? UnfinishedSalesBook::Left::NoStartCanTell
                                : UnfinishedSalesBook::Left::FolderNotWritable);
    const std::vector<UnfinishedSalesBook> writable =
        unfinishedSalesBooksOf(posixFileSystem(), data);
    ASSERT_EQ(writable.size(), 1u);
    EXPECT_EQ(writable[0].left, c.left);
    const DataFolderCheck checked = checkDataFolder(posixFileSystem(), data);
    ASSERT_EQ(checked.unfinishedSalesBooks.size(), 1u);
    EXPECT_EQ(checked.unfinishedSalesBooks[0].left, c.left) << "as the check tells it";

    EXPECT_EQ(settleSalesBook(posixFileSystem(), data).outcome, c.outcome);
    EXPECT_EQ(readBytes(scene.folder.salesPath()), c.salesSince);
    const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), data);
    if (c.outcome == SalesBookSettlement::Outcome::Closed) {
      ASSERT_EQ(books.size(), 1u);
      EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"), scene.sales);
      EXPECT_TRUE(unfinishedSalesBooksOf(posixFileSystem(), data).empty());
    } else {
      EXPECT_TRUE(books.empty());
      EXPECT_TRUE(std::filesystem::exists(book + "/" + kUnfinishedBookMarker))
          << "left for the shop";
    }
  }
}

// What the clerk keeps in the books' folder beside the books: a folder of another name (empty
// or not), a file, a file or an empty folder named as a book is. None is a book, none is settled
// away, and none stops the next book.
TEST(SalesBookTest, WhatTheClerkKeepsBesideTheBooksIsNoBookAndStays) {
  const BookScene scene;
  const std::string books = korvane::DataFolder(scene.folder.path()).salesBooks();
  std::filesystem::create_directories(books + "/mine");
  std::filesystem::create_directories(books + "/old/2026-01-01");
  writeBytes(books + "/notes.txt", {'n'});
  writeBytes(books + "/2026-03-01-120000", {'f'});
  writeBytes(books + "/2026-03-02-120000.txt", {'t'});
  const std::set<std::string> kept{"mine", "old", "notes.txt", "2026-03-01-120000",
                                   "2026-03-02-120000.txt"};

  for (int start = 0; start < 2; ++start) {
    const SalesBookSettlement settled = settleSalesBook(posixFileSystem(), scene.folder.path());
    EXPECT_EQ(settled.outcome, SalesBookSettlement::Outcome::NothingLeft);
    EXPECT_EQ(entriesOf(books), kept);
    EXPECT_TRUE(salesBooksOf(posixFileSystem(), scene.folder.path()).empty());
    EXPECT_TRUE(unfinishedSalesBooksOf(posixFileSystem(), scene.folder.path()).empty());
  }
  const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
  ASSERT_EQ(run.refused, NewSalesBookRun::Refused::No) << (run.error ? run.error->what() : "");
  const std::vector<SalesBook> closed = salesBooksOf(posixFileSystem(), scene.folder.path());
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].name, "2026-03-07-181500");
  std::set<std::string> withTheBook = kept;
  withTheBook.insert("2026-03-07-181500");
  EXPECT_EQ(entriesOf(books), withTheBook);
  EXPECT_EQ(readBytes(books + "/notes.txt"), Bytes{'n'});
  EXPECT_TRUE(entriesOf(books + "/mine").empty());
}

// A restore cut off at every step after its plan reached the disk: the new book settles it first
// (finished or undone, as the start would) and then closes the sales file as that left it.
TEST(SalesBookTest, AStepCutOffBeforeItIsSettledFirstAndTheBookThenClosed) {
  int settledFirst = 0;
  sweepChanges(Cut::Crash, [&](CutRun& cutRun) {
    const BookScene scene(3);
    backUpToday(posixFileSystem(), scene.folder.path(), kClock);
    writeBytes(scene.folder.salesPath(), salesOf(5));
    if (cutRun.through([&](FileSystem& fs) {
          restoreBackup(fs, scene.folder.path(), restoreSource(scene.folder.path(), "2026-03-07"),
                        kClock);
        }))
      return;
    if (!replacementLeft(posixFileSystem(), scene.folder.path())) return;
    ++settledFirst;
    const NewSalesBookRun run = runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock);
    ASSERT_EQ(run.refused, NewSalesBookRun::Refused::No) << (run.error ? run.error->what() : "");
    const Settlement::Outcome outcome = run.settledStep.outcome;
    EXPECT_TRUE(outcome == Settlement::Outcome::Finished || outcome == Settlement::Outcome::Undone);
    EXPECT_EQ(run.settledStep.step, ReplaceStep::Restore);
    EXPECT_FALSE(replacementLeft(posixFileSystem(), scene.folder.path()));
    EXPECT_TRUE(readBytes(scene.folder.salesPath()).empty());
    const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), scene.folder.path());
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"),
              outcome == Settlement::Outcome::Finished ? salesOf(3) : salesOf(5));
  });
  EXPECT_GE(settledFirst, 2);
}

// Each earlier book goes out as its own CSV, and the check reads each one.
TEST(SalesBookTest, EveryClosedBookIsExportedAndChecked) {
  const BookScene scene(4);
  ASSERT_EQ(runNewSalesBook(posixFileSystem(), scene.folder.path(), kClock).refused,
            NewSalesBookRun::Refused::No);
  writeBytes(scene.folder.salesPath(), salesOf(1));
  const DataFolder out;
  const std::vector<CsvExport> exports =
      exportCsv(posixFileSystem(), scene.folder.path(), out.path(), localTimeNow);
  ASSERT_EQ(exports.size(), 4u);
  EXPECT_EQ(exports[2].book, "2026-03-07-181500");
  EXPECT_TRUE(exports[3].productCodes) << "the table's last";
  EXPECT_EQ(exports[2].rows, 4u);
  EXPECT_EQ(exports[1].rows, 1u);
  EXPECT_EQ(entriesOf(out.path()),
            (std::set<std::string>{"product-codes.csv", "sales-2026-03-07-181500.csv", "sales.csv",
                                   "stock.csv"}));
  const Bytes csv = readBytes(out.file("sales-2026-03-07-181500.csv"));
  std::string expected = "\xEF\xBB\xBF" + csvHeader(DataFile::Sales);
  for (int n = 1; n <= 4; ++n) {
    RecordBytes bytes;
    std::copy_n(scene.sales.begin() + (n - 1) * 22, 22, bytes.begin());
    expected += csvSaleRow(n, bytes, "");  // no day's backup before the book: not known
  }
  EXPECT_EQ(std::string(csv.begin(), csv.end()), expected);
}

}  // namespace
}  // namespace korvane
