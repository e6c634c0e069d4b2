/*
 * A 2-D view widget that keeps one ViewFit and changes it only through a fit, setView, the wheel
 * or a middle-button drag. Each of these changes shown, then calls viewMoved and update; all but
 * the fit also tell the fit session that the user moved the view. The session is handed a callback
 * to fitToPane and decides when to call it. GraphicsViewWheel gives a QGraphicsView the same wheel
 * zoom through an event filter on its viewport.
 */
#include "widgets/view2d.h"

#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

View2D::View2D(QWidget* parent) : QWidget(parent), fits(this, [this] { return fitToPane(); }) {}

QTransform View2D::viewTransform() const
{
    // The matrix maps view = offset + zoom x drawing: with zoom 2 and offset (10, 5), the drawing
    // point (3, 4) lands at (16, 13).
    return QTransform(shown.zoom, 0, 0, shown.zoom, shown.offset.x(), shown.offset.y());
}

void View2D::applyView(QPainter& painter) const
{
    // Combined with the painter's existing transform, not replacing it.
    painter.setTransform(viewTransform(), true);
}

void View2D::setZoomBounds(double lo, double hi)
{
    least = lo;
    // The upper bound never falls below the lower: bounds (4, 2) become [4, 4].
    most = std::max(lo, hi);
}

double View2D::leastZoom() const
{
    // A fitZoom of 0 means no fit yet and is ignored. A fit at 0.2 with least 0.5 lets the wheel
    // zoom out to 0.2.
    return fitZoom > 0 ? std::min(least, fitZoom) : least;
}

double View2D::mostZoom() const
{
    return std::max(most, fitZoom);
}

bool View2D::fitToPane()
{
    const std::optional<ViewFit> fit = fittedView();
    if (!fit)
        return false;
    shown = *fit;
    fitZoom = fit->zoom;
    // No userMoved here, so the fit session keeps following the pane after a fit.
    viewMoved();
    update();
    return true;
}

bool View2D::fitView()
{
    return fits.fitNow();
}

void View2D::setView(const ViewFit& view)
{
    shown = view;
    fits.userMoved();
    viewMoved();
    update();
}

void View2D::wheelTurned(int angleDeltaY, QPointF at)
{
    shown = Wheel_About(shown, at, angleDeltaY, leastZoom(), mostZoom());
    fits.userMoved();
    viewMoved();
    update();
}

void View2D::wheelEvent(QWheelEvent* event)
{
    wheelTurned(event->angleDelta().y(), event->position());
}

bool View2D::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // The middle button pans by the pointer's way since the last mouse
        // event; the view's own handlers see the event as well.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        // The pan is only for a move with the middle button held and a change of position. From
        // lastPointer (100, 50) to (110, 45), the offset shifts by (10, -5).
        if (pans && event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::MiddleButton) && at != lastPointer) {
            shown.offset += at - lastPointer;
            fits.userMoved();
            viewMoved();
            update();
        }
        // Set on every press, release and move, so a drag is measured from the press that began
        // it.
        lastPointer = at;
        break;
    }
    default: break;
    }
    return QWidget::event(event);
}

GraphicsViewWheel::GraphicsViewWheel(QGraphicsView* v, double lo, double hi, std::function<void()> m)
    : QObject(v), view(v), least(lo), most(std::max(lo, hi)), moved(std::move(m))
{
    // Wheel events reach the viewport, not the view itself.
    view->viewport()->installEventFilter(this);
}

bool GraphicsViewWheel::zoomAbout(QPointF at, double factor)
{
    const double scale = view->transform().m11();
    if (!(scale > 0))
        return false;
    // Clamped to the bounds: at scale 1 with factor 1.25 and most 1.1 the zoom goes to 1.1. At a
    // bound it stays, and moved is not called.
    const double next = std::clamp(scale * factor, least, most);
    if (next == scale)
        return false;
    // The scene point under the pointer goes back under it; the scroll bars
    // stop it only at the scene's edges.
    const QPointF under = view->mapToScene(at.toPoint());
    const QGraphicsView::ViewportAnchor anchor = view->transformationAnchor();
    // With no anchor, scale() does not shift the view by itself; the old anchor comes back after,
    // and the scroll bars then move by the error.
    view->setTransformationAnchor(QGraphicsView::NoAnchor);
    view->scale(next / scale, next / scale);
    view->setTransformationAnchor(anchor);
    const QPointF shift = view->mapFromScene(under) - at;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + qRound(shift.x()));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + qRound(shift.y()));
    if (moved)
        moved();
    return true;
}

bool GraphicsViewWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        zoomAbout(wheel->position(), Wheel_Zoom_Factor(wheel->angleDelta().y()));
        // Consumed even when the zoom stays, so the wheel never scrolls the view.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
