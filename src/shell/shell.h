// shell/: the screen lifecycle: the main menu, loading, showing and leaving a screen, the press
// wrapper, the lines' copy, printout and saved file.
//
// The screen shell: which screens exist (the rows of the catalogue it is given, screen_entry.h),
// which are loaded, and showing, leaving and ending. The data stays in the Store it is given; the
// shell keeps only each screen's factory, which holds its form-level state, and the loaded windows.
//
//   menu button -> showScreen -> factory -> ScreenWindow::load (channels) -> show
//   exit button or window frame -> ScreenWindow::leave -> channels closed -> window gone
//   "退     出" -> endProgram -> every window gone, every channel closed
#pragma once

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "base/clock.h"
#include "press/store.h"
#include "shell/screen_entry.h"
#include "shell/screen_window.h"

namespace korvane {

class Shell {
 public:
  // A shell of no screens yet (see registerScreen); `clock` tells the time that the screens'
  // printouts and saved files carry.
  explicit Shell(Store& store, Clock clock);
  // A shell of the catalogue's screens, each registered by its own row's factory.
  Shell(Store& store, std::span<const ScreenEntry> catalogue, Clock clock);
  // Destroys the windows of screens still loaded; closes no channel.
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Store& store() const { return store_; }
  const Clock& clock() const { return clock_; }

  // Makes the screen of `entry` one the shell shows, its windows made by `factory`, in place of
  // one registered before under the same form name.
  void registerScreen(const ScreenEntry& entry, ScreenFactory factory);

  // The rows of the screens registered, in the order they first were.
  std::vector<ScreenEntry> screens() const;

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

  struct Registered {
    ScreenEntry entry;
    ScreenFactory factory;
  };
  // The screen registered under the form name, else null.
  const Registered* findScreen(const QString& formName) const;

  Store& store_;
  std::vector<Registered> registered_;
  Clock clock_;
  std::map<QString, QPointer<ScreenWindow>> loaded_;
};

}  // namespace korvane
