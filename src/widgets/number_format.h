// The system's number format, in which the strict integer conversion reads the net weight of a
// stock-in entry: the decimal and digit-group separators of the locale the system is set to.
#pragma once

#include "records/conversions.h"

class QLocale;

namespace korvane {

// The locale's decimal and group separators. A locale whose separators the strict conversion
// could not tell apart (none, several characters, the same one twice, a digit, a sign or the
// letter E) gives the period and the comma instead.
NumberFormat numberFormatOf(const QLocale& locale);

// numberFormatOf(QLocale::system()), read at each call, so a press uses the format of its moment.
NumberFormat systemNumberFormat();

}  // namespace korvane
