#pragma once

// The contour check: whether points read from a file are an airfoil. It
// looks at the points, not at the lines they came from, so that a file is
// judged alike whatever layout it is written in, and alike in the three
// programs, which all read airfoil files through it (Read_Airfoil_File,
// core/airfoil.h).
//
// An airfoil's points run from a trailing edge over one side round a nose
// and back over the other side to the trailing edge (either way round),
// making a smooth curve. The check judges the shape they make, not only
// where they lie: damaged points may stay among the others. What is
// refused, each with one sentence that says why:
// - points far outside the rest (a name or a count read as a point, a
//   number with its point lost, a table of other figures after the
//   points): the line, or the first and last line of the stretch, is
//   named, with the range of the other points;
// - points on one straight line, which enclose nothing;
// - lines off the contour, however many in a row (a digit slipped, a sign
//   lost, lines moved, x and y exchanged): they leave the curve by a step
//   where they begin and come back by one where they end, which the check
//   finds walking the steps between neighbouring points once, each judged
//   against the circles of the three points before and after it (how, in
//   airfoilcontour.cpp). Named by the block's first and last line, a
//   single point with its coordinates and whether x and y seem exchanged;
//   every block found is named. Lines moved from an end of the contour
//   leave it by one step only (the trailing edge moves with them): the
//   lines from the step to the end are named, with the lines on either
//   side of the step; where they would be most of their side (the nose's
//   lines may as well be the ones moved), the step alone, by those two
//   lines. Lines moved up to or round the nose, where one side's curve
//   bends into them, are ended by the step the curve from the nose's side
//   misses;
// - a side whose points stop short of the trailing edge, farther from it
//   than the side's curve reaches and a quarter of the chord away (a side
//   left out): named by the step from its last point to the edge;
// - a first or last point away from the trailing edge (one side only, a
//   table cut short, a contour that starts at the nose);
// - points that go round the nose more than once (a table written twice);
// - a contour that crosses itself (a side mirrored, a figure eight), named
//   by the lines of the two stretches that cross and where along the chord;
//   sides that touch within the last 2 % of the chord, as a thin trailing
//   edge rounded to few digits may, are no crossing, unless an end lies
//   across the other side's end by 1 % of the chord or more;
// - a contour that goes to the nose and back over the same side;
// - a contour that runs back along itself (lines written again), touching
//   without crossing, named as a crossing is.
// The last five are certain: judged on the points as written before any
// question (Airfoil_Contour_Judgement), so that lines off the contour that
// make one of them are named first and the fault after them, as what the
// points written so are. A repeated point counts once. Real sections pass:
// thin and thick ones, reflexed and cusped ones, blunt trailing edges (also
// written as a row of points), a tab run out straight to the edge, coarse
// tables of a few dozen points whose sharp noses and trailing edges lie
// beyond their neighbours, tables that leave a few stations out, tables of
// up to 100 000 points, rounded to four digits. A coarse table tells less:
// between points some percent of the chord apart the check cannot tell a
// point moved by less than an eighth of that spacing from one where the
// section runs.

#include <QList>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>

// Why the points are no airfoil; empty when they are one. lines holds the
// line of the file each point comes from (empty, or one per point); a
// refusal about one point names its line.
QString Airfoil_Contour_Refusal(const QPolygonF& points, const QList<int>& lines = {});

// The same with how it was judged: byShape is true when the refusal rests
// on the shape of the points alone (points off the curve the others make,
// a step, a side that stops short), which a person may overrule for a
// sound but unusual section; false for a refusal that is certain (too few
// points, one straight line, points far outside the rest, a crossing, a
// contour cut short or written twice), whatever lines off the contour it
// names as well.
struct ContourJudgement {
    QString refusal;
    bool byShape = false;
};
ContourJudgement Airfoil_Contour_Judgement(const QPolygonF& points, const QList<int>& lines = {});

// The middle of a set of points: their x and y from the tenth to the
// ninetieth in order, so that one or two stray points do not widen it.
struct MiddleBox {
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;

    static MiddleBox Of(const QPolygonF& points);
    // The same from the quarter to the three quarters: the middle half.
    static MiddleBox Quartiles(const QPolygonF& points);
    // The larger of its width and its height.
    double Size() const { return std::max(xhi - xlo, yhi - ylo); }
    // How far q lies from the box; 0 within it.
    double Distance(const QPointF& q) const
    {
        return std::hypot(std::max({xlo - q.x(), 0.0, q.x() - xhi}), std::max({ylo - q.y(), 0.0, q.y() - yhi}));
    }
    // True when q lies farther from the box than the box is large: where no
    // point of an airfoil lies, however its table is written. False when the
    // box has no extent.
    bool Far_Outside(const QPointF& q) const;

private:
    static MiddleBox Between(const QPolygonF& points, double from, double to);
};
