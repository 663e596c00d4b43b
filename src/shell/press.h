// The press wrapper: the one place where errors are handled. Every button press and every Load
// runs inside it; a StoreError raised anywhere below ends the press, is shown to the clerk, and
// the program goes on.
#pragma once

#include <QString>
#include <functional>

#include "store/store_error.h"

class QWidget;

namespace korvane {

// Runs `action`. Returns true when it ran to its end; when it raised StoreError, shows
// errorMessage of it over `parent` (showMessage, messages.h) and returns false. What the action
// did before the error stays done.
bool runPress(QWidget* parent, const std::function<void()>& action);

// The message for an error: the error's name, what it concerns, the system's own words when
// there are any, and for an overflow the range a number may take.
QString errorMessage(const StoreError& error);

}  // namespace korvane
