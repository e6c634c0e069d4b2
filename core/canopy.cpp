/*
 * Builds the 3-D curve of every rib and the wing's cloth and pattern oversize tables from the rib
 * airfoils, chords, rib angles and a twist. Create_Space_Canopy turns each rib airfoil by the
 * angle Wing_Attack gives it, using RotatePoly, then places its points in space through
 * RibPlacement, the same placement SpacePnt3 gives a single point. Only after every curve is
 * written does it call Calculate_BillowComp_Reduction and fill clothHalfOversize and
 * patternOversize, so the oversizes follow the shape just built. Writing through values() on the
 * record copies a table it shares first.
 */
#include "core/canopy.h"

#include "core/calcul3d.h"
#include "core/geomconst.h"
#include "core/parastruct.h"
#include "core/skintension.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Angle of attack in radians: acos(x) − π/2 equals −asin(x), with x = sin(twist)·sin(ribAngle). A
// zero twist or a rib angle of 0 gives 0; a twist of 90° on a rib at π/2 gives −π/2.
double Wing_Attack(double twistDeg, double ribAngle)
{
    const double T = twistDeg * wl::Degree;
    return std::acos(std::sin(T) * std::sin(ribAngle)) - wl::HalfPi;
}

// Returns a turned copy and leaves *poly unchanged; the copy is empty for a null design or
// polygon. The pivot is (0.01 × profileAlignment, 0) on the unit-chord airfoil, so 25 turns it
// about (0.25, 0).
QPolygonF RotatePoly(const ParaStruct* d, double angle, QPolygonF* poly)
{
    QPolygonF out;
    if (!d || !poly)
        return out;
    // RotFix about (cx, 0), its cosine and sine taken once for all points.
    const double cx = 0.01 * d->profileAlignment;
    const double cy = 0.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    out.resize(poly->size());
    QPointF* o = out.data();
    for (const QPointF& p : std::as_const(*poly)) {
        const double dx = p.x() - cx;
        const double dy = p.y() - cy;
        *o++ = QPointF(dx * c - dy * s + cx, dx * s + dy * c + cy);
    }
    return out;
}

namespace {

// SpacePnt3 of one rib: the sines and cosines of its tilt and front-view
// angle are worked out once for all its points.
class RibPlacement
{
public:
    // An index of 0 or below is placed as the centre rib and reads slot 0. Other ribs split the
    // height by u = a + π/2 − theta, with the first rib taking half its tilt; slant = cos(a) then
    // stretches the height in at().
    RibPlacement(const ParaStruct* d, int r, double s, double a, double theta)
        : s(s), centre(r <= 0), slot(std::max(r, 0)), leadingEdge(d->leadingEdgeX[slot]),
          leadingEdge0(d->leadingEdgeX[0]), frontY(d->frontY[slot]), frontY0(d->frontY[0]),
          frontZ(d->frontZ[slot]), frontZ0(d->frontZ[0])
    {
        if (centre) {
            up = std::sin(theta);
            out = std::cos(theta);
        } else {
            if (r == d->firstRib)
                a *= 0.5;
            const double u = a + wl::HalfPi - theta;
            up = std::cos(u);
            out = std::sin(u);
            slant = std::cos(a);
        }
    }

    // Coordinates are taken relative to the centre rib's leading edge and front-view point, so the
    // centre rib's leading edge lands at the origin. All three are scaled by s.
    QVector3D at(double X, double Y) const
    {
        const double x = s * (X + leadingEdge - leadingEdge0);
        double yo = 0.0, zo = 0.0;
        if (centre) {
            yo = Y * up;
            zo = Y * out;
        } else {
            yo = Y * up / slant;
            zo = Y * out / slant;
        }
        const double y = s * (yo + frontY - frontY0);
        const double z = s * (zo + frontZ - frontZ0);
        return QVector3D(float(x), float(y), float(z));
    }

private:
    double s;
    bool centre;
    int slot;
    double leadingEdge, leadingEdge0, frontY, frontY0, frontZ, frontZ0;
    double up = 0.0, out = 0.0, slant = 1.0;
};

} // namespace

// A null design or a slot past the tables gives the zero vector.
QVector3D SpacePnt3(const ParaStruct* d, int r, double s, double a, double theta, double X, double Y)
{
    if (!d || r >= kRibSlots)
        return QVector3D(0, 0, 0);
    return RibPlacement(d, r, s, a, theta).at(X, Y);
}

double f_uberNull(const ParaStruct* d, int rib, int point)
{
    return f_skin_norma_tension(d, rib, point);
}

double f_uberPatt(const ParaStruct* d, int rib, int point)
{
    if (!d)
        return 0.0;
    // The first seam allowance in screen units plus the cloth oversize of the point.
    // Create_Space_Canopy stores this same sum in patternOversize.
    return d->MmToScreen(d->seamAllowance[0]) + f_skin_norma_tension(d, rib, point);
}

void Create_Space_Canopy(ParaStruct* d)
{
    if (d)
        Create_Space_Canopy(d, d->maxTwistAngle);
}

void Create_Space_Canopy(ParaStruct* d, double twistDegrees)
{
    if (!d)
        return;
    // This is set before the guards, so the export scale (half the span) follows the span even
    // when no curve is built.
    d->dxfScale = d->span / 1000.0 * 500.0;
    // Without a centre rib airfoil (before any step 7 has run), the curves and oversize tables are
    // left as they were.
    if (d->ribAirfoils[0].isEmpty())
        return;
    const int last = d->lastRib;
    if (last < 1 || last > kMaxLastRib || d->firstRib < 0 || d->firstRib >= last)
        return;

    auto& curves = d->ribCurves3D.values();
    for (int r = 0; r <= last; ++r) {
        const double slash = f_slashangle(d, r);
        // The first rib is built with angle 0, which gives it no twist and theta = π.
        const double angle = r == d->firstRib ? 0.0 : d->ribAngle[r];
        const double twist = Wing_Attack(twistDegrees, angle);
        const QPolygonF foil = RotatePoly(d, twist, &d->ribAirfoils[r]);
        const double theta = wl::Pi - angle;
        QVector3D* curve = curves[r];
        // A rib airfoil holds 1000 points; anything shorter cannot be placed.
        if (foil.size() < kAirfoilPoints) {
            std::fill(curve, curve + kAirfoilPoints, QVector3D(0, 0, 0));
            continue;
        }
        // The placement uses scale 1 and the tilt from f_slashangle; the unit-chord airfoil takes
        // its size from the rib's chord on the next lines.
        const RibPlacement place(d, r, 1.0, slash, theta);
        const double c = d->chord[r];
        const QPointF* p = foil.constData();
        for (int j = 0; j < kAirfoilPoints; ++j)
            curve[j] = place.at(c * p[j].x(), c * p[j].y());
    }

    // The reduction factors depend only on the curves just built: compute
    // them first, so that the oversize tables belong to this shape.
    Calculate_BillowComp_Reduction(d);

    // Every cell's half-oversize; the tip rib takes that of the last cell.
    auto& cloth = d->clothHalfOversize.values();
    auto& pattern = d->patternOversize.values();
    Skin_Norma_Tension_Rows(d, last, cloth);
    std::copy(cloth[last - 1], cloth[last - 1] + kAirfoilPoints, cloth[last]);
    const double seam = d->MmToScreen(d->seamAllowance[0]);
    // Each cell's pattern row is the seam allowance added to its cloth row. The tip's pattern row
    // stays zero, even though its cloth row repeats the last cell's.
    for (int r = 0; r < last; ++r) {
        for (int j = 0; j < kAirfoilPoints; ++j)
            pattern[r][j] = seam + cloth[r][j];
    }
    std::fill(pattern[last], pattern[last] + kAirfoilPoints, 0.0);
}
