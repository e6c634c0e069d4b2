// The progress window of the solver run: the program keeps running while
// the solver works, Cancel ends it, and failures reach the user through the
// warning seam.

#include "aero/apameinput.h"
#include "aero/apameres.h"
#include "aero/ui/apameprogress.h"
#include "tests/aero/aerofixture.h"
#include "tests/aero/fakesolver.h"
#include "tests/common/statewait.h"

#include "core/parastruct.h"
#include "tests/common/scripteduser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <sys/stat.h>

namespace {

// Scans every top-level widget and returns the first visible progress dialog, or nullptr if none
// is shown. The tests reach the dialog this way because it is created inside the run call, and
// their timers fire while that call is still blocking.
ApameProgressDialog* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ApameProgressDialog*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one. The tests use it to take and compare byte snapshots of the run's files.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is one test, and init() runs before each. Every run goes through the free
// functions Run_Solver_With_Progress or Run_Apame_Analysis, with a fake solver script installed in
// the programs folder.
class TestApameProgress : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> programs;
    // Becomes glob.dxfDir, so the case files wings.* and the folder's mark file are written here.
    std::unique_ptr<QTemporaryDir> output;
    GlobClass glob;
    // Filled by user.onWarning, in the order the warnings arrive.
    QStringList warnings;

    // The case base path without an extension; the solver files are this path plus ".inp", ".res"
    // or ".sleeper".
    QString casePath() const { return output->filePath("wings"); }
    ScriptedUser user;

private slots:
    // Fresh temporary folders for each test keep one test's files and marks out of the next.
    // prgPath and onQuestion are reset because some tests set them. Every warning must carry the
    // title "CFD analysis", or the test fails inside the callback.
    void init()
    {
        programs = std::make_unique<QTemporaryDir>();
        output = std::make_unique<QTemporaryDir>();
        glob.dxfDir = output->path();
        warnings.clear();
        glob.prgPath.clear();
        user.asked.clear();
        user.onQuestion = nullptr;
        user.onWarning = [this](const QString& title, const QString& text) {
            QCOMPARE(title, QStringLiteral("CFD analysis"));
            warnings.append(text);
        };
    }

    // The fake solver sleeps and writes its process id to the .sleeper file, so the test can check
    // afterwards that the process has ended.
    void cancelEndsTheRun()
    {
        QVERIFY(fakesolver::install(programs->path(), fakesolver::sleeps(casePath() + ".sleeper")));
        auto design = std::make_unique<ParaStruct>();
        ApameRes res;
        // The event loop goes on while the solver runs: the window counts the
        // seconds. Cancel is clicked once it has shown a whole one.
        const QRegularExpression elapsedText("^ \\d+ h  \\d+ m  \\d+ sec$");
        QString shownElapsed;
        QTimer watch;
        // Fires every 50 ms inside the dialog's own event loop. Once shownElapsed is set, the
        // lambda returns at once, so Cancel is clicked only once.
        connect(&watch, &QTimer::timeout, [&] {
            ApameProgressDialog* dialog = shownDialog();
            if (!dialog || !shownElapsed.isEmpty())
                return;
            const QString text = dialog->findChild<QLabel*>("elapsedLabel")->text();
            QVERIFY2(elapsedText.match(text).hasMatch(), qPrintable(text));
            // A zero reading is skipped, so the click comes only after the counter has advanced,
            // which proves the loop kept running.
            if (text == QStringLiteral(" 0 h  0 m  0 sec"))
                return;
            shownElapsed = text;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("CFD analysis"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        watch.start(50);
        // Blocks until the dialog closes; the watch timer fires meanwhile only because the dialog
        // spins an event loop.
        const ApameOutcome outcome =
            Run_Solver_With_Progress(nullptr, casePath(), design.get(), &glob, &res, programs->path());
        watch.stop();
        QVERIFY(!shownElapsed.isEmpty());
        QCOMPARE(outcome.kind, ApameOutcome::Cancelled);
        QVERIFY(warnings.isEmpty());
        QVERIFY(!shownDialog());
        // A cancelled run leaves no results file behind.
        QVERIFY(!QFile::exists(casePath() + ".res"));
        QFile sleeper(casePath() + ".sleeper");
        QVERIFY(sleeper.open(QIODevice::ReadOnly));
        // The fake solver wrote its pid before sleeping. WAIT_FOR_STATE polls until that process
        // has exited, because the end of the process may come after the dialog closes.
        const qint64 pid = sleeper.readAll().trimmed().toLongLong();
        WAIT_FOR_STATE(!fakesolver::alive(pid));
    }

    // Closing the window is a cancel too; it stays until the solver is gone.
    void closingTheWindowCancels()
    {
        QVERIFY(fakesolver::install(programs->path(), fakesolver::sleeps(casePath() + ".sleeper")));
        auto design = std::make_unique<ParaStruct>();
        ApameRes res;
        // Runs in the window's own event loop, with the window shown.
        QTimer::singleShot(0, [] {
            ApameProgressDialog* dialog = shownDialog();
            QVERIFY(dialog);
            dialog->reject();
        });
        const ApameOutcome outcome =
            Run_Solver_With_Progress(nullptr, casePath(), design.get(), &glob, &res, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::Cancelled);
    }

    // The window shows the solver's last line of progress while it works.
    void showsTheSolversProgress()
    {
        // Two lines go to stderr before the sleep. Only the second contains "%", so the poll below
        // can tell when the last line is the one being shown.
        QVERIFY(fakesolver::install(programs->path(),
                                    QStringLiteral("echo '120 surface panels, 10 wake panels' >&2\n"
                                                   "echo 'factorisation 62 %' >&2\n")
                                        + fakesolver::sleeps(casePath() + ".sleeper")));
        auto design = std::make_unique<ParaStruct>();
        ApameRes res;
        QString shown;
        // The fake solver prints the line before it sleeps: the poll waits
        // for it (a line that never comes is a hang, see statewait.h).
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            ApameProgressDialog* dialog = shownDialog();
            if (!dialog)
                return;
            const QString text = dialog->findChild<QLabel*>("textLabel")->text();
            // Stops the poll before clicking, so no second click can reach the dialog as it
            // closes.
            if (text.contains(QStringLiteral("%"))) {
                shown = text;
                poll.stop();
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            }
        });
        poll.start(50);
        const ApameOutcome outcome =
            Run_Solver_With_Progress(nullptr, casePath(), design.get(), &glob, &res, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::Cancelled);
        // The dialog prefixes the solver's latest line with "The solver is running: ".
        QCOMPARE(shown, QStringLiteral("The solver is running: factorisation 62 %"));
    }

    void failureIsReportedWithItsCode()
    {
        // The fake solver only exits with status 3. The outcome must carry that code, and exactly
        // one warning must name it.
        QVERIFY(fakesolver::install(programs->path(), fakesolver::exits3()));
        auto design = std::make_unique<ParaStruct>();
        ApameRes res;
        const ApameOutcome outcome =
            Run_Solver_With_Progress(nullptr, casePath(), design.get(), &glob, &res, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::Failed);
        QCOMPARE(outcome.exitCode, 3);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains("exit code 3"), qPrintable(warnings.first()));
    }

    void missingSolverIsReported()
    {
        // No fake solver is installed, so starting it fails. Expected are NotStarted and a single
        // warning.
        auto design = std::make_unique<ParaStruct>();
        ApameRes res;
        const ApameOutcome outcome =
            Run_Solver_With_Progress(nullptr, casePath(), design.get(), &glob, &res, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::NotStarted);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains("could not be started"));
    }

    // The analysis run: the input written, the solver run on it, the
    // results read.
    void analysisRun()
    {
        // The solver's case input is the input the analysis wrote.
        QVERIFY(fakesolver::install(programs->path(), "cmp -s \"$1.inp\" '" + output->filePath("wings.inp")
                                                          + "' || exit 7\n" + fakesolver::copiesResults()));
        // The fake script above compares its "$1.inp" argument with wings.inp and exits with 7 on
        // a mismatch. So a solved outcome proves the solver read the file the analysis wrote.
        auto design = aerofixture::archedWing(11);
        // The design's chord station count is set from what f_CreateIndJ returns for its chord
        // stations before the analysis uses it.
        design->chordStationCount = f_CreateIndJ(design.get(), design->chordStations);
        ApameRes res;
        const ApameOutcome outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        QVERIFY2(outcome.solved(), qPrintable(outcome.message));
        QVERIFY(warnings.isEmpty());
        // Comes from the results read back after the fake solver finished.
        QCOMPARE(res.nodeNum, 6);
        apameinput::InputValues v;
        QFile input(output->filePath("wings.inp"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        QVERIFY(apameinput::Read_Input_File(input.readAll(), &v));
        // Twelve nodes per station, over the chord stations plus two. For example, a count of 4
        // would give 12 × 6 = 72 nodes.
        QCOMPARE(v.nodes.size(), 12 * (design->chordStationCount + 2));
    }

    // Two projects whose names share the part before the first '.' run the
    // solver in one folder. The first finds it without a mark and runs as
    // before, marking it; the second is asked, naming the first, before
    // its input is written: Cancel writes and runs nothing, OK runs and
    // marks the folder as the second's.
    void anotherProjectsFolderIsAsked()
    {
        // Each start of the fake solver appends one "run" line, so runs() counts solver starts.
        QVERIFY(fakesolver::install(programs->path(), "echo run >> '" + programs->filePath("runs") + "'\n"
                                                          + fakesolver::copiesResults()));
        auto design = aerofixture::archedWing(11);
        design->chordStationCount = f_CreateIndJ(design.get(), design->chordStations);
        const QString mark = output->filePath(".wingloft-project");
        // Returns zero while the runs file does not exist yet.
        auto runs = [this] {
            QFile f(programs->filePath("runs"));
            return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
        };
        ApameRes res;
        glob.prgPath = "/designs/des3.prg";
        ApameOutcome outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        QVERIFY2(outcome.solved(), qPrintable(outcome.message));
        QCOMPARE(user.count("question"), 0);
        // The first run finds no mark, asks nothing, and writes the project path followed by a
        // newline.
        QCOMPARE(fileBytes(mark), QByteArray("/designs/des3.prg\n"));
        const QByteArray input = fileBytes(output->filePath("wings.inp"));
        const QByteArray results = fileBytes(output->filePath("wings.res"));

        // A different path, so the mark no longer matches and a question is expected.
        glob.prgPath = "/designs/des3.PRG.prg";
        design->flatArea *= 1.01;   // another input, the same mesh
        // The scripted user answers Cancel to the next question.
        user.answerQuestions(false);
        outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::Cancelled);
        QCOMPARE(user.count("question"), 1);
        QCOMPARE(user.asked.last().title, QStringLiteral("Write into the output folder of another project?"));
        QVERIFY2(user.asked.last().text.contains("holds the files of the project\n/designs/des3.prg"),
                 qPrintable(user.asked.last().text));
        QVERIFY(user.asked.last().text.contains("writes its solver input and results into the same folder"));
        QVERIFY(warnings.isEmpty());
        // Cancel left everything as it was: one solver start, and input, results and mark
        // byte-identical to the first run.
        QCOMPARE(runs(), 1);
        QCOMPARE(fileBytes(output->filePath("wings.inp")), input);
        QCOMPARE(fileBytes(output->filePath("wings.res")), results);
        QCOMPARE(fileBytes(mark), QByteArray("/designs/des3.prg\n"));

        // Now the question is answered OK.
        user.answerQuestions(true);
        outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        QVERIFY2(outcome.solved(), qPrintable(outcome.message));
        QCOMPARE(user.count("question"), 2);
        QCOMPARE(runs(), 2);
        // The input changed because flatArea was scaled, and the mark now names the second
        // project.
        QVERIFY(fileBytes(output->filePath("wings.inp")) != input);
        QCOMPARE(fileBytes(mark), QByteArray("/designs/des3.PRG.prg\n"));
        // The results record which project produced them.
        QCOMPARE(res.source.project, QStringLiteral("/designs/des3.PRG.prg"));
        user.onQuestion = nullptr;
        glob.prgPath.clear();
    }

    // A file of the run the user made read-only is kept, whoever runs (root
    // too), nothing else of the run is written after it, the solver does
    // not run, and the user reads which file and what to do.
    void readOnlyOutputIsKept_data()
    {
        // The "told" text has %1 filled in with the read-only file's full path before it is
        // compared.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("told");   // %1: the file's path
        QTest::newRow("solver input") << "wings.inp"
                                      << "The solver input %1 cannot be written: The file is read-only. To replace "
                                         "it, make it writable (chmod u+w) and try again.";
        QTest::newRow("folder's mark") << ".wingloft-project"
                                       << "The solver input was not written: the mark %1, which names the project "
                                          "that the folder's files belong to, could not be written: The file is "
                                          "read-only. To replace it, make it writable (chmod u+w) and try again.";
        QTest::newRow("results") << "wings.res"
                                 << "The solver was not started: the results file %1 is read-only, and the run "
                                    "would replace it. A read-only file is kept as it is: make it writable "
                                    "(chmod u+w) or move it away, then run again.";
    }
    void readOnlyOutputIsKept()
    {
        QFETCH(QString, file);
        QFETCH(QString, told);
        QVERIFY(fakesolver::install(programs->path(), "echo run >> '" + programs->filePath("runs") + "'\n"
                                                          + fakesolver::copiesResults()));
        auto design = aerofixture::archedWing(11);
        design->chordStationCount = f_CreateIndJ(design.get(), design->chordStations);
        glob.prgPath = "/designs/des3.prg";
        ApameRes res;
        // A first, normal run creates all three files and logs one solver start.
        QVERIFY(Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path()).solved());
        const QString path = output->filePath(file);
        // Sets mode 0440, which leaves the owner no write permission.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QStringList names = {"wings.inp", "wings.res", ".wingloft-project"};
        // Snapshots the files in the order of names, so index k matches names[k] below.
        QList<QByteArray> before;
        for (const QString& n : names)
            before << fileBytes(output->filePath(n));
        design->flatArea *= 1.01;   // another input, the same mesh
        const ApameOutcome outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        // The mode is read before write permission is restored, so it shows what the run left.
        // 07777 keeps only the permission bits, and 0440 proves the run did not chmod the file
        // back.
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        const mode_t mode = st.st_mode & 07777;
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        glob.prgPath.clear();

        QCOMPARE(outcome.kind, ApameOutcome::NotStarted);
        QCOMPARE(warnings, QStringList{told.arg(path)});
        QCOMPARE(mode, mode_t(0440));
        QFile runs(programs->filePath("runs"));
        QVERIFY(runs.open(QIODevice::ReadOnly));
        // Only the first run started the solver. The loop below checks that, when the input or
        // mark is read-only, all three files are unchanged. When the results file is read-only,
        // only it is compared, because the input and mark are written before the results check.
        QCOMPARE(runs.readAll(), QByteArray("run\n"));
        // What comes before the results in the run is written; the rest is
        // as it was.
        for (int k = 0; k < names.size(); ++k)
            if (file != "wings.res" || names[k] == "wings.res")
                QVERIFY2(fileBytes(output->filePath(names[k])) == before[k], qPrintable(names[k]));
        // Exactly the three run files remain, with no stray file beside them.
        QCOMPARE(QDir(output->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{".wingloft-project",
                                                                                          "wings.inp", "wings.res"}));
    }

    void inputNotWrittenNothingRun()
    {
        // If the solver were started, it would create "ran", so the file's absence proves no run
        // happened.
        QVERIFY(fakesolver::install(programs->path(), "touch '" + output->filePath("ran") + "'"));
        auto design = aerofixture::archedWing(11);
        design->chordStationCount = f_CreateIndJ(design.get(), design->chordStations);
        // Points the output at a folder that does not exist, so writing the input fails.
        glob.dxfDir = output->filePath("missing");
        ApameRes res;
        const ApameOutcome outcome = Run_Apame_Analysis(nullptr, design.get(), &glob, &res, true, programs->path());
        QCOMPARE(outcome.kind, ApameOutcome::NotStarted);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains("cannot be written"));
        QVERIFY(!QFile::exists(output->filePath("ran")));
    }
};

// QTEST_MAIN builds a QApplication, which the dialogs and widget lookups need.
QTEST_MAIN(TestApameProgress)
#include "tst_apameprogress.moc"
