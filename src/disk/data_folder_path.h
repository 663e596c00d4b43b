// Where the data folder lies: "korvane" in the user's data home, named by the environment's own
// bytes. A folder name that is not valid UTF-8 (a GBK-named folder) is the same path here as it
// is on the disk; nothing decodes it.
#pragma once

#include <optional>
#include <string>

#include "base/message.h"

namespace korvane {

// The data home as the XDG rule names it: $XDG_DATA_HOME when it is an absolute path, otherwise
// $HOME/.local/share when HOME is an absolute path; "korvane" below it. A variable that is unset,
// empty or relative counts as not set, so a data folder never depends on the folder the program
// was started in. Trailing slashes of a variable are dropped. nullopt when neither variable
// names a folder: the program must not guess one.
std::optional<std::string> dataFolderPath(const char* xdgDataHome, const char* home);

// The same, from the environment of this process.
std::optional<std::string> dataFolderPathFromEnvironment();

// What the program says when dataFolderPath gives nothing.
inline constexpr char kNoDataFolderMessage[] =
    KORVANE_TEXT("korvane", "找不到数据文件夹：环境变量 XDG_DATA_HOME 和 HOME 都没有设为绝对路径");

}  // namespace korvane
