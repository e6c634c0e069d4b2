// A display without OpenGL, as a remote X display may be (here
// QT_XCB_GL_INTEGRATION=none: neither GLX nor EGL). Qt composes a window
// that holds an OpenGL view through OpenGL and, where it can make no
// context, ends the program at that window's first paint. So no 3-D view
// may sit in a window there: the main window, the CFD analysis and the
// design dialog show a label in the view's place, the bridle's 3-D canopy
// says why it stays closed, and every window paints. The program itself,
// started on such a display, says so on standard error and runs on.

#include <QTest>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTabWidget>

#include "aero/ui/apamedialog.h"
#include "graphics/ui/designdialog.h"
#include "lines/ui/bridledialog.h"
#include "lines/ui/brwidget.h"
#include "shell/glwidget.h"
#include "tests/common/paintcounter.h"
#include "tests/common/statewait.h"
#include "tests/shell/mainwindowstart.h"
#include "widgets/cameraview.h"

namespace {

// The label in a view's place, painted in its window.
QLabel* standIn(QWidget* window, const QString& viewName)
{
    return window->findChild<QLabel*>(viewName + "_withoutOpenGL");
}

// Waits until `widget` (shown) has painted, and its window with it: the
// paint and the window's composition come in one turn of the event loop.
void waitPainted(QWidget* widget)
{
    PaintCounter painted;
    widget->installEventFilter(&painted);
    widget->update();
    WAIT_FOR_STATE(painted.paints > 0);
    widget->removeEventFilter(&painted);
    QTest::qWait(0);   // one more turn, after the composition
    // WL_SHOTS=DIR keeps a picture of the window.
    const QString shots = qEnvironmentVariable("WL_SHOTS");
    if (!shots.isEmpty())
        widget->window()->grab().save(QString("%1/withoutopengl-%2.png").arg(shots, widget->window()->objectName()));
}

} // namespace

class TestWithoutOpenGL : public QObject
{
    Q_OBJECT

    MainWindowStart start;

private slots:
    void initTestCase()
    {
        QVERIFY2(!OpenGL_Available(), "the display offers OpenGL although QT_XCB_GL_INTEGRATION is none");
        start.start();
        QVERIFY(start.window);
    }

    void cleanupTestCase() { start.stop(); }

    // The main window: a label where the view was, the view itself outside
    // every window and still there for the editors; it paints, and paints
    // again with a project open.
    void mainWindowRuns()
    {
        MainWindow* w = start.window;
        QLabel* label = standIn(w, "openglwidget");
        QVERIFY(label);
        QCOMPARE(label->text(), Without_OpenGL_Text());
        QVERIFY(label->isVisible());
        QVERIFY(w->openglwidget);
        QVERIFY(!w->openglwidget->parent());
        QVERIFY(!w->openglwidget->isVisible());
        QVERIFY(w->findChildren<QOpenGLWidget*>().isEmpty());
        waitPainted(label);

        start.fileAnswers << start.projects() + "/withoutgl.prg";
        w->actionNew->trigger();
        QVERIFY(w->isProjectOpen());
        waitPainted(label);
        QVERIFY(w->isVisible());
    }

    // The editors with a 3-D view show a label in its place and paint.
    void editorsRun_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("view");
        QTest::newRow("CFD analysis") << "actionCFD_analysis_2" << "apamewidget";
        QTest::newRow("design, textured preview") << "actionDesign_lower_and_upper_surface" << "nurbswidget";
    }

    void editorsRun()
    {
        QFETCH(QString, action);
        QFETCH(QString, view);
        MainWindow* w = start.window;
        QVERIFY(w->isProjectOpen());
        QDialog* dialog = view == "apamewidget" ? static_cast<QDialog*>(w->apameDialog())
                                                : static_cast<QDialog*>(w->designDialog());
        QVERIFY(dialog->findChildren<QOpenGLWidget*>().isEmpty());
        QLabel* label = standIn(dialog, view);
        QVERIFY(label);
        QCOMPARE(label->text(), Without_OpenGL_Text());
        auto* trigger = w->findChild<QAction*>(action);
        QVERIFY(trigger);
        trigger->trigger();
        WAIT_FOR_STATE(dialog->isVisible());
        WAIT_FOR_EXPOSED(dialog);
        if (view == "nurbswidget")
            w->designDialog()->tabWidget->setCurrentWidget(label->parentWidget());
        WAIT_FOR_STATE(label->isVisible());
        waitPainted(label);
        dialog->close();
        WAIT_FOR_STATE(!dialog->isVisible());
        QVERIFY(w->isVisible());
    }

    // The bridle's 3-D canopy is a window of its own: ticked, it tells the
    // user why it does not open, and the manager goes on.
    void bridleCanopySaysWhy()
    {
        MainWindow* w = start.window;
        BridleDialog* bridle = w->bridleDialog();
        w->actionBridle_2->trigger();
        WAIT_FOR_EXPOSED(bridle);
        QVERIFY(bridle->brWindow());
        start.user.asked.clear();
        bridle->brwindow_checkBox->click();
        QCOMPARE(start.user.count("information"), 1);
        QCOMPARE(start.user.asked.first().text, Without_OpenGL_Text());
        QCOMPARE(start.user.asked.first().title, QString("3D canopy"));
        QVERIFY(!bridle->brWindow()->isVisible());
        waitPainted(bridle);
        bridle->brwindow_checkBox->click();
        QVERIFY(!bridle->brWindow()->isVisible());
        QMetaObject::invokeMethod(bridle, "on_cancelButton_pressed");
        WAIT_FOR_STATE(!bridle->isVisible());
    }

    // The program started on such a display: it says on standard error that
    // it runs without its 3-D views, shows its window, composes it (Qt's
    // own painting log says when), and still runs: asked to end (as at a
    // logout) after that, it ends normally. A crash in the composition
    // would end it first, whenever the signal comes.
    void programSaysSoAndRuns()
    {
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", useFreshHome());
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DESKTOP_DIR");
        env.insert("QT_XCB_GL_INTEGRATION", "none");
        env.insert("QT_LOGGING_RULES", "qt.widgets.painting.info=true");
        // The leaks of the program at its end are the other tests' to find.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {});
        QVERIFY(p.waitForStarted(-1));
        QString said;
        const QRegularExpression composed("Flushing QRegion\\(.*\\) of MainWindow\\(");
        const bool ran = Runs_Until(p, [&] {
            said += QString::fromLocal8Bit(p.readAllStandardError());
            return composed.match(said).hasMatch();
        });
        p.terminate();
        p.waitForFinished(-1);
        said += QString::fromLocal8Bit(p.readAllStandardError());
        const QString told = said.split('\n').filter("wingloft runs without its 3-D views").join('\n');
        QVERIFY2(ran, qPrintable("the program ended before its main window was composed: " + said.right(600)));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(told.contains("they need OpenGL, which this display does not offer"), qPrintable(told));
    }
};

int main(int argc, char** argv)
{
    // Before the application object: the display is opened as it is made.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    TestWithoutOpenGL tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_withoutopengl_gui.moc"
