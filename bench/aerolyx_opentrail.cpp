// How close the figure aerolyx states for a section with an open trailing
// edge lies to the lift it really misses: every file of the folders given
// whose trailing edge is open (its first and last point apart by more than
// a thousandth of the chord) is analysed as aerolyx's Open analyses it, and
// by Debian's xfoil (inviscid, the points as listed and panelled anew, at
// 0, 4 and 8 degrees). Where xfoil's two solutions agree within 0.01, the
// distance between the lifts is the real one. Prints a line a file (the
// opening, the figure stated or "-", the real distance) and how many of
// the notices that state a figure state no more than three times the real
// distance; a file whose lift lies 0.02 or more from xfoil's and whose
// notice does not say that the lift may differ is marked UNTOLD, and
// counted.
//
//   aerolyx_opentrail <folder>...

#include "apps/aerolyx/calc/airfoilprep.h"
#include "core/airfoil.h"
#include "tests/common/xfoilrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace aerolyx;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList files;
    for (const QString& a : app.arguments().mid(1)) {
        if (QFileInfo(a).isDir())
            for (const QString& f : QDir(a).entryList(QDir::Files, QDir::Name))
                files << QDir(a).filePath(f);
        else
            files << a;
    }
    QTemporaryDir dir;
    AnalysisWorkspace work;
    Prepare_Analysis(work);
    int stating = 0, close = 0, open = 0, told = 0, far = 0, untold = 0;
    const QList<double> alphas = {0.0, 4.0, 8.0};
    for (const QString& path : std::as_const(files)) {
        const QPolygonF points = Read_Airfoil_File(path);
        if (points.size() < 3)
            continue;
        const double chord = points.boundingRect().width();
        const double gap = QLineF(points.first(), points.last()).length() / chord;
        if (!(gap > 0.001))
            continue;
        auto d = std::make_unique<myData>();
        QString why;
        if (!Load_Airfoil(d.get(), path, &why, work))
            continue;
        ++open;
        QFile section(dir.filePath("section.dat"));
        if (!section.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        section.write(xfoilrun::sectionFile(points));
        section.close();
        QString log;
        if (!xfoilrun::runFileAsListed(dir.path(), "section.dat", "listed.pol", alphas, &log)
            || !xfoilrun::runFile(dir.path(), "section.dat", "panelled.pol", alphas, &log))
            continue;
        const QList<xfoilrun::PolarPoint> listed = xfoilrun::readPolar(dir.filePath("listed.pol"));
        const QList<xfoilrun::PolarPoint> panelled = xfoilrun::readPolar(dir.filePath("panelled.pol"));
        double real = -1;
        for (const xfoilrun::PolarPoint& a : listed)
            for (const xfoilrun::PolarPoint& b : panelled) {
                if (a.alpha != b.alpha || std::fabs(a.cl - b.cl) > 0.01)
                    continue;
                const double cl = 8.0 * M_PI * d->mapScale * std::sin(a.alpha * M_PI / 180.0 - d->zeroLiftAngle);
                real = std::max(real, std::min(std::fabs(cl - a.cl), std::fabs(cl - b.cl)));
            }
        const bool states = !d->notice.isEmpty() && std::isfinite(d->liftUncertainty) && d->liftUncertainty > 0;
        told += !d->notice.isEmpty();
        const bool mayDiffer = d->notice.contains(QLatin1String("may differ"));
        far += real >= 0.02;
        untold += real >= 0.02 && !mayDiffer;
        if (states && real >= 0) {
            ++stating;
            close += d->liftUncertainty <= 3.0 * real;
        }
        std::printf("%-32s open %.3f %%  stated %s  real %s  may differ %s%s%s\n",
                    qPrintable(QFileInfo(path).fileName()), 100 * gap,
                    states ? qPrintable(QString::number(d->liftUncertainty, 'f', 2)) : "-",
                    real >= 0 ? qPrintable(QString::number(real, 'f', 4)) : "(xfoil unsettled)", mayDiffer ? "yes" : "no",
                    states && real >= 0 && d->liftUncertainty < real ? "  BELOW" : "",
                    real >= 0.02 && !mayDiffer ? "  UNTOLD" : "");
        std::fflush(stdout);
    }
    std::printf("open trailing edges analysed %d, notices %d, stating a figure against a settled xfoil %d, of them "
                "within three times the real distance %d; lift 0.02 or more from xfoil's %d, of them without a word "
                "that it may differ %d\n",
                open, told, stating, close, far, untold);
    return 0;
}
