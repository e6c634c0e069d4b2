/*
 * Draws the diagonal cross-port model held in the design: the twelve points in
 * design->diagModelPoints with their numbers, seven fixed guide lines, the hole triangle and, when
 * the model is valid, the apex and the holes. Box values from the dialog and drags of points 6 and
 * 7 are written into the design, then storeModel() rebuilds the model, its validity and its apex.
 * Painting and drawingExtent() read the same design fields and the same `valid` flag, so the fit
 * covers what is drawn.
 */
#include "structure/ui/dmodelview.h"

#include "core/designvalues.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/diagmodel.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHitDistance = 10;
constexpr double kMaxZoom = 4.0;
// In drawing units: the rings scale with the zoom, and drawingExtent() reserves the same size.
constexpr double kPointDiameter = 18;
// Pixels kept free on each side of the pane when fitting.
constexpr double kFitMargin = 10;

} // namespace

DModelView::DModelView(QWidget* parent)
    : View2D(parent), design(GetDataStruct())
{
    setAttribute(Qt::WA_StyledBackground, true);
    setZoomBounds(0.5, kMaxZoom);
    // Runs at construction so the first paint already has the box values and validity.
    Load_Model();
}

void DModelView::Load_Model()
{
    corner = designvalue::kDiagonalRounding.at(*design);
    offsetMm = designvalue::kDiagonalWeb.at(*design);
    count = designvalue::kDiagonalHoles.at(*design);
    // An invalid model keeps the apex it last had; a model read from a file
    // has it in its triangle.
    apexPoint = design->diagModelTriangle.corner[2];
    // Only the validity is taken from this call; the point it writes into x is dropped, so
    // apexPoint keeps the triangle's corner.
    QPointF x;
    valid = Diagonal_Model_Apex(design, &x);
    drawingReady();
    update();
}

QRectF DModelView::drawingExtent() const
{
    const QPointF* p = design->diagModelPoints;
    QRectF extent;
    const QFontMetricsF metrics(font());
    for (int i = 0; i < 12; ++i) {
        // The ring around the point and room for its number beside it (the
        // number keeps its size whatever the zoom: a zoom near 1 is taken).
        const QString number = QStringLiteral(" %1").arg(i);
        // Each point's rectangle is its ring, centred on it, plus the label box.
        extent |= QRectF(p[i] - QPointF(kPointDiameter / 2, kPointDiameter / 2),
                         QSizeF(kPointDiameter, kPointDiameter));
        // The label box starts at the ring's right edge with its baseline on the point, as
        // paintEvent draws it; its pixel size is used as drawing units.
        extent |= QRectF(p[i] + QPointF(kPointDiameter / 2, -metrics.ascent()),
                         QSizeF(metrics.horizontalAdvance(number), metrics.height()));
    }
    extent |= design->diagModelTriangle.outline.boundingRect();
    // The apex and the holes count only when valid, matching what paintEvent draws.
    if (valid) {
        extent |= QRectF(apexPoint, QSizeF(0, 0));
        for (const QPolygonF& hole : design->diagModelPolys)
            extent |= hole.boundingRect();
    }
    return extent;
}

std::optional<ViewFit> DModelView::fittedView()
{
    const QRectF drawing = drawingExtent();
    const QRectF area = QRectF(rect()).adjusted(kFitMargin, kFitMargin, -kFitMargin, -kFitMargin);
    // The negated tests also reject NaN sizes; a drawing with no width or no height, such as a
    // single point, is not fitted.
    if (!(drawing.width() > 0) || !(drawing.height() > 0) || area.isEmpty())
        return std::nullopt;
    // The fit never zooms beyond kMaxZoom, however small the model is.
    return Fit_In(drawing, area, kMaxZoom);
}

void DModelView::storeModel()
{
    valid = Store_Diagonal_Model(design, corner, offsetMm, count, &apexPoint);
}

void DModelView::set_box_values(int c, int offset, int n)
{
    corner = c;
    // The box value counts steps of kDiagonalWebStep mm: offset 3 stores 3 × that step.
    offsetMm = int(designinput::kDiagonalWebStep) * offset;
    count = n;
    storeModel();
    drawingReady();
    repaint();
}

void DModelView::set_default_diagonal()
{
    Diagonal_Model_Default(design);
    storeModel();
    drawingReady();
    // An invalid default model is not repainted here, so the old picture stays until the next
    // paint.
    if (valid)
        repaint();
}

void DModelView::set_lines_apply(bool on)
{
    design->diagModelFlags[0] = on;
    if (valid)
        repaint();
}

// dx is ignored on purpose; only the vertical step reaches the model.
void DModelView::moveHeightPoints(double, double dy)
{
    // The height points move together and only up or down; a sideways step
    // changes nothing.
    if (selected != 6 && selected != 7)
        return;
    Move_Model_Height(design, dy);
    // The model is stored again so the holes and the apex follow the new height.
    storeModel();
}

void DModelView::mousePressEvent(QMouseEvent* event)
{
    if (dragging)
        return;
    dragging = true;
    // Every press clears the selection, the right button's too, so only a left press on 6 or 7 can
    // start a drag.
    selected = -1;
    lastMouse = event->pos();
    if (event->button() == Qt::LeftButton) {
        const QPointF m = toDrawing(event->pos());
        // Only the two height points can be picked; p6 is tested first and wins when both are
        // within reach.
        for (int i : {6, 7}) {
            if (Dist2(m, design->diagModelPoints[i]) < kHitDistance) {
                selected = i;
                break;
            }
        }
    } else if (event->button() == Qt::RightButton) {
        setView(ViewFit());
    }
    repaint();
}

void DModelView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    const QPoint d = event->pos() - lastMouse;
    lastMouse = event->pos();
    if (event->buttons() & Qt::LeftButton) {
        // The step is in screen pixels and goes to the model unscaled, whatever the zoom.
        moveHeightPoints(d.x(), d.y());
        repaint();
    }
}

void DModelView::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    repaint();
}

void DModelView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Up passes −1, the same sign as a drag towards the top of the widget.
    case Qt::Key_Up: moveHeightPoints(0, -1); break;
    case Qt::Key_Down: moveHeightPoints(0, 1); break;
    case Qt::Key_Left: moveHeightPoints(-1, 0); break;
    case Qt::Key_Right: moveHeightPoints(1, 0); break;
    default: QWidget::keyPressEvent(event); return;
    }
    update();
}

void DModelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    applyView(painter);
    const QPointF* p = design->diagModelPoints;

    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    for (int i = 0; i < 12; ++i) {
        // The selected point's white fill takes precedence over the blue of the height points.
        if (i == selected)
            painter.setBrush(Qt::white);
        else if (i == 6 || i == 7)
            painter.setBrush(Qt::blue);
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(p[i], kPointDiameter / 2, kPointDiameter / 2);
    }
    painter.setBrush(Qt::NoBrush);
    // The numbers at the font's own size, whatever the zoom: beside the
    // ring, not under the line through it.
    painter.save();
    // Without the view transform the numbers keep the font's pixel size; toView() and zoom() ×
    // radius put each one just past its ring.
    painter.resetTransform();
    painter.setPen(Qt::black);
    for (int i = 0; i < 12; ++i)
        painter.drawText(toView(p[i]) + QPointF(zoom() * kPointDiameter / 2, 0), QStringLiteral(" %1").arg(i));
    painter.restore();

    painter.setPen(QPen(Qt::blue, 0, Qt::DotLine));
    // Fixed pairs of point indexes joined by the dotted guides.
    const int lines[7][2] = {{0, 1}, {10, 1}, {0, 11}, {0, 4}, {3, 1}, {2, 7}, {5, 6}};
    for (const auto& l : lines)
        painter.drawLine(p[l[0]], p[l[1]]);

    if (valid) {
        painter.setPen(QPen(Qt::blue, 0, Qt::DotLine));
        // The apex is joined to p2 and p5.
        painter.drawLine(p[2], apexPoint);
        painter.drawLine(p[5], apexPoint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::darkRed);
        painter.drawEllipse(apexPoint, 2, 2);
        painter.setBrush(Qt::NoBrush);
    }

    painter.setPen(QPen(Qt::black, 0));
    // The triangle's outline is drawn even when the model is invalid.
    painter.drawPolygon(design->diagModelTriangle.outline);

    if (valid) {
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::white);
        // The holes are filled white over the outline and guides beneath them.
        for (const QPolygonF& hole : design->diagModelPolys)
            painter.drawPolygon(hole);
    }
}
