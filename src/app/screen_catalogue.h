// The catalogue of the program's operation screens: one row each (screen_entry.h) with its form
// name, the main menu's button that shows it, the channels its Load opens and the factory of its
// windows. The shell, the main menu, the tests and the screenshot tool all read the screens from
// here; a screen added is its own files and one row of this catalogue.
//
// A screen's form-level state (its working records, browseCursor, saleCounter) lives as long as
// the shell, not as long as its window: each shell given the catalogue makes it once, through
// the row's newFactory, and the factory hands it to each new window by reference.
#pragma once

#include <span>

#include "shell/screen_entry.h"

namespace korvane {

// Form1 and Form3 to Form8, in the order of their form names.
std::span<const ScreenEntry> screenCatalogue();

}  // namespace korvane
