#include "shell/shell.h"

#include <QApplication>
#include <cstring>
#include <utility>

#include "shell/press.h"

namespace korvane {

Shell::Shell(Store& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

Shell::Shell(Store& store, std::span<const ScreenEntry> catalogue, Clock clock)
    : Shell(store, std::move(clock)) {
  for (const ScreenEntry& entry : catalogue) registerScreen(entry, entry.newFactory());
}

Shell::~Shell() {
  for (auto& [name, screen] : std::exchange(loaded_, {})) delete screen.data();
}

void Shell::registerScreen(const ScreenEntry& entry, ScreenFactory factory) {
  for (Registered& screen : registered_) {
    if (std::strcmp(screen.entry.formName, entry.formName) == 0) {
      screen = {entry, std::move(factory)};
      return;
    }
  }
  registered_.push_back({entry, std::move(factory)});
}

std::vector<ScreenEntry> Shell::screens() const {
  std::vector<ScreenEntry> entries;
  for (const Registered& screen : registered_) entries.push_back(screen.entry);
  return entries;
}

const Shell::Registered* Shell::findScreen(const QString& formName) const {
  for (const Registered& screen : registered_)
    if (QLatin1String(screen.entry.formName) == formName) return &screen;
  return nullptr;
}

bool Shell::showScreen(const QString& formName) {
  if (ScreenWindow* shown = loadedScreen(formName)) {
    if (shown->isMinimized()) shown->showNormal();
    shown->raise();
    shown->activateWindow();
    return true;
  }
  const Registered* registered = findScreen(formName);
  if (!registered) return false;

  std::unique_ptr<ScreenWindow> screen;
  const bool loaded = runShowingError(QApplication::activeWindow(), [&] {
    screen = registered->factory(*this, registered->entry);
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
    if (screen) screen->unloadAtProgramEnd();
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
