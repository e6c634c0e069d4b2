#include "patterns/labelrows.h"

#include "core/geomconst.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// More rows than this cost more to cut than the places they spare.
constexpr double kMostRows = 1 << 16;

struct Interval {
    double from, to;
};
// Intervals of one row, by row.
using Sorted = std::vector<std::pair<int, Interval>>;

bool byRowAndStart(const std::pair<int, Interval>& x, const std::pair<int, Interval>& y)
{
    return x.first < y.first || (x.first == y.first && x.second.from < y.second.from);
}

// The crossings of one row after another, sorted, paired: the first with
// the second, the third with the fourth... A closed polygon crosses every
// row an even number of times; a row that it does not (which rounding
// never makes) gets `odd`, or nothing when that is empty.
void pairUp(const std::vector<std::pair<int, double>>& hits, Interval odd, Sorted* out)
{
    for (std::size_t i = 0; i < hits.size();) {
        std::size_t end = i;
        while (end < hits.size() && hits[end].first == hits[i].first)
            ++end;
        if ((end - i) % 2 == 0)
            for (std::size_t j = i; j < end; j += 2)
                out->push_back({hits[j].first, Interval{hits[j].second, hits[j + 1].second}});
        else if (odd.from <= odd.to)
            out->push_back({hits[i].first, odd});
        i = end;
    }
}

// What of [from, to] lies off the blocks (by their start), each end of a
// piece at a block's edge.
template <typename Put>
void subtract(double from, double to, const std::pair<int, Interval>* block, const std::pair<int, Interval>* end,
              Put&& put)
{
    double at = from;
    for (; block != end; ++block) {
        const Interval& b = block->second;
        if (b.to < at)
            continue;
        if (b.from > to)
            break;
        if (b.from >= at)
            put(at, b.from);
        at = std::max(at, b.to);
    }
    if (at <= to)
        put(at, to);
}

// A polygon whose last point is its first has that edge once.
void openLoop(std::vector<QPointF>* points)
{
    if (points->size() > 1 && points->front() == points->back())
        points->pop_back();
}

} // namespace

class LabelRows::Cutter
{
public:
    explicit Cutter(const LabelRows& r) : rows(r.rows), vLow(r.vLow), perStep(1 / r.step), heights(r.heights) {}

    // The inside of the outline, row by row: between the first crossing
    // and the second, the third and the fourth... (a row the outline
    // crosses oddly holds anything).
    Sorted inside(const std::vector<QPointF>& outline)
    {
        Sorted in;
        cross(outline);
        pairUp(hits, Interval{-INFINITY, INFINITY}, &in);
        return in;
    }

    // What the shapes hold on each row, by row and start.
    Sorted heldBy(const std::vector<const QPolygonF*>& shapes, const LabelRows& owner)
    {
        Sorted blocked;
        std::vector<QPointF> shape;
        for (const QPolygonF* s : shapes) {
            const QRectF box = s->boundingRect();
            if (!(box.width() > 0) || !(box.height() > 0))
                continue;
            owner.frame(*s, &shape);
            openLoop(&shape);
            cross(shape);
            // A shape holds what lies between its crossings as the outline
            // does, and its crossings themselves (a line drawn there and
            // back crosses twice at one point).
            pairUp(hits, Interval{1, 0}, &blocked);
        }
        std::sort(blocked.begin(), blocked.end(), byRowAndStart);
        return blocked;
    }

    // Each row's spans: its inside less what the shapes hold there, each
    // widened by a hair.
    void keepSpans(const Sorted& inside, const Sorted& blocked, double hair, std::vector<int>* rowStart,
                   std::vector<Span>* spans) const
    {
        rowStart->assign(std::size_t(rows) + 1, 0);
        std::size_t b = 0;
        auto in = inside.begin();
        for (int k = 0; k < rows; ++k) {
            const std::size_t first = spans->size();
            (*rowStart)[std::size_t(k)] = int(first);
            while (b < blocked.size() && blocked[b].first < k)
                ++b;
            std::size_t bEnd = b;
            while (bEnd < blocked.size() && blocked[bEnd].first == k)
                ++bEnd;
            for (; in != inside.end() && in->first == k; ++in)
                subtract(in->second.from, in->second.to, blocked.data() + b, blocked.data() + bEnd,
                         [&](double from, double to) { spans->push_back({from - hair, to + hair}); });
            std::sort(spans->begin() + std::ptrdiff_t(first), spans->end(),
                      [](const Span& x, const Span& y) { return x.from < y.from; });
        }
        (*rowStart)[std::size_t(rows)] = int(spans->size());
    }

private:
    // The first row at or above v (rows where there is none).
    int rowFrom(double v) const
    {
        int k = int(std::clamp((v - vLow) * perStep - 0.5, -1.0, double(rows)));
        while (k > 0 && heights[std::size_t(k - 1)] >= v)
            --k;
        while (k < rows && (k < 0 || heights[std::size_t(k)] < v))
            ++k;
        return k;
    }
    // The last row at or below v (-1 where there is none).
    int rowTo(double v) const
    {
        int k = int(std::clamp((v - vLow) * perStep - 0.5, -1.0, double(rows)));
        while (k >= 0 && (k >= rows || heights[std::size_t(k)] > v))
            --k;
        while (k + 1 < rows && heights[std::size_t(k + 1)] <= v)
            ++k;
        return k;
    }

    // Where the polygon's edges cross the rows, as (row, u), sorted: an
    // edge counts from its lower end up to (not at) its upper one, as a
    // point inside counts, so that every row crosses a closed polygon an
    // even number of times.
    void cross(const std::vector<QPointF>& points)
    {
        hits.clear();
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            QPointF p = points[i], q = points[(i + 1) % n];
            if (p.y() > q.y())
                std::swap(p, q);
            if (!(p.y() < q.y()))
                continue;
            const int k0 = rowFrom(p.y()), k1 = rowTo(q.y());
            if (k0 > k1)
                continue;
            const double slope = (q.x() - p.x()) / (q.y() - p.y());
            for (int k = k0; k <= k1; ++k) {
                const double h = heights[std::size_t(k)];
                if (h < q.y())
                    hits.emplace_back(k, p.x() + (h - p.y()) * slope);
            }
        }
        std::sort(hits.begin(), hits.end());
    }

    const int rows;
    const double vLow, perStep;
    const std::vector<double>& heights;
    std::vector<std::pair<int, double>> hits; // of the polygon cut last, kept for its room
};

LabelRows::LabelRows(const QPolygonF& outline, const std::vector<const QPolygonF*>& shapes, int angle, double scale,
                     double step)
    : scale(scale), step(step)
{
    const double a = angle * wl::FullPi / 180.0;
    cosA = std::cos(a);
    sinA = std::sin(a);
    if (outline.size() < 3 || !(scale > 0) || !(step > 0) || !std::isfinite(scale) || !std::isfinite(step))
        return;
    std::vector<QPointF> framed;
    frame(outline, &framed);
    if (!layRows(framed))
        return;
    Cutter cut(*this);
    openLoop(&framed);
    const Sorted inside = cut.inside(framed);
    const Sorted blocked = cut.heldBy(shapes, *this);
    cut.keepSpans(inside, blocked, hair, &rowStart, &spans);
}

void LabelRows::frame(const QPolygonF& polygon, std::vector<QPointF>* out) const
{
    out->resize(std::size_t(polygon.size()));
    for (int i = 0; i < polygon.size(); ++i)
        (*out)[std::size_t(i)] = frameOf(polygon.at(i));
}

bool LabelRows::layRows(const std::vector<QPointF>& framed)
{
    double vHigh = -INFINITY, reach = 0;
    vLow = INFINITY;
    for (const QPointF& p : framed) {
        vLow = std::min(vLow, p.y());
        vHigh = std::max(vHigh, p.y());
        reach = std::max({reach, std::fabs(p.x()), std::fabs(p.y())});
    }
    if (!std::isfinite(vLow) || !std::isfinite(vHigh) || !std::isfinite(reach) || !(vHigh > vLow))
        return false;
    // Far beyond what rounding moves a point by, far below a label's size.
    hair = 1e-9 * (1 + reach);
    if ((vHigh - vLow) / step > kMostRows)
        step = (vHigh - vLow) / kMostRows;
    rows = int(std::ceil((vHigh - vLow) / step));
    heights.resize(std::size_t(rows));
    for (int k = 0; k < rows; ++k)
        heights[std::size_t(k)] = vLow + (k + 0.5) * step;
    return true;
}

QPointF LabelRows::frameOf(QPointF p) const
{
    return QPointF(scale * (p.x() * cosA + p.y() * sinA), scale * (p.y() * cosA - p.x() * sinA));
}

bool LabelRows::rowsWithin(double v0, double v1, int* first, int* last) const
{
    v0 += hair;
    v1 -= hair;
    if (rows == 0 || !(v0 <= v1))
        return false;
    const double from = std::ceil((v0 - vLow) / step - 0.5) - 1, to = std::floor((v1 - vLow) / step - 0.5) + 1;
    if (!(from < rows) || !(to >= 0))
        return false;
    int k0 = int(std::max(from, 0.0)), k1 = int(std::min(to, rows - 1.0));
    while (k0 <= k1 && heights[std::size_t(k0)] < v0)
        ++k0;
    while (k1 >= k0 && heights[std::size_t(k1)] > v1)
        --k1;
    *first = k0;
    *last = k1;
    return k0 <= k1;
}

bool LabelRows::rowHolds(int row, double u0, double u1) const
{
    for (int i = rowStart[std::size_t(row)], end = rowStart[std::size_t(row) + 1]; i < end; ++i) {
        const Span& s = spans[std::size_t(i)];
        if (s.from > u0)
            return false;
        if (u1 <= s.to)
            return true;
    }
    return false;
}

bool LabelRows::mayHold(double u0, double u1, double v0, double v1) const
{
    int first = 0, last = -1;
    if (!rowsWithin(v0, v1, &first, &last))
        return true;
    for (int k = first; k <= last; ++k)
        if (!rowHolds(k, u0, u1))
            return false;
    return true;
}

bool LabelRows::mayHoldSomewhere(double width, double height) const
{
    // Rows a box of that height covers wherever it stands; a box that fits
    // lies between the outline's lowest and highest point, where the rows
    // are.
    const double covered = std::floor((height - 4 * hair) / step);
    if (rows == 0 || !(covered >= 1))
        return true;
    const int run = int(std::min(covered, double(rows)));
    std::vector<Span> common, next;
    for (int k = 0; k + run <= rows; ++k) {
        common.assign(spans.begin() + rowStart[std::size_t(k)], spans.begin() + rowStart[std::size_t(k) + 1]);
        for (int j = k + 1; j < k + run && !common.empty(); ++j) {
            next.clear();
            for (const Span& c : common)
                for (int i = rowStart[std::size_t(j)], end = rowStart[std::size_t(j) + 1]; i < end; ++i) {
                    const Span& s = spans[std::size_t(i)];
                    const double from = std::max(c.from, s.from), to = std::min(c.to, s.to);
                    if (to - from >= width)
                        next.push_back({from, to});
                }
            std::swap(common, next);
        }
        for (const Span& c : common)
            if (c.to - c.from >= width)
                return true;
    }
    return false;
}
