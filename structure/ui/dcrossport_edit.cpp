/*
 * Draws one generated diagonal rib flat, turned so its bottom edge runs down the left side, from a
 * copy of the design's diagonal that Create_Diagonal_2D3D completes. rebuild() takes that copy
 * afresh whenever the index is set, the list is regenerated, the view is refreshed or the widget
 * is shown by the program. Each of those is followed by drawingReady(), so a fit reads the new
 * drawingExtent(). paintEvent draws the diagonal in drawing units through applyView, then writes
 * the tab widths in widget pixels. tabWidthBoxes() places those widths by testing candidate boxes
 * against shownLines() and shownPoints(), both worked out for the present view.
 */
#include "structure/ui/dcrossport_edit.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/diagonals.h"
#include "structure/diagshape.h"
#include "structure/structfun.h"
#include "core/chartlabels.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The right button's view: the diagonal where it stood before views were
// fitted.
const QPointF kHome(0, 0.17 * 768);
// Added to every turned point, so it fixes where the sheet lies in drawing units; fitting moves
// the view, never the sheet.
const QPointF kSheetOrigin(512, 50);
// A fit leaves the heading line free and room around for the labels.
constexpr double kHeadingBand = 35;
// Pixels kept free left, right and below a fit, beyond the label height and 6 more; with a 15-px
// label font that room is 12 + 15 + 6 = 33 px.
constexpr double kFitMargin = 12;

// Flat points are drawn turned: the bottom edge runs down the left side.
QPointF sheet(QPointF p)
{
    return Sym_YX(p) + kSheetOrigin;
}

// Keeps the point order, so a closed polygon stays closed after turning.
QPolygonF sheet(const QPolygonF& poly)
{
    QPolygonF out;
    out.reserve(poly.size());
    for (const QPointF& p : poly)
        out.append(sheet(p));
    return out;
}

} // namespace

DiaCrossPort::DiaCrossPort(QWidget* parent)
    : View2D(parent), design(GetDataStruct())
{
    setAttribute(Qt::WA_StyledBackground, true);
    // Zoom is held between half and three times the drawing scale.
    setZoomBounds(0.5, 3.0);
    // Opens on the same home view the right button returns to, until a fit replaces it.
    setView(ViewFit{1.0, kHome});
}

// The shown diagonal follows the list as it is now: a regeneration, a new
// bottom width or a new model shows at once.
void DiaCrossPort::rebuild()
{
    // Drawing needs a valid index and a first rib airfoil; with an index outside the list the copy
    // keeps its last value, which the header line still writes.
    const int k = diagCurrent;
    showing = k >= 0 && k < design->diagonals.size() && !design->ribAirfoils[0].isEmpty();
    if (k >= 0 && k < design->diagonals.size())
        shown = design->diagonals.at(k);
    if (showing)
        Create_Diagonal_2D3D(*design, &shown);
}

void DiaCrossPort::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    // Rebuilding comes before drawingReady() because the fit measures the copy that rebuild() just
    // made.
    rebuild();
    drawingReady();
}

QRectF DiaCrossPort::drawingExtent() const
{
    if (!showing)
        return QRectF();
    QRectF extent = sheet(shown.flatOutline).boundingRect();
    for (int k = 0; k < 8; ++k) {
        extent |= QRectF(sheet(shown.first.flatPoints[k]), QSizeF(0, 0));
        extent |= QRectF(sheet(shown.second.flatPoints[k]), QSizeF(0, 0));
    }
    for (const QPointF& c : shown.flatControls)
        extent |= QRectF(sheet(c), QSizeF(0, 0));
    // The points' rings.
    return extent.adjusted(-3, -3, 3, 3);
}

std::optional<ViewFit> DiaCrossPort::fittedView()
{
    const QRectF drawing = drawingExtent();
    // Room beyond the drawing for the tab widths, written outside it.
    const double room = kFitMargin + QFontMetricsF(labelFont()).height() + 6;
    const QRectF area = QRectF(rect()).adjusted(room, kHeadingBand, -room, -room);
    // With nothing shown the extent is empty, and a pane too small to hold the margins gives no
    // fit either.
    if (drawing.isEmpty() || area.isEmpty())
        return std::nullopt;
    return Fit_In(drawing, area);
}

void DiaCrossPort::set_current_diagonal(int id)
{
    if (design->diagonals.isEmpty() || id < 0)
        return;
    // Larger ids fall on the last diagonal: id 12 with 5 diagonals shows index 4; the empty-list
    // return above keeps size - 1 from going negative.
    const int k = std::min(id, int(design->diagonals.size()) - 1);
    diagCurrent = k;
    rebuild();
    drawingReady();
    repaint();
}

void DiaCrossPort::Recreate_diagonals()
{
    // The design's list is remade; the index stays, and rebuild() stops drawing if it now lies
    // past the end.
    Generate_All_Diagonals(design);
    rebuild();
    drawingReady();
    repaint();
}

void DiaCrossPort::Refresh_DiaCrossPort()
{
    diagCurrent = 0;
    rebuild();
    drawingReady();
    repaint();
}

QFont DiaCrossPort::labelFont() const
{
    // Written in the widget's pixels, at one size whatever the zoom.
    QFont f = font();
    // One fixed size keeps the label room in fittedView(), the box sizes in tabWidthBoxes() and
    // the text drawn in paintEvent equal.
    f.setPointSize(9);
    f.setWeight(QFont::Normal);
    return f;
}

QList<QPolygonF> DiaCrossPort::shownLines() const
{
    QList<QPolygonF> lines;
    if (!showing)
        return lines;
    // Turns a polygon into widget pixels for the present zoom and pan, so the result changes
    // whenever the view moves.
    const auto shownPoly = [this](const QPolygonF& poly) {
        QPolygonF out;
        for (const QPointF& p : sheet(poly))
            out << toView(p);
        return out;
    };
    lines << shownPoly(shown.flatOutline);
    const QPointF* A = shown.first.flatPoints;
    const QPointF* B = shown.second.flatPoints;
    // Each trapeze joins edge points k and k + 1 at both ends; repeating A[k] closes it so its
    // fourth side is tested too.
    for (int k = 0; k < 7; ++k)
        lines << shownPoly(QPolygonF({A[k], A[k + 1], B[k + 1], B[k], A[k]}));
    // (a hole is drawn closed)
    for (QPolygonF hole : shown.flatHoles) {
        // An open hole gets its first point again, so its closing side also counts as a line a
        // label must avoid.
        if (!hole.isEmpty() && !hole.isClosed())
            hole << hole.first();
        lines << shownPoly(hole);
    }
    return lines;
}

QList<QRectF> DiaCrossPort::shownPoints() const
{
    QList<QRectF> rings;
    if (!showing)
        return rings;
    // As drawn: radius 1 and 2 (the edge points), 2 (the controls), and
    // the pen's width.
    const auto ring = [this](QPointF p, double r) {
        // Drawing radius times zoom, plus 1.5 px for the pen: a top point (r = 2) at zoom 1.5
        // gives R = 4.5, a 9-px box.
        const double R = r * zoom() + 1.5;
        return QRectF(toView(sheet(p)) - QPointF(R, R), QSizeF(2 * R, 2 * R));
    };
    for (int k = 0; k < 8; ++k)
        rings << ring(shown.first.flatPoints[k], 1) << ring(shown.second.flatPoints[k], 2);
    for (const QPointF& c : shown.flatControls)
        rings << ring(c, 2);
    return rings;
}

QList<QRectF> DiaCrossPort::tabWidthBoxes() const
{
    QList<QRectF> boxes;
    if (!showing)
        return boxes;
    const QFontMetricsF metrics(labelFont());
    const QStringList texts = tabWidthLabels();
    const QList<QPolygonF> lines = shownLines();
    const QList<QRectF> rings = shownPoints();
    const QRectF pane = QRectF(rect()).adjusted(2, kHeadingBand, -2, -2);
    const QPointF* A = shown.first.flatPoints;
    const QPointF* B = shown.second.flatPoints;
    QList<QList<QRectF>> candidates;
    // Tab k runs between bottom points 2k and 2k + 1; the direction points from the midpoint of
    // the matching top points to the tab's midpoint, and falls back to straight down when the two
    // midpoints meet.
    for (int k = 0; k < 4; ++k) {
        // Outward: from the tab's middle away from the top edge.
        const QPointF a = toView(sheet(A[2 * k])), b = toView(sheet(A[2 * k + 1]));
        const QPointF mid = 0.5 * (a + b);
        const QPointF top = 0.5 * (toView(sheet(B[2 * k])) + toView(sheet(B[2 * k + 1])));
        QPointF out = mid - top;
        const double length = std::hypot(out.x(), out.y());
        out = length > 0 ? out / length : QPointF(0, 1);
        const QSizeF size(metrics.horizontalAdvance(texts[k]), metrics.height());
        // The reach of the box along `out`, so that its near side stands
        // `gap` from the tab's middle.
        const double reach = 0.5 * (std::fabs(out.x()) * size.width() + std::fabs(out.y()) * size.height());
        QList<QRectF> places;
        for (const double side : {1.0, -1.0})
            for (int step = 0; step < 6; ++step) {
                // Six places outside, then six inside, nearest first: for a 30 × 15 px label with
                // out = (1, 0), reach is 15, so the near side stands 4, 7, … 19 px from the tab's
                // middle.
                const QPointF centre = mid + side * (reach + 4 + 3 * step) * out;
                places << QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
            }
        candidates << places;
    }
    // A box leaving the pane (2 px in, below the heading band) or crossing any drawn segment is
    // refused; the label's index plays no part here, and the point rings are passed on separately.
    const auto refused = [&](int, const QRectF& box) {
        if (!pane.contains(box))
            return true;
        for (const QPolygonF& line : lines)
            for (int i = 1; i < line.size(); ++i)
                if (Segment_Meets_Rect(line[i - 1], line[i], box))
                    return true;
        return false;
    };
    return Place_Labels_Among(candidates, rings, refused);
}

QStringList DiaCrossPort::tabWidthLabels() const
{
    QStringList labels;
    const QPointF* A = shown.first.flatPoints;
    for (int k = 0; k < 8; k += 2)
        labels << QString::number(1000 * design->R_X(Dist2(A[k], A[k + 1])), 'f', 0);
    return labels;
}

void DiaCrossPort::mousePressEvent(QMouseEvent* event)
{
    // Only the right button changes the view; any press repaints.
    if (event->button() == Qt::RightButton)
        setView(ViewFit{1.0, kHome});
    repaint();
}

void DiaCrossPort::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    // Background and header are drawn in widget pixels before the view is applied; the header sits
    // at y = 25, inside the 35-px heading band.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(100, 0, 0, 200));
    painter.setBrush(gradient);
    painter.drawRect(rect());
    painter.drawText(QPointF(200, 25), QStringLiteral("rib: %1  [%2%]  -->  rib: %3 [%4%] ")
                                           .arg(shown.first.rib)
                                           .arg(shown.first.heightPercent)
                                           .arg(shown.second.rib)
                                           .arg(shown.second.heightPercent));
    if (!showing)
        return;

    applyView(painter);
    const QPointF* A = shown.first.flatPoints;
    const QPointF* B = shown.second.flatPoints;

    // Width 0 draws one pixel at any zoom; holes are filled white, and the point radii (1 bottom,
    // 2 top) match the rings that shownPoints() keeps labels off.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    for (const QPolygonF& hole : shown.flatHoles)
        painter.drawPolygon(sheet(hole));

    for (int k = 0; k < 8; ++k) {
        painter.drawEllipse(sheet(A[k]), 1, 1);
        painter.drawEllipse(sheet(B[k]), 2, 2);
    }
    painter.setPen(QPen(Qt::green, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(sheet(shown.flatOutline));

    painter.setPen(QPen(Qt::darkRed, 0, Qt::DotLine));
    for (int k = 0; k < 7; ++k)
        painter.drawPolygon(QPolygonF({sheet(A[k]), sheet(A[k + 1]), sheet(B[k + 1]), sheet(B[k])}));

    painter.setPen(QPen(Qt::blue, 1));
    for (const QPointF& c : shown.flatControls)
        painter.drawEllipse(sheet(c), 2, 2);

    // The tab widths in the widget's own pixels, where no line runs.
    painter.resetTransform();
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    const QStringList widths = tabWidthLabels();
    const QList<QRectF> boxes = tabWidthBoxes();
    for (int k = 0; k < boxes.size() && k < widths.size(); ++k)
        if (!boxes[k].isNull())
            painter.drawText(boxes[k], Qt::AlignCenter, widths[k]);
}
