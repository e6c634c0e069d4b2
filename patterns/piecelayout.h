#pragma once

// Where the pieces of a sheet go. A writer draws each piece where it stands
// by itself, measures the box around everything drawn of it (its extent)
// and moves it by the offset these functions give. The places follow from
// the extents and one gap alone: a sheet is the same whatever shows it, and
// no piece comes nearer to another than the gap, however large the pieces of
// a wing are.
//
// Offsets and extents are in plan units; rows run towards larger y.

#include <QList>
#include <QPointF>
#include <QRectF>

class PieceSheet;

// The gap between two pieces' extents in plan units: a fixed width on the
// cloth (millimetres over the sheet's millimetres per plan unit), wider with
// the dialog's wide spacing.
double Piece_Gap(double scale, bool wideSpacing);

// Everything a piece puts into the file (its lines, its marks at their cut
// size, its labels' boxes) within one box; a null box for a piece that draws
// nothing.
QRectF Piece_Extent(const PieceSheet& piece);

struct PieceSlot {
    int column = 0;
    int row = 0;
    QRectF extent;
};

// A table: every column as wide as its widest piece, every row as high as
// its tallest, one gap between them; a piece's extent goes to the corner of
// its slot. Columns and rows left empty take no room.
QList<QPointF> Lay_Out_Grid(const QList<PieceSlot>& pieces, double gap);

// Pieces side by side in the order given, from x = 0, their tops at y = 0.
QList<QPointF> Lay_Out_Row(const QList<QRectF>& extents, double gap);

// Columns side by side, each as wide as its widest piece; within a column the
// pieces keep the order of their extents along y and their own height where
// they can, each moved towards larger y only as far as it takes to stand a
// gap beyond the one before (the row of a slot is not used). The pieces of
// a panel's cell keep their order across the cell this way.
QList<QPointF> Lay_Out_Columns(const QList<PieceSlot>& pieces, double gap);
