#pragma once

// The chordwise stations of the solver mesh: which airfoil points of a
// section become mesh nodes. They follow rib 1's airfoil alone, so the
// recompute derives them with the rest of the wing and the design holds them
// as it leaves them (chordStations, and chordStationCount, which the project
// file keeps); the analysis only reads them.

class ParaStruct;
class QPolygonF;

// The nose of an airfoil of 1000 points: the first point of least x among
// points 300 .. 599 (point 500, or the last, when none lies there); -1 for
// an empty airfoil.
int Airfoil_Nose_Index(const QPolygonF& foil);

// Chordwise stations laid out about the nose of rib 1: dense at the nose,
// sparse toward the trailing edge, the last one mirroring station 1 on the
// lower side. Fills stations[0 .. J] and a terminating 0 (room for 70) and
// returns J, the index of the last station. Rib 1 without an airfoil keeps
// the nose index the design holds.
int f_CreateIndJ(const ParaStruct* design, int* stations);
// The point among 900 .. 999 of the first design airfoil whose distance from
// the trailing edge is nearest that of point j (the first of equals).
int f_J_DW_Index(const ParaStruct* design, int j);
// The pieces of the station law: the position i / n along a range of n
// (0 for n = 0), the branch before the nose sqrt(t) a, and the one after it
// (t - c)^2 b + c.
double f_x(double n, double i);
double f_y1(double a, double t);
double f_y2(double b, double c, double t);
