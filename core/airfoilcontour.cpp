#include "core/airfoilcontour.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>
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
    for (int i = 0; i < n; ++i)
        if (middle.Far_Outside(p[i]) || extremes.Without(i).Far_Outside(p[i]))
            return QObject::tr("The point of line %1 (%2, %3) lies far outside the other points, which lie within "
                               "x %4 .. %5 and y %6 .. %7.")
                .arg(lineOf(i))
                .arg(shownNumber(p[i].x()), shownNumber(p[i].y()), shownNumber(middle.xlo), shownNumber(middle.xhi),
                     shownNumber(middle.ylo), shownNumber(middle.yhi));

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
    return QString();
}
