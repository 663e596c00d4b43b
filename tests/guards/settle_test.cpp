// The settle step on real files: a restore's or a new sales book's plan, a cut-off press's journal
// and a sales book left unfinished, alone and together, settled in the one order (plan, press,
// book) and each told once; a verb's refusal of a press; a Korvane running; and the system's
// refusals through the fault file system.
#include "guards/settle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "disk/data_folder.h"
#include "guards/sales_book.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/half_done.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::record;

const Clock kClock = [] { return LocalTime{2026, 3, 7, 18, 15, 0}; };

// A scene's folder: the stock file of one record and a sales file of two sales, and what the
// fixtures of support/half_done.h left in it.
struct Scene {
  Scene() {
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    folder.writeSales(
        {record(1, U"可乐", 500, 3, 1, 88, 1001), record(2, U"可乐", 500, 3, 2, 88, 1001)});
  }
  const std::string& path() const { return folder.path(); }
  testing::DataFolder folder;
  Bytes stockBefore;  // what the stock file holds once a cut-off press on it is undone
  std::string book;   // the unfinished book's folder, when one was left
};

void leaveRestorePlan(Scene& scene) {
  testing::leaveRestoreCutOff(scene.path());
}
void leavePressOnStock(Scene& scene) {
  scene.stockBefore = testing::leavePressOnStockCutOff(scene.path());
}
void leaveBook(Scene& scene) {
  scene.book = testing::leaveBookCutOff(scene.path());
}
void leaveBookAndASaleCutOff(Scene& scene) {
  scene.book = testing::leaveBookAndASaleCutOff(scene.path());
}
void leaveNewSalesBookPlan(Scene& scene) {
  scene.book = testing::leaveNewSalesBookPlan(scene.path(), kClock);
}
void leaveDamagedPlan(Scene& scene) {
  testing::leaveDamagedPlan(scene.path());
}

TEST(SettleTest, WhatIsLeftTogetherIsSettledInTheOneOrderAndEachToldOnce) {
  struct Row {
    const char* name;
    std::vector<std::function<void(Scene&)>> leave = {};
    CutOffPress press = CutOffPress::Undo;
    std::function<void(testing::FaultyFileSystem&)> faults = {};
    HalfDone leftBefore = {};
    bool raises = false;
    Settled::Refused refused = Settled::Refused::No;
    Settlement::Outcome step = Settlement::Outcome::NothingLeft;
    Recovery::Outcome pressOutcome = Recovery::Outcome::NothingToUndo;
    bool pressError = false;
    SalesBookSettlement::Outcome book = SalesBookSettlement::Outcome::NothingLeft;
    std::vector<const char*> told = {};
    HalfDone leftAfter = {};
    bool stockUndone = false;  // the stock file holds what it held before the cut-off press
  };
  using S = Settlement::Outcome;
  using P = Recovery::Outcome;
  using B = SalesBookSettlement::Outcome;
  const std::vector<Row> rows{
      {.name = "nothing left"},
      {.name = "a restore's plan",
       .leave = {leaveRestorePlan},
       .leftBefore = {.step = true},
       .step = S::Finished,
       .told = {kRestoreFinishedMessage}},
      {.name = "a press's journal",
       .leave = {leavePressOnStock},
       .leftBefore = {.press = true},
       .pressOutcome = P::Undone,
       .told = {kPressUndoneMessage},
       .stockUndone = true},
      {.name = "a book",
       .leave = {leaveBook},
       .leftBefore = {.book = true},
       .book = B::Closed,
       .told = {kSalesBookFinishedMessage}},
      {.name = "a new sales book's plan and its book, told once, with the book",
       .leave = {leaveNewSalesBookPlan},
       .leftBefore = {.step = true, .book = true},
       .step = S::Finished,
       .book = B::Closed,
       .told = {kSalesBookFinishedMessage}},
      {.name = "a book and a sale cut off: the press is undone before the book is judged",
       .leave = {leaveBookAndASaleCutOff},
       .leftBefore = {.press = true, .book = true},
       .pressOutcome = P::Undone,
       .book = B::Closed,
       .told = {kPressUndoneMessage, kSalesBookFinishedMessage}},
      {.name = "a plan, a journal and a book: plan, press, book",
       .leave = {leaveNewSalesBookPlan, leavePressOnStock},
       .leftBefore = {.step = true, .press = true, .book = true},
       .step = S::Finished,
       .pressOutcome = P::Undone,
       .book = B::Closed,
       .told = {kPressUndoneMessage, kSalesBookFinishedMessage},
       .stockUndone = true},
      {.name = "a plan the system will not settle: nothing after it is looked into",
       .leave = {leaveDamagedPlan, leavePressOnStock, leaveBook},
       .faults =
           [](testing::FaultyFileSystem& fs) { fs.failCall(testing::Call::Rename, 1, EIO, true); },
       .leftBefore = {.step = true, .press = true, .book = true},
       .raises = true,
       .leftAfter = {.step = true, .press = true, .book = true}},
      {.name = "a press the system will not undo: the book waits for it",
       .leave = {leaveBookAndASaleCutOff},
       .faults =
           [](testing::FaultyFileSystem& fs) {
             fs.failCall(testing::Call::Truncate, 1, EIO, true);
           },
       .leftBefore = {.press = true, .book = true},
       .pressError = true,
       .leftAfter = {.press = true, .book = true}},
      {.name = "a verb meets a journal and a book: refused, the book waits",
       .leave = {leaveBookAndASaleCutOff},
       .press = CutOffPress::Refuse,
       .leftBefore = {.press = true, .book = true},
       .refused = Settled::Refused::PressLeft,
       .leftAfter = {.press = true, .book = true}},
      {.name = "a verb meets a plan, a journal and a book: the plan settled, then refused",
       .leave = {leaveNewSalesBookPlan, leavePressOnStock},
       .press = CutOffPress::Refuse,
       .leftBefore = {.step = true, .press = true, .book = true},
       .refused = Settled::Refused::PressLeft,
       .step = S::Finished,
       .leftAfter = {.press = true, .book = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene scene;
    for (const auto& leave : row.leave) leave(scene);
    const Bytes stockLeft = readBytes(scene.folder.stockPath());
    EXPECT_EQ(halfDone(posixFileSystem(), scene.path()), row.leftBefore);

    testing::FaultyFileSystem fileSystem;
    if (row.faults) row.faults(fileSystem);
    if (row.raises) {
      EXPECT_THROW(takeLockAndSettle(fileSystem, scene.path(), row.press, kClock), StoreError);
      fileSystem.clearFaults();
    } else {
      const Settled settled = takeLockAndSettle(fileSystem, scene.path(), row.press, kClock);
      fileSystem.clearFaults();
      EXPECT_EQ(settled.refused, row.refused);
      EXPECT_NE(settled.lock, nullptr);
      EXPECT_EQ(settled.step.outcome, row.step);
      EXPECT_EQ(settled.press.outcome, row.pressOutcome);
      EXPECT_EQ(settled.pressError.has_value(), row.pressError);
      EXPECT_FALSE(settled.bookError.has_value()) << settled.bookError->what();
      EXPECT_EQ(settled.book.outcome, row.book);
      const Report told = toldOf(settled);
      ASSERT_EQ(told.size(), row.told.size());
      for (std::size_t i = 0; i < told.size(); ++i) EXPECT_STREQ(told[i].text, row.told[i]) << i;
      if (row.book == B::Closed) {
        EXPECT_EQ(say(told.back()), say(Message::of(kSalesBookFinishedMessage, scene.book)));
      }
    }
    EXPECT_EQ(halfDone(posixFileSystem(), scene.path()), row.leftAfter);
    EXPECT_EQ(readBytes(scene.folder.stockPath()), row.stockUndone ? scene.stockBefore : stockLeft);
  }
}

// The lock is asked first: while another Korvane holds it nothing is looked into.
TEST(SettleTest, NothingIsSettledWhileAnotherKorvaneHoldsTheLock) {
  for (const CutOffPress press : {CutOffPress::Undo, CutOffPress::Refuse}) {
    Scene scene;
    leaveNewSalesBookPlan(scene);
    leavePressOnStock(scene);
    const std::unique_ptr<FileLock> running =
        posixFileSystem().tryLock(korvane::DataFolder(scene.path()).lock());
    ASSERT_NE(running, nullptr);

    const Settled settled = takeLockAndSettle(posixFileSystem(), scene.path(), press, kClock);

    EXPECT_EQ(settled.refused, Settled::Refused::Running);
    EXPECT_EQ(settled.lock, nullptr);
    EXPECT_TRUE(toldOf(settled).empty());
    EXPECT_EQ(halfDone(posixFileSystem(), scene.path()), (HalfDone{true, true, true}));
    EXPECT_EQ(say(refusalOf(settled, scene.path())),
              say(Message::of(kAlreadyRunningMessage, scene.path())));
  }
}

}  // namespace
}  // namespace korvane
