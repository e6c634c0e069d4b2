// Every airfoil file of a folder (a published collection, as it comes) as
// the three programs open it, and the flow analyser's lift beside Debian's
// xfoil.
//
//   xvfb-run -a airfoil_collection FOLDER [--processes P]
//
// Each file is opened through each program's own load path, the way the
// program opens the file its user chooses, without a window: wingloft's
// Airfoils > Import (Import_Airfoil_File), aerolyx's Files > Open (the
// file's bytes, then Load_Airfoil_Bytes into a record of its own) and
// splinora's background airfoil (airfoil_Read). A file is read alike when
// all three read it and refused alike when all three refuse it in the same
// words (each listed with the reason); every other file is a disagreement,
// each program's verdict listed: among them, counted apart too, each file
// the reader reads and aerolyx's analysis refuses.
//
// For each section aerolyx analyses, its lift at 0 and 4 degrees (as its
// lift chart shows it) is set beside xfoil 6.99's inviscid lift of the
// same points: the points the reader read, scaled to a unit x extent (and
// listed counter-clockwise, as xfoil takes them), once panelled anew
// (PANE) and once on the points themselves (PCOP). xfoil's result at an
// angle is kept only where its own solution is sound there: where the two
// panellings agree within 0.01. A lift of aerolyx more than 0.02 from both
// is listed (file, angle, aerolyx, xfoil PANE, xfoil own points, and what
// aerolyx told with its analysis), and the
// sections counted by the largest such distance at either angle. Each
// listed lift is counted by what aerolyx told with it: a notice whose figure
// (how far the lift may differ) reaches the distance, one whose figure falls
// short, one that states no figure, or nothing.
//
// xfoil runs one session a section, P at a time (4), on the display: it
// opens its plot window when it solves, and with its plotting switched off
// (PLOP G) Debian's xfoil stops on a floating-point trap at its first
// angle. Without a display or xfoil the files are still opened and
// counted.
//
// Beside the verdicts it counts the files a window would ask about (refused
// by the points' shape alone), and times each program's load of each file.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/analysisrecord.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "apps/splinora/foilroutines.h"
#include "core/airfoil.h"
#include "core/gslsetup.h"
#include "tests/common/xfoilrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace aerolyx;

namespace {

constexpr std::array<double, 2> kAngles{0.0, 4.0};
// Where xfoil's two panellings agree within this, its solution is sound.
constexpr double kSound = 0.01;
// A lift of aerolyx farther than this from a sound xfoil run is listed.
constexpr double kListed = 0.02;

struct Verdict {
    bool read = false;
    QString why; // refused: what the program tells its user besides the file's name
};

bool operator==(const Verdict& a, const Verdict& b) { return a.read == b.read && (a.read || a.why == b.why); }

// One xfoil run of a section: the lift at each angle (NaN: none), and why
// there is none.
struct XfoilRun {
    std::array<double, 2> cl{std::nan(""), std::nan("")};
    QString missing;
};

struct Section {
    QString name;
    Verdict wingloft, aerolyx, splinora;
    bool readerReads = false; // the one reader all three share
    bool asked = false;       // refused by the points' shape alone: a window asks the person
    std::array<double, 3> seconds{}; // each program's load: wingloft, aerolyx, splinora
    QPolygonF points;         // as it read them
    std::array<double, 2> cl{}; // aerolyx, at kAngles
    double zeroLift = 0;        // aerolyx, degrees
    QString notice;             // what aerolyx tells with its analysis, or empty
    double toldBy = 0;          // how far the notice says the lift may differ (NaN: no figure)
    XfoilRun pane, own;
};

// aerolyx's Files > Open: the file's bytes read once and analysed, the
// reader refusing one that cannot be read (MainWindow::Open_Airfoil).
Verdict Aerolyx_Open(const QString& path, Section* s, AnalysisWorkspace& work)
{
    const QFileInfo info(path);
    QFile file(path);
    QByteArray bytes;
    const bool read = info.isFile() && info.size() <= kLargestAirfoilFile && file.open(QIODevice::ReadOnly)
                      && (bytes = file.readAll(), file.error() == QFileDevice::NoError);
    auto record = std::make_unique<myData>();
    Verdict v;
    v.read = read ? Load_Airfoil_Bytes(record.get(), bytes, info.fileName(), &v.why, work)
                  : Load_Airfoil(record.get(), path, &v.why, work);
    if (v.read) {
        s->zeroLift = record->zeroLiftAngle * 180.0 / M_PI;
        s->notice = record->notice;
        s->toldBy = record->liftUncertainty;
        for (size_t k = 0; k < kAngles.size(); ++k)
            s->cl[k] = f_Clift(record.get(), kAngles[k] - s->zeroLift);
    }
    return v;
}

Section Open_Everywhere(const QString& path, AnalysisWorkspace& work)
{
    Section s;
    s.name = QFileInfo(path).fileName();
    QElapsedTimer clock;
    clock.start();
    s.wingloft.read = !Import_Airfoil_File(path, &s.wingloft.why).isEmpty();
    s.seconds[0] = clock.nsecsElapsed() * 1e-9;
    clock.restart();
    s.aerolyx = Aerolyx_Open(path, &s, work);
    s.seconds[1] = clock.nsecsElapsed() * 1e-9;
    clock.restart();
    s.splinora.read = !splinora::airfoil_Read(path, &s.splinora.why).isEmpty();
    s.seconds[2] = clock.nsecsElapsed() * 1e-9;
    const AirfoilRead read = Read_Airfoil(path);
    s.points = read.points;
    s.readerReads = !s.points.isEmpty();
    s.asked = read.askable;
    return s;
}

// One session: the points loaded, solved on themselves (PCOP), then
// panelled anew (PANE) and solved again, each into a polar file of its own.
// Where xfoil cannot take the points themselves, the commands up to PANE
// are refused at its top level and the PANE run still follows.
QString Xfoil_Script(const QString& file, const QString& ownPolar, const QString& panePolar)
{
    QString c = QStringLiteral("LOAD %1\n").arg(file);
    const std::pair<const char*, QString> runs[] = {{"PCOP", ownPolar}, {"PANE", panePolar}};
    for (const auto& [command, polar] : runs) {
        c += QStringLiteral("%1\nOPER\nPACC\n%2\n\n").arg(QString::fromLatin1(command), polar);
        for (double a : kAngles)
            c += QStringLiteral("ALFA %1\n").arg(a);
        c += QStringLiteral("PACC\n\n");
    }
    return c + QStringLiteral("QUIT\n");
}

// The lift of a polar file at kAngles; why there is none from what xfoil
// said.
void Take_Polar(const QString& path, const QString& log, bool own, bool crashed, XfoilRun* run)
{
    for (const xfoilrun::PolarPoint& q : xfoilrun::readPolar(path))
        for (size_t k = 0; k < kAngles.size(); ++k)
            if (std::fabs(q.alpha - kAngles[k]) < 1e-3 && std::isfinite(q.cl))
                run->cl[k] = q.cl;
    if (std::isfinite(run->cl[0]) && std::isfinite(run->cl[1]))
        return;
    if (log.contains(QStringLiteral("LOAD NOT COMPLETED")))
        run->missing = QStringLiteral("xfoil does not load the points");
    else if (own && log.contains(QStringLiteral("Current airfoil cannot be set")))
        run->missing = QStringLiteral("more points than xfoil's panel nodes");
    else if (crashed)
        run->missing = QStringLiteral("xfoil stopped on an error");
    else
        run->missing = QStringLiteral("xfoil gave no lift");
}

// Runs xfoil on every section aerolyx analysed, processes at a time, in
// dir.
void Run_Xfoil(const QString& dir, QList<Section>* sections, int processes)
{
    QList<int> jobs;
    for (int i = 0; i < sections->size(); ++i)
        if ((*sections)[i].aerolyx.read && (*sections)[i].readerReads) {
            QFile f(QDir(dir).filePath(QStringLiteral("s%1.dat").arg(i)));
            if (f.open(QIODevice::WriteOnly) && f.write(xfoilrun::sectionFile((*sections)[i].points)) >= 0)
                jobs.append(i);
        }
    QEventLoop loop;
    qsizetype next = 0;
    int running = 0;
    QMap<int, int> refused; // sessions of a section the display refused
    std::function<void()> fill = [&] {
        while (running < processes && next < jobs.size()) {
            const int i = jobs[next++];
            const QString own = QStringLiteral("s%1_own.pol").arg(i), pane = QStringLiteral("s%1_pane.pol").arg(i);
            auto* p = new QProcess;
            p->setWorkingDirectory(dir);
            p->setProcessChannelMode(QProcess::MergedChannels);
            ++running;
            QObject::connect(p, &QProcess::finished, p, [&, p, i, own, pane](int, QProcess::ExitStatus status) {
                const QString log = QString::fromLocal8Bit(p->readAll());
                p->deleteLater();
                --running;
                // On a busy machine the display now and then refuses a
                // connection: that session says nothing of the section and
                // runs again.
                if (log.contains(QStringLiteral("Cannot open display")) && ++refused[i] < 5) {
                    jobs.append(i);
                } else {
                    const bool crashed = status != QProcess::NormalExit;
                    Take_Polar(QDir(dir).filePath(own), log, true, crashed, &(*sections)[i].own);
                    Take_Polar(QDir(dir).filePath(pane), log, false, crashed, &(*sections)[i].pane);
                }
                fill();
            });
            // A session that has not ended in minutes hangs: it gives no lift.
            QTimer::singleShot(300000, p, [p] { p->kill(); });
            p->start(xfoilrun::program(), {});
            p->write(Xfoil_Script(QStringLiteral("s%1.dat").arg(i), own, pane).toLatin1());
            p->closeWriteChannel();
        }
        if (running == 0)
            loop.quit();
    };
    QTimer::singleShot(0, &loop, fill);
    loop.exec();
}

void Print_Verdict(const char* program, const Verdict& v)
{
    std::printf("    %-9s %s\n", program, v.read ? "read" : qPrintable("refused: " + QString(v.why).replace('\n', ' ')));
}

int Usage()
{
    std::fprintf(stderr, "usage: xvfb-run -a airfoil_collection FOLDER [--processes P]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Gsl_Errors_Off();
    QStringList args = app.arguments().mid(1);
    int processes = 4;
    const qsizetype at = args.indexOf(QStringLiteral("--processes"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return Usage();
        processes = std::max(1, args[at + 1].toInt());
        args.remove(at, 2);
    }
    if (args.size() != 1 || !QFileInfo(args[0]).isDir())
        return Usage();
    const QDir folder(args[0]);

    QList<Section> sections;
    AnalysisWorkspace work;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files, QDir::Name))
        sections.append(Open_Everywhere(f.filePath(), work));

    QList<const Section*> alike, refusedAlike, aerolyxRefuses, apart;
    for (const Section& s : sections) {
        if (s.wingloft.read && s.aerolyx.read && s.splinora.read)
            alike.append(&s);
        else if (!s.wingloft.read && s.wingloft == s.aerolyx && s.wingloft == s.splinora)
            refusedAlike.append(&s);
        else
            apart.append(&s);
        if (s.wingloft.read && s.splinora.read && s.readerReads && !s.aerolyx.read)
            aerolyxRefuses.append(&s);
    }
    std::printf("%lld files in %s, opened by wingloft's Airfoils > Import, aerolyx's Files > Open and splinora's "
                "background airfoil\n",
                qlonglong(sections.size()), qPrintable(folder.absolutePath()));
    std::printf("  read alike by all three:    %5lld\n", qlonglong(alike.size()));
    std::printf("  refused alike by all three: %5lld\n", qlonglong(refusedAlike.size()));
    std::printf("  disagreements:              %5lld, of them read and refused by aerolyx's analysis: %lld\n",
                qlonglong(apart.size()), qlonglong(aerolyxRefuses.size()));
    int asked = 0;
    for (const Section& s : sections)
        asked += s.asked ? 1 : 0;
    std::printf("  asked (refused by the points' shape alone, a question in a window): %d\n", asked);
    // Each program's load through the functions it calls, in seconds:
    // the whole folder, the median file and the dearest one.
    const char* programs[3] = {"wingloft's Airfoils > Import", "aerolyx's Files > Open", "splinora's background airfoil"};
    for (size_t k = 0; k < 3; ++k) {
        std::vector<double> each;
        double total = 0;
        const Section* dearest = nullptr;
        for (const Section& s : sections) {
            each.push_back(s.seconds[k]);
            total += s.seconds[k];
            if (!dearest || s.seconds[k] > dearest->seconds[k])
                dearest = &s;
        }
        if (each.empty())
            continue;
        std::nth_element(each.begin(), each.begin() + std::ptrdiff_t(each.size() / 2), each.end());
        std::printf("  %-30s %.3f s in all, median file %.2f ms, dearest %.1f ms (%s)\n", programs[k], total,
                    each[each.size() / 2] * 1e3, dearest->seconds[k] * 1e3, qPrintable(dearest->name));
    }
    if (!apart.isEmpty()) {
        std::printf("\ndisagreements:\n");
        for (const Section* s : apart) {
            std::printf("  %s\n", qPrintable(s->name));
            Print_Verdict("wingloft", s->wingloft);
            Print_Verdict("aerolyx", s->aerolyx);
            Print_Verdict("splinora", s->splinora);
        }
    }
    if (!refusedAlike.isEmpty()) {
        std::printf("\nrefused alike:\n");
        for (const Section* s : refusedAlike)
            std::printf("  %s: %s\n", qPrintable(s->name), qPrintable(QString(s->wingloft.why).replace('\n', ' ')));
    }

    int analysed = 0;
    for (const Section& s : sections)
        analysed += s.aerolyx.read && s.readerReads;
    std::printf("\naerolyx's lift at 0 and 4 degrees against xfoil 6.99's inviscid lift of the same points "
                "(PANE, and the points themselves), where xfoil's two agree within %.2f; %d sections analysed\n",
                kSound, analysed);
    if (xfoilrun::program().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("  not compared: xfoil needs %s\n",
                    xfoilrun::program().isEmpty() ? "to be installed (/usr/bin/xfoil)" : "a display (xvfb-run -a)");
        return 0;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder for xfoil's files\n");
        return 1;
    }
    Run_Xfoil(dir.path(), &sections, processes);

    struct Listed {
        const Section* s;
        size_t angle;
        double by;
    };
    QList<Listed> listed;
    QMap<QString, int> unsound; // why an angle of a section has no sound run, counted
    std::array<int, 4> buckets{}; // sections with a sound run: within 0.02, 0.02-0.05, 0.05-0.10, more
    int compared = 0;
    for (const Section& s : sections) {
        if (!s.aerolyx.read || !s.readerReads)
            continue;
        double worst = -1;
        for (size_t k = 0; k < kAngles.size(); ++k) {
            const double p = s.pane.cl[k], o = s.own.cl[k];
            if (!std::isfinite(p) || !std::isfinite(o)) {
                ++unsound[!std::isfinite(p) ? "PANE: " + s.pane.missing : "own points: " + s.own.missing];
                continue;
            }
            if (std::fabs(p - o) > kSound) {
                ++unsound[QStringLiteral("its two panellings more than %1 apart").arg(kSound)];
                continue;
            }
            const double by = std::min(std::fabs(s.cl[k] - p), std::fabs(s.cl[k] - o));
            worst = std::max(worst, by);
            if (by > kListed)
                listed.append({&s, k, by});
        }
        if (worst < 0)
            continue;
        ++compared;
        ++buckets[worst <= kListed ? 0 : worst <= 0.05 ? 1 : worst <= 0.10 ? 2 : 3];
    }
    std::printf("  sections with a sound xfoil run at 0 or 4 degrees: %d\n", compared);
    for (auto u = unsound.cbegin(); u != unsound.cend(); ++u)
        std::printf("  angles without one, %s: %d\n", qPrintable(u.key()), u.value());
    std::printf("  sections by aerolyx's largest distance from xfoil: within %.2f %d, 0.02-0.05 %d, 0.05-0.10 %d, "
                "more %d\n",
                kListed, buckets[0], buckets[1], buckets[2], buckets[3]);
    int told = 0, toldTrue = 0, toldShort = 0, toldNoFigure = 0;
    for (const Section& s : sections)
        told += s.aerolyx.read && s.readerReads && !s.notice.isEmpty();
    for (const Listed& l : listed) {
        if (l.s->notice.isEmpty())
            continue;
        if (!std::isfinite(l.s->toldBy))
            ++toldNoFigure;
        else if (l.by <= l.s->toldBy)
            ++toldTrue;
        else
            ++toldShort;
    }
    std::printf("  lifts of aerolyx beyond %.2f of both of xfoil's: %lld; told with a figure that reaches the "
                "distance: %d, with one that falls short: %d, with no figure: %d, not told: %lld\n",
                kListed, qlonglong(listed.size()), toldTrue, toldShort, toldNoFigure,
                qlonglong(listed.size()) - toldTrue - toldShort - toldNoFigure);
    std::printf("  sections analysed with a notice: %d\n", told);
    if (!listed.isEmpty()) {
        std::printf("\n%-28s %5s %9s %11s %10s %9s  %s\n", "file", "angle", "aerolyx", "xfoil PANE", "xfoil own",
                    "zero lift", "told");
        for (const Listed& l : listed)
            std::printf("%-28s %5.1f %9.4f %11.4f %10.4f %9.2f  %s\n", qPrintable(l.s->name), kAngles[l.angle],
                        l.s->cl[l.angle], l.s->pane.cl[l.angle], l.s->own.cl[l.angle], l.s->zeroLift,
                        l.s->notice.isEmpty() ? "nothing" : qPrintable(QString(l.s->notice).replace('\n', ' ')));
    }
    return 0;
}
