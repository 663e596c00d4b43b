// The new sales book as a verb runs it, from the command line or from the desktop: under the
// settle step (settle.h), which takes the lock and settles what an earlier run left half done
// first, then the book itself (startNewSalesBook).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/message.h"
#include "base/store_error.h"
#include "disk/file.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/settle.h"

namespace korvane {

struct NewSalesBookRun {
  // No: the book was closed, `done`; Failed: a call was refused, or nothing to close, `error`.
  using Refused = BookStepRefused;
  Refused refused = Refused::No;
  Settlement settledStep;           // a cut-off step settled first
  SalesBookSettlement settledBook;  // a book left with the marker settled first
  Report settledTold;               // what settling them tells (toldOf, settle.h)
  NewSalesBook done;
  std::uint64_t sales = 0;  // the sale records the closed book holds
  std::optional<StoreError> error;
};

// Takes the data folder's lock and settles what an earlier run left half done
// (takeLockAndSettle, refusing a cut-off press), refuses while a cut-off step's plan was set aside
// or is still there, then starts the new book (startNewSalesBook) and lets the lock go. Raises
// nothing: a refused call is `error`.
NewSalesBookRun runNewSalesBook(FileSystem& fileSystem, const std::string& dataFolder,
                                const Clock& clock);

// What the clerk is told of a run refused for what was left half done or for another Korvane
// (Running, PressLeft, StepLeft), or that failed (Failed, with the error and whether the next
// start has anything to finish or undo); the same words in a window and on the command line.
Message refusalOf(const NewSalesBookRun& run, FileSystem& fileSystem,
                  const std::string& dataFolder);

}  // namespace korvane
