#include "core/airfoilcontour.h"
#include "core/geomconst.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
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

// ------------------------------------------------------------- the steps
//
// The points of an airfoil make a smooth curve, each side from the trailing
// edge to the nose and round it. Lines written wrong (a digit slipped, a
// sign lost, lines raised or moved, x and y exchanged), however many in a
// row, leave that curve by a step where they begin and come back to it by
// a step where they end: whatever lies between, the contour does not run
// on from the points before such a step to the point after it. So the
// check walks the steps between neighbouring points once, and carries the
// curve the points on each side of a step make across it: the circle
// through the three points before it on to the point after it, and the
// circle through the three points after it back to the point before it.
//
// A sound curve may bend more or less than the circle of one side says:
// by the bend that circle makes over the step, or, where the curve turns
// into a nose, by the bend of the other side's circle. A step whose far
// point misses the circle carried across it by more than kBendAllowed
// times that bend, more than kLeastOff of the chord (which no rounding of
// a written table and no digitising reaches) and more than kSpacingOff of
// the spacing (coarse points, each typed on its own, stray farther) leaves
// the curve. Where both sides miss each other so, the contour breaks there
// (a bend that changes, a nose, a corner both sides run to, is missed by
// one side only: the one whose circle bends less). Between two breaks lie
// lines off the contour: the fewer points of the pieces the breaks part the
// contour into, every other piece; the ends of the contour and the nose
// (where one side's curve may bend into lines moved and take up their step)
// end a piece as a break does. At an end of the contour, the trailing edge,
// only the side before it (or after it) is there to judge the end point by.
//
// One or two points off make no curve of their own to carry: they are
// judged as points the curve before and after them leaves, each of them
// farther than allowed from the curve through the two points before and
// the two after them (or the one at an end), and outside the corner the
// lines of the two sides leave room for (a coarse nose of one point, a
// corner).
constexpr double kLeastOff = 0.005;
constexpr double kSpacingOff = 0.125;
constexpr double kBendAllowed = 1.5;
constexpr double kBreakBend = 2.0;
// How much farther than its own bend allows a side's curve must miss a
// step that the other side's curve bends to.
constexpr double kStrongOff = 4.0;
// What a step that breaks the contour does to a block.
constexpr int kOpens = 1, kCloses = 2, kBoth = kOpens | kCloses;
// A break where the contour runs back against both sides: certain, so the
// block it opens runs on to where the curve after it takes up again.
constexpr int kTurnedBack = 4;
// A break by a step far longer than those beside it, one side's curve
// running on across it (kJump): no step aside of lines moved.
constexpr int kJumped = 8;
// A step from a side's last point to the end farther than the side's curve
// reaches (its points stop short of the edge).
constexpr int kStopsShort = 16;
// A break beside a trailing edge whose end point lies on the curve of the
// lines before it parts them off when they leave the contour by this much
// of the chord: farther than any kink of a sound side there.
constexpr double kLoneBreak = 0.03;
// A break with none to pair with, within half the contour from an end,
// parts off the lines up to that end when they leave the contour by this
// much of the chord: several times as far as the sides of a coarse nose or
// corner miss each other (the end point may lie on the curve of the lines
// written wrong, a digit slipped beside a trailing edge at y = 0).
constexpr double kFarBreak = 0.1;
// A step longer than this many of the steps beside it, and than
// kLoneBreak of the chord, breaks the contour where one side's curve misses
// its far point by kJumpOff of its length (a step across stations a table
// leaves out runs on along the sides).
constexpr double kJump = 2.0;
constexpr double kJumpOff = 0.8;
// An end point farther than this many of its side's steps from the point
// before it may draw the side out.
constexpr double kFarthestOn = 4.0;
// Half a turn, in radians.
constexpr double kHalfTurn = wl::FullPi;
// A side's circle is carried on bending a quarter turn at most.
constexpr double kQuarterTurn = wl::FullPi / 2;
// How many of its own steps a side is carried on straight beyond that.
constexpr double kStraightSteps = 6.0;
// How many of its own steps a side's circle is carried on bending.
constexpr double kCarriedSteps = 3.0;
constexpr double kSpreadAllowed = 3.0;
// The end point of a side, the trailing edge, where the side's last
// points often lie far apart and its curve is least fixed, is off the
// side's curve when beyond this part of their spacing.
constexpr double kEndSpacingOff = 0.25;
// An end step longer than this many of its side's steps before it is
// drawn out.
constexpr double kStretched = 1.75;
// A turn sharper than this (in radians) over the two steps beside a point
// is a corner the points do not resolve.
constexpr double kSharpTurn = 0.5;
// Points farther apart than this part of the chord resolve a nose coarsely.
constexpr double kCoarseStep = 0.02;
// A step whose far point lies farther back than this (the cosine of the
// angle from a side's heading) runs against that side.
constexpr double kTurnsBack = -0.2;
// The longest block judged as points, not as a curve of its own.
constexpr int kShortBlock = 2;
// Whether a step is missed by about as much as another: by half of it up
// to twice it.
inline bool aboutAsFar(double by, double than)
{
    return by >= than / 2 && by <= 2 * than;
}
// The cosine of the angle a step must turn away from a side's heading to
// step aside from it (30 degrees).
constexpr double kAside = 0.866;
// How many times its own allowance a curve must miss a step one way to end
// a block that a break opens (one-sided: the other curve bends into the
// nose and reaches across).
constexpr double kHidden = 2.0;
// A side's curve that misses the point a step farther across a break by
// this many times the point at the break turns there.
constexpr double kTurnsOn = 1.5;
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

double cross(const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); }

QPointF unit(const QPointF& v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

// Where a side runs at its last point: the circle through its last three
// points (p0, p1, p2), at p2, carried on.
struct Heading {
    QPointF at, tangent;  // tangent: a unit vector, onwards
    double curvature = 0; // 1 / radius, positive turning left
    double spacing = 0;   // from p1 to p2
    bool valid = false;

    Heading() = default;
    Heading(const QPointF& p0, const QPointF& p1, const QPointF& p2)
        : at(p2)
    {
        const QPointF a = p1 - p0, b = p2 - p1;
        const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
        const double lc = distance(p0, p2);
        spacing = lb;
        if (!(la > 0 && lb > 0 && lc > 0))
            return;
        curvature = 2 * cross(a, b) / (la * lb * lc);
        // At p2 the circle runs on from the chord p1 p2 turned by half the
        // angle the chord spans.
        // (Its sine is half the chord over the radius.)
        const double sine = std::clamp(lb * curvature / 2, -1.0, 1.0), cosine = std::sqrt(1 - sine * sine);
        const QPointF u = b / lb;
        tangent = QPointF(u.x() * cosine - u.y() * sine, u.x() * sine + u.y() * cosine);
        valid = true;
    }
    // A side of two points: their line.
    Heading(const QPointF& p1, const QPointF& p2)
        : at(p2)
        , tangent(unit(p2 - p1))
        , spacing(distance(p1, p2))
        , valid(spacing > 0)
    {
    }

    // How far q lies from the curve carried on: the circle over a few of
    // the side's own steps (a quarter turn at most), straight on from
    // there, where its points say nothing of how it goes on bending; a
    // point behind the heading is as far as it lies from its point.
    double miss(const QPointF& q) const { return std::fabs(leftOf(q)); }
    // The same, positive to the left of the curve, negative to its right.
    // (Straight on without end where straightOn: an end point of the
    // contour lies where its side runs to, however far.)
    double leftOf(const QPointF& q, bool straightOn = false) const
    {
        const QPointF d = q - at;
        if (!(QPointF::dotProduct(d, tangent) > 0))
            return std::hypot(d.x(), d.y()) * (cross(tangent, d) < 0 ? -1.0 : 1.0);
        const double k = std::fabs(curvature);
        double length = kCarriedSteps * spacing;
        if (k * length > kQuarterTurn)
            length = kQuarterTurn / k;
        const double turn = curvature * length;
        const QPointF endTangent(tangent.x() * std::cos(turn) - tangent.y() * std::sin(turn),
                                 tangent.x() * std::sin(turn) + tangent.y() * std::cos(turn));
        QPointF end;
        double best = 0, side = 1;
        if (k * length < 1e-9) {
            end = at + length * tangent;
            const double t = std::clamp(QPointF::dotProduct(d, tangent), 0.0, length);
            const QPointF n = q - (at + t * tangent);
            best = std::hypot(n.x(), n.y());
            side = cross(tangent, n) < 0 ? -1.0 : 1.0;
        } else {
            const QPointF normal(-tangent.y(), tangent.x());
            const QPointF centre = at + normal / curvature;
            const QPointF from = at - centre, to = q - centre;
            end = centre + from * std::cos(turn) + QPointF(-from.y(), from.x()) * std::sin(turn);
            // The angle of q about the centre from the start, the way the
            // circle runs.
            double angle = std::atan2(cross(from, to), QPointF::dotProduct(from, to));
            if (curvature < 0)
                angle = -angle;
            const double radial = std::hypot(to.x(), to.y());
            if (angle >= 0 && angle <= std::fabs(turn)) {
                best = std::fabs(radial - 1 / k);
                side = (radial < 1 / k) == (curvature > 0) ? 1.0 : -1.0;
            } else {
                best = std::hypot(d.x(), d.y());
                side = cross(tangent, d) < 0 ? -1.0 : 1.0;
            }
        }
        // Straight on from the end of the arc, a few steps more: no side
        // runs on far beyond its own spacing.
        const QPointF e = q - end;
        const double off = cross(endTangent, e), on = QPointF::dotProduct(e, endTangent);
        const double reach = straightOn ? std::numeric_limits<double>::infinity() : kStraightSteps * spacing;
        const double there = on > reach ? std::hypot(on - reach, off) : on > 0 ? std::fabs(off) : std::hypot(e.x(), e.y());
        if (there < best) {
            best = there;
            side = off < 0 ? -1.0 : 1.0;
        }
        return side * best;
    }
    // How far q lies against the way the side runs on: the cosine of the
    // angle from the heading to q, -1 straight back.
    double onwards(const QPointF& q) const
    {
        const QPointF d = unit(q - at);
        return QPointF::dotProduct(d, tangent);
    }
    // How much the curve bends over a step to q, at most over a few of its
    // own steps and by no more than its radius.
    double bend(const QPointF& q) const
    {
        const double u = std::min(distance(q, at), kCarriedSteps * spacing);
        const double k = std::fabs(curvature);
        // (No more than its radius: carried a quarter turn at most.)
        return k > 0 ? std::min(k * u * u / 2, 1 / k) : 0.0;
    }
};

// A curve through two to four points of the contour, x and y polynomials
// of the length along the contour (Lagrange's form).
class Curve
{
public:
    Curve(const QPointF* node_, const double* t_, int n)
        : count(n)
    {
        for (int k = 0; k < n; ++k) {
            node[k] = node_[k];
            t[k] = t_[k];
            if (k > 0 && !(t[k] > t[k - 1]))
                valid = false;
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

// The distance of q from the triangle abc; 0 inside it.
double distanceToTriangle(const QPointF& q, const QPointF& a, const QPointF& b, const QPointF& c)
{
    const auto side = [](const QPointF& p, const QPointF& u, const QPointF& v) { return cross(u - p, v - p); };
    const double s1 = side(a, b, q), s2 = side(b, c, q), s3 = side(c, a, q);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
        return 0;
    return std::min({distanceToSegment(q, a, b), distanceToSegment(q, b, c), distanceToSegment(q, c, a)});
}

// Where the line from a along u meets the line from b along v, ahead of
// both; false when they do not.
bool meetAhead(const QPointF& a, const QPointF& u, const QPointF& b, const QPointF& v, QPointF* at)
{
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

// Lines off the contour: the indexes of their first and last point in the
// contour, and how far they leave the curve.
struct Block {
    int first = -1, last = -1;
    double distance = 0;
    bool swapped = false; // one point, that written as (y, x) would lie on the curve
    bool lone = false;    // parted off by one break (at stepAt), up to an end of the contour
    int stepAt = -1;
    bool step = false;    // no lines but the step from first to last = first + 1, off the curve on either side
};

// A step that breaks the contour: the index of its first point, what it
// does to a block (kOpens, kCloses, kTurnedBack) and how far the curves
// beside it miss it; how far the curve before it misses the point after it
// and the curve after it the point before it.
struct Break {
    int at = -1;
    int kind = 0;
    double by = 0;
    double offBefore = 0, offAfter = 0;
    // How many times its allowance the farther miss of a slight step is; of
    // a break, the nearer miss.
    double strength = 0;
};

class StepJudge
{
public:
    // chord: from the nose to the trailing edge. bothReadings: points
    // between an end and the side beyond them are judged against both
    // readings of that side as well (judgeShort).
    StepJudge(const std::vector<QPointF>& contour, const QPointF& chord, bool bothReadings = false)
        : c(contour)
        , readBoth(bothReadings)
        , m(int(contour.size()))
        , chordLength(std::hypot(chord.x(), chord.y()))
        , leastOff(kLeastOff * std::hypot(chord.x(), chord.y()))
        , loneBreak(kLoneBreak * std::hypot(chord.x(), chord.y()))
        , farBreak(kFarBreak * std::hypot(chord.x(), chord.y()))
    {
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
        // The way the contour runs round: by how far its direction turns
        // in all, once round either way. (Its area would say the same of a
        // sound contour, but a block written wrong that crosses a side
        // encloses area of its own the other way round.)
        // (A step of no length, the trailing edge written at both ends,
        // turns nothing: the turn is taken from the step before it.)
        double turned = 0, area = 0;
        QPointF firstStep, lastStep;
        for (int i = 0; i < m; ++i) {
            const QPointF step = P((i + 1) % m) - P(i);
            area += cross(P(i), P((i + 1) % m));
            if (step.isNull())
                continue;
            if (lastStep.isNull())
                firstStep = step;
            else
                turned += std::atan2(cross(lastStep, step), QPointF::dotProduct(lastStep, step));
            lastStep = step;
        }
        if (!lastStep.isNull())
            turned += std::atan2(cross(lastStep, firstStep), QPointF::dotProduct(lastStep, firstStep));
        // A contour that crosses itself turns round no way in all: the
        // area of its points within the middle of the section then tells,
        // where lines written wrong far beyond it enclose none.
        if (std::fabs(turned) < kHalfTurn) {
            const QPolygonF points(c.begin(), c.end());
            const MiddleBox half = MiddleBox::Quartiles(points);
            const double size = half.Size();
            const auto within = [&](const QPointF& q) { return !(half.Distance(q) > kFarFromMiddleHalf * size); };
            double inner = 0;
            int from = -1, previous = -1;
            for (int i = 0; i < m; ++i)
                if (within(P(i))) {
                    if (previous >= 0)
                        inner += cross(P(previous), P(i));
                    else
                        from = i;
                    previous = i;
                }
            if (previous >= 0)
                inner += cross(P(previous), P(from));
            if (inner != 0)
                area = inner;
        }
        turning = std::fabs(turned) > kHalfTurn ? (turned < 0 ? -1.0 : 1.0) : (area < 0 ? -1.0 : 1.0);
        // The nose: the point of least x among those that lie about the
        // middle half of the points (lines of x and y exchanged lie far from
        // it, and may hold the least x of all).
        {
            const QPolygonF points(c.begin(), c.end());
            const MiddleBox half = MiddleBox::Quartiles(points);
            const double reach = kFarFromMiddleHalf * half.Size();
            int least = -1;
            for (int i = 0; i < m; ++i)
                if (!(half.Distance(P(i)) > reach) && (least < 0 || P(i).x() < P(least).x()))
                    least = i;
            if (least < 0)
                for (int i = 0; i < m; ++i)
                    if (least < 0 || P(i).x() < P(least).x())
                        least = i;
            nose = least;
        }
        repeatedUpTo.assign(size_t(m) + 1, 0);
        for (int i = 0; i < m; ++i)
            repeatedUpTo[size_t(i) + 1] = repeatedUpTo[size_t(i)] + (repeated[size_t(i)] ? 1 : 0);
    }

    // What one walk along the steps finds: the steps that break the
    // contour, those where the curve after a step does not reach back to
    // the point before it, the blocks of one or two points that leave it,
    // and whether the end points of the contour lie off the curve of the
    // points beside them, either way.
    struct Walk {
        std::vector<Break> breaks;
        std::vector<int> resumes;
        std::vector<Break> slight;
        // The steps where one side's curve misses the far point by far more
        // than it bends, the other side's curve running on into it: that
        // before the step (missing the point after it), that after it.
        std::vector<Break> strongBefore, strongAfter;
        std::vector<Block> shortBlocks;
        // One or two points off found from the step on one side of them
        // alone: no block where the breaks and the other blocks find one
        // beside them.
        std::vector<Block> lateBlocks;
        bool endLeaves[2] = {false, false};
        // For each slight step, the index of the slight step from it on to
        // the nose (and from the nose up to it) that the curve from the
        // nose's side misses the most; -1 where there is none.
        std::vector<int> mostOnwards, mostBackwards;
    };

    // Whether Blocks, judging by one reading, met a point between an end
    // and the side beyond it that both readings would judge otherwise.
    // Where it met none, judging by both finds the same blocks: every
    // point is judged alike, so every step after it is taken alike.
    bool Both_Readings_Tell() const { return bothTell; }

    // The blocks off the contour, in the order of the contour; where the
    // two ends of the contour are off together (the trailing edge moved as
    // a whole) both are given.
    std::vector<Block> Blocks() const
    {
        // A few points make no curves of three points on each side of a
        // step.
        if (m < 7)
            return {};
        const Walk w = walk();
        std::vector<Block> found = blocksOf(w);
        // The steps into a block and out of it tell how far its ends lie;
        // the lines between may lie farther (a digit slipped moves each
        // line by as much as its own figure): the block lies as far as its
        // farthest line.
        for (Block& b : found)
            if (!b.step)
                b.distance = std::max(b.distance, farthestAcross(b.first, b.last));
        return found;
    }

    // The steps that break the contour both ways (from both sides' curves,
    // or by a turn back), but for those the steps given name (in order).
    std::vector<int> Breaks_Both_Ways(const std::vector<int>& but) const
    {
        std::vector<int> found;
        if (m < 7)
            return found;
        size_t b = 0;
        for (const Break& k : walk().breaks) {
            while (b < but.size() && but[b] < k.at)
                ++b;
            if ((k.kind & kBoth) == kBoth && !(b < but.size() && but[b] == k.at))
                found.push_back(k.at);
        }
        return found;
    }

private:
    Walk walk() const
    {
        Walk w;
        std::vector<Break>& breaks = w.breaks;
        std::vector<int>& resumes = w.resumes;
        std::vector<Block>& shortBlocks = w.shortBlocks;
        bool* endLeaves = w.endLeaves;
        // Which steps the curve on either side misses by more than its own
        // bend allows, and by more than a break's allowance.
        std::vector<bool> missedBefore(size_t(m), false), missedAfter(size_t(m), false);
        std::vector<bool> leftBefore(size_t(m), false), leftAfter(size_t(m), false);
        for (int i = 0; i + 1 < m; ++i) {
            if (repeatedWithin(i - 2, i + 3))
                continue;
            const Heading fromBefore = before(i), fromAfter = after(i);
            const QPointF &a = P(i), &b = P(i + 1);
            const double missA = fromBefore.valid ? fromBefore.miss(b) : 0.0;
            const double missB = fromAfter.valid ? fromAfter.miss(a) : 0.0;
            const double bendAll = std::max(fromBefore.valid ? fromBefore.bend(b) : 0.0,
                                            fromAfter.valid ? fromAfter.bend(a) : 0.0);
            // (A step far longer than the side's own, across stations a
            // table leaves out, is a stretch of curve its points do not fix:
            // its far point may stray by as much of the step's length. Not
            // so the step to an end, which is judged as an end below.)
            const double stepLength = i == 0 || i == m - 2 ? 0.0 : distance(a, b);
            const auto allowed = [&](const Heading& h, double bend) {
                return std::max({leastOff, kSpacingOff * std::max(h.spacing, stepLength), kBendAllowed * bend});
            };
            // A circle across a block's end runs through both the block and
            // the contour, and bends sharply: by far the less than the
            // block leaves the curve at its ends.
            const bool leavesA = fromBefore.valid && missA > allowed(fromBefore, kBreakBend * bendAll);
            const bool leavesB = fromAfter.valid && missB > allowed(fromAfter, kBreakBend * bendAll);
            const double least = std::min(missA, missB);
            bool breaks_ = leavesA && leavesB && !corner(i, least) && !corner(i + 1, least);
            // A step that runs back against the way both sides run on turns
            // the contour back twice at once, which no sound curve does,
            // however sharply the circle of either side bends (a block
            // raised at the nose makes a nose of its own).
            const bool turnsBack = i > 0 && i < m - 2 && fromBefore.valid && fromAfter.valid
                                   && fromBefore.onwards(b) < kTurnsBack && fromAfter.onwards(a) < kTurnsBack
                                   && least > std::max({leastOff, kSpacingOff * fromBefore.spacing,
                                                        kSpacingOff * fromAfter.spacing});
            breaks_ = breaks_ || turnsBack;
            // The end of the contour, the trailing edge, is a corner of the
            // two sides: its side may bend inwards to it as sharply as it
            // likes, but not out beyond its curve and its line.
            if (i == 0 || i == m - 2) {
                const bool first = i == 0;
                const Heading& side = first ? fromAfter : fromBefore;
                const Heading line = first ? Heading(P(2), P(1)) : Heading(P(m - 3), P(m - 2));
                const QPointF& end = first ? a : b;
                const double out = first ? turning : -turning;
                const double beyond = std::min(side.leftOf(end, true) * out, line.leftOf(end, true) * out);
                // An end far beyond the side's spacing, and beyond where the
                // lines of the two sides meet, draws the trailing edge out
                // into a spike (a sharp edge behind coarse stations lies
                // where they meet), unless it lies where the other side runs
                // to, its own points as close as before: a side that runs out
                // straight into a tab, its last step far longer than those
                // before it. (A trailing edge drawn out stretches both sides'
                // last steps.)
                const QPointF& beside = first ? b : a;
                const QPointF& otherBeside = first ? P(m - 2) : P(1);
                const QPointF otherWay = first ? P(m - 2) - P(m - 3) : P(1) - P(2);
                const Heading otherSide = first ? Heading(P(m - 4), P(m - 3), P(m - 2)) : Heading(P(3), P(2), P(1));
                const Heading otherLine = first ? Heading(P(m - 3), P(m - 2)) : Heading(P(2), P(1));
                const QPointF& otherTip = first ? P(m - 1) : P(0);
                const bool otherStretched = distance(otherTip, otherBeside) > kFarthestOn * otherLine.spacing;
                const bool onOtherSide = !otherStretched
                                         && ((otherSide.valid && std::fabs(otherSide.leftOf(end, true)) <= leastOff)
                                             || (otherLine.valid && std::fabs(otherLine.leftOf(end, true)) <= leastOff));
                QPointF apex;
                const bool drawnOut = distance(a, b) > kFarthestOn * side.spacing
                                      && meetAhead(beside, line.tangent, otherBeside, otherWay, &apex)
                                      && distance(end, beside) > distance(apex, beside) + 2 * leastOff && !onOtherSide;
                // An end step far longer than the side's step before it, in
                // a direction outwards of the side, is the end drawn out by
                // about its own spacing: the side's spacing then says
                // nothing of how far the end may stray.
                const bool stretched = distance(a, b) > kStretched * side.spacing;
                // Inwards it may bend up to the other side's end, not across
                // it: the sides of a section meet at its trailing edge and
                // part from there (a thin edge rounded to few digits may let
                // them cross by far less than 2 leastOff).
                const Heading otherEnd = first ? Heading(P(m - 2), P(m - 1)) : Heading(P(1), P(0));
                const double inwards = -std::max(side.leftOf(end, true) * out, line.leftOf(end, true) * out);
                const double across = otherEnd.valid && inwards > 2 * leastOff
                                          ? -otherEnd.leftOf(end, true) * (first ? turning : -turning)
                                          : 0.0;
                breaks_ = side.valid && line.valid
                          && ((beyond > allowed(side, kBreakBend * side.bend(end))
                               && beyond > std::max(2 * leastOff, stretched ? 0.0 : kEndSpacingOff * side.spacing))
                              || drawnOut || across > 2 * leastOff);
            }
            if (i == 0)
                endLeaves[0] = leavesB;
            if (i == m - 2)
                endLeaves[1] = leavesA;
            // A side's curve of magnified points (a digit slipped) may bend
            // towards a point far off it: where the other side's curve
            // misses the step by far more than it bends, the step opens or
            // closes a block as a break does.
            int kind = breaks_ ? kBoth | (turnsBack ? kTurnedBack : 0) : 0;
            // A step far longer than the steps on either side of it, that
            // one side's curve does not run on to, jumps (a block raised
            // where the other side's curve bends sharply into a nose, which
            // its circle does not tell): spacing changes gradually along a
            // section, and where a table leaves stations out the sides run
            // on across the gap.
            if (!breaks_ && i > 0 && i < m - 2 && fromBefore.valid && fromAfter.valid) {
                const QPointF step = b - a;
                const double length2 = QPointF::dotProduct(step, step);
                const double beside = kJump * std::max({fromBefore.spacing, fromAfter.spacing, loneBreak / kJump});
                const double off = std::max(missA, missB) / kJumpOff;
                if (length2 > beside * beside && off * off > length2)
                    kind = kBoth | kJumped;
            }
            // An end step inwards of its side, far longer than the side's
            // steps and farther off its curve than any corner of a trailing
            // edge lies: the side moved from the point beside the end on,
            // which a later break closes (an earlier one opens).
            // Farther than the side's curve reaches at all, and off it, and
            // a good part of the chord away (more than a side of a coarse
            // table steps): the side's points stop short of the edge (a side
            // left out).
            if (!breaks_ && (i == 0 || i == m - 2)) {
                const bool first = i == 0;
                const Heading& side = first ? fromAfter : fromBefore;
                const double missEnd = first ? missB : missA;
                const double beyond = std::max(loneBreak, allowed(side, kBreakBend * side.bend(first ? a : b)));
                if (side.valid && distance(a, b) > kStretched * side.spacing && missEnd > beyond)
                    kind |= first ? kOpens : kCloses;
                if (side.valid && distance(a, b) > (kCarriedSteps + kStraightSteps) * side.spacing && missEnd > beyond
                    && distance(a, b) > kTurnBack * chordLength)
                    kind = kBoth | kStopsShort;
            }
            // Where the curve after a step cannot be carried back to the
            // point before it, by its own bend: a block opened by a turn
            // back may end there.
            if (i > 0 && fromAfter.valid && least > leastOff
                && missB > allowed(fromAfter, kBreakBend * fromAfter.bend(a)))
                resumes.push_back(i);
            // A side's curve that misses the step's far point by more than
            // its own bend allows, where the other side's curve may bend
            // sharply (into a nose) and take the step up: no break, but
            // where a block ends beside a nose, its step.
            if (i > 0 && i < m - 2 && fromBefore.valid && fromAfter.valid) {
                const auto slightly = [&](const Heading& h, double miss, const QPointF& q) {
                    return miss > leastOff && miss > allowed(h, h.bend(q)) && !corner(i, miss) && !corner(i + 1, miss);
                };
                const double offBefore = slightly(fromBefore, missA, b) ? missA : 0.0;
                const double offAfter = slightly(fromAfter, missB, a) ? missB : 0.0;
                if (offBefore > 0 || offAfter > 0)
                    w.slight.push_back({i, kind, std::max(offBefore, offAfter), offBefore, offAfter,
                                        std::max(offBefore / allowed(fromBefore, fromBefore.bend(b)),
                                                 offAfter / allowed(fromAfter, fromAfter.bend(a)))});
                const auto strongly = [&](const Heading& h, double miss, const QPointF& q) {
                    return miss > leastOff && miss > kStrongOff * allowed(h, kBreakBend * h.bend(q)) && !corner(i, miss)
                           && !corner(i + 1, miss);
                };
                if (strongly(fromBefore, missA, b))
                    w.strongBefore.push_back({i, kind, missA, missA, missB});
                if (strongly(fromAfter, missB, a))
                    w.strongAfter.push_back({i, kind, missB, missA, missB});
            }
            if (!breaks_ && i > 0 && i < m - 2 && !corner(i, least) && !corner(i + 1, least)
                && least > leastOff) {
                if (fromBefore.valid && missA > kStrongOff * allowed(fromBefore, kBreakBend * fromBefore.bend(b)))
                    kind |= kOpens;
                if (fromAfter.valid && missB > kStrongOff * allowed(fromAfter, kBreakBend * fromAfter.bend(a)))
                    kind |= kCloses;
            }
            if (kind)
                breaks.push_back({i, kind,
                                  std::max(std::min(fromBefore.valid ? missA : missB, fromAfter.valid ? missB : missA),
                                           (kind & kBoth) == kBoth ? 0.0 : std::max(missA, missB)),
                                  missA, missB,
                                  fromBefore.valid && fromAfter.valid
                                      ? std::min(missA / allowed(fromBefore, kBreakBend * bendAll),
                                                 missB / allowed(fromAfter, kBreakBend * bendAll))
                                      : 0.0});
            // The point after the step off the curve before it, by its own
            // side's bend: one or two points that the curve after them
            // leaves too.
            // Beside an end, where one side is the end point alone, the
            // other side judges them.
            if ((fromBefore.valid && missA > allowed(fromBefore, fromBefore.bend(b))) || i == 0) {
                int goesOn = -1;
                for (int e = i + 1; e <= std::min(m - 2, i + kShortBlock); ++e) {
                    const Heading back = after(e);
                    const bool beside = e == m - 2 && i > 0;
                    if (!beside && !turnsBack
                        && (!back.valid || repeatedWithin(e - 2, e + 3)
                            || !(back.miss(P(e)) > allowed(back, back.bend(P(e))))))
                        continue;
                    // The point after them on the curve after it: else the
                    // block may go on.
                    const Heading on = after(e + 1);
                    if (on.valid && on.miss(P(e + 1)) > allowed(on, on.bend(P(e + 1)))) {
                        if (goesOn < 0)
                            goesOn = e;
                        continue;
                    }
                    const Block off = judgeShort(i + 1, e);
                    if (off.first >= 0) {
                        shortBlocks.push_back(off);
                        goesOn = -1;
                        break;
                    }
                }
                // The curve after the point after them misses it too where
                // the side bends between points far apart: the block, when
                // it does not go on, ends before it, at the first of those
                // points whose block lies off the curve across it (the
                // curve after the first may run through the second, moved
                // with it); not where the block with the point after it
                // lies off its curve as well (a longer block, which its
                // breaks part off).
                for (int e = goesOn; e >= 0 && e <= std::min(m - 2, i + kShortBlock); ++e) {
                    const Block off = judgeShort(i + 1, e);
                    if (off.first >= 0) {
                        if (e == goesOn || e + 1 > m - 2 || judgeShort(i + 1, e + 1).first < 0)
                            shortBlocks.push_back(off);
                        break;
                    }
                }
            }
            // (Every allowance is leastOff at least: a curve's bend is
            // asked for only beyond it.)
            if (fromBefore.valid && missA > leastOff) {
                const double bend = fromBefore.bend(b);
                missedBefore[size_t(i)] = missA > allowed(fromBefore, bend);
                leftBefore[size_t(i)] = missA > allowed(fromBefore, kBreakBend * bend);
            }
            if (fromAfter.valid && missB > leastOff) {
                const double bend = fromAfter.bend(a);
                missedAfter[size_t(i)] = missB > allowed(fromAfter, bend);
                leftAfter[size_t(i)] = missB > allowed(fromAfter, kBreakBend * bend);
            }
        }
        // One or two points that the curve through the points beside them
        // leaves, though the curve on one side of them bends into them
        // (where the points there are not smooth, a published table's own
        // slip among them), so that only the step on the other side is
        // missed: the points before a step the curve after it leaves, which
        // the curve before them entered unmissed, and after a step the
        // curve before it leaves, which the curve after them leaves
        // unmissed.
        // (Kept where the points judged off them are; true where they are.)
        const auto lateBlock = [&](int first, int last) {
            const Block off = judgeShort(first, last);
            if (off.first < 0)
                return false;
            if (w.lateBlocks.empty() || w.lateBlocks.back().first != off.first)
                w.lateBlocks.push_back(off);
            return true;
        };
        for (int i = 1; i + 1 < m; ++i) {
            if (i > 1 && i < m - 2 && leftAfter[size_t(i)])
                for (int s = i; s >= std::max(1, i + 1 - kShortBlock) && !missedBefore[size_t(s) - 1]; --s)
                    if (lateBlock(s, i))
                        break;
            if (i < m - 3 && leftBefore[size_t(i)])
                for (int e = i + 1; e <= std::min(m - 2, i + kShortBlock) && !missedAfter[size_t(e)]; ++e)
                    if (lateBlock(i + 1, e))
                        break;
        }
        // The slight step the curve from the nose's side misses most, from
        // each on to the nose (before it) and from the nose on (after it).
        const int slightCount = int(w.slight.size());
        w.mostOnwards.assign(size_t(slightCount), -1);
        w.mostBackwards.assign(size_t(slightCount), -1);
        for (int k = slightCount - 1, best = -1; k >= 0; --k) {
            const Break& b = w.slight[size_t(k)];
            if (b.at > nose)
                continue;
            if (best < 0 || noseSideMiss(b, true) > noseSideMiss(w.slight[size_t(best)], true))
                best = k;
            w.mostOnwards[size_t(k)] = best;
        }
        for (int k = 0, best = -1; k < slightCount; ++k) {
            const Break& b = w.slight[size_t(k)];
            if (b.at < nose - 1)
                continue;
            if (best < 0 || noseSideMiss(b, false) > noseSideMiss(w.slight[size_t(best)], false))
                best = k;
            w.mostBackwards[size_t(k)] = best;
        }
        // A block of one or two points near an end of the contour (the
        // first one, the last one) was judged by the points between it
        // and the end, which may be off too (lines from the trailing edge
        // on written wrong, that run on from it straight): all of them off
        // the curve of the end point and the side beyond them, the block
        // runs to the end.
        if (!shortBlocks.empty()) {
            Block& first = shortBlocks.front();
            if (first.first > 1 && first.last + 1 <= m / 4) {
                const Block longer = judgeShort(1, first.last, true);
                if (longer.first >= 0)
                    first = longer;
            }
            Block& last = shortBlocks.back();
            if (last.first > 1 && last.last < m - 2 && m - 1 - last.first <= m / 4) {
                const Block longer = judgeShort(last.first, m - 2, true);
                if (longer.first >= 0)
                    last = longer;
            }
        }
        // The steps into and out of a block of one or two points are no
        // breaks of curves of their own.
        std::vector<bool> told(size_t(m), false);
        for (const Block& s : shortBlocks)
            for (int k = std::max(0, s.first - 1); k <= s.last; ++k)
                told[size_t(k)] = true;
        breaks.erase(std::remove_if(breaks.begin(), breaks.end(), [&told](const Break& b) { return told[size_t(b.at)]; }),
                     breaks.end());
        return w;
    }

    // The blocks the breaks of a walk part off.
    std::vector<Block> blocksOf(const Walk& w) const
    {
        std::vector<Block> found;
        // Whether a block a rule gives holds: one or two points must lie
        // off the curve through the points beside them; where they do not,
        // the rules after it are asked.
        const auto holds = [this](Block& b) {
            if (b.step || b.first <= 0 || b.last >= m - 1 || b.last - b.first >= kShortBlock
                || judgeShort(b.first, b.last).first >= 0)
                return true;
            b = Block();
            return false;
        };
        const std::vector<Break>& breaks = w.breaks;
        const std::vector<int>& resumes = w.resumes;
        size_t strongAt[2] = {0, 0}; // the strong steps before it, before and after
        // The first break after the break k that closes a block.
        const auto closingAfter = [&breaks](size_t k) {
            size_t closing = k + 1;
            while (closing < breaks.size() && !(breaks[closing].kind & kCloses))
                ++closing;
            return closing;
        };
        // Two breaks part off the lines between them, fewer than half the
        // contour. A break with none to pair with that steps the lines
        // beyond it aside (not a turn, a jump across stations left out, a
        // coarse nose or corner, which part off nothing) parts off the lines
        // up to the end of the contour (whose trailing edge moved with them)
        // or up to the nose's step (noseStep), the fewer; where neither is
        // sure, it is told as a step. Two breaks round one or two points are
        // told by those points.
        // Whether the break k opens a block that a later break closes.
        const auto pairs = [&](size_t k) {
            const size_t closing = closingAfter(k);
            if (!(closing < breaks.size() && breaks[closing].at - breaks[k].at <= m / 2))
                return false;
            return breaks[closing].at - breaks[k].at > kShortBlock
                   || judgeShort(breaks[k].at + 1, breaks[closing].at).first >= 0;
        };
        // A block opened by a turn back: to the first step after it, within
        // half the contour, where the curve after the step does not reach
        // back to the point before it and the points between are off (of
        // such steps in a row, the last).
        const auto opened = [&](size_t& k, Block* block) {
            const int from = breaks[k].at;
            for (size_t r = 0; r < resumes.size(); ++r) {
                const int to = resumes[r];
                if (to <= from || (r + 1 < resumes.size() && resumes[r + 1] == to + 1))
                    continue;
                if (to - from > m / 2)
                    return false;
                Block b;
                b.first = from + 1;
                b.last = to;
                b.distance = breaks[k].by;
                if (b.last - b.first < kShortBlock)
                    b = judgeShort(b.first, b.last);
                if (b.first < 0)
                    continue;
                *block = b;
                while (k + 1 < breaks.size() && breaks[k + 1].at <= to)
                    ++k;
                return true;
            }
            return false;
        };
        for (size_t k = 0; k < breaks.size(); ++k) {
            Block block;
            const Break& here = breaks[k];
            const bool both = (here.kind & kBoth) == kBoth;
            if ((here.kind & kTurnedBack) && !pairs(k) && opened(k, &block)) {
                found.push_back(block);
                continue;
            }
            // The first or last break, unpaired, beside lines to the end
            // that keep within the section: the block it opens runs to
            // where the curve takes up again, when its lines stand out
            // beyond the section (x and y exchanged). (A block that holds
            // the nose is a side, which its other side's box says nothing
            // of.)
            if ((k == 0 || k + 1 == breaks.size()) && (here.kind & kOpens) && !pairs(k)) {
                size_t on = k;
                const bool toStart = here.at + 1 <= m / 2;
                if ((toStart ? here.at >= 1 : here.at + 1 <= m - 2) && opened(on, &block)
                    && !(block.first <= nose && nose <= block.last) && standsOut(block.first, block.last)
                    && !(toStart ? standsOut(1, here.at) : standsOut(here.at + 1, m - 2))) {
                    // Lines that turn back within themselves (a digit
                    // slipped over a side's bend) take the curve up again
                    // before their end: where they run on to beside the
                    // nose, they end there.
                    Block wider;
                    if (here.at < nose && noseStep(w, here, &wider)
                        && wider.first <= block.first && wider.last > block.last)
                        block = wider;
                    found.push_back(block);
                    k = on;
                    continue;
                }
                block = Block();
            }
            size_t closing = closingAfter(k);
            // A slight break (a coarse nose) opens no block that a far
            // break closes where that one opens a block of its own that a
            // later break closes.
            if (here.by < loneBreak && closing < breaks.size() && breaks[closing].by > loneBreak
                && (breaks[closing].kind & kOpens)) {
                const size_t next = closingAfter(closing);
                if (next < breaks.size() && breaks[next].at - breaks[closing].at <= m / 2)
                    continue;
            }
            if ((here.kind & kOpens) && closing < breaks.size() && breaks[closing].at - here.at <= m / 2) {
                block.first = here.at + 1;
                block.last = breaks[closing].at;
                block.distance = std::max(here.by, breaks[closing].by);
                if (block.last - block.first < kShortBlock) {
                    block = judgeShort(block.first, block.last);
                    // A slight break among a few lines off, the far break
                    // beyond it as far as this one: the lines run on to it
                    // (a nose raised, turned sharply within itself).
                    const size_t further = closingAfter(closing);
                    if (block.first < 0 && further < breaks.size() && breaks[further].at - here.at <= m / 2
                        && breaks[closing].by < here.by / 2 && aboutAsFar(breaks[further].by, here.by)
                        && breaks[further].at - here.at > kShortBlock) {
                        block.first = here.at + 1;
                        block.last = breaks[further].at;
                        block.distance = std::max(here.by, breaks[further].by);
                        closing = further;
                    }
                    if (block.first < 0)
                        continue;
                }
                k = closing;
            } else if (both && !w.endLeaves[here.at < nose ? 0 : 1]
                       && noseStep(w, here, &block) && holds(block)) {
                // (Before the lines on to the end, whose point lies on
                // their curve: were they moved, it would be moved with
                // them, and the lines beside the nose meet the break.)
            } else if (here.kind & kStopsShort) {
                block.first = here.at;
                block.last = here.at + 1;
                block.distance = here.by;
                block.step = true;
            } else if (both && k == 0 && here.at == 0) {
                block.first = block.last = 0;
                block.distance = here.by;
            } else if (both && k + 1 == breaks.size() && here.at == m - 2) {
                block.first = block.last = m - 1;
                block.distance = here.by;
            } else if (toEnd(w, k, here, &block)
                       || ((both || endStep(here)) && noseStep(w, here, &block) && holds(block))) {
            } else if (both && runsOnInto(w, here, strongAt, &block)) {
            } else if ((here.kind & kTurnedBack) && spike(here, &block)) {
            } else if (toEnd(w, k, here, &block, true) && holds(block)) {
            } else if (besideNose(w, here, &block)) {
            } else if (both && slightPair(w, here, &block)) {
            } else {
                continue;
            }
            if (!block.step && block.first > 0 && block.last < m - 1 && block.last - block.first < kShortBlock) {
                block = judgeShort(block.first, block.last);
                if (block.first < 0)
                    continue;
            }
            found.push_back(block);
        }
        // A trailing edge both sides end at is theirs, not the lines' that
        // one break parts off beside it (a digit slipped there moves it by
        // little); where both sides are parted off so, it moved with them
        // (a hooked edge).
        const auto toStart = std::find_if(found.begin(), found.end(), [](const Block& b) { return b.lone && b.first == 0; });
        const auto toEnd = std::find_if(found.begin(), found.end(), [this](const Block& b) { return b.lone && b.last == m - 1; });
        if ((toStart == found.end()) != (toEnd == found.end()) && sharedEnd()) {
            Block& b = toStart != found.end() ? *toStart : *toEnd;
            (toStart != found.end() ? b.first : b.last) = toStart != found.end() ? 1 : m - 2;
            if (b.last - b.first < kShortBlock) {
                const Block judged = judgeShort(b.first, b.last);
                if (judged.first < 0)
                    found.erase(toStart != found.end() ? toStart : toEnd);
                else
                    b = judged;
            }
        }
        // (A point or two beside a block found, judged by curves through its
        // lines, are no block of their own.)
        for (const Block& s : w.shortBlocks) {
            const bool within = std::any_of(found.begin(), found.end(), [&s](const Block& b) {
                return s.first <= b.last + kShortBlock && b.first <= s.last + kShortBlock;
            });
            if (!within)
                found.push_back(s);
        }
        const size_t told = found.size();
        for (const Block& s : w.lateBlocks) {
            const bool within = std::any_of(found.begin(), found.begin() + std::ptrdiff_t(told), [&s](const Block& b) {
                return s.first <= b.last + kShortBlock && b.first <= s.last + kShortBlock;
            });
            if (!within && (found.size() == told || found.back().last < s.first))
                found.push_back(s);
        }
        std::sort(found.begin(), found.end(), [](const Block& a, const Block& b) { return a.first < b.first; });
        return found;
    }

    // A break with none to pair with, and the nearest step the way it
    // opens (or before it, the way it closes) that both sides' curves miss
    // by more than they bend, by about as much as the break: the lines
    // between, where the section's sides bend too sharply there for that
    // step to break the contour. (Not across the nose.)
    bool slightPair(const Walk& w, const Break& here, Block* block) const
    {
        const bool opens = here.kind & kOpens;
        const bool closes = here.kind & kCloses;
        const auto missedBothWays = [&here](const Break& b) {
            return b.offBefore > 0 && b.offAfter > 0 && aboutAsFar(b.by, here.by);
        };
        Block b;
        if (opens) {
            for (const Break& s : w.slight)
                if (s.at > here.at + 1 && missedBothWays(s)) {
                    b.first = here.at + 1;
                    b.last = s.at;
                    b.distance = std::max(here.by, s.by);
                    break;
                }
        }
        if (b.first < 0 && closes) {
            for (auto s = w.slight.rbegin(); s != w.slight.rend(); ++s)
                if (s->at + 1 < here.at && missedBothWays(*s)) {
                    b.first = s->at + 1;
                    b.last = here.at;
                    b.distance = std::max(here.by, s->by);
                    break;
                }
        }
        if (b.first < 1 || b.last > m - 2 || b.last - b.first + 1 > m / 4 || (b.first <= nose && nose <= b.last))
            return false;
        // (Not across one or two points off found by the walk, which the
        // break and the step may be the steps beside.)
        if (std::any_of(w.shortBlocks.begin(), w.shortBlocks.end(),
                        [&b](const Block& s) { return s.first <= b.last && b.first <= s.last; }))
            return false;
        *block = b;
        return true;
    }

    // A break with none to pair with whose block, on the nose's side of
    // it, would begin at the nose or beside it and hold a few points: the
    // curve from the nose's side, turning round the nose, bends into
    // points moved there (alone, or with the nose), so that the step into
    // them breaks nothing. They are off where they lie off the curve
    // through the two points on either side of them; the block begins
    // after the step a curve misses (a slight step) where there is one.
    bool besideNose(const Walk& w, const Break& here, Block* block) const
    {
        const bool forward = here.at < nose;
        if (!(here.kind & (forward ? kOpens : kCloses)))
            return false;
        const auto slightAt = [&w](int at) {
            return std::any_of(w.slight.begin(), w.slight.end(),
                               [at](const Break& b) { return b.at == at && (b.kind & kBoth) != kBoth; });
        };
        for (const bool bySlight : {true, false})
            for (int length = 1; length <= kShortBlock + 1; ++length) {
                const int first = forward ? here.at + 1 : here.at + 1 - length;
                const int last = forward ? here.at + length : here.at;
                // The step into the block from the nose's side.
                const int into = forward ? last : first - 1;
                if (first < 1 || last > m - 2 || (into != nose - 1 && into != nose) || (bySlight && !slightAt(into)))
                    continue;
                const Block off = judgeShort(first, last);
                if (off.first >= 0) {
                    *block = off;
                    return true;
                }
            }
        return false;
    }

    // A break with none to pair with, half a lone break at least, and the
    // first step on from it away from the nose where the curve of the
    // side beyond misses the point before the step by about as much as the
    // break, far more than it bends, while the curve of the lines between
    // runs on into the point after it: lines moved aside (a digit slipped)
    // up to where they meet the side again (where it crosses y = 0); after
    // a jump, the nearest step the side's curve misses by more than it
    // bends, by about as much.
    // (Asked of breaks in the order of the contour: at counts the strong
    // steps before the last break asked of, and moves on.)
    bool runsOnInto(const Walk& w, const Break& here, size_t* at, Block* block) const
    {
        const bool forward = here.at > nose;
        const std::vector<Break>& strong = forward ? w.strongAfter : w.strongBefore;
        size_t& k = at[forward ? 1 : 0];
        while (k < strong.size() && strong[k].at <= here.at)
            ++k;
        if (here.by < loneBreak / 2 || turns(here.at))
            return false;
        const auto near = [&here](double by) { return aboutAsFar(by, here.by); };
        Break found;
        if (forward ? k < strong.size() : k > 0 && strong[k - 1].at < here.at)
            found = forward ? strong[k] : strong[k - 1];
        if (found.at >= 0 && !near(found.by))
            found = Break();
        // A jump is damage whatever its steps: the lines it parts off may
        // meet the side again at a slight angle (where a digit slipped
        // and the side cross y = 0), which the side's curve misses by more
        // than it bends, if not by far more. How far the lines lie is then
        // the jump's far miss.
        double distance = std::max(here.by, found.by);
        if (found.at < 0 && (here.kind & kJumped)) {
            const auto farMiss = [forward](const Break& b) { return forward ? b.offAfter : b.offBefore; };
            const auto fits = [&](const Break& b) { return (forward ? b.at > here.at : b.at < here.at) && near(farMiss(b)); };
            const auto met = forward ? std::find_if(w.slight.begin(), w.slight.end(), fits)
                                     : std::find_if(w.slight.rbegin(), w.slight.rend(), fits).base();
            if (forward ? met != w.slight.end() : met != w.slight.begin()) {
                found = forward ? *met : *(met - 1);
                distance = std::max({here.offBefore, here.offAfter, farMiss(found)});
            }
        }
        if (found.at < 0)
            return false;
        const int first = forward ? here.at + 1 : found.at + 1, last = forward ? found.at : here.at;
        if (first < 1 || last > m - 2 || (first <= nose && nose <= last) || last - first < kShortBlock
            || last - first + 1 > m / 2)
            return false;
        block->first = first;
        block->last = last;
        block->distance = distance;
        return true;
    }

    // A break that turns the contour back, with none to pair with: one of
    // its two points, off the curve through the points beside it, is a
    // point written wrong the contour runs out to and back from (a spike
    // at the nose, where the side before it bends into the point); of two,
    // the one farther off.
    bool spike(const Break& here, Block* block) const
    {
        Block best;
        for (const int k : {here.at, here.at + 1}) {
            if (k < 1 || k > m - 2)
                continue;
            const Block b = judgeShort(k, k);
            if (b.first >= 0 && (best.first < 0 || b.distance > best.distance))
                best = b;
        }
        if (best.first < 0)
            return false;
        *block = best;
        return true;
    }

    // Whether the break is the step from an end of the contour (the
    // trailing edge) inwards, off the curve of the side there: the side
    // moved from the point beside the end on (kOpens, kCloses).
    bool endStep(const Break& here) const
    {
        return (here.at == 0 && (here.kind & kOpens)) || (here.at == m - 2 && (here.kind & kCloses));
    }

    // The first break, unpaired, on the first side away from the nose (or
    // the last on the second side), that steps the lines beyond it aside:
    // nearer the end than the nose, the lines from it to the end, the end
    // among them where it lies on their curve (moved with them; see
    // blocksOf where both sides end at one trailing edge); nearer the nose,
    // where the end lies on the curve of the lines beyond the step as well
    // (they run to it), none; with steps, where no other rule parts off
    // lines, the step itself, named by its two lines: lines moved may lie
    // on either side of it. Where the break may as well end lines moved
    // up to the nose's hidden step (noseStep), the fewer lines.
    bool toEnd(const Walk& w, size_t k, const Break& here, Block* block, bool steps = false) const
    {
        const std::vector<Break>& breaks = w.breaks;
        const bool start = here.at < nose;
        if (start ? !(k == 0 && (here.kind & kCloses)) : !(k + 1 == breaks.size() && (here.kind & kOpens)))
            return false;
        const bool both = (here.kind & kBoth) == kBoth;
        const bool leaves = w.endLeaves[start ? 0 : 1];
        // (A jump along the way a side runs, across stations left out, is
        // no step aside: a jump must turn away from both sides' headings.)
        const bool stepsAside = both && (!(here.kind & kJumped) || turnsAway(here.at))
                                && (start ? here.at + 2 < nose : here.at > nose + 1)
                                && (endsLoose(here) || leaves || !turns(here.at));
        const bool parted = start ? here.at + 1 <= m / 2 && here.offAfter > farBreak && partedOff(1, here.at)
                                  : m - 1 - here.at <= m / 2 && here.offBefore > farBreak && partedOff(here.at + 1, m - 2);
        if (!stepsAside && !parted)
            return false;
        Block b;
        b.first = start ? (leaves && here.at >= 3 ? 1 : 0) : here.at + 1;
        b.last = start ? here.at : (leaves && here.at + 4 <= m - 1 ? m - 2 : m - 1);
        b.distance = here.by;
        b.lone = true;
        b.stepAt = here.at;
        Block nearer;
        const bool toNose = both && noseStep(w, here, &nearer);
        if (toNose && nearer.last - nearer.first < b.last - b.first)
            return false;
        const int toTheEnd = b.last - b.first + 1, toTheNose = start ? nose - here.at : here.at + 1 - nose;
        if (!parted && !leaves && toTheEnd > toTheNose) {
            if (toNose || !steps)
                return false;
            b = Block();
            if (sharedEnd(true) && toTheNose > 2) {
                // The trailing edge both sides end at, closed, has not
                // moved, as the lines from it to the break would have: the
                // lines from the break to beside the nose did (a digit
                // slipped from the nose on, where y is small).
                b.first = start ? here.at + 1 : nose + 1;
                b.last = start ? nose - 1 : here.at;
                // Unless the one line beyond the break lies off the curve
                // through the two before it and the two after it, as a
                // line moved alone does: the curve from the nose's side,
                // bending sharply, runs on into it, so that no step back
                // breaks the contour, while the lines after it keep to the
                // section. (Lines moved together from it up to the nose lie
                // on one curve with it, which the lines after it carry.)
                const Block alone = start ? judgeShort(b.first, b.first) : judgeShort(b.last, b.last);
                if (alone.first >= 0)
                    b = alone;
            } else {
                b.first = here.at;
                b.last = here.at + 1;
                b.step = true;
            }
            b.distance = here.by;
        }
        *block = b;
        return true;
    }

    // A break with none to pair with, on a side, that steps the lines
    // beyond it aside (not a turn of the contour, such as a flap's hinge:
    // the curves on either side miss a step farther on as much) by half a
    // lone break, or by kHidden times what its curves allow, and the step
    // on from it to the nose where the curve from the nose's side misses
    // the point before the step the most (the lines moved from the break up
    // to beside the nose, whose step into the nose, where the curve bends
    // sharply, breaks nothing), by about as much as the break or by kHidden
    // times its allowance; by any amount after a break that turns the
    // contour back or jumps, which is certain and must end somewhere (lines
    // raised with the nose may lie nearly along the curve from its other
    // side, and a digit slipped from the nose on moves the nose's
    // neighbours least).
    // At the nose itself either curve may be the one
    // that misses: lines moved with the nose point move along the curve of
    // the other side, which runs straight into them, while their own
    // curve, turning round the nose, misses the point after them.
    bool noseStep(const Walk& w, const Break& here, Block* block) const
    {
        const bool forward = here.at < nose;
        // (A break that turns the contour back, or a jump that one side's
        // curve misses by most of its length, is damage whatever its
        // nearer miss: the curve of the lines moved may run on into it.)
        const bool certain = here.kind & (kTurnedBack | kJumped);
        if (!certain
            && ((here.by < loneBreak / 2 && here.strength < kHidden)
                || (!endStep(here) && here.by <= farBreak && turns(here.at))))
            return false;
        const std::vector<Break>& slight = w.slight;
        const auto firstFrom = [&slight](int at) {
            return std::lower_bound(slight.begin(), slight.end(), at, [](const Break& b, int i) { return b.at < i; });
        };
        // (Not the steps whose curves reach across the break itself.)
        const int from = forward ? here.at + 3 : here.at - 3;
        int k = -1;
        if (forward) {
            const auto at = firstFrom(from);
            k = at == slight.end() ? -1 : w.mostOnwards[size_t(at - slight.begin())];
        } else {
            const auto upTo = firstFrom(from + 1);
            k = upTo == slight.begin() ? -1 : w.mostBackwards[size_t(upTo - slight.begin()) - 1];
        }
        if (k < 0)
            return false;
        const Break& found = slight[size_t(k)];
        const double off = noseSideMiss(found, forward);
        if (!aboutAsFar(off, here.by) && found.strength < kHidden && !certain)
            return false;
        const int first = forward ? here.at + 1 : found.at + 1, last = forward ? found.at : here.at;
        if (last - first + 1 > m / 2)
            return false;
        block->first = first;
        block->last = last;
        block->distance = std::max(here.by, found.by);
        return true;
    }

    // How far the curve from the nose's side misses a slight step's point
    // on the break's side (forward: where the lines moved lie before the
    // nose); at the nose's two steps either curve.
    double noseSideMiss(const Break& b, bool forward) const
    {
        if (b.at == nose - 1 || b.at == nose)
            return std::max(b.offBefore, b.offAfter);
        return forward ? b.offAfter : b.offBefore;
    }

    // Whether the step from i to i + 1 turns away from the ways both sides
    // run on across it by more than kAside.
    bool turnsAway(int i) const
    {
        const Heading fromBefore = before(i), fromAfter = after(i);
        return fromBefore.valid && fromAfter.valid && fromBefore.onwards(P(i + 1)) < kAside
               && fromAfter.onwards(P(i)) < kAside;
    }

    // Whether the contour turns at the step from i to i + 1 (a corner, a
    // flap's hinge) rather than steps aside: the curve on either side of
    // it, carried a step farther across, misses by a good deal more there,
    // where lines moved aside run on beside it as far.
    bool turns(int i) const
    {
        if (i < 2 || i + 3 > m - 1)
            return true;
        const Heading fromBefore = before(i), fromAfter = after(i);
        if (!fromBefore.valid || !fromAfter.valid)
            return true;
        return fromBefore.miss(P(i + 2)) > kTurnsOn * fromBefore.miss(P(i + 1))
               || fromAfter.miss(P(i - 1)) > kTurnsOn * fromAfter.miss(P(i));
    }

    const QPointF& P(int k) const { return c[size_t(k)]; }

    bool repeatedWithin(int from, int to) const
    {
        from = std::clamp(from, 0, m);
        to = std::clamp(to + 1, 0, m);
        return repeatedUpTo[size_t(to)] > repeatedUpTo[size_t(from)];
    }

    // Whether both sides end at one trailing edge: their ends within
    // 2 leastOff (a sharp edge, or one a little blunt, as the rounding of a
    // table or a hooked edge leaves it); closed: within leastOff.
    bool sharedEnd(bool closed = false) const { return distance(P(0), P(m - 1)) <= (closed ? 1 : 2) * leastOff; }

    // Whether a break with none to pair with, nearer an end than the
    // nose, parts off the lines to the end: the lines that the end's side
    // fixes by its points on one side only, as it fixes the end point
    // itself, leave the curve of the rest by more than kEndSpacingOff of
    // the steps beside the break (a coarse table's side may bend past its
    // circles there, into a cusp).
    bool endsLoose(const Break& here) const
    {
        const double spacing = std::max({distance(P(std::max(here.at - 1, 0)), P(here.at)), distance(P(here.at), P(here.at + 1)),
                                         distance(P(here.at + 1), P(std::min(here.at + 2, m - 1)))});
        return here.by > kEndSpacingOff * spacing;
    }

    // Whether the lines from first to last, from beside an end of the
    // contour to a break, leave the section there: the step from the end
    // to them far longer than the step on beyond the break (which a sound
    // side's spacing changes by little), and one of them farther than
    // farBreak outside the box of the other points.
    bool partedOff(int first, int last) const
    {
        const bool atStart = first == 1;
        const double endStep = atStart ? distance(P(0), P(1)) : distance(P(m - 2), P(m - 1));
        const double onStep = atStart ? distance(P(last + 1), P(last + 2)) : distance(P(first - 2), P(first - 1));
        return endStep > kStretched * onStep && standsOut(first, last);
    }

    // Whether a point from first to last lies farther than farBreak
    // outside the box of the other points: lines that leave the section,
    // not a stretch of it.
    bool standsOut(int first, int last) const
    {
        MiddleBox others;
        others.xlo = others.ylo = std::numeric_limits<double>::infinity();
        others.xhi = others.yhi = -others.xlo;
        for (int k = 0; k < m; ++k)
            if (k < first || k > last) {
                others.xlo = std::min(others.xlo, P(k).x());
                others.xhi = std::max(others.xhi, P(k).x());
                others.ylo = std::min(others.ylo, P(k).y());
                others.yhi = std::max(others.yhi, P(k).y());
            }
        for (int k = first; k <= last; ++k)
            if (others.Distance(P(k)) > farBreak)
                return true;
        return false;
    }

    // Whether point k lies where the contour turns sharply, within the
    // corner the lines of its two sides leave room for: a coarse nose, a
    // corner both sides run to, which no circle of either side reaches.
    // A miss larger than the sides' steps there is no corner they leave
    // unresolved.
    bool corner(int k, double miss) const
    {
        if (k < 2 || k + 2 > m - 1)
            return false;
        const QPointF in = P(k - 1) - P(k - 2), out = P(k + 2) - P(k + 1);
        if (miss > std::max(std::hypot(in.x(), in.y()), std::hypot(out.x(), out.y())))
            return false;
        const double turn = std::atan2(cross(in, out), QPointF::dotProduct(in, out)) * turning;
        if (!(turn > kSharpTurn))
            return false;
        QPointF apex;
        if (!meetAhead(P(k - 1), in, P(k + 1), -out, &apex))
            return false;
        return !(distanceToTriangle(P(k), P(k - 1), P(k + 1), apex) > leastOff);
    }

    // The side before the step from i to i + 1, carried on to i + 1; at
    // the start of the contour the line of its first two points.
    Heading before(int i) const
    {
        if (i >= 2)
            return Heading(P(i - 2), P(i - 1), P(i));
        if (i == 1)
            return Heading(P(0), P(1));
        return Heading();
    }
    // The side after it, carried back to i.
    Heading after(int i) const
    {
        if (i + 3 <= m - 1)
            return Heading(P(i + 3), P(i + 2), P(i + 1));
        if (i + 2 == m - 1)
            return Heading(P(i + 2), P(i + 1));
        return Heading();
    }

    // The points beside the block from s to e that the curve across it
    // goes through, before of them before it and after after it, each
    // placed along the contour across the block straight from the point
    // before it to the point after it (gap).
    struct Beside {
        QPointF node[4];
        double t[4];
        int n = 0;
        double gap = 0;
    };
    Beside besideBlock(int s, int e, int before, int after) const
    {
        Beside b;
        b.gap = distance(P(s - 1), P(e + 1));
        for (int k = s - before; k < s; ++k) {
            b.node[b.n] = P(k);
            b.t[b.n++] = k == s - 2 ? -distance(P(s - 2), P(s - 1)) : 0.0;
        }
        for (int k = e + 1; k <= e + after; ++k) {
            b.node[b.n] = P(k);
            b.t[b.n++] = k == e + 1 ? b.gap : b.gap + distance(P(e + 1), P(e + 2));
        }
        return b;
    }
    // The curve across a block, sampled over its gap.
    static std::array<QPointF, kCurveSamples + 1> pathAcross(const Curve& across, double gap)
    {
        std::array<QPointF, kCurveSamples + 1> path;
        for (int i = 0; i <= kCurveSamples; ++i)
            path[size_t(i)] = across.at(gap * i / kCurveSamples);
        return path;
    }

    // How far the farthest point from s to e lies from the curve across
    // them (through the two points before them and the two after, or one
    // of them beside an end); 0 where the block lacks the points or the
    // nose lies among them but at the first or the last (the nose is on
    // either side's curve; across it no such curve stands for the section).
    double farthestAcross(int s, int e) const
    {
        const int before = std::min(s, 2), after = std::min(m - 1 - e, 2);
        if (before < 1 || after < 1 || before + after < 3 || (s - before < nose && nose < e + after))
            return 0;
        const Beside beside = besideBlock(s, e, before, after);
        const Curve across(beside.node, beside.t, beside.n);
        if (!across.valid)
            return 0;
        const auto path = pathAcross(across, beside.gap);
        double farthest = 0;
        for (int k = s; k <= e; ++k) {
            double d = std::numeric_limits<double>::infinity();
            for (int i = 0; i < kCurveSamples; ++i)
                d = std::min(d, distanceToSegment(P(k), path[size_t(i)], path[size_t(i) + 1]));
            farthest = std::max(farthest, d);
        }
        return farthest;
    }

    // The points from s to e (one or two) when they are off the contour:
    // each farther from the curve through the two points before and the
    // two after them than those points fix it, and outside the corner the
    // lines of the two sides leave room for. bySpacing: farther than their
    // spacing allows, however loosely the points beside them fix the curve
    // (points between a block and an end of the contour).
    Block judgeShort(int s, int e, bool bySpacing = false) const
    {
        Block none;
        const int before = std::min(s, 2), after = std::min(m - 1 - e, 2);
        if (before < 1 || after < 1 || before + after < 3)
            return none;
        const Beside beside = besideBlock(s, e, before, after);
        const QPointF* node = beside.node;
        const double* t = beside.t;
        const int n = beside.n;
        const double gap = beside.gap;
        const Curve across(node, t, n);
        if (!across.valid)
            return none;
        // The curves of all but one point: how well the points fix it.
        double spread = 0;
        QPointF sideLine[2];
        const auto path = pathAcross(across, gap);
        if (n == 4) {
            for (const int leftOut : {0, 3}) {
                QPointF sn[3];
                double st[3];
                int k = 0;
                for (int j = 0; j < 4; ++j)
                    if (j != leftOut) {
                        sn[k] = node[j];
                        st[k++] = t[j];
                    }
                const Curve other(sn, st, 3);
                for (int i = 0; other.valid && i <= kCurveSamples; ++i)
                    spread = std::max(spread, distance(other.at(gap * i / kCurveSamples), path[size_t(i)]));
            }
        } else {
            // At an end: the line of the side beyond the block.
            const bool atStart = before == 1;
            const QPointF p = atStart ? P(e + 1) : P(s - 1), q = atStart ? P(e + 2) : P(s - 2);
            sideLine[0] = p;
            sideLine[1] = p + 3 * (p - q);
            for (int i = 0; i <= kCurveSamples; ++i)
                spread = std::max(spread, distanceToSegment(path[size_t(i)], sideLine[0], sideLine[1]));
        }
        double spacing = gap / (e - s + 2);
        if (before >= 2)
            spacing = std::max(spacing, distance(P(s - 2), P(s - 1)));
        if (after >= 2)
            spacing = std::max(spacing, distance(P(e + 1), P(e + 2)));
        // Beside an end, where the side is fixed by its points on one
        // side of the block only, twice as much.
        const bool atEnd = before < 2 || after < 2;
        const double least = atEnd ? std::max(2 * leastOff, kEndSpacingOff * spacing)
                                   : std::max(leastOff, kSpacingOff * spacing);
        const double allowed = bySpacing ? least : std::max(least, kSpreadAllowed * spread);
        // Where the sides' lines meet ahead of both, a contour that turns
        // the way they turn runs within the corner they make.
        // Where they do not meet ahead and the contour turns back across
        // the block, the points do not resolve it (a nose between points
        // far apart): the block is not judged.
        bool corner = false;
        QPointF apex;
        if (before >= 2 && after >= 2) {
            corner = meetAhead(P(s - 1), P(s - 1) - P(s - 2), P(e + 1), P(e + 1) - P(e + 2), &apex);
            // (Lines that meet far ahead of a turn back between coarse
            // points say as little.)
            const bool back = QPointF::dotProduct(P(s - 1) - P(s - 2), P(e + 2) - P(e + 1)) < 0;
            const bool coarse = std::max(distance(P(s - 2), P(s - 1)), distance(P(e + 1), P(e + 2))) > kCoarseStep * leastOff / kLeastOff;
            if (back && (!corner || (coarse && distance(apex, (P(s - 1) + P(e + 1)) / 2) > 2 * gap)))
                return none;
        }
        // Beside an end the curve and the side's line are two readings of
        // where the side runs, and the spread is how far they differ. A
        // point beyond both of them, on the same side of each, is off the
        // side whichever reading holds: by its distance to the nearer,
        // which must exceed the least allowance and their difference. Only
        // where the side beyond is sound (asked for by the caller): points
        // moved beyond the block make the same picture with the block's
        // sound points seemingly beyond them. Where it is not asked for,
        // a point that this would judge otherwise is noted (Both_Readings_Tell).
        const bool twoReadings = n == 3 && !bySpacing;
        const auto offBy = [&](const QPointF& q) {
            double d = std::numeric_limits<double>::infinity();
            int nearest = 0;
            for (int i = 0; i < kCurveSamples; ++i) {
                const double di = distanceToSegment(q, path[size_t(i)], path[size_t(i) + 1]);
                if (di < d) {
                    d = di;
                    nearest = i;
                }
            }
            if (!(d > allowed) && twoReadings && d > std::max(least, spread)) {
                // Both directions taken the way the contour runs.
                const QPointF along = path[size_t(nearest) + 1] - path[size_t(nearest)];
                const QPointF lineAlong = before == 1 ? sideLine[0] - sideLine[1] : sideLine[1] - sideLine[0];
                const double curveSide = cross(along, q - path[size_t(nearest)]);
                const double lineSide = cross(lineAlong, q - sideLine[0]);
                const bool beyondBoth = curveSide * lineSide > 0
                                        && distanceToSegment(q, sideLine[0], sideLine[1]) > std::max(least, spread);
                if (!beyondBoth)
                    return 0.0;
                if (!readBoth) {
                    bothTell = true;
                    return 0.0;
                }
            } else if (!(d > allowed))
                return 0.0;
            if (corner && !(distanceToTriangle(q, P(s - 1), P(e + 1), apex) > least))
                return 0.0;
            return d;
        };
        Block off;
        off.first = s;
        off.last = e;
        for (int k = s; k <= e; ++k) {
            const double d = offBy(P(k));
            if (!(d > 0))
                return none;
            off.distance = std::max(off.distance, d);
        }
        if (s == e)
            off.swapped = !(offBy(QPointF(P(s).y(), P(s).x())) > 0);
        return off;
    }

    const std::vector<QPointF>& c;
    const bool readBoth;
    mutable bool bothTell = false;
    const int m;
    const double chordLength;
    const double leastOff;
    const double loneBreak;
    const double farBreak;
    std::vector<bool> repeated;
    std::vector<int> repeatedUpTo;
    double turning = 1; // 1 when the contour runs anticlockwise, -1 when clockwise
    int nose = 0;       // the point of least x
};

// Lines named in a sentence: "lines 34 and 35", "lines 34 to 38", and
// where they do not all follow each other, each run of three or more by
// its first and last, the others each ("lines 2, 61 and 62", "lines 3 to
// 34 and 131 to 160").
QString linesNamed(QList<int> lines)
{
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines.size() == 1)
        return QObject::tr("line %1").arg(lines[0]);
    QStringList each;
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            ++j;
        if (j - i >= 2) {
            each.append(QObject::tr("%1 to %2").arg(lines[i]).arg(lines[j]));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                each.append(QString::number(lines[k]));
        }
        i = j + 1;
    }
    if (each.size() == 1)
        return QObject::tr("lines %1").arg(each[0]);
    const QString last = each.takeLast();
    return QObject::tr("lines %1 and %2").arg(each.join(QStringLiteral(", ")), last);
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
    Met edge; // the first crossing at the trailing edge, where a table rounded to its last digit may cross
    bool tangled = false; // more tests than kCrossingBudget a point
};

// The stretches between the points are taken in the order of their least
// x, each met with those that begin before it ends: the two sides of an
// airfoil meet each stretch with a few others. Contours for which that
// makes more than kCrossingBudget tests a point are no airfoil; they are
// told as tangled.
constexpr int kCrossingBudget = 64;

// How far an end of the contour may lie across the other side's end, in
// parts of the chord: twice what no rounding of a table reaches.
constexpr double kEdgeAcross = 2 * kLeastOff;

// How much of the chord a contour without a block that crosses it must
// still span for the block to be the lines written wrong.
constexpr double kRestSpan = 2.0 / 3.0;
// How many steps on each side of where a block was left out the curves
// that reach across the gap may break.
constexpr int kJoinReach = 2;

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
            if (met == Meeting::None)
                continue;
            if (!(at.x() < fromX)) {
                if (met == Meeting::Cross && (found.edge.first < 0 || a < found.edge.first))
                    found.edge = Met{a, b, at};
                continue;
            }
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
    const double size = Size();
    return size > 0 && Distance(q) > size;
}

namespace {

// Whether the blocks alone make the contour cross itself: without their
// points it crosses itself nowhere ahead of fromX, what is left still spans
// kRestSpan of the chord, and no step of it breaks its curve but those
// beside where a block was left out (a side mirrored over the rear half
// leaves the other side's rear half, which breaks the curve where it
// begins).
bool crossingOfBlocks(const std::vector<QPointF>& contour, const std::vector<Block>& blocks, double fromX, double chord,
                      const QPointF& along)
{
    std::vector<QPointF> rest;
    rest.reserve(contour.size());
    std::vector<int> joined;
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo;
    size_t b = 0;
    for (int k = 0; k < int(contour.size()); ++k) {
        while (b < blocks.size() && blocks[b].last < k)
            ++b;
        if (b < blocks.size() && blocks[b].first <= k) {
            if (k == blocks[b].first && !rest.empty())
                for (int j = std::max(0, int(rest.size()) - 1 - kJoinReach); j <= int(rest.size()) - 1 + kJoinReach; ++j)
                    joined.push_back(j);
            continue;
        }
        const QPointF& q = contour[size_t(k)];
        rest.push_back(q);
        xlo = std::min(xlo, q.x());
        xhi = std::max(xhi, q.x());
    }
    if (!(xhi - xlo >= kRestSpan * chord) || firstCrossing(rest, fromX).crossing.first >= 0)
        return false;
    std::sort(joined.begin(), joined.end());
    joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
    return StepJudge(rest, along).Breaks_Both_Ways(joined).empty();
}

// How far an end of the contour lies across the other side's end: beyond
// the line of the other side's last stretch, on the side away from the
// section; 0 or less where neither does. (at: the points of p the contour
// keeps, a point repeated once.)
double endsAcross(const QPolygonF& p, const std::vector<int>& at)
{
    const int m = int(at.size());
    if (m < 4 || p[at[0]] == p[at[size_t(m) - 1]])
        return 0;
    const auto P = [&](int k) { return p[at[size_t(k)]]; };
    double area = 0;
    for (int k = 0; k < m; ++k)
        area += cross(P(k), P((k + 1) % m));
    const double turning = area < 0 ? -1.0 : 1.0;
    // Each end beside the other side's line, carried straight on.
    const Heading lastSide(P(m - 2), P(m - 1)), firstSide(P(1), P(0));
    return std::max(-lastSide.leftOf(P(0), true) * turning, firstSide.leftOf(P(m - 1), true) * turning);
}

// How lines off the contour are told: a single point with its
// coordinates (and whether x and y seem exchanged), blocks by their lines,
// a step off the curve on either side (a block that may lie on either side
// of it, or lines left out) by the lines on either side.
template <typename LineOf>
QString blocksTold(const std::vector<Block>& all, const QPolygonF& p, const std::vector<int>& openAt, LineOf lineOf,
                   double length)
{
    std::vector<Block> off;
    QStringList steps;
    for (const Block& b : all) {
        if (!b.step) {
            off.push_back(b);
            continue;
        }
        const QPointF &from = p[openAt[size_t(b.first)]], &to = p[openAt[size_t(b.last)]];
        steps.append(QObject::tr("The contour takes a step of %1 % of the chord from line %2 to line %3, off the "
                                 "curve of the points on either side: lines on one side of it written wrong, or "
                                 "lines left out between them?")
                         .arg(QString::number(std::hypot(to.x() - from.x(), to.y() - from.y()) / length * 100.0, 'f', 1))
                         .arg(lineOf(openAt[size_t(b.first)]))
                         .arg(lineOf(openAt[size_t(b.last)])));
    }
    QString told;
    const int last = int(openAt.size()) - 1;
    const bool bothEnds = off.size() == 2 && off.front().first == 0 && off.back().last == last;
    if (off.size() == 1 && off.front().first == off.front().last) {
        const Block& one = off.front();
        const int i = openAt[size_t(one.first)];
        const QPointF& q = p[i];
        told = QObject::tr("The point of line %1 (%2, %3) lies off the contour, %4 % of the chord away from the curve "
                           "through the points beside it")
                   .arg(lineOf(i))
                   .arg(shownNumber(q.x()), shownNumber(q.y()))
                   .arg(QString::number(one.distance / length * 100.0, 'f', 1));
        if (one.swapped)
            told += QObject::tr("; its x and y seem swapped: (%1, %2) lies on the curve.")
                        .arg(shownNumber(q.y()), shownNumber(q.x()));
        else
            told += QObject::tr(": a number written wrong?");
    } else if (!off.empty()) {
        QList<int> named;
        double most = 0;
        for (const Block& b : off) {
            for (int k = b.first; k <= b.last; ++k)
                named.append(lineOf(openAt[size_t(k)]));
            most = std::max(most, b.distance);
        }
        most = most / length * 100.0;
        told = bothEnds ? QObject::tr("The points of %1, where the contour ends at its trailing edge, lie off the "
                                      "contour, up to %2 % of the chord away from the curves of the sides they end: "
                                      "numbers written wrong?")
                              .arg(linesNamed(named))
                              .arg(QString::number(most, 'f', 1))
                        : QObject::tr("The points of %1 lie off the contour, up to %2 % of the chord away from the curve "
                                      "through the points before and after them: numbers written wrong?")
                              .arg(linesNamed(named))
                              .arg(QString::number(most, 'f', 1));
    }
    // Lines parted off up to an end by one step: the lines on either side
    // of it as well.
    QStringList from;
    for (const Block& b : off)
        if (b.lone) {
            const int at = b.stepAt;
            if (at >= 0 && at + 1 <= last)
                from.append(QObject::tr("from line %1 to line %2")
                                .arg(lineOf(openAt[size_t(at)]))
                                .arg(lineOf(openAt[size_t(at) + 1])));
        }
    if (!from.isEmpty()) {
        const QString lastStep = from.takeLast();
        told += u' '
                + QObject::tr("The contour steps off their curve %1.")
                      .arg(from.isEmpty() ? lastStep : QObject::tr("%1 and %2").arg(from.join(QStringLiteral(", ")), lastStep));
    }
    steps.prepend(told);
    steps.removeAll(QString());
    return steps.join(u' ');
}

// What is certainly no airfoil in the points as written, whatever the
// shape of their curve: a first or last point away from the trailing
// edge, points that go round the nose more than once, a contour that
// crosses itself, encloses nothing or runs back along itself. alone tells
// it by itself (empty when there is none); writtenSo tells it after the
// lines off the contour that may have made it, as a sentence begun with
// "Written so, ". (at: the point of p each point of the contour crossed
// was judged on is.)
struct CertainFault {
    QString alone, writtenSo;
};
template <typename LineOf>
CertainFault certainFault(const QPolygonF& p, const std::vector<int>& at, const Crossing& crossed, LineOf lineOf,
                          double xlo, double chord, int back)
{
    const int n = int(p.size());
    const double band = kTrailingEdgeBand * chord;
    const double xhi = p[back].x();
    const auto endAway = [&](int i) {
        return QObject::tr("the %1 point, line %2, lies at %3 % of the chord, not at the trailing edge.")
            .arg(i == 0 ? QObject::tr("first") : QObject::tr("last"))
            .arg(lineOf(i))
            .arg(percentOfChord(p[i].x(), xlo, chord));
    };
    const QString notRound = QObject::tr("The points do not run from a trailing edge round a nose and back: ");
    if (p[0].x() < xhi - band)
        return {notRound + endAway(0), endAway(0)};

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
    if (noses > 1) {
        const QString round =
            QObject::tr("the points go round the nose %1 times, where an airfoil goes round it once.").arg(noses);
        return {QObject::tr("The points go round the nose %1 times, where an airfoil goes round it once: the table "
                            "seems to be written more than once, the second time from line %2.")
                    .arg(noses)
                    .arg(lineOf(secondRound)),
                round};
    }
    if (p[n - 1].x() < xhi - band)
        return {notRound + endAway(n - 1) + QObject::tr(" One side is missing or cut short."), endAway(n - 1)};

    // The two sides meet only at the trailing edge, where a table rounded
    // to its last digit may let them touch and cross.
    // Where two stretches meet, in a sentence that names their lines.
    const auto met = [&](const QString& sentence, const Met& met) {
        return sentence.arg(percentOfChord(met.at.x(), xlo, chord))
            .arg(lineOf(at[size_t(met.first)]))
            .arg(lineOf(at[size_t(met.first) + 1]))
            .arg(lineOf(at[size_t(met.second)]))
            .arg(lineOf(at[size_t(met.second) + 1]));
    };
    const auto crossing = [&](const Met& where) {
        const QString stretches = met(QObject::tr("at %1 % of the chord: its stretch from line %2 to line %3 crosses "
                                                  "its stretch from line %4 to line %5."),
                                      where);
        return CertainFault{QObject::tr("The contour crosses itself ") + stretches,
                            QObject::tr("the contour crosses itself ") + stretches};
    };
    if (crossed.crossing.first >= 0)
        return crossing(crossed.crossing);
    // At the trailing edge the sides may cross by a table's rounding, not
    // so far that an end lies across the other side's end.
    if (crossed.edge.first >= 0 && endsAcross(p, at) > kEdgeAcross * chord)
        return crossing(crossed.edge);

    // Both sides: the contour, closed from its last point to its first,
    // encloses the section.
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % n];
        area += a.x() * b.y() - a.y() * b.x();
    }
    if (std::fabs(area) / 2.0 <= kLeastArea * chord * chord)
        return {QObject::tr("The points run to the nose and back over the same side: they enclose no airfoil, the "
                            "other side is missing."),
                QObject::tr("the points enclose no airfoil.")};
    // Stretches that touch without crossing run back along each other
    // (lines written again): told after the side missing, which a side
    // written there and back also is.
    if (crossed.touching.first >= 0) {
        const QString stretches = met(QObject::tr("at %1 % of the chord: its stretch from line %2 to line %3 touches "
                                                  "its stretch from line %4 to line %5."),
                                      crossed.touching);
        return {QObject::tr("The contour runs back along itself ") + stretches,
                QObject::tr("the contour runs back along itself ") + stretches};
    }
    return {};
}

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
        const double halfSize = half.Size();
        const auto outside = [&](int k) { return halfSize > 0 && half.Distance(p[k]) > kFarFromMiddleHalf * halfSize; };
        int first = i, last = i;
        if (outside(i)) {
            while (last + 1 < n && outside(last + 1))
                ++last;
            while (first > 0 && outside(first - 1))
                --first;
        }
        // A trailing edge lies outside the middle half of any airfoil: a
        // first or last point of the table beside the stretch that lies
        // where a point of an airfoil may is the contour's own end, not
        // part of the lines written wrong.
        const auto farOut = [&](int k) { return middle.Far_Outside(p[k]) || extremes.Without(k).Far_Outside(p[k]); };
        if (first == 0 && first < i && !farOut(first))
            ++first;
        if (last == n - 1 && last > i && !farOut(last))
            --last;
        const MiddleBox rest = first == last ? others : Boxes(p).Without(first, last);
        const double size = rest.Size();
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

    // What is certainly no airfoil, however its lines came to be written:
    // judged on the points as written, before any question, so that no
    // window offers to read such a contour.
    const CertainFault certain = certainFault(p, at, crossed, lineOf, xlo, chord, back);

    // The contour from one end to the other: a trailing edge written at
    // both ends is the end of both sides.
    std::vector<QPointF> open = contour;
    std::vector<int> openAt = at;
    if (contour.size() > 1 && p[0] == p[n - 1]) {
        open.push_back(p[n - 1]);
        openAt.push_back(n - 1);
    }
    // Where the contour crosses itself away from the block, or the block
    // is a good part of the contour (a side mirrored), the crossing alone
    // is told; lines moved across the other side cross it beside
    // themselves. A block whose lines alone make the crossing is named all
    // the same, however long: without them the contour crosses itself
    // nowhere and still spans most of the chord (a contour crossed at
    // mid-chord leaves two halves, either of which could be the one written
    // wrong).
    const StepJudge judge(open, along);
    std::vector<Block> off = judge.Blocks();
    // A contour with no lines off it and no certain fault: its sides are
    // sound away from the ends, so the points between an end and the side
    // beyond them are judged against both readings of that side too
    // (judged again only where that can find a point off).
    if (off.empty() && certain.alone.isEmpty() && judge.Both_Readings_Tell())
        off = StepJudge(open, along, true).Blocks();
    const bool onlySteps = std::all_of(off.begin(), off.end(), [](const Block& b) { return b.step; });
    if (!off.empty() && !onlySteps && crossed.crossing.first >= 0) {
        const auto beside = [&off](int k) {
            return std::any_of(off.begin(), off.end(),
                               [k](const Block& b) { return k + 1 >= b.first - 2 && k <= b.last + 2; });
        };
        std::vector<Block> lines;
        std::copy_if(off.begin(), off.end(), std::back_inserter(lines), [](const Block& b) { return !b.step; });
        const bool large = 6 * (lines.front().last - lines.front().first + 1) > int(open.size());
        if ((large || (!beside(crossed.crossing.first) && !beside(crossed.crossing.second)))
            && !crossingOfBlocks(contour, lines, p[back].x() - kTrailingEdgeTouch * chord, chord, along))
            off.clear();
    }
    const QString named = off.empty() ? QString() : blocksTold(off, p, openAt, lineOf, length);
    // Lines off the contour of a contour sound besides may be a section
    // the check has not met: a question. With a certain fault as well they
    // are named first, as what most likely made it, and the fault after
    // them: no question offers to read such a contour.
    if (certain.alone.isEmpty()) {
        *byShape = !named.isEmpty();
        return named;
    }
    return named.isEmpty() ? certain.alone : named + QObject::tr(" Written so, ") + certain.writtenSo;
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
