/*
 * Builds what the cross ports manager draws for one group: a rib's inner outline, the holes of the
 * layout's working shapes and the solid share of the rib. Groups 0 and 1 use eleven triangle slots
 * and groups 2 and 3 sixteen trapezoid slots. Any other group has no slots, so its hole list is
 * empty and its hit test gives -1. The hit test and the outline functions serve either the
 * design's stored shapes or a layout's, through the same two helpers.
 */
#include "structure/crossportview.h"

#include "core/airfoil.h"
#include "core/parastruct.h"
#include "structure/crossports.h"
#include "structure/holefun.h"

namespace {

constexpr int kTriangleSlots = 11;
constexpr int kTrapSlots = 16;

bool validGroup(int group)
{
    return group >= 0 && group < 4;
}

} // namespace

bool Cross_Port_Triangles(int group)
{
    return group == 0 || group == 1;
}

int Cross_Port_Shape_Count(int group)
{
    if (!validGroup(group))
        return 0;
    return Cross_Port_Triangles(group) ? kTriangleSlots : kTrapSlots;
}

QPolygonF Cross_Port_Inner_Outline(const ParaStruct* d, int rib, double scale)
{
    if (rib < 0 || rib >= kAirfoilSlots || d->ribAirfoils[rib].isEmpty() || !(scale > 0))
        return {};
    const QPolygonF& foil = d->ribAirfoils[rib];
    // Divided by scale because Poly_Off works on the chord-1 airfoil before init_Work_Airfoil
    // scales it: 20 plan units at scale 400 become 0.05 of the chord, which is 20 drawing units
    // again after scaling.
    const double offset = d->MmToScreen(d->holeEdgeFactor) / scale;
    QPolygonF inner = Poly_Uncross(init_Work_Airfoil(Poly_Off(offset, foil), scale));
    return Interpolated_poly(int(foil.size()), &inner);
}

QList<QPolygonF> Cross_Port_Group_Holes(const ParaStruct* d, const HoleLayout& layout, int group)
{
    QList<QPolygonF> holes;
    const int n = Cross_Port_Shape_Count(group);
    for (int i = 0; i < n; ++i) {
        if (Cross_Port_Triangles(group))
            holes += Create_div_Triangles(d, layout.baseTriangles[i], false);
        else
            holes += Create_div_Trapez(d, layout.baseTraps[i], false);
    }
    return holes;
}

namespace {

QPolygonF shapeOutline(const CrossPorts (&groups)[kCrossPortGroups], int group, int slot)
{
    // Built from the corners, not from the stored outline, so it follows the corners even before
    // that outline is rebuilt.
    if (slot < 0 || slot >= Cross_Port_Shape_Count(group))
        return {};
    if (Cross_Port_Triangles(group)) {
        const Triang& t = groups[group].triangles[slot];
        return QPolygonF({t.corner[0], t.corner[1], t.corner[2]});
    }
    const Trap& t = groups[group].traps[slot];
    return QPolygonF({t.corner[0], t.corner[1], t.corner[2], t.corner[3]});
}

int shapeAt(const CrossPorts (&groups)[kCrossPortGroups], int group, QPointF p)
{
    const int n = Cross_Port_Shape_Count(group);
    for (int i = 0; i < n; ++i)
        if (shapeOutline(groups, group, i).containsPoint(p, Qt::OddEvenFill))
            return i;
    return -1;
}

} // namespace

QPolygonF Cross_Port_Shape_Outline(const ParaStruct* d, int group, int slot)
{
    return shapeOutline(d->crossPorts, group, slot);
}

QPolygonF Cross_Port_Shape_Outline(const HoleLayout& layout, int group, int slot)
{
    return shapeOutline(layout.crossPorts, group, slot);
}

int Cross_Port_Shape_At(const ParaStruct* d, int group, QPointF p)
{
    return shapeAt(d->crossPorts, group, p);
}

int Cross_Port_Shape_At(const HoleLayout& layout, int group, QPointF p)
{
    return shapeAt(layout.crossPorts, group, p);
}

double Solid_Area_Percent(const QPolygonF& foil, const QList<QPolygonF>& holes)
{
    const double foilArea = poly_area(int(foil.size()), foil);
    if (foilArea == 0)
        return 0;
    double holesArea = 0;
    for (const QPolygonF& h : holes)
        holesArea += poly_area(int(h.size()), h);
    // A rib area of 200 with holes of 50 in all gives 75; holes larger in total than the rib give
    // a negative value.
    return 100 * (foilArea - holesArea) / foilArea;
}
