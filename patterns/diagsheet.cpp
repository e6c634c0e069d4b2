#include "patterns/diagsheet.h"

#include "core/parastruct.h"
#include "core/checkedint.h"
#include "patterns/controlmarks.h"
#include "patterns/holeclearance.h"
#include "patterns/patternsheet.h"
#include "patterns/piecelabels.h"
#include "patterns/piecelayout.h"
#include "geom/sheet.h"
#include "structure/diagonals.h"
#include "structure/diagshape.h"

#include <cmath>
#include <utility>
#include <memory>

QPolygonF filter_Diag_Cntr(const QPolygonF& outline, const QPolygonF& points)
{
    QPolygonF kept;
    for (const QPointF& p : points)
        if (outline.containsPoint(p, Qt::OddEvenFill) || outline.containsPoint(p, Qt::WindingFill))
            kept.append(p);
    return kept;
}

PieceSheet Diagonal_Sheet(const PatternSheet& sheet)
{
    const ParaStruct& design = *sheet.design;
    PieceSheet out(design.dxfScale);
    QFont font = sheet.font;
    font.setFamily(QStringLiteral("Times"));
    font.setPixelSize(5);
    if (design.ribAirfoils[0].isEmpty())
        return out;
    const int height = out.textHeight(font);
    // Each diagonal is drawn where it lies by itself, then put beside the one
    // before.
    QList<PieceSheet> pieces;
    QList<QRectF> extents;
    // Each record is completed on a copy: the list stays as generated.
    for (DiagonalData copy : design.diagonals) {
        Create_Diagonal_2D3D(design, &copy);
        const QPolygonF& O = copy.flatOutline;
        const QString label = QStringLiteral("Dia.%1.%2").arg(copy.first.rib).arg(copy.second.rib);
        if (O.isEmpty()) {
            Sheet_Note(sheet, QStringLiteral("%1: the diagonal has no flat shape").arg(label));
            continue;
        }
        PieceSheet piece(out.scale());
        const QPointF p0 = O.first(), pn = O.last();
        const QPointF m((p0.x() + pn.x()) * 0.5, (p0.y() + pn.y()) * 0.5 + 2.0);
        const int angle = wl::Checked_Int(std::atan2(p0.y() - pn.y(), p0.x() - pn.x()) * 57.29577952383886);
        // The label runs along the diagonal inside its outline, clear of the
        // cross-port holes and the marks (drawn aside, they follow the holes).
        PieceSheet marks(out.scale());
        Sheet_Marks(&marks, &design, filter_Diag_Cntr(O, copy.flatControls), 12, label);
        QPolygonF cut = O;
        if (cut.size() > 2 && cut.first() != cut.last())
            cut.append(cut.first());
        // The outline is the cut line: the holes keep the seam allowance and
        // some cloth more from it, and keep off the marks.
        QList<QPolygonF> holes = Holes_Clear_Of_Seams(
            copy.flatHoles, cut, Sheet_Shapes(marks),
            design.MmToScreen(design.seamAllowance[3] + kHoleSeamClearanceMm),
            design.MmToScreen(kHoleMarkClearanceMm));
        const LabelWish wish{label, m, angle, cut.boundingRect().center()};
        Draw_Piece_Labels(&piece, Place_Piece_Labels(cut, holes + Sheet_Shapes(marks), {wish}, height, out.scale()),
                          label, font, height, sheet.labelsBeside);
        piece.cutLine(O, label, 2, true, design.MmToScreen(design.seamAllowance[3]));
        for (const QPolygonF& hole : std::as_const(holes))
            piece.loop(hole, label, 3, true);
        piece.append(marks);
        pieces.append(piece);
        extents.append(Piece_Extent(piece));
    }
    const QList<QPointF> offsets = Lay_Out_Row(extents, Piece_Gap(out.scale(), sheet.options.wideSpacing));
    for (int i = 0; i < pieces.size(); ++i)
        out.append(std::move(pieces[i]), offsets.at(i));
    return out;
}
