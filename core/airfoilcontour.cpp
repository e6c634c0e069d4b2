#include "core/airfoilcontour.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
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

// How far from the box of the middle half of its points (in x and in y) a
// point of an airfoil may lie, in the box's size: from a quarter of the
// chord to the nose or the trailing edge, some third of its size.
constexpr double kFarFromMiddleHalf = 0.5;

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

// The boxes of the points but a stretch of them, for any stretch: the
// least and the largest x and y before each point and after it.
class Boxes
{
public:
    explicit Boxes(const QPolygonF& p)
        : before(size_t(p.size()) + 1)
        , after(size_t(p.size()) + 1)
    {
        const size_t n = size_t(p.size());
        constexpr double none = std::numeric_limits<double>::infinity();
        before[0] = after[n] = MiddleBox{none, -none, none, -none};
        for (size_t i = 0; i < n; ++i)
            before[i + 1] = joined(before[i], p[qsizetype(i)]);
        for (size_t i = n; i > 0; --i)
            after[i - 1] = joined(after[i], p[qsizetype(i - 1)]);
    }

    // The box of the points but those from first to last (some remain).
    MiddleBox Without(int first, int last) const
    {
        const MiddleBox& a = before[size_t(first)];
        const MiddleBox& b = after[size_t(last) + 1];
        MiddleBox box;
        box.xlo = std::min(a.xlo, b.xlo);
        box.xhi = std::max(a.xhi, b.xhi);
        box.ylo = std::min(a.ylo, b.ylo);
        box.yhi = std::max(a.yhi, b.yhi);
        return box;
    }

private:
    static MiddleBox joined(MiddleBox box, const QPointF& q)
    {
        box.xlo = std::min(box.xlo, q.x());
        box.xhi = std::max(box.xhi, q.x());
        box.ylo = std::min(box.ylo, q.y());
        box.yhi = std::max(box.yhi, q.y());
        return box;
    }

    std::vector<MiddleBox> before, after;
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
// The points of an airfoil make a smooth curve, each side from the trailing
// edge to the nose and round it. A stretch of neighbouring points (one
// point, or a few lines in a row) is judged against the curve the points
// before and after it make, as a person looking at the drawing sees it: a
// digit slipped, a sign lost, lines moved or x and y swapped over one or
// more lines leave that curve, while the points beside the stretch still
// make it. The curve across a stretch is a cubic through the two points
// before and the two after it, over the length along them; at an end of
// the contour, where one side meets the other at the trailing edge, the
// curve is the one the points of its own side make, carried on to the end
// (the corner of the trailing edge is no curve of either side).
//
// How far a sound stretch may lie off that curve depends on how well the
// points around it fix the curve: the curves through three of the points
// around it (two on one side, one on the other) differ from it where the
// points resolve the section coarsely and agree where they fix it. A
// stretch is off the contour when each of its points lies farther from the
// curve than kSpreadAllowed times the most these curves differ, farther
// than kLeastOff of the chord, which no rounding of a written table and no
// digitising reaches, and farther than kSpacingOff of the spacing of the
// points around it: coarse points, each typed on its own, stray farther
// (one published table of 33 points has a point 0.6 % of the chord off
// its neighbours' curve, where they lie 5 to 10 % apart).
constexpr double kLeastOff = 0.005;
constexpr double kSpreadAllowed = 3.0;
constexpr double kSpacingOff = 0.125;
// A side is carried on to its end over kFarthestOn of its last steps along
// the chord; an end point farther out (one damaged, or a tail drawn out)
// is judged by the line the side runs on, within kFarCone of its distance.
constexpr double kFarthestOn = 4;
constexpr double kFarCone = 0.1;
// The longest stretch judged, in points.
constexpr int kLongestStretch = 8;
// How finely a curve is followed between two points.
constexpr int kCurveSamples = 24;

double distance(const QPointF& a, const QPointF& b);

double distanceToSegment(const QPointF& q, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    return distance(a + t * ab, q);
}

// (Coordinates lie within single precision: their squares stay finite.)
double distance(const QPointF& a, const QPointF& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

// A curve through two to four points of the contour, x and y polynomials
// of the length along the contour (Lagrange's form): `along` gives each
// point's place.
class Curve
{
public:
    template <typename Along>
    Curve(const std::vector<QPointF>& c, std::initializer_list<int> points, Along along)
        : Curve(c, points.begin(), int(points.size()), along)
    {
    }

    template <typename Along>
    Curve(const std::vector<QPointF>& c, const int* points, int n, Along along)
    {
        for (const int* k = points; k != points + n; ++k) {
            node[count] = c[size_t(*k)];
            t[count] = along(*k);
            if (count > 0 && !(t[count] > t[count - 1]))
                valid = false;
            ++count;
        }
    }

    bool valid = true;

    QPointF at(double s) const
    {
        QPointF p(0, 0);
        for (int j = 0; j < count; ++j) {
            double w = 1;
            for (int i = 0; i < count; ++i)
                if (i != j)
                    w *= (s - t[i]) / (t[j] - t[i]);
            p += w * node[j];
        }
        return p;
    }

private:
    int count = 0;
    QPointF node[4];
    double t[4] = {0, 0, 0, 0};
};

// The curve followed over a range of its length, as a polyline.
struct Followed {
    std::array<QPointF, kCurveSamples + 1> p;

    Followed(const Curve& curve, double from, double to)
    {
        for (int i = 0; i <= kCurveSamples; ++i)
            p[size_t(i)] = curve.at(from + (to - from) * i / kCurveSamples);
    }

    double distanceOf(const QPointF& q) const
    {
        double best = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < kCurveSamples; ++i)
            best = std::min(best, distanceToSegment(q, p[i], p[i + 1]));
        return best;
    }
};

// A stretch of the contour off its curve: the indexes of its first and last
// point in the contour, how far its points lie from the curve (the most),
// and how clearly (the least of each point's distance over what is
// allowed).
struct Stretch {
    int first = -1, last = -1;
    double distance = 0;
    double clearly = 0;
    double fromSide = 0; // how far each of its points lies from its side's curve, either way (the least)
    bool swapped = false; // one point, that written as (y, x) would lie on the curve
};

// The distance of q from the triangle abc; 0 inside it.
double distanceToTriangle(const QPointF& q, const QPointF& a, const QPointF& b, const QPointF& c)
{
    const auto side = [](const QPointF& p, const QPointF& u, const QPointF& v) {
        return (u.x() - p.x()) * (v.y() - p.y()) - (u.y() - p.y()) * (v.x() - p.x());
    };
    const double s1 = side(a, b, q), s2 = side(b, c, q), s3 = side(c, a, q);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
        return 0;
    return std::min({distanceToSegment(q, a, b), distanceToSegment(q, b, c), distanceToSegment(q, c, a)});
}

QPointF unit(const QPointF& v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

// Where the line from a along u meets the line from b along v, ahead of
// both; false when they do not.
bool meetAhead(const QPointF& a, const QPointF& u, const QPointF& b, const QPointF& v, QPointF* at)
{
    const auto cross = [](const QPointF& p, const QPointF& q) { return p.x() * q.y() - p.y() * q.x(); };
    const double det = cross(u, v);
    if (det == 0)
        return false;
    const QPointF ab = b - a;
    const double s = cross(ab, v) / det, t = cross(ab, u) / det;
    if (!(s > 0 && t > 0))
        return false;
    *at = a + s * u;
    return true;
}

// Judges stretches of the open contour c (its two ends the trailing edge's,
// or wherever the points start and end).
//
// Besides the curve, a stretch may lie where the points around it let the
// contour turn more sharply than a curve through them does: a coarse nose,
// a corner, a side bent at its last point. Between two points a1 and b1 a
// contour that keeps turning the way it turns lies between the straight
// line from a1 to b1 and the lines the sides run on to them (the side
// before a1 straight on from a1, the side after b1 straight back from b1):
// within the triangle those make; where those lines do not meet ahead and
// the contour turns back across the stretch, the points do not resolve it
// and the stretch is not judged. At an end of the contour the side may
// bend inwards as sharply as it likes up to the line the other side runs
// on, but never out beyond its own curve and line. A stretch moved off the
// contour leaves those too. Stretches with a point written again elsewhere
// are left to the crossings, which tell the contour running back along
// itself.
class StretchJudge
{
public:
    // chord: from the nose to the trailing edge.
    StretchJudge(const std::vector<QPointF>& contour, const QPointF& chord)
        : c(contour)
        , m(int(contour.size()))
        , leastOff(kLeastOff * std::hypot(chord.x(), chord.y()))
    {
        double area = 0;
        for (int i = 0; i < m; ++i)
            area += c[size_t(i)].x() * c[size_t((i + 1) % m)].y() - c[size_t(i)].y() * c[size_t((i + 1) % m)].x();
        turning = area < 0 ? -1.0 : 1.0;
        // Along the chord: the long axis of the points (which one point
        // moved, at the trailing edge too, hardly turns), towards the end
        // the chord given points to.
        QPointF mean(0, 0);
        for (const QPointF& q : c)
            mean += q / m;
        double xx = 0, xy = 0, yy = 0;
        for (const QPointF& q : c) {
            const QPointF d = q - mean;
            xx += d.x() * d.x();
            xy += d.x() * d.y();
            yy += d.y() * d.y();
        }
        const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
        aftwards = QPointF(std::cos(angle), std::sin(angle));
        if (QPointF::dotProduct(aftwards, chord) < 0)
            aftwards = -aftwards;
        // Points written again elsewhere: the contour runs back along
        // itself there, which the crossings tell.
        std::vector<int> order(size_t(m), 0);
        for (int i = 0; i < m; ++i)
            order[size_t(i)] = i;
        const auto before = [this](int a, int b) {
            const QPointF &p = c[size_t(a)], &q = c[size_t(b)];
            return p.x() < q.x() || (p.x() == q.x() && (p.y() < q.y() || (p.y() == q.y() && a < b)));
        };
        std::sort(order.begin(), order.end(), before);
        repeated.assign(size_t(m), false);
        for (size_t i = 1; i < order.size(); ++i) {
            const int a = order[i - 1], b = order[i];
            if (c[size_t(a)] == c[size_t(b)] && !(a == 0 && b == m - 1))
                repeated[size_t(a)] = repeated[size_t(b)] = true;
        }
    }

    // The stretch from point s to point e (s <= e) when it is off the
    // contour; an empty one (first < 0) when not.
    Stretch judge(int s, int e) const
    {
        Stretch none;
        const int before = std::min(s, 3), after = std::min(m - 1 - e, 3);
        // Two points on each side of the stretch, or three on one side and
        // one (an end) on the other.
        if (!(before >= 2 && after >= 2) && !(std::min(before, after) <= 1 && std::max(before, after) == 3))
            return none;
        const auto P = [this](int k) { return c[size_t(k)]; };
        const int a1 = s - 1, a0 = s - 2, b1 = e + 1, b0 = e + 2;
        for (int k = std::max(0, a0); k <= std::min(m - 1, b0); ++k)
            if (repeated[size_t(k)])
                return none;
        // The place of each point around the stretch along the contour: from
        // a1 (or from b1 at the start of the contour), across the stretch
        // straight from a1 to b1.
        const double gap = before > 0 && after > 0 ? distance(P(a1), P(b1)) : 0.0;
        const auto along = [&](int k) {
            double t = k <= a1 ? 0.0 : gap;
            for (int i = k; i < a1; ++i)
                t -= distance(P(i), P(i + 1));
            for (int i = b1; i < k; ++i)
                t += distance(P(i), P(i + 1));
            return t;
        };
        // The curve across the stretch, followed from `from` to `to`, the
        // others the points around it make, and where the contour may turn
        // sharply.
        // The points of the curve across the stretch and of the others.
        std::array<int, 4> across{};
        std::array<std::array<int, 3>, 2> around{};
        int acrossCount = 4, aroundCount = 2;
        std::optional<std::array<QPointF, 3>> turn;
        if (before >= 2 && after >= 2) {
            across = {a0, a1, b1, b0};
            around = {{{a0, a1, b1}, {a1, b1, b0}}};
            QPointF apex;
            if (meetAhead(P(a1), P(a1) - P(a0), P(b1), P(b1) - P(b0), &apex))
                turn = std::array<QPointF, 3>{P(a1), P(b1), apex};
            else if (QPointF::dotProduct(P(a1) - P(a0), P(b0) - P(b1)) < 0)
                return none; // round a corner the points do not resolve
        } else if (before == 1) {
            // Beside the first point: that point, and the side on from the
            // stretch.
            across = {a1, b1, b0, b0 + 1};
            around[0] = {a1, b1, b0};
            aroundCount = 1;
            turn = std::array<QPointF, 3>{P(b1), P(a1), P(b1) + gap * unit(P(b1) - P(b0))};
        } else if (after == 1) {
            across = {a0 - 1, a0, a1, b1};
            around[0] = {a0, a1, b1};
            aroundCount = 1;
            turn = std::array<QPointF, 3>{P(a1), P(b1), P(a1) + gap * unit(P(a1) - P(a0))};
        } else {
            return atEnd(s, e);
        }
        std::optional<Curve> main, others[2];
        const double from = 0, to = gap;
        // The least a point must lie off: coarse points, each typed on its
        // own, stray farther from a curve than fine ones.
        double spacing = gap / (e - s + 2);
        if (before >= 2)
            spacing = std::max(spacing, distance(P(a0), P(a1)));
        if (after >= 2)
            spacing = std::max(spacing, distance(P(b1), P(b0)));
        const double least = std::max(leastOff, kSpacingOff * spacing);

        // Whether a point lies off: off where the contour may turn by more
        // than the least, and off the curve by more than allowed. (Most
        // points of most stretches lie where the contour may turn: the
        // curve is followed only for the others.)
        std::optional<Followed> followed;
        double allowed = -1;
        const auto offBy = [&](const QPointF& q) {
            if (turn && !(distanceToTriangle(q, (*turn)[0], (*turn)[1], (*turn)[2]) > least))
                return 0.0;
            if (!main) {
                main.emplace(c, across.data(), acrossCount, along);
                for (int i = 0; i < aroundCount; ++i)
                    others[i].emplace(c, around[size_t(i)].data(), 3, along);
                for (const std::optional<Curve>& curve : {main, others[0], others[1]})
                    if (curve && !curve->valid)
                        return -1.0;
            }
            if (!followed)
                followed.emplace(*main, from, to);
            const Followed& curve = *followed;
            const double d = curve.distanceOf(q);
            if (!(d > least))
                return 0.0;
            if (allowed < 0) {
                double spread = 0;
                for (const std::optional<Curve>& other : others)
                    for (int i = 0; other && i <= kCurveSamples; ++i)
                        spread = std::max(spread, distance(other->at(from + (to - from) * i / kCurveSamples),
                                                           curve.p[size_t(i)]));
                allowed = std::max(least, kSpreadAllowed * spread);
            }
            return d > allowed ? d : 0.0;
        };
        // The middle point first: it settles most stretches.
        const int middle = (s + e) / 2;
        Stretch off;
        off.first = s;
        off.last = e;
        off.clearly = std::numeric_limits<double>::infinity();
        // Beside an end of the contour the point next to the trailing edge
        // lies so near it that damage hardly moves it: it may stay on the
        // curve while the points after it leave it, and the stretch is then
        // the points after it.
        const int mayStay = s == e ? -1 : before == 1 ? s : after == 1 ? e : -1;
        bool counted = false;
        for (int n = 0; n <= e - s; ++n) {
            const int k = n == 0 ? middle : s + n - (s + n <= middle ? 1 : 0);
            const double d = offBy(P(k));
            if (d == 0 && k == mayStay) {
                (k == s ? off.first : off.last) = k == s ? s + 1 : e - 1;
                continue;
            }
            if (!(d > 0))
                return none;
            off.distance = std::max(off.distance, d);
            off.clearly = std::min(off.clearly, d / allowed);
            off.fromSide = counted ? std::min(off.fromSide, d) : d;
            counted = true;
        }
        if (s == e && before >= 2 && after >= 2)
            off.swapped = !(offBy(QPointF(P(s).y(), P(s).x())) > 0);
        return off;
    }

private:
    // A stretch at an end of the contour: each of its points lies where
    // its side may run on from the points beyond the stretch, bending
    // inwards as sharply as it likes but never out beyond the curve it
    // runs on, nor beyond the line the other side runs on to its end (a
    // hook or a spike at the trailing edge leaves one of the two).
    Stretch atEnd(int s, int e) const
    {
        const auto P = [this](int k) { return c[size_t(k)]; };
        const bool first = s == 0;
        const int next = first ? e + 1 : s - 1, step = first ? 1 : -1;
        // The other side, short of its very end, which may be damaged too.
        const int other = first ? m - 2 : 1;
        const QPointF theirs = P(other) - P(other - step);
        // A side is carried on over a few of its steps along the chord:
        // farther the curve it runs on says little of where a stretch of it
        // lies.
        // An end point or two farther are judged by the line the side runs
        // on, within a cone about it.
        const double last = distance(P(next), P(next + step));
        double reach = last;
        for (int k = s; k <= e; ++k)
            reach = std::max(reach, std::fabs(QPointF::dotProduct(P(k) - P(next), aftwards)));
        const bool far = !(reach <= kFarthestOn * last);
        if (far && e - s > 1)
            return Stretch();
        // The side carried on: the curve through its last three points and
        // their line, from the last one on towards the end (a length along
        // it from there). A side bent outwards runs on beyond its line, one
        // bent inwards beyond its curve: a point lies outwards of the side
        // when it lies outwards of both.
        const auto away = [&](int k) {
            double t = 0;
            for (int i = next; i != k; i += step)
                t += distance(P(i), P(i + step));
            return t;
        };
        const Curve bent(c, {next, next + step, next + 2 * step}, away);
        const Curve straight(c, {next, next + step}, away);
        if (!bent.valid || !straight.valid)
            return Stretch();
        const Followed onward[2] = {Followed(bent, 0, -1.5 * reach), Followed(straight, 0, -1.5 * reach)};
        // Outwards, on the side away from the enclosed section: to the left
        // of the way from the last points to the first end of a contour
        // that runs anticlockwise.
        const double ownOut = first ? turning : -turning, theirOut = -ownOut;
        const auto cross = [](const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); };
        const double spacing = std::max(distance(P(next), P(next + step)), distance(P(other), P(other - step)));
        const double least = std::max(leastOff, kSpacingOff * spacing);
        double spread = 0;
        for (size_t i = 0; i <= kCurveSamples; ++i)
            spread = std::max(spread, distance(onward[0].p[i], onward[1].p[i]));
        const double ownAllowed = far ? std::max(least, kFarCone * reach) : std::max(least, kSpreadAllowed * spread);
        const auto awayOther = [&](int k) {
            double t = 0;
            for (int i = other; i != k; i -= step)
                t += distance(P(i), P(i - step));
            return t;
        };
        const Curve theirBent(c, {other, other - step, other - 2 * step}, awayOther);
        const Curve theirStraight(c, {other, other - step}, awayOther);
        const auto theirAllowed = [&](double at) {
            if (far)
                return std::max(least, kFarCone * at);
            if (!theirBent.valid || !theirStraight.valid)
                return least;
            return std::max(least, kSpreadAllowed * distance(theirBent.at(-at), theirStraight.at(-at)));
        };
        Stretch off;
        off.first = s;
        off.last = e;
        off.clearly = std::numeric_limits<double>::infinity();
        for (int k = s; k <= e; ++k) {
            const QPointF q = P(k);
            // How far outwards of the side's curve and line the point lies,
            // and how far from them either way.
            double out = std::numeric_limits<double>::infinity(), apart = out;
            for (const Followed& way : onward) {
                if (far && &way == &onward[0])
                    continue;
                size_t nearest = 0;
                double d = std::numeric_limits<double>::infinity();
                for (size_t i = 0; i < kCurveSamples; ++i) {
                    const double to = distanceToSegment(q, way.p[i], way.p[i + 1]);
                    if (to < d) {
                        d = to;
                        nearest = i;
                    }
                }
                apart = std::min(apart, d);
                if (!(cross(way.p[nearest + 1] - way.p[nearest], q - way.p[nearest]) * ownOut > 0))
                    d = 0;
                out = std::min(out, d);
            }
            off.fromSide = k == s ? apart : std::min(off.fromSide, apart);
            // The other side's line bounds the trailing edge only: from
            // the other side's last points on.
            const bool aft = far || QPointF::dotProduct(q - P(other), aftwards)
                                        > -kFarthestOn * distance(P(other), P(other - step));
            const double l = std::hypot(theirs.x(), theirs.y());
            const double across = aft && l > 0 ? cross(theirs, q - P(other)) / l * (theirOut > 0 ? 1.0 : -1.0) : 0.0;
            // Each as clearly as the curve and the line of the points it
            // is judged by agree there.
            const double beyondOther = std::fabs(QPointF::dotProduct(q - P(other), aftwards));
            const double r = std::max(out / ownAllowed, across / theirAllowed(beyondOther));
            if (!(r > 1))
                return Stretch();
            off.distance = std::max(off.distance, std::max(out, across));
            off.clearly = std::min(off.clearly, r);
        }
        return off;
    }

    const std::vector<QPointF>& c;
    const int m;
    const double leastOff;
    QPointF aftwards;
    std::vector<bool> repeated;
    double turning = 1; // 1 when the contour runs anticlockwise, -1 when clockwise
};

// The off stretches among the stretches of up to kLongestStretch points:
// all of them up to some way past the first one found, and those at the
// end, which are judged by the points at the start. A contour off
// everywhere takes no longer than a sound one.
std::vector<Stretch> offStretches(const std::vector<QPointF>& c, const QPointF& chord)
{
    std::vector<Stretch> found;
    const int m = int(c.size());
    if (m < 5)
        return found;
    const StretchJudge judge(c, chord);
    int until = m;
    for (int s = 0; s < m; ++s) {
        if (s >= until && s < m - 2 * kLongestStretch)
            s = m - 2 * kLongestStretch;
        for (int e = s; e < m && e - s < kLongestStretch; ++e) {
            const Stretch off = judge.judge(s, e);
            if (off.first < 0)
                continue;
            if (found.empty())
                until = std::min(m, s + 2 * kLongestStretch);
            found.push_back(off);
        }
    }
    return found;
}

// Whether the contour without the points of the stretches is sound where
// they were: then they are what was damaged, not points whose curve runs
// through damaged ones.
bool explains(const std::vector<QPointF>& c, const QPointF& chord, std::initializer_list<Stretch> damaged)
{
    std::vector<QPointF> rest;
    rest.reserve(c.size());
    std::vector<int> gaps;
    int k = 0;
    for (const Stretch& d : damaged) {
        if (d.first < 0)
            continue;
        for (; k < d.first; ++k)
            rest.push_back(c[size_t(k)]);
        gaps.push_back(int(rest.size()));
        k = d.last + 1;
    }
    for (; k < int(c.size()); ++k)
        rest.push_back(c[size_t(k)]);
    const int m = int(rest.size());
    if (m < 5)
        return false;
    // The contour still ends at its trailing edge.
    double xhi = -std::numeric_limits<double>::infinity();
    const QPointF aft = unit(chord);
    for (const QPointF& q : rest)
        xhi = std::max(xhi, QPointF::dotProduct(q, aft));
    const double band = kTrailingEdgeBand * std::hypot(chord.x(), chord.y());
    if (QPointF::dotProduct(rest.front(), aft) < xhi - band || QPointF::dotProduct(rest.back(), aft) < xhi - band)
        return false;
    const StretchJudge judge(rest, chord);
    for (const int g : gaps)
        for (int s = std::max(0, g - kLongestStretch - 2); s <= std::min(m - 1, g + 2); ++s)
            for (int e = s; e < m && e - s < kLongestStretch; ++e)
                if (judge.judge(s, e).first >= 0)
                    return false;
    return true;
}

// The stretch that lies off the contour, or none; with a stretch at the
// other end, in otherEnd, where the trailing edge moved as a whole. Of the
// stretches off, the one whose points taken away leave the contour sound
// there, and the clearest of those; where none does, the clearest.
Stretch offStretch(const std::vector<QPointF>& c, const QPointF& chord, Stretch* otherEnd)
{
    std::vector<Stretch> found = offStretches(c, chord);
    if (found.empty())
        return Stretch();
    const int m = int(c.size());
    std::sort(found.begin(), found.end(), [](const Stretch& a, const Stretch& b) { return a.clearly > b.clearly; });
    constexpr size_t kTried = 8;
    if (found.size() > kTried)
        found.resize(kTried);
    Stretch start, end;
    for (const Stretch& off : found) {
        if (off.first == 0 && start.first < 0)
            start = off;
        if (off.last == m - 1 && end.first < 0)
            end = off;
    }
    // Where the points taken away from either of two stretches leave the
    // contour sound (the two sides crossing at the trailing edge), the one
    // whose points leave their own side's curve farther.
    const Stretch* best = nullptr;
    for (const Stretch& off : found)
        if ((!best || off.fromSide > best->fromSide) && explains(c, chord, {off}))
            best = &off;
    if (best)
        return *best;
    if (start.first >= 0 && end.first >= 0 && explains(c, chord, {start, end})) {
        *otherEnd = end;
        return start;
    }
    return found.front();
}

// Lines named in a sentence: "lines 34 and 35", "lines 34 to 38", or each
// where they do not follow each other ("lines 2, 61 and 62").
QString linesNamed(QList<int> lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines.size() == 1)
        return QObject::tr("line %1").arg(lines[0]);
    if (lines.size() == 2)
        return QObject::tr("lines %1 and %2").arg(lines[0]).arg(lines[1]);
    if (lines.last() - lines.first() == lines.size() - 1)
        return QObject::tr("lines %1 to %2").arg(lines.first()).arg(lines.last());
    QStringList each;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        each.append(QString::number(lines[i]));
    return QObject::tr("lines %1 and %2").arg(each.join(QStringLiteral(", "))).arg(lines.last());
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
    return Between(points, 0.1, 0.9);
}

MiddleBox MiddleBox::Quartiles(const QPolygonF& points)
{
    return Between(points, 0.25, 0.75);
}

MiddleBox MiddleBox::Between(const QPolygonF& points, double from, double to)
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
    box.xlo = quantile(x, from);
    box.xhi = quantile(x, to);
    box.ylo = quantile(y, from);
    box.yhi = quantile(y, to);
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

namespace {

QString contourRefusal(const QPolygonF& p, const QList<int>& lines, bool* byShape)
{
    *byShape = false;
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
        // The lines beside it far outside the airfoil too (a stretch of
        // numbers written wrong, a table of other figures after the
        // points): far from the box of the middle half of the points, where
        // no point of an airfoil lies.
        const MiddleBox half = MiddleBox::Quartiles(p);
        const double halfSize = std::max(half.xhi - half.xlo, half.yhi - half.ylo);
        const auto outside = [&](int k) {
            const double dx = std::max({half.xlo - p[k].x(), 0.0, p[k].x() - half.xhi});
            const double dy = std::max({half.ylo - p[k].y(), 0.0, p[k].y() - half.yhi});
            return halfSize > 0 && std::hypot(dx, dy) > kFarFromMiddleHalf * halfSize;
        };
        int first = i, last = i;
        if (outside(i)) {
            while (last + 1 < n && outside(last + 1))
                ++last;
            while (first > 0 && outside(first - 1))
                --first;
        }
        const MiddleBox rest = first == last ? others : Boxes(p).Without(first, last);
        const double size = std::max(rest.xhi - rest.xlo, rest.yhi - rest.ylo);
        const QString within = QObject::tr("which lie within x %1 .. %2 and y %3 .. %4.")
                                   .arg(shownBound(rest.xlo, size), shownBound(rest.xhi, size),
                                        shownBound(rest.ylo, size), shownBound(rest.yhi, size));
        if (first < last) {
            QList<int> named;
            for (int k = first; k <= last; ++k)
                named.append(lineOf(k));
            return QObject::tr("The points of %1 lie far outside the other points, %2").arg(linesNamed(named), within);
        }
        return QObject::tr("The point of line %1 (%2, %3) lies far outside the other points, %4")
            .arg(lineOf(i))
            .arg(shownNumber(p[i].x()), shownNumber(p[i].y()), within);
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
    // Points that run back and forth many times make no curve to judge
    // stretches by.
    const Crossing crossed = firstCrossing(contour, p[back].x() - kTrailingEdgeTouch * chord);
    if (crossed.tangled)
        return QObject::tr("The points run back and forth along the chord many times: they make no airfoil "
                           "contour.");

    // The contour from one end to the other: a trailing edge written at
    // both ends is the end of both sides.
    std::vector<QPointF> open = contour;
    std::vector<int> openAt = at;
    if (contour.size() > 1 && p[0] == p[n - 1]) {
        open.push_back(p[n - 1]);
        openAt.push_back(n - 1);
    }
    Stretch otherEnd;
    const Stretch stray = offStretch(open, along, &otherEnd);
    if (stray.first >= 0 && stray.first == stray.last && otherEnd.first < 0) {
        const int i = openAt[size_t(stray.first)];
        const QPointF& q = p[i];
        *byShape = true;
        const QString where = QObject::tr("The point of line %1 (%2, %3) lies off the contour, %4 % of the chord "
                                          "away from the curve through the points beside it")
                                  .arg(lineOf(i))
                                  .arg(shownNumber(q.x()), shownNumber(q.y()))
                                  .arg(QString::number(stray.distance / length * 100.0, 'f', 1));
        if (stray.swapped)
            return where + QObject::tr("; its x and y seem swapped: (%1, %2) lies on the curve.")
                               .arg(shownNumber(q.y()), shownNumber(q.x()));
        return where + QObject::tr(": a number written wrong?");
    }
    if (stray.first >= 0) {
        QList<int> named;
        for (const Stretch* off : {&stray, static_cast<const Stretch*>(&otherEnd)})
            for (int k = off->first; off->first >= 0 && k <= off->last; ++k)
                named.append(lineOf(openAt[size_t(k)]));
        const double most = std::max(stray.distance, otherEnd.distance) / length * 100.0;
        *byShape = true;
        if (otherEnd.first >= 0)
            return QObject::tr("The points of %1, where the contour ends at its trailing edge, lie off the contour, up "
                               "to %2 % of the chord away from the curves of the sides they end: numbers written "
                               "wrong?")
                .arg(linesNamed(named))
                .arg(QString::number(most, 'f', 1));
        return QObject::tr("The points of %1 lie off the contour, up to %2 % of the chord away from the curve through "
                           "the points before and after them: numbers written wrong?")
            .arg(linesNamed(named))
            .arg(QString::number(most, 'f', 1));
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

} // namespace

ContourJudgement Airfoil_Contour_Judgement(const QPolygonF& points, const QList<int>& lines)
{
    ContourJudgement j;
    j.refusal = contourRefusal(points, lines, &j.byShape);
    return j;
}

QString Airfoil_Contour_Refusal(const QPolygonF& points, const QList<int>& lines)
{
    return Airfoil_Contour_Judgement(points, lines).refusal;
}
