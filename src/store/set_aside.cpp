#include "store/set_aside.h"

#include <algorithm>
#include <ctime>

namespace korvane {
namespace {

constexpr char kSetAsideInfix[] = ".set-aside-";

// "YYYYMMDD-HHMMSS", local time.
std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string setAsideFile(FileSystem& fileSystem, const std::string& path) {
  const std::string base = path + kSetAsideInfix + timeStamp();
  std::string target = base;
  // The rename never replaces what lies at a name, so a file or link put there meanwhile is
  // neither lost nor written through: the next name is tried instead.
  for (int n = 2; !fileSystem.renameWithoutReplacing(path, target); ++n)
    target = base + "-" + std::to_string(n);
  fileSystem.syncFolder(folderOf(path));
  return target;
}

std::vector<std::string> setAsideFilesOf(FileSystem& fileSystem, const std::string& folder,
                                         const std::string& name) {
  std::vector<std::string> found;
  if (fileSystem.inspect(folder).kind != PathKind::Folder) return found;
  for (const std::string& entry : fileSystem.listFolder(folder))
    if (entry.starts_with(name + kSetAsideInfix)) found.push_back(entry);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace korvane
