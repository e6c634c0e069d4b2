#pragma once

// The contour check: whether points read from a file are an airfoil. It
// looks at the points, not at the lines they came from, so that a file is
// judged alike whatever layout it is written in, and alike in the three
// programs, which all read airfoil files through it (Read_Airfoil_File,
// core/airfoil.h).
//
// An airfoil's points run from a trailing edge over one side round a nose
// and back over the other side to the trailing edge (either way round),
// each on the curve the points beside it make. The check judges the shape
// they make, not only where they lie: a damaged point may stay among the
// others. What is refused, each with one sentence that says why:
// - a point far outside the rest (a name or a count read as a point, a
//   number with its point lost): the line is named, with the range of the
//   other points;
// - points on one straight line, which enclose nothing;
// - a point off the contour (a digit slipped, x and y swapped): farther
//   from the curve through the two points before and the two after it than
//   those points' spacing and turn allow, and than half a percent of the
//   chord. The line is named, and whether x and y seem swapped. The
//   contour is closed over the trailing edge for this, so that the points
//   beside it are judged alike. A corner where both sides run straight on
//   from the points beside it, a sharp trailing edge or nose some percent
//   of the chord beyond coarse points, is on the contour;
// - a first or last point away from the trailing edge (one side only, a
//   table cut short, a contour that starts at the nose);
// - points that go round the nose more than once (a table written twice);
// - a contour that crosses itself (a side mirrored, a figure eight), named
//   by the lines of the two stretches that cross and where along the chord;
//   sides that touch within the last 2 % of the chord, as a thin trailing
//   edge rounded to few digits may, are no crossing;
// - a contour that goes to the nose and back over the same side;
// - a contour that runs back along itself (lines written again), touching
//   without crossing, named as a crossing is.
// A repeated point counts once. Real sections pass: thin and thick ones,
// reflexed and cusped ones, blunt trailing edges (also written as a row of
// points), tables of 20 to 100 000 points, rounded to four digits.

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
