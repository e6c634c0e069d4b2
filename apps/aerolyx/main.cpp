/*
 * Starts the window program: it checks for a display before creating the application, then sets up
 * GSL and widget handling and shows the main window.
 */
#include "core/gslsetup.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "widgets/displaycheck.h"
#include "widgets/widgetinteraction.h"
#include "widgets/screenroom.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!Display_Available(argv[0]))
        return 1;
    QApplication app(argc, argv);
    Gsl_Errors_Off();
    Install_Widget_Interaction();
    aerolyx::MainWindow window;
    Show_Maximized_In_Screen(&window);
    return app.exec();
}
