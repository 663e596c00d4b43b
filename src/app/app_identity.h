// How the desktop knows Korvane: the window icon that window lists and task bars show, and the
// desktop entry its windows belong to.
#pragma once

class QIcon;

namespace korvane {

// The desktop entry's name, without ".desktop"; also the AppStream id.
inline constexpr char kDesktopEntryId[] = "org.korvane.Korvane";

// Korvane's icon, drawn from the SVG built into the program. Drawing it takes Qt's SVG icon
// engine (Debian's libqt6svg6); without that engine the icon is null and windows show the
// desktop's default one.
QIcon applicationIcon();

// Whether a window can be shown: the desktop names its display (DISPLAY, WAYLAND_DISPLAY), or the
// user chose one of Qt's platforms (QT_QPA_PLATFORM=offscreen). Without either, Qt would abort
// the program. Asked before any QApplication exists.
bool desktopNamed();

// Sets applicationIcon() as every window's icon and names the desktop entry. Call once, after
// QApplication exists and before any window.
void setApplicationIdentity();

}  // namespace korvane
