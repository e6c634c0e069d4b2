#pragma once

// Where the labels stand that have no room on their piece: beside it. A
// cutter takes the pieces off the sheet by the words written on them, so a
// label off its piece must be read as that piece's and no other's: it stands
// a clearance off the piece as it is cut, not off the box around it (a thin
// piece lying aslant leaves the corners of its box far from its cloth). The
// layout then keeps every other piece a gap away from it (piecelayout.h:
// a piece's extent holds its labels' boxes).
//
// The labels stand along the sheet, one after the other, each on a side of
// the piece (below, above, left or right of it, at least half along it),
// off everything the piece holds and off the labels placed before it: on
// the side its writer's wish lies towards (the outer quarter of the piece's
// bounds that way: "to center" at the end of a strap stands beyond that
// end), else on the side where it comes nearest to the wish; along the side
// centred on the wish as far as the piece allows. A place that the labels
// before push further off the piece is taken only where every place is; the
// label then stands as little further off as it can.
//
// The box holds as much as any font needs, one height per letter; a CAD
// reader's letters take less, and the words keep to one end of the box. That
// end is the one towards the piece: the right end of a label left of it, the
// left end of one right of it; below or above it, the end of the half where
// the piece comes nearest (the left end where that is the left half or the
// whole stretch). So the words stand by their own piece in any font whose
// letters take at least half a height each.

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

struct BesideLabel {
    QSizeF size;  // of its box, plan units
    QPointF near; // where its writer wished it, plan units
};

struct BesidePlace {
    QRectF box; // plan units
    // The end of the box (along the sheet's x) the words keep to: Qt::AlignLeft
    // or Qt::AlignRight.
    Qt::Alignment align = Qt::AlignLeft;
};

// The labels' places (plan units, y up the sheet: "below" is towards smaller
// y), in order. `cut` is the line the piece is cut along, by whose bounds
// the wishes are read; `holds` what else the piece draws (its sewing line,
// holes, marks), which the labels keep off too; every shape is read as
// closed. `clearance` is in plan units. A piece without shapes stands for
// the point at the origin.
QList<BesidePlace> Place_Beside(const QPolygonF& cut, const QList<QPolygonF>& holds, const QList<BesideLabel>& labels,
                               double clearance);
