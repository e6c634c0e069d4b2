#include "patterns/piecelayout.h"

#include "geom/sheet.h"
#include "patterns/piecelabels.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// On the cloth between two pieces: room for the knife and for the hand that
// takes a piece away; with wide spacing room to write on the cloth between
// them.
constexpr double kGapMm = 20.0;
constexpr double kWideGapMm = 60.0;

// Start of each of the indexes 0 .. sizes.size() - 1 along one axis: an
// index takes its size and a gap after it, an index of size 0 (nothing in
// it) takes no room.
QList<double> startsOf(const QList<double>& sizes, double gap)
{
    QList<double> starts;
    double at = 0;
    for (double s : sizes) {
        starts.append(at);
        if (s > 0)
            at += s + gap;
    }
    return starts;
}

// Indexes of the columns (rows) in use, numbered densely in their order.
QMap<int, int> denseIndexes(const QList<int>& used)
{
    QMap<int, int> dense;
    for (int u : used)
        dense.insert(u, 0);
    int k = 0;
    for (auto it = dense.begin(); it != dense.end(); ++it)
        it.value() = k++;
    return dense;
}

} // namespace

double Piece_Gap(double scale, bool wideSpacing)
{
    const double mm = wideSpacing ? kWideGapMm : kGapMm;
    return scale > 0 ? mm / scale : mm;
}

QRectF Piece_Extent(const PieceSheet& piece)
{
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    // A value that is not a finite number is the piece's own fault (the
    // sheet names it, Sheet_File_Problem): it must not move the others.
    auto add = [&](QPointF p) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    };
    for (const PieceSheet::Item& item : piece.items()) {
        switch (item.kind) {
        case PieceSheet::Kind::Polyline:
            for (const QPointF& p : piece.polylineAt(item.index).points)
                add(p);
            break;
        case PieceSheet::Kind::Mark: {
            const PieceSheet::Mark& m = piece.markAt(item.index);
            add(m.centre - QPointF(m.radius, m.radius));
            add(m.centre + QPointF(m.radius, m.radius));
            break;
        }
        case PieceSheet::Kind::Text: {
            const PieceSheet::Text& t = piece.textAt(item.index);
            for (const QPointF& p : Label_Box(t.at, t.angle, t.height, t.text, piece.scale()))
                add(p);
            break;
        }
        case PieceSheet::Kind::Line3D:
            break;
        }
    }
    return x0 <= x1 && y0 <= y1 ? QRectF(QPointF(x0, y0), QPointF(x1, y1)) : QRectF();
}

QList<QPointF> Lay_Out_Grid(const QList<PieceSlot>& pieces, double gap)
{
    QList<int> columnsUsed, rowsUsed;
    for (const PieceSlot& p : pieces) {
        columnsUsed.append(p.column);
        rowsUsed.append(p.row);
    }
    const QMap<int, int> column = denseIndexes(columnsUsed), row = denseIndexes(rowsUsed);
    QList<double> widths(column.size(), 0.0), heights(row.size(), 0.0);
    for (const PieceSlot& p : pieces) {
        if (p.extent.isNull())
            continue;
        double& w = widths[column.value(p.column)];
        double& h = heights[row.value(p.row)];
        w = std::max(w, p.extent.width());
        h = std::max(h, p.extent.height());
    }
    const QList<double> x = startsOf(widths, gap), y = startsOf(heights, gap);
    QList<QPointF> offsets;
    offsets.reserve(pieces.size());
    for (const PieceSlot& p : pieces) {
        const QPointF corner(x.at(column.value(p.column)), y.at(row.value(p.row)));
        offsets.append(p.extent.isNull() ? corner : corner - p.extent.topLeft());
    }
    return offsets;
}

QList<QPointF> Lay_Out_Row(const QList<QRectF>& extents, double gap)
{
    QList<PieceSlot> places;
    places.reserve(extents.size());
    for (int i = 0; i < extents.size(); ++i)
        places.append(PieceSlot{i, 0, extents.at(i)});
    return Lay_Out_Grid(places, gap);
}

QList<QPointF> Lay_Out_Columns(const QList<PieceSlot>& pieces, double gap)
{
    QList<int> columnsUsed;
    for (const PieceSlot& p : pieces)
        columnsUsed.append(p.column);
    const QMap<int, int> column = denseIndexes(columnsUsed);
    QList<double> widths(column.size(), 0.0);
    for (const PieceSlot& p : pieces)
        if (!p.extent.isNull()) {
            double& w = widths[column.value(p.column)];
            w = std::max(w, p.extent.width());
        }
    const QList<double> x = startsOf(widths, gap);

    QList<QPointF> offsets(pieces.size());
    // The pieces of each column by the top of their extents, the order given
    // among equal tops.
    QList<int> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&pieces](int a, int b) {
        return pieces.at(a).extent.top() < pieces.at(b).extent.top();
    });
    QList<double> reached(column.size(), 0.0);
    QList<bool> started(column.size(), false);
    for (int i : std::as_const(order)) {
        const PieceSlot& p = pieces.at(i);
        const int c = column.value(p.column);
        if (p.extent.isNull()) {
            offsets[i] = QPointF(x.at(c), 0);
            continue;
        }
        const double top = started.at(c) ? std::max(p.extent.top(), reached.at(c) + gap) : p.extent.top();
        offsets[i] = QPointF(x.at(c) - p.extent.left(), top - p.extent.top());
        reached[c] = top + p.extent.height();
        started[c] = true;
    }
    return offsets;
}
