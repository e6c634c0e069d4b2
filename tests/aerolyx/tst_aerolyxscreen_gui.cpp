// The analyser's window on a laptop's 1280 x 720 screen, opened as the
// program opens it: it fits the screen with room for a title bar, can be
// made as small as the screen, and shows each of its buttons, fields and
// tab bars on the screen, on every page (tests/common/screenfit.h).

#include "apps/aerolyx/ui/mainwindow.h"
#include "tests/common/scripteduser.h"
#include "tests/common/screenfit.h"
#include "tests/common/statewait.h"
#include "widgets/screenroom.h"

#include <QTest>

class TestAerolyxScreen : public QObject
{
    Q_OBJECT
    ScriptedUser user;

private slots:
    // As the program opens it, and at its form's size, which it takes where
    // nothing maximizes it and when the user restores it.
    void windowFits_data()
    {
        QTest::addColumn<bool>("asProgram");
        QTest::newRow("as the program opens it") << true;
        QTest::newRow("at its form's size") << false;
    }

    void windowFits()
    {
        QFETCH(bool, asProgram);
        aerolyx::MainWindow w;
        if (asProgram)
            Show_Maximized_In_Screen(&w);
        else
            w.show();
        WAIT_FOR_EXPOSED(&w);
        const QStringList problems = screenfit::windowProblems(&w, QStringLiteral("aerolyx ") + QTest::currentDataTag());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

SCREENFIT_MAIN(TestAerolyxScreen)
#include "tst_aerolyxscreen_gui.moc"
