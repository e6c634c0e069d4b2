#pragma once

// The contour check: whether points read from a file are an airfoil. It
// looks at the points, not at the lines they came from, so that a file is
// judged alike whatever layout it is written in, and alike in the three
// programs, which all read airfoil files through it (Read_Airfoil_File,
// core/airfoil.h).
//
// An airfoil's points run from a trailing edge over one side round a nose
// and back over the other side to the trailing edge (either way round).
// What is refused, each with one sentence that says why:
// - a point far outside the rest (a name or a count read as a point, a
//   number with its point lost): the line is named;
// - points on one straight line, which enclose nothing;
// - a first or last point away from the trailing edge (one side only, a
//   table cut short, a contour that starts at the nose);
// - points that go round the nose more than once (a table written twice);
// - a contour that goes to the nose and back over the same side.

#include <QList>
#include <QPolygonF>
#include <QString>

// Why the points are no airfoil; empty when they are one. lines holds the
// line of the file each point comes from (empty, or one per point); a
// refusal about one point names its line.
QString Airfoil_Contour_Refusal(const QPolygonF& points, const QList<int>& lines = {});

// The middle of a set of points: their x and y from the tenth to the
// ninetieth in order, so that one or two stray points do not widen it.
struct MiddleBox {
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;

    static MiddleBox Of(const QPolygonF& points);
    // True when q lies farther from the box than the box is large: where no
    // point of an airfoil lies, however its table is written. False when the
    // box has no extent.
    bool Far_Outside(const QPointF& q) const;
};
