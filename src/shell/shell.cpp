#include "shell/shell.h"

#include <QApplication>
#include <utility>

#include "shell/press.h"

namespace korvane {

Shell::Shell(Store& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

Shell::~Shell() {
  for (auto& [name, screen] : std::exchange(loaded_, {})) delete screen.data();
}

void Shell::registerScreen(const QString& formName, ScreenFactory factory) {
  factories_[formName] = std::move(factory);
}

bool Shell::showScreen(const QString& formName) {
  if (ScreenWindow* shown = loadedScreen(formName)) {
    if (shown->isMinimized()) shown->showNormal();
    shown->raise();
    shown->activateWindow();
    return true;
  }
  const auto factory = factories_.find(formName);
  if (factory == factories_.end()) return false;

  std::unique_ptr<ScreenWindow> screen;
  const bool loaded = runPress(QApplication::activeWindow(), [&] {
    screen = factory->second(*this);
    screen->load();
  });
  // A failed Load has closed what it opened; the window, never shown, goes with `screen`.
  if (!loaded) return false;

  ScreenWindow* window = screen.release();
  loaded_[formName] = window;
  window->show();  // a window newly shown comes to the front by itself
  window->activateWindow();
  return true;
}

ScreenWindow* Shell::loadedScreen(const QString& formName) const {
  const auto found = loaded_.find(formName);
  return found == loaded_.end() ? nullptr : found->second.data();
}

void Shell::endProgram() {
  for (auto& [name, screen] : std::exchange(loaded_, {}))
    if (screen) screen->discard();
  store_.closeAll();
  QApplication::closeAllWindows();
  // Ends the event loop when there is one; does nothing otherwise.
  QCoreApplication::quit();
}

void Shell::forgetScreen(ScreenWindow* screen) {
  for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
    if (it->second == screen) {
      loaded_.erase(it);
      return;
    }
  }
}

}  // namespace korvane
