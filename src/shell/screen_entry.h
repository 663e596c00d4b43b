// One operation screen as the shell and the main menu know it: its row of the program's catalogue
// of screens (app/screen_catalogue.h), the one place where a screen is named, given its menu
// button and its channels, and tied to its window class. The shell knows the screens only
// through these rows; it never sees their classes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "disk/data_file.h"

namespace korvane {

class ScreenWindow;
class Shell;
struct ScreenEntry;

// One channel that a screen's Load opens, with its file.
struct ChannelSpec {
  int channel;
  DataFile file;
};

// The channel of a file that a screen does not open.
inline constexpr int kNoChannel = 0;

// Makes a new window of the screen `entry` is the row of. What it holds, the screen's form-level
// state, lives as long as the factory, so as long as the shell that keeps it.
using ScreenFactory = std::function<std::unique_ptr<ScreenWindow>(Shell&, const ScreenEntry&)>;

struct ScreenEntry {
  const char* formName;    // "Form6": the window's object name and its caption
  const char* menuButton;  // "Command4": the main menu's button that shows the screen
  // The channels its Load opens: the stock file's first, then the sales file's.
  int stockChannel = kNoChannel;
  int salesChannel = kNoChannel;
  // A new form-level state for the screen and the factory of its windows over it; called once
  // for each shell the row is given to.
  ScreenFactory (*newFactory)() = nullptr;

  // The channels in the order Load opens them and leaving closes them.
  std::vector<ChannelSpec> channels() const {
    std::vector<ChannelSpec> opened;
    if (stockChannel != kNoChannel) opened.push_back({stockChannel, DataFile::Stock});
    if (salesChannel != kNoChannel) opened.push_back({salesChannel, DataFile::Sales});
    return opened;
  }
};

}  // namespace korvane
