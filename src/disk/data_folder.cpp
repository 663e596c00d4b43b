#include "disk/data_folder.h"

#include <cassert>

#include "base/store_error.h"
#include "disk/file.h"

namespace korvane {

std::string pathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.ends_with('/')) path += '/';  // the root is "/", and "/" + "x" is "/x"
  return path.append(name);
}

std::string relativeTo(const std::string& folder, const std::string& path) {
  const std::string prefix = pathIn(folder, "");  // "<folder>/", the root "/" as it is
  assert(path.size() > prefix.size() && path.starts_with(prefix) && "the path lies in the folder");
  return path.substr(prefix.size());
}

std::string firstFreePath(FileSystem& fileSystem, const std::string& base) {
  std::string path = base;
  for (int n = 2; fileSystem.inspect(path).kind != PathKind::Missing; ++n)
    path = base + "-" + std::to_string(n);
  return path;
}

std::string temporaryOf(const std::string& path) {
  return path + kTemporarySuffix;
}

std::string steppedAsideOf(const std::string& path) {
  return path + kSteppedAsideSuffix;
}

std::string setAsideBase(const std::string& path, const LocalTime& now) {
  return path + kSetAsideInfix + compactTimeName(now);
}

std::string dataFileIn(const std::string& folder, DataFile file) {
  return pathIn(folder, dataFileName(file));
}

std::string manifestIn(const std::string& folder) {
  return pathIn(folder, kManifestFileName);
}

std::string productCodesIn(const std::string& folder) {
  return pathIn(folder, kProductCodesFileName);
}

std::string laterPairBase(const std::string& dayFolder) {
  return pathIn(dayFolder, kLaterPairPrefix);
}

std::string unfinishedMarkerIn(const std::string& bookFolder) {
  return pathIn(bookFolder, kUnfinishedBookMarker);
}

std::vector<std::string> ownFoldersThatAreNot(FileSystem& fileSystem,
                                              const std::string& dataFolder) {
  const DataFolder data(dataFolder);
  const PathKind backups = fileSystem.inspect(data.backups()).kind;
  if (backups == PathKind::Missing) return {};  // nothing below it either
  if (backups != PathKind::Folder) return {data.backups()};
  std::vector<std::string> notOwn;
  for (const std::string& books : {data.salesBooks(), data.stockBooks()}) {
    const PathKind kind = fileSystem.inspect(books).kind;
    if (kind != PathKind::Missing && kind != PathKind::Folder) notOwn.push_back(books);
  }
  return notOwn;
}

void requireOwnFolders(FileSystem& fileSystem, const std::string& dataFolder) {
  for (const std::string& notOwn : ownFoldersThatAreNot(fileSystem, dataFolder))
    throw StoreError(ErrorKind::Io, Message::verbatim(notOwn), Message::of(kNotKorvanesOwnFolder));
}

std::string DataFolder::beforeRestoreBase(const LocalTime& now) const {
  return pathIn(backups(), kBeforeRestorePrefix + dayName(now) + "-");
}

}  // namespace korvane
