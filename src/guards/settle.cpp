#include "guards/settle.h"

#include "disk/data_folder.h"

namespace korvane {
namespace {

// The plan's own line; none for a new book's step finished or undone, told with its book.
std::optional<Message> toldOfStep(const Settlement& settled) {
  if ((settled.step == ReplaceStep::NewSalesBook || settled.step == ReplaceStep::NewStockBook) &&
      (settled.outcome == Settlement::Outcome::Finished ||
       settled.outcome == Settlement::Outcome::Undone))
    return std::nullopt;
  switch (settled.outcome) {
    case Settlement::Outcome::NothingLeft:
      return std::nullopt;
    case Settlement::Outcome::Finished:
      return Message::of(kRestoreFinishedMessage);
    case Settlement::Outcome::Undone:
      return Message::of(kRestoreUndoneMessage);
    case Settlement::Outcome::SetAside:
      return Message::of(kRestoreSetAsideMessage, settled.setAsidePath);
  }
  return std::nullopt;
}

std::optional<Message> toldOfPress(const Recovery& recovery) {
  switch (recovery.outcome) {
    case Recovery::Outcome::NothingToUndo:
      return std::nullopt;
    case Recovery::Outcome::Undone:
      return Message::of(kPressUndoneMessage);
    case Recovery::Outcome::FilesChanged:
      return Message::of(kPressNotUndoneFilesChanged, recovery.setAsidePath);
    case Recovery::Outcome::Damaged:
      return Message::of(kPressNotUndoneJournalDamaged, recovery.setAsidePath);
  }
  return std::nullopt;
}

std::optional<Message> toldOfBook(const SalesBookSettlement& settled) {
  switch (settled.outcome) {
    case SalesBookSettlement::Outcome::NothingLeft:
      return std::nullopt;
    case SalesBookSettlement::Outcome::Closed:
      return Message::of(kSalesBookFinishedMessage, settled.folder);
    case SalesBookSettlement::Outcome::Dropped:
      return Message::of(kSalesBookUndoneMessage);
    case SalesBookSettlement::Outcome::Kept:
      return Message::of(kSalesBookKeptMessage, settled.folder, kUnfinishedBookMarker);
  }
  return std::nullopt;
}

std::optional<Message> toldOfStockBook(const StockBookSettlement& settled) {
  switch (settled.outcome) {
    case StockBookSettlement::Outcome::NothingLeft:
      return std::nullopt;
    case StockBookSettlement::Outcome::Closed:
      return Message::of(kStockBookFinishedMessage, settled.folder);
    case StockBookSettlement::Outcome::Dropped:
      return Message::of(kStockBookUndoneMessage);
    case StockBookSettlement::Outcome::Kept:
      return Message::of(kStockBookKeptMessage, settled.folder, kUnfinishedBookMarker);
  }
  return std::nullopt;
}

}  // namespace

HalfDone halfDone(FileSystem& fileSystem, const std::string& dataFolder) {
  HalfDone found;
  found.step = replacementLeft(fileSystem, dataFolder);
  found.press = journalLeft(fileSystem, dataFolder);
  found.book = unfinishedSalesBookLeft(fileSystem, dataFolder);
  found.stockBook = unfinishedStockBookLeft(fileSystem, dataFolder);
  return found;
}

Settled takeLockAndSettle(FileSystem& fileSystem, const std::string& dataFolder, CutOffPress press,
                          const Clock& clock) {
  Settled settled;
  settled.lock = fileSystem.tryLock(DataFolder(dataFolder).lock());
  if (!settled.lock) {
    settled.refused = Settled::Refused::Running;
    return settled;
  }
  settled.step = settleReplacement(fileSystem, dataFolder, clock);
  if (press == CutOffPress::Refuse) {
    if (journalLeft(fileSystem, dataFolder)) {
      settled.refused = Settled::Refused::PressLeft;
      return settled;
    }
  } else {
    try {
      settled.press = recoverInterruptedPress(fileSystem, dataFolder, clock);
    } catch (const StoreError& error) {
      // The book would be judged by a sales file the press may have left half written.
      settled.pressError = error;
      return settled;
    }
  }
  try {
    settled.book = settleSalesBook(fileSystem, dataFolder);
  } catch (const StoreError& error) {
    settled.bookError = error;
  }
  try {
    settled.stockBook = settleStockBook(fileSystem, dataFolder);
  } catch (const StoreError& error) {
    settled.stockBookError = error;
  }
  return settled;
}

Report toldOf(const Settled& settled) {
  Report told;
  for (const std::optional<Message>& line :
       {toldOfStep(settled.step), toldOfPress(settled.press), toldOfBook(settled.book),
        toldOfStockBook(settled.stockBook)})
    if (line) told.push_back(*line);
  return told;
}

Message refusalOf(const Settled& settled, const std::string& dataFolder) {
  return Message::of(
      settled.refused == Settled::Refused::Running ? kAlreadyRunningMessage : kPressLeftRefusal,
      dataFolder);
}

BookStepRefused settleBeforeABook(FileSystem& fileSystem, const std::string& dataFolder,
                                  const Clock& clock, Settled& settled) {
  if (fileSystem.inspect(dataFolder).kind != PathKind::Folder) return BookStepRefused::NoDataFolder;
  settled = takeLockAndSettle(fileSystem, dataFolder, CutOffPress::Refuse, clock);
  if (settled.refused == Settled::Refused::Running) return BookStepRefused::Running;
  // No book is closed of a data file that may come from two sides.
  if (settled.step.outcome == Settlement::Outcome::SetAside ||
      halfDone(fileSystem, dataFolder).step)
    return BookStepRefused::StepLeft;
  if (settled.refused == Settled::Refused::PressLeft) return BookStepRefused::PressLeft;
  return BookStepRefused::No;
}

void raiseBookError(const Settled& settled) {
  if (settled.bookError) throw *settled.bookError;
  if (settled.stockBookError) throw *settled.stockBookError;
}

Message refusalOf(BookStepRefused refused, const std::string& dataFolder) {
  switch (refused) {
    case BookStepRefused::Running:
      return Message::of(kAlreadyRunningMessage, dataFolder);
    case BookStepRefused::PressLeft:
      return Message::of(kPressLeftRefusal, dataFolder);
    default:
      return Message::of(kStepLeftRefusal, dataFolder);
  }
}

Message refusalOf(BookStepRefused refused, const std::optional<StoreError>& error,
                  const BookStepTexts& texts, FileSystem& fileSystem,
                  const std::string& dataFolder) {
  switch (refused) {
    case BookStepRefused::No:
      break;
    case BookStepRefused::NoDataFolder:
      return Message::of(texts.noDataFolder, dataFolder);
    case BookStepRefused::Running:
    case BookStepRefused::PressLeft:
    case BookStepRefused::StepLeft:
      return refusalOf(refused, dataFolder);
    case BookStepRefused::Failed: {
      bool stepLeft = true;
      try {
        stepLeft = halfDone(fileSystem, dataFolder).step;
      } catch (const StoreError&) {
        // Said as when the plan is left: the next start looks.
      }
      return Message::of(stepLeft ? texts.failedAndLeft : texts.failedAndUnchanged,
                         error->message());
    }
  }
  return {};
}

}  // namespace korvane
