#pragma once

// Where on a piece a label's box may lie, known before a place is tried.
//
// A label's place is searched on a grid over its piece, nearest first, and
// where a box of its size fits nowhere every place of the grid is asked
// before that is known; most of those places stick out of the piece. This
// value cuts the piece by rows across the label's lines, a fixed step apart,
// and keeps on each row the spans that lie inside the outline and off every
// shape the labels keep off. A box that lies inside the outline and touches
// no shape has its width within one span on every row it covers. So a place
// whose box has not is no place for the label, and a size for which no run
// of rows has a span long enough fits nowhere on the piece.
//
// The answers err one way only: "may hold" for a place that does not fit
// costs nothing but the asking of it; a place that fits is never refused.
// The spans are widened by a hair against rounding, and a shape that the
// places' test never meets (one without width or height: its bounding box
// meets no box) is not kept off.

#include <QPointF>
#include <QPolygonF>

#include <vector>

class LabelRows
{
public:
    // `outline` is the piece (odd-even inside), `shapes` what the labels
    // keep off; both closed or not (a polygon is read as closed). `angle`
    // is the labels' direction (degrees, counter-clockwise), `scale` the
    // millimetres per plan unit, `step` the millimetres between rows.
    LabelRows(const QPolygonF& outline, const std::vector<const QPolygonF*>& shapes, int angle, double scale,
              double step);

    // A plan point in the labels' frame, mm: along their lines, and up
    // their letters.
    QPointF frameOf(QPointF p) const;

    // Whether the box [u0, u1] x [v0, v1] (the labels' frame, mm) may lie
    // inside the outline and off the shapes.
    bool mayHold(double u0, double u1, double v0, double v1) const;

    // Whether a box of `width` x `height` mm, upright in the labels' frame,
    // may lie somewhere inside the outline and off the shapes.
    bool mayHoldSomewhere(double width, double height) const;

private:
    struct Span {
        double from, to;
    };
    // Cuts the rows laid through the outline by its edges and the shapes'.
    class Cutter;

    void frame(const QPolygonF& polygon, std::vector<QPointF>* out) const;
    // Lays the rows from the lowest point of the framed outline to its
    // highest; false when it has no height.
    bool layRows(const std::vector<QPointF>& framed);
    // The rows (by index) certainly within [v0, v1].
    bool rowsWithin(double v0, double v1, int* first, int* last) const;
    bool rowHolds(int row, double u0, double u1) const;

    double cosA = 1, sinA = 0, scale = 1;
    double vLow = 0, step = 1;
    double hair = 0;
    int rows = 0;
    std::vector<double> heights; // of each row, mm
    std::vector<int> rowStart;   // the spans of row k: spans[rowStart[k] .. rowStart[k + 1])
    std::vector<Span> spans;     // each row's by their start
};
