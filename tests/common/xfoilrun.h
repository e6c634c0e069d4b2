#pragma once

// Airfoil files and inviscid polars made by Debian's xfoil, for tests and
// benchmarks that compare against what that tool writes. Header only.
//
// xfoil is driven through its standard input. It opens a graphics window
// even when nothing is plotted, so it needs an X display: the one the test
// run provides, else a virtual one started by xvfb-run (with the X fonts of
// xfonts-base installed).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPolygonF>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace xfoilrun {

// Points as xfoil is given them: a name line, then the points
// counter-clockwise (from the trailing edge over the upper side), x from 0
// to 1, neither turned nor sheared.
inline QByteArray sectionFile(QPolygonF p)
{
    double lo = 1e300, hi = -1e300;
    for (const QPointF& q : p) {
        lo = std::min(lo, q.x());
        hi = std::max(hi, q.x());
    }
    double twiceArea = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF &a = p[i], &b = p[(i + 1) % p.size()];
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    if (twiceArea < 0)
        std::reverse(p.begin(), p.end());
    QByteArray text = "section\n";
    for (const QPointF& q : p)
        text += QByteArray::number((q.x() - lo) / (hi - lo), 'g', 10) + ' '
                + QByteArray::number(q.y() / (hi - lo), 'g', 10) + '\n';
    return text;
}

// Debian's xfoil, which the set-up installs; another one on the PATH only
// where that is missing. Empty when there is none.
inline QString program()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/xfoil")))
        return QStringLiteral("/usr/bin/xfoil");
    return QStandardPaths::findExecutable(QStringLiteral("xfoil"));
}

// What one session makes of a section: airfoil files at the given panel
// counts, then an inviscid polar at the last of them.
struct Session {
    QString naca = QStringLiteral("2412");   // 4- or 5-digit designation
    bool closedTe = false;                   // xfoil's sections have a blunt trailing edge
    QList<int> points = {160};               // panel counts of the saved files; the polar uses the last
    QList<double> alphas = {0.0, 4.0, 8.0};
    bool named = false; // the files start with the section's name line (SAVE), else they hold points only (PSAV)
};

// File name of the airfoil a session saves at count points.
inline QString fileName(const Session& s, int points)
{
    return QStringLiteral("%1_%2_%3.dat").arg(s.naca, s.closedTe ? QStringLiteral("closed") : QStringLiteral("blunt"))
        .arg(points);
}

inline QString polarName(const Session& s)
{
    return QStringLiteral("%1_%2.pol").arg(s.naca, s.closedTe ? QStringLiteral("closed") : QStringLiteral("blunt"));
}

// The commands of a session, as typed at xfoil's prompts.
inline QString script(const Session& s)
{
    QString c = QStringLiteral("NACA %1\n").arg(s.naca);
    if (s.closedTe) // close the gap, blending over 80 % of the chord
        c += QStringLiteral("GDES\nTGAP\n0\n0.8\nX\n\n");
    for (int n : s.points)
        c += QStringLiteral("PPAR\nN\n%1\n\n\n%2 %3\n")
                 .arg(n)
                 .arg(s.named ? QStringLiteral("SAVE") : QStringLiteral("PSAV"), fileName(s, n));
    c += QStringLiteral("OPER\nPACC\n%1\n\n").arg(polarName(s));
    for (double a : s.alphas)
        c += QStringLiteral("ALFA %1\n").arg(a);
    c += QStringLiteral("PACC\n\nQUIT\n");
    return c;
}

namespace detail {
inline bool runOnce(const QString& dir, const QString& prog, const QStringList& args, const QString& input,
                    QString* log)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(prog, args);
    if (!p.waitForStarted(-1))
        return false;
    p.write(input.toLatin1());
    p.closeWriteChannel();
    // The input ends where the script does: xfoil at a prompt the script did
    // not expect reads the end of its input and stops, so the session ends
    // in any case.
    p.waitForFinished(-1);
    const QString said = QString::fromLocal8Bit(p.readAll());
    if (log)
        *log += said;
    // xfoil opens its window at the first plot, after it has begun the
    // polar's file: where the display cannot be reached then (a display
    // busy with other test programs) it ends there, leaving a polar with
    // its heading and no point. That session did not run.
    return p.exitStatus() == QProcess::NormalExit && !said.contains(QLatin1String("Cannot open display"));
}
} // namespace detail

// Runs the script in dir on the display of the test run, else under
// xvfb-run; true when complete() holds after it. clear() removes what an
// earlier run left.
template <typename Complete, typename Clear>
inline bool runScript(const QString& dir, const QString& input, Complete complete, Clear clear, QString* log)
{
    const QString xfoil = program();
    if (xfoil.isEmpty())
        return false;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        clear();
        if (detail::runOnce(dir, xfoil, {}, input, log) && complete())
            return true;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        return false;
    clear();
    return detail::runOnce(dir, xvfb, {QStringLiteral("-a"), xfoil}, input, log) && complete();
}

// Runs one session in dir; true when every file it should save is there.
inline bool run(const QString& dir, const Session& s, QString* log = nullptr)
{
    const auto complete = [&] {
        for (int n : s.points)
            if (!QFileInfo::exists(QDir(dir).filePath(fileName(s, n))))
                return false;
        return QFileInfo::exists(QDir(dir).filePath(polarName(s)));
    };
    const auto clear = [&] {
        for (int n : s.points)
            QFile::remove(QDir(dir).filePath(fileName(s, n)));
        QFile::remove(QDir(dir).filePath(polarName(s)));
    };
    return runScript(dir, script(s), complete, clear, log);
}

namespace detail {
inline bool runLoaded(const QString& dir, const QString& file, const QString& polar, const QList<double>& alphas,
                      bool repanel, QString* log)
{
    QString c = QStringLiteral("LOAD %1\n%2OPER\nPACC\n%3\n\n")
                    .arg(file, repanel ? QStringLiteral("PANE\n") : QString(), polar);
    for (double a : alphas)
        c += QStringLiteral("ALFA %1\n").arg(a);
    c += QStringLiteral("PACC\n\nQUIT\n");
    const QString path = QDir(dir).filePath(polar);
    return runScript(dir, c, [&] { return QFileInfo::exists(path); }, [&] { QFile::remove(path); }, log);
}
} // namespace detail

// The inviscid polar of an airfoil file in dir (a name line, then the
// points from the trailing edge round the nose and back), as xfoil loads
// it and panels it anew at its 160 default panels; written to polar in dir.
inline bool runFile(const QString& dir, const QString& file, const QString& polar,
                    const QList<double>& alphas = {0.0, 4.0}, QString* log = nullptr)
{
    return detail::runLoaded(dir, file, polar, alphas, true, log);
}

// The same with the file's own points as xfoil's panels. Where the two
// polars disagree, xfoil's own solution of the section is not settled.
inline bool runFileAsListed(const QString& dir, const QString& file, const QString& polar,
                            const QList<double>& alphas = {0.0, 4.0}, QString* log = nullptr)
{
    return detail::runLoaded(dir, file, polar, alphas, false, log);
}

// One line of a polar file.
struct PolarPoint {
    double alpha = 0, cl = 0, cm = 0;
};

// The points of a polar file that xfoil's PACC wrote, in file order.
inline QList<PolarPoint> readPolar(const QString& path)
{
    QList<PolarPoint> points;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    QTextStream in(&f);
    bool table = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().startsWith(QStringLiteral("------"))) {
            table = true;
            continue;
        }
        const QStringList v = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (!table || v.size() < 5)
            continue;
        points.append({v[0].toDouble(), v[1].toDouble(), v[4].toDouble()});
    }
    return points;
}

// The zero-lift angle of a polar, by the straight line through its first
// two points (degrees).
inline double zeroLiftAngle(const QList<PolarPoint>& polar)
{
    if (polar.size() < 2)
        return std::nan("");
    const double slope = (polar[1].cl - polar[0].cl) / (polar[1].alpha - polar[0].alpha);
    return polar[0].alpha - polar[0].cl / slope;
}

} // namespace xfoilrun
