#pragma once

// Airfoil files as they come from xfoil, from the public airfoil collections
// and from damaged copies, with what every program must make of each: the
// same points or the same refusal. The main program's import, the flow
// analyser's Open and the spline editor's background airfoil each run the
// whole table through their own load path. Header only.
//
// The sections are made by Debian's xfoil in the test run (NACA 2412 and
// 4412 of 160 panels, saved with their name line, and their inviscid
// polars); the rows written from them change the file as the row says. Two
// rows are made by formula: a 12 % section as three columns, and points on
// one straight line. Without xfoil only the formula rows are there.

#include "core/airfoil.h"
#include "tests/common/foilgen.h"
#include "tests/common/xfoilrun.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace airfoilfiletable {

struct Row {
    QString row;
    QString path;
    QString told;            // empty: read; else what the refusal says besides the file's name
    double thickness = 0;    // read: vertical extent of the points in percent of their x extent
    double zeroLift = 0;     // read: xfoil's zero-lift angle of the section, degrees
    bool hasZeroLift = false;
};

// Vertical extent of points in percent of their x extent: the thickness
// every program shows.
inline double extentPercent(const QPolygonF& p)
{
    double xlo = 1e300, xhi = -1e300, ylo = 1e300, yhi = -1e300;
    for (const QPointF& q : p) {
        xlo = std::min(xlo, q.x());
        xhi = std::max(xhi, q.x());
        ylo = std::min(ylo, q.y());
        yhi = std::max(yhi, q.y());
    }
    return (yhi - ylo) / (xhi - xlo) * 100.0;
}

// The points of a file xfoil wrote: every line of two numbers.
inline QPolygonF xfoilPoints(const QStringList& lines)
{
    QPolygonF p;
    for (const QString& line : lines) {
        const QStringList v = line.simplified().split(u' ', Qt::SkipEmptyParts);
        bool okX = false, okY = false;
        const double x = v.value(0).toDouble(&okX), y = v.value(1).toDouble(&okY);
        if (v.size() == 2 && okX && okY)
            p.append(QPointF(x, y));
    }
    return p;
}

inline QString pointLine(const QPointF& p, const QString& separator = QStringLiteral("  "))
{
    return QString::number(p.x(), 'f', 6) + separator + QString::number(p.y(), 'f', 6);
}

// One section as xfoil saved it: its name line, its points and its
// zero-lift angle.
struct Section {
    QString name;
    QStringList pointLines; // as xfoil wrote them
    QPolygonF points;
    double zeroLift = 0;
};

inline bool makeSection(const QString& dir, const QString& naca, Section* out)
{
    xfoilrun::Session s;
    s.naca = naca;
    s.named = true;
    s.points = {160};
    if (!xfoilrun::run(dir, s))
        return false;
    QFile f(QDir(dir).filePath(xfoilrun::fileName(s, 160)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    out->name = lines.takeFirst();
    out->pointLines = lines;
    out->points = xfoilPoints(lines);
    out->zeroLift = xfoilrun::zeroLiftAngle(xfoilrun::readPolar(QDir(dir).filePath(xfoilrun::polarName(s))));
    return out->points.size() == 160 && std::isfinite(out->zeroLift);
}

// Writes the files into dir and returns the table.
inline QList<Row> rows(const QString& dir)
{
    QList<Row> all;
    const auto write = [&dir](const QString& name, const QString& text) { return foilgen::writeFile(dir, name, text); };
    const auto read = [&](const QString& row, const QString& path, const QPolygonF& points, double zeroLift,
                          bool hasZeroLift = true) {
        all.append({row, path, QString(), extentPercent(points), zeroLift, hasZeroLift});
    };
    const auto refused = [&](const QString& row, const QString& path, const QString& told) {
        all.append({row, path, told, 0, 0, false});
    };

    // Three columns x, y1, y2 of a 12 % section, 1500 stations: read whole.
    {
        QList<double> x, up, low;
        for (double s : foilgen::stations(1500)) {
            x.append(s);
            up.append(foilgen::halfThickness(s, 0.12));
            low.append(-foilgen::halfThickness(s, 0.12));
        }
        foilgen::Format f;
        f.name = QStringLiteral("NACA 0012, three columns");
        QPolygonF points;
        for (int i = 0; i < x.size(); ++i)
            points << QPointF(x[i], up[i]) << QPointF(x[i], low[i]);
        read(QStringLiteral("three columns, 1500 lines"), write("threecolumns.dat", foilgen::threeColumnTable(x, up, low, f)),
             points, 0.0);
    }
    // 51 points on one straight line.
    {
        QString text = QStringLiteral("a line\n");
        for (int i = 0; i <= 50; ++i)
            text += pointLine(QPointF(1.0 - i / 50.0, 0.02 * (1.0 - i / 50.0))) + u'\n';
        refused(QStringLiteral("51 points on a line"), write("line.dat", text),
                QStringLiteral("The points lie on one straight line: they enclose no airfoil."));
    }

    Section s2412, s4412;
    if (!makeSection(dir, QStringLiteral("2412"), &s2412) || !makeSection(dir, QStringLiteral("4412"), &s4412))
        return all;
    const auto table = [](const QString& name, const QStringList& points) {
        return (name.isNull() ? QString() : name + u'\n') + points.join(u'\n') + u'\n';
    };

    read(QStringLiteral("NACA 2412 as xfoil saves it"), write("naca2412.dat", table(s2412.name, s2412.pointLines)),
         s2412.points, s2412.zeroLift);

    // Lines 2-11 begin with a letter.
    {
        QStringList lettered = s4412.pointLines;
        for (int i = 0; i < 10; ++i)
            lettered[i] = QStringLiteral("x") + lettered[i].trimmed();
        refused(QStringLiteral("lines 2-11 begin with a letter"), write("lettered.dat", table(s4412.name, lettered)),
                QStringLiteral("Line 2 (\"%1\") is not two numbers, x and y.").arg(lettered[0].simplified()));
    }
    // The first side only, cut at the nose.
    refused(QStringLiteral("first side only"), write("firstside.dat", table(s4412.name, s4412.pointLines.mid(0, 80))),
            QStringLiteral("The points do not run from a trailing edge round a nose and back: the last point, line 81, "
                           "lies at 0.0 % of the chord, not at the trailing edge. One side is missing or cut short."));
    // Name lines of one number, or of words beginning with one; a second
    // heading line.
    for (const QString& name : {QStringLiteral("4412"), QStringLiteral("0012"), QStringLiteral("23012"),
                                QStringLiteral("64-212")})
        read(QStringLiteral("name line %1").arg(name), write("name" + name + ".dat", table(name, s4412.pointLines)),
             s4412.points, s4412.zeroLift);
    read(QStringLiteral("second heading line 160 points"),
         write("heading.dat", table(s4412.name + QStringLiteral("\n160 points"), s4412.pointLines)), s4412.points,
         s4412.zeroLift);
    // A name line of numbers over another section: the name, never a point.
    for (const QString& name : {QStringLiteral("4415 15"), QStringLiteral("2412 160")})
        read(QStringLiteral("NACA 2412 named %1").arg(name),
             write(QString(name).replace(u' ', u'_') + ".dat", table(name, s2412.pointLines)), s2412.points,
             s2412.zeroLift);

    // The two-surface layout: counts, blank lines, each side from the
    // leading edge; and the same without the count line.
    {
        int nose = 0;
        for (int i = 1; i < s2412.points.size(); ++i)
            if (s2412.points[i].x() < s2412.points[nose].x())
                nose = i;
        QStringList upper, lower;
        for (int i = nose; i >= 0; --i)
            upper << pointLine(s2412.points[i]);
        for (int i = nose; i < s2412.points.size(); ++i)
            lower << pointLine(s2412.points[i]);
        const QString sides = QStringLiteral("\n") + upper.join(u'\n') + QStringLiteral("\n\n") + lower.join(u'\n') + u'\n';
        read(QStringLiteral("two-surface layout"),
             write("twosurface.dat",
                   s2412.name + QStringLiteral("\n%1.       %2.\n").arg(upper.size()).arg(lower.size()) + sides),
             s2412.points, s2412.zeroLift);
        read(QStringLiteral("two sides parted by a blank line"), write("twosides.dat", s2412.name + u'\n' + sides),
             s2412.points, s2412.zeroLift);
    }
    // The whole table written twice.
    refused(QStringLiteral("table written twice"),
            write("twice.dat", table(s2412.name, s2412.pointLines + s2412.pointLines)),
            QStringLiteral("The points go round the nose 2 times, where an airfoil goes round it once: the table seems "
                           "to be written more than once, the second time from line 162."));
    // A comma and a blank between x and y.
    {
        QStringList commas;
        for (const QPointF& p : s2412.points)
            commas << pointLine(p, QStringLiteral(", "));
        read(QStringLiteral("comma and blank between x and y"), write("commas.dat", table(s2412.name, commas)),
             s2412.points, s2412.zeroLift);
    }
    // Line ends of old Mac files: a carriage return alone.
    read(QStringLiteral("carriage returns alone"),
         write("mac.dat", table(s2412.name, s2412.pointLines).replace(u'\n', u'\r')), s2412.points, s2412.zeroLift);
    return all;
}

// The table as the data of a test function, its files written into dir:
// the columns path, told, thickness and zeroLift, a row a file. False when
// the sections could not be made (no xfoil): the caller skips.
inline bool addTestData(const QString& dir)
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("told");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("zeroLift");
    if (!QDir().mkpath(dir))
        return false;
    const QList<Row> all = rows(dir);
    for (const Row& r : all)
        QTest::newRow(qPrintable(r.row)) << r.path << r.told << r.thickness << r.zeroLift;
    return all.size() > 2;
}

} // namespace airfoilfiletable
