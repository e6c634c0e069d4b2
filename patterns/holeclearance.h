#pragma once

// Vent holes kept clear of what is sewn. A hole laid out on a piece (by its
// hole group's layout, which knows nothing of the piece's seams and notches)
// must stand wholly inside the piece's sewing line with some cloth to spare,
// or the cutter cuts through the seam; and it must not touch a control
// mark, or the notch falls into the hole. A hole that comes too near is
// shrunk about its middle until it keeps clear; one that would have to
// shrink to less than half its size is left out.

#include <QList>
#include <QPolygonF>

// Cloth kept between a hole and the sewing line, and between a hole and a
// control mark, in millimetres.
constexpr double kHoleSeamClearanceMm = 2.5;
constexpr double kHoleMarkClearanceMm = 1.5;

// The holes as they can be cut: each hole (a closed or open loop) that lies
// at least `seamClearance` inside the closed sewing line `seam` and at least
// `markClearance` from every mark as it is, the others shrunk (or left out)
// as above; in their order. Lengths in the unit of the points.
QList<QPolygonF> Holes_Clear_Of_Seams(const QList<QPolygonF>& holes, const QPolygonF& seam,
                                      const QList<QPolygonF>& marks, double seamClearance, double markClearance);

// The shortest distance between two polylines (closed when their last point
// is their first); 0 when they cross.
double Polyline_Distance(const QPolygonF& a, const QPolygonF& b);
