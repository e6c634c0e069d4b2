#include "patterns/minisheet.h"

#include "core/airfoil.h"
#include "airfoils/foilunfold.h"
#include "core/parastruct.h"
#include "patterns/cellstrip.h"
#include "patterns/controlmarks.h"
#include "patterns/holeclearance.h"
#include "patterns/miniribfit.h"
#include "patterns/patterngeom.h"
#include "patterns/patternsheet.h"
#include "patterns/piecelabels.h"
#include "patterns/piecelayout.h"
#include "patterns/polygoninside.h"
#include "patterns/ribseams.h"
#include "geom/ribunfold.h"
#include "geom/sheet.h"
#include "structure/crossports.h"
#include "structure/holefun.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QFont labelFont(const PatternSheet& sheet)
{
    QFont font = sheet.font;
    font.setFamily(QStringLiteral("Times"));
    font.setPixelSize(5);
    return font;
}

// Index of the leading edge: the point of smallest x, the first of equal
// ones; any number of points (a mini-rib outline is no standard airfoil).
int leadingEdgeIndex(const QPolygonF& p)
{
    int at = 0;
    for (int i = 1; i < p.size(); ++i)
        if (p.at(i).x() < p.at(at).x())
            at = i;
    return at;
}

// The holes of the working trapezoids 8 .. 15 of hole group g laid out on
// the rib outline.
QList<QPolygonF> trapezoidHoles(const ParaStruct& design, HoleLayout* layout, const QPolygonF& ribOutline, int g)
{
    Set_Trap_Index_Values23(design, ribOutline, layout);
    Reset_baseTrap_Array(design, ribOutline, g, false, layout);
    Calc_current_grup_all_trap(g, layout);
    QList<QPolygonF> holes;
    for (int k = 8; k < 16; ++k)
        holes += Create_div_Trapez(&design, layout->baseTraps[k], false);
    return holes;
}

// The holes that lie wholly inside the mini-rib, kept clear of its sewing
// line and its marks (shrunk or left out, holeclearance.h).
QList<QPolygonF> drawHolesInside(PieceSheet* out, const ParaStruct& design, const QList<QPolygonF>& holes,
                                 const QPolygonF& mini, double dx, int x, int y, const QString& label,
                                 const QList<QPolygonF>& marks)
{
    // Every corner of every hole is asked whether it lies inside.
    const PolygonInside within(mini);
    auto contained = [&within](const QPolygonF& h) {
        for (const QPointF& p : h)
            if (!within.containsOddEven(p))
                return false;
        return true;
    };
    QList<QPolygonF> inside;
    for (const QPolygonF& h : holes)
        if (contained(h.translated(dx, 0)))
            inside.append(h.translated(x + dx, y));
    const QList<QPolygonF> drawn =
        Holes_Clear_Of_Seams(inside, mini.translated(x, y), marks, design.MmToScreen(kHoleSeamClearanceMm),
                             design.MmToScreen(kHoleMarkClearanceMm));
    for (const QPolygonF& h : drawn)
        out->loop(h, label, 1, true);
    return drawn;
}

// The label of a mini-rib where the writer puts it when it fits there, else
// as near to the middle of the piece as it fits, clear of the vent holes.
// It stays inside the sewing line (the outline, closed across the open end
// of a front mini-rib, which is sewn too): the band between it and the cut
// line goes into the seam, where a label would be sewn over. One without
// room there stands beside the cut line.
void drawLabel(PieceSheet* out, const QPolygonF& seam, const QPolygonF& cut, const QList<QPolygonF>& keepOff,
               QPointF at, const QString& label, const QFont& font, int height, QStringList* beside)
{
    QPolygonF sewn = seam;
    if (sewn.size() > 2 && sewn.first() != sewn.last())
        sewn.append(sewn.first());
    const LabelWish wish{label, at, 0, sewn.boundingRect().center()};
    Draw_Piece_Labels(out, Place_Piece_Labels(sewn, keepOff, {wish}, height, out->scale(), cut), label, font,
                      height, beside);
}

bool designLoaded(const ParaStruct* d)
{
    return !d->ribAirfoils[0].isEmpty();
}

// The mid-line of the cell's developed panel, where its mini-ribs are sewn
// on (the panel sheet draws their seams along it).
QPolygonF panelMidLine(const ParaStruct& design, int cell, CellStrips* strips)
{
    if (strips)
        return strips->strip(cell).midLine;
    UnFolder strip;
    Unfold_ZERO_Longpattern(design, cell, &strip);
    return strip.midLine;
}

} // namespace

bool Setup_FrontFoilPattern(const ParaStruct& design, int cell, MiniRibFlat* front, CellStrips* strips)
{
    if (!designLoaded(&design))
        return false;
    QList<QVector3D> list;
    *front =
        Fit_Front_MiniRib(design, cell, unfold_FrontFoil(design, cell, &list), panelMidLine(design, cell, strips));
    return true;
}

bool Setup_RearFoilPattern(const ParaStruct& design, int cell, MiniRibFlat* rear, CellStrips* strips)
{
    if (design.ribAirfoils[1].isEmpty())
        return false;
    QList<QVector3D> list;
    const MiniRibFlat section = unfold_RearFoil(design, cell, &list);
    *rear = section.outline.isEmpty()
                ? section
                : Fit_Rear_MiniRib(design, cell, section, panelMidLine(design, cell, strips));
    return true;
}

double deltaNose(const QPolygonF* rib, const QPolygonF* mini)
{
    if (rib->isEmpty() || mini->isEmpty())
        return 0.0;
    return mini->at(leadingEdgeIndex(*mini)).x() - rib->at(leadingEdgeIndex(*rib)).x();
}

double deltaTail(const QPolygonF& rib, const QPolygonF& mini)
{
    if (rib.isEmpty() || mini.isEmpty())
        return 0.0;
    return rib.first().x() - mini.first().x();
}

QList<QPolygonF> Acad_Front_FoilHoles(PieceSheet* out, const ParaStruct& design, HoleLayout* layout,
                                      const QPolygonF& ribOutline, const QPolygonF& frontFoil, int x, int y,
                                      const QString& label, const QList<QPolygonF>& marks)
{
    if (ribOutline.isEmpty() || frontFoil.isEmpty())
        return {};
    const QList<QPolygonF> holes = trapezoidHoles(design, layout, ribOutline, 2);
    return drawHolesInside(out, design, holes, frontFoil, deltaNose(&ribOutline, &frontFoil), x, y, label, marks);
}

QList<QPolygonF> Acad_Rear_FoilHoles(PieceSheet* out, const ParaStruct& design, HoleLayout* layout,
                                     const QPolygonF& ribOutline, const QPolygonF& rearFoil, int x, int y,
                                     const QString& label, const QList<QPolygonF>& marks)
{
    if (ribOutline.isEmpty() || rearFoil.isEmpty())
        return {};
    const QList<QPolygonF> holes = trapezoidHoles(design, layout, ribOutline, 3);
    // The rib's layout moves onto the mini-rib by the difference of their
    // trailing edges: the mini-rib's less the rib's.
    return drawHolesInside(out, design, holes, rearFoil, -deltaTail(ribOutline, rearFoil), x, y, label, marks);
}

namespace {

// What a front and a rear mini-rib sheet do each their own way: which cells
// carry one, how a piece is built and cut, where its holes and its label go.
struct MiniRibEnd {
    const char* labelPattern;   // with the cell's two ribs
    bool (ParaStruct::*enabled)[kStructSlots];
    int tipCellsWithout;        // the last cells of the half wing that never carry one
    bool (*setup)(const ParaStruct& design, int cell, MiniRibFlat* piece, CellStrips* strips);
    int fewestPoints;           // an outline with fewer is left out, with the note
    const char* missingNote;
    QPolygonF (*cut)(const MiniRibFlat& piece, double allowance);
    QList<QPolygonF> (*holes)(PieceSheet* out, const ParaStruct& design, HoleLayout* layout,
                              const QPolygonF& ribOutline, const QPolygonF& piece, int x, int y,
                              const QString& label, const QList<QPolygonF>& marks);
    QPointF (*labelAt)(const QPolygonF& outline);
};

// A front mini-rib is an arc around the nose: a single point has no extent.
const MiniRibEnd kFrontEnd{
    "frontf.%1.%2", &ParaStruct::frontRibEnabled, 0, &Setup_FrontFoilPattern,
    2, "%1: the front mini-rib has no extent around the nose",
    [](const MiniRibFlat& piece, double allowance) { return Front_Airfoil_ubermuss(allowance, piece.outline); },
    &Acad_Front_FoilHoles, &Txt_minx_center,
};

// A rear mini-rib the cell cannot have (no rear points) is left out; the
// other cells are still drawn.
const MiniRibEnd kRearEnd{
    "Rear.%1.%2", &ParaStruct::rearRibEnabled, 1, &Setup_RearFoilPattern,
    1, "%1: the cell has no rear part for its rear mini-rib",
    [](const MiniRibFlat& piece, double allowance) { return Rear_Airfoil_ubermuss(piece, allowance, piece.outline); },
    &Acad_Rear_FoilHoles, &Txt_maxx_center,
};

PieceSheet miniRibSheet(const PatternSheet& sheet, const MiniRibEnd& end)
{
    const ParaStruct& design = *sheet.design;
    PieceSheet out(design.dxfScale);
    const QFont font = labelFont(sheet);
    if (!designLoaded(&design))
        return out;
    // The hole layout of one mini-rib starts where the one before left it.
    HoleLayout layout = Hole_Layout_Of(design);
    const int height = out.textHeight(font);
    const double allowance = design.MmToScreen(design.seamAllowance[0]);
    RibUnfolding rib;
    // Each mini-rib is drawn where it lies by itself, then put beside the one
    // before.
    QList<PieceSheet> pieces;
    QList<QRectF> extents;
    const int last = std::min(design.lastRib, kStructSlots - 1);
    for (int i = 1; i < last - end.tipCellsWithout; ++i) {
        if (!(design.*end.enabled)[i])
            continue;
        const QString label = QString::fromLatin1(end.labelPattern).arg(i).arg(i + 1);
        Unfold_AirFoil(&design, i, &rib);
        MiniRibFlat mini;
        end.setup(design, i, &mini, sheet.strips);
        const QPolygonF& P = mini.outline;
        if (P.size() < end.fewestPoints) {
            Sheet_Note(sheet, QString::fromLatin1(end.missingNote).arg(label));
            continue;
        }
        PieceSheet piece(out.scale());
        if (sheet.options.wideSpacing)
            piece.polyline(P, label, 3);
        PieceSheet marks(out.scale());
        Sheet_Marks(&marks, &design, mini.marks, 12, label);
        piece.append(marks);
        const QPolygonF cut = end.cut(mini, allowance);
        piece.cutLine(cut, label, 1, false, allowance);
        const QList<QPolygonF> holes =
            end.holes(&piece, design, &layout, rib.outline, P, 0, 0, label, Sheet_Shapes(marks));
        drawLabel(&piece, P, cut, holes + Sheet_Shapes(marks), end.labelAt(P), label, font, height,
                  sheet.labelsBeside);
        pieces.append(piece);
        extents.append(Piece_Extent(piece));
    }
    const QList<QPointF> offsets = Lay_Out_Row(extents, Piece_Gap(out.scale(), sheet.options.wideSpacing));
    for (int i = 0; i < pieces.size(); ++i)
        out.append(std::move(pieces[i]), offsets.at(i));
    return out;
}

} // namespace

PieceSheet FrontMiniRib_Sheet(const PatternSheet& sheet)
{
    return miniRibSheet(sheet, kFrontEnd);
}

PieceSheet RearMiniRib_Sheet(const PatternSheet& sheet)
{
    return miniRibSheet(sheet, kRearEnd);
}
