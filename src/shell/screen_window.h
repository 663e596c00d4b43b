// The window of one operation screen (Form1, Form3 to Form8) and its lifecycle: created with its
// controls from its layout table and its report area, loaded (its channels opened), shown, and
// left (its channels closed, the window gone). A screen class derives from it, looks up in its
// constructor the boxes it reads and writes (textBox, once), wires its buttons with onPress and
// keeps its form-level state (working records, counters) outside the window, given to it by
// reference from its factory, since that state outlives every window.
#pragma once

#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/store_error.h"
#include "press/store.h"
#include "records/goods_record.h"
#include "report/press_outcome.h"
#include "shell/screen_entry.h"
#include "widgets/layout.h"
#include "widgets/report_heading.h"

class QLineEdit;
class QPushButton;

namespace korvane {

class ReportArea;
class Shell;

class ScreenWindow : public QWidget {
  Q_OBJECT

 public:
  // Creates the window of the screen `entry` is the catalogue's row of, named and captioned by
  // its form name ("Form4"), with the client size, the controls of the table (boxes empty), the
  // report area beneath them (told the folder of the data files and the shell's clock, for its
  // printouts and saved files) and the focus on the first control in tab order. Pressing
  // exitButton leaves the screen. The report menu (widgets/report_menu.h) opens from the window,
  // and the Menu key opens it in a text box too, in place of the box's own menu. Opens nothing
  // yet: see load(), which opens the entry's channels.
  ScreenWindow(Shell& shell, const ScreenEntry& entry, ClientSize clientSize,
               std::span<const ControlSpec> controls, const char* exitButton);
  ~ScreenWindow() override;

  // The screen's Load: opens its channels in order, then runs afterLoad(). When a channel cannot
  // be opened or afterLoad() fails, closes those it opened and raises the StoreError, so no
  // channel of the screen stays open.
  void load();

  // What the exit button does, and closing through the window frame too: beforeLeave(), then
  // closes the channels in the order load() opened them, then unloads the screen (the window
  // closes and is deleted once control returns to the event loop). Raises what closing raises.
  // Does nothing once the screen is unloaded.
  void leave();

  // Ending the program: unloads the screen with no step of its own and without closing its
  // channels; the shell closes every channel itself.
  void unloadAtProgramEnd();

  // The controls by name. A name the table did not make, or a control of another kind, raises
  // std::logic_error in every build (requireControl, layout.h).
  QLineEdit* textBox(const char* name) const;
  QPushButton* button(const char* name) const;
  ReportArea* report() const { return report_; }

  Store& store() const;

  // A box's text as characters, for the conversions.
  static Text typedText(const QLineEdit* box);

 protected:
  // A step of the screen's own before the exit button closes its channels (Form3 resets
  // browseCursor). Not run when the program ends.
  virtual void beforeLeave() {}

  // A step of the screen's own at the end of its Load, once its channels are open (Form6 starts
  // saleCounter from the sales file).
  virtual void afterLoad() {}

  // Runs the action as a press: inside runShowingError (press.h), this window the message's
  // parent, and once the clerk has closed the message of an error, errorShown(error).
  bool press(const std::function<void()>& action);

  // Where the clerk is sent once the message of a press's error is closed. Here: after an error
  // about a box the screen has named (nameBox), the focus is in that box with its text selected;
  // after any other error it stays where it was.
  virtual void errorShown(const StoreError& error);

  // Gives `box` the name the clerk knows it by, the one errors about it carry as their box()
  // (box_names.h: "数量").
  void nameBox(const char* clerkName, QLineEdit* box);

  // The focus into `box` and its whole text selected, so that the next keystroke or scan
  // replaces what was typed there and the clerk need not clear it first.
  static void focusBoxAtFault(QLineEdit* box);

  // Clicking the button runs the action as a press.
  void onPress(const char* buttonName, std::function<void()> action);
  template <typename Screen>
  void onPress(const char* buttonName, void (Screen::*slot)()) {
    static_assert(std::is_base_of_v<ScreenWindow, Screen>);
    Screen* screen = static_cast<Screen*>(this);
    onPress(buttonName, [screen, slot] { (screen->*slot)(); });
  }

  // Prints the outcome's lines, in order, then shows its message if it has one. An outcome
  // given up hands its lines over to the report area without a copy.
  void showOutcome(const PressOutcome& outcome);
  void showOutcome(PressOutcome&& outcome);
  // The same, and the lines printed are what `heading` names, for the printouts and the saved
  // files; a press that prints nothing leaves the title to the one before.
  void showOutcome(const PressOutcome& outcome, const ReportHeading& heading);
  void showOutcome(PressOutcome&& outcome, const ReportHeading& heading);

  void closeEvent(QCloseEvent* event) override;

 private:
  void unload();

  // The box an error names, or null when this screen has none of that name.
  QLineEdit* boxNamed(const std::string& clerkName) const;

  Shell& shell_;
  std::vector<ChannelSpec> channels_;
  std::vector<std::pair<std::string, QLineEdit*>> namedBoxes_;
  ReportArea* report_;
  bool unloaded_ = false;
};

}  // namespace korvane
