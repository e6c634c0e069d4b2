/*
 * Starts the spline editor, returning 1 when no display is available, then shows its main window
 * maximized and runs the event loop.
 */
#include <QApplication>

#include "apps/splinora/mainwindow.h"
#include "widgets/displaycheck.h"
#include "widgets/widgetinteraction.h"
#include "widgets/screenroom.h"

int main(int argc, char* argv[])
{
    if (!Display_Available(argv[0]))
        return 1;
    QApplication app(argc, argv);
    Install_Widget_Interaction();
    auto* window = new splinora::MainWindow(nullptr);
    Show_Maximized_In_Screen(window);
    return app.exec();
}
