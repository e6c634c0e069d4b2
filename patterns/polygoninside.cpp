#include "patterns/polygoninside.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Copies of an edge the bands may hold, per edge: a polygon of long edges
// across its whole height gets fewer, wider bands.
constexpr std::size_t kCopiesPerEdge = 8;

} // namespace

bool PolygonInside::edgeOf(QPointF p1, QPointF p2, Edge* e)
{
    double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    // Nearly horizontal edges never count.
    if (qFuzzyCompare(y1, y2))
        return false;
    int dir = 1;
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dir = -1;
    }
    // An edge with a NaN height counts for no point.
    if (!(y1 < y2))
        return false;
    *e = {x1, y1, y2, (x2 - x1) / (y2 - y1), dir};
    return true;
}

inline int PolygonInside::bandOf(double y) const
{
    const double b = (y - yLow) * bandsPerUnit;
    return b < bandCount ? std::max(0, int(b)) : bandCount - 1;
}

PolygonInside::PolygonInside(const QPolygonF& polygon)
{
    if (polygon.size() < 2)
        return;
    // The edges QPolygonF::containsPoint counts, as it orients them.
    std::vector<Edge> all;
    all.reserve(std::size_t(polygon.size()));
    auto add = [&all](QPointF p1, QPointF p2) {
        Edge e;
        if (edgeOf(p1, p2, &e))
            all.push_back(e);
    };
    for (int i = 1; i < polygon.size(); ++i)
        add(polygon.at(i - 1), polygon.at(i));
    // The closing edge, unless the last point is (nearly) the first.
    if (polygon.last() != polygon.first())
        add(polygon.last(), polygon.first());
    if (all.empty())
        return;

    yLow = all.front().y1;
    yHigh = all.front().y2;
    for (const Edge& e : all) {
        yLow = std::min(yLow, e.y1);
        yHigh = std::max(yHigh, e.y2);
    }
    // About one band per edge, fewer while the copies would be too many.
    // The bands each edge spans are kept from the count that is taken: the
    // edges are sorted into them below.
    const std::size_t most = kCopiesPerEdge * all.size();
    std::vector<std::pair<int, int>> spans(all.size());
    bandCount = std::isfinite(yHigh - yLow) ? int(std::min<std::size_t>(all.size(), 1 << 16)) : 1;
    std::size_t copies = 0;
    for (;;) {
        bandsPerUnit = bandCount / (yHigh - yLow);
        if (bandCount == 1)
            bandsPerUnit = 0;
        copies = 0;
        for (std::size_t i = 0; i < all.size() && (bandCount == 1 || copies <= most); ++i) {
            spans[i] = {bandOf(all[i].y1), bandOf(all[i].y2)};
            copies += std::size_t(spans[i].second - spans[i].first + 1);
        }
        if (bandCount == 1 || copies <= most)
            break;
        bandCount = std::max(1, bandCount / 2);
    }

    // An edge goes into every band between those of its two ends: bandOf
    // never decreases with y, so a point that the edge spans is in one of
    // them.
    bandStart.assign(std::size_t(bandCount) + 1, 0);
    for (const auto& [lo, hi] : spans)
        for (int b = lo; b <= hi; ++b)
            ++bandStart[std::size_t(b) + 1];
    for (int b = 0; b < bandCount; ++b)
        bandStart[std::size_t(b) + 1] += bandStart[std::size_t(b)];
    // Every place is filled below: no need to clear them first.
    edges.reset(new Edge[copies]);
    std::vector<int> next(bandStart.begin(), bandStart.end() - 1);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (int b = spans[i].first; b <= spans[i].second; ++b)
            edges[std::size_t(next[std::size_t(b)]++)] = all[i];
}

int PolygonInside::winding(QPointF p) const
{
    const double y = p.y();
    // No edge spans a height outside [yLow, yHigh).
    if (!(y >= yLow && y < yHigh))
        return 0;
    const int b = bandOf(y);
    int winding = 0;
    for (int i = bandStart[std::size_t(b)], end = bandStart[std::size_t(b) + 1]; i < end; ++i) {
        const Edge& e = edges[std::size_t(i)];
        if (y >= e.y1 && y < e.y2) {
            // As QPolygonF::containsPoint crosses it: the slope is the
            // quotient it computes first.
            if (crossingOf(e, y) <= p.x())
                winding += e.dir;
        }
    }
    return winding;
}

int PolygonInside::windingOf(const QPolygonF& polygon, QPointF p)
{
    const int n = int(polygon.size());
    if (n < 2)
        return 0;
    const double y = p.y();
    int winding = 0;
    auto count = [&](QPointF p1, QPointF p2) {
        // An edge that does not span the height counts for no point of it
        // (nor does one with a NaN end): the rest only for one that does.
        if (!(y >= std::min(p1.y(), p2.y()) && y < std::max(p1.y(), p2.y())))
            return;
        Edge e;
        if (edgeOf(p1, p2, &e) && y >= e.y1 && y < e.y2 && crossingOf(e, y) <= p.x())
            winding += e.dir;
    };
    for (int i = 1; i < n; ++i)
        count(polygon.at(i - 1), polygon.at(i));
    if (polygon.last() != polygon.first())
        count(polygon.last(), polygon.first());
    return winding;
}
