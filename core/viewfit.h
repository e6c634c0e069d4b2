#pragma once

// The transform of a 2-D view and how it moves: a view point is offset +
// zoom x drawing point. Fitting a drawing into a view (the zoom and offset
// at which the drawing's bounds show whole, centred, in a given area of the
// view), and zooming it by the wheel about the pointer. No widgets: the views
// take the numbers (widgets/view2d.h).

#include <QPointF>
#include <QRectF>

#include <limits>

struct ViewFit
{
    double zoom = 1.0;
    QPointF offset;

    QPointF toView(QPointF p) const { return offset + zoom * p; }
    QRectF toView(const QRectF& r) const { return QRectF(toView(r.topLeft()), toView(r.bottomRight())); }
    QPointF toDrawing(QPointF v) const { return (v - offset) / zoom; }

    // The zoom set to `newZoom` about the view point `at`: the drawing point
    // that stood under `at` stays there, as a wheel turned under the
    // pointer leaves what the pointer is on under it.
    void zoomAbout(QPointF at, double newZoom)
    {
        const QPointF under = toDrawing(at);
        zoom = newZoom;
        offset = at - zoom * under;
    }
};

// The largest zoom, at most maxZoom, at which `drawing` fits inside `area`,
// and the offset that centres it there. A drawing without width (or height)
// is fitted by its other side; one without either keeps zoom maxZoom (1 when
// unbounded) and is centred. An empty or invalid area gives zoom 1 and no
// offset.
ViewFit Fit_In(const QRectF& drawing, const QRectF& area,
               double maxZoom = std::numeric_limits<double>::infinity());

// The same, with the drawing's left (or top, or both) edge kept at the
// area's: for views whose drawing grows from a corner.
enum class FitAlign { Centre, TopLeft, Top, Left };
ViewFit Fit_In(const QRectF& drawing, const QRectF& area, double maxZoom, FitAlign align);

// The one wheel rule of every view, 2-D and 3-D: a notch of the wheel
// (120 eighths of a degree) zooms by the cube root of two, so three notches
// double or halve the zoom whatever the view; a view keeps its own bounds,
// and the zoom stays inside them.
double Wheel_Zoom_Factor(int angleDeltaY);
double Zoom_By_Wheel(double zoom, int angleDeltaY, double least, double most);
// A 2-D view after the wheel turned with the pointer at `at`: zoomed by the
// rule about the pointer, the drawing point under it staying under it.
ViewFit Wheel_About(ViewFit view, QPointF at, int angleDeltaY, double least, double most);
