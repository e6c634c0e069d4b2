#pragma once

// aerolyx: the conformal map from the unit circle onto the airfoil, its
// preparation and the iteration that fits it to the contour.

#include "apps/aerolyx/calc/analysisrecord.h"
#include "apps/aerolyx/calc/numutil.h"
#include "apps/aerolyx/calc/workspace.h"

#include <QPointF>
#include <QPolygonF>

#include <vector>

namespace aerolyx {

// Preparation and iteration of the map from the exterior of the unit circle
// onto the exterior of the airfoil. The map is a Laurent series with
// kMapCoefs coefficients; zeta = 1 goes to the trailing edge.
//
// The iteration finds which circle angle reaches which point of the
// contour (Theodorsen's method): the Karman-Trefftz map that opens the
// trailing edge's wedge first carries the contour into a near circle, whose
// log radius and polar angle are conjugate functions of the circle angle.
// Each iteration turns the contour so that its zero-lift line lies along the
// x axis (the map's first term real, the trailing edge at zeta = 1) and
// makes the map from the contour at the circle angles.

// The grid of the map's n points: the uniform circle angles
// (Uniform_Angle), the ends exactly 0 and 2 pi.
void Map_Grid(int n, double* phi);
// Turns foil (at most kFoilPoints points, the last repeating the first)
// into its first zero position (NON_Lift_Angle) and initialises every table
// of the record: its near circle (Near_Circle) and the contour at the
// uniform circle angles as the iteration's first guess. False, the near
// circle left empty, when the contour has no near circle (turnsBack, when
// given, then receives the point of foil where it turns back); nothing for
// fewer than 3 or more than kFoilPoints points. Without a workspace, in one
// of its own.
bool PrepareRotateAirfoil(myData* data, const QPolygonF& foil, AnalysisWorkspace& work, int* turnsBack = nullptr);
bool PrepareRotateAirfoil(myData* data, const QPolygonF& foil);
// The closed contour of n points (the last repeating the first, the
// trailing edge) carried into its near circle by the Karman-Trefftz map
// that opens its trailing edge: each point's polar angle about the near
// circle's centre, from the trailing edge's (0 .. 2 pi), and the log of its
// distance from the centre. False when the near circle is not seen once
// round, point after point, from its centre; turnsBack, when given, then
// receives the point where it fails: the first seen out of turn, or the
// nose (the point farthest from the trailing edge) where no point of its
// own is found.
bool Near_Circle(int n, const double* x, const double* y, double* angle, double* logRadius,
                 int* turnsBack = nullptr);
// foil turned about (1, 0) so that its zero-lift line by the camber of its
// points (NON_Lift_Angle) lies along the x axis; the turn is added to
// foilTurn.
QPolygonF RotateFoilToZeroPosition(myData* data, const QPolygonF& foil, AnalysisWorkspace& work);
// foil with every point turned by angle about (1, 0); the record is not used.
QPolygonF RotateFoilPoly(const myData* data, const QPolygonF& foil, double angle);
// The angle that turns the mean of the points onto y = 0 through (1, 0).
double Find_Tau(int n, const double* x, const double* y);
// Zero-lift angle (radians) of a closed contour whose last point repeats the
// first, from the camber part of its y coordinates: thin-airfoil theory's,
// the first guess of the mapping.
double NON_Lift_Angle(const QPolygonF& foil, AnalysisWorkspace& work);
double NON_Lift_Angle(const QPolygonF& foil);

// One iteration with relaxation relax: the contour at the near circle's
// polar angles theta reached from the uniform circle angles, turned onto
// its zero-lift line (foilTurn and zeroLiftAngle follow), the map made from
// it, and theta corrected by relax times thetaStep; returns the norm of the
// correction. Not a number, with the record's map and theta those of the
// call's start, when the contour cannot be interpolated or has no near
// circle. Without table, the map's table at the circle angles (mapX, mapY,
// for the views; Map_Table) is left as it was: an iteration does not take
// it.
double PerformIterations(myData* data, double relax, int n, AnalysisWorkspace& work, bool table = true);
// The map whose unit-circle image has exactly the n y values, and the
// constant and first harmonic of the n x values, with its table.
void ConformalMappings(myData* data, int n, const double* x, const double* y, AnalysisWorkspace& work);
// The table of the record's map at the n circle angles: mapX (rescaled to
// 0 .. 1) and mapY.
void Map_Table(myData* data, int n, AnalysisWorkspace& work);

// The mapping's tables that depend on its grid alone (the period's angles,
// the harmonics of the uniform angles), made in the workspace for the
// kFoilPoints points every load maps, as the first load would make them.
void Prepare_Mapping(AnalysisWorkspace& work);

// The map and its derivative at circle points.
QPointF f_conform(const myData* data, int m, double r, double phi, double x0, double y0,
                  double lambda, const double* A, const double* B);
QPointF z_conform(const myData* data, int m, QPointF p, double x0, double y0, double lambda,
                  const double* A, const double* B);
Complex Df_conform(const myData* data, int m, double r, double phi, double lambda,
                   const double* A, const double* B);
// Real and imaginary part of the unturned map.
double fin2_X(int m, double r, double phi, double lambda, double x0, const double* A, const double* B);
double fin2_Y(int m, double r, double phi, double lambda, double y0, const double* A, const double* B);
// cos(k phi) and sin(k phi), k = 1..terms, at fixed circle angles, exactly as
// the map's sums at one angle turn them on from term to term, stored term by
// term. The mapping and the flow evaluate the map at the same stations of
// the unit circle again and again: their harmonics are taken once, and a sum
// over the terms then runs over all stations together.
class CircleHarmonics {
public:
    CircleHarmonics(const std::vector<double>& angles, int terms);
    int Count() const { return count; }
    int Terms() const { return terms; }
    const double* Cos(int k) const { return table.data() + size_t(2 * (k - 1)) * size_t(count); }
    const double* Sin(int k) const { return Cos(k) + count; }

private:
    int count = 0, terms = 0;
    std::vector<double> table;
};
// The harmonics of the n uniform circle angles Uniform_Angle(j, n), terms
// 1..n/2; made once in the workspace for each n.
const CircleHarmonics& Uniform_Harmonics(int n, AnalysisWorkspace& work);
// fin2_X and fin2_Y with m coefficients on the unit circle at every angle of
// the table (which must hold m - 1 terms), into x and y.
void Map_Unit_Circle(const CircleHarmonics& at, int m, double lambda, double x0, double y0,
                     const double* A, const double* B, double* x, double* y);
// Df_conform with m coefficients on the unit circle at every angle of the
// table (which must hold m terms), into dz.
void Df_Unit_Circle(const myData* data, const CircleHarmonics& at, int m, double lambda,
                    const double* A, const double* B, Complex* dz);

// The 128 images of the circle points of radius r at k 2pi/127.
QPolygonF Main_Conform_Polygon(const myData* data, int m, double r, double x0, double y0,
                               double lambda, const double* A, const double* B);
// The points (j 2pi/(n-1), t[j]/scale).
QPolygonF Table_to_Polygon(int n, const double* t, double scale);

} // namespace aerolyx
