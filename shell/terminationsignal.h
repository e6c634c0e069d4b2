#ifndef TERMINATIONSIGNAL_H
#define TERMINATIONSIGNAL_H

// SIGTERM, what a logout or a service manager sends, and SIGHUP, what the
// terminal the program was started from sends when it closes, end the
// program the way its event loop ends: the loop quits, the windows are taken
// down and main returns 0, asking nothing and writing nothing (nobody is
// there to answer at a logout). Without it the signal kills the process where
// it stands. A program started with SIGHUP ignored (nohup) keeps ignoring it,
// as it was asked to.
//
// A signal handler may do next to nothing, so it only writes a byte into a
// pipe; the event loop sees the byte and quits. Call once, after the
// application object is made.
void Quit_On_Termination_Signal();

#endif
