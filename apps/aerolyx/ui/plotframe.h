#pragma once

// What the analyser's views share: the analysis record they paint from, the
// zoom and pan of the four zoomable views, and the numbered pen colours.

#include "apps/aerolyx/calc/analysisrecord.h"

#include <QPoint>
#include <QWidget>

#include "widgets/view2d.h"

class QPainter;

namespace aerolyx {

// Limits of the zoom.
constexpr double kMaxScale = 8.0;
constexpr double kMinScale = 0.5;

// A view drawn in its own pixels that the wheel zooms about the pointer, a
// middle-button drag pans (widgets/view2d.h) and a left click resets.
class ZoomView : public View2D {
    Q_OBJECT
public:
    explicit ZoomView(QWidget* parent = nullptr);

    double ScaleFactor() const { return zoom(); }
    double XTrans() const { return offset().x(); }
    double YTrans() const { return offset().y(); }

public slots:
    void setXTrans() { repaint(); }
    void setYTrans() { repaint(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    std::optional<ViewFit> fittedView() override { return std::nullopt; }
    // The painter set to the view's zoom and pan.
    void Apply_Zoom(QPainter* painter) const;

    myData* data;
};

// Sets a solid pen of the numbered colour (1 red ... 14 dark yellow); other
// numbers leave the pen as it is.
void SetPenColor(QPainter* p, int index);

// The text of a value in fixed notation: "%1" with the given decimals.
QString Fixed(double value, int decimals, int width = 0);

} // namespace aerolyx
