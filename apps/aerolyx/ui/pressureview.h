#pragma once

// The airfoil at the effective angle with its pressure distribution as
// needles on the contour, the chord, and the centre of pressure, the
// aerodynamic centre and the centres of pressure of the parts in front of
// and behind it.

#include "apps/aerolyx/calc/analysisrecord.h"

#include <QPointF>
#include <QPolygonF>
#include <QWidget>


namespace aerolyx {

class Wpotential : public QWidget {
    Q_OBJECT
public:
    explicit Wpotential(QWidget* parent = nullptr);

    // The results it draws, as the analysis computed them for the record's
    // angle (analysisrecord.h: not a number before an airfoil is loaded, or
    // where a part of the chord carries no normal force).
    double EffAngle() const { return data->pressure.effAngle; }
    double CpPosition() const { return data->pressure.cpPosition; }
    double AcPosition() const { return data->pressure.acPosition; }
    double Cp1Position() const { return data->pressure.cp1Position; }
    double Cp2Position() const { return data->pressure.cp2Position; }
    double NormalForce() const { return data->pressure.normalForce; }

    // The contour in drawing units (y down, turned by the effective angle,
    // not shifted) for the widget's current size.
    QPolygonF Contour() const;

    // Velocity potential of the flow around the unit circle, polar
    // coordinates about its centre, k the circulation value and alpha the
    // stream direction: cos(theta - alpha) (r^2 + 1)/r + k theta, the
    // partner of the stream function (r - 1/r) sin(theta - alpha) - k ln r.
    static double potential_value(double r, double theta, double k, double alpha);
    // The circle-plane point (r, theta) itself, unmapped, y up.
    static QPointF New_Point_Direct(double r, double theta);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Where the airfoil stands for the widget's size: the leading edge's
    // place and the pixels per chord, taken afresh by whoever draws or asks.
    struct Frame {
        int originX = 0;
        int originY = 0;
        double scale = 0;
    };
    Frame Layout() const;
    QPolygonF Contour(const Frame& f) const;
    void Paint_Potential(QPainter* painter, const Frame& f) const;
    QPointF Chord_Point(double c, QPointF nose, QPointF tail) const;

    myData* data;
};

// Unit normal of the segment from point k to k + 1, for every point; the
// last point takes the last segment's, the first two points the first's.
void calculate_airfoil_normal(int n, const QPointF* points, QPointF* normals);
// Index of the leftmost point among n/4 .. 3n/4 (exclusive); 0 if none.
int noseIndex(int n, const QPointF* points);
// Arrow of the normal force: up the screen for a positive value.
QPolygonF f_arrow(double value);
// Plus sign with arms of length size, drawn out from the centre and back.
QPolygonF f_cross(int size);

} // namespace aerolyx
