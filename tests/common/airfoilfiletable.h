#pragma once

// Airfoil files as they come from xfoil, from the public airfoil collections
// and from damaged copies, with what every program must make of each: the
// same points or the same refusal. The main program's import, the flow
// analyser's Open and the spline editor's background airfoil each run the
// whole table through their own load path. Header only.
//
// The sections are made by Debian's xfoil in the test run (NACA 2412 and
// 4412 of 160 panels, saved with their name line, and their inviscid
// polars); the rows written from them change the file as the row says: a
// point damaged (a digit slipped, x and y swapped, a spike beside the
// trailing edge, a letter before the first point), a side mirrored or run
// back along itself, the same points listed another way (the other way
// round, closed, with a comment or the author's notes after them, one side
// shorter, after the domain box of the MSES layout). The rows made by
// formula are there without xfoil too: a 12 % section as three columns from
// the nose and from the trailing edge, whole and cut short; a coarse table
// whose sharp trailing edge lies 4 % of the chord behind its neighbours;
// points on one straight line.

#include "core/airfoil.h"
#include "tests/common/foilgen.h"
#include "tests/common/publishedtables.h"
#include "tests/common/xfoilrun.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace airfoilfiletable {

struct Row {
    QString row;
    QString path;
    QString told;            // empty: read; else what the refusal says besides the file's name (Told)
    double thickness = 0;    // read: vertical extent of the points in percent of their x extent
    double zeroLift = std::numeric_limits<double>::quiet_NaN(); // read: xfoil's zero-lift angle, degrees; NaN: none
};

// Whether a refusal says what a row tells: the row's text, in which "…"
// stands for a figure the table does not foresee (how far a point lies off
// the contour).
inline bool Told(const QString& why, const QString& told)
{
    const qsizetype gap = told.indexOf(QChar(0x2026));
    if (gap < 0)
        return why == told;
    const QString before = told.left(gap), after = told.mid(gap + 1);
    return why.size() >= before.size() + after.size() && why.startsWith(before) && why.endsWith(after);
}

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

// The file a section of 160 points makes: its name line, then one point a
// line (line 2 is the first point, line k + 2 point k).
inline QString tableOf(const QString& name, const QStringList& points)
{
    return (name.isNull() ? QString() : name + u'\n') + points.join(u'\n') + u'\n';
}

// A number as the contour check shows a point's coordinate.
inline QString shown(double v)
{
    return QString::number(v, 'g', 6);
}

// Where along the chord (in percent, one decimal) the stretches a-b and c-d
// cross, the chord running from the least x to the largest of points.
inline QString crossingPercent(const QPolygonF& points, QPointF a, QPointF b, QPointF c, QPointF d)
{
    const QPointF r = b - a, q = d - c;
    const double t = ((c.x() - a.x()) * q.y() - (c.y() - a.y()) * q.x()) / (r.x() * q.y() - r.y() * q.x());
    double lo = 1e300, hi = -1e300;
    for (const QPointF& p : points) {
        lo = std::min(lo, p.x());
        hi = std::max(hi, p.x());
    }
    return QString::number((a.x() + t * r.x() - lo) / (hi - lo) * 100.0, 'f', 1);
}

// Writes the files into dir and returns the table; the rows made from
// xfoil's sections only where xfoil made them.
inline QList<Row> rows(const QString& dir)
{
    QList<Row> all;
    const auto write = [&dir](const QString& name, const QString& text) { return foilgen::writeFile(dir, name, text); };
    const auto read = [&](const QString& row, const QString& path, const QPolygonF& points,
                          double zeroLift = std::numeric_limits<double>::quiet_NaN()) {
        all.append({row, path, QString(), extentPercent(points), zeroLift});
    };
    const auto refused = [&](const QString& row, const QString& path, const QString& told) {
        all.append({row, path, told, 0, std::numeric_limits<double>::quiet_NaN()});
    };

    // Three columns x, y1, y2 of a 12 % section, 1500 stations, x from the
    // nose and from the trailing edge: read whole, the same points.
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
        std::reverse(x.begin(), x.end());
        std::reverse(up.begin(), up.end());
        std::reverse(low.begin(), low.end());
        read(QStringLiteral("three columns from the trailing edge"),
             write("threecolumnste.dat", foilgen::threeColumnTable(x, up, low, f)), points, 0.0);
    }
    // 51 points on one straight line.
    {
        QString text = QStringLiteral("a line\n");
        for (int i = 0; i <= 50; ++i)
            text += pointLine(QPointF(1.0 - i / 50.0, 0.02 * (1.0 - i / 50.0))) + u'\n';
        refused(QStringLiteral("51 points on a line"), write("line.dat", text),
                QStringLiteral("The points lie on one straight line: they enclose no airfoil."));
    }

    // Three columns of a 12 % section at 61 stations, cut short as a
    // download cut short leaves the file: after 40, 30, 15, 5 and 3 rows
    // from the nose, and after 40 rows from the trailing edge, the nose
    // lost. Where the table ends the sides are as far apart as the section
    // is thick there: no trailing edge, and no nose.
    {
        QList<double> x, up, low;
        for (double s : foilgen::stations(61)) {
            x.append(s);
            up.append(0.08 * s * (1 - s) + foilgen::halfThickness(s, 0.12));
            low.append(0.08 * s * (1 - s) - foilgen::halfThickness(s, 0.12));
        }
        foilgen::Format f;
        f.name = QStringLiteral("three columns, cut short");
        const auto cutShort = [](int line) {
            return QStringLiteral("The points do not run from a trailing edge round a nose and back: the table of "
                                  "three columns ends at line %1 with its two sides \u2026 % of the chord apart, at "
                                  "neither a nose nor a trailing edge. Its sides are cut short.")
                .arg(line);
        };
        for (const int kept : {40, 30, 15, 5, 3})
            refused(QStringLiteral("three columns cut after %1 of 61 rows").arg(kept),
                    write(QStringLiteral("threecut%1.dat").arg(kept),
                          foilgen::threeColumnTable(x.mid(0, kept), up.mid(0, kept), low.mid(0, kept), f)),
                    cutShort(kept + 1));
        std::reverse(x.begin(), x.end());
        std::reverse(up.begin(), up.end());
        std::reverse(low.begin(), low.end());
        refused(QStringLiteral("three columns from the trailing edge cut after 40 of 61 rows"),
                write("threecutte.dat", foilgen::threeColumnTable(x.mid(0, 40), up.mid(0, 40), low.mid(0, 40), f)),
                cutShort(41));
    }
    // A coarse table of a sharp trailing edge, 119 points: the edge at
    // (1, 0.0007), first and last, the points beside it 4 % of the chord
    // ahead, where both sides run to it.
    {
        QPolygonF upper, lower;
        for (double s : foilgen::stations(59)) {
            const double x = 0.96 * s, camber = 0.08 * x * (1 - x), half = foilgen::halfThickness(x, 0.12);
            upper.prepend(QPointF(x, camber + half));
            lower.append(QPointF(x, camber - half));
        }
        const QPolygonF points = QPolygonF{QPointF(1, 0.0007)} + upper + lower.mid(1) + QPolygonF{QPointF(1, 0.0007)};
        QString text = QStringLiteral("coarse, sharp trailing edge\n");
        QPolygonF written;
        for (const QPointF& q : points) {
            text += QString::number(q.x(), 'f', 5) + u' ' + QString::number(q.y(), 'f', 5) + u'\n';
            written.append(QPointF(QString::number(q.x(), 'f', 5).toDouble(), QString::number(q.y(), 'f', 5).toDouble()));
        }
        read(QStringLiteral("coarse table, sharp trailing edge 4 % behind its neighbours"), write("coarsete.dat", text),
             written);
    }

    // Published files (publishedtables.h) damaged over neighbouring lines:
    // each refused naming its first and last line, the figure how far off
    // left open. Two y values of the Clark Y retyped with the decimal point
    // one place right; NACA 0011 with two lines beside the nose raised 20 %
    // of the chord; the point beside the trailing edge of the coarse GOE 398
    // raised 5 % and 20 %; five of its lines with the point slipped; the
    // trailing edge of the Clark Y hooked up 10 % (both its lines named);
    // the five lines after the first trailing edge point of the SD7037
    // slipped, of which the first, beside the edge, hardly moves: all five
    // are named, the block the contour leaves and comes back to, with the
    // step it leaves the other points' curve by.
    {
        using publishedtables::Kind;
        const publishedtables::Table clarky = publishedtables::load(QStringLiteral("clarky.dat"));
        const publishedtables::Table naca0011 = publishedtables::load(QStringLiteral("naca0011.dat"));
        const publishedtables::Table goe398 = publishedtables::load(QStringLiteral("goe398.dat"));
        const auto at = [](const publishedtables::Table& t, int line) { return int(t.pointLine.indexOf(line - 1)); };
        const auto stretch = [](const publishedtables::Damaged& d) {
            return QStringLiteral("The points of %1lie off the contour, up to \u2026 % of the chord away from the curve "
                                  "through the points before and after them: numbers written wrong?")
                .arg(publishedtables::linesNamed(d.firstLine, d.lastLine));
        };
        const auto damagedRow = [&](const publishedtables::Damaged& d, const QString& file, const QString& told) {
            refused(d.row, write(file, d.text), told);
        };
        if (clarky.points.size() == 121 && naca0011.points.size() == 69 && goe398.points.size() == 33) {
            const publishedtables::Damaged slipped = publishedtables::damaged(clarky, at(clarky, 26), at(clarky, 27), Kind::Slipped);
            damagedRow(slipped, QStringLiteral("clarkyslipped.dat"), stretch(slipped));
            const publishedtables::Damaged raised =
                publishedtables::damaged(naca0011, at(naca0011, 34), at(naca0011, 35), Kind::Raised, 0.2);
            damagedRow(raised, QStringLiteral("naca0011raised.dat"), stretch(raised));
            for (const double by : {0.05, 0.2}) {
                const publishedtables::Damaged beside = publishedtables::damaged(goe398, 1, 1, Kind::Raised, by);
                damagedRow(beside, QStringLiteral("goe398te%1.dat").arg(by * 100),
                           QStringLiteral("The point of line 3 (0.95, %1) lies off the contour, \u2026 % of the chord "
                                          "away from the curve through the points beside it: a number written wrong?")
                               .arg(shown(0.0146 + by)));
            }
            const publishedtables::Damaged five = publishedtables::damaged(goe398, at(goe398, 8), at(goe398, 12), Kind::Slipped);
            damagedRow(five, QStringLiteral("goe398slipped.dat"), stretch(five));
            const publishedtables::Table sd7037 = publishedtables::load(QStringLiteral("sd7037.dat"));
            if (sd7037.points.size() == 61) {
                const publishedtables::Damaged tail = publishedtables::damaged(sd7037, 1, 5, Kind::Slipped);
                refused(tail.row, write(QStringLiteral("sd7037slipped.dat"), tail.text),
                        stretch(tail) + QStringLiteral(" The contour steps off their curve from line 7 to line 8."));
            }
            refused(QStringLiteral("clarky.dat, the trailing edge hooked up 10 %"),
                    write(QStringLiteral("clarkyhook.dat"), publishedtables::tailMoved(clarky, 0, 0.1)),
                    QStringLiteral("The points of lines 2 and 122, where the contour ends at its trailing edge, lie off "
                                   "the contour, up to \u2026 % of the chord away from the curves of the sides they end: "
                                   "numbers written wrong?"));
        }
        // The Eppler 395 followed by a table of ten Reynolds numbers: refused
        // naming them and the airfoil's own extent.
        const publishedtables::Table e395 = publishedtables::load(QStringLiteral("e395.dat"));
        if (e395.points.size() > 60) {
            QString reynolds;
            for (int k = 1; k <= 10; ++k)
                reynolds += QStringLiteral("%1 %2\n").arg(k * 100000).arg(0.01 * (k - 1));
            const int after = int(e395.lines.size()) + 1;
            refused(QStringLiteral("e395.dat followed by ten Reynolds numbers"),
                    write(QStringLiteral("e395reynolds.dat"), e395.lines.join(u'\n') + u'\n' + reynolds),
                    QStringLiteral("The points of lines %1 to %2 lie far outside the other points, which lie within x 0 "
                                   ".. 1 and y -0.0275 .. 0.1091.")
                        .arg(after)
                        .arg(after + 9));
        }
    }
    // NACA 0012 as two blocks from the nose, 66 points each, after a count
    // line that parts them otherwise; the contour with a third column of
    // zeros.
    {
        QStringList upper, lower, zeros;
        for (const double x : foilgen::stations(66)) {
            upper << pointLine(QPointF(x, foilgen::halfThickness(x, 0.12)));
            lower << pointLine(QPointF(x, -foilgen::halfThickness(x, 0.12)));
        }
        refused(QStringLiteral("two blocks, the count line wrong"),
                write(QStringLiteral("countswrong.dat"), QStringLiteral("NACA 0012 AIRFOILS\n       65.       67.\n\n")
                                                             + upper.join(u'\n') + QStringLiteral("\n\n")
                                                             + lower.join(u'\n') + u'\n'),
                QStringLiteral("Line 2 (\"65. 67.\") gives the point counts of the two sides, 65 and 67, but the sides "
                               "below it hold 66 and 66 points."));
        for (qsizetype k = upper.size() - 1; k >= 0; --k)
            zeros << upper[k] + QStringLiteral("  0.000000");
        for (qsizetype k = 1; k < lower.size(); ++k)
            zeros << lower[k] + QStringLiteral("  0.000000");
        refused(QStringLiteral("a third column of zeros"),
                write(QStringLiteral("zeros.dat"), QStringLiteral("NACA 0012\n") + zeros.join(u'\n') + u'\n'),
                QStringLiteral("The lines hold three numbers, x, y and y2, one station a line, but x runs to the nose "
                               "at line 67 and back: its first two numbers are the whole contour, and the third column "
                               "is no second side."));
    }

    Section s2412, s4412;
    if (!makeSection(dir, QStringLiteral("2412"), &s2412) || !makeSection(dir, QStringLiteral("4412"), &s4412))
        return all;
    const auto table = tableOf;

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
    // The author's notes after the table: figures with their names, a
    // date, figures in words and brackets, an edit of a point.
    read(QStringLiteral("notes after the table"),
         write("notes.dat", table(s2412.name, s2412.pointLines
                                                  + QStringList{"", QStringLiteral("W\u00f6lbungsr\u00fccklage(xf): 48.43 %"),
                                                                "Momentenbeiwert(cm0): -0.091", "25/09/2007",
                                                                "with Re numbers from 400,000 and more.", "(15%)",
                                                                "0.12048 -0.03012->030119"})),
         s2412.points, s2412.zeroLift);
    // The layout of the MSES programs: the name, then the box of their flow
    // domain, then the contour.
    read(QStringLiteral("MSES layout, the domain box on line 2"),
         write("mses.dat", table(s2412.name + QStringLiteral("\n   -2.000       3.000      -2.646       3.454"),
                                 s2412.pointLines)),
         s2412.points, s2412.zeroLift);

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

    // The same points listed as other files list them: from the lower
    // trailing edge (clockwise), closed by the first point written again,
    // with a line of words after the table.
    {
        QStringList clockwise = s2412.pointLines;
        std::reverse(clockwise.begin(), clockwise.end());
        read(QStringLiteral("NACA 2412 from the lower trailing edge"), write("clockwise.dat", table(s2412.name, clockwise)),
             s2412.points, s2412.zeroLift);
        read(QStringLiteral("closed: the first point again at the end"),
             write("closed.dat", table(s4412.name, s4412.pointLines + QStringList{s4412.pointLines.first()})),
             s4412.points, s4412.zeroLift);
        read(QStringLiteral("END after the table"), write("end.dat", table(s2412.name, s2412.pointLines + QStringList{"END"})),
             s2412.points, s2412.zeroLift);
        read(QStringLiteral("a remark after the table"),
             write("remark.dat", table(s2412.name, s2412.pointLines + QStringList{"", "# made by hand"})), s2412.points,
             s2412.zeroLift);
        // The lower side ending at x = 0.98, listed from there: the upper
        // trailing edge stays.
        QStringList shorter;
        QPolygonF kept;
        for (int i = 0; i < s4412.points.size(); ++i) {
            const bool lower = i > s4412.points.size() / 2;
            if (lower && s4412.points[i].x() > 0.98)
                continue;
            shorter.prepend(s4412.pointLines[i]);
            kept.append(s4412.points[i]);
        }
        read(QStringLiteral("NACA 4412, lower side cut at x = 0.98, from there"),
             write("shorterlower.dat", table(s4412.name, shorter)), kept);
    }

    // One point damaged: a digit slipped (0.2248 for 0.0248), by more; a
    // spike beside the trailing edge; x and y swapped; a letter and a blank
    // before the first point. Each refused naming its line.
    const QPolygonF& q = s4412.points;
    const auto damaged = [&](const QString& row, const QString& file, int point, QPointF to, const QString& told) {
        QStringList lines = s4412.pointLines;
        lines[point] = pointLine(to);
        refused(row, write(file, table(s4412.name, lines)), told);
    };
    const auto offContour = [](int point, QPointF at) {
        return QStringLiteral("The point of line %1 (%2, %3) lies off the contour, \u2026 % of the chord away from the "
                              "curve through the points beside it: a number written wrong?")
            .arg(point + 2)
            .arg(shown(at.x()), shown(at.y()));
    };
    int slipped = 0; // the point of y 0.0248, on the upper side near the nose
    for (int i = 0; i < q.size() / 2; ++i)
        if (std::fabs(q[i].y() - 0.0248) < std::fabs(q[slipped].y() - 0.0248))
            slipped = i;
    for (const double by : {0.2, 0.5, 0.95}) {
        const QPointF to(std::round(q[slipped].x() * 1e6) / 1e6, std::round((q[slipped].y() + by) * 1e6) / 1e6);
        damaged(QStringLiteral("NACA 4412, line %1 raised by %2 chord").arg(slipped + 2).arg(by),
                QStringLiteral("raised%1.dat").arg(by), slipped, to, offContour(slipped, to));
    }
    // (A spike on the lower side beside the trailing edge, raised across
    // the upper side, makes the contour cross itself there: the point is
    // named, then the crossing of its stretch, and no question is asked.)
    for (const int point : {1, 2, 3, 156, 157, 158}) {
        const QPointF to(std::round(q[point].x() * 1e6) / 1e6, std::round((q[point].y() + 0.2) * 1e6) / 1e6);
        const bool across = point == 156 || point == 157;
        damaged(QStringLiteral("NACA 4412, a spike on line %1").arg(point + 2), QStringLiteral("spike%1.dat").arg(point),
                point, to,
                across ? QStringLiteral("The point of line %1 (%2, %3) lies off the contour, \u2026 crosses its stretch "
                                        "from line 158 to line 159.")
                             .arg(point + 2)
                             .arg(shown(to.x()), shown(to.y()))
                       : offContour(point, to));
    }
    // (Swapped at x 0.58 the point lies ahead of the nose's side of the
    // section: written so the points go round the nose twice, which no
    // question offers to read.)
    const auto swapped = [&](int point, const QString& writtenSo) {
        const QPointF to(std::round(q[point].y() * 1e6) / 1e6, std::round(q[point].x() * 1e6) / 1e6);
        damaged(QStringLiteral("NACA 4412, x and y swapped on line %1").arg(point + 2),
                QStringLiteral("swapped%1.dat").arg(point), point, to,
                QStringLiteral("The point of line %1 (%2, %3) lies off the contour, \u2026 % of the chord away from the "
                               "curve through the points beside it; its x and y seem swapped: (%3, %2) lies on the "
                               "curve.%4")
                    .arg(point + 2)
                    .arg(shown(to.x()), shown(to.y()), writtenSo));
    };
    swapped(59, QString()); // the front third of the upper side, x 0.11
    swapped(30, QStringLiteral(" Written so, the points go round the nose 2 times, where an airfoil goes round it "
                               "once.")); // line 32, at x 0.58
    {
        QStringList lines = s4412.pointLines;
        lines[0] = QStringLiteral("l  ") + lines[0].simplified().replace(QRegularExpression("^1"), "");
        refused(QStringLiteral("a letter and a blank before the first point"),
                write("letterfirst.dat", table(s4412.name, lines)),
                QStringLiteral("Line 2 (\"%1\") is not two numbers, x and y.").arg(lines[0].simplified()));
    }
    // The rear half mirrored: the contour crosses itself at mid-chord, where
    // the two stretches that leave x = 0.5 cross.
    {
        QStringList lines;
        QPolygonF mirrored;
        for (const QPointF& p : q) {
            mirrored.append(p.x() > 0.5 ? QPointF(p.x(), -p.y()) : p);
            lines << pointLine(mirrored.last());
        }
        int a = 0, b = int(q.size()) - 2; // the first stretch of each side across x = 0.5
        while (!(q[a].x() > 0.5 && q[a + 1].x() <= 0.5))
            ++a;
        while (!(q[b].x() <= 0.5 && q[b + 1].x() > 0.5))
            --b;
        const auto at = [&mirrored](int i) {
            return QPointF(QString::number(mirrored[i].x(), 'f', 6).toDouble(),
                           QString::number(mirrored[i].y(), 'f', 6).toDouble());
        };
        QPolygonF written;
        for (int i = 0; i < mirrored.size(); ++i)
            written.append(at(i));
        refused(QStringLiteral("NACA 4412, the rear half mirrored"), write("mirrored.dat", table(s4412.name, lines)),
                QStringLiteral("The contour crosses itself at %1 % of the chord: its stretch from line %2 to line %3 "
                               "crosses its stretch from line %4 to line %5.")
                    .arg(crossingPercent(written, at(a), at(a + 1), at(b), at(b + 1)))
                    .arg(a + 2)
                    .arg(a + 3)
                    .arg(b + 2)
                    .arg(b + 3));
    }
    // The lower side runs back along itself from x = 0.6 to x = 0.4, over its
    // own points, and on again: it touches itself without crossing.
    {
        int from = int(q.size()) - 1, to = from; // the points of the lower side nearest x = 0.4 and 0.6
        for (int i = int(q.size()) / 2; i < q.size(); ++i) {
            if (std::fabs(q[i].x() - 0.4) < std::fabs(q[from].x() - 0.4))
                from = i;
            if (std::fabs(q[i].x() - 0.6) < std::fabs(q[to].x() - 0.6))
                to = i;
        }
        QStringList lines = s4412.pointLines.mid(0, to + 1);
        for (int i = to - 1; i >= from; --i)
            lines << s4412.pointLines[i];
        lines += s4412.pointLines.mid(from + 1);
        // The stretch to the point at 0.4 touches the stretch back to it,
        // the first of the stretches that touch.
        const int back = to + (to - from); // the index of the point at 0.4 written again
        double lo = 1e300, hi = -1e300;
        for (const QPointF& p : q) {
            lo = std::min(lo, QString::number(p.x(), 'f', 6).toDouble());
            hi = std::max(hi, QString::number(p.x(), 'f', 6).toDouble());
        }
        refused(QStringLiteral("NACA 4412, the lower side back along itself"), write("backalong.dat", table(s4412.name, lines)),
                QStringLiteral("The contour runs back along itself at %1 % of the chord: its stretch from line %2 to "
                               "line %3 touches its stretch from line %4 to line %5.")
                    .arg(QString::number((QString::number(q[from].x(), 'f', 6).toDouble() - lo) / (hi - lo) * 100.0, 'f', 1))
                    .arg(from + 1)
                    .arg(from + 2)
                    .arg(back + 1)
                    .arg(back + 2));
    }
    // A point ten times too far aft (its decimal point lost): far outside
    // the others, whose range the message gives as it is.
    {
        const int point = 40;
        const QPointF to(q[point].x() * 10, q[point].y());
        double ylo = 1e300, yhi = -1e300;
        for (int i = 0; i < q.size(); ++i)
            if (i != point) {
                ylo = std::min(ylo, QString::number(q[i].y(), 'f', 6).toDouble());
                yhi = std::max(yhi, QString::number(q[i].y(), 'f', 6).toDouble());
            }
        const auto bound = [](double v) {
            QString t = QString::number(v, 'f', 4);
            while (t.endsWith(u'0'))
                t.chop(1);
            return t;
        };
        QStringList lines = s4412.pointLines;
        lines[point] = pointLine(to);
        refused(QStringLiteral("NACA 4412, a point ten times too far aft"), write("tentimes.dat", table(s4412.name, lines)),
                QStringLiteral("The point of line %1 (%2, %3) lies far outside the other points, which lie within x 0 "
                               ".. 1 and y %4 .. %5.")
                    .arg(point + 2)
                    .arg(shown(QString::number(to.x(), 'f', 6).toDouble()), shown(QString::number(to.y(), 'f', 6).toDouble()),
                         bound(ylo), bound(yhi)));
    }
    return all;
}

// The table as the data of a test function, its files written into dir:
// the columns path, told, thickness and zeroLift (NaN: none), a row a file.
// Without xfoil only the rows made by formula; false when dir cannot be
// made.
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
    if (xfoilrun::program().isEmpty())
        qInfo("Debian's xfoil is not installed: the rows made from its sections are left out");
    return true;
}

} // namespace airfoilfiletable
