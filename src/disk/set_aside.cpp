#include "disk/set_aside.h"

#include <algorithm>

#include "disk/data_folder.h"

namespace korvane {

std::string setAsideFile(FileSystem& fileSystem, const std::string& path, const LocalTime& now) {
  const std::string base = setAsideBase(path, now);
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
