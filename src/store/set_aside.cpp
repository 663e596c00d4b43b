#include "store/set_aside.h"

#include <ctime>

namespace korvane {
namespace {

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
  const std::string base = path + ".set-aside-" + timeStamp();
  std::string target = base;
  // The rename never replaces what lies at a name, so a file or link put there meanwhile is
  // neither lost nor written through: the next name is tried instead.
  for (int n = 2; !fileSystem.renameWithoutReplacing(path, target); ++n)
    target = base + "-" + std::to_string(n);
  fileSystem.syncFolder(folderOf(path));
  return target;
}

}  // namespace korvane
