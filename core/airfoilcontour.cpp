#include "core/airfoilcontour.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// How far the first and the last point may lie ahead of the trailing edge,
// in parts of the chord: a blunt or a slanted trailing edge, a file at an
// angle of incidence.
constexpr double kTrailingEdgeBand = 0.05;

// How far x must turn back before the turn counts as a nose or as a
// trailing edge, in parts of the chord: no side of an airfoil runs back a
// quarter of the chord, while rounding and small hooks at the trailing edge
// stay below it.
constexpr double kTurnBack = 0.25;

// Below these the points enclose no airfoil, in parts of the chord: the
// largest distance of a point from the chord line, and the enclosed area
// over the square of the chord (a section 1 % thick encloses some 0.007).
constexpr double kLeastThickness = 1e-4;
constexpr double kLeastArea = 1e-4;

// How far ahead of the trailing edge the two sides may cross, in parts of
// the chord: a thin or cusped trailing edge written with few digits.
constexpr double kTrailingEdgeTouch = 0.02;

// The quantile q of the values (0 .. 1), taken from below (q < 0.5) or
// from above.
double quantile(std::vector<double> v, double q)
{
    const double at = q * double(v.size() - 1);
    const size_t k = size_t(q < 0.5 ? std::floor(at) : std::ceil(at));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

// The indexes of the first and the second of n points in the order that
// before(a, b) gives.
template <typename Before>
std::array<int, 2> firstTwo(int n, Before before)
{
    std::array<int, 2> k{0, n > 1 ? 1 : 0};
    if (n > 1 && before(1, 0))
        std::swap(k[0], k[1]);
    for (int i = 2; i < n; ++i) {
        if (before(i, k[0])) {
            k[1] = k[0];
            k[0] = i;
        } else if (before(i, k[1])) {
            k[1] = i;
        }
    }
    return k;
}

// The boxes of the points but one, for each point: the two least and the
// two largest of x and of y.
class Extremes
{
public:
    explicit Extremes(const QPolygonF& p)
        : points(p)
        , lowX(firstTwo(int(p.size()), [&p](int a, int b) { return p[a].x() < p[b].x(); }))
        , highX(firstTwo(int(p.size()), [&p](int a, int b) { return p[a].x() > p[b].x(); }))
        , lowY(firstTwo(int(p.size()), [&p](int a, int b) { return p[a].y() < p[b].y(); }))
        , highY(firstTwo(int(p.size()), [&p](int a, int b) { return p[a].y() > p[b].y(); }))
    {
    }

    // The box of every point but point i (of at least two points).
    MiddleBox Without(int i) const
    {
        const auto other = [i](const std::array<int, 2>& k) { return k[0] == i ? k[1] : k[0]; };
        MiddleBox box;
        box.xlo = points[other(lowX)].x();
        box.xhi = points[other(highX)].x();
        box.ylo = points[other(lowY)].y();
        box.yhi = points[other(highY)].y();
        return box;
    }

private:
    const QPolygonF& points;
    const std::array<int, 2> lowX, highX, lowY, highY;
};

QString percentOfChord(double x, double xlo, double chord)
{
    return QString::number((x - xlo) / chord * 100.0, 'f', 1);
}

QString shownNumber(double v)
{
    return QString::number(v, 'g', 6);
}

// A bound of a range of points for a message: to some ten-thousandth of
// the range's size ("0 .. 1" for a section in unit chord whose nose lies at
// 1.3e-5), without trailing zeros.
QString shownBound(double v, double size)
{
    const int decimals = size > 0 ? std::clamp(4 - int(std::lround(std::log10(size))), 0, 12) : 6;
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

// ------------------------------------------------------------- the shape
//
// Each point of an airfoil lies on the curve that the points beside it make:
// a smooth curve between the two points next to it (a cubic through the two
// before and the two after it, over the length along them). How far a sound
// point may lie off that curve depends on how finely the points resolve the
// section there: the farther apart the neighbours and the more their line
// turns (a coarse nose, the corner of a trailing edge), the farther. A point
// is off the contour when it lies farther from the curve than the spacing of
// its neighbours times their turn (in radians, kLeastTurn at least), and
// farther than kLeastOff of the chord, which no rounding of a written table
// and no digitising reaches. A digit slipped, a sign lost or x and y
// swapped move a point farther: it then stands out of a curve its
// neighbours make, while each neighbour's own curve runs through the
// damaged point, whose distance from them widens their spacing.
//
// The contour is closed over the trailing edge (from the last point to the
// first), so that the points beside the trailing edge are judged alike.
constexpr double kLeastTurn = 0.05;
constexpr double kLeastOff = 0.005;
// Where the cubic is sampled between the two neighbours.
constexpr int kCurveSamples = 32;

double distanceToSegment(const QPointF& q, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = a + t * ab - q;
    return std::hypot(d.x(), d.y());
}

// The angle (0 .. pi) by which the path a -> b -> c turns at b; pi where it
// goes back on itself or does not move.
double turnAt(const QPointF& a, const QPointF& b, const QPointF& c)
{
    const QPointF u = b - a, v = c - b;
    const double cross = u.x() * v.y() - u.y() * v.x();
    const double dot = QPointF::dotProduct(u, v);
    if (cross == 0 && dot == 0)
        return M_PI;
    return std::fabs(std::atan2(cross, dot));
}

// How a point lies against the curve of its neighbours: its distance from
// the curve, and how far the neighbours' resolution lets a sound point lie.
struct OffCurve {
    double distance = 0;
    double allowed = 0;
};

// q as point k of the closed contour c (of five points at least).
OffCurve offCurve(const std::vector<QPointF>& c, size_t k, const QPointF& q)
{
    const size_t m = c.size();
    const QPointF n[4] = {c[(k + m - 2) % m], c[(k + m - 1) % m], c[(k + 1) % m], c[(k + 2) % m]};
    double t[4] = {0, 0, 0, 0};
    double spacing = 0;
    for (int j = 1; j < 4; ++j) {
        const double step = std::hypot(n[j].x() - n[j - 1].x(), n[j].y() - n[j - 1].y());
        t[j] = t[j - 1] + step;
        spacing = std::max(spacing, step);
    }
    OffCurve off;
    const double turn = turnAt(n[0], n[1], n[2]) + turnAt(n[1], n[2], n[3]);
    off.allowed = spacing * std::max(turn, kLeastTurn);
    if (!(t[1] > t[0] && t[2] > t[1] && t[3] > t[2])) {
        // The neighbours meet (the contour goes out to q and back): the
        // curve between them is their point.
        off.distance = std::hypot(q.x() - n[1].x(), q.y() - n[1].y());
        return off;
    }
    // The cubic through the four neighbours in Lagrange's form.
    const auto at = [&n, &t](double s) {
        QPointF p(0, 0);
        for (int j = 0; j < 4; ++j) {
            double w = 1;
            for (int i = 0; i < 4; ++i)
                if (i != j)
                    w *= (s - t[i]) / (t[j] - t[i]);
            p += w * n[j];
        }
        return p;
    };
    double best = std::numeric_limits<double>::infinity();
    QPointF before = n[1];
    for (int i = 1; i <= kCurveSamples; ++i) {
        const QPointF next = i == kCurveSamples ? n[2] : at(t[1] + (t[2] - t[1]) * i / kCurveSamples);
        best = std::min(best, distanceToSegment(q, before, next));
        before = next;
    }
    off.distance = best;
    return off;
}

// A corner the points resolve coarsely, a sharp trailing edge written a few
// percent of the chord behind its neighbours, lies off every smooth curve
// through them, yet where the two sides beside it run: each side, straight
// on from its last two points, passes it by less than kCornerAcross of its
// distance from them, and the two sides meet by it, within kCornerAlong of
// their length to where they meet (along the chord a thin wedge gives the
// point where its sides meet loosely). A point moved off the contour lies
// on one side's line at most, and one moved along the chord past the
// corner lies off where the sides meet.
constexpr double kCornerAcross = 0.1;
constexpr double kCornerAlong = 0.5;

bool atCorner(const std::vector<QPointF>& c, size_t k)
{
    const size_t m = c.size();
    const QPointF& q = c[k];
    const QPointF a0 = c[(k + m - 2) % m], a1 = c[(k + m - 1) % m]; // one side, towards q
    const QPointF b0 = c[(k + 2) % m], b1 = c[(k + 1) % m];         // the other
    const QPointF da = a1 - a0, db = b1 - b0;
    const auto cross = [](const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); };
    const auto length = [](const QPointF& u) { return std::hypot(u.x(), u.y()); };
    const auto passesBy = [&](const QPointF& from, const QPointF& d) {
        const QPointF e = q - from;
        return QPointF::dotProduct(d, e) > 0 && std::fabs(cross(d, e)) <= kCornerAcross * length(e) * length(d);
    };
    if (!passesBy(a1, da) || !passesBy(b1, db))
        return false;
    // Where the two lines meet: a1 + s da = b1 + t db, ahead of both sides.
    const double det = cross(da, db);
    if (det == 0)
        return false;
    const QPointF ab = b1 - a1;
    const double s = cross(ab, db) / det, t = cross(ab, da) / det;
    if (!(s > 0 && t > 0))
        return false;
    const QPointF meet = a1 + s * da;
    return length(q - meet) <= kCornerAlong * std::min(s * length(da), t * length(db));
}

// A point that lies off the contour, found by offPoint.
struct StrayPoint {
    int index = -1;        // in the points given to the check
    double distance = 0;   // from the curve of its neighbours
    bool swapped = false;  // written as (y, x) it would lie on the curve
};

// The point farthest off the curve of its neighbours, beyond what they
// allow, or none. c: the points without repeats, at: the index of each in
// the points given; chord: the section's length.
StrayPoint offPoint(const std::vector<QPointF>& c, const std::vector<int>& at, double chord)
{
    StrayPoint stray;
    if (c.size() < 5)
        return stray;
    const double least = kLeastOff * chord;
    const auto isOff = [least](const OffCurve& o) { return o.distance > least && o.distance > o.allowed; };
    double worst = 1.0;
    for (size_t k = 0; k < c.size(); ++k) {
        const OffCurve o = offCurve(c, k, c[k]);
        if (!isOff(o) || !(o.distance > worst * o.allowed) || atCorner(c, k))
            continue;
        worst = o.distance / o.allowed;
        stray.index = at[k];
        stray.distance = o.distance;
        stray.swapped = !isOff(offCurve(c, k, QPointF(c[k].y(), c[k].x())));
    }
    return stray;
}

// ------------------------------------------------------------- crossings

// How the stretches from a to b and from c to d meet.
enum class Meeting { None, Cross, Touch };

// Whether the stretches cross (each through the other's line) or touch (an
// end of one on the other, or the two along one line over a length of
// both), and where.
Meeting meeting(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, QPointF* at)
{
    const auto side = [](const QPointF& p, const QPointF& q, const QPointF& r) {
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
    };
    const double c1 = side(a, b, c), c2 = side(a, b, d), c3 = side(c, d, a), c4 = side(c, d, b);
    if (((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0))) {
        const double s = c3 / (c3 - c4);
        *at = a + s * (b - a);
        return Meeting::Cross;
    }
    if ((c1 > 0 && c2 > 0) || (c1 < 0 && c2 < 0) || (c3 > 0 && c4 > 0) || (c3 < 0 && c4 < 0))
        return Meeting::None;
    // An end on the other stretch: on its line, and between its ends.
    const auto within = [](const QPointF& p, const QPointF& q, const QPointF& r) {
        return std::min(p.x(), q.x()) <= r.x() && r.x() <= std::max(p.x(), q.x()) && std::min(p.y(), q.y()) <= r.y()
               && r.y() <= std::max(p.y(), q.y());
    };
    const QPointF* ends[4] = {&c, &d, &a, &b};
    const double sides[4] = {c1, c2, c3, c4};
    for (int e = 0; e < 4; ++e) {
        const bool onAB = e < 2;
        if (sides[e] == 0 && within(onAB ? a : c, onAB ? b : d, *ends[e])) {
            *at = *ends[e];
            return Meeting::Touch;
        }
    }
    return Meeting::None;
}

// Two stretches that meet: the indexes of their first points, and where.
struct Met {
    int first = -1, second = -1;
    QPointF at;
};

// The first stretch (in the order of the points) that another one crosses,
// and the first that another one touches.
struct Crossing {
    Met crossing, touching;
    bool tangled = false; // more tests than kCrossingBudget a point
};

// The stretches between the points are taken in the order of their least
// x, each met with those that begin before it ends: the two sides of an
// airfoil meet each stretch with a few others. Contours for which that
// makes more than kCrossingBudget tests a point are no airfoil; they are
// told as tangled.
constexpr int kCrossingBudget = 64;

Crossing firstCrossing(const std::vector<QPointF>& c, double fromX)
{
    Crossing found;
    const int m = int(c.size());
    if (m < 4)
        return found;
    std::vector<int> order(size_t(m - 1));
    for (int i = 0; i + 1 < m; ++i)
        order[size_t(i)] = i;
    const auto lo = [&c](int i) { return std::min(c[size_t(i)].x(), c[size_t(i) + 1].x()); };
    const auto hi = [&c](int i) { return std::max(c[size_t(i)].x(), c[size_t(i) + 1].x()); };
    std::sort(order.begin(), order.end(), [&lo](int a, int b) { return lo(a) < lo(b); });
    long long budget = kCrossingBudget * (long long)m + 100000;
    for (size_t u = 0; u < order.size(); ++u) {
        const int i = order[u];
        const double end = hi(i);
        for (size_t v = u + 1; v < order.size() && lo(order[v]) <= end; ++v) {
            if (--budget < 0) {
                found.tangled = true;
                return found;
            }
            const int j = order[v];
            if (std::abs(i - j) < 2)
                continue;
            QPointF at;
            const int a = std::min(i, j), b = std::max(i, j);
            const Meeting met = meeting(c[size_t(a)], c[size_t(a) + 1], c[size_t(b)], c[size_t(b) + 1], &at);
            if (met == Meeting::None || !(at.x() < fromX))
                continue;
            Met& earliest = met == Meeting::Cross ? found.crossing : found.touching;
            if (earliest.first < 0 || a < earliest.first || (a == earliest.first && b < earliest.second))
                earliest = Met{a, b, at};
        }
    }
    return found;
}

} // namespace

MiddleBox MiddleBox::Of(const QPolygonF& points)
{
    MiddleBox box;
    if (points.isEmpty())
        return box;
    std::vector<double> x, y;
    x.reserve(size_t(points.size()));
    y.reserve(size_t(points.size()));
    for (const QPointF& q : points) {
        x.push_back(q.x());
        y.push_back(q.y());
    }
    box.xlo = quantile(x, 0.1);
    box.xhi = quantile(x, 0.9);
    box.ylo = quantile(y, 0.1);
    box.yhi = quantile(y, 0.9);
    return box;
}

bool MiddleBox::Far_Outside(const QPointF& q) const
{
    const double size = std::max(xhi - xlo, yhi - ylo);
    if (!(size > 0))
        return false;
    const double dx = std::max({xlo - q.x(), 0.0, q.x() - xhi});
    const double dy = std::max({ylo - q.y(), 0.0, q.y() - yhi});
    return std::hypot(dx, dy) > size;
}

QString Airfoil_Contour_Refusal(const QPolygonF& p, const QList<int>& lines)
{
    const int n = int(p.size());
    const auto lineOf = [&lines](int i) { return i < lines.size() ? lines[i] : i + 1; };
    if (n < 3)
        return n == 1 ? QObject::tr("The file holds one airfoil point; an airfoil needs three at least.")
                      : QObject::tr("The file holds %1 airfoil points; an airfoil needs three at least.").arg(n);

    // A point far outside the rest first: a name or a count taken for a
    // point spoils every later measure. Far from the middle of the points,
    // or from the box of all the others (a few points give no middle that
    // leaves one out).
    const MiddleBox middle = MiddleBox::Of(p);
    const Extremes extremes(p);
    for (int i = 0; i < n; ++i) {
        const MiddleBox others = extremes.Without(i);
        if (!middle.Far_Outside(p[i]) && !others.Far_Outside(p[i]))
            continue;
        const double size = std::max(others.xhi - others.xlo, others.yhi - others.ylo);
        return QObject::tr("The point of line %1 (%2, %3) lies far outside the other points, which lie within "
                           "x %4 .. %5 and y %6 .. %7.")
            .arg(lineOf(i))
            .arg(shownNumber(p[i].x()), shownNumber(p[i].y()), shownBound(others.xlo, size),
                 shownBound(others.xhi, size), shownBound(others.ylo, size), shownBound(others.yhi, size));
    }

    int front = 0, back = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].x() < p[front].x())
            front = i;
        if (p[i].x() > p[back].x())
            back = i;
    }
    const double xlo = p[front].x(), chord = p[back].x() - xlo;
    const QPointF along = p[back] - p[front];
    double offChord = 0.0;
    for (const QPointF& q : p) {
        const QPointF d = q - p[front];
        offChord = std::max(offChord, std::fabs(along.x() * d.y() - along.y() * d.x()));
    }
    const double length = std::hypot(along.x(), along.y());
    if (!(chord > 0) || offChord <= kLeastThickness * length * length)
        return QObject::tr("The points lie on one straight line: they enclose no airfoil.");

    // The points as a contour: a point that repeats the one before it is
    // one point, and so is a last point that repeats the first.
    std::vector<QPointF> contour;
    std::vector<int> at;
    contour.reserve(size_t(n));
    at.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (!contour.empty() && p[i] == contour.back())
            continue;
        contour.push_back(p[i]);
        at.push_back(i);
    }
    if (contour.size() > 1 && contour.front() == contour.back()) {
        contour.pop_back();
        at.pop_back();
    }

    // The shape before the order of the points: a point off the contour
    // turns it back and forth (a point swapped far along the chord seems a
    // second nose), and one beside the trailing edge seems to start or end
    // it elsewhere.
    const StrayPoint stray = offPoint(contour, at, length);
    if (stray.index >= 0) {
        const QPointF& q = p[stray.index];
        const QString where = QObject::tr("The point of line %1 (%2, %3) lies off the contour, %4 % of the chord "
                                          "away from the curve through the points beside it")
                                  .arg(lineOf(stray.index))
                                  .arg(shownNumber(q.x()), shownNumber(q.y()))
                                  .arg(QString::number(stray.distance / length * 100.0, 'f', 1));
        if (stray.swapped)
            return where + QObject::tr("; its x and y seem swapped: (%1, %2) lies on the curve.")
                               .arg(shownNumber(q.y()), shownNumber(q.x()));
        return where + QObject::tr(": a number written wrong?");
    }

    const double band = kTrailingEdgeBand * chord;
    const double xhi = p[back].x();
    if (p[0].x() < xhi - band)
        return QObject::tr("The points do not run from a trailing edge round a nose and back: the first point, "
                           "line %1, lies at %2 % of the chord, not at the trailing edge.")
            .arg(lineOf(0))
            .arg(percentOfChord(p[0].x(), xlo, chord));

    // Follow x along the points: it falls to a nose and rises back to the
    // trailing edge once. A turn counts when x has gone back a good part of
    // the chord since.
    const double turn = kTurnBack * chord;
    int noses = 0, secondRound = -1;
    bool falling = true;
    int extreme = 0;
    for (int i = 1; i < n; ++i) {
        const double x = p[i].x();
        if (falling ? x < p[extreme].x() : x > p[extreme].x()) {
            extreme = i;
        } else if (falling ? x > p[extreme].x() + turn : x < p[extreme].x() - turn) {
            if (falling)
                ++noses;
            else if (secondRound < 0) // from the trailing-edge point that starts the contour again
                secondRound = extreme + 1 < n && std::hypot(p[extreme + 1].x() - p[0].x(), p[extreme + 1].y() - p[0].y())
                                                     < std::hypot(p[extreme].x() - p[0].x(), p[extreme].y() - p[0].y())
                                  ? extreme + 1
                                  : extreme;
            falling = !falling;
            extreme = i;
        }
    }
    if (noses > 1)
        return QObject::tr("The points go round the nose %1 times, where an airfoil goes round it once: the table "
                           "seems to be written more than once, the second time from line %2.")
            .arg(noses)
            .arg(lineOf(secondRound));
    if (p[n - 1].x() < xhi - band)
        return QObject::tr("The points do not run from a trailing edge round a nose and back: the last point, "
                           "line %1, lies at %2 % of the chord, not at the trailing edge. One side is missing or "
                           "cut short.")
            .arg(lineOf(n - 1))
            .arg(percentOfChord(p[n - 1].x(), xlo, chord));

    // The two sides meet only at the trailing edge, where a table rounded
    // to its last digit may let them touch and cross.
    const Crossing crossed = firstCrossing(contour, xhi - kTrailingEdgeTouch * chord);
    if (crossed.tangled)
        return QObject::tr("The points run back and forth along the chord many times: they make no airfoil "
                           "contour.");
    // Where two stretches meet, in a sentence that names their lines.
    const auto told = [&](const QString& sentence, const Met& met) {
        return sentence.arg(percentOfChord(met.at.x(), xlo, chord))
            .arg(lineOf(at[size_t(met.first)]))
            .arg(lineOf(at[size_t(met.first) + 1]))
            .arg(lineOf(at[size_t(met.second)]))
            .arg(lineOf(at[size_t(met.second) + 1]));
    };
    if (crossed.crossing.first >= 0)
        return told(QObject::tr("The contour crosses itself at %1 % of the chord: its stretch from line %2 to line %3 "
                                "crosses its stretch from line %4 to line %5."),
                    crossed.crossing);

    // Both sides: the contour, closed from its last point to its first,
    // encloses the section.
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % n];
        area += a.x() * b.y() - a.y() * b.x();
    }
    if (std::fabs(area) / 2.0 <= kLeastArea * chord * chord)
        return QObject::tr("The points run to the nose and back over the same side: they enclose no airfoil, the "
                           "other side is missing.");
    // Stretches that touch without crossing run back along each other
    // (lines written again): told after the side missing, which a side
    // written there and back also is.
    if (crossed.touching.first >= 0)
        return told(QObject::tr("The contour runs back along itself at %1 % of the chord: its stretch from line %2 to "
                                "line %3 touches its stretch from line %4 to line %5."),
                    crossed.touching);
    return QString();
}
