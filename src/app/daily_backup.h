// The backup of the day as the running program makes it: once after the start (after recovery,
// before the menu) and once when the program ends. A backup that fails is told to the clerk in
// one message box per run, however often it fails; the program goes on either way, and the data
// files are untouched by it (day_backup.h).
#pragma once

#include <string>

#include "disk/file.h"
#include "guards/day_backup.h"

namespace korvane {

// The text the clerk is shown above the error when a backup fails.
inline constexpr char kBackupFailedMessage[] = "今天的备份没有做成，数据文件没有受到影响。";

class DailyBackupRun {
 public:
  DailyBackupRun(FileSystem& fileSystem, std::string dataFolder, Clock clock);

  // Backs up unless today's folder holds the current files already (backUpToday).
  void makeNow();

 private:
  FileSystem& fileSystem_;
  std::string dataFolder_;
  Clock clock_;
  bool told_ = false;
};

}  // namespace korvane
