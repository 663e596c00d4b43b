// Putting a file the program cannot use out of the way without losing it: a journal or a plan
// that is damaged or no longer fits the data files is kept, under a name that no later step
// takes for its own.
#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "disk/file.h"

namespace korvane {

// Renames the file at path to "<path>.set-aside-YYYYMMDD-HHMMSS" (setAsideBase, at `now`; "-2",
// "-3", ... added when that name is taken), syncs its folder, and returns the new path. Raises
// the error of a refused call; the file then keeps its name.
std::string setAsideFile(FileSystem& fileSystem, const std::string& path, const LocalTime& now);

// The names of the files in folder that setAsideFile made of the file `name` there, sorted.
std::vector<std::string> setAsideFilesOf(FileSystem& fileSystem, const std::string& folder,
                                         const std::string& name);

}  // namespace korvane
