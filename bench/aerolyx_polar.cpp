// Analyses one airfoil file with the flow analyser's computation and prints
// the lift and moment coefficients at the given angles of incidence, the
// number of mapping iterations and what one analysis costs: its processor
// time, wall time and the pages the system had to fault in for it, for the
// first analysis of the process and as the median of the runs after it. An
// analysis is what the window does on Open (loading, preparation, the
// mapping run with what follows at the angle of attack) and the
// coefficients at every angle; the runs share one workspace, as the
// window's analyses do.
//
//   aerolyx_polar FILE [ANGLE ...] [--runs N] [--vs-xfoil]
//   aerolyx_polar --xfoil NACA [ANGLE ...] [--runs N]
//
// With --xfoil, Debian's xfoil makes the file (the NACA section as it saves
// it: 160 points, blunt trailing edge) and its inviscid polar at the same
// angles, printed beside the analyser's, and the two programs are timed on
// that file (as with --vs-xfoil for a FILE), each as its user waits for it:
// the analysis at every angle with its pressure plot drawn (xfoil cannot
// analyse without drawing; the analyser's window shows its "C p polar" tab).
// Like is compared with like, in two pairs, each figure the median over the
// runs of the processor time of processes started for it:
//  - the first analysis of a program as it has started, as its user has it
//    before opening a file (the analyser with its window up; xfoil at its
//    prompt, its plot window opened by the first plot);
//  - a repeated analysis in a process that has analysed the file before,
//    the mean of K more. The analyser reads the file at every Open and,
//    finding the bytes it analysed last, takes that analysis' airfoil and
//    map; xfoil loads and panels the file again.
// A third line gives what the analyser's window takes for a file it has not
// analysed last (copies of the file under other names, opened in turn
// after the repeated analyses), beside xfoil's repeated analysis, for which
// another file costs what the same one does.
// Each ratio is aerolyx's time over xfoil's: above 1 aerolyx is slower,
// below 1 faster.
// The analyser's window process measures its analyses itself; xfoil's are
// the processor time of a process that loads the file and runs the angles
// 0, 1 and 1 + K times, one less the other. Both need a display
// (xvfb-run -a aerolyx_polar ...).

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "tests/common/xfoilrun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

extern char** environ;

using namespace aerolyx;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? std::nan("") : v[v.size() / 2];
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long pageFaults()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt + r.ru_majflt;
}

// The processor time (user and system, ms) of one xfoil process that reads
// script on its standard input; negative when it could not be run.
double xfoilCpuMs(const QString& dir, const QByteArray& script)
{
    int in[2];
    if (pipe(in) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The file is named relative to dir: xfoil's prompt takes a short name.
    const QByteArray where = dir.toLocal8Bit();
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    const QByteArray program = xfoilrun::program().toLocal8Bit();
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (started && write(in[1], script.constData(), size_t(script.size())) != script.size())
        std::perror("xfoil's input");
    close(in[1]);
    int status = 0;
    rusage r{};
    if (!started || wait4(pid, &status, 0, &r) != pid || !WIFEXITED(status))
        return -1;
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Repeats of the analysis in a process that has analysed the file before.
constexpr int kRepeats = 4;

// What one analysis costs a program, as processor times (ms) of processes
// started for it; not a number when they cannot be run.
struct Costs {
    double first = std::nan("");    // in a new process
    double repeated = std::nan(""); // in a process that analysed the file before
    double other = std::nan("");    // of another file, in a process that analysed one before
};

// The processor time of this whole process (all its threads), ms.
double ownCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// xfoil's: the file loaded and every angle run, its pressure plot drawn at
// each; xfoil cannot be made to analyse without drawing.
Costs xfoilCosts(const QString& path, const std::vector<double>& angles, int runs)
{
    if (xfoilrun::program().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    const QFileInfo file(path);
    // A file without a name line makes LOAD ask for one; otherwise the
    // answer is an unknown command, which xfoil passes over.
    QByteArray analysis = "LOAD " + file.fileName().toLocal8Bit() + "\nfoil\nOPER\n";
    for (double a : angles)
        analysis += "ALFA " + QByteArray::number(a) + "\n";
    analysis += "\n";
    auto run = [&](int times) { return xfoilCpuMs(file.absolutePath(), analysis.repeated(times) + "QUIT\n"); };
    std::vector<double> none, once, more;
    for (int r = 0; r < runs; ++r) {
        none.push_back(run(0));
        once.push_back(run(1));
        more.push_back(run(1 + kRepeats));
        if (none.back() < 0 || once.back() < 0 || more.back() < 0)
            return {};
    }
    return {median(once) - median(none), (median(more) - median(once)) / kRepeats};
}

// The analyser's: this program started as its window (windowChild), which
// opens the file and draws the pressure-coefficient view at every angle,
// 1 + kRepeats times, then copies of it under other names kRepeats times,
// and says what the first, the repeated and the others cost it.
Costs aerolyxCosts(const QString& path, const std::vector<double>& angles, int runs)
{
    QTemporaryDir copies;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !copies.isValid())
        return {};
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList others;
    for (const char* name : {"other-a.dat", "other-b.dat"}) {
        others << copies.filePath(QString::fromLatin1(name));
        if (!QFile::copy(file, others.last()))
            return {};
    }
    QStringList arguments{"--window-child", QString::number(kRepeats), file, others[0], others[1]};
    for (double a : angles)
        arguments << QString::number(a);
    std::vector<double> first, repeated, other;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return {};
        const QList<QByteArray> said = child.readAllStandardOutput().simplified().split(' ');
        if (said.size() != 3)
            return {};
        first.push_back(said[0].toDouble());
        repeated.push_back(said[1].toDouble() / kRepeats);
        other.push_back(said[2].toDouble() / kRepeats);
    }
    return {median(first), median(repeated), median(other)};
}

// The analyser as its user has it: the window shown on its "C p polar"
// tab; then the file opened and each angle typed, the view drawn at each
// and what waits to be drawn drawn: once, `repeats` times again, and
// `repeats` times for the other files in turn. Writes the processor time
// (ms) of the first time, of the repeats together and of the others
// together.
int windowChild(int argc, char** argv, int repeats, const QString& path, const QStringList& others,
                const std::vector<double>& angles)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.tabWidget->setCurrentWidget(window.cpwidget->parentWidget());
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    auto analysis = [&](const QString& file) {
        const double before = ownCpuMs();
        if (!window.Open_Airfoil(file))
            return std::nan("");
        for (double a : angles) {
            window.attangleEdit->setText(QString::number(a));
            emit window.attangleEdit->editingFinished();
            window.cpwidget->repaint();
        }
        QCoreApplication::processEvents();
        return ownCpuMs() - before;
    };
    const double first = analysis(path);
    double repeated = 0, other = 0;
    for (int t = 0; t < repeats; ++t)
        repeated += analysis(path);
    for (int t = 0; t < repeats; ++t)
        other += analysis(others[t % others.size()]);
    if (!std::isfinite(first + repeated + other))
        return 1;
    std::printf("%.4f %.4f %.4f\n", first, repeated, other);
    return 0;
}

// "aerolyx / xfoil R" with what R, as printed, says.
void Print_Ratio(double ours, double theirs)
{
    const double r = std::round(100 * ours / theirs) / 100;
    std::printf("aerolyx / xfoil %.2f (%s)\n", r,
                !std::isfinite(r) ? "not timed"
                : r > 1           ? "aerolyx slower: above 1 aerolyx takes longer"
                                  : "aerolyx as fast or faster: at most 1 aerolyx takes no longer");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && QByteArray(argv[1]) == "--window-child") {
        std::vector<double> angles;
        for (int k = 6; k < argc; ++k)
            angles.push_back(QByteArray(argv[k]).toDouble());
        int childArgc = 1;
        return windowChild(childArgc, argv, QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                           {QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5])}, angles);
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    const int at = args.indexOf("--runs");
    if (at >= 0 && at + 1 < args.size()) {
        runs = std::max(1, args[at + 1].toInt());
        args.remove(at, 2);
    }
    bool vsXfoil = args.removeAll("--vs-xfoil") > 0;
    QString naca;
    const int xf = args.indexOf("--xfoil");
    if (xf >= 0 && xf + 1 < args.size()) {
        naca = args[xf + 1];
        args.remove(xf, 2);
        vsXfoil = true;
    } else if (args.isEmpty()) {
        std::fprintf(stderr, "usage: aerolyx_polar FILE [ANGLE ...] [--runs N] [--vs-xfoil]\n"
                             "       aerolyx_polar --xfoil NACA [ANGLE ...] [--runs N]\n");
        return 2;
    }
    QString path = naca.isEmpty() ? args.takeFirst() : QString();
    std::vector<double> angles;
    for (const QString& a : args)
        angles.push_back(a.toDouble());
    if (angles.empty())
        angles = {-4, 0, 4, 8};

    QTemporaryDir made;
    QList<xfoilrun::PolarPoint> reference;
    if (!naca.isEmpty()) {
        xfoilrun::Session session;
        session.naca = naca;
        session.alphas = QList<double>(angles.begin(), angles.end());
        QString log;
        if (!made.isValid() || !xfoilrun::run(made.path(), session, &log)) {
            std::fprintf(stderr, "xfoil did not make NACA %s\n%s\n", qPrintable(naca), qPrintable(log.right(2000)));
            return 1;
        }
        path = made.filePath(xfoilrun::fileName(session, 160));
        reference = xfoilrun::readPolar(made.filePath(xfoilrun::polarName(session)));
    }

    AnalysisWorkspace workspace;
    auto data = std::make_unique<myData>();
    std::vector<double> cpu, wall, faults, cl(angles.size()), cm(angles.size());
    for (int r = 0; r < runs; ++r) {
        auto fresh = std::make_unique<myData>();
        QString why;
        const long faultsBefore = pageFaults();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (!Load_Airfoil(fresh.get(), path, &why, workspace)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(why));
            return 1;
        }
        const double zero = fresh->zeroLiftAngle;
        for (size_t k = 0; k < angles.size(); ++k) {
            cl[k] = f_Clift(fresh.get(), angles[k] - zero * 180.0 / M_PI);
            cm[k] = f_Moment(fresh.get(), angles[k] * M_PI / 180.0 - zero, 0.25);
        }
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuBefore);
        faults.push_back(double(pageFaults() - faultsBefore));
        data = std::move(fresh);
    }

    std::printf("%s: %d iterations, zero-lift angle %.3f deg, thickness %s %%\n",
                qPrintable(data->foilName), data->iterationCount,
                data->zeroLiftAngle * 180.0 / M_PI, qPrintable(FindThickness(data->workFoil)));
    if (reference.isEmpty())
        std::printf("%8s %9s %9s\n", "alpha", "CL", "Cm0.25");
    else
        std::printf("%8s %9s %9s %9s %9s\n", "alpha", "CL", "Cm0.25", "xfoil CL", "xfoil Cm");
    for (size_t k = 0; k < angles.size(); ++k) {
        std::printf("%8.2f %9.4f %9.4f", angles[k], cl[k], cm[k]);
        for (const xfoilrun::PolarPoint& p : reference)
            if (std::fabs(p.alpha - angles[k]) < 1e-6)
                std::printf(" %9.4f %9.4f", p.cl, p.cm);
        std::printf("\n");
    }
    // The map itself to the last digit, so that a change meant to leave the
    // results alone can be checked against the program before it.
    double sumA = 0, sumB = 0;
    for (int k = 0; k < kMapCoefs; ++k) {
        sumA += data->mapCoefA[k];
        sumB += data->mapCoefB[k];
    }
    std::printf("map: scale %.17g shift %.17g %.17g coefficient sums %.17g %.17g\n", data->mapScale,
                data->mapShiftX, data->mapShiftY, sumA, sumB);
    // The first run is the process's first analysis: what the user waits
    // for after opening the program.
    std::printf("one analysis, the first of this process: %.2f ms processor time, %.2f ms wall time, %.0f page "
                "faults\n",
                cpu.front(), wall.front(), faults.front());
    if (runs > 1) {
        const std::vector<double> later(cpu.begin() + 1, cpu.end()), laterWall(wall.begin() + 1, wall.end()),
            laterFaults(faults.begin() + 1, faults.end());
        std::printf("one analysis, repeated (median of the %d after the first): %.2f ms processor time, %.2f ms "
                    "wall time, %.0f page faults\n",
                    runs - 1, median(later), median(laterWall), median(laterFaults));
    }
    if (vsXfoil) {
        if (xfoilrun::program().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::printf("against xfoil: not timed (it needs %s)\n",
                        xfoilrun::program().isEmpty() ? "xfoil installed" : "a display: xvfb-run -a");
            return 0;
        }
        const Costs ours = aerolyxCosts(path, angles, runs);
        const Costs theirs = xfoilCosts(path, angles, runs);
        std::printf("against xfoil, the same file and angles, each program's pressure plot drawn at every angle "
                    "(processor time, medians of %d runs of each):\n",
                    runs);
        std::printf("  first analysis, the program just started: aerolyx %8.2f ms, xfoil %8.2f ms, ", ours.first,
                    theirs.first);
        Print_Ratio(ours.first, theirs.first);
        std::printf("  repeated analysis, the same process:       aerolyx %8.2f ms, xfoil %8.2f ms, ",
                    ours.repeated, theirs.repeated);
        Print_Ratio(ours.repeated, theirs.repeated);
        std::printf("  another file, the same process:            aerolyx %8.2f ms, xfoil %8.2f ms "
                    "(its repeated analysis), ",
                    ours.other, theirs.repeated);
        Print_Ratio(ours.other, theirs.repeated);
    }
    return 0;
}
