#include "disk/data_folder_path.h"

#include <cstdlib>

#include "disk/data_folder.h"

namespace korvane {
namespace {

// The variable's bytes without trailing slashes, when they name an absolute path.
std::optional<std::string> absoluteFolder(const char* variable) {
  if (variable == nullptr || variable[0] != '/') return std::nullopt;
  std::string folder = variable;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::optional<std::string> dataFolderPath(const char* xdgDataHome, const char* home) {
  if (const auto dataHome = absoluteFolder(xdgDataHome)) return pathIn(*dataHome, "korvane");
  if (const auto homeFolder = absoluteFolder(home))
    return pathIn(*homeFolder, ".local/share/korvane");
  return std::nullopt;
}

std::optional<std::string> dataFolderPathFromEnvironment() {
  return dataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace korvane
