// The one place where errors are handled. Every button press, every screen's Load and each step
// of the start that may fail runs inside runShowingError; a StoreError raised anywhere below ends
// that step, is shown to the clerk, and the program goes on.
#pragma once

#include <QString>
#include <functional>

#include "base/store_error.h"

class QWidget;

namespace korvane {

// What a window does once the clerk has closed the message of an error (sends the focus back to
// the box at fault).
using AfterErrorShown = std::function<void(const StoreError&)>;

// Runs `step` (a press, a Load, a step of the start). Returns true when it ran to its end; when it
// raised StoreError, shows errorMessage of it over `parent` (showMessage, messages.h), then hands
// the error to `afterShown` when one is given, and returns false. What the step did before the
// error stays done.
bool runShowingError(QWidget* parent, const std::function<void()>& step,
                     const AfterErrorShown& afterShown = {});

// The message for an error: the error's name, what it concerns, the system's own words when
// there are any, and for an overflow the range a number may take.
QString errorMessage(const StoreError& error);

}  // namespace korvane
