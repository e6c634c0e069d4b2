#include "core/selfcrossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Twice the signed area of a b c: which way c lies from the line a b.
double turn(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// c, on the line a b, lies between a and b.
bool within(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return std::min(a.x(), b.x()) <= c.x() && c.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= c.y()
           && c.y() <= std::max(a.y(), b.y());
}

// Whether the stretches a b and c d have a point in common, and one such.
bool meet(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, QPointF* at)
{
    const double t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    if (((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) && ((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0))) {
        *at = a + (t3 / (t3 - t4)) * (b - a);
        return true;
    }
    // Otherwise they meet only where an end of one lies on the other.
    if (t1 == 0 && within(a, b, c))
        *at = c;
    else if (t2 == 0 && within(a, b, d))
        *at = d;
    else if (t3 == 0 && within(c, d, a))
        *at = a;
    else if (t4 == 0 && within(c, d, b))
        *at = b;
    else
        return false;
    return true;
}

// Polylines of fewer stretches are tested pair by pair.
constexpr int kFewStretches = 24;
// How many cells the grid has, and the stretches fill on the whole, for each
// stretch at most.
constexpr double kCellsPerStretch = 8;

} // namespace

SelfCrossing Polyline_Self_Crossing(const QPolygonF& points, bool closed, double least)
{
    // The points that make the line, each with its index among the points
    // given: a point written again right after itself adds nothing.
    std::vector<QPointF> v;
    std::vector<int> from;
    v.reserve(size_t(points.size()));
    from.reserve(size_t(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        const QPointF& p = points.at(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
        if (!v.empty() && v.back() == p)
            continue;
        v.push_back(p);
        from.push_back(i);
    }
    if (v.size() > 2 && v.back() == v.front()) {
        v.pop_back();
        from.pop_back();
        closed = true;
    }
    const int m = int(v.size());
    if (m < 2 || (m == 2 && !closed))
        return {};
    // Stretch k runs from point k to point k + 1, the last of a closed line
    // back to point 0.
    const int S = closed ? m : m - 1;
    const auto end = [&v, m](int k) -> const QPointF& { return v[size_t((k + 1) % m)]; };
    const auto neighbours = [S, closed](int a, int b) { return b == a + 1 || (closed && a == 0 && b == S - 1); };

    // Whether a point from point `first` on to point `last` (round past the
    // end of a closed line) lies farther than `least` from `at`.
    const auto reaches = [&](int first, int last, const QPointF& at) {
        for (int i = first;; i = (i + 1) % m) {
            const QPointF d = v[size_t(i)] - at;
            if (d.x() * d.x() + d.y() * d.y() > least * least)
                return true;
            if (i == last)
                return false;
        }
    };
    SelfCrossing best;
    // Stretches a < b meet at `at`: the line from there round to there again
    // is a loop through the points after a up to b, and on a closed line
    // another through the rest.
    const auto consider = [&](int a, int b, const QPointF& at) {
        const SelfCrossing c{from[size_t(a)], from[size_t(b)], at};
        if (best.found() && (c.first > best.first || (c.first == best.first && c.second >= best.second)))
            return;
        if (least > 0 && (!reaches(a + 1, b, at) || (closed && !reaches((b + 1) % m, a, at))))
            return;
        best = c;
    };

    // Neighbours share a point; they meet beyond it only where the second
    // runs back along the first, as far as the shorter of the two: a loop
    // out to the point they share and back.
    const int pairs = closed ? S : S - 1;
    for (int k = 0; k < pairs; ++k) {
        const int next = (k + 1) % S;
        const QPointF& p = v[size_t(k)];
        const QPointF& q = end(k);
        const QPointF& r = end(next);
        if (turn(p, q, r) == 0 && QPointF::dotProduct(q - p, r - q) < 0) {
            const QPointF& base = QPointF::dotProduct(q - p, q - p) < QPointF::dotProduct(r - q, r - q) ? p : r;
            consider(std::min(k, next), std::max(k, next), base);
        }
        if (S == 2)
            break;
    }

    const auto test = [&](int a, int b) {
        if (neighbours(a, b))
            return;
        const QPointF &p = v[size_t(a)], &q = end(a), &r = v[size_t(b)], &t = end(b);
        // Apart across x or y: no need to turn.
        if (std::max(p.x(), q.x()) < std::min(r.x(), t.x()) || std::max(r.x(), t.x()) < std::min(p.x(), q.x())
            || std::max(p.y(), q.y()) < std::min(r.y(), t.y()) || std::max(r.y(), t.y()) < std::min(p.y(), q.y()))
            return;
        QPointF at;
        if (meet(p, q, r, t, &at))
            consider(a, b, at);
    };
    if (S <= kFewStretches) {
        for (int a = 0; a < S; ++a)
            for (int b = a + 1; b < S; ++b)
                test(a, b);
        return best;
    }

    // The grid: square cells over the box of the points, twice as wide as
    // a stretch is long on the mean, so that a cell the line passes holds a
    // few stretches of it; no more cells than kCellsPerStretch for each
    // stretch (a line along x or y gets one row of them). Stretches long
    // beside the cells (a few across a wide line, lines drawn at random)
    // would each fill many of them: the cells are made larger until the
    // stretches fill no more than kCellsPerStretch each on the whole, for
    // the grid to stay as small as the line.
    double x0 = v[0].x(), x1 = x0, y0 = v[0].y(), y1 = y0;
    double length = 0;
    for (int k = 0; k < S; ++k) {
        const QPointF& p = v[size_t(k)];
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
        length += (end(k) - p).manhattanLength();
    }
    for (int k = S; k < m; ++k) {
        x0 = std::min(x0, v[size_t(k)].x());
        x1 = std::max(x1, v[size_t(k)].x());
        y0 = std::min(y0, v[size_t(k)].y());
        y1 = std::max(y1, v[size_t(k)].y());
    }
    const double w = x1 - x0, h = y1 - y0;
    double size = std::max({2 * length / S, std::sqrt(w * h / (kCellsPerStretch * S)), std::max(w, h) / S});
    if (!(size > 0) || !std::isfinite(size))
        return best;
    struct Box {
        int c0, c1, r0, r1;
    };
    std::vector<Box> boxes(static_cast<size_t>(S));
    int nx = 0, ny = 0;
    for (;;) {
        nx = int(std::min(w / size, double(S))) + 1;
        ny = int(std::min(h / size, double(S))) + 1;
        const auto column = [&](double x) { return std::min(nx - 1, int((x - x0) / size)); };
        const auto row = [&](double y) { return std::min(ny - 1, int((y - y0) / size)); };
        double covered = 0;
        for (int k = 0; k < S; ++k) {
            const QPointF& a = v[size_t(k)];
            const QPointF& b = end(k);
            Box& box = boxes[size_t(k)];
            box = {column(std::min(a.x(), b.x())), column(std::max(a.x(), b.x())), row(std::min(a.y(), b.y())),
                   row(std::max(a.y(), b.y()))};
            covered += double(box.c1 - box.c0 + 1) * (box.r1 - box.r0 + 1);
        }
        if (covered <= kCellsPerStretch * S || (nx == 1 && ny == 1))
            break;
        size *= 2;
    }
    std::vector<int> start(size_t(nx) * ny + 1, 0);
    for (int k = 0; k < S; ++k) {
        const Box& box = boxes[size_t(k)];
        for (int r = box.r0; r <= box.r1; ++r)
            for (int c = box.c0; c <= box.c1; ++c)
                ++start[size_t(r) * nx + c + 1];
    }
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> inCell(size_t(start.back()));
    std::vector<int> filled(start.begin(), start.end() - 1);
    for (int k = 0; k < S; ++k) {
        const Box& box = boxes[size_t(k)];
        for (int r = box.r0; r <= box.r1; ++r)
            for (int c = box.c0; c <= box.c1; ++c)
                inCell[size_t(filled[size_t(r) * nx + c]++)] = k;
    }
    for (int r = 0; r < ny; ++r) {
        for (int c = 0; c < nx; ++c) {
            const size_t cell = size_t(r) * nx + c;
            for (int i = start[cell]; i < start[cell + 1]; ++i) {
                const int a = inCell[size_t(i)];
                const Box& ba = boxes[size_t(a)];
                for (int j = i + 1; j < start[cell + 1]; ++j) {
                    const int b = inCell[size_t(j)];
                    const Box& bb = boxes[size_t(b)];
                    // Each pair once: in the first cell the two boxes share.
                    if (std::max(ba.c0, bb.c0) != c || std::max(ba.r0, bb.r0) != r)
                        continue;
                    test(a, b);
                }
            }
        }
    }
    return best;
}
