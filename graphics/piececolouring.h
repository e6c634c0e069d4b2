#pragma once

// The colouring of the panel pieces, apart from its widget: every cell of
// the half wing cut along the design lines, the flat outlines laid out side
// by side, a colour per outline, the view's zoom and anchor, the ".cnp" file
// of the project, and the UV outlines and colours published in GlobClass
// for the texture of the preview. The widget (graphics/ui/pattsplineview.h)
// turns the mouse into these calls and draws what they hold.
//
// A drawn point is anchor + scale x (p - anchor) for a layout point p.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

#include "core/designspline.h"
#include "core/viewfit.h"
#include "graphics/canopyfile.h"
#include "patterns/pieces.h"

class ParaStruct;

// Where the widget shows the pieces: its rectangle less the band at the top
// that holds the tool-tip label and the colour sample, and a margin.
QRectF Colouring_Area(const QRect& widgetRect);
// The view in which the whole layout of `outlines` shows, as large as it
// fits, in the colouring area of a widget of that rectangle; none without
// outlines or room.
std::optional<ViewFit> Colouring_Fit(const QList<QPolygonF>& outlines, const QRect& widgetRect);

// The outlines of every piece of the design as the colouring lays them
// out, cut along the design's own design lines: what a ".cnp" written for
// the design holds, in its order.
QList<QPolygonF> Colouring_Outlines(const ParaStruct& design);

// The coloured-pieces file `file` of the design `from`, written for the
// design `to` whose design lines cut the same pieces at another size (a
// scaled copy: plan lengths are relative to the half span, and only the
// outlines' sampling follows the size): the colours piece by piece, with
// `to`'s outlines, so that the colouring takes them as `to`'s own. A file
// that was not written for `from`'s pieces (damaged, or for other design
// lines), or pieces that do not pair up one to one, is given back as it is:
// the copy's colouring then says what the design's says.
QByteArray Canopy_File_For(const QByteArray& file, const ParaStruct& from, const ParaStruct& to);

class PieceColouring
{
public:
    explicit PieceColouring(ParaStruct* design);

    // What a show does: the design lines recomputed, the colours read (or,
    // while colours chosen in this session are not saved, kept), all pieces
    // cut and laid out, their UV outlines published. Returns what the user should know about the colours
    // ("" when nothing): a file that could not be read whole, or colours
    // saved (or chosen) for other design lines, laid on the pieces by
    // position.
    QString Show();

    // The colours of the file, in file order; the file's pieces in canopyList.
    void ReadCanopyList();
    // Cuts every cell along the lines and lays the pieces out; colours gets
    // one no-colour entry per outline after what it holds.
    void Preview_Longpatt_Design(QList<Spline>* lines);
    void Setup_Preview_Poly(int cell);
    // UV outline of every piece, published with its extent.
    void generate_Texture();
    // With colouring on: the first outline under the layout point p takes
    // the current colour. False when nothing changed (colouring off, no
    // outline there, or the same colour).
    bool Select_Poly(QPointF p);

    void SetMyColor(QColor c);   // the colour a click gives, alpha 200
    void SetColoring(bool on) { colouring = on; }
    void InitGray_PolyColor();   // every outline (160, 165, 160, 255)
    // Writes one piece per outline into the project's ".cnp". False when
    // nothing was written (no project, or the file could not be written).
    bool Save_Canopy_Data();
    // Colours chosen and not saved are dropped: the next show reads the file.
    void Forget_Unsaved_Colours() { unsaved = false; }
    bool hasUnsavedColours() const { return unsaved; }

    ParaStruct* design;
    QList<Spline> designLineList;
    QList<WholePoly> cellPieces;
    QList<WholePoly> allPieces;
    QList<QPolygonF> outlines;
    QList<QColor> colours;       // entry i colours outline i; may be longer
    QList<QPolygon> texturePieces;
    QList<Canopy> canopyList;
    CanopyFileReport fileReport;
    QColor currentColour;
    bool colouring = false;

private:
    void publishColours();
    bool unsaved = false;
};
