// Where on a screen its report lines can always be read: the band from the top of the window down
// to the highest of its controls. The screens that print leave their upper part to the listings,
// and there no control covers a line, so the report area's scroll bar stands in this band and
// lines scroll up until the last one stands at its bottom.
#pragma once

#include <initializer_list>

class QWidget;

namespace korvane {

// The bottom of the band, in pixels from the top of the window's client area: the top of the
// highest child control of `window` that is not hidden, not a window of its own and not one of
// `besides`. When that band is lower than `minimumHeight`, or there is no control, the window's
// whole height: a band too short to read lines in is no band.
int listingBandBottom(const QWidget* window, std::initializer_list<const QWidget*> besides,
                      int minimumHeight);

}  // namespace korvane
