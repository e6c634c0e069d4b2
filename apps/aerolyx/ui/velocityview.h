#pragma once

// Surface speed ratio along the chord for the current angle of attack.

#include "apps/aerolyx/ui/plotframe.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace aerolyx {

class velocity : public ZoomView {
    Q_OBJECT
public:
    explicit velocity(QWidget* parent = nullptr);

    // The two curves (first and second half of the contour) and the airfoil
    // sketch, in widget coordinates before zoom and pan.
    QPolygonF Upper_Curve() const;
    QPolygonF Lower_Curve() const;
    QPolygonF Sketch() const;
    // The chord labels 0.0 .. 1.0 under the axis where they are drawn: each
    // at its place below the axis, or the least way lower or higher where the
    // airfoil sketch (which lies along the axis) runs through none of them
    // and they keep off the chord's caption, whole inside the view. A label
    // that finds no such place stays where it is wanted.
    struct AxisText {
        QRectF box;
        QString text;
    };
    QList<AxisText> Chord_Labels() const;

public slots:
    void scaleView(qreal) {}

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Where the chart stands for the widget's size and the record's angle:
    // a few products, so taken afresh by whoever draws or asks instead of
    // being kept in step with every resize and analysis.
    struct Frame {
        double plotWidth = 0;
        double plotHeight = 0;
        int x0 = 0, y0 = 0;
        int dx = 0, dy = 0;
        double originX = 0, originY = 0;
        double beta = 0;
    };
    Frame Layout() const;
    void X_Net(QPainter* painter, const Frame& f) const;
    void paint_airfoil(QPainter* painter, const Frame& f) const;
    void Velocity_Polar(QPainter* painter, const Frame& f) const;
    QList<AxisText> Chord_Labels(const Frame& f) const;
    QPolygonF Sketch(const Frame& f) const;
    QPolygonF Half_Curve(const Frame& f, int first, int last) const;
};

} // namespace aerolyx
