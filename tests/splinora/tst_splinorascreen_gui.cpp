// The spline editor's window on a laptop's 1280 x 720 screen, opened as the
// program opens it: it fits the screen, can be made as small as the screen,
// and shows each of its buttons, fields and tab bars on the screen, on every
// page (tests/common/screenfit.h).

#include "apps/splinora/mainwindow.h"
#include "tests/common/scripteduser.h"
#include "tests/common/screenfit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestSplinoraScreen : public QObject
{
    Q_OBJECT
    ScriptedUser user;
    QTemporaryDir home;

private slots:
    void windowFits_data() { screenfit::addOpeningRows(); }

    void windowFits()
    {
        QFETCH(bool, asProgram);
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        QVERIFY(QDir().mkpath(home.path() + "/Desktop/WL9work/Airfoils"));
        splinora::MainWindow w(nullptr);
        const QStringList problems = screenfit::openedWindowProblems(&w, asProgram, QStringLiteral("splinora"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

SCREENFIT_MAIN(TestSplinoraScreen)
#include "tst_splinorascreen_gui.moc"
