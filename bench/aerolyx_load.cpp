// What aerolyx's Open costs a file in processor time: the reading and the analysis
// (Load_Airfoil_Bytes into a record, one workspace for all, made ahead as
// the program makes it), file by file over the folders or files given, with
// the lift each analysis gives. Prints one line a file (milliseconds, the
// lift at 0 and 8 degrees, whether a notice came; with --notices the
// notice itself on the line after), then the median file and the whole
// folder, and the pages the loads faulted in (the first load's apart: it
// finds the workspace as the program's start left it). The same source builds against any version that has
// Load_Airfoil_Bytes: the figures of two are set side by side by their
// lines. Its instructions, file by file, callgrind counts (the load alone):
//   valgrind --tool=callgrind --toggle-collect=aerolyx::Load_Airfoil_Bytes\*
//       aerolyx_load --quiet FOLDER
//
//   aerolyx_load [--quiet] [--notices] <folder or file>...

#include "apps/aerolyx/calc/airfoilprep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <memory>
#include <numeric>
#include <vector>

using namespace aerolyx;

namespace {
// The processor time this thread has taken, in milliseconds: on a machine
// others share, the wall time of a load tells more of them than of it.
double Cpu_Ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The pages this thread has faulted in so far (minor faults: pages the
// system hands a growing heap), which a load's first use of its room costs.
long Page_Faults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    const bool notices = args.removeAll(QStringLiteral("--notices")) > 0;
    QStringList files;
    for (const QString& a : std::as_const(args)) {
        const QFileInfo info(a);
        if (info.isDir())
            for (const QString& f : QDir(a).entryList(QDir::Files, QDir::Name))
                files << QDir(a).filePath(f);
        else
            files << a;
    }
    AnalysisWorkspace work;
    Prepare_Analysis(work);
    std::vector<double> ms;
    std::vector<long> faults;
    double total = 0, slowest = 0;
    QString slowestName;
    for (const QString& path : std::as_const(files)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        auto record = std::make_unique<myData>();
        QString why;
        const long faultsBefore = Page_Faults();
        const double start = Cpu_Ms();
        const bool read = Load_Airfoil_Bytes(record.get(), bytes, QFileInfo(path).fileName(), &why, work);
        const double took = Cpu_Ms() - start;
        faults.push_back(Page_Faults() - faultsBefore);
        ms.push_back(took);
        total += took;
        if (took > slowest) {
            slowest = took;
            slowestName = QFileInfo(path).fileName();
        }
        if (quiet)
            continue;
        const auto lift = [&](double alpha) {
            return 8.0 * M_PI * record->mapScale * std::sin(alpha * M_PI / 180.0 - record->zeroLiftAngle);
        };
        std::printf("%-32s %9.2f ms  %s", qPrintable(QFileInfo(path).fileName()), took, read ? "read" : "refused");
        if (read)
            std::printf("  cl0 %.5f  cl8 %.5f  notice %s", lift(0), lift(8), record->notice.isEmpty() ? "-" : "yes");
        std::printf("\n");
        if (notices && read && !record->notice.isEmpty())
            std::printf("    %s\n", qPrintable(record->notice));
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("files %zu  median %.2f ms  total %.1f ms  slowest %.1f ms (%s)\n", ms.size(),
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2], total, slowest, qPrintable(slowestName));
    if (!faults.empty()) {
        std::vector<long> sortedFaults = faults;
        std::sort(sortedFaults.begin(), sortedFaults.end());
        std::printf("page faults: first file %ld  median file %ld  all files %ld\n", faults.front(),
                    sortedFaults[sortedFaults.size() / 2], std::accumulate(faults.begin(), faults.end(), 0L));
    }
    return 0;
}
