#pragma once

// The labels of one pattern piece, placed so that the cutter writes each of
// them on the piece it names: inside the piece's outline, off its holes and
// marks and off each other, reading upright. A label that fits where its
// writer put it stays there, as large as it was; one that does not moves to
// the nearest place where it fits, and shrinks (and turns along the piece)
// only where it must, never below the height a label can be read at. Where
// none fits, they stand beside the piece, a clearance off it as it is cut
// (besidelabels.h), and the sheet's writer says so.
//
// A label's box is taken as the file holds it (Sheet_Dxf_Bytes moves the
// TEXT's insertion point by its letter count and 1.3 heights) and as wide as
// its height per letter, from a third of its height below the base line to
// its height above it: as much as any font the cutter may take needs.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>

class PieceSheet;

// The smallest height (mm) a label is shrunk to: technical drawings letter
// no smaller than 2.5 mm to be read at all, and a pen on cloth blurs more
// than on paper; the file holds heights in whole millimetres.
constexpr int kLegibleLabelMm = 3;

struct LabelWish {
    QString text;
    QPointF at;    // where the writer puts it (the file position of PieceSheet::text), plan units
    int angle = 0; // degrees, counter-clockwise
    QPointF near;  // where its box should stand, as near as it can, when it has to move
};

struct PlacedLabel {
    QString text;
    QPointF at;
    int angle = 0;
    int height = 1;  // millimetres
    QPolygonF box;   // plan units, closed
    bool fits = false; // false: nowhere on the piece, beside it
    // The end of the box the words keep to (PieceSheet::Text): on the piece
    // the left, beside it the end towards the piece (besidelabels.h).
    Qt::Alignment align = Qt::AlignLeft;
};

// The box of a label written at `at` (plan units, as PieceSheet::text
// takes it), closed, in plan units.
QPolygonF Label_Box(QPointF at, int angle, int height, const QString& text, double scale);

// The labels of one piece: `piece` is the outline they stay in, `holes`
// what they keep off; `height` the height they are wished at (mm), `scale`
// the sheet's millimetres per plan unit. A wish turned past a quarter turn
// either way (which would read upside down) is taken the other way round
// over the same box. When every label fits as wished they are returned so;
// otherwise all of them are placed anew, in order, at one height, the
// largest at which all fit and not below kLegibleLabelMm (nor below the
// wished height), along the first wish's angle or else along the piece's
// long axis. When they fit nowhere on the piece they stand beside it along
// the sheet at the wished height, each a clearance off the piece, its cut
// line, its holes and the labels before it, on the side nearest its `near`
// (besidelabels.h), said not to fit (a piece or a wish holding a value that
// is not a finite number: as wished, said not to fit). `cut` is the line the
// piece is cut along where that is not `piece` (which is then its sewing
// line, and the labels on it stay inside that).
QList<PlacedLabel> Place_Piece_Labels(const QPolygonF& piece, const QList<QPolygonF>& holes,
                                      const QList<LabelWish>& wishes, int height, double scale,
                                      const QPolygonF& cut = QPolygonF());

// The shapes a sheet holds, for labels to keep off: every line drawn (into
// the file or not; an open one as a loop there and back, which encloses
// nothing) and every mark at its cut size.
QList<QPolygonF> Sheet_Shapes(const PieceSheet& sheet);

// Writes the labels on the layer, in the font of the preview made as large
// as the label where it had to shrink; the preview draws each as a CAD
// reader draws its TEXT (Sheet_Label_Preview). Each label that did not fit on its
// piece is named in *beside, when given: the layer, and the label's text
// where it is not the layer's name.
void Draw_Piece_Labels(PieceSheet* out, const QList<PlacedLabel>& labels, const QString& layer, const QFont& font,
                       int height, QStringList* beside = nullptr);
