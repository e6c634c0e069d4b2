#include "patterns/miniribfit.h"

#include "airfoils/foilunfold.h"
#include "core/curves.h"
#include "core/parastruct.h"

#include <QLineF>
#include <QList>
#include <QPair>
#include <QPolygonF>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastIndex = kAirfoilPoints - 1;

// The plane of a cell's cross-section: through the middle of the two
// trailing edges, across the cell's spanwise direction. A point of the
// section is laid flat as (x, height over the origin along `up`); what lies
// off the plane (the ribs lean when the cell is tilted) is dropped, not
// turned into height.
struct SectionPlane {
    QVector3D origin;
    QVector3D up;

    QPointF flat(const QVector3D& p) const
    {
        const QVector3D v = p - origin;
        return QPointF(p.x(), double(v.y()) * up.y() + double(v.z()) * up.z());
    }
};

// The plane of cell r over the airfoil points of the given ranges (first,
// last included): the spanwise direction (across the y-z plane) the mean of
// the steps from rib r to rib r + 1 there (a step that is not a number is
// left out); up is turned from it to the side of z, as the airfoil library
// lays its sections flat.
SectionPlane sectionPlane(const ParaStruct& d, int r, const QList<QPair<int, int>>& ranges)
{
    SectionPlane plane;
    plane.origin = (d.ribCurves3D[r][0] + d.ribCurves3D[r + 1][0]) / 2.0f;
    double sy = 0, sz = 0;
    for (const auto& range : ranges)
        for (int i = range.first; i <= range.second; ++i) {
            const QVector3D s = d.ribCurves3D[r + 1][i] - d.ribCurves3D[r][i];
            if (std::isfinite(s.y()) && std::isfinite(s.z())) {
                sy += s.y();
                sz += s.z();
            }
        }
    const double l = std::hypot(sy, sz);
    plane.up = l > 0 ? QVector3D(0, float(-sz / l), float(sy / l)) : QVector3D(0, 0, 1);
    if (plane.up.z() < 0)
        plane.up = -plane.up;
    return plane;
}

// Whether every point is a number (a panel that could not be developed
// leaves the mini-rib as the airfoil library gives it).
bool finite(const QPolygonF& p)
{
    return std::all_of(p.begin(), p.end(), [](QPointF q) { return std::isfinite(q.x()) && std::isfinite(q.y()); });
}

double panelLength(const QPolygonF& midLine, int a, int b)
{
    double sum = 0;
    for (int k = a; k < b; ++k)
        sum += QLineF(midLine.at(k), midLine.at(k + 1)).length();
    return sum;
}

// The section's points lo .. hi (section(i) the flat point of index i) laid
// out again from `start` (the point of index `from`, lo or hi) towards the
// other end: each step in the section's direction, each stretch between two
// breaks (sorted, within lo .. hi, lo and hi among them) as long as the
// panel's mid-line there, the steps within it in the section's proportions.
template <typename Section>
void layOut(QList<QPointF>* fitted, const Section& section, const QPolygonF& midLine, QList<int> breaks, int lo,
            int hi, bool fromLo, QPointF start)
{
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    QList<double> scale(kAirfoilPoints, 1.0); // per step k -> k + 1
    for (int b = 0; b + 1 < breaks.size(); ++b) {
        const int a = breaks.at(b), e = breaks.at(b + 1);
        double own = 0;
        for (int k = a; k < e; ++k)
            own += QLineF(section(k), section(k + 1)).length();
        const double f = own > 0 ? panelLength(midLine, a, e) / own : 1.0;
        for (int k = a; k < e; ++k)
            scale[k] = f;
    }
    if (fromLo) {
        (*fitted)[lo] = start;
        for (int k = lo; k < hi; ++k)
            (*fitted)[k + 1] = fitted->at(k) + scale.at(k) * (section(k + 1) - section(k));
    } else {
        (*fitted)[hi] = start;
        for (int k = hi - 1; k >= lo; --k)
            (*fitted)[k] = fitted->at(k + 1) - scale.at(k) * (section(k + 1) - section(k));
    }
}

} // namespace

MiniRibFlat Fit_Rear_MiniRib(const ParaStruct& design, int cell, const MiniRibFlat& rear, const QPolygonF& midLine)
{
    const int first = rear.first;
    const int last = rear.last;
    if (midLine.size() < kAirfoilPoints || rear.outline.isEmpty() || cell < 0 || cell + 1 >= kRibSlots || first < 2
        || first > kAirfoilPoints || last < first || last > kLastIndex)
        return rear;
    const QVector3D* a = design.ribCurves3D[cell];
    const QVector3D* b = design.ribCurves3D[cell + 1];
    const SectionPlane plane = sectionPlane(design, cell, {{0, first - 1}, {last, kLastIndex}});
    auto section = [&](int i) { return plane.flat((a[i] + b[i]) / 2.0f); };

    // Both sewn sides from the trailing edge, which stays where the section
    // has it (point 999 is point 0 again); the notches at 0, first / 2 and
    // first - 1 above, last and (last + 1000) / 2 below.
    QList<QPointF> fitted(kAirfoilPoints);
    const QPointF te = section(0);
    layOut(&fitted, section, midLine, {0, first / 2, first - 1}, 0, first - 1, true, te);
    layOut(&fitted, section, midLine, {last, (last + kAirfoilPoints) / 2, kLastIndex}, last, kLastIndex, false, te);

    MiniRibFlat fit = rear;
    QPolygonF& outline = fit.outline;
    outline.clear();
    for (int i = 0; i < first; ++i)
        outline.append(fitted.at(i));
    // The cavity: the curve the airfoil library draws, between the fitted
    // ends.
    const QPointF P = fitted.at(first - 1), E = fitted.at(last), A = fitted.at(0);
    const QPointF M = (P + E) / 2.0;
    const QPointF C = M + design.minirib.rearRibCavity * (A - M);
    outline.append(P);
    const QPolygonF B = Bezier_2D(P, C, E, 64);
    for (int j = 2; j <= B.size() - 3; ++j)
        outline.append(B[j]);
    outline.append(E);
    for (int i = last; i < kLastIndex; ++i)
        outline.append(fitted.at(i));

    fit.marks.clear();
    const int marks = std::min<int>(rear.marks.size(), 6);
    for (int c = 0; c < marks; ++c)
        fit.marks.append(fitted.at(std::clamp(rear.controls[c], 0, kLastIndex)));
    return finite(outline) ? fit : rear;
}

MiniRibFlat Fit_Front_MiniRib(const ParaStruct& design, int cell, const MiniRibFlat& front, const QPolygonF& midLine)
{
    if (midLine.size() < kAirfoilPoints || front.outline.size() < 2 || cell < 0 || cell + 1 >= kRibSlots
        || cell >= kAirfoilSlots)
        return front;
    // The indexes as the airfoil library takes them.
    const int nose = design.noseIndex[cell];
    const int from = std::max(nose - 5 * design.minirib.frontRibStart, 0);
    const int to = std::min(nose + 5 * design.minirib.frontRibEnd, kAirfoilPoints) - 1; // included
    if (to - from + 1 != front.outline.size())
        return front;
    const QVector3D* a = design.ribCurves3D[cell];
    const QVector3D* b = design.ribCurves3D[cell + 1];
    auto mean = [&](int i) { return (a[i] + b[i]) / 2.0f; };
    const SectionPlane plane = sectionPlane(design, cell, {{from, to}});
    auto section = [&](int i) { return plane.flat(mean(i)); };

    // The nose stays where the section has it; the mini-rib runs from there
    // to both ends, the notches at the rib's control points.
    QList<int> breaks{from, to};
    for (int i = from; i <= to; ++i)
        if (design.is_Control(i, cell))
            breaks.append(i);
    const int anchor = std::clamp(nose, from, to);
    QList<int> before{anchor}, after{anchor};
    for (int k : std::as_const(breaks))
        (k <= anchor ? before : after).append(k);
    QList<QPointF> fitted(kAirfoilPoints);
    layOut(&fitted, section, midLine, after, anchor, to, true, section(anchor));
    layOut(&fitted, section, midLine, before, from, anchor, false, section(anchor));

    MiniRibFlat fit = front;
    fit.outline.clear();
    fit.marks.clear();
    for (int i = from; i <= to; ++i) {
        fit.outline.append(fitted.at(i));
        if (design.is_Control(i, cell))
            fit.marks.append(fitted.at(i));
    }
    return finite(fit.outline) ? fit : front;
}
