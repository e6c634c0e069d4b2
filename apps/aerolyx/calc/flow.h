#pragma once

// aerolyx: the potential flow past the mapped airfoil and what follows from it
// (speeds, pressure coefficients, lift and moment).

#include "apps/aerolyx/calc/analysisrecord.h"

#include <QPolygonF>
#include <QString>

namespace aerolyx {

// Potential flow around the mapped airfoil: the uniform flow of unit speed at
// the angle beta past the unit circle, with the circulation that puts the rear
// stagnation point at zeta = 1, carried into the airfoil plane by the map.
// Speeds are ratios to the free stream, lengths are in chords. Nothing here
// writes the record.

// Contour stations: circle angles i 2pi/127; from this angle on the speed is
// taken as 0 (the last stations before the trailing edge).
constexpr double kTrailingCut = 6.13476360700999;

// |dz/dzeta| at r e^(i phi).
double f_V_XY(const myData* data, int m, double r, double phi);
// Speed at the image of r e^(i phi); 0 from phi >= 2pi (1 - 3/(2m - 1)) on.
double f_V_Pot(const myData* data, int m, double r, double phi, double beta);
// Speed far from the airfoil (r = 1e8, phi = pi/2, beta = 0).
double Free_Stream_Speed(const myData* data);
// -2 sin(beta) for the record's angle of attack.
double Circulation(const myData* data);
double f_Cp(double v, double vinf);
// The dynamic-pressure ratio (v/vinf)^2, the part f_Cp subtracts from 1.
double f_Dp(double v, double vinf);
// Pressure coefficients in two halves: stations 0..64 into x1, cp1 and
// stations 64..128 into x2, cp2 at the same indexes (arrays of 129).
void f_CP_Polar(const myData* data, double beta, double* x1, double* x2, double* cp1, double* cp2);
// Circle angles and pressure coefficients of stations 0..128 (arrays of 129).
void f_CP_foil(const myData* data, double beta, double* phi, double* cp);
// Pitching-moment coefficient about x = xref at the effective angle beta.
double f_Moment(const myData* data, double beta, double xref);
// Lift coefficient at the effective angle alphaDegrees: the circulation
// the trailing edge sets times the free stream, at right angles to it.
double f_Clift(const myData* data, double alphaDegrees);

// Centre of pressure (chord fraction) of the contour stations with x in
// [x1, x2] at the effective angle beta; normalForce, when given, receives the
// normal-force integral. Not a number when no station lies in the range or the
// normal force vanishes, since then there is no centre of pressure.
double C_P_position(const myData* data, double beta, double x1, double x2, double* normalForce);
// Aerodynamic centre: the point among 0.2 + j 0.0015 (j = 0..66) about which
// the moment changes least between alpha -/+ 0.1 degrees.
double AC_Position(const myData* data, double alphaDegrees);
// A result value as "dcppolar.txt" writes it: three decimals, or "n/a".
QString Dcp_Value_Text(double value);

// What follows from the angle of attack. The analysis computes it when the
// angle or the map changes, so that the views only draw it and a save
// writes it whether or not a view was ever drawn, at any size.
//
// The flow at any angle takes from the map only its derivative, its x and
// its image at fixed points of the circle and the speed far from the
// airfoil: Make_Map_Stations computes them once for a finished map into the
// record's station table, which every angle's results then read (and the
// flow quantities above too, while it is made); writing the map clears it.
// Read from the table or computed afresh, the results are the same bits.
void Make_Map_Stations(myData* data);

// The airfoil at the angle of attack, as the pressure-coefficient view
// shows it: the map's image of the circle at the 129 angles i pi/64, y up,
// turned about (1, 0) by the angle of attack (a positive angle lifts the
// nose).
QPolygonF Attack_Outline(const myData* data);
// The pressure difference (lower side less upper side) along the chord:
// for each upper station i = 1 .. nose - 2 (and at most 64), nose the
// leftmost point of the outline at the angle of attack, the lower-side
// point k of that outline just before its x; the point (x of station i,
// cp[k] - cp[i]) where that x lies behind the leading edge (x > 0). Empty
// before a map.
QPolygonF Cp_Difference_Points(const myData* data);
// The pressure view's results at the record's angle of attack; none
// before a map.
PressureResults Pressure_Results(const myData* data);
// Computes the outline at the angle of attack, the stations' pressure
// coefficients, the pressure differences and the pressure results into the
// record for its angle and map (making its station table first where it is
// not made): the end of every analysis and of every change of the angle.
void Angle_Results(myData* data);
// Sets the angle of attack (degrees) and what follows from it.
void Set_Attack_Angle(myData* data, double degrees);
// The tables of the stations' and the outline's circle angles, the same
// for every map, made ahead of the first analysis that takes them.
void Prepare_Flow();

// Index of the point of least |x| among points 3 .. n-4; 0 for fewer than 7.
int f_nose_index(const QPolygonF& p);
// The point on the far side of the nose that lies just before the x of point i.
int Find_i2_index(const QPolygonF& p, int nose, int i);
// The mirror rule toward the start of p: the last upper-side point from 1
// on, before the nose, whose x still lies beyond that of point i; 0 when
// point 1 does not, i itself for the nose.
int Find_i1_index(const QPolygonF& p, int nose, int i);

} // namespace aerolyx
