// Korvane's command line: the verbs that work on the data folder without opening a window, and
// --help and --version. They need no display: they run under a QCoreApplication of their own,
// before any QApplication exists. The verbs are the rows of one table (verbs.h): `korvane --help`
// lists them, and each verb's function is in command_line.cpp beside the table.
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
