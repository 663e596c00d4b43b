// The press wrapper: the one place where errors are handled. Every button press and every Load
// runs inside it; a StoreError raised anywhere below ends the press, is shown to the clerk, and
// the program goes on.
#pragma once

#include <QString>
#include <functional>

#include "store/store_error.h"

class QWidget;

namespace korvane {

// What a window does once the clerk has closed the message of an error (sends the focus back to
// the box at fault).
using AfterErrorShown = std::function<void(const StoreError&)>;

// Runs `action`. Returns true when it ran to its end; when it raised StoreError, shows
// errorMessage of it over `parent` (showMessage, messages.h), then hands the error to
// `afterShown` when one is given, and returns false. What the action did before the error stays
// done.
bool runPress(QWidget* parent, const std::function<void()>& action,
              const AfterErrorShown& afterShown = {});

// The message for an error: the error's name, what it concerns, the system's own words when
// there are any, and for an overflow the range a number may take.
QString errorMessage(const StoreError& error);

}  // namespace korvane
