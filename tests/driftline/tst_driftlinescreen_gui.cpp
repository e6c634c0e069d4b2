// The glide simulator's window on a laptop's 1280 x 720 screen, opened as
// the program opens it: it fits the screen with room for a title bar, can
// be made as small as the screen, and shows each of its buttons, fields and
// tab bars on the screen, on every page (tests/common/screenfit.h).

#include "apps/driftline/mainwindow.h"
#include "tests/common/scripteduser.h"
#include "tests/common/screenfit.h"

#include <QTest>

class TestDriftlineScreen : public QObject
{
    Q_OBJECT
    ScriptedUser user;

private slots:
    void windowFits_data() { screenfit::addOpeningRows(); }

    void windowFits()
    {
        QFETCH(bool, asProgram);
        MainWindow w;
        const QStringList problems = screenfit::openedWindowProblems(&w, asProgram, QStringLiteral("driftline"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

SCREENFIT_MAIN(TestDriftlineScreen)
#include "tst_driftlinescreen_gui.moc"
