#pragma once

// Published airfoil files, as their authors wrote them, and copies damaged
// the way hand-edited and retyped files are: a digit slipped (the decimal
// point one place right), a sign lost, x and y exchanged, and lines raised
// by 1, 2, 3, 5 and 20 % of the chord, over blocks of one to sixteen
// neighbouring lines, at the nose, a quarter and three quarters along each
// side and beside the trailing edge; both trailing-edge points moved
// together. Each table also written in the two other layouts the reader
// knows: the two sides as two blocks from the leading edge, and three
// columns (x, upper y, lower y). Header only.
//
// The files (tests/airfoils/data/published) are kept as the public
// collections give them: fine tables of 61 to 160 points and coarse ones of
// 33. What each damaged copy must do follows from how far its damaged points
// moved off the sound contour (the polyline of the file's own points), not
// from the check: the reader vouches for a block whose every point moved off
// the contour by kVouchedFine of the chord in a table of more than
// kCoarsest points, kVouchedCoarse in a coarser one, and refuses it naming
// its first and last line. A smaller move may be read, or refused naming
// lines of the block or beside it: within a coarse table's spacing a point
// moved by a percent of the chord may be where the section runs (a single
// point of a 33-point table mistyped by 0.6 % of the chord is in one of the
// published files).

#include "tests/common/foilgen.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace publishedtables {

constexpr double kVouchedFine = 0.02;
constexpr double kVouchedCoarse = 0.05;
constexpr int kCoarsest = 40;

inline QString folder()
{
    return qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/tests/airfoils/data/published/");
}

// A published file: its lines, and its points with the line each is on.
struct Table {
    QString name;
    QStringList lines;       // as the file has them, without their ends
    QList<int> pointLine;    // the index in lines of each point
    QList<int> pointColumn;  // which number of its line is each point's y (1: x y; 2: the third column)
    QPolygonF points;        // in the order the reader lays them out as one contour
    double chord = 1;
    bool columns3 = false;   // x, upper y, lower y

    bool coarse() const { return points.size() <= kCoarsest; }
    int nose() const
    {
        int k = 0;
        for (int i = 1; i < points.size(); ++i)
            if (points[i].x() < points[k].x())
                k = i;
        return k;
    }
    // The point of the side (from point `from` to point `to`) nearest x.
    int nearX(int from, int to, double x) const
    {
        int best = from;
        for (int i = std::min(from, to); i <= std::max(from, to); ++i)
            if (std::fabs(points[i].x() - x) < std::fabs(points[best].x() - x))
                best = i;
        return best;
    }
};

// The file of that name in folder(): every line of two numbers is a point
// (the kept files are written as plain tables).
inline Table load(const QString& name)
{
    Table t;
    t.name = name;
    QFile f(folder() + name);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.lines = QString::fromLatin1(f.readAll()).remove(u'\r').split(u'\n');
    while (!t.lines.isEmpty() && t.lines.last().trimmed().isEmpty())
        t.lines.removeLast();
    for (int i = 0; i < t.lines.size(); ++i) {
        const QStringList w = t.lines[i].simplified().split(u' ', Qt::SkipEmptyParts);
        bool okX = false, okY = false;
        const double x = w.value(0).toDouble(&okX), y = w.value(1).toDouble(&okY);
        if (w.size() == 2 && okX && okY) {
            t.pointLine.append(i);
            t.pointColumn.append(1);
            t.points.append(QPointF(x, y));
        }
    }
    double xlo = 1e300, xhi = -1e300;
    for (const QPointF& q : t.points) {
        xlo = std::min(xlo, q.x());
        xhi = std::max(xhi, q.x());
    }
    t.chord = xhi - xlo;
    return t;
}

inline QString pointLine(double x, double y)
{
    return QString::number(x, 'f', 7) + QStringLiteral("  ") + QString::number(y, 'f', 7);
}

// The table's sides, each from its nose to its trailing edge.
inline QPolygonF firstSide(const Table& t)
{
    QPolygonF side;
    for (int k = t.nose(); k >= 0; --k)
        side << t.points[k];
    return side;
}
inline QPolygonF secondSide(const Table& t)
{
    return t.points.mid(t.nose());
}

// The table written as its two sides from the leading edge, parted by a
// blank line; the reader lays them out as the same contour.
inline Table twoBlocks(const Table& t)
{
    Table b;
    b.name = t.name + QStringLiteral(" (two blocks)");
    b.chord = t.chord;
    b.points = t.points;
    b.lines << t.name;
    const QPolygonF first = firstSide(t), second = secondSide(t);
    for (const QPointF& q : first)
        b.lines << pointLine(q.x(), q.y());
    b.lines << QString();
    for (const QPointF& q : second)
        b.lines << pointLine(q.x(), q.y());
    const int nose = t.nose();
    for (int k = 0; k < t.points.size(); ++k) {
        b.pointLine << (k <= nose ? 1 + (nose - k) : 1 + int(first.size()) + 1 + (k - nose));
        b.pointColumn << 1;
    }
    return b;
}

// The table written in three columns at the stations of its first side,
// the second side's y at them taken along its own points; empty where the
// sides do not run from the nose to the trailing edge in x.
inline Table threeColumns(const Table& t)
{
    const QPolygonF first = firstSide(t), second = secondSide(t);
    for (const QPolygonF* side : {&first, &second})
        for (int k = 1; k < side->size(); ++k)
            if (!((*side)[k].x() > (*side)[k - 1].x()))
                return Table();
    Table c;
    c.name = t.name + QStringLiteral(" (three columns)");
    c.chord = t.chord;
    c.columns3 = true;
    c.lines << t.name;
    QList<double> x, upper, lower;
    for (const QPointF& q : first) {
        if (q.x() < second.first().x() || q.x() > second.last().x())
            continue;
        int k = 1;
        while (k + 1 < second.size() && second[k].x() < q.x())
            ++k;
        const QPointF a = second[k - 1], b = second[k];
        const double y = a.y() + (b.y() - a.y()) * (q.x() - a.x()) / (b.x() - a.x());
        x << q.x();
        upper << q.y();
        lower << std::round(y * 1e7) / 1e7;
        c.lines << pointLine(q.x(), q.y()) + QStringLiteral("  ") + QString::number(lower.last(), 'f', 7);
    }
    const int s = int(x.size());
    for (int k = s - 1; k >= 0; --k) {
        c.points << QPointF(x[k], lower[k]);
        c.pointLine << 1 + k;
        c.pointColumn << 2;
    }
    for (int k = 0; k < s; ++k) {
        c.points << QPointF(x[k], upper[k]);
        c.pointLine << 1 + k;
        c.pointColumn << 1;
    }
    return c;
}

enum class Kind { Slipped, SignLost, Raised, Exchanged };

// A damaged copy of a table.
struct Damaged {
    QString row;
    QString text;       // the file
    int firstLine = 0;  // the damaged lines, from 1
    int lastLine = 0;
    double moved = 0;   // the least distance of a damaged point from the sound contour, in chords
    bool vouched = false;
};

// The table with its points from `first` to `last` damaged (x and y
// exchanged only in a table of two columns).
inline Damaged damaged(const Table& t, int first, int last, Kind kind, double by = 0)
{
    Damaged d;
    QStringList lines = t.lines;
    d.moved = 1e300;
    d.firstLine = 1 << 30;
    for (int k = first; k <= last; ++k) {
        const QPointF q = t.points[k];
        const double y = kind == Kind::Slipped ? q.y() * 10 : kind == Kind::SignLost ? -q.y() : q.y() + by * t.chord;
        const QPointF to = kind == Kind::Exchanged ? QPointF(q.y(), q.x()) : QPointF(q.x(), y);
        QString& line = lines[t.pointLine[k]];
        if (t.columns3) {
            QStringList w = line.simplified().split(u' ');
            w[t.pointColumn[k]] = QString::number(to.y(), 'f', 7);
            line = w.join(QStringLiteral("  "));
        } else {
            line = pointLine(to.x(), to.y());
        }
        d.moved = std::min(d.moved, foilgen::distanceTo(t.points, to) / t.chord);
        d.firstLine = std::min(d.firstLine, t.pointLine[k] + 1);
        d.lastLine = std::max(d.lastLine, t.pointLine[k] + 1);
    }
    d.text = lines.join(u'\n') + u'\n';
    d.vouched = d.moved >= (t.coarse() ? kVouchedCoarse : kVouchedFine);
    const QString what = kind == Kind::Slipped    ? QStringLiteral("a digit slipped")
                         : kind == Kind::SignLost ? QStringLiteral("the sign lost")
                         : kind == Kind::Exchanged ? QStringLiteral("x and y exchanged")
                                                  : QStringLiteral("raised %1 %").arg(by * 100);
    d.row = QStringLiteral("%1, lines %2-%3, %4").arg(t.name).arg(d.firstLine).arg(d.lastLine).arg(what);
    return d;
}

// How a refusal names the damaged lines: "line 9 (" for one,
// "lines 9 and 10 " for two, "lines 9 to 12 " for more.
inline QString linesNamed(int first, int last)
{
    if (first == last)
        return QStringLiteral("line %1 (").arg(first);
    if (last == first + 1)
        return QStringLiteral("lines %1 and %2 ").arg(first).arg(last);
    return QStringLiteral("lines %1 to %2 ").arg(first).arg(last);
}

// Where a damaged block lies: holding an end of the contour (a trailing
// edge point), beside the nose (within three points of it), or between.
enum class Where { End, Nose, Middle };

// A damaged copy of a table and where its block lies; step names the step
// from the block to the rest of its side ("from line 25 to line 26") where
// the block reaches an end and holds more of its side than the rest does
// (from the step alone a reader cannot tell which of the two moved).
struct Placed {
    Damaged damage;
    Where where = Where::Middle;
    int first = 0, last = 0; // the damaged points
    QString step;
};

// Every block of one to `longest` neighbouring lines at every start of a
// table, the ends of the contour and its nose among them, each damaged one
// way: the kinds in turn (raised and lowered by the distance vouched for,
// a digit slipped, the sign lost, x and y exchanged in two columns), so
// that every start and every length meets every kind. In the two-block
// layout a block that spans both blocks is left out.
inline QList<Placed> everyStart(const Table& t, int longest = 16)
{
    QList<Placed> all;
    const int n = int(t.points.size()), nose = t.nose();
    if (n < 10)
        return all;
    const bool twoBlocks = t.name.endsWith(QStringLiteral("(two blocks)"));
    const double vouch = t.coarse() ? kVouchedCoarse : kVouchedFine;
    const int kinds = t.columns3 ? 4 : 5;
    for (int count = 1; count <= longest; ++count)
        for (int first = 0; first + count <= n; ++first) {
            const int last = first + count - 1;
            if (twoBlocks && first <= nose && last > nose)
                continue;
            Placed p;
            p.first = first;
            p.last = last;
            switch ((first + count) % kinds) {
            case 0: p.damage = damaged(t, first, last, Kind::Raised, vouch); break;
            case 1: p.damage = damaged(t, first, last, Kind::Raised, -vouch); break;
            case 2: p.damage = damaged(t, first, last, Kind::Slipped); break;
            case 3: p.damage = damaged(t, first, last, Kind::SignLost); break;
            default: p.damage = damaged(t, first, last, Kind::Exchanged); break;
            }
            const bool atEnd = first == 0 || last == n - 1;
            p.where = atEnd ? Where::End : first - 3 <= nose && nose <= last + 3 ? Where::Nose : Where::Middle;
            const int side = first == 0 ? nose : n - 1 - nose, rest = side - count;
            if (atEnd && count > rest && rest > 0) {
                const int a = first == 0 ? last : first - 1;
                p.step = QStringLiteral("from line %1 to line %2").arg(t.pointLine[a] + 1).arg(t.pointLine[a + 1] + 1);
            }
            all.append(p);
        }
    return all;
}

// The lines a refusal names as lying off the contour: of "The point of
// line 9 (" and of "The points of lines 2, 9 to 12 and 30 lie off" (or
// ", where the contour ends").
inline QList<int> linesTold(const QString& why)
{
    QList<int> told;
    // The whole numbers of a list of lines, and the runs "9 to 12" in it.
    const auto list = [&told](QStringView items) {
        int previous = -1;
        bool run = false;
        for (qsizetype i = 0; i < items.size();) {
            if (!items[i].isDigit()) {
                run = run || items.mid(i).startsWith(u"to ");
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < items.size() && items[j].isDigit())
                ++j;
            const int line = items.mid(i, j - i).toInt();
            for (int k = run ? previous + 1 : line; k <= line; ++k)
                told.append(k);
            previous = line;
            run = false;
            i = j;
        }
    };
    static const QString one = QStringLiteral("The point of line "), many = QStringLiteral("The points of lines ");
    for (qsizetype at = why.indexOf(one); at >= 0; at = why.indexOf(one, at + 1)) {
        qsizetype end = at + one.size();
        while (end < why.size() && why[end].isDigit())
            ++end;
        list(QStringView(why).mid(at + one.size(), end - at - one.size()));
    }
    for (qsizetype at = why.indexOf(many); at >= 0; at = why.indexOf(many, at + 1)) {
        const qsizetype from = at + many.size();
        qsizetype end = from;
        while (end < why.size() && (why[end].isDigit() || why[end] == u' ' || why[end] == u',' || why[end] == u't'
                                    || why[end] == u'o' || why[end] == u'a' || why[end] == u'n' || why[end] == u'd'))
            ++end;
        list(QStringView(why).mid(from, end - from));
    }
    return told;
}

// Whether a refusal names lines first to last as lying off the contour,
// and none beside them.
inline bool namesLines(const QString& why, int first, int last)
{
    const QList<int> told = linesTold(why);
    for (int k = first - 2; k <= last + 2; ++k)
        if (told.contains(k) != (k >= first && k <= last))
            return false;
    return true;
}

// Where the damage goes: the first point of a stretch of `count` points at
// the nose (about it), a quarter and three quarters along each side (about
// the point there) and beside the trailing edge (from the point beside it
// on towards the nose).
struct Place {
    const char* name;
    int first;
};

inline QList<Place> places(const Table& t, int count)
{
    const int n = int(t.points.size()), nose = t.nose();
    const auto about = [count](int k) { return k - (count - 1) / 2; };
    const double xlo = t.points[nose].x();
    QList<Place> all = {
        {"at the nose", about(nose)},
        {"a quarter along the first side", about(t.nearX(0, nose, xlo + 0.25 * t.chord))},
        {"three quarters along the first side", about(t.nearX(0, nose, xlo + 0.75 * t.chord))},
        {"a quarter along the second side", about(t.nearX(nose, n - 1, xlo + 0.25 * t.chord))},
        {"three quarters along the second side", about(t.nearX(nose, n - 1, xlo + 0.75 * t.chord))},
        {"beside the first trailing edge point", 1},
        {"beside the last trailing edge point", n - 1 - count},
    };
    all.erase(std::remove_if(all.begin(), all.end(),
                             [n, count](const Place& p) { return p.first < 1 || p.first + count > n - 1; }),
              all.end());
    return all;
}

// Every damage of every kind over blocks of the given numbers of lines at
// every place, of a table. In the two-block layout a block at the nose
// spans both blocks and is left out.
inline QList<Damaged> table(const Table& t, const QList<int>& counts)
{
    QList<Damaged> all;
    if (t.points.size() < 10)
        return all;
    const bool twoBlocks = t.name.endsWith(QStringLiteral("(two blocks)"));
    for (const int count : counts)
        for (const Place& place : places(t, count)) {
            if (twoBlocks && QLatin1String(place.name) == QLatin1String("at the nose"))
                continue;
            const int first = place.first, last = place.first + count - 1;
            const qsizetype from = all.size();
            all.append(damaged(t, first, last, Kind::Slipped));
            all.append(damaged(t, first, last, Kind::SignLost));
            if (!t.columns3)
                all.append(damaged(t, first, last, Kind::Exchanged));
            for (const double by : {0.01, 0.02, 0.03, 0.05, 0.2})
                all.append(damaged(t, first, last, Kind::Raised, by));
            for (qsizetype k = from; k < all.size(); ++k)
                all[k].row += QStringLiteral(" (") + QLatin1String(place.name) + u')';
        }
    return all;
}

// Every damage of every kind over one to five lines at every place, of each
// of the tables named.
inline QList<Damaged> table(const QStringList& names)
{
    QList<Damaged> all;
    for (const QString& name : names) {
        const Table t = load(name);
        if (t.points.size() >= 20)
            all += table(t, {1, 2, 3, 4, 5});
    }
    return all;
}

// The kept files, fine and coarse.
inline QStringList kept()
{
    return {QStringLiteral("clarky.dat"),  QStringLiteral("sd7037.dat"),  QStringLiteral("naca0011.dat"),
            QStringLiteral("ag18.dat"),    QStringLiteral("goe398.dat"),  QStringLiteral("nacam12.dat"),
            QStringLiteral("usa31.dat"),   QStringLiteral("e395.dat")};
}

// How a re-sample spaces its points along each side's length.
enum class Spacing { Cosine, Even, DenseAtTheEdge };

// A smooth re-sample of a contour: a natural cubic spline through its
// points over their length, perSide points on each side of its nose (the
// nose once), written to six digits.
inline QPolygonF resampled(const QPolygonF& p, int perSide, Spacing spacing)
{
    const int n = int(p.size());
    std::vector<double> t(size_t(n), 0.0);
    for (int i = 1; i < n; ++i)
        t[size_t(i)] = t[size_t(i) - 1] + std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
    // The second derivatives of the spline of one coordinate.
    const auto moments = [&](auto coordinate) {
        std::vector<double> b(size_t(n), 1.0), c(size_t(n), 0.0), d(size_t(n), 0.0), m(size_t(n), 0.0);
        for (int i = 1; i + 1 < n; ++i) {
            const double h0 = t[size_t(i)] - t[size_t(i) - 1], h1 = t[size_t(i) + 1] - t[size_t(i)];
            const double a = h0 / 6;
            b[size_t(i)] = (h0 + h1) / 3;
            c[size_t(i)] = h1 / 6;
            d[size_t(i)] = (coordinate(p[i + 1]) - coordinate(p[i])) / h1 - (coordinate(p[i]) - coordinate(p[i - 1])) / h0;
            if (i > 1) {
                const double w = a / b[size_t(i) - 1];
                b[size_t(i)] -= w * c[size_t(i) - 1];
                d[size_t(i)] -= w * d[size_t(i) - 1];
            }
        }
        for (int i = n - 2; i >= 1; --i)
            m[size_t(i)] = (d[size_t(i)] - (i + 2 < n ? c[size_t(i)] * m[size_t(i) + 1] : 0.0)) / b[size_t(i)];
        return m;
    };
    const std::vector<double> mx = moments([](const QPointF& q) { return q.x(); });
    const std::vector<double> my = moments([](const QPointF& q) { return q.y(); });
    const auto at = [&](double s) {
        const int k = std::clamp(int(std::upper_bound(t.begin(), t.end(), s) - t.begin()) - 1, 0, n - 2);
        const double h = t[size_t(k) + 1] - t[size_t(k)], a = (t[size_t(k) + 1] - s) / h, b = (s - t[size_t(k)]) / h;
        const auto f = [&](double v0, double v1, const std::vector<double>& m) {
            return a * v0 + b * v1 + ((a * a * a - a) * m[size_t(k)] + (b * b * b - b) * m[size_t(k) + 1]) * h * h / 6;
        };
        const QPointF q(f(p[k].x(), p[k + 1].x(), mx), f(p[k].y(), p[k + 1].y(), my));
        return QPointF(std::round(q.x() * 1e6) / 1e6, std::round(q.y() * 1e6) / 1e6);
    };
    int nose = 0;
    for (int i = 1; i < n; ++i)
        if (p[i].x() < p[nose].x())
            nose = i;
    const double toNose = t[size_t(nose)], length = t[size_t(n) - 1];
    // From 0 at the trailing edge to 1 at the nose.
    const auto place = [spacing](double u) {
        return spacing == Spacing::Cosine ? (1 - std::cos(M_PI * u)) / 2
               : spacing == Spacing::Even ? u
                                          : std::sin(M_PI * u / 2);
    };
    QPolygonF r;
    for (int j = 0; j <= perSide; ++j)
        r << at(toNose * place(double(j) / perSide));
    for (int j = perSide - 1; j >= 0; --j)
        r << at(length - (length - toNose) * place(double(j) / perSide));
    return r;
}

// Both trailing-edge points (the first and the last) moved together by
// (dx, dy) of the chord: a spike, a hook.
inline QString tailMoved(const Table& t, double dx, double dy)
{
    QStringList lines = t.lines;
    for (const int k : {0, int(t.points.size()) - 1}) {
        const QPointF q = t.points[k];
        lines[t.pointLine[k]] = pointLine(q.x() + dx * t.chord, q.y() + dy * t.chord);
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace publishedtables
