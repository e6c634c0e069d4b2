// The program ends as its README says when it is sent SIGTERM (as at a
// logout) or SIGHUP (as when the terminal it was started from closes):
// at once, with exit code 0, writing nothing, whatever windows are open,
// the modeless editors' with an edit pending, their 2-D and 3-D windows, the
// polar window with its message box standing, and while the main window
// waits for a companion program it started, which goes on. The program runs
// as a process of its own: this test program started again, which runs as
// the program's main does (shell/main.cpp) and opens the windows as a user
// does.

#include <QTest>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "aero/ui/wpolar.h"
#include "core/filesave.h"
#include "lines/ui/bridledialog.h"
#include "lines/ui/brwidget.h"
#include "shape/ui/datadialog.h"
#include "shell/mainwindow.h"
#include "shell/shellservices.h"
#include "shell/terminationsignal.h"
#include "shell/termsdialog.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/common/typednumbers.h"
#include "tests/shell/shellfixture.h"
#include "ui_termsdialog.h"

namespace {

// General data's cell count the "cells" windows accept.
constexpr int kFewerCells = 30;

void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    // The focus moved on (Tab): said by the field itself, as the display is
    // shared with other tests.
    emit field->editingFinished();
}

// The argument that starts this program as the program with windows open
// (for the rows of the test), and what it says once they are.
constexpr const char* kOpenWindows = "--run-with-windows-open";
constexpr const char* kWindowsOpen = "windows open: ready for the signal";

} // namespace

class TestTerminated : public QObject
{
    Q_OBJECT

private slots:
    // Each row opens the windows it names, says so, and is sent the signal.
    // The program ends with another code when a file of its work tree was
    // written after the windows were open. The companion is a stand-in put
    // beside the program, which says when it runs and runs until the test
    // lets it end.
    void terminatedWithWindowsOpen_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<int>("signal");
        for (const char* windows : {"bridle", "bridle edit", "bridle 2D", "bridle 3D", "bridle 2D 3D edit", "cfd",
                                    "cfd edit", "cfd polar", "cfd polar edit", "cfd polar box",
                                    "bridle 2D 3D edit cfd polar box", "bridle edit cells", "cfd edit pilot",
                                    "companion", "bridle edit cfd edit companion"})
            QTest::addRow("%s, SIGTERM", windows) << QString(windows) << SIGTERM;
        for (const char* windows : {"", "bridle 2D 3D edit cfd polar box", "bridle edit cells", "cfd edit pilot",
                                    "companion", "bridle edit cfd edit companion"})
            QTest::addRow("%s, SIGHUP", *windows ? windows : "main window") << QString(windows) << SIGHUP;
    }
    void terminatedWithWindowsOpen()
    {
        QFETCH(QString, windows);
        QFETCH(int, signal);
        const bool companion = windows.contains("companion");
        const QString here = QCoreApplication::applicationDirPath() + "/";
        const QString started = here + "companion.pid", go = here + "companion.go", ended = here + "companion.ended";
        for (const QString& file : {started, go, ended})
            QFile::remove(file);
        if (companion) {
            QFile standIn(here + "aerolyx");
            QVERIFY(standIn.open(QIODevice::WriteOnly | QIODevice::Truncate));
            standIn.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.part' && mv '%1.part' '%1'\n"
                                         "while [ ! -e '%2' ]; do sleep 0.05; done\ntouch '%3'\n")
                              .arg(started, go, ended)
                              .toLocal8Bit());
            standIn.close();
            QVERIFY(standIn.setPermissions(standIn.permissions() | QFile::ExeOwner));
        }
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program unloads the software GL driver at its end, after which
        // the leak check cannot name the driver's blocks; the program's own
        // leaks are the other tests' to find.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        program.setProcessEnvironment(env);
        // As a program started from a terminal: SIGHUP not ignored, whatever
        // this test was started with.
        program.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
        program.start(QCoreApplication::applicationFilePath(), {QString(kOpenWindows), windows});
        QVERIFY(program.waitForStarted(-1));
        QString said;
        const bool ready = Runs_Until(program, [&] {
            said += QString::fromLocal8Bit(program.readAllStandardError());
            return said.contains(QLatin1String(kWindowsOpen)) && (!companion || QFile::exists(started));
        });
        QVERIFY2(ready, qPrintable("the program ended before its windows were open:\n" + said.right(3000)));
        const pid_t standIn = companion ? pid_t(fileBytes(started).trimmed().toLong()) : 0;
        QVERIFY(!companion || standIn > 0);
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(-1));
        said += QString::fromLocal8Bit(program.readAllStandardError());
        const bool companionRan = companion && !QFile::exists(ended) && ::kill(standIn, 0) == 0;
        if (companion) {
            // Let go, and gone before the next row.
            QVERIFY(Save_File(go, QByteArray()).ok());
            WAIT_FOR_STATE(QFile::exists(ended));
            QFile::remove(here + "aerolyx");
        }
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QString("ended %1 with code %2:\n%3")
                                .arg(program.exitStatus() == QProcess::NormalExit ? "normally" : "by a signal")
                                .arg(program.exitCode())
                                .arg(said.right(3000))));
        QVERIFY2(!companion || companionRan, "the companion program did not go on");
    }
};

namespace {

// Turns the event loop until ready() holds; false when the program is
// ending.
template <typename Ready>
bool turnUntil(Ready ready)
{
    statewait::waitUntil([&] { return ready() || QCoreApplication::closingDown(); }, "windows of the program",
                         __FILE__, __LINE__);
    return ready();
}

// Opens the windows `windows` names in the program's main window, as a user
// does ("bridle", "2D", "3D", "cfd", "polar", "box": the polar window's
// message box left standing; "edit": an edit typed in the editor opened
// before; "cells", "pilot": General data with a new cell count accepted,
// Pilot position with a displacement typed, each left open; "companion":
// Airfoil programs > Airfoil analysis, which the main window waits for,
// last), then calls `open` and says so on standard error.
void openWindows(MainWindow* window, const QStringList& windows, std::unique_ptr<ScriptedUser>& user,
                 const std::function<void()>& open)
{
    auto said = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::fflush(stderr);
    };
    auto windowsOpen = [open, said] {
        open();
        said(kWindowsOpen);
    };
    auto action = [window](const char* name) { window->findChild<QAction*>(name)->trigger(); };
    if (!turnUntil([window] { return statewait::windowExposed(window); }))
        return;
    QTest::mouseClick(window->termsDialog()->form()->wingloftButton, Qt::LeftButton);
    action("actionNew");
    if (!window->isProjectOpen()) {
        said("no project was made");
        QCoreApplication::exit(3);
        return;
    }
    QString last;
    for (const QString& name : windows) {
        if (name == "bridle") {
            action("actionBridle");
            if (!turnUntil([window] { return statewait::windowExposed(window->bridleDialog()); }))
                return;
        } else if (name == "2D") {
            window->bridleDialog()->ropeswindow_checkBox->click();
        } else if (name == "3D") {
            window->bridleDialog()->brwindow_checkBox->click();
            if (!turnUntil([window] { return statewait::windowExposed(window->bridleDialog()->brWindow()); }))
                return;
        } else if (name == "cfd") {
            action("actionCFD_analysis");
            if (!turnUntil([window] { return statewait::windowExposed(window->apameDialog()); }))
                return;
        } else if (name == "cells") {
            // General data with a new cell count accepted, shown while
            // the editor is open.
            action("actionGeneral_data");
            if (!turnUntil([window] { return statewait::windowExposed(window->dataDialog()); }))
                return;
            window->dataDialog()->findChild<QSpinBox*>("cellsspinBox")->setValue(kFewerCells);
            QTest::mouseClick(window->dataDialog()->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
        } else if (name == "pilot") {
            // Pilot position with a displacement typed, applied as typed.
            action("actionPilot_position");
            if (!turnUntil([window] { return statewait::windowExposed(window->pilotDialog()); }))
                return;
            typeKeyByKeyTurning(window->pilotDialog()->pilotdisplacementEdit, "33");
        } else if (name == "edit") {
            if (last == "polar")
                typeInto(window->apameDialog()->polarWindow()->oswaldEdit, "1.3");
            else if (last == "cfd")
                typeInto(window->apameDialog()->maxtwistangleEdit, "5.5");
            else
                typeInto(window->bridleDialog()->pL1Edit, "0.3");
        } else if (name == "polar" && !windows.contains("box")) {
            QTest::mouseClick(window->apameDialog()->polarButton, Qt::LeftButton);
            if (!turnUntil([window] {
                    return window->apameDialog()->polarWindow()
                        && statewait::windowExposed(window->apameDialog()->polarWindow());
                }))
                return;
        } else if (name == "polar") {
            // The box the polar window shows while it is built, standing:
            // the script answers it as a modal box does, turning the events
            // in a loop of its own until the program ends.
            user->onWarning = [windowsOpen](const QString&, const QString&) {
                windowsOpen();
                QEventLoop standing;
                standing.exec();
            };
            QTest::mouseClick(window->apameDialog()->polarButton, Qt::LeftButton);
            return;
        } else if (name == "companion") {
            // The main window waits for the companion it starts: the
            // windows are open once it is started.
            windowsOpen();
            action("actionFoil_analysis");
            return;
        }
        if (name != "edit")
            last = name;
    }
    windowsOpen();
}

// The files of the work tree on the desktop of home, with their bytes.
QMap<QString, QByteArray> workFiles(const QString& home)
{
    QMap<QString, QByteArray> files;
    QDirIterator file(home + "/Desktop/WL9work", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString path = file.next();
        files[path] = fileBytes(path);
    }
    return files;
}

// The program as its main runs it (shell/main.cpp), in a home of its own,
// with `windows` opened; it runs until it is ended.
int runWithWindowsOpen(int argc, char** argv, const QString& windows)
{
    QApplication app(argc, argv);
    Quit_On_Termination_Signal();
    Install_Shell_Services();
    const QString home = useFreshHome();
    if (!writeTemplate())
        return 4;
    // New's file chooser and the question before the CFD analysis answered
    // by a script; what the windows then show, by the program's own boxes.
    auto user = std::make_unique<ScriptedUser>();
    user->answerQuestions(true);
    user->chooseFile(home + "/Desktop/WL9work/Paragliders/ended.prg");
    // The work tree as it is once the windows are open: the end writes
    // nothing into it.
    std::optional<QMap<QString, QByteArray>> opened;
    int code = 0;
    {
        MainWindow window;
        window.show();
        QTimer::singleShot(0, &window, [&window, &user, &opened, home, windows] {
            openWindows(&window, windows.split(' ', Qt::SkipEmptyParts), user,
                        [&opened, home] { opened = workFiles(home); });
        });
        code = app.exec();
    }
    if (code != 0)
        return code;
    if (!opened || !opened->contains(home + "/Desktop/WL9work/Paragliders/ended.prg")) {
        std::fprintf(stderr, "the project was not there once the windows were open\n");
        return 6;
    }
    if (workFiles(home) != *opened) {
        std::fprintf(stderr, "files were written at the end\n");
        return 5;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && QByteArray(argv[1]) == kOpenWindows)
        return runWithWindowsOpen(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestTerminated tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}
#include "tst_terminated_gui.moc"
