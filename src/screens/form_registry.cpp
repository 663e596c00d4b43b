#include "screens/form_registry.h"

#include "shell/shell.h"

namespace korvane {

void registerScreens(Shell& shell) {
  // Each screen adds its registration here as it is written.
  (void)shell;
}

}  // namespace korvane
