/*
 * Cuts the cells of the half wing into panel pieces, lays their flat outlines side by side and
 * keeps one colour per outline. Show recomputes the design lines and takes the colours either from
 * the ".cnp" file or from those chosen since the last save. Preview_Longpatt_Design then rebuilds
 * the outlines, appends a no-colour entry per outline, and publishes UV outlines and colours
 * through GlobClass. Clicks and the grey fill change colours and mark them unsaved until
 * Save_Canopy_Data writes them. The free functions repeat the layout without a PieceColouring, for
 * fitting the view and for carrying a file over to a scaled design.
 */
#include "graphics/piececolouring.h"

#include "core/parastruct.h"
#include "core/viewfit.h"
#include "geom/designcurves.h"
#include "graphics/pieceuv.h"
#include "patterns/panelcut.h"
#include "patterns/panelmanager.h"
#include "patterns/patterngeom.h"

#include <algorithm>
#include <cmath>

PieceColouring::PieceColouring(ParaStruct* design) : design(design)
{
}

QString PieceColouring::Show()
{
    RecreateSplineList(design, &designLineList);
    // What the colours were given for: the file's pieces, or the pieces
    // laid out when colours were chosen in this session and not saved.
    QList<Canopy> source;
    const bool keep = unsaved;
    if (keep) {
        // Cutting colours to the old outline count drops the no-colour entries the last show
        // appended, which the preview appends again. With 12 outlines and 24 colours held, 12 are
        // kept and 24 remain after the show. The source is built from the last show's outlines
        // before they are replaced.
        colours = colours.mid(0, outlines.size());
        source = CreateCanopyList(colours, &outlines);
    } else {
        ReadCanopyList();
        source = canopyList;
    }
    // Must come after the source is taken, since it clears and refills outlines. Colours keeps its
    // entries and gains one no-colour entry per new outline, so entry i still colours outline i
    // wherever the source had one.
    Preview_Longpatt_Design(&designLineList);

    QStringList notice;
    if (!keep && !fileReport.problem.isEmpty())
        notice << QStringLiteral("Only the first %1 coloured pieces of\n%2\ncould be read: %3.")
                      .arg(fileReport.read)
                      .arg(GetGlobClass()->cnpPath, fileReport.problem);
    const QString mismatch = Canopy_Mismatch(source, outlines);
    if (!mismatch.isEmpty())
        notice << QStringLiteral("The colours were %1 for other design lines: %2.\nThey are laid on the pieces "
                                 "one by one in their order; check them before saving.")
                      .arg(keep ? QStringLiteral("chosen") : QStringLiteral("saved"), mismatch);
    return notice.join(QStringLiteral("\n\n"));
}

void PieceColouring::ReadCanopyList()
{
    colours.clear();
    canopyList = ReadCanopyStream(design, &fileReport);
    for (const Canopy& c : canopyList)
        colours.append(c.colour);
}

namespace {

// The outlines of one cell's pieces as the colouring lays them out, after
// those in *outlines: each cell beside the one before it, each piece
// stepped down a little by its place among the cell's pieces. Pieces
// without an outline are left out.
void layOutCell(const ParaStruct& design, int cell, const QList<WholePoly>& pieces, QList<QPolygonF>* outlines)
{
    // Example: ribs 1 and 2 lying 20 apart give W = 30. In a 40-cell design, piece 0 of cell 2
    // then moves 60 in x and 5.1 × 30 × 2 / 20 − 0.1 = 15.2 in y.
    const double W = 1.5 * (design.ribSpanPos[2] - design.ribSpanPos[1]);
    const double N = design.cells;
    for (int j = 0; j < pieces.size(); ++j) {
        const QPolygonF outline = Get_Original_Poly(&pieces[j].outline, 1);
        if (outline.isEmpty())
            continue;
        outlines->append(turn_Y(outline).translated(W * cell, 5.1 * W * cell / (N * 0.5) - 0.1 * (j + 1)));
    }
}

} // namespace

QList<QPolygonF> Colouring_Outlines(const ParaStruct& design)
{
    QList<Spline> lines;
    RecreateSplineList(&design, &lines);
    // Uses the same lastRib clamp and layOutCell as Preview_Longpatt_Design, without touching any
    // PieceColouring's outlines or colours.
    const int cells = std::clamp(design.lastRib, 0, kMaxLastRib);
    const QList<CellPanels> panels = Longpattern_Cells(design, cells, &lines, false, false);
    QList<QPolygonF> outlines;
    for (int k = 0; k < cells; ++k)
        layOutCell(design, k, panels.at(k).pieces, &outlines);
    return outlines;
}

QByteArray Canopy_File_For(const QByteArray& file, const ParaStruct& from, const ParaStruct& to)
{
    CanopyFileReport report;
    const QList<Canopy> stored = Canopy_File_List(file, &report);
    // Anything but a whole file written for from's current pieces comes back unchanged. Colours
    // are carried over by position, and only when to cuts exactly as many pieces.
    if (stored.isEmpty() || !report.problem.isEmpty() || !Canopy_Mismatch(stored, Colouring_Outlines(from)).isEmpty())
        return file;
    const QList<QPolygonF> outlines = Colouring_Outlines(to);
    if (outlines.size() != stored.size())
        return file;
    QList<QColor> colours;
    for (const Canopy& c : std::as_const(stored))
        colours.append(c.colour);
    return Canopy_File_Bytes(CreateCanopyList(colours, &outlines));
}

void PieceColouring::Preview_Longpatt_Design(QList<Spline>* lines)
{
    allPieces.clear();
    design->designWarnings.clear();
    outlines.clear();
    const int cells = std::clamp(design->lastRib, 0, kMaxLastRib);
    // The colouring shows the pieces cut along the curves of the lines.
    const QList<CellPanels> panels = Longpattern_Cells(*design, cells, lines, false, true);
    for (int k = 0; k < cells; ++k) {
        // Set before Setup_Preview_Poly, which lays out this member.
        cellPieces = panels.at(k).pieces;
        design->designWarnings += panels.at(k).slopeWarnings;
        Setup_Preview_Poly(k);
        allPieces.append(cellPieces);
    }
    generate_Texture();
    publishColours();
}

void PieceColouring::Setup_Preview_Poly(int cell)
{
    // A fresh piece has no colour: the invalid colour the name "#0000"
    // gives, equal to QColor() and stored as such in the colour file.
    QColor noColour;
    noColour.setNamedColor(QStringLiteral("#0000"));
    // Counting the outlines layOutCell appended, not the cell's pieces, keeps colours aligned when
    // pieces without an outline are skipped.
    const qsizetype before = outlines.size();
    layOutCell(*design, cell, cellPieces, &outlines);
    for (qsizetype i = before; i < outlines.size(); ++i)
        colours.append(noColour);
}

void PieceColouring::generate_Texture()
{
    texturePieces.clear();
    int minX = 10000, minY = 10000, maxX = 0, maxY = 0;
    for (const WholePoly& piece : allPieces) {
        const QPolygon uv = Get_UVPolyFromWholePoly(&piece, 1);
        for (const QPoint& p : uv) {
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        texturePieces.append(uv);
    }
    GlobClass* glob = GetGlobClass();
    glob->uvPieces = texturePieces;
    glob->uvWidth = maxX - minX;
    glob->uvHeight = maxY - minY;
}

// Example: an 800 × 600 widget gives an area starting at (10, 60), 780 wide and 530 tall.
QRectF Colouring_Area(const QRect& widgetRect)
{
    // Below the view's tool-tip label and the current colour's sample, with
    // a margin on the other sides.
    return QRectF(widgetRect).adjusted(10, 60, -10, -10);
}

std::optional<ViewFit> Colouring_Fit(const QList<QPolygonF>& outlines, const QRect& widgetRect)
{
    QRectF bounds;
    for (const QPolygonF& o : outlines)
        bounds |= o.boundingRect();
    const QRectF area = Colouring_Area(widgetRect);
    // No fit when no outline has extent, or when the widget is at most 20 wide or 70 tall.
    if (bounds.isEmpty() || area.isEmpty())
        return std::nullopt;
    return Fit_In(bounds, area);
}

bool PieceColouring::Select_Poly(QPointF p)
{
    if (!colouring)
        return false;
    // Outlines are tried in layout order, so where two overlap the earlier one takes the click.
    // Clicking with the colour a piece already has changes nothing and leaves the unsaved state as
    // it was.
    for (int i = 0; i < outlines.size(); ++i) {
        if (!outlines.at(i).containsPoint(p, Qt::OddEvenFill))
            continue;
        if (i >= colours.size() || colours.at(i) == currentColour)
            return false;
        colours[i] = currentColour;
        unsaved = true;
        publishColours();
        return true;
    }
    return false;
}

void PieceColouring::SetMyColor(QColor c)
{
    currentColour = c;
    currentColour.setAlpha(200);
}

void PieceColouring::InitGray_PolyColor()
{
    const int n = std::min(outlines.size(), colours.size());
    for (int i = 0; i < n; ++i)
        colours[i] = QColor(160, 165, 160, 255);
    unsaved = true;
    publishColours();
}

bool PieceColouring::Save_Canopy_Data()
{
    canopyList = CreateCanopyList(colours, &outlines);
    if (!WriteCanopyStream(canopyList))
        return false;
    unsaved = false;
    return true;
}

void PieceColouring::publishColours()
{
    // The whole list is published, including entries past the last outline.
    GetGlobClass()->pieceColours = colours;
}
