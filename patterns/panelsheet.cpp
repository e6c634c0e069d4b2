/*
 * Builds the panel sheet. For each cell, the panel pieces are cut from the cell's developed strip
 * and drawn one by one, then stacked into a column per cell by the shared layout. Each piece gets
 * its marks, its mini-rib controls, a sewing line, a cut line and a placed label.
 * Acad_longpatt_output does the per-piece drawing: it calls RightPartPolyMirror for a mirrored
 * centre cell and Acad_TextPos to find where the label wants to sit, and f_txt_alpha turns an edge
 * direction into the label's angle. The strips come from the caller's sheet when it shares them;
 * otherwise they are developed here, once for the whole sheet.
 */
#include "patterns/panelsheet.h"

#include "airfoils/foilunfold.h"
#include "geom/designcurves.h"
#include "patterns/miniribmarks.h"
#include "patterns/controlmarks.h"
#include "core/geomconst.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "core/checkedint.h"
#include "patterns/cellstrip.h"
#include "patterns/panelmanager.h"
#include "patterns/patterngeom.h"
#include "patterns/patternsheet.h"
#include "patterns/piecelabels.h"
#include "patterns/piecelayout.h"
#include "patterns/polygoninside.h"
#include "patterns/seamallowance.h"
#include "geom/sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>

PieceSheet Panel_Sheet(const PatternSheet& sheet)
{
    const ParaStruct& design = *sheet.design;
    PieceSheet out(design.dxfScale);
    // Labels use a bold 7-pixel copy of the sheet's font, so the caller's font is left as it was.
    QFont font = sheet.font;
    font.setWeight(QFont::Bold);
    font.setPixelSize(7);
    QList<Spline> lines;
    RecreateSplineList(&design, &lines);
    QList<WholePoly> pieces;
    CellStrips own(design);
    // A strip set is built on every call, but it is used only when the sheet carries none.
    CellStrips& strips = sheet.strips ? *sheet.strips : own;
    // A column per cell; the pieces of a cell keep their order along it.
    QList<PieceSheet> drawn;
    QList<PieceSlot> places;
    for (int cell = 0; cell < design.lastRib; ++cell) {
        const UnFolder& strip = strips.strip(cell);
        Longpattern_Manager(design, cell, strip, &lines, sheet.options.lineSegments, &pieces);
        for (const PieceSheet& piece : Acad_longpatt_output(design, cell, pieces, strip, font, sheet.labelsBeside)) {
            drawn.append(piece);
            // Every piece is given row 0 of its cell's column and its own extent. The offsets
            // below are read index for index against drawn, so the layout must return one offset
            // per slot, in slot order.
            places.append(PieceSlot{cell, 0, Piece_Extent(piece)});
        }
    }
    const QList<QPointF> offsets = Lay_Out_Columns(places, Piece_Gap(out.scale(), sheet.options.wideSpacing));
    for (int i = 0; i < drawn.size(); ++i)
        out.append(std::move(drawn[i]), offsets.at(i));
    return out;
}

QList<PieceSheet> Acad_longpatt_output(const ParaStruct& design, int cell, const QList<WholePoly>& pieces,
                                       const UnFolder& strip, const QFont& font, QStringList* labelsBeside)
{
    QList<PieceSheet> drawn;
    // This is the corner count handed to Sheet_Marks for rib marks. It starts at 16, becomes 3 at
    // the first Lw piece, and stays 3 for every later piece of the cell.
    int sides = 16;
    // Only the first cell, and only in a design with a centre cell, is mirrored about its strip's
    // mid-line.
    const bool mirror = cell == 0 && design.centreCell;
    // The mini-ribs of this cell, for the marks below.
    QList<QVector3D> miniRib;
    MiniRibFlat rear;
    // Rear mini-rib controls are unfolded only when design.ribAirfoils[1] holds an airfoil;
    // otherwise rear stays default-built and is passed on as such.
    if (!design.ribAirfoils[1].isEmpty())
        rear = unfold_RearFoil(design, cell, &miniRib);

    QString label;
    int n = 0;
    // State carried from piece to piece: n numbers the Up and Lw pieces, and the seen flags decide
    // when it restarts. For example, pieces Up, Up, VN, Lw, Lw in cell 3 are labelled Up.3.0,
    // Up.3.1, VN.3, Lw.3.0, Lw.3.1.
    bool upSeen = false, vnSeen = false, lwSeen = false;
    QPointF position;
    int angle = 0;
    FinalPart fp;
    for (WholePoly piece : pieces) {
        // A piece without an outline gets no sheet, so drawn can be shorter than pieces.
        if (piece.outline.isEmpty())
            continue;
        Setup_One_FinalPart(&design, cell, &piece, &fp);
        if (mirror) {
            fp.pureOutline = RightPartPolyMirror(strip.midLine, fp.pureOutline);
            fp.allowanceOutline = RightPartPolyMirror(strip.midLine, fp.allowanceOutline);
        }

        if (piece.name == QLatin1String("Up")) {
            // Only the first Up piece restarts n and clears the later flags. upSeen is never
            // cleared in this loop.
            if (!upSeen) {
                vnSeen = false;
                lwSeen = false;
                n = 0;
            }
            label = QStringLiteral("Up.%1.%2").arg(cell).arg(n);
            ++n;
            upSeen = true;
        } else if (piece.name == QLatin1String("VN")) {
            if (!vnSeen)
                lwSeen = false;
            label = QStringLiteral("VN.%1").arg(cell);
            vnSeen = true;
            n = 0;
        } else if (piece.name == QLatin1String("Lw")) {
            if (!lwSeen)
                n = 0;
            label = QStringLiteral("Lw.%1.%2").arg(cell).arg(n);
            ++n;
            lwSeen = true;
            sides = 3;
        }

        PieceSheet out(design.dxfScale);
        // The marks, and the seams of the cell's mini-ribs over the piece, are
        // drawn aside first for the label to keep off.
        PieceSheet marks(out.scale()), miniRibs(out.scale());
        if (!fp.ribMarks.isEmpty())
            Sheet_Marks(&marks, &design, turn_Y(fp.ribMarks), sides, label);
        if (!fp.cutMarks.isEmpty())
            Sheet_Marks(&marks, &design, turn_Y(fp.cutMarks), 8, label);
        // One inside test of the cut outline serves the mini-rib controls and the label search
        // alike.
        const PolygonInside inPiece(fp.allowanceOutline);
        CalcRearRibControls(&miniRibs, &design, cell, rear, QPointF(), label, strip.midLine, fp.allowanceOutline,
                            &inPiece);
        CalcFrontRibControls(&miniRibs, &design, cell, QPointF(), label, strip.midLine, fp.allowanceOutline,
                             &inPiece);
        out.append(marks);
        // For an empty cut outline, angle and position are not set, and the values from the
        // previous piece stay.
        const QPointF onLabelLine = Acad_TextPos(strip.labelLine, &fp.allowanceOutline, inPiece, &angle, &position);
        // The label stands at the piece's edge where it fits inside the cut
        // line there; where it does not (a narrow piece, the rib's marks),
        // as near as it fits to the cell's label line, a tenth of the way
        // in from the left rib.
        const int height = out.textHeight(font);
        const QPointF at = turn_F_Y_point(position);
        QPolygonF cut = turn_Y(fp.allowanceOutline);
        // The placer gets a closed cut outline: the first point is repeated at the end unless it
        // is already there, and outlines of two points or fewer are left as they are.
        if (cut.size() > 2 && cut.first() != cut.last())
            cut.append(cut.first());
        const LabelWish wish{label, at, angle, turn_F_Y_point(onLabelLine)};
        Draw_Piece_Labels(&out,
                          Place_Piece_Labels(cut, Sheet_Shapes(marks) + Sheet_Shapes(miniRibs), {wish}, height,
                                             out.scale()),
                          label, font, height, labelsBeside);
        out.sewingLine(turn_Y(fp.pureOutline), label + QStringLiteral(".pure"), 4);
        if (!fp.allowanceOutline.isEmpty()) {
            // The allowance written with the cut line is the largest over the piece's outline
            // points. For example, allowances 0.01 and 0.015 give 0.015; it is 0 when none is
            // positive.
            double allowance = 0;
            for (const PntPart& p : std::as_const(piece.outline))
                allowance = std::max(allowance, p.allowance);
            out.cutLine(turn_Y(fp.allowanceOutline), label, 1, false, allowance);
        }
        // The mini-rib controls go in after the cut line, so they are drawn over it.
        out.append(miniRibs);
        drawn.append(out);
    }
    return drawn;
}

QPolygonF RightPartPolyMirror(const QPolygonF& mid, const QPolygonF& poly)
{
    if (mid.isEmpty() || poly.isEmpty())
        return poly;
    // Only x is used, so the mirror axis is the vertical line x = xm.
    const double xm = mid.first().x();
    int first = -1, last = -1;
    for (int i = 0; i < poly.size(); ++i) {
        if (poly.at(i).x() <= xm) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // poly is returned unchanged when no point lies at or left of the axis (first < 0) and also
    // when the first point itself does (first == 0).
    if (first <= 0)
        return poly;
    // The right-hand run wraps past the end: the points after the last left one, then those before
    // the first. With xm = 0 and poly (2,1), (-1,1), (-1,-1), (2,-1), right is (2,-1), (2,1) and
    // the result is (2,-1), (2,1), (-2,1), (-2,-1). Right-hand points lying between first and last
    // are dropped.
    QPolygonF right = poly.mid(last + 1);
    right += poly.mid(0, first);
    QPolygonF mirrored;
    mirrored.reserve(right.size());
    // The mirrored half is taken in reverse order, so it continues from the last right point
    // across the axis.
    for (int i = right.size() - 1; i >= 0; --i)
        mirrored.append(QPointF(2 * xm - right.at(i).x(), right.at(i).y()));
    return right + mirrored;
}

void Acad_TextPos(const QPolygonF& labelLine, const QPolygonF* outline, int* angle, QPointF* position)
{
    // This check comes before the PolygonInside is built from the outline.
    if (outline->isEmpty())
        return;
    Acad_TextPos(labelLine, outline, PolygonInside(*outline), angle, position);
}

QPointF Acad_TextPos(const QPolygonF& labelLine, const QPolygonF* outline, const PolygonInside& inside, int* angle,
                     QPointF* position)
{
    if (outline->isEmpty())
        return QPointF();
    QPointF candidate = CenterPoly(outline);
    const QRectF box = outline->boundingRect();
    // The first label-line point, in order, that lies in the bounding box and passes the odd-even
    // test replaces the centre; the box test is checked first.
    for (const QPointF& p : labelLine) {
        if (box.contains(p) && inside.containsOddEven(p)) {
            candidate = p;
            break;
        }
    }
    *position = NearestPoint(outline, candidate);
    const int i = Nearest_poly_pnt_index(outline, *position);
    const int m = outline->size();
    // The angle follows a chord back from the nearest index i, to i - 3 (clamped at 0). For i of 0
    // or 1 it uses the last vertex and the one two before it: with m = 10, vertices 9 and 7.
    if (i <= 1)
        *angle = f_txt_alpha(outline->at(m - 1), outline->at(std::max(m - 3, 0)));
    else
        *angle = f_txt_alpha(outline->at(i), outline->at(std::max(i - 3, 0)));
    return candidate;
}

int f_txt_alpha(QPointF p, QPointF q)
{
    // The direction is measured in degrees, floored, then negated. For example, p (0,0) and q
    // (1,1) give 45, hence -45; q (0,-1) gives -90, hence 90.
    return -wl::Checked_Int(std::floor(std::atan2(q.y() - p.y(), q.x() - p.x()) * 180.0 / wl::Pi));
}
