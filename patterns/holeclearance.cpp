#include "patterns/holeclearance.h"

#include "patterns/polygoninside.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The square of the distance from p to the segment a b: distances are only
// compared, and a hole's corners are compared with many edges.
double pointSegment2(QPointF p, QPointF a, QPointF b)
{
    const QPointF u = b - a;
    const double len2 = QPointF::dotProduct(u, u);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, u) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * u);
    return QPointF::dotProduct(d, d);
}

bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    auto side = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The loop closed (last point on the first).
QPolygonF closedLoop(QPolygonF p)
{
    if (p.size() > 2 && p.first() != p.last())
        p.append(p.first());
    return p;
}

// Only the edges of `line` that come within `reach` of the box: a hole is
// small against the piece around it.
void near(const QPolygonF& line, const QRectF& box, double reach, QList<int>* starts)
{
    // (boxes compared by hand: an edge along an axis has a box of no area,
    // which QRectF never finds intersecting)
    const QRectF wide = box.adjusted(-reach, -reach, reach, reach);
    starts->clear();
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line.at(i), b = line.at(i + 1);
        if (std::max(a.x(), b.x()) >= wide.left() && std::min(a.x(), b.x()) <= wide.right()
            && std::max(a.y(), b.y()) >= wide.top() && std::min(a.y(), b.y()) <= wide.bottom())
            starts->append(i);
    }
}

// The shortest distance from the polyline a to the edges of `line` that
// begin at `starts` (0 where they cross), or, given a `limit`, whether it is
// less than that: the search ends at the first pair of edges nearer than
// the limit, for the distance only ever shrinks.
double distanceToEdges(const QPolygonF& a, const QPolygonF& line, const QList<int>& starts, bool* nearer = nullptr,
                       double limit = 0)
{
    if (nearer)
        *nearer = false;
    double best = std::numeric_limits<double>::max();
    auto take = [&](double d) {
        if (!(d < best))
            return false;
        best = d;
        if (nearer && std::sqrt(best) < limit)
            *nearer = true;
        return nearer && *nearer;
    };
    // The distances from the end of one edge to the edges of a are those
    // from the start of the next when it follows on.
    std::vector<double> fromEnd(std::size_t(a.size()));
    int previous = -2;
    for (int i : starts) {
        const QPointF p = line.at(i), q = line.at(i + 1);
        const bool follows = i == previous + 1;
        previous = i;
        for (int j = 0; j < a.size(); ++j) {
            if (take(pointSegment2(a.at(j), p, q)))
                break;
            if (j + 1 < a.size()) {
                if (segmentsCross(a.at(j), a.at(j + 1), p, q)) {
                    if (nearer)
                        *nearer = 0.0 < limit;
                    return 0.0;
                }
                const double fromStart = follows ? fromEnd[std::size_t(j)] : pointSegment2(p, a.at(j), a.at(j + 1));
                fromEnd[std::size_t(j)] = pointSegment2(q, a.at(j), a.at(j + 1));
                if (take(fromStart) || take(fromEnd[std::size_t(j)]))
                    break;
            }
        }
        if (nearer && *nearer)
            break;
    }
    const double distance = best == std::numeric_limits<double>::max() ? best : std::sqrt(best);
    if (nearer)
        *nearer = *nearer || distance < limit;
    return distance;
}

QList<int> allEdges(const QPolygonF& line)
{
    QList<int> all;
    for (int i = 0; i + 1 < line.size(); ++i)
        all.append(i);
    return all;
}

// Whether the polyline a comes nearer than `limit` to an edge of `line`
// that begins at `starts`.
bool nearerThan(const QPolygonF& a, const QPolygonF& line, const QList<int>& starts, double limit)
{
    bool nearer = false;
    distanceToEdges(a, line, starts, &nearer, limit);
    return nearer;
}

} // namespace

double Polyline_Distance(const QPolygonF& a, const QPolygonF& b)
{
    return distanceToEdges(a, b, allEdges(b));
}

QList<QPolygonF> Holes_Clear_Of_Seams(const QList<QPolygonF>& holes, const QPolygonF& seam,
                                      const QList<QPolygonF>& marks, double seamClearance, double markClearance)
{
    const QPolygonF sewn = closedLoop(seam);
    // Every corner of every hole tried is asked whether it lies inside.
    const PolygonInside inside(sewn);
    QList<QPolygonF> kept;
    for (const QPolygonF& hole : holes) {
        if (hole.isEmpty())
            continue;
        QPointF middle;
        for (const QPointF& p : hole)
            middle += p;
        middle /= double(hole.size());
        QList<int> starts;
        near(sewn, hole.boundingRect(), seamClearance, &starts);
        QList<QPolygonF> nearMarks;
        for (const QPolygonF& m : marks)
            if (m.boundingRect().adjusted(-markClearance, -markClearance, markClearance, markClearance)
                    .intersects(hole.boundingRect()))
                nearMarks.append(closedLoop(m));
        auto clear = [&](const QPolygonF& h) {
            const QPolygonF loop = closedLoop(h);
            for (const QPointF& p : h)
                if (!inside.containsOddEven(p))
                    return false;
            for (int i : starts)
                if (PolygonInside::windingOf(loop, sewn.at(i)) % 2 != 0)
                    return false;
            if (nearerThan(loop, sewn, starts, seamClearance))
                return false;
            for (const QPolygonF& m : std::as_const(nearMarks)) {
                if (PolygonInside::windingOf(loop, m.first()) % 2 != 0
                    || PolygonInside::windingOf(m, h.first()) % 2 != 0)
                    return false;
                if (nearerThan(loop, m, allEdges(m), markClearance))
                    return false;
            }
            return true;
        };
        for (int step = 0; step <= 10; ++step) {
            const double s = 1.0 - 0.05 * step;
            QPolygonF h = hole;
            for (QPointF& p : h)
                p = middle + s * (p - middle);
            if (clear(h)) {
                kept.append(h);
                break;
            }
        }
    }
    return kept;
}
