#include "shape/billow.h"

#include "core/billowarc.h"
#include "core/parastruct.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>

NoseBillow Nose_Billow(const QPolygonF& flat, const QPolygonF& inflated, int nose, int marker)
{
    NoseBillow out;
    const int last = int(std::min(flat.size(), inflated.size())) - 1;
    if (last < 1)
        return out;
    const int N = std::clamp(nose, 0, last - 1);
    // The tables reach at least down to the marker, so that its entry is
    // always a computed one.
    const int lowest = std::max(0, std::min(N / 2 + 1, marker));
    double a = 0;
    double b = 0;
    for (int j = N; j >= lowest; --j) {
        a += Dist2(flat.at(j + 1), flat.at(j));
        b += Dist2(inflated.at(j + 1), inflated.at(j));
        out.point.append(j);
        out.length.append(b);
        out.difference.append(b > 0 ? std::fabs(a - b) / b : 0.0);
    }
    const int k = N - marker;
    if (k < 0 || k >= out.point.size())
        return out;
    out.lineIndex = out.point.at(k);
    out.lineDifference = out.difference.at(k);
    out.lineLength = out.length.at(k);
    out.lineOffset = 0.5 * out.lineLength * out.lineDifference;
    return out;
}

InflatedRib Inflated_Rib(const ParaStruct* design)
{
    if (!design)
        return {};
    const QPolygonF& foil = design->ribAirfoils[1];
    const double chord = design->chord[1];
    if (foil.size() < 2 || !(std::fabs(chord) > 0) || !std::isfinite(chord))
        return {};
    InflatedRib out;
    out.rib.reserve(foil.size());
    for (const QPointF& p : foil)
        out.rib << QPointF(p.x() * chord, -p.y() * chord);
    // With y downward, on the way from the upper trailing edge over the nose,
    // the left of each segment, where the inflation goes, is the outside.
    out.inflated = skint_dinamic(design, 1, 'D', 1.0, out.rib);
    return out;
}

NoseBillow Design_Nose_Billow(const ParaStruct* design)
{
    const InflatedRib rib = Inflated_Rib(design);
    if (rib.rib.size() < 2)
        return {};
    return Nose_Billow(rib.rib, rib.inflated, design->noseIndex[1], design->skinControlIndex[3]);
}

NoseBillow Billow_Compensation(ParaStruct* design)
{
    NoseBillow billow = Design_Nose_Billow(design);
    if (billow.found()) {
        design->billowLineIndex = billow.lineIndex;
        design->billowLineOffset = billow.lineOffset;
    }
    return billow;
}

IndexRange Skin_Marker_Range(const ParaStruct& design, int marker)
{
    const int nose = design.noseIndex[1];
    const int top = design.topIndex[1];
    const int bottom = design.bottomIndex[1];
    switch (marker) {
    case 1: return {top + 3, nose - 3};
    case 2: return {design.lineIndex[1][1] + 3, bottom - 3};
    case 3: return {top, nose - 3};
    case 4: return {3, top - 3};
    case 5: return {bottom + 3, 997};
    default: return {};
    }
}

void Limit_Skin_Marker(ParaStruct* design, int marker)
{
    if (!design || marker < 1 || marker > 5)
        return;
    const IndexRange r = Skin_Marker_Range(*design, marker);
    int& index = design->skinControlIndex[marker];
    // The lower bound wins where a zone is too narrow for its margins.
    index = std::max(r.lo, std::min(r.hi, index));
}

namespace {

// The pane the stored marker positions are measured on.
constexpr double kStoredPaneWidth = 1000.0;
constexpr double kStoredPaneHeight = 700.0;

} // namespace

SkinStrip SkinStrip::inPane(QSizeF pane)
{
    // The strip takes most of the width with a small margin at either end,
    // and stands in the lower half, below the controls and the rib picture.
    const double w = 0.95 * pane.width();
    const double h = 0.7 * pane.height();
    const double margin = 0.005 * w;
    SkinStrip s;
    s.left = margin;
    s.right = w - margin;
    if (!(s.right > s.left))
        s.right = s.left + 1;
    s.centre = 0.85 * h;
    s.halfHeight = 0.1 * h;
    return s;
}

double SkinStrip::x(double index) const
{
    return right - index * (right - left) / 1000.0;
}

int SkinStrip::index(double at) const
{
    // The inverse of x(): a marker pressed where it is drawn keeps its point.
    const double j = std::round(1000.0 * (right - at) / (right - left));
    return int(std::clamp(std::isfinite(j) ? j : 0.0, 0.0, 999.0));
}

QPointF SkinStrip::marker(int marker, int index) const
{
    const double y = marker == 3 ? centre - 2 * halfHeight : centre + 2 * halfHeight;
    return QPointF(x(index), y);
}

QPointF Stored_Skin_Marker(int marker, int index)
{
    return SkinStrip::inPane(QSizeF(kStoredPaneWidth, kStoredPaneHeight)).marker(marker, index);
}

bool Move_Skin_Marker(ParaStruct* design, int marker, int index)
{
    if (!design || marker < 1 || marker > 5)
        return false;
    const int before = design->skinControlIndex[marker];
    design->skinControlIndex[marker] = index;
    Limit_Skin_Marker(design, marker);
    if (design->skinControlIndex[marker] == before)
        return false;
    design->skinControlMarkers[marker] = Stored_Skin_Marker(marker, design->skinControlIndex[marker]);
    return true;
}

double Chord_Percent(const QPolygonF& foil, int nose, int j)
{
    auto x = [&foil](int i) { return (i >= 0 && i < foil.size()) ? foil.at(i).x() : 0.0; };
    const double chord = x(0) - x(nose);
    return chord != 0 ? (x(j) - x(nose)) * 100 / chord : 0.0;
}

namespace {

// The sign of the turn from a to b about o.
int turn(QPointF o, QPointF a, QPointF b)
{
    const double c = (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    return (c > 0) - (c < 0);
}

bool onSegment(QPointF p, QPointF a, QPointF b)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y()
           && p.y() <= std::max(a.y(), b.y());
}

bool segmentsMeet(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const int t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    if (t1 != t2 && t3 != t4)
        return true;
    return (t1 == 0 && onSegment(c, a, b)) || (t2 == 0 && onSegment(d, a, b)) || (t3 == 0 && onSegment(a, c, d))
           || (t4 == 0 && onSegment(b, c, d));
}

} // namespace

bool Crosses_Itself(const QPolygonF& outline)
{
    // The corners, a run of points in one place taken once: the segments on
    // either side of such a run are neighbours.
    QPolygonF v;
    v.reserve(outline.size());
    for (const QPointF& p : outline)
        if (v.isEmpty() || p != v.last())
            v << p;
    while (v.size() > 1 && v.first() == v.last())
        v.removeLast();
    const int n = int(v.size());
    if (n < 4)
        return false;
    QList<QRectF> box;
    box.reserve(n);
    for (int k = 0; k < n; ++k)
        box << QRectF(v.at(k), v.at((k + 1) % n)).normalized();
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // the closing segment meets the first at the first corner
            const QRectF& a = box.at(i);
            const QRectF& b = box.at(j);
            if (a.right() < b.left() || b.right() < a.left() || a.bottom() < b.top() || b.bottom() < a.top())
                continue;
            if (segmentsMeet(v.at(i), v.at((i + 1) % n), v.at(j), v.at((j + 1) % n)))
                return true;
        }
    return false;
}

InflatedRibPicture Inflated_Rib_Picture(const InflatedRib& rib, const QRectF& band)
{
    InflatedRibPicture picture;
    if (rib.rib.size() < 2 || !(band.width() > 0) || !(band.height() > 0))
        return picture;
    const QRectF bounds = rib.rib.boundingRect() | rib.inflated.boundingRect();
    const double scale = std::min(band.width() / bounds.width(), band.height() / bounds.height());
    if (!std::isfinite(scale) || !(scale > 0))
        return picture;
    // One scale for both outlines: the inflation keeps its proportion to the
    // rib at every size of the pane.
    const QPointF shift = band.center() - scale * bounds.center();
    auto place = [&](const QPolygonF& in) {
        QPolygonF out;
        out.reserve(in.size());
        for (const QPointF& p : in)
            out << scale * p + shift;
        return out;
    };
    picture.foil = place(rib.rib);
    picture.inflated = place(rib.inflated);
    picture.bounds = QRectF(scale * bounds.topLeft() + shift, scale * bounds.bottomRight() + shift);
    return picture;
}
