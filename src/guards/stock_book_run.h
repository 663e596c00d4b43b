// The new stock book as a verb runs it, from the command line or from the desktop: under the
// settle step (settle.h), which takes the lock and settles what an earlier run left half done
// first, then the book itself (startNewStockBook).
#pragma once

#include <optional>
#include <string>

#include "base/message.h"
#include "base/store_error.h"
#include "disk/file.h"
#include "guards/settle.h"
#include "guards/stock_book.h"

namespace korvane {

struct NewStockBookRun {
  // No: the book was closed, `done`; Failed: a call was refused, or nothing to free, `error`.
  using Refused = BookStepRefused;
  Refused refused = Refused::No;
  Report settledTold;  // what settling an earlier run's leftovers tells (toldOf, settle.h)
  NewStockBook done;
  std::optional<StoreError> error;
};

// Takes the lock and settles what an earlier run left half done, refusing as runNewSalesBook
// does, then starts the new stock book (startNewStockBook) and lets the lock go. Raises nothing:
// a refused call is `error`.
NewStockBookRun runNewStockBook(FileSystem& fileSystem, const std::string& dataFolder,
                                const Clock& clock);

// What the clerk is told of a run refused or failed; the same words in a window and on the
// command line.
Message refusalOf(const NewStockBookRun& run, FileSystem& fileSystem,
                  const std::string& dataFolder);

}  // namespace korvane
