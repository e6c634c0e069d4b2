#include "patterns/ribsheet.h"

#include "core/airfoil.h"
#include "core/parastruct.h"
#include "patterns/controlmarks.h"
#include "patterns/holeclearance.h"
#include "patterns/patternsheet.h"
#include "patterns/piecelabels.h"
#include "patterns/piecelayout.h"
#include "patterns/ribseams.h"
#include "geom/ribunfold.h"
#include "geom/sheet.h"
#include "structure/crossports.h"
#include "structure/holefun.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>

namespace {

constexpr double kRightAngle = 1.5707963265;
constexpr double kMirroredTurn = 2.094395102;

// A rib whose front-view angle passes the right angle has turned past the
// horizontal: its flat outline is mirrored and runs counter-clockwise.
bool mirrored(const ParaStruct* d, int r)
{
    return d->ribAngle[r] > kRightAngle;
}

} // namespace

void Acad_FoilHoles(PieceSheet* out, const ParaStruct& design, HoleLayout* layout, int r, int x, int y,
                    const QString& layer, int ribType, const QPolygonF& outline, const QList<QPolygonF>& marks)
{
    if (r >= design.lastRib || ribType > 1 || ribType < 0 || outline.size() < 3)
        return;
    // The hole zone lies inside the outline: to the right of a clockwise
    // outline, to the left of a mirrored one.
    const double off = design.MmToScreen(design.holeEdgeFactor);
    QPolygonF W = Poly_Off(mirrored(&design, r) ? off : -off, outline);
    W = Poly_Uncross(W);
    W = Interpolated_poly(outline.size(), &W);
    if (W.size() < 3)
        return;
    Set_Triang_Index_Values2(design, r, outline, W, layout);
    Reset_baseTri_Array(design, W, ribType, false, layout);
    Calc_current_grup_all_tribase(design, ribType, layout);
    QList<QPolygonF> holes;
    for (int k = 0; k <= 10; ++k)
        holes += Create_div_Triangles(&design, layout->baseTriangles[k], false);
    for (QPolygonF& hole : holes)
        hole.translate(x, y);
    holes = Holes_Clear_Of_Seams(holes, outline.translated(x, y), marks,
                                 design.MmToScreen(kHoleSeamClearanceMm),
                                 design.MmToScreen(kHoleMarkClearanceMm));
    for (const QPolygonF& hole : std::as_const(holes))
        out->loop(hole, layer, 1, true);
}

PieceSheet Rib_Sheet(const PatternSheet& sheet)
{
    const ParaStruct& design = *sheet.design;
    PieceSheet out(design.dxfScale);
    // The hole layout of one rib starts where the rib before left it.
    HoleLayout layout = Hole_Layout_Of(design);
    QFont font = sheet.font;
    font.setFamily(QStringLiteral("Times"));
    font.setPixelSize(5);
    const int height = out.textHeight(font);
    const double allowance = design.MmToScreen(design.seamAllowance[0]);
    const bool wideSpacing = sheet.options.wideSpacing;

    const int first = design.centreRib ? 0 : design.firstRib;
    const int last = std::min(design.lastRib, kRibSlots - 1);
    const bool rod1 = is_rodUP(&design);
    const bool rod2 = is_rodDW(&design);
    // Each rib is drawn where it lies by itself, then put beside the one
    // before.
    QList<PieceSheet> ribs;
    QList<QRectF> extents;
    // The unfolded shapes of the rib being laid out.
    QPolygonF ribOutline, ribControls, ribMylar, ribRod1, ribRod1Controls, ribRod2, ribRod2Controls;
    QPolygon ribControlSides;
    for (int r = first; r <= last; ++r) {
        // A rib without airfoil has nothing to lay out (and must not take the
        // shapes of the rib before it).
        if (design.noseIndex[r] <= 0)
            continue;
        Unfold_AirFoil(&design, r, &ribOutline, &ribControls, &ribControlSides, &ribMylar, &ribRod1,
                       &ribRod1Controls, &ribRod2, &ribRod2Controls);
        // Without its extents the mylar collapses onto the nose point: there
        // is nothing to cut.
        const QRectF mylarBox = ribMylar.boundingRect();
        const bool hasMylar = mylarBox.width() > 0 || mylarBox.height() > 0;

        const double a = mirrored(&design, r) ? kMirroredTurn : kRightAngle;
        const QPointF c = ribOutline.first();
        for (QPolygonF* p :
             {&ribOutline, &ribControls, &ribMylar, &ribRod1, &ribRod1Controls, &ribRod2, &ribRod2Controls})
            *p = Rotate_Poly(a, c, *p);

        const QString label = QStringLiteral("RIB.%1").arg(r);
        PieceSheet piece(out.scale());
        if (wideSpacing)
            piece.loop(ribOutline, label + QStringLiteral(".saw"), 3, true);
        // What lies on the rib (its marks, mylar and rods, then after its cut
        // line its vent holes) is drawn first aside, so that the label can
        // keep off all of it; it goes into the sheet after the label, in its
        // order.
        const double d = mirrored(&design, r) ? -allowance : allowance;
        const QPolygonF cut = Airfoil_ubermuss(d, ribOutline);
        PieceSheet onRib(out.scale());
        if (design.isLoadedRib(r))
            Sheet_Marks2(&onRib, &design, ribControls, ribControlSides, label);
        Sheet_Marks(&onRib, &design, ribControls, 12, label);
        const QList<QPolygonF> marks = Sheet_Shapes(onRib);
        if (hasMylar)
            onRib.loop(ribMylar, label + QStringLiteral(".milar"), 2, true);
        auto rod = [&](const QPolygonF& path, const QPolygonF& marks, const QString& suffix) {
            Sheet_Marks(&onRib, &design, marks, 3, label + suffix);
            if (wideSpacing)
                onRib.loop(path, label + QStringLiteral(".rod.saw"), 2, true);
            onRib.loop(Rod_ubermuss(allowance, path), label + suffix, 2, true);
        };
        if (rod1)
            rod(ribRod1, ribRod1Controls, QStringLiteral(".rod_1"));
        if (rod2)
            rod(ribRod2, ribRod2Controls, QStringLiteral(".rod_2"));
        PieceSheet holes(out.scale());
        Acad_FoilHoles(&holes, design, &layout, r, 0, 0, label, design.diagTableD1[r].ribType, ribOutline, marks);
        // The label runs down from the trailing edge where the rib is thick
        // enough there, else where it fits; inside the sewing line, since
        // the band between it and the cut line goes into the seam.
        const QPointF p = ribOutline.first();
        QPolygonF whole = ribOutline;
        if (whole.size() > 2 && whole.first() != whole.last())
            whole.append(whole.first());
        const LabelWish wish{label, p, -90, whole.boundingRect().center()};
        Draw_Piece_Labels(&piece, Place_Piece_Labels(whole, Sheet_Shapes(onRib) + Sheet_Shapes(holes), {wish}, height,
                                                     out.scale(), cut),
                          label, font, height, sheet.labelsBeside);
        piece.append(onRib);
        piece.cutLine(cut, label, 1, true, allowance);
        piece.append(holes);
        ribs.append(piece);
        extents.append(Piece_Extent(piece));
    }
    const QList<QPointF> offsets = Lay_Out_Row(extents, Piece_Gap(out.scale(), wideSpacing));
    for (int i = 0; i < ribs.size(); ++i)
        out.append(std::move(ribs[i]), offsets.at(i));
    return out;
}
