// Korvane's command line: the verbs that work on the data folder without opening a window, and
// --help and --version. They need no display: they run under a QCoreApplication of their own,
// before any QApplication exists.
//
//   --backup-to FOLDER     copies both data files into FOLDER, verified
//   --restore DAY|FOLDER   puts a day's backup (or the copies in FOLDER) in place of the data files
//   --export-csv FOLDER    writes stock.csv and sales.csv into FOLDER
//   --check                reports what is wrong with the data files, the stock's worth and the
//                          purchase numbers still free
//   --takings [FROM [TO]]  prints the sales, pieces and amount of each day, from the backups
//   --new-sales-book       closes the sales file as a book, kept for good, and starts an empty one
//
// Exit status: 0 done (for --check: nothing wrong), 1 refused or failed (for --check: something
// found), 2 a command line that is not understood (an unknown option, a stray argument, two verbs).
#pragma once

#include <optional>

#include "base/clock.h"

namespace korvane {

// Runs what the arguments ask for and gives the exit status; nullopt when they ask for nothing,
// and the program opens its main menu as usual. What a verb names or stamps by the time, and the
// days --takings counts up to, come from `clock`.
std::optional<int> runCommandLine(int argc, char** argv, const Clock& clock);

}  // namespace korvane
