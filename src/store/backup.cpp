#include "store/backup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "store/replace_plan.h"
#include "store/store_error.h"
#include "store/verified_copy.h"

namespace korvane {
namespace {

// More folders above one another than a path of the system's length can name.
constexpr int kMaxFolderDepth = 1000;

std::string inFolder(const std::string& folder, const char* name) {
  return folder + "/" + name;
}

std::vector<FileCopy> copiesOf(const std::vector<StagedFile>& staged) {
  std::vector<FileCopy> copies;
  for (std::size_t i = 0; i < staged.size(); ++i)
    copies.push_back({kDataFiles[i], staged[i].target, staged[i].length, staged[i].sourceMissing});
  return copies;
}

// Stages a copy of each data file from `from` to `to`; on an error nothing staged is left.
std::vector<StagedFile> stageBoth(FileSystem& fileSystem, const std::string& from,
                                  const std::string& to) {
  std::vector<StagedFile> staged;
  try {
    for (const DataFile file : kDataFiles)
      staged.push_back(stageCopy(fileSystem, dataFilePath(from, file), dataFilePath(to, file)));
  } catch (...) {
    discard(fileSystem, staged);
    throw;
  }
  return staged;
}

bool holdsCopies(FileSystem& fileSystem, const std::string& dataFolder, const std::string& folder) {
  return std::all_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
    return sameContents(fileSystem, dataFilePath(dataFolder, file), dataFilePath(folder, file));
  });
}

bool isDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int numberOf(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Refuses a restore source that cannot hold a backup of the data files, before anything is written.
void checkRestoreSource(FileSystem& fileSystem, const std::string& source) {
  const PathKind kind = fileSystem.inspect(source).kind;
  if (kind == PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(source),
                     Message::of(KORVANE_TEXT("korvane", "没有这个备份")));
  if (kind != PathKind::Folder && kind != PathKind::Link)
    throw StoreError(ErrorKind::Io, Message::verbatim(source),
                     Message::of(KORVANE_TEXT("korvane", "不是文件夹")));
  for (const DataFile file : kDataFiles) {
    const std::string path = dataFilePath(source, file);
    const PathInfo info = fileSystem.inspect(path);
    if (info.kind == PathKind::Missing)
      throw StoreError(ErrorKind::PathNotFound, Message::verbatim(path),
                       Message::of(KORVANE_TEXT("korvane", "备份中缺少这个文件")));
    if (info.kind != PathKind::PlainFile)
      throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kNotAPlainFile));
    if (info.size > kMaxDataFileLength)
      throw StoreError(
          ErrorKind::Io, Message::verbatim(path),
          Message::of(KORVANE_TEXT("korvane", "长度 %1 字节，超出数据文件所能有的长度"),
                      info.size));
  }
}

// "backups/before-restore-<day>-<hhmmss>", with "-2", "-3", ... when that is taken.
std::string beforeRestoreFolder(FileSystem& fileSystem, const std::string& dataFolder,
                                const LocalTime& now) {
  char time[32];
  std::snprintf(time, sizeof time, "%02d%02d%02d", now.hour % 100, now.minute % 100,
                now.second % 100);
  const std::string base =
      backupsFolder(dataFolder) + "/before-restore-" + dayName(now) + "-" + time;
  std::string folder = base;
  for (int n = 2; fileSystem.inspect(folder).kind != PathKind::Missing; ++n)
    folder = base + "-" + std::to_string(n);
  return folder;
}

// The plan that puts each staged copy in the place of its data file, the files as they are saved
// in savedTo.
ReplacePlan restorePlan(FileSystem& fileSystem, const std::string& dataFolder,
                        const std::vector<StagedFile>& staged, const std::vector<FileCopy>& saved) {
  ReplacePlan plan;
  plan.step = ReplaceStep::Restore;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const std::string savedCopy = relativeTo(dataFolder, saved[i].path);
    plan.replacements.push_back({relativeTo(dataFolder, staged[i].target),
                                 relativeTo(dataFolder, staged[i].temporary),
                                 fileStateOf(fileSystem, staged[i].target),
                                 fileStateOf(fileSystem, staged[i].temporary), savedCopy});
    plan.copies.push_back({savedCopy, fileStateOf(fileSystem, saved[i].path)});
  }
  return plan;
}

}  // namespace

LocalTime localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string dayName(const LocalTime& time) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d", time.year % 10000, time.month % 100,
                time.day % 100);
  return name;
}

bool isDayName(std::string_view name) {
  if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
  const std::string_view year = name.substr(0, 4), month = name.substr(5, 2),
                         day = name.substr(8, 2);
  if (!isDigits(year) || !isDigits(month) || !isDigits(day)) return false;
  return numberOf(month) >= 1 && numberOf(month) <= 12 && numberOf(day) >= 1 && numberOf(day) <= 31;
}

std::string backupsFolder(const std::string& dataFolder) {
  return inFolder(dataFolder, kBackupsFolderName);
}

std::vector<FileCopy> copyDataFiles(FileSystem& fileSystem, const std::string& dataFolder,
                                    const std::string& targetFolder) {
  createFolderDurably(fileSystem, targetFolder);
  const std::vector<StagedFile> staged = stageBoth(fileSystem, dataFolder, targetFolder);
  putInPlace(fileSystem, staged, targetFolder);
  return copiesOf(staged);
}

bool anyDataFileIn(FileSystem& fileSystem, const std::string& dataFolder) {
  return std::any_of(kDataFiles.begin(), kDataFiles.end(), [&](DataFile file) {
    return fileSystem.inspect(dataFilePath(dataFolder, file)).kind != PathKind::Missing;
  });
}

bool writesIntoDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& target) {
  // "x/." is the folder x is or leads to, ".." its parent: the walk follows links and mounts as
  // the copy would, and stops at the root, whose parent is itself.
  const PathInfo data = fileSystem.inspect(dataFolder + "/.");
  if (data.kind == PathKind::Missing) return false;
  for (const DataFile file : kDataFiles) {
    const PathInfo live = fileSystem.inspect(dataFilePath(dataFolder, file));
    const PathInfo copy = fileSystem.inspect(dataFilePath(target, file));
    if (live.kind != PathKind::Missing && copy.kind != PathKind::Missing &&
        live.identity == copy.identity)
      return true;
  }
  std::string at = target;
  while (fileSystem.inspect(at).kind == PathKind::Missing && folderOf(at) != at) at = folderOf(at);
  for (int depth = 0; depth < kMaxFolderDepth; ++depth) {
    const PathInfo here = fileSystem.inspect(at + "/.");
    if (here.kind == PathKind::Missing) return false;
    if (here.identity == data.identity) return true;
    if (fileSystem.inspect(at + "/..").identity == here.identity) return false;
    at += "/..";
  }
  return true;  // deeper than any real folder: taken as the worst
}

DailyBackup backUpToday(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock) {
  const std::string today = dayName(clock());
  DailyBackup backup;
  backup.folder = backupsFolder(dataFolder) + "/" + today;
  if (!anyDataFileIn(fileSystem, dataFolder)) return backup;

  if (holdsCopies(fileSystem, dataFolder, backup.folder)) {
    backup.kind = DailyBackup::Kind::AlreadyHeld;
  } else {
    backup.copies = copyDataFiles(fileSystem, dataFolder, backup.folder);
    backup.kind = DailyBackup::Kind::Made;
  }
  backup.removed = removeOldBackups(fileSystem, dataFolder, today);
  return backup;
}

std::vector<std::string> removeOldBackups(FileSystem& fileSystem, const std::string& dataFolder,
                                          const std::string& today) {
  const std::string backups = backupsFolder(dataFolder);
  if (fileSystem.inspect(backups).kind != PathKind::Folder) return {};
  std::vector<std::string> days;
  for (const std::string& name : fileSystem.listFolder(backups)) {
    if (isDayName(name) && name <= today &&
        fileSystem.inspect(backups + "/" + name).kind == PathKind::Folder)
      days.push_back(name);
  }
  std::sort(days.begin(), days.end(), std::greater<>());

  std::vector<std::string> removed;
  for (std::size_t i = kBackupDaysKept; i < days.size(); ++i) {
    const std::string folder = backups + "/" + days[i];
    for (const DataFile file : kDataFiles) {
      for (const std::string& path :
           {dataFilePath(folder, file), dataFilePath(folder, file) + kTemporarySuffix}) {
        if (fileSystem.inspect(path).kind == PathKind::PlainFile) fileSystem.removeFile(path);
      }
    }
    if (!fileSystem.listFolder(folder).empty()) continue;  // not only ours: it stays
    fileSystem.removeFolder(folder);
    removed.push_back(days[i]);
  }
  if (!removed.empty()) fileSystem.syncFolder(backups);
  return removed;
}

std::string restoreSource(const std::string& dataFolder, const std::string& dayOrFolder) {
  return isDayName(dayOrFolder) ? backupsFolder(dataFolder) + "/" + dayOrFolder : dayOrFolder;
}

Restore restoreBackup(FileSystem& fileSystem, const std::string& dataFolder,
                      const std::string& source, const Clock& clock) {
  Restore restore;
  restore.source = source;
  checkRestoreSource(fileSystem, source);

  const std::vector<StagedFile> staged = stageBoth(fileSystem, source, dataFolder);
  ReplacePlan plan;
  try {
    restore.savedTo = beforeRestoreFolder(fileSystem, dataFolder, clock());
    restore.saved = copyDataFiles(fileSystem, dataFolder, restore.savedTo);
    plan = restorePlan(fileSystem, dataFolder, staged, restore.saved);
  } catch (...) {
    discard(fileSystem, staged);
    throw;
  }
  replaceAsOneStep(fileSystem, dataFolder, plan);
  restore.restored = copiesOf(staged);
  return restore;
}

}  // namespace korvane
