// Analyses one airfoil file with the flow analyser's computation and prints
// the lift and moment coefficients at the given angles of incidence, the
// number of mapping iterations and what one analysis costs: the median over
// the runs of its processor time and wall time and of the pages the system
// had to fault in for it. An analysis is what the window does on Open
// (loading, preparation, the mapping run) and the coefficients at every
// angle; the runs share one workspace, as the window's analyses do.
//
//   aerolyx_polar FILE [ANGLE ...] [--runs N] [--vs-xfoil]
//   aerolyx_polar --xfoil NACA [ANGLE ...] [--runs N]
//
// With --xfoil, Debian's xfoil makes the file (the NACA section as it saves
// it: 160 points, blunt trailing edge) and its inviscid polar at the same
// angles, printed beside the analyser's, and xfoil's own analysis of that
// file at those angles is timed beside the analyser's (as with --vs-xfoil
// for a FILE): the processor time of an xfoil process that loads the file
// and runs the angles, less that of one that only starts and quits, the
// median of each over the runs. xfoil draws its pressure plot at every
// angle, so it needs a display (xvfb-run -a aerolyx_polar ...).

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "tests/common/xfoilrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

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

// xfoil's processor time for one analysis of the file at the angles (ms),
// as the difference of medians described above; not a number when xfoil
// cannot be run.
double xfoilAnalysisMs(const QString& path, const std::vector<double>& angles, int runs)
{
    if (xfoilrun::program().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nan("");
    const QFileInfo file(path);
    // A file without a name line makes LOAD ask for one; otherwise the
    // answer is an unknown command, which xfoil passes over.
    QByteArray analysis = "LOAD " + file.fileName().toLocal8Bit() + "\nfoil\nOPER\n";
    for (double a : angles)
        analysis += "ALFA " + QByteArray::number(a) + "\n";
    analysis += "\nQUIT\n";
    std::vector<double> idle, busy;
    for (int r = 0; r < runs; ++r) {
        idle.push_back(xfoilCpuMs(file.absolutePath(), "QUIT\n"));
        busy.push_back(xfoilCpuMs(file.absolutePath(), analysis));
        if (idle.back() < 0 || busy.back() < 0)
            return std::nan("");
    }
    return median(busy) - median(idle);
}

} // namespace

int main(int argc, char** argv)
{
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
    std::printf("one analysis, median of %d runs: %.2f ms processor time, %.2f ms wall time, %.0f page faults\n",
                runs, median(cpu), median(wall), median(faults));
    if (vsXfoil) {
        const double theirs = xfoilAnalysisMs(path, angles, runs);
        if (std::isnan(theirs))
            std::printf("xfoil: not timed (it needs %s)\n",
                        xfoilrun::program().isEmpty() ? "to be installed" : "a display: xvfb-run -a");
        else
            std::printf("xfoil, the same file and angles: %.2f ms processor time; aerolyx / xfoil %.2f\n", theirs,
                        median(cpu) / theirs);
    }
    return 0;
}
