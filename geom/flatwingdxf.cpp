/*
 * Lays out a flat wing plan on a PieceSheet. Each rib gets a line from the trailing to the leading
 * edge with a rib label, and both edges get open outlines. A block of wing figures is added, and
 * each row of lines gets a polyline across the ribs through its attachment points. Every plan
 * point passes through turn_F_Y_point before it is stored. FlatWing_Sheet only wraps
 * flatwing_write_dxf in a new sheet scaled by the design's dxfScale.
 */
#include "geom/flatwingdxf.h"

#include "geom/sheet.h"
#include "core/parastruct.h"
#include "geom/patternfun.h"
#include "core/transf.h"

#include <QPolygonF>

#include <cmath>

namespace {
// The font is taken by value, so the caller's font is left unchanged.
QFont plainFont(QFont font, int pointSize)
{
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setPointSize(pointSize);
    return font;
}

// Chord-wise position of airfoil point i of rib r as a fraction of the
// chord; 0 where the rib has no such point.
double foilX(const ParaStruct* ps, int r, int i)
{
    const QPolygonF& foil = ps->ribAirfoils[r];
    // An index outside the rib's airfoil gives 0, which puts the point on the leading edge.
    return (i >= 0 && i < foil.size()) ? foil.at(i).x() : 0.0;
}

QPolygonF lineRow(const ParaStruct* ps, int first, int last, const int* index, int stride)
{
    QPolygonF row;
    for (int r = first; r <= last; ++r) {
        // index[r * stride] reads one entry per rib at stride 1, and the same entry for every rib
        // at stride 0. A chord of 2000 at share 0.25 gives leadingEdgeX + 500.
        const double y = ps->leadingEdgeX[r] + foilX(ps, r, index[r * stride]) * ps->chord[r];
        row << turn_F_Y_point(QPointF(ps->ribSpanPos[r], y));
    }
    return row;
}
} // namespace

PieceSheet FlatWing_Sheet(const ParaStruct& design, const QFont& font, int size)
{
    PieceSheet out(design.dxfScale);
    flatwing_write_dxf(&out, design, font, size);
    return out;
}

void flatwing_write_dxf(PieceSheet* out, const ParaStruct& design, QFont font, int size)
{
    const ParaStruct* ps = &design;
    const QFont text = plainFont(font, size);
    const int textHeight = out->textHeight(text);
    // Both ends are clamped to the rib slots. When first ends up past last, every loop below is
    // empty and only the header is written, at the origin.
    const int first = std::max(ps->firstRib, 0);
    const int last = std::min(ps->lastRib, kRibSlots - 1);
    const QString ribLayer = QStringLiteral("Flatwing");

    for (int r = first; r <= last; ++r) {
        // Only the rib lines use the rounded span position; the edge outlines below keep it
        // unrounded.
        const double X = std::round(ps->ribSpanPos[r]);
        const QPointF te = turn_F_Y_point(QPointF(X, ps->trailingEdgeX[r]));
        const QPointF le = turn_F_Y_point(QPointF(X, ps->leadingEdgeX[r]));
        // These lines go into the file only, not the preview, and rib 0 gets no label.
        out->fileOnlyLine(te, le, ribLayer, 5);
        if (r > 0)
            out->text(te, ribLayer, 0, QStringLiteral("r:%1").arg(r), text, textHeight);
    }

    QPolygonF leading;
    QPolygonF trailing;
    for (int r = first; r <= last; ++r) {
        leading << turn_F_Y_point(QPointF(ps->ribSpanPos[r], ps->leadingEdgeX[r]));
        trailing << turn_F_Y_point(QPointF(ps->ribSpanPos[r], ps->trailingEdgeX[r]));
    }
    out->loop(leading, QStringLiteral("Uy"), 4, false);
    // The x of the last leading-edge point and the y of the first, both taken after the turn.
    const QPointF header = leading.isEmpty() ? QPointF() : QPointF(leading.last().x(), leading.first().y());
    out->loop(trailing, QStringLiteral("Dy"), 4, false);

    write_header(out, design, header, font, size);

    for (int k = 0; k < kLineRows; ++k) {
        // Stride 1 reads each rib's own index for this row.
        const QPolygonF row = lineRow(ps, first, last, &ps->lineIndex[k][0], 1);
        out->polyline(row, QStringLiteral("dyn-line-%1").arg(k), 3);
        if (!row.isEmpty())
            out->text(row.first(), ribLayer, 0, LineLetter(k), text, textHeight);
    }
    for (int k = 0; k < kLineRows; ++k) {
        // Stride 0 reads one index, the row's centre, for every rib.
        const QPolygonF row = lineRow(ps, first, last, &ps->rowCentreIndex[k], 0);
        out->polyline(row, QStringLiteral("line-%1").arg(k), 1);
    }
}

void write_header(PieceSheet* out, const ParaStruct& ps, QPointF position, QFont font, int size)
{
    const QFont head = plainFont(font, 2 * size);
    const QString lines[8] = {
        QStringLiteral("Flat area [m2]: %1 ").arg(ps.flatArea, 5, 'f', 2),
        QStringLiteral("Flat aspect ratio: %1 ").arg(ps.flatAspectRatio, 4, 'f', 2),
        QStringLiteral("proj. area [m2]: %1 ").arg(ps.projectedArea, 5, 'f', 2),
        QStringLiteral("proj.  aspect ratio: %1 ").arg(ps.projectedAspectRatio, 4, 'f', 2),
        QStringLiteral("Total number of ribs: %1 ").arg(ps.cells),
        QStringLiteral("Total span [m]: %1").arg(ps.span, 4, 'f', 2),
        QStringLiteral("Span/2 [m]: %1").arg(0.5 * ps.span, 4, 'f', 2),
        QStringLiteral("Aver. wing depth [m]: %1").arg(ps.meanChord, 4, 'f', 2),
    };
    for (int k = 0; k < 8; ++k) {
        // Each line stands `size` below the one before it, while the font is twice that size. With
        // size 10, the eight lines run from y down to y - 70.
        const QPointF at(position.x(), position.y() - k * size);
        out->text(at, QStringLiteral("head_text"), 0, lines[k], head, out->textHeight(head));
    }
}
