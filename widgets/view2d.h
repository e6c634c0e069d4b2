#pragma once

// What every 2-D view of the programs is: a drawing shown through one
// transform, view point = offset + zoom x drawing point (core/viewfit.h).
// The wheel zooms about the pointer by the one wheel rule, within the view's
// own bounds; a drag with the middle button pans; the drawing opens fitted
// into the pane once in each session of the window and follows the pane
// while the user has not moved it (widgets/fitsession.h). A view says what
// its whole drawing is (fittedView), draws through applyView or toView and
// reads the pointer through toDrawing; its own mouse handlers see every
// press and move, the middle button's too, and give the other buttons
// their meaning.

#include <QWidget>

#include "core/viewfit.h"
#include "widgets/fitsession.h"

#include <functional>
#include <optional>

class QGraphicsView;
class QPainter;
class QTransform;
class QWheelEvent;

class View2D : public QWidget
{
    Q_OBJECT

public:
    explicit View2D(QWidget* parent = nullptr);

    const ViewFit& view() const { return shown; }
    double zoom() const { return shown.zoom; }
    QPointF offset() const { return shown.offset; }
    QPointF toView(QPointF drawing) const { return shown.toView(drawing); }
    QRectF toView(const QRectF& drawing) const { return shown.toView(drawing); }
    QPointF toDrawing(QPointF viewPoint) const { return shown.toDrawing(viewPoint); }
    QTransform viewTransform() const;

    // The view put where the caller says, as the user's zoom and pan would
    // put it: a resize then leaves it alone.
    void setView(const ViewFit& view);
    // The drawing fitted now, whatever the user did, and the pane followed
    // again (a view's "whole drawing" button). False with nothing to fit.
    bool fitView();
    // Whether the view is as its last fit left it.
    bool followsPane() const { return fits.followsPane(); }

    // The range the wheel keeps the zoom in: the view's own bounds, widened
    // to the zoom of the last fit, which may lie beyond them (a large sheet
    // in a small pane).
    double leastZoom() const;
    double mostZoom() const;

protected:
    void setZoomBounds(double least, double most);
    // Whether the middle button pans the view (a view drawn in its own
    // pixels, without the transform, does not pan).
    void setPanning(bool on) { pans = on; }
    // The view at which the whole drawing shows in the pane as it is now;
    // none while there is nothing to show. A view may lay its drawing out
    // for the pane here.
    virtual std::optional<ViewFit> fittedView() = 0;
    // The view took a new drawing: fitted now unless the user moved it.
    void drawingReady() { fits.drawingReady(); }
    // The painter set to draw in drawing units.
    void applyView(QPainter& painter) const;
    // The view moved (a fit, a zoom, a pan or setView): a view that keeps
    // what it draws for one view makes it again here, never in paint.
    virtual void viewMoved() {}

    // What a turn of the wheel with the pointer at `at` does: the view
    // zooms about the pointer. A view that gives the wheel another meaning
    // takes its factor from the same rule (Wheel_Zoom_Factor).
    virtual void wheelTurned(int angleDeltaY, QPointF at);

    void wheelEvent(QWheelEvent* event) final;
    bool event(QEvent* event) override;

private:
    bool fitToPane();

    ViewFit shown;
    double least = 0.5;
    double most = 8.0;
    double fitZoom = 0.0;     // of the last fit; 0 before the first
    QPointF lastPointer;      // of the last mouse event
    bool pans = true;
    FitSession fits;
};

// The same wheel for a view drawn by a graphics scene, which keeps its own
// transform and pans by its scroll bars: a notch zooms it by the one rule
// about the pointer, its scale kept within [least, most]. `moved` hears of
// every zoom (the view's fit session: the user moved it).
class GraphicsViewWheel : public QObject
{
public:
    GraphicsViewWheel(QGraphicsView* view, double least, double most, std::function<void()> moved);

    // Zooms the view by `factor` about the viewport point `at`, within the
    // bounds; false when the zoom stays.
    bool zoomAbout(QPointF at, double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGraphicsView* view;
    double least;
    double most;
    std::function<void()> moved;
};
