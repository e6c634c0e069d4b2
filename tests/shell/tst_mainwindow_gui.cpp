#include "tests/shell/mainwindowtests.h"

// The main window's tests are many and each starts a window of its own: the
// program runs as several tests side by side (WL_TEST_SHARDS).
QTEST_MAIN(TestMainWindow)

#include "moc_mainwindowtests.cpp"
