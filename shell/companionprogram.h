#pragma once

// The companion programs (aerolyx, splinora) are started from the main
// window's Airfoil programs menu, and the window waits for the one it
// started, under the wait cursor. The wait must not hold the program itself:
// its windows are drawn meanwhile, and a signal that ends it (a logout, the
// terminal it was started from closed) ends it at once. The companion then
// goes on as the program of its own it is, its user's work in it untouched:
// it is started apart from this process, not as its child, so that nothing
// of this one's end reaches it. The wait is an event loop that holds the
// user's input back and ends when the companion ends or this program does.

#include <QString>

// Starts the program at path in the folder dir and waits for it as said
// above: an empty string once it ended (or this program is ending), else why
// it could not be started.
QString Run_Companion_Program(const QString& path, const QString& dir);
