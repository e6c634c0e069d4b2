#include "patterns/piecelabels.h"

#include "core/geomconst.h"
#include "geom/sheet.h"
#include "patterns/besidelabels.h"
#include "patterns/labelrows.h"
#include "patterns/polygoninside.h"

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

namespace {

// Clearance of a label from the cut line, a hole and another label, mm: the
// cutter's knife must not touch the letters.
constexpr double kClearance = 1.0;

// Places asked about before a piece is cut into rows for a label: about as
// many as cost what the cutting costs.
constexpr int kAskedBeforeRows = 64;

struct Frame {
    QPointF u; // along the base line, plan units per mm of text
    QPointF v; // up the letters
};

Frame frameOf(int angle, double scale)
{
    const double a = angle * wl::FullPi / 180.0;
    return {QPointF(std::cos(a), std::sin(a)) / scale, QPointF(-std::sin(a), std::cos(a)) / scale};
}

// Corners of the box from the insertion point `origin` (plan units), grown
// by g mm on every side.
QPolygonF boxFrom(QPointF origin, const Frame& f, double width, int height, double g)
{
    const double u0 = -g, u1 = width + g, v0 = -height / 3.0 - g, v1 = height + g;
    const QPointF a = origin + u0 * f.u + v0 * f.v;
    const QPointF b = origin + u1 * f.u + v0 * f.v;
    const QPointF c = origin + u1 * f.u + v1 * f.v;
    const QPointF d = origin + u0 * f.u + v1 * f.v;
    return QPolygonF{a, b, c, d, a};
}

// The same corners without a list of its own, as every place tried for a
// label is asked about: closed (5 points), with its bounding box.
struct Box {
    QPointF p[5];
    QRectF bb;
};

Box quadFrom(QPointF origin, const Frame& f, double width, int height, double g)
{
    const double u0 = -g, u1 = width + g, v0 = -height / 3.0 - g, v1 = height + g;
    Box q;
    q.p[0] = origin + u0 * f.u + v0 * f.v;
    q.p[1] = origin + u1 * f.u + v0 * f.v;
    q.p[2] = origin + u1 * f.u + v1 * f.v;
    q.p[3] = origin + u0 * f.u + v1 * f.v;
    q.p[4] = q.p[0];
    double x0 = q.p[0].x(), x1 = x0, y0 = q.p[0].y(), y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, q.p[k].x());
        x1 = std::max(x1, q.p[k].x());
        y0 = std::min(y0, q.p[k].y());
        y1 = std::max(y1, q.p[k].y());
    }
    q.bb = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    return q;
}

// The file's insertion point of a label written at `at`, plan units.
QPointF insertionOf(QPointF at, int height, const QString& text, double scale)
{
    return QPointF(at.x() + text.size() / scale, at.y() - 1.3 * height / scale);
}

QPointF atOf(QPointF insertion, int height, const QString& text, double scale)
{
    return QPointF(insertion.x() - text.size() / scale, insertion.y() + 1.3 * height / scale);
}

double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// A closed polygon asked many times by the boxes tried for a label: its
// bounding box for quick misses and, once a box comes within it, its inside
// (polygoninside.h) and its edges sorted into bands across its longer
// side, so that a box meets only the edges of the bands it spans (a seam
// line drawn along a panel falls into many narrow bands, not into the one
// its height would make). Most shapes a piece holds are never more than
// missed, and a small one (a mark, a label's box) is asked edge by edge:
// sorting its few edges would cost more than all its answers.
class Shape
{
public:
    Shape() = default;
    explicit Shape(QPolygonF p) : points(std::move(p))
    {
        if (!points.isEmpty() && points.first() != points.last())
            points.append(points.first());
        bounds = points.boundingRect();
    }

    const QRectF& box() const { return bounds; }
    bool contains(QPointF p) const
    {
        return small() ? PolygonInside::windingOf(points, p) % 2 != 0 : index().inside.containsOddEven(p);
    }
    // How far the shape reaches along the direction d.
    double extentAlong(QPointF d) const
    {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const QPointF& p : points) {
            const double t = QPointF::dotProduct(p, d);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        return points.isEmpty() ? 0.0 : hi - lo;
    }
    QPointF first() const { return points.isEmpty() ? QPointF() : points.first(); }
    const QPolygonF& polygon() const { return points; }

    // Whether an edge of the shape meets a side of the box.
    bool edgesMeet(const Box& box) const
    {
        if (points.size() < 2)
            return false;
        const QRectF& bb = box.bb;
        auto test = [&](int i) {
            const QPointF p = points.at(i), q = points.at(i + 1);
            if (std::max(p.x(), q.x()) < bb.left() || std::min(p.x(), q.x()) > bb.right()
                || std::max(p.y(), q.y()) < bb.top() || std::min(p.y(), q.y()) > bb.bottom())
                return false;
            return edgeMeetsBox(p, q, box);
        };
        // The boxes tried one after another lie side by side, and an edge
        // that met one often meets the next: it is asked first.
        if (lastMet >= 0 && test(lastMet))
            return true;
        auto met = [&](int i) {
            if (!test(i))
                return false;
            lastMet = i;
            return true;
        };
        if (small()) {
            for (int i = 0; i + 1 < points.size(); ++i)
                if (met(i))
                    return true;
            return false;
        }
        const Index& x = index();
        const int lo = x.bandOf(x.alongX ? bb.left() : bb.top()), hi = x.bandOf(x.alongX ? bb.right() : bb.bottom());
        for (int b = lo; b <= hi; ++b)
            for (int j = x.bandStart[std::size_t(b)], end = x.bandStart[std::size_t(b) + 1]; j < end; ++j)
                if (met(x.bandEdges[std::size_t(j)]))
                    return true;
        return false;
    }

private:
    // Up to so many edges a shape is asked edge by edge.
    static constexpr int kSmall = 24;

    // Whether the edge pq meets a side of the box. The side from corner k
    // to corner k + 1 can meet it only where the line through p and q
    // separates (or touches) the two corners, which is asked of the four
    // corners once rather than of each side's two.
    static bool edgeMeetsBox(QPointF p, QPointF q, const Box& box)
    {
        double across[5];
        for (int k = 0; k < 4; ++k)
            across[k] = cross(p, q, box.p[k]);
        across[4] = across[0];
        for (int k = 0; k < 4; ++k) {
            const double d1 = across[k], d2 = across[k + 1];
            if (!((d1 >= 0 && d2 <= 0) || (d1 <= 0 && d2 >= 0)))
                continue;
            const double d3 = cross(box.p[k], box.p[k + 1], p), d4 = cross(box.p[k], box.p[k + 1], q);
            if ((d3 >= 0 && d4 <= 0) || (d3 <= 0 && d4 >= 0))
                return true;
        }
        return false;
    }

    struct Index {
        explicit Index(const QPolygonF& points) : inside(points)
        {
            const QRectF bounds = points.boundingRect();
            alongX = bounds.width() > bounds.height();
            low = alongX ? bounds.left() : bounds.top();
            const double length = alongX ? bounds.width() : bounds.height();
            const int edges = int(points.size()) - 1;
            // About one band per four edges; a small shape keeps one.
            bandCount = std::clamp(edges / 4, 1, 4096);
            bandsPerUnit = length > 0 && std::isfinite(length) ? bandCount / length : 0.0;
            if (bandsPerUnit == 0)
                bandCount = 1;
            bandStart.assign(std::size_t(bandCount) + 1, 0);
            auto span = [&](int i, int* lo, int* hi) {
                const QPointF p = points.at(i), q = points.at(i + 1);
                const double a = alongX ? p.x() : p.y(), b = alongX ? q.x() : q.y();
                *lo = bandOf(std::min(a, b));
                *hi = bandOf(std::max(a, b));
            };
            int lo = 0, hi = 0;
            for (int i = 0; i < edges; ++i) {
                span(i, &lo, &hi);
                for (int b = lo; b <= hi; ++b)
                    ++bandStart[std::size_t(b) + 1];
            }
            for (int b = 0; b < bandCount; ++b)
                bandStart[std::size_t(b) + 1] += bandStart[std::size_t(b)];
            bandEdges.resize(std::size_t(bandStart.back()));
            std::vector<int> next(bandStart.begin(), bandStart.end() - 1);
            for (int i = 0; i < edges; ++i) {
                span(i, &lo, &hi);
                for (int b = lo; b <= hi; ++b)
                    bandEdges[std::size_t(next[std::size_t(b)]++)] = i;
            }
        }
        // The band of a coordinate along the banded axis; never decreases
        // with it, so an edge is in every band a box reaching it spans.
        int bandOf(double t) const
        {
            const double b = (t - low) * bandsPerUnit;
            return b < bandCount ? std::max(0, int(b)) : bandCount - 1;
        }

        PolygonInside inside;
        bool alongX = false; // bands across x, else across y
        double low = 0;
        int bandCount = 1;
        double bandsPerUnit = 0;
        std::vector<int> bandStart{0, 0}; // edges of band b: bandEdges[bandStart[b] .. bandStart[b + 1])
        std::vector<int> bandEdges;
    };

    bool small() const { return points.size() <= kSmall + 1; }
    const Index& index() const
    {
        if (!indexed)
            indexed = std::make_shared<const Index>(points);
        return *indexed;
    }

    QPolygonF points; // closed
    QRectF bounds;
    mutable std::shared_ptr<const Index> indexed;
    mutable int lastMet = -1; // the edge that met the last box met, if any
};

Shape shapeOf(const QPolygonF& p)
{
    return Shape(p);
}

// Whether the box's bounds lie within the piece's and its corners inside
// the piece: the quick half of its lying inside the piece.
bool cornersWithin(const Box& box, const Shape& piece)
{
    if (!piece.box().contains(box.bb))
        return false;
    for (int k = 0; k < 4; ++k)
        if (!piece.contains(box.p[k]))
            return false;
    return true;
}

// Whether p lies inside the box (a rectangle: on the same side of all four
// sides).
bool inBox(const Box& box, QPointF p)
{
    int left = 0, right = 0;
    for (int k = 0; k < 4; ++k) {
        const double c = cross(box.p[k], box.p[k + 1], p);
        left += c > 0;
        right += c < 0;
    }
    return left == 4 || right == 4;
}

bool touches(const Box& box, const Shape& s)
{
    if (!s.box().intersects(box.bb))
        return false;
    for (int k = 0; k < 4; ++k)
        if (s.contains(box.p[k]))
            return true;
    // No corner inside and no edge across: the shape lies wholly inside the
    // box or wholly outside it, and its first point tells which.
    return inBox(box, s.first()) || s.edgesMeet(box);
}

// The piece and what its labels keep off. A piece may hold a few hundred
// marks, holes and lines; the shapes are sorted into the cells of a coarse
// grid over the piece, so that a box is tried only against the shapes of the
// cells it covers.
class Room
{
public:
    Room(const QPolygonF& outline, double scale) : piece(shapeOf(outline)), scale(scale)
    {
        const QRectF b = piece.box();
        if (b.width() > 0 && b.height() > 0 && std::isfinite(b.width()) && std::isfinite(b.height())) {
            cellsPerX = kGrid / b.width();
            cellsPerY = kGrid / b.height();
        }
        cells.resize(std::size_t(kGrid) * kGrid);
    }

    const Shape& outline() const { return piece; }
    // The piece's rows across the labels' lines turned by `angle`, with
    // what is kept off now, for boxes `grownHeight` mm high. Rows a sixth of
    // a box apart serve this box and the smaller ones of the next heights
    // (down to half of it) as long as nothing else is kept off.
    std::shared_ptr<const LabelRows> rows(int angle, double grownHeight) const
    {
        for (const CutRows& c : cut)
            if (c.angle == angle && c.version == version && grownHeight >= 3 * c.step)
                return c.rows;
        const double step = grownHeight / 6;
        std::vector<const QPolygonF*> shapes;
        shapes.reserve(keepOff.size());
        for (const Shape& s : keepOff)
            shapes.push_back(&s.polygon());
        auto made = std::make_shared<const LabelRows>(piece.polygon(), shapes, angle, scale, step);
        for (CutRows& c : cut)
            if (c.angle == angle) {
                c = {angle, step, version, made};
                return made;
            }
        cut.push_back({angle, step, version, made});
        return made;
    }
    double mmPerUnit() const { return scale; }
    int count() const { return int(keepOff.size()); }
    const Shape& shape(int i) const { return keepOff.at(std::size_t(i)); }

    void keep(const QPolygonF& shape)
    {
        ++version;
        keepOff.push_back(shapeOf(shape));
        const int i = int(keepOff.size()) - 1;
        forCells(keepOff.back().box(), [&](std::vector<int>& cell) { cell.push_back(i); });
    }
    // Forgets the shapes kept after the first n.
    void keepFirst(int n)
    {
        if (std::size_t(n) < keepOff.size())
            ++version;
        keepOff.resize(std::size_t(n), Shape());
        if (lastHit >= n)
            lastHit = -1;
        for (std::vector<int>& cell : cells)
            while (!cell.empty() && cell.back() >= n)
                cell.pop_back();
    }

    // Whether the box lies inside the piece and touches none of the
    // shapes. Most places whose corners are inside the piece are taken by a
    // shape, and the piece's outline (the most edges) is asked last.
    bool free(const Box& grown) const
    {
        return cornersWithin(grown, piece) && clearOfShapes(grown) && !piece.edgesMeet(grown);
    }

private:
    bool clearOfShapes(const Box& grown) const
    {
        ++stamp;
        if (seen.size() < keepOff.size())
            seen.resize(keepOff.size(), 0);
        // The places are tried one beside the other, and the shape that took
        // the last one mostly takes the next: it is asked first.
        if (lastHit >= 0) {
            if (touches(grown, keepOff.at(std::size_t(lastHit))))
                return false;
            seen[std::size_t(lastHit)] = stamp;
        }
        bool hit = false;
        forCells(grown.bb, [&](const std::vector<int>& cell) {
            for (int i : cell) {
                if (hit)
                    return;
                if (seen[std::size_t(i)] == stamp)
                    continue;
                seen[std::size_t(i)] = stamp;
                if (touches(grown, keepOff.at(std::size_t(i)))) {
                    hit = true;
                    lastHit = i;
                }
            }
        });
        return !hit;
    }

    static constexpr int kGrid = 16;

    template <typename Cells, typename Visit>
    static void visit(Cells& cells, int x0, int x1, int y0, int y1, Visit&& v)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                v(cells[std::size_t(y) * kGrid + std::size_t(x)]);
    }
    int cellX(double x) const
    {
        const double c = (x - piece.box().left()) * cellsPerX;
        return c < 0 ? 0 : c >= kGrid ? kGrid - 1 : int(c);
    }
    int cellY(double y) const
    {
        const double c = (y - piece.box().top()) * cellsPerY;
        return c < 0 ? 0 : c >= kGrid ? kGrid - 1 : int(c);
    }
    template <typename Visit>
    void forCells(const QRectF& r, Visit&& v)
    {
        visit(cells, cellX(r.left()), cellX(r.right()), cellY(r.top()), cellY(r.bottom()), v);
    }
    template <typename Visit>
    void forCells(const QRectF& r, Visit&& v) const
    {
        visit(cells, cellX(r.left()), cellX(r.right()), cellY(r.top()), cellY(r.bottom()), v);
    }

    Shape piece;
    double scale = 1;
    // Without extents (a piece of one point) every shape is in cell 0.
    double cellsPerX = 0, cellsPerY = 0;
    std::vector<Shape> keepOff;
    std::vector<std::vector<int>> cells;
    mutable std::vector<unsigned> seen;
    mutable unsigned stamp = 0;
    mutable int lastHit = -1; // the shape that the last box touched, if any
    // The rows cut for each angle asked, while the shapes are those they
    // were cut with (the same version).
    struct CutRows {
        int angle;
        double step;
        unsigned version;
        std::shared_ptr<const LabelRows> rows;
    };
    unsigned version = 0;
    mutable std::vector<CutRows> cut;
};

// Angle (degrees, -90 .. 90) of the piece's long axis: the principal axis
// of its corners.
int longAxisAngle(QPolygonF p)
{
    // A closed outline's last point is its first: counted once.
    if (p.size() > 1 && p.first() == p.last())
        p.removeLast();
    if (p.size() < 2)
        return 0;
    QPointF m;
    for (const QPointF& q : p)
        m += q;
    m /= p.size();
    double sxx = 0, syy = 0, sxy = 0;
    for (const QPointF& q : p) {
        const QPointF d = q - m;
        sxx += d.x() * d.x();
        syy += d.y() * d.y();
        sxy += d.x() * d.y();
    }
    int a = int(std::lround(0.5 * std::atan2(2 * sxy, sxx - syy) * 180.0 / wl::FullPi));
    if (a > 90)
        a -= 180;
    if (a <= -90)
        a += 180;
    return a;
}

// A box longer or higher than the piece reaches along the label's
// directions fits nowhere on it.
bool tooLargeFor(const Shape& piece, const Frame& f, double width, int height)
{
    const double ulen = std::hypot(f.u.x(), f.u.y()), vlen = std::hypot(f.v.x(), f.v.y());
    return (width + 2 * kClearance) * ulen > piece.extentAlong(f.u / ulen)
           || (4.0 * height / 3.0 + 2 * kClearance) * vlen > piece.extentAlong(f.v / vlen);
}

// The places a label's box centre is tried at: a grid over the piece, as
// fine across as along it, through `near`, and of it the points worth
// trying.
struct PlaceGrid {
    double x0 = 0, y0 = 0, stepX = 1, stepY = 1;
    int i0 = 0, i1 = -1, j0 = 0, j1 = -1; // the points worth trying
    int ic = 0, jc = 0;                   // the one nearest to `near`

    QPointF at(int i, int j) const { return QPointF(x0 + i * stepX, y0 + j * stepY); }
};

// The grid over the piece's box `b` through `near`, its steps a third of
// `smallest` (where the label fits in the middle of a strip just wide
// enough) or finer. `reach` is the grown box around its centre: a box whose
// bounds stick out of the piece's does not fit, so only the middle of the
// grid, by half the grown box each way (and a step more for rounding), is
// worth trying. False when no point is.
bool gridThrough(const QRectF& b, QPointF near, double smallest, const QRectF& reach, PlaceGrid* g)
{
    g->stepX = std::max(smallest / 3.0, b.width() / 120.0);
    g->stepY = std::max(smallest / 3.0, b.height() / 120.0);
    const double stepX = g->stepX, stepY = g->stepY;
    if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY) || !std::isfinite(b.left())
        || !std::isfinite(b.top()) || !std::isfinite(near.x()) || !std::isfinite(near.y()))
        return false;
    g->x0 = b.left() + std::fmod(std::fmod(near.x() - b.left(), stepX) + stepX, stepX);
    g->y0 = b.top() + std::fmod(std::fmod(near.y() - b.top(), stepY) + stepY, stepY);
    const int nx = int((b.right() - g->x0) / stepX) + 1, ny = int((b.bottom() - g->y0) / stepY) + 1;
    auto index = [](double v, double from, double step, int n) {
        return std::clamp(int(std::floor((v - from) / step)), 0, std::max(n - 1, 0));
    };
    g->i0 = index(b.left() - reach.left(), g->x0, stepX, nx);
    g->i1 = std::min(index(b.right() - reach.right(), g->x0, stepX, nx) + 1, nx - 1);
    g->j0 = index(b.top() - reach.top(), g->y0, stepY, ny);
    g->j1 = std::min(index(b.bottom() - reach.bottom(), g->y0, stepY, ny) + 1, ny - 1);
    if (g->i0 > g->i1 || g->j0 > g->j1)
        return false;
    g->ic = std::clamp(int(std::lround((near.x() - g->x0) / stepX)), g->i0, g->i1);
    g->jc = std::clamp(int(std::lround((near.y() - g->y0) / stepY)), g->j0, g->j1);
    return true;
}

// Hands the grid points worth trying to `visit` in the order of their
// distance from `near`, until it says to stop. They are taken ring by ring
// around the point nearest to `near`: a point outside ring k is at least
// k + 1/2 steps away, so every point nearer than that is known once ring k
// is in. The place is mostly found within a few rings.
template <typename Visit>
void nearestFirst(const PlaceGrid& g, QPointF near, Visit&& visit)
{
    struct Candidate {
        double distance;
        QPointF centre;
        bool operator<(const Candidate& o) const { return distance > o.distance; } // nearest on top
    };
    std::priority_queue<Candidate> ahead;
    auto add = [&](int i, int j) {
        const QPointF c = g.at(i, j);
        const QPointF d = c - near;
        ahead.push({d.x() * d.x() + d.y() * d.y(), c});
    };
    const int ic = g.ic, jc = g.jc;
    const double step = std::min(g.stepX, g.stepY);
    const int rings = std::max({ic - g.i0, g.i1 - ic, jc - g.j0, g.j1 - jc});
    for (int k = 0; k <= rings; ++k) {
        // ring k: its top and bottom rows, then its sides between them
        for (int i = std::max(ic - k, g.i0); i <= std::min(ic + k, g.i1); ++i) {
            if (jc - k >= g.j0)
                add(i, jc - k);
            if (k > 0 && jc + k <= g.j1)
                add(i, jc + k);
        }
        for (int j = std::max(jc - k + 1, g.j0); j <= std::min(jc + k - 1, g.j1); ++j) {
            if (ic - k >= g.i0)
                add(ic - k, j);
            if (k > 0 && ic + k <= g.i1)
                add(ic + k, j);
        }
        const double known = k == rings ? std::numeric_limits<double>::infinity() : (k + 0.5) * step;
        while (!ahead.empty() && ahead.top().distance < known * known) {
            const QPointF centre = ahead.top().centre;
            ahead.pop();
            if (visit(centre))
                return;
        }
    }
}

// Whether a label's box fits at the places tried, one after the other.
class PlaceTest
{
public:
    enum class Answer { Fits, Not, Nowhere };

    PlaceTest(const Room& room, int angle, const Frame& f, double width, int height)
        : room(room), angle(angle), f(f), width(width), height(height)
    {
    }

    // Whether the box from the insertion point `origin` fits there, or
    // (once the rows are cut) anywhere.
    Answer at(QPointF origin)
    {
        // A box that fits has its width inside the piece and off the shapes
        // on every row it covers. The rows are cut once the nearest places
        // have not done (most labels fit among them): then a size that no
        // run of rows holds fits nowhere, and a place whose rows do not
        // hold it is not asked about.
        if (!rows && ++asked > kAskedBeforeRows) {
            const double grownWidth = width + 2 * kClearance, grownHeight = 4.0 * height / 3.0 + 2 * kClearance;
            rows = room.rows(angle, grownHeight);
            if (!rows->mayHoldSomewhere(grownWidth, grownHeight))
                return Answer::Nowhere;
        }
        if (rows) {
            const QPointF o = rows->frameOf(origin);
            if (!rows->mayHold(o.x() - kClearance, o.x() + width + kClearance, o.y() - height / 3.0 - kClearance,
                               o.y() + height + kClearance))
                return Answer::Not;
        }
        return room.free(quadFrom(origin, f, width, height, kClearance)) ? Answer::Fits : Answer::Not;
    }

private:
    const Room& room;
    const int angle;
    const Frame f;
    const double width;
    const int height;
    std::shared_ptr<const LabelRows> rows;
    int asked = 0;
};

// The label at the free place nearest to `near` whose box centre lies on a
// grid over the piece, or nothing.
bool placeNear(const Room& room, const QString& text, QPointF near, int angle, int height, PlacedLabel* out)
{
    const double s = room.mmPerUnit();
    const Frame f = frameOf(angle, s);
    const double width = double(text.size()) * height;
    // From the insertion point to the centre of the box.
    const QPointF half = 0.5 * width * f.u + height / 3.0 * f.v;
    PlaceGrid grid;
    if (!gridThrough(room.outline().box(), near, std::min(width, 4.0 * height / 3.0) / s,
                     quadFrom(-half, f, width, height, kClearance).bb, &grid)
        || tooLargeFor(room.outline(), f, width, height))
        return false;
    PlaceTest test(room, angle, f, width, height);
    bool found = false;
    QPointF origin;
    nearestFirst(grid, near, [&](QPointF centre) {
        origin = centre - half;
        const PlaceTest::Answer a = test.at(origin);
        found = a == PlaceTest::Answer::Fits;
        return a != PlaceTest::Answer::Not;
    });
    if (!found)
        return false;
    out->text = text;
    out->angle = angle;
    out->height = height;
    out->at = atOf(origin, height, text, s);
    out->box = boxFrom(origin, f, width, height, 0.0);
    out->fits = true;
    return true;
}

// The wish read upright: a label wished turned past a quarter turn either way
// would read upside down; it is written the other way round over the same
// box instead.
LabelWish upright(LabelWish w, int height, double scale)
{
    int a = w.angle % 360;
    if (a > 180)
        a -= 360;
    if (a <= -180)
        a += 360;
    if (a >= -90 && a <= 90) {
        w.angle = a;
        return w;
    }
    const Frame f = frameOf(a, scale);
    const QPointF origin = insertionOf(w.at, height, w.text, scale);
    const QPointF turned = origin + double(w.text.size()) * height * f.u + 2.0 * height / 3.0 * f.v;
    w.angle = a > 0 ? a - 180 : a + 180;
    w.at = atOf(turned, height, w.text, scale);
    return w;
}

// Whether the piece, its holes and the wishes are all finite numbers.
bool allFinite(const QPolygonF& piece, const QList<QPolygonF>& holes, const QList<LabelWish>& wishes, double scale)
{
    bool finite = std::isfinite(scale);
    for (const QPointF& p : piece)
        finite = finite && std::isfinite(p.x()) && std::isfinite(p.y());
    for (const QPolygonF& h : holes)
        for (const QPointF& p : h)
            finite = finite && std::isfinite(p.x()) && std::isfinite(p.y());
    for (const LabelWish& w : wishes)
        finite = finite && std::isfinite(w.at.x()) && std::isfinite(w.at.y()) && std::isfinite(w.near.x())
                 && std::isfinite(w.near.y());
    return finite;
}

// The labels beside the piece, along the sheet at the wished height, off the
// piece as it is cut and everything on it (besidelabels.h): where the cutter
// writes them on no piece.
QList<PlacedLabel> besideThePiece(const QPolygonF& piece, const QPolygonF& cut, const QList<QPolygonF>& holes,
                                  const QList<LabelWish>& wishes, int height, double scale)
{
    // A piece is cut along its outline unless it says otherwise. A cut line
    // holding a value that is not a finite number has no side to stand by
    // (the sheet names its piece, Sheet_File_Problem).
    const bool ownCut = !cut.isEmpty() && allFinite(cut, {}, {}, scale);
    QList<QPolygonF> holds = holes;
    if (ownCut)
        holds.prepend(piece);
    QList<BesideLabel> beside;
    for (const LabelWish& w : wishes)
        beside.append(BesideLabel{QSizeF(double(w.text.size()) * height / scale, 4.0 * height / 3.0 / scale), w.near});
    const QList<BesidePlace> places = Place_Beside(ownCut ? cut : piece, holds, beside, kClearance / scale);
    QList<PlacedLabel> out;
    const Frame f = frameOf(0, scale);
    for (int i = 0; i < wishes.size(); ++i) {
        const LabelWish& w = wishes.at(i);
        const QRectF& box = places.at(i).box;
        // The box reaches a third of the height below the base line.
        const QPointF origin(box.left(), box.top() + height / 3.0 / scale);
        const QPointF at = atOf(origin, height, w.text, scale);
        out.append(PlacedLabel{w.text, at, 0, height, boxFrom(origin, f, double(w.text.size()) * height, height, 0.0),
                               false, places.at(i).align});
    }
    return out;
}

// The labels where the writer wished them, each kept off by the next; true
// when all of them fit so.
bool placeAsWished(Room* room, bool onPiece, const QList<LabelWish>& wishes, int height, QList<PlacedLabel>* out)
{
    bool asWished = onPiece;
    for (const LabelWish& w : wishes) {
        const QPointF origin = insertionOf(w.at, height, w.text, room->mmPerUnit());
        const Frame f = frameOf(w.angle, room->mmPerUnit());
        const double width = double(w.text.size()) * height;
        asWished = asWished && room->free(quadFrom(origin, f, width, height, kClearance));
        PlacedLabel p{w.text, w.at, w.angle, height, boxFrom(origin, f, width, height, 0.0), true};
        out->append(p);
        room->keep(boxFrom(origin, f, width, height, kClearance));
    }
    return asWished;
}

// The angles the labels are tried at: the wished one, and the piece's long
// axis unless it is hardly turned from it.
QList<int> anglesToTry(const QPolygonF& piece, int wished)
{
    QList<int> angles{wished};
    // A turn of a few degrees gains little room and stands out among the
    // labels of the other pieces.
    const int axis = longAxisAngle(piece);
    int turn = std::abs(axis - angles.first()) % 180;
    turn = std::min(turn, 180 - turn);
    if (turn >= 10)
        angles.append(axis);
    return angles;
}

// All the labels near their wishes at one angle and height, on the room
// holding only its first `holesOnly` shapes; false unless every one fits.
bool placeAllNear(Room* room, int holesOnly, const QList<LabelWish>& wishes, int angle, int h,
                  QList<PlacedLabel>* placed)
{
    room->keepFirst(holesOnly);
    for (const LabelWish& w : wishes) {
        PlacedLabel p;
        if (!placeNear(*room, w.text, w.near, angle, h, &p))
            break;
        placed->append(p);
        // The next label keeps its clearance from this one.
        const QPointF origin = insertionOf(p.at, h, w.text, room->mmPerUnit());
        room->keep(boxFrom(origin, frameOf(angle, room->mmPerUnit()), double(w.text.size()) * h, h, kClearance));
    }
    return placed->size() == wishes.size();
}

// The labels on the piece away from their wishes, the height lessened step
// by step; false when they fit nowhere on it.
bool placeOnPiece(Room* room, int holesOnly, const QPolygonF& piece, const QList<LabelWish>& wishes, int height,
                  QList<PlacedLabel>* out)
{
    const QList<int> angles = anglesToTry(piece, wishes.first().angle);
    // A label the cutter writes smaller than the legible height cannot
    // be read off the cloth: rather than that it stands beside the
    // piece at its own height, and the sheet says so. One wished
    // smaller than that keeps its height.
    const int smallest = std::min(height, kLegibleLabelMm);
    for (int h = height; h >= smallest; h = std::min(h - 1, int(std::floor(0.85 * h)))) {
        for (int angle : angles) {
            QList<PlacedLabel> placed;
            if (placeAllNear(room, holesOnly, wishes, angle, h, &placed)) {
                *out = placed;
                return true;
            }
        }
    }
    return false;
}

} // namespace

QPolygonF Label_Box(QPointF at, int angle, int height, const QString& text, double scale)
{
    return boxFrom(insertionOf(at, height, text, scale), frameOf(angle, scale), double(text.size()) * height,
                   height, 0.0);
}

QList<PlacedLabel> Place_Piece_Labels(const QPolygonF& piece, const QList<QPolygonF>& holes,
                                      const QList<LabelWish>& wished, int height, double scale, const QPolygonF& cut)
{
    QList<PlacedLabel> out;
    if (wished.isEmpty())
        return out;
    QList<LabelWish> wishes = wished;
    if (std::isfinite(scale) && scale > 0)
        for (LabelWish& w : wishes)
            w = upright(w, std::max(1, height), scale);
    // A piece or a label that is not a finite number has no place to find;
    // the sheet says which piece holds such a value (Sheet_File_Problem).
    if (!allFinite(piece, holes, wishes, scale)) {
        for (const LabelWish& w : wishes)
            out.append(PlacedLabel{w.text, w.at, w.angle, std::max(1, height), QPolygonF(), false});
        return out;
    }
    height = std::max(1, height);
    Room room(piece, scale > 0 ? scale : 1.0);
    for (const QPolygonF& h : holes)
        if (h.size() > 1)
            room.keep(h);
    const int holesOnly = room.count();

    // As the writer wished, when all of them fit so.
    if (placeAsWished(&room, piece.size() > 2, wishes, height, &out))
        return out;
    QList<PlacedLabel> placed;
    if (piece.size() > 2 && placeOnPiece(&room, holesOnly, piece, wishes, height, &placed))
        return placed;
    // Nowhere on the piece: beside it, and said so.
    return besideThePiece(piece, cut, holes, wishes, height, room.mmPerUnit());
}

QList<QPolygonF> Sheet_Shapes(const PieceSheet& sheet)
{
    QList<QPolygonF> shapes;
    for (const PieceSheet::Item& item : sheet.items()) {
        if (item.kind == PieceSheet::Kind::Polyline) {
            const PieceSheet::Polyline& line = sheet.polylineAt(item.index);
            QPolygonF points = line.points;
            // An open line (a seam drawn along the piece) encloses nothing:
            // it is kept off as a loop there and back, which has no inside.
            if (!line.closedInFile && points.size() > 1 && points.first() != points.last())
                for (int i = int(line.points.size()) - 2; i >= 0; --i)
                    points.append(line.points.at(i));
            shapes.append(points);
        } else if (item.kind == PieceSheet::Kind::Mark) {
            const PieceSheet::Mark& m = sheet.markAt(item.index);
            shapes.append(cntrCirc(m.centre, m.radius, m.sides));
        }
    }
    return shapes;
}

void Draw_Piece_Labels(PieceSheet* out, const QList<PlacedLabel>& labels, const QString& layer, const QFont& font,
                       int height, QStringList* beside)
{
    for (const PlacedLabel& p : labels) {
        if (!p.fits && beside)
            beside->append(p.text == layer ? layer : QStringLiteral("%1: \"%2\"").arg(layer, p.text));
        QFont f = font;
        if (p.height != height && out->scale() > 0)
            f.setPixelSize(std::max(1, int(std::lround(p.height / out->scale()))));
        out->text(p.at, layer, p.angle, p.text, f, p.height, p.align);
    }
}
