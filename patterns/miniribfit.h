#pragma once

// Mini-ribs cut to fit the panels they are sewn to. A mini-rib is sewn
// along the middle of its cell's panel, notch to notch, so each of its sewn
// edges must be as long as the panel's mid-line between the same airfoil
// points. Its shape is the cell's section halfway between the two ribs (the
// mean of the two rib curves) laid flat in the plane across the cell: a
// cell that is tilted leans its ribs, and measured in any other plane the
// section would grow with the lean. (The inflated cell's middle row, which
// the airfoil library unfolds for a rear mini-rib, bulges as far as the
// billow of a free cell, more than the cloth between two notches can reach
// on a wide cell; a mini-rib holds the cloth at its section.) The section is
// not the cloth's length: the developed panel is laid out from its rib
// edges with the cloth's oversize. So each stretch of the cut mini-rib
// between two notches is the section's stretch scaled to the panel's length
// there: its steps keep the section's directions and proportions. The edge
// a rear mini-rib is not sewn along (the cavity across the cell) is drawn
// anew between the two ends, as the airfoil library draws it.

class ParaStruct;
class QPolygonF;
struct MiniRibFlat;

// The cell's rear (front) mini-rib as the airfoil library unfolds it, laid
// out again as it is cut: its sewn sides the section of the cell laid flat
// in the plane across the cell, each stretch between two notches as long as
// the mid-line of the cell's developed panel there (one point per airfoil
// index, as the panel sheet sews it on). The
// same structure: the rear outline's points stand for the same airfoil
// indexes, the marks for the same control points. Left as it is when the
// mid-line does not hold every airfoil point, the mini-rib is empty or the
// fit comes to a point that is not a number.
MiniRibFlat Fit_Rear_MiniRib(const ParaStruct& design, int cell, const MiniRibFlat& rear, const QPolygonF& midLine);
MiniRibFlat Fit_Front_MiniRib(const ParaStruct& design, int cell, const MiniRibFlat& front,
                              const QPolygonF& midLine);
