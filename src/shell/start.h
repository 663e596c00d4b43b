// What happens to the data folder before the main menu is shown: it is created when missing, the
// lock that keeps a second Korvane out is taken, and a press that an earlier run left half done
// is undone.
#pragma once

#include <memory>
#include <string>

#include "store/file.h"

namespace korvane {

inline constexpr char kLockFileName[] = "korvane.lock";
inline constexpr char kAlreadyRunningMessage[] = "Korvane 已在运行";

struct StartOutcome {
  bool mayRun = false;
  bool readOnly = false;
  std::unique_ptr<FileLock> lock;  // held for the whole run; null when the folder is missing
};

// Prepares dataFolder for this run, telling the clerk through showMessage what went wrong or
// what was undone:
//   - the folder cannot be created: the error is shown and the run goes on without it (each
//     screen's Load then says that the path is not found; the menu works);
//   - another Korvane holds the lock: "Korvane 已在运行", and mayRun is false;
//   - the lock cannot be taken at all: the error is shown, and mayRun is false, since two
//     programs must never write the same files;
//   - a journal of a cut-off press is there: the press is undone and "上次操作未完成，已撤销"
//   shown.
StartOutcome prepareDataFolder(FileSystem& fileSystem, const std::string& dataFolder);

}  // namespace korvane
