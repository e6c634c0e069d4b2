#pragma once

// Where a window may stand on the screen it opens on. The programs run on a
// desktop's large screen and on a laptop's 1280 x 720 alike, and a window
// that is hidden and shown again comes back where it was and at the size it
// had, which may have been on a larger screen, or on one unplugged since: a
// window kept to the room of its screen has its title bar and its buttons
// in reach wherever it opens.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// What a window manager adds above a window of ours at most, reserved for
// as long as the window's own frame is not known (before its first show).
inline constexpr int kTitleBarRoom = 40;

// The room of the screen the window opens on: the screen's area less its
// panels, where the window's frame has to fit.
QRect Screen_Room(const QWidget* window);

// The frame around the window: the one its window manager drew, or a title
// bar's room while none is known yet.
QMargins Window_Frame(const QWidget* window);

// The largest size of the window (its frame less) that fits its screen's
// room.
QSize Largest_Window_Size(const QWidget* window);

// Brings a window that is neither maximized nor full-screen inside its
// screen's room: at most the largest size (never below its minimum), its
// frame moved inside the room when it was placed outside it. A window Qt
// or the window manager places itself keeps its place.
void Bring_Inside_Screen(QWidget* window);

// Brings the window inside its screen's room each time it is shown again
// (a window restored from the task bar is not shown anew). It opens the first
// time at the size its form or its program gives it.
void Keep_Inside_Screen(QWidget* window);

// Shows a program's main window maximized. Where no window manager
// maximizes it, it opens as large as its screen's room leaves it.
void Show_Maximized_In_Screen(QWidget* window);
