#include "patterns/besidelabels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum class Side { Below, Above, Left, Right };
constexpr Side kSides[] = {Side::Below, Side::Above, Side::Left, Side::Right};

// The places tried along one side stand a quarter of the label's shorter
// side apart, or further, so that no more than about twice this many are
// tried beside a long piece.
constexpr int kPlacesAlong = 128;

constexpr double kNowhere = -std::numeric_limits<double>::infinity();

bool alongX(Side s)
{
    return s == Side::Below || s == Side::Above;
}

// A point seen from a side: how far along the side, and how far out from
// the piece (larger is further out).
double across(Side s, QPointF p)
{
    return alongX(s) ? p.x() : p.y();
}

double outward(Side s, QPointF p)
{
    switch (s) {
    case Side::Below:
        return -p.y();
    case Side::Above:
        return p.y();
    case Side::Left:
        return -p.x();
    case Side::Right:
        return p.x();
    }
    return 0.0;
}

// A shape with its bounds, asked many times.
struct Shape {
    QPolygonF points;
    QRectF bounds;
};

Shape shapeOf(const QPolygonF& p)
{
    return Shape{p, p.boundingRect()};
}

// How far out the shapes reach on the side over the stretch [lo, hi] along
// it: the furthest point of their edges there, each edge cut to the
// stretch (a shape is read as closed); kNowhere where none comes into it.
double reach(const QList<Shape>& shapes, Side s, double lo, double hi)
{
    double far = kNowhere;
    for (const Shape& shape : shapes) {
        const QRectF& b = shape.bounds;
        if ((alongX(s) ? b.right() : b.bottom()) < lo || (alongX(s) ? b.left() : b.top()) > hi)
            continue;
        const QPolygonF& p = shape.points;
        const int n = int(p.size());
        for (int i = 0; i < n; ++i) {
            const QPointF u = p.at(i), v = p.at((i + 1) % n);
            const double a = across(s, u), b2 = across(s, v);
            if (std::max(a, b2) < lo || std::min(a, b2) > hi)
                continue;
            const double oa = outward(s, u), ob = outward(s, v);
            if (a == b2) {
                far = std::max({far, oa, ob});
                continue;
            }
            auto at = [&](double t) { return oa + (ob - oa) * (t - a) / (b2 - a); };
            far = std::max({far, at(std::clamp(a, lo, hi)), at(std::clamp(b2, lo, hi))});
        }
    }
    return far;
}

// The box on the side whose stretch along it starts at `from`, `length`
// long, `depth` deep, its face towards the piece at `face` outward.
QRectF boxOn(Side s, double from, double length, double depth, double face)
{
    switch (s) {
    case Side::Below:
        return QRectF(from, -face - depth, length, depth);
    case Side::Above:
        return QRectF(from, face, length, depth);
    case Side::Left:
        return QRectF(-face - depth, from, depth, length);
    case Side::Right:
        return QRectF(face, from, depth, length);
    }
    return QRectF();
}

double distance(QPointF p, const QRectF& r)
{
    const double dx = std::max({0.0, r.left() - p.x(), p.x() - r.right()});
    const double dy = std::max({0.0, r.top() - p.y(), p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Whether the wish lies towards the side: in the outer quarter of the
// piece's bounds on that side, each way taken as a share of their half size
// (so that a wish at the end of a long thin piece lies towards that end, not
// towards the long side it is nearest to). A wish in the middle lies towards
// no side.
bool towards(Side s, QPointF wish, const QRectF& bounds)
{
    const double hw = 0.5 * bounds.width(), hh = 0.5 * bounds.height();
    const double u = hw > 0 ? (wish.x() - bounds.center().x()) / hw : 0.0;
    const double v = hh > 0 ? (wish.y() - bounds.center().y()) / hh : 0.0;
    return outward(s, QPointF(u, v)) > 0.5;
}

// A place for a label on one side, and what it is judged by.
struct Place {
    QRectF box;
    Side side = Side::Below;
    double pushed = std::numeric_limits<double>::infinity(); // further off the piece by the labels before
    double offWish = 0;   // how far the wish lies beyond the box's stretch along the side
    double offMiddle = 0; // how far the stretch's middle is from the wish along the side
    bool towards = false; // the wish lies towards the side
    double fromWish = 0;  // from the wish to the box
    double fromWishMiddle = 0; // from the wish to the box's middle
};

// Along one side: the place least pushed, then the one whose stretch holds
// the wish or comes nearest to it, then the one centred on it. (Sliding
// along a slanting edge to come a little nearer the wish would leave the
// label hanging off the piece's end.)
bool betterAlong(const Place& a, const Place& b, double tie)
{
    if (std::abs(a.pushed - b.pushed) > tie)
        return a.pushed < b.pushed;
    if (std::abs(a.offWish - b.offWish) > tie)
        return a.offWish < b.offWish;
    return a.offMiddle < b.offMiddle - tie;
}

// Of the sides' places: the least pushed, then one on a side the wish lies
// towards, then the one nearest the wish (places within a clearance of each
// other in that are as near), then the one whose middle is nearest it.
bool betterSide(const Place& a, const Place& b, double tie, double clearance)
{
    if (std::abs(a.pushed - b.pushed) > tie)
        return a.pushed < b.pushed;
    if (a.towards != b.towards)
        return a.towards;
    if (std::abs(a.fromWish - b.fromWish) > clearance)
        return a.fromWish < b.fromWish;
    return a.fromWishMiddle < b.fromWishMiddle - tie;
}

// The end of the box the words keep to: towards the piece. Below or above
// it, the piece is sought along the box's stretch slice by slice: the words
// keep to the left end unless the piece comes nearest (within a clearance of
// its nearest) only in the right half.
Qt::Alignment wordsTowards(const QList<Shape>& own, const Place& p, double clearance)
{
    switch (p.side) {
    case Side::Left:
        return Qt::AlignRight;
    case Side::Right:
        return Qt::AlignLeft;
    case Side::Below:
    case Side::Above:
        break;
    }
    constexpr int kSlices = 16;
    const double a = p.box.left(), length = p.box.width();
    double reaches[kSlices];
    double nearest = kNowhere;
    for (int i = 0; i < kSlices; ++i) {
        reaches[i] = reach(own, p.side, a + length * i / kSlices, a + length * (i + 1) / kSlices);
        nearest = std::max(nearest, reaches[i]);
    }
    if (nearest == kNowhere)
        return Qt::AlignLeft;
    for (int i = 0; i < kSlices / 2; ++i)
        if (reaches[i] != kNowhere && reaches[i] >= nearest - clearance)
            return Qt::AlignLeft;
    return Qt::AlignRight;
}

// The starts tried along a side from `first` to `last`: the one nearest to
// `wished` first, then step by step either way, and both ends.
template <typename Try>
void placesAlong(double first, double last, double wished, double step, Try&& tryAt)
{
    tryAt(wished);
    if (!(last > first) || !(step > 0))
        return;
    step = std::max(step, (last - first) / kPlacesAlong);
    for (double d = step; wished - d > first || wished + d < last; d += step) {
        if (wished - d > first)
            tryAt(wished - d);
        if (wished + d < last)
            tryAt(wished + d);
    }
    tryAt(first);
    tryAt(last);
}

} // namespace

QList<BesidePlace> Place_Beside(const QPolygonF& cut, const QList<QPolygonF>& holds,
                                const QList<BesideLabel>& labels, double clearance)
{
    QList<Shape> own;
    QRectF bounds; // of everything the piece draws
    auto add = [&](const QPolygonF& p) {
        if (p.isEmpty())
            return;
        own.append(shapeOf(p));
        bounds = own.size() == 1 ? own.last().bounds : bounds.united(own.last().bounds);
    };
    add(cut);
    for (const QPolygonF& h : holds)
        add(h);
    // A piece without shapes: the labels stand by the origin.
    if (own.isEmpty())
        own.append(shapeOf(QPolygonF{QPointF()}));
    const QRectF cutBounds = cut.isEmpty() ? bounds : cut.boundingRect();
    QList<Shape> placed;
    QList<BesidePlace> out;
    for (const BesideLabel& label : labels) {
        Place best;
        const double tie =
            1e-9 * (bounds.width() + bounds.height() + label.size.width() + label.size.height() + clearance);
        for (Side s : kSides) {
            const double length = alongX(s) ? label.size.width() : label.size.height();
            const double depth = alongX(s) ? label.size.height() : label.size.width();
            const double lo = alongX(s) ? bounds.left() : bounds.top();
            const double hi = alongX(s) ? bounds.right() : bounds.bottom();
            // At least half along the piece (or the piece half along it).
            const double overlap = 0.5 * std::min(length, hi - lo);
            const double first = lo - length + overlap, last = hi - overlap;
            const double w = across(s, label.near);
            const double wished = std::clamp(w - 0.5 * length, first, last);
            Place along;
            placesAlong(first, last, wished, 0.25 * std::min(length, depth), [&](double from) {
                const double a = from - clearance, b = from + length + clearance;
                const double byPiece = reach(own, s, a, b);
                const double byLabels = reach(placed, s, a, b);
                if (byPiece == kNowhere)
                    return;
                Place p;
                p.side = s;
                p.pushed = std::max(0.0, byLabels - byPiece);
                p.offWish = std::max({0.0, from - w, w - (from + length)});
                p.offMiddle = std::abs(from + 0.5 * length - w);
                if (betterAlong(p, along, tie)) {
                    p.box = boxOn(s, from, length, depth, std::max(byPiece, byLabels) + clearance);
                    along = p;
                }
            });
            if (along.box.isNull())
                continue;
            along.towards = towards(s, label.near, cutBounds);
            along.fromWish = distance(label.near, along.box);
            along.fromWishMiddle =
                std::hypot(along.box.center().x() - label.near.x(), along.box.center().y() - label.near.y());
            if (betterSide(along, best, tie, clearance))
                best = along;
        }
        // Nowhere along the sides (shapes that leave the piece's bounds
        // open): below them.
        BesidePlace place{best.box, Qt::AlignLeft};
        if (best.box.isNull())
            place.box = QRectF(bounds.left(), bounds.top() - clearance - label.size.height(), label.size.width(),
                               label.size.height());
        else
            place.align = wordsTowards(own, best, clearance);
        out.append(place);
        placed.append(shapeOf(QPolygonF(place.box)));
    }
    return out;
}
