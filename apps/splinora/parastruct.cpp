/*
 * Holds the editor's quadratic B-spline and evaluates it with the recursive Cox–de Boor basis,
 * divided by the basis sum. init_knots lays a uniform knot vector for the current point count, and
 * make_SplinePoly samples the curve through B_spline_point. Settle_Spline moves and scales the
 * control points so that the sampled curve spans one chord from the trailing edge. Spline_Airfoil
 * flips that curve into y-up coordinates.
 */
#include "apps/splinora/parastruct.h"

#include <algorithm>
#include <cmath>

namespace splinora {

SplineFoil::SplineFoil()
{
    for (int i = 0; i < MAXNUMKNOTS; ++i) {
        b_knots[i] = 0.0;
        b_multi_knot[i] = 0;
    }
}

void SplineFoil::init_knots()
{
    degree = DEGREE2;
    order = degree + 1;
    // For example, 10 control points give 13 knots 0, 1/12, …, 1; the count is capped at the array
    // size.
    num_knt = num_pnt + order;
    if (num_knt > MAXNUMKNOTS)
        num_knt = MAXNUMKNOTS;
    for (int i = 0; i < num_knt; ++i) {
        b_knots[i] = double(i) / double(num_knt - 1);
        b_multi_knot[i] = 1;
    }
}

QPolygonF SplineFoil::make_SplinePoly() const
{
    QPolygonF poly;
    if (num_pnt <= 0)
        return poly;
    poly.reserve(int(F_DIV));
    // The step is added up, as the stored files and tables expect.
    for (double t = 0.001; t < 1.0; t += 1.0 / F_DIV)
        poly.append(B_spline_point(num_pnt, degree, CP, b_knots, t));
    return poly;
}

void Settle_Spline(SplineFoil* s)
{
    if (s->num_pnt <= 0)
        return;
    const QPolygonF curve = s->make_SplinePoly();
    double xmin = 10000.0;
    double xmax = -10000.0;
    for (const QPointF& pt : curve) {
        xmin = std::min(xmin, pt.x());
        xmax = std::max(xmax, pt.x());
    }
    const double dx = xmax - xmin;
    // A curve without horizontal extent cannot be scaled to the chord.
    if (!(dx > 1e-9) || !std::isfinite(dx))
        return;
    const QPointF trailingEdge(1.0, 0.0);
    const QPointF first = s->CP[0];
    // (A spline settled already stays as it is: its first point is the
    // trailing edge itself and its extent one chord to the last bits.)
    const bool placed = first == trailingEdge;
    const bool sized = std::fabs(dx - 1.0) <= 1e-12;
    if (placed && sized)
        return;
    // For a curve spanning x from 0.2 to 2.2, dx is 2 and f is 0.5: each point's offset from CP[0]
    // is halved and placed from (1, 0). A curve already one chord wide but off the trailing edge
    // is only shifted (f = 1).
    const double f = sized ? 1.0 : 1.0 / dx;
    for (int i = 0; i < s->num_pnt; ++i)
        s->CP[i] = trailingEdge + f * (s->CP[i] - first);
}

QPolygonF Spline_Airfoil(const SplineFoil& s)
{
    QPolygonF foil = s.make_SplinePoly();
    // Control points are stored y-down, so y is negated to give y-up airfoil coordinates.
    for (QPointF& pt : foil)
        pt.setY(-pt.y());
    return foil;
}

void Settle_Spline(ParaStruct* record)
{
    Settle_Spline(&record->spline);
    // The curve is taken after settling, so the work airfoil matches the stored points.
    record->workAirfoil = Spline_Airfoil(record->spline);
}

ParaStruct::ParaStruct()
{
    for (int& v : LineInd)
        v = 0;
}

void ParaStruct::SetInitialValues() {}

ParaStruct* GetDataStruct()
{
    // Created on the first call and never deleted; every caller shares this pointer.
    static ParaStruct* record = new ParaStruct;
    return record;
}

double deBoor(int i, int deg, const double* knot, double t)
{
    // Degree 0 is 1 only on the half-open span [knot[i], knot[i+1]) of positive width; the higher
    // terms read up to knot[i+deg+1].
    if (deg <= 0)
        return (knot[i] <= t && t < knot[i + 1] && knot[i + 1] > knot[i]) ? 1.0 : 0.0;
    double value = 0.0;
    const double d1 = knot[i + deg] - knot[i];
    if (d1 != 0.0)
        value += (t - knot[i]) * deBoor(i, deg - 1, knot, t) / d1;
    const double d2 = knot[i + deg + 1] - knot[i + 1];
    if (d2 != 0.0)
        value += (knot[i + deg + 1] - t) * deBoor(i + 1, deg - 1, knot, t) / d2;
    return value;
}

QPointF B_spline_point(int num_pnt, int deg, const QPointF* Cp, const double* knot, double t)
{
    QPointF S(0.0, 0.0);
    double W = 0.0;
    for (int i = 0; i < num_pnt; ++i) {
        const double b = deBoor(i, deg, knot, t);
        S += b * Cp[i];
        W += b;
    }
    if (W == 0.0)
        return QPointF(0.0, 0.0);
    return S / W;
}

double dmin(double a, double b)
{
    return a < b ? a : b;
}

} // namespace splinora
