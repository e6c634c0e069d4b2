#include <QTest>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "shell/runguard.h"
#include "tests/common/statewait.h"
#include "tests/shell/shellfixture.h"

namespace {

// Starts program as a user who may not write where the permissions say so:
// as root, without the capabilities to pass over them.
void Start_Held_To_Permissions(QProcess& p, const QProcessEnvironment& env, const QString& program)
{
    p.setProcessEnvironment(env);
    // Only what may be done between fork and exec: two system calls.
    p.setChildProcessModifier([] {
        if (::geteuid() == 0) {
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
    });
    p.start(program, {});
}

} // namespace

// The single-instance guard, in this process and between real starts of the
// program.
class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void keyHash()
    {
        const QString a = generateKeyHash("key", "_memLockKey");
        QCOMPARE(a.size(), 40);
        QVERIFY(QRegularExpression("^[0-9a-f]{40}$").match(a).hasMatch());
        QCOMPARE(a, QString(QCryptographicHash::hash("key_memLockKey", QCryptographicHash::Sha1).toHex()));
        QVERIFY(a != generateKeyHash("key", "_sharedmemKey"));
    }

    void guardInProcess()
    {
        useFreshHome();
        const QString key = "wingloft test " + QString::number(QCoreApplication::applicationPid());
        RunGuard first(key);
        QVERIFY(!first.isAnotherRunning());
        QVERIFY(first.tryToRun());
        QVERIFY(!first.isAnotherRunning());   // its own segment does not count
        {
            RunGuard second(key);
            QVERIFY(second.isAnotherRunning());
            QVERIFY(!second.tryToRun());
        }
        first.release();
        RunGuard third(key);
        QVERIFY(third.tryToRun());
    }

    // Where the cache takes no lock the guard takes it in the runtime
    // folder, keyed by the home; and a copy that locked there still counts
    // when the cache takes locks again (the user mended it) for the next
    // start.
    void guardInProcessWithoutCache()
    {
        const QString home = useFreshHome();
        QTemporaryDir runtime;
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        {
            QFile cache(home + "/.cache");   // a file where the folder goes
            QVERIFY(cache.open(QIODevice::WriteOnly));
        }
        const QString key = userInstanceKey("wingloft test " + QString::number(QCoreApplication::applicationPid()));
        RunGuard first(key);
        QCOMPARE(first.lockPaths(), QStringList({Run_Lock_Path(key), Runtime_Lock_Path(key)}));
        QVERIFY(Runtime_Lock_Path(key).startsWith(runtime.path() + "/wingloft-"));
        QVERIFY(first.tryToRun());
        QCOMPARE(first.lockPath(), Runtime_Lock_Path(key));
        QVERIFY(first.problem().isEmpty());
        {
            RunGuard second(key);
            QVERIFY(second.isAnotherRunning());
            QVERIFY(!second.tryToRun());
            // Another home is another key: its own copy.
            RunGuard elsewhere(key + " elsewhere");
            QVERIFY(!elsewhere.isAnotherRunning());
            QVERIFY(elsewhere.tryToRun());
        }
        QVERIFY(QFile::remove(home + "/.cache"));
        {
            RunGuard afterMending(key);
            QVERIFY(afterMending.isAnotherRunning());
            QVERIFY(!afterMending.tryToRun());
            QVERIFY(afterMending.lockPath().isEmpty());
        }
        first.release();
        RunGuard next(key);
        QVERIFY(next.tryToRun());
        QCOMPARE(next.lockPath(), Run_Lock_Path(key));
        if (runtimeBefore.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    }

    // A program the running copy starts (a companion, the solver) does not
    // hold its lock: when the copy ends while the program still runs, the
    // next start runs.
    void startedProgramsHoldNoLock()
    {
        useFreshHome();
        const QString key = "wingloft test " + QString::number(QCoreApplication::applicationPid());
        RunGuard first(key);
        QVERIFY(first.tryToRun());
        QProcess companion;   // runs until its input closes
        companion.start("/bin/cat", {});
        QVERIFY(companion.waitForStarted(-1));
        first.release();
        RunGuard next(key);
        const bool nextRuns = next.tryToRun();
        companion.closeWriteChannel();
        companion.waitForFinished(-1);
        QVERIFY2(nextRuns, "a program started by the copy kept its lock");
    }

    // The key is the user's and the home folder's: a copy started from
    // another home (or by another user) is no second copy.
    void keyPerUserAndHome()
    {
        const QString home = qEnvironmentVariable("HOME");
        const QString a = userInstanceKey("k");
        QVERIFY(a.startsWith("k"));
        QVERIFY(a.contains(QString::number(::getuid())));
        qputenv("HOME", "/elsewhere/home");
        const QString b = userInstanceKey("k");
        qputenv("HOME", home.toUtf8());
        QVERIFY(a != b);
        QCOMPARE(userInstanceKey("k"), a);
    }

    // Two homes, two programs: the second start runs as far as making its
    // work folders (the first show) while the first still runs.
    void otherHomeRunsBeside()
    {
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        QTemporaryDir homeA, homeB;
        auto start = [&program](QProcess& p, const QString& home) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home);
            env.remove("XDG_DESKTOP_DIR");
            env.remove("XDG_CONFIG_HOME");
            p.setProcessEnvironment(env);
            p.start(program, {});
        };
        // Up and past the guard: its work folders are there while it runs.
        auto upIn = [](QProcess& p, const QString& home) {
            const QString work = home + "/Desktop/WL9work/Paragliders";
            return Runs_Until(p, [&work] { return QFileInfo::exists(work); }) && p.state() != QProcess::NotRunning;
        };
        QProcess first, second;
        start(first, homeA.path());
        QVERIFY(first.waitForStarted(-1));
        const bool firstUp = upIn(first, homeA.path());
        start(second, homeB.path());
        QVERIFY(second.waitForStarted(-1));
        const bool secondUp = upIn(second, homeB.path());
        for (QProcess* p : {&first, &second}) {
            p->kill();
            p->waitForFinished(-1);
        }
        QVERIFY(firstUp);
        QVERIFY2(secondUp, "the start from another home ended without running");
    }

    // Started without a display, each program says that it needs one and
    // how to start it under a virtual one, and ends; the message of the
    // windowing library (reinstall the application, an abort) never comes.
    void withoutDisplayEachProgramSaysWhy_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("reason");
        // A display number no X server listens on here.
        int free = 90;
        while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(free))
               || QFileInfo::exists(QString("/tmp/.X%1-lock").arg(free)))
            ++free;
        for (const char* program : {"wingloft", "aerolyx", "splinora", "driftline"}) {
            QTest::addRow("%s, no DISPLAY", program) << program << QString() << "DISPLAY is not set";
            QTest::addRow("%s, a display that is not there", program)
                << program << QString(":%1").arg(free) << "does not answer";
        }
    }

    void withoutDisplayEachProgramSaysWhy()
    {
        QFETCH(QString, program);
        QFETCH(QString, display);
        QFETCH(QString, reason);
        const QString path = qEnvironmentVariable("WL_APP_DIR") + "/" + program;
        QVERIFY(QFile::exists(path));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("HOME", useFreshHome());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(qEnvironmentVariable("WL_APP_DIR"));
        p.start(path, {});
        QVERIFY(p.waitForStarted(-1));
        QVERIFY(p.waitForFinished(-1));
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(said.contains("needs a graphical display") && said.contains(reason), qPrintable(said));
        QVERIFY2(said.contains("xvfb-run -a " + path), qPrintable(said));
        QVERIFY2(!said.contains("einstall"), qPrintable(said));
    }

    void secondStartExitsAtOnce()
    {
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        const QString home = useFreshHome();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        // A start that got past the guard shows its window and then makes the
        // work tree on the desktop.
        const QString workTree = home + "/Desktop/WL9work";
        const auto exists = [&] { return QFileInfo::exists(workTree); };

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted(-1));
        QVERIFY2(Runs_Until(first, exists), "the first start ended before its window showed");

        // Made again only by a copy that runs: the second one must not.
        QVERIFY(QDir(workTree).removeRecursively());
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForStarted(-1));
        const bool secondRan = Runs_Until(second, exists);
        const bool secondEnded = second.state() == QProcess::NotRunning;
        if (!secondEnded)
            second.kill();
        second.waitForFinished(-1);
        QVERIFY2(!secondRan, "a second copy showed its window");
        QVERIFY2(secondEnded, "a second copy neither ended nor showed its window");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // It says why it ends, in one line: the window the user looks for
        // may be hidden behind others.
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(said.endsWith('\n') && said.count('\n') == 1 && said.contains("already running"),
                 qPrintable(said));
        QCOMPARE(first.state(), QProcess::Running);

        // After a crash of the first copy the next start runs.
        first.kill();
        first.waitForFinished(-1);
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(program, {});
        QVERIFY(third.waitForStarted(-1));
        const bool thirdRan = Runs_Until(third, exists);
        third.kill();
        third.waitForFinished(-1);
        QVERIFY2(thirdRan, "the start after a crashed one did not show its window");
    }


    // Where no lock file can be made the program still starts, and says
    // that it runs without looking for another copy.
    void startsWhereNoLockCanBeMade()
    {
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        QTemporaryDir home;
        QFile cache(home.filePath(".cache"));   // a file where the folder goes
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DESKTOP_DIR");
        // Nor is there a runtime folder, and the temporary folder is not
        // there either.
        env.remove("XDG_RUNTIME_DIR");
        const QString temporary = home.filePath(".cache/tmp");
        env.insert("TMPDIR", temporary);
        const QString workTree = home.path() + "/Desktop/WL9work";
        QProcess copy;
        copy.setProcessEnvironment(env);
        copy.start(program, {});
        QVERIFY(copy.waitForStarted(-1));
        const bool ran = Runs_Until(copy, [&workTree] { return QFileInfo::exists(workTree); });
        copy.kill();
        copy.waitForFinished(-1);
        const QString said = QString::fromLocal8Bit(copy.readAllStandardError());
        QVERIFY2(ran, qPrintable(said));
        QVERIFY2(said.contains("runs without looking for another copy") && said.contains(home.filePath(".cache/wingloft"))
                     && said.contains(temporary + "/wingloft-"),
                 qPrintable(said));
    }

    // A home whose cache folder the user made read-only, with the lock file
    // in it read-only too: the first copy still holds the lock and a second
    // start ends at once. Both copies run as a user who may not write
    // there: as root they run without the capability to pass over file
    // permissions, as a plain user would.
    void readOnlyCacheStillGuards()
    {
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        const QString home = useFreshHome();
        // The lock file an earlier copy left in that home (HOME is the
        // test's now, so the key is the program's in it).
        const QString lock = Run_Lock_Path(userInstanceKey("..only_single_app_WLX..."));
        const QString folder = QFileInfo(lock).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions readOnlyFolder = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                        | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(lock, readOnly));
        QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
        QVERIFY(QFile::setPermissions(home + "/.cache", readOnlyFolder));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DESKTOP_DIR");
        auto start = [&](QProcess& p) {
            p.setProcessEnvironment(env);
            // Only what may be done between fork and exec: two system calls.
            p.setChildProcessModifier([] {
                if (::geteuid() == 0) {
                    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
                    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
                }
            });
            p.start(program, {});
        };
        const QString workTree = home + "/Desktop/WL9work";
        const auto exists = [&] { return QFileInfo::exists(workTree); };

        QProcess first;
        start(first);
        QVERIFY(first.waitForStarted(-1));
        const bool firstRan = Runs_Until(first, exists);
        // The copy is held to the permissions, as the test means it to be.
        QFile status(QString("/proc/%1/status").arg(first.processId()));
        QByteArray capabilities;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("CapEff:"))
                    capabilities = line.mid(7).trimmed();
        QVERIFY(QDir(workTree).removeRecursively());
        QProcess second;
        start(second);
        QVERIFY(second.waitForStarted(-1));
        const bool secondRan = Runs_Until(second, exists);
        const bool secondEnded = second.state() == QProcess::NotRunning;
        for (QProcess* p : {&second, &first}) {
            p->kill();
            p->waitForFinished(-1);
        }
        QFile::setPermissions(home + "/.cache", readOnlyFolder | QFileDevice::WriteOwner);
        QFile::setPermissions(folder, readOnlyFolder | QFileDevice::WriteOwner);
        const QString firstSaid = QString::fromLocal8Bit(first.readAllStandardError());
        const QString secondSaid = QString::fromLocal8Bit(second.readAllStandardError());

        QVERIFY2(firstRan, qPrintable(firstSaid));
        QVERIFY2(!capabilities.isEmpty() && (capabilities.toULongLong(nullptr, 16) & (1ull << CAP_DAC_OVERRIDE)) == 0,
                 capabilities.constData());
        QVERIFY2(!firstSaid.contains("without looking for another copy"), qPrintable(firstSaid));
        QVERIFY2(!secondRan && secondEnded, qPrintable(secondSaid));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(secondSaid.contains("already running"), qPrintable(secondSaid));
        // Nothing was written into the read-only folder.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(lock).fileName()});
        QCOMPARE(QFileInfo(lock).size(), 0);
    }

    // Where the cache takes no lock (read-only without the program's folder
    // yet, or a file where the folder goes) the lock is taken in the user's
    // runtime folder, else in the temporary folder: a second start in the
    // same home ends at once, saying a copy runs, and a start in another
    // home runs beside the first. The copies run as a user who may not write
    // into the read-only cache.
    void guardHoldsWhereTheCacheTakesNoLock_data()
    {
        QTest::addColumn<bool>("cacheIsFile"); // else a read-only folder
        QTest::addColumn<bool>("runtimeFolder"); // XDG_RUNTIME_DIR set, else TMPDIR
        QTest::newRow("read-only cache, runtime folder") << false << true;
        QTest::newRow("read-only cache, temporary folder") << false << false;
        QTest::newRow("a file for the cache, runtime folder") << true << true;
    }
    void guardHoldsWhereTheCacheTakesNoLock()
    {
        QFETCH(bool, cacheIsFile);
        QFETCH(bool, runtimeFolder);
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        QTemporaryDir homeA, homeB, runtime;
        const QFileDevice::Permissions readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ReadOther | QFileDevice::ExeOwner
                                                        | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        for (const QTemporaryDir* home : {&homeA, &homeB}) {
            const QString cache = QDir(home->path()).filePath(".cache");
            if (cacheIsFile) {
                QFile file(cache);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir().mkpath(cache));
                QVERIFY(QFile::setPermissions(cache, readOnlyFolder));
            }
        }
        auto environment = [&](const QTemporaryDir& home) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home.path());
            env.remove("XDG_CONFIG_HOME");
            env.remove("XDG_DESKTOP_DIR");
            env.remove("XDG_RUNTIME_DIR");
            env.remove("TMPDIR");
            env.insert(runtimeFolder ? "XDG_RUNTIME_DIR" : "TMPDIR", runtime.path());
            return env;
        };
        const auto up = [](const QTemporaryDir& home) {
            const QString workTree = home.path() + "/Desktop/WL9work";
            return [workTree] { return QFileInfo::exists(workTree); };
        };

        QProcess first, second, other;
        Start_Held_To_Permissions(first, environment(homeA), program);
        QVERIFY(first.waitForStarted(-1));
        const bool firstRan = Runs_Until(first, up(homeA));
        QVERIFY(QDir(homeA.path() + "/Desktop/WL9work").removeRecursively());
        Start_Held_To_Permissions(second, environment(homeA), program);
        QVERIFY(second.waitForStarted(-1));
        const bool secondRan = Runs_Until(second, up(homeA));
        const bool secondEnded = second.state() == QProcess::NotRunning;
        Start_Held_To_Permissions(other, environment(homeB), program);
        QVERIFY(other.waitForStarted(-1));
        const bool otherRan = Runs_Until(other, up(homeB)) && other.state() == QProcess::Running;
        const bool firstRuns = first.state() == QProcess::Running;
        const QStringList locks = QDir(runtime.path()).entryList({"wingloft-*.lock"}, QDir::Files);
        for (QProcess* p : {&other, &second, &first}) {
            p->kill();
            p->waitForFinished(-1);
        }
        if (!cacheIsFile)
            for (const QTemporaryDir* home : {&homeA, &homeB})
                QFile::setPermissions(QDir(home->path()).filePath(".cache"), readOnlyFolder | QFileDevice::WriteOwner);
        const QString firstSaid = QString::fromLocal8Bit(first.readAllStandardError());
        const QString secondSaid = QString::fromLocal8Bit(second.readAllStandardError());

        QVERIFY2(firstRan && firstRuns, qPrintable(firstSaid));
        QVERIFY2(!firstSaid.contains("without looking for another copy"), qPrintable(firstSaid));
        QVERIFY2(!secondRan && secondEnded, qPrintable(secondSaid));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(secondSaid.contains("already running"), qPrintable(secondSaid));
        QVERIFY2(otherRan, qPrintable(QString::fromLocal8Bit(other.readAllStandardError())));
        // One lock file for each home, in the runtime folder; none in the
        // cache, which the copies could not write.
        QCOMPARE(locks.size(), 2);
        if (!cacheIsFile)
            QVERIFY(!QFileInfo::exists(homeA.path() + "/.cache/wingloft"));
    }

    // However a copy ends, killed (a crash) or terminated (a logout), the
    // next start runs, in the same home and in a new one whose temporary
    // folder is inside it, the old home removed; meanwhile a second start
    // ends at once, and SIGTERM ends the copy as closing it does, with exit
    // code 0. No copy leaves a shared-memory segment behind.
    void everyStartAfterAnEndedCopyRuns_data()
    {
        QTest::addColumn<bool>("terminate");  // SIGTERM, else SIGKILL
        QTest::addColumn<bool>("freshHomes");
        QTest::newRow("killed, same home") << false << false;
        QTest::newRow("terminated, same home") << true << false;
        QTest::newRow("killed, new homes") << false << true;
        QTest::newRow("terminated, new homes") << true << true;
    }
    void everyStartAfterAnEndedCopyRuns()
    {
        QFETCH(bool, terminate);
        QFETCH(bool, freshHomes);
        const QString program = qEnvironmentVariable("WL_APP_DIR") + "/wingloft";
        QVERIFY(QFile::exists(program));
        // Segments older than this test may carry the number of a process
        // it starts: the system hands process numbers out again.
        QVERIFY(QFile::exists("/proc/sysvipc/shm"));
        const QStringList before = sharedSegments();
        QList<qint64> started;
        std::unique_ptr<QTemporaryDir> home;
        for (int round = 1; round <= 4; ++round) {
            if (!home || freshHomes) {
                home.reset();   // removed with its temporary folder
                home = std::make_unique<QTemporaryDir>();
                QVERIFY(QDir(home->path()).mkpath("tmp"));
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home->path());
            env.insert("TMPDIR", home->path() + "/tmp");
            env.remove("XDG_CONFIG_HOME");
            env.remove("XDG_DESKTOP_DIR");
            // The program unloads the software GL driver at its end, after
            // which the leak check can no longer name the driver's blocks
            // (nor suppress them); the leaks of the program are the other
            // tests' to find.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
            // A copy that got past the guard shows its window and makes the
            // work tree on the desktop.
            const QString workTree = home->path() + "/Desktop/WL9work";
            QVERIFY(QDir(workTree).removeRecursively());
            const auto up = [&workTree] { return QFileInfo::exists(workTree); };

            QProcess copy;
            copy.setProcessEnvironment(env);
            copy.start(program, {});
            QVERIFY(copy.waitForStarted(-1));
            started << copy.processId();
            const bool ran = Runs_Until(copy, up);
            QVERIFY2(ran, qPrintable(QString("start %1 ended without running: %2")
                                         .arg(round)
                                         .arg(QString::fromLocal8Bit(copy.readAllStandardError()))));

            QProcess second;
            second.setProcessEnvironment(env);
            second.start(program, {});
            QVERIFY(second.waitForStarted(-1));
            started << second.processId();
            QVERIFY(second.waitForFinished(-1));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
            QVERIFY(QString::fromLocal8Bit(second.readAllStandardError()).contains("already running"));
            QCOMPARE(copy.state(), QProcess::Running);

            if (terminate) {
                QCOMPARE(::kill(pid_t(copy.processId()), SIGTERM), 0);
                QVERIFY(copy.waitForFinished(-1));
                QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
                QCOMPARE(copy.exitCode(), 0);
            } else {
                copy.kill();
                QVERIFY(copy.waitForFinished(-1));
            }
        }
        home.reset();

        // A segment with a key, made by one of the started copies.
        QStringList left;
        for (const QString& row : sharedSegments()) {
            const QStringList fields = row.split(' ');
            if (!before.contains(row) && fields.size() > 4 && fields[0] != "0" &&
                started.contains(fields[4].toLongLong()))
                left << row;
        }
        QVERIFY2(left.isEmpty(), qPrintable("segments left behind: " + left.join("; ")));
    }

private:
    // What `ipcs -m` lists, from its source: a row per shared-memory segment
    // (key, id, permissions, size, creator's process, ...), the times left
    // out, so that a segment reads the same before and after.
    static QStringList sharedSegments()
    {
        QFile segments("/proc/sysvipc/shm");
        if (!segments.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList rows;
        const QList<QByteArray> lines = segments.readAll().split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 4)
                rows << QString::fromLatin1(fields.mid(0, 5).join(' '));
        }
        return rows;
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup_gui.moc"
