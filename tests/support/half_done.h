// Fixtures with verbs for what an earlier run leaves half done in a data folder, as the program
// itself leaves it when killed: a restore between its renames, a new sales book before or after
// its plan, a press with its journal. Each works on the data folder at `dataFolder`, which holds
// both data files.
#pragma once

#include <string>

#include "base/clock.h"
#include "support/data_folder.h"

namespace korvane::testing {

// A restore killed between its two renames: its plan, the saved pair, the stock file already
// restored (to one record of 茶), the sales file's staged copy waiting.
void leaveRestoreCutOff(const std::string& dataFolder);

// A press on the stock file cut off after it changed record 1 (the stock file holds one record):
// its journal, and the record as the press wrote it. Returns the stock file as it was before.
Bytes leavePressOnStockCutOff(const std::string& dataFolder);

// A new sales book whose step emptied the sales file and was cut off before its marker went.
// Returns the book's folder.
std::string leaveBookCutOff(const std::string& dataFolder);

// A new stock book whose step put the new stock file in place and was cut off before its marker
// went; one sold-out record of a barcode in stock is added first, so the step has it to leave out.
// Returns the book's folder.
std::string leaveStockBookCutOff(const std::string& dataFolder);

// As leaveBookCutOff, and sales went on since: one sale booked, a second one cut off halfway,
// its journal left. Only once that press is undone is the sales file shorter than the book's
// copy, which only the step explains. Returns the book's folder.
std::string leaveBookAndASaleCutOff(const std::string& dataFolder);

// A new sales book killed just after its plan reached the disk: the plan and its marked book.
// Returns the book's folder.
std::string leaveNewSalesBookPlan(const std::string& dataFolder, const Clock& clock);

// A plan no one can read.
void leaveDamagedPlan(const std::string& dataFolder);

}  // namespace korvane::testing
