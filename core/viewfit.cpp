/*
 * Fits a drawing's bounds into an area of a view, and applies the one wheel-zoom rule that both
 * the 2-D and 3-D views share.
 */
#include "core/viewfit.h"

#include <algorithm>
#include <cmath>

ViewFit Fit_In(const QRectF& drawing, const QRectF& area, double maxZoom)
{
    return Fit_In(drawing, area, maxZoom, FitAlign::Centre);
}

ViewFit Fit_In(const QRectF& drawing, const QRectF& area, double maxZoom, FitAlign align)
{
    ViewFit fit;
    const QRectF d = drawing.normalized();
    const QRectF a = area.normalized();
    // An area of no size, or one that is NaN or infinite, returns the default fit: zoom 1 and
    // offset (0, 0).
    if (!(a.width() > 0) || !(a.height() > 0) || !std::isfinite(a.width()) || !std::isfinite(a.height()))
        return fit;
    // Starting from infinity lets a missing width or height drop out of the minimum. A 200 x 100
    // drawing in a 400 x 400 area gets min(2, 4) = 2.
    double zoom = std::numeric_limits<double>::infinity();
    if (d.width() > 0)
        zoom = std::min(zoom, a.width() / d.width());
    if (d.height() > 0)
        zoom = std::min(zoom, a.height() / d.height());
    if (maxZoom > 0)
        zoom = std::min(zoom, maxZoom);
    // A zoom that is still infinite (a point drawing with no maxZoom), or that is NaN, falls back
    // to 1.
    if (!std::isfinite(zoom) || !(zoom > 0))
        zoom = 1.0;
    fit.zoom = zoom;
    // Centred by default; a kept edge puts the drawing's edge on the area's.
    const bool left = align == FitAlign::TopLeft || align == FitAlign::Left;
    const bool top = align == FitAlign::TopLeft || align == FitAlign::Top;
    // Centred at zoom 2, that drawing at the origin puts its centre (100, 50) on the area's centre
    // (200, 200), giving offset (0, 100).
    const double x = left ? a.left() - zoom * d.left() : a.center().x() - zoom * d.center().x();
    const double y = top ? a.top() - zoom * d.top() : a.center().y() - zoom * d.center().y();
    fit.offset = QPointF(x, y);
    return fit;
}

double Wheel_Zoom_Factor(int angleDeltaY)
{
    return std::exp2(angleDeltaY / 360.0);
}

double Zoom_By_Wheel(double zoom, int angleDeltaY, double least, double most)
{
    // std::clamp needs least to be no greater than most.
    return std::clamp(zoom * Wheel_Zoom_Factor(angleDeltaY), least, most);
}

ViewFit Wheel_About(ViewFit view, QPointF at, int angleDeltaY, double least, double most)
{
    view.zoomAbout(at, Zoom_By_Wheel(view.zoom, angleDeltaY, least, most));
    return view;
}
