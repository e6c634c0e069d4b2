#pragma once

// Where a polyline meets itself: two of its stretches that cross, touch or
// run along each other. A cut line that does so cannot be cut (the cloth
// inside it is no one piece), and a section that does so encloses no
// airfoil.
//
// The stretches are sorted once into a grid of cells about as many as they
// are, each stretch into the cells its box covers, and only stretches that
// share a cell are tested against each other: an outline of a few thousand
// points is looked at in well under a millisecond. A line whose long
// stretches run across each other everywhere gets larger cells, and more
// tests, as many as it has meetings.
//
// What meets: two stretches that are not neighbours along the line and have
// a point in common (crossing through each other, an end of one on the
// other, or a length of one line in common); and two neighbours of which the
// second runs back along the first. A point written twice in a row counts
// once; a polyline whose last point is its first is closed. Whether two
// stretches meet is told by the turns their ends make, as the points' own
// numbers give them: one that passes a hair's breadth from another does not
// meet it. A polyline holding a point that is not a finite number is not
// looked at: nothing meets in it.

#include <QPointF>
#include <QPolygonF>

struct SelfCrossing {
    // The stretches that meet, each by the index of its first point (a
    // closed polyline's closing stretch by its last point); -1 when none.
    int first = -1;
    int second = -1;
    QPointF at; // a point both hold

    bool found() const { return first >= 0; }
};

// The meeting of the polyline's stretches that comes first along it (the
// least first, then the least second); closed adds the stretch from the
// last point back to the first. From where two stretches meet the line runs
// round a loop back to there (on a closed line, two loops: the one between
// them and the rest). With `least` above 0 a meeting counts only where
// every such loop reaches farther than `least` from it: a wrinkle of a line
// offset from another, a step back by a hair's breadth, is no crossing.
SelfCrossing Polyline_Self_Crossing(const QPolygonF& points, bool closed, double least = 0);
