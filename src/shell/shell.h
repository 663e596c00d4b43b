// The screen shell: which screens exist, which are loaded, and showing, leaving and ending. The
// data stays in the Store it is given; the shell keeps only the loaded windows.
//
//   menu button -> showScreen -> factory -> ScreenWindow::load (channels) -> show
//   exit button or window frame -> ScreenWindow::leave -> channels closed -> window gone
//   "退     出" -> endProgram -> every window gone, every channel closed
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "shell/screen_window.h"
#include "store/clock.h"
#include "store/store.h"

namespace korvane {

class Shell {
 public:
  // Makes a screen's window; the factory holds the screen's form-level state, which so lives as
  // long as the shell does.
  using ScreenFactory = std::function<std::unique_ptr<ScreenWindow>(Shell&)>;

  // `clock` tells the time that the screens' printouts and saved files carry.
  explicit Shell(Store& store, Clock clock = localTimeNow);
  // Destroys the windows of screens still loaded; closes no channel.
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Store& store() const { return store_; }
  const Clock& clock() const { return clock_; }

  void registerScreen(const QString& formName, ScreenFactory factory);

  // A menu button. A screen not loaded is created, loaded and shown, its focus on its first
  // control; when its Load fails, the error is shown (press.h), the window is destroyed unseen
  // and none of its channels stays open. A screen already shown is brought to the front and
  // activated, and nothing else happens. Returns whether the screen is shown; false also for a
  // name that was never registered.
  bool showScreen(const QString& formName);

  // The screen's window while it is loaded, else null.
  ScreenWindow* loadedScreen(const QString& formName) const;

  // "退     出" on the menu: every screen's window goes without any step of the screen's own,
  // every channel is closed, every other window is closed and the program quits.
  void endProgram();

 private:
  friend class ScreenWindow;
  // Called by a screen as it unloads.
  void forgetScreen(ScreenWindow* screen);

  Store& store_;
  Clock clock_;
  std::map<QString, ScreenFactory> factories_;
  std::map<QString, QPointer<ScreenWindow>> loaded_;
};

}  // namespace korvane
