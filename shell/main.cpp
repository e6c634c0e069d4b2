#include <QApplication>

#include "shell/mainwindow.h"
#include "shell/runguard.h"
#include "shell/shellservices.h"
#include "shell/terminationsignal.h"
#include "widgets/cameraview.h"
#include "widgets/displaycheck.h"
#include "widgets/screenroom.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!Display_Available(argv[0]))
        return 1;
    // One copy per user and home folder: a second start of the same user
    // ends at once, saying why (the window it might look for can be hidden
    // or on another desktop); other users' copies run beside it.
    const QString key = userInstanceKey("..only_single_app_WLX...");
    RunGuard guard(key);
    if (!guard.tryToRun()) {
        std::fprintf(stderr, "wingloft is already running for this user and home folder: use its window.\n");
        return 0;
    }
    if (!guard.problem().isEmpty())
        std::fprintf(stderr, "wingloft cannot lock %s: it runs without looking for another copy.\n",
                     qPrintable(guard.problem()));

    QApplication app(argc, argv);
    Quit_On_Termination_Signal();
    Install_Shell_Services();
    // A display without OpenGL (a remote X display) still runs the program:
    // its 3-D views show a label in their place.
    if (!OpenGL_Available())
        std::fprintf(stderr, "wingloft runs without its 3-D views: they need OpenGL, which this display does not "
                             "offer. The editors, the analysis and the exports work without them.\n");
    MainWindow window;
    Show_Maximized_In_Screen(&window);
    return app.exec();
}
