#pragma once

// The airfoil drawing frame. The line positions editor, the line morphing
// editor, the airfoil import dialog and the two side views of the centre
// rib all draw an airfoil of chord 1 in one frame: a point (x, y) of the
// airfoil stands at (40 + 560 x, -560 y), the leading edge at x = 40 and y
// growing downward, as on the screen. The row markers the user places on
// the centre airfoil are stored in the project in this frame (rowMarkers)
// and the line rows are found from them, so the frame is part of the file
// format: a different leading edge or scale here would move every marker
// of every saved project. It is written here once for that reason.
//
// The arithmetic is that of the programs that wrote those projects (the
// scale first, then the leading edge): a marker stands on an airfoil
// vertex, and the row found from it depends on the last bit of that sum.

#include <QPointF>
#include <QPolygonF>

namespace airfoilframe {

inline constexpr double kLeadingEdge = 40.0; // x of the leading edge
inline constexpr double kChord = 560.0;      // frame units of a chord of 1

} // namespace airfoilframe

// An airfoil point (chord 1) in the frame, and a whole airfoil.
inline QPointF Airfoil_To_Frame(QPointF p)
{
    return QPointF(airfoilframe::kLeadingEdge + airfoilframe::kChord * p.x(), -airfoilframe::kChord * p.y());
}
QPolygonF Airfoil_To_Frame(const QPolygonF& airfoil);

// A frame point as an airfoil point (chord 1): the inverse of
// Airfoil_To_Frame.
inline QPointF Frame_To_Airfoil(QPointF p)
{
    return QPointF((p.x() - airfoilframe::kLeadingEdge) / airfoilframe::kChord, -p.y() / airfoilframe::kChord);
}

// The point of `airfoil` under the frame point p: the first segment i whose
// frame x range holds p.x, searched on the lower side ('D': x rising from
// the nose) or on the upper side (any other letter: x falling), gives
// (p.x, -560 y_i); an x beyond +-1000 counts as 0, a y beyond +-500 as 0.
// *index (when given) receives i, or -1 when no segment holds p.x; the
// point is then (0, 0). Reads only its arguments.
QPointF Near_Frame_Point(QPointF p, char side, const QPolygonF& airfoil, int* index = nullptr);

// The segment index Near_Frame_Point finds for p, or -1.
int Find_Frame_Index(QPointF p, char side, const QPolygonF& airfoil);
