// The picture of the main window at the top of the README: wingloft as a new
// user first sees it, on a desktop of its own, the terms of use accepted and
// the default design shown in 3-D.
//   wl_main_picture OUT.png [WIDTHxHEIGHT]
// It runs from the application directory, where the default design lies, as
// the program does; run it on a display (xvfb-run -s "-screen 0 1600x1000x24").

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

#include "shell/mainwindow.h"
#include "shell/shellservices.h"
#include "shell/termsdialog.h"
#include "ui_termsdialog.h"

namespace {

// Lets the window take every event due now: the layout, the start-up
// recompute the window posts for itself, and the paint of the 3-D view.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    // A home of its own: the picture shows no project and no settings of the
    // user who makes it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DESKTOP_DIR");

    QApplication app(argc, argv);
    const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QSize size(1280, 800);
    if (argc > 2) {
        const QStringList wh = QString::fromLatin1(argv[2]).split('x');
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    if (!size.isValid()) {
        std::fprintf(stderr, "not a size: %s\n", argv[2]);
        return 2;
    }
    Install_Shell_Services();
    MainWindow window;
    window.resize(size);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    window.termsDialog()->form()->wingloftButton->click();
    settle();
    if (!window.grab().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
