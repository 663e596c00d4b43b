// Registers every operation screen with the shell, under its form name ("Form1", "Form3" ...
// "Form8"), so the main menu's buttons can show them.
//
// A screen's form-level state (its working records, browseCursor, saleCounter) lives as long as
// the program does, not as long as its window: the registration makes it once and the factory
// hands it to each new window by reference.
#pragma once

namespace korvane {

class Shell;

void registerScreens(Shell& shell);

}  // namespace korvane
