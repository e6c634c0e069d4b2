#pragma once

// aerolyx: getting an opened airfoil ready for the mapping: resampling by arc
// length, normalising to a unit chord, Fourier smoothing and the thickness.

#include "apps/aerolyx/calc/analysisrecord.h"
#include "apps/aerolyx/calc/workspace.h"

#include <QByteArray>
#include <QPolygonF>
#include <QString>

// (core/airfoil.h; not included here: its geometry helpers share names with
// aerolyx's own)
struct AirfoilRead;

namespace aerolyx {

// Points of the arc-length resampling that precedes the Fourier smoothing.
constexpr int kResamplePoints = 4096;

// n points equally spaced by arc length along p, both ends of p kept.
QPolygonF Natur_Airfoil(int n, const QPolygonF& p);
// Unit x-extent, the midpoint of the first and last point moved to (1, 0)
// and both ends closed onto it (a blunt trailing edge bends shut over the
// last quarter of the chord); empty for an empty polygon or one without
// x-extent.
QPolygonF Normalize_airfoil(const QPolygonF& p);
// The closed outline p resampled to n points through its Fourier series in
// the cosine parameter (of x, or where that cannot be made to rise, of the
// length along each side), normalised; empty when p cannot be parametrised.
// Without a workspace, in one of its own.
QPolygonF Finterpol(int n, const QPolygonF& p, AnalysisWorkspace& work);
QPolygonF Finterpol(int n, const QPolygonF& p);
// Cosine parameter of an outline traced from the trailing edge around the
// nose: 0 at the trailing edge, pi at the nose, 2 pi back at the trailing
// edge. False when it cannot be made to increase strictly.
bool Fill_ArcCos(int n, const double* x, double* t);
// Vertical extent in percent of the chord, two decimals.
QString FindThickness(const QPolygonF& p);

// Resampling variants beside the load's own chain.
// The cosine parameter of the outline's x (Fill_ArcCos); y is not used.
bool Fill_Natur_Param(int n, const double* x, const double* y, double* t);
// Replaces *p by n points taken at equal steps of its cosine parameter, from
// 0 to the last, x and y interpolated linearly; false, with *p unchanged,
// when the outline cannot be parametrised or n < 2.
bool fNatur_Airfoil(int n, QPolygonF* p);
// Every s-th point of p from the first, s = max(1, size / n), the last of
// them replaced by the first so that the outline closes.
QPolygonF Adjust_Polygon_Length(int n, const QPolygonF& p);
// The airfoil file at path thinned by Adjust_Polygon_Length and normalised;
// empty when the file yields no points.
QPolygonF airfoil_Read(int n, const QString& path);

// Text tables for inspecting outlines and series.
// One line per point: "index  x  y " with five decimals.
QString WriteAirfoilTable(const QPolygonF& p);
// "i  v[i] " for every index i < n divisible by every (every below 1 counts
// as 1); with withSum a closing " SUMA = " line with the sum of all n values.
QString WriteFftTable(int n, int every, const double* v, bool withSum);

// Loads an airfoil coordinate file into the record: reading (with the
// contour check every program makes, and no other), resampling,
// normalising, Fourier smoothing to 128 points, the solver's preparation, the
// zero-lift angle and the mapping run. Points listed clockwise (from the
// lower trailing edge) are taken the other way round: the analysis is the
// one of the same points in xfoil's order. Where the mapping cannot follow
// the outline (its near circle turns back, its iteration does not settle)
// it smooths the outline there, by at most half a percent of the chord. A
// file that cannot be read or whose outline cannot be mapped even so leaves
// the record as it was; why then receives the reason, for the user, naming
// the line of the file or the place on the outline where the mapping
// fails. What strains the mapping (a trailing edge turning more sharply
// than its points resolve, the curve between coarse points, a map that
// passes away from the outline, a smoothing) the analysis measures by
// mapping the outline again with that taken another way, starting from
// where the first mapping settled, where a cheap bound of each change
// leaves open whether they move the lift by more than 0.02; where they do,
// or the outline was smoothed, the record's notice tells it with the
// figure (liftUncertainty). A trailing edge open by half a percent of the
// chord or more, which the mapping closes at its middle, is told without
// a figure of its own (liftUncertainty NaN when nothing else is stated);
// one open by a percent or more, whose lift lies a few hundredths from the
// open outline's, with no figure at all. Whoever analyses one
// airfoil after another keeps a workspace for them all; without one, the
// analysis makes its own.
bool Load_Airfoil(myData* data, const QString& path, QString* why, AnalysisWorkspace& work);
bool Load_Airfoil(myData* data, const QString& path, QString* why);
// The same for the bytes of a file its caller has read (Read_Airfoil_Bytes);
// name becomes the record's foilName.
bool Load_Airfoil_Bytes(myData* data, const QByteArray& bytes, const QString& name, QString* why,
                        AnalysisWorkspace& work);
// The same for what the reader gave for a file of those bytes
// (Read_Airfoil_From_Bytes, core/airfoil.h), perhaps the file as written on
// its user's word (Ask_About_Airfoil): a refusal is refused, the points
// analysed, their lines named from the read.
bool Load_Airfoil_Read(myData* data, const AirfoilRead& read, const QByteArray& bytes, const QString& name,
                       QString* why, AnalysisWorkspace& work);
// The same for a file whose check refused it by the shape of its points
// alone (read.askable), analysed as written (read.asWritten, each point
// with its line) before its user is asked whether to read it so. Where it
// cannot be analysed so, why receives the check's refusal, which names the
// lines, and why the analysis cannot take it, naming no place of its own.
bool Load_Airfoil_As_Written(myData* data, const AirfoilRead& read, const QByteArray& bytes, const QString& name,
                             QString* why, AnalysisWorkspace& work);
// The same for points already read; name becomes the record's foilName.
bool Load_Airfoil_Points(myData* data, const QPolygonF& points, const QString& name, QString* why,
                         AnalysisWorkspace& work);
// The tables every load takes that depend on nothing the file holds (the
// smoothing series' angles, the mapping's tables of its grid, the flow's
// tables of its stations), made ahead in the workspace as the first load
// would make them, and the room of the workspace's arrays a load of a file
// of up to 256 points takes: a program that loads files as its user opens
// them makes them while it waits for the first. A load gives the same
// record either way.
void Prepare_Analysis(AnalysisWorkspace& work);
// A record as a load left it (its airfoil, its map and what follows from
// them) taken into data again, with data's own angle of attack and
// map-point grid and the results at that angle: the record loading the
// same points into data again would give, without the mapping run.
void Take_Load(myData* data, const myData& loaded);
// Change of the map scale (relative) and of the zero-lift angle (radians)
// between two iterations below which the mapping counts as settled.
constexpr double kSettled = 1e-7;
// Most iterations of one mapping run.
constexpr int kMaxIterations = 1001;

// The mapping loop on the prepared record: iterations until the map has
// settled (at most kMaxIterations, counted in iterationCount), then one
// closing iteration, and what follows at the angle of attack
// (Angle_Results). False when the map has not settled or is unusable (and
// then no results); why then receives the reason, for the user, and
// unsettledAt the point of the contour where the last iteration still moved
// the map most. Without flow, only the map: nothing at the angle of attack
// (for a mapping measured for its lift alone), settled a hundred times more
// loosely.
bool Perform_Conform_Map(myData* data, AnalysisWorkspace& work, QString* why = nullptr, int* unsettledAt = nullptr,
                         bool flow = true);

} // namespace aerolyx
