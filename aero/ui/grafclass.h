#pragma once

// The chart of the polar window: one curve from a table of x and y values
// with a dotted grid, grid labels, axis captions and a title. The wheel
// zooms about the pointer, the middle button pans (widgets/view2d.h), a left
// click brings the start view back, which follows the chart's size until the
// user moves it. On the speed
// polar the tangent from the origin marks the best glide with its speeds.
//
// Chart coordinates (u, v): u to the right, v downward; a value (u, v) is
// drawn at offset + zoom (scaleX u, scaleY v). The start
// view maps the whole of the data onto the plot, the part of the chart that
// the grid values, the title and the captions leave free, with a margin: a
// chart exists to show where its curve turns, so none of it may lie outside.

#include "aero/polarview.h"

#include <QFont>
#include <QLineF>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QStringList>
#include "widgets/view2d.h"

class ParaStruct;
class QPainter;

class grafClass : public View2D
{
    Q_OBJECT

public:
    explicit grafClass(QWidget* parent = nullptr);
    // The design whose polar is charted.
    void setDesign(const ParaStruct* shown) { design = shown; }

    // A curve over the angle of attack (values 1 .. n-2), the glide angle
    // over the calage (all values; each x label the pilot displacement at
    // its grid line) and the speed polar (values 1 .. n-2, with the tangent).
    void setGrafArray(int n, const double* x, const double* y, const QString& title, const QString& xCaption,
                      const QString& yCaption, double sx, double sy, int gx, int gy);
    void setGrafFinesse(int n, const double* x, const double* y, const QString& title, const QString& xCaption,
                        const QString& yCaption, double sx, double sy, int gx, int gy);
    void setVelocityGraf(int n, const double* x, const double* y, const QString& title, const QString& xCaption,
                         const QString& yCaption, double sx, double sy, int gx, int gy);
    // One of the three, as the chart says.
    void load(const PolarChart& chart);

    void reset_grafRect();

    // State, for the window and the tests.
    const QPolygonF& chartPoints() const { return points; }
    const QString& chartTitle() const { return title; }
    double viewZoom() const { return zoom(); }
    double viewOffsetX() const { return offset().x(); }
    double viewOffsetY() const { return offset().y(); }
    bool velocity() const { return velocityMode; }
    bool finesse() const { return finesseMode; }
    // The point the best-glide tangent touches; -1 on a speed polar whose
    // best glide lies at an end of its speeds.
    int optimumIndex() const { return optimum; }
    // The best-glide speed of the speed polar, km/h; "XXX" until there is one.
    QString getOptimumVString() const { return optimumText; }
    // What the chart shows, in its own pixels for the present zoom and pan:
    // the curve, the best-glide tangent of the speed polar (null for the
    // other charts), and where the title and the best-glide note stand.
    QPolygonF screenCurve() const;
    QLineF screenTangent() const;
    ChartTextBoxes textBoxes() const;
    // Where the curve, the grid and the tangent are drawn: the chart less
    // the bands of the grid values, the title and the captions.
    const QRectF& plotArea() const { return plotRect; }
    // The boxes of the grid values drawn at the present zoom and pan.
    QList<QRectF> tickLabelBoxes() const;
    // The values written along the x axis at the present zoom and pan: each
    // with the pixel column of its grid line.
    struct AxisValue {
        double x;
        QString text;
    };
    QList<AxisValue> xAxisValues() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    void store(ChartMode mode, int n, const double* x, const double* y, const QString& title,
               const QString& xCaption, const QString& yCaption, double sx, double sy, int gx, int gy);
    QPolygonF scalePoly(const QPolygonF& poly) const;
    void layoutBands();
    struct TickLabel {
        QRectF box;
        QString text;
    };
    QList<double> gridValues(double lo, double hi, int divisions) const;
    QList<TickLabel> tickLabels() const;
    QStringList xTickTexts() const;
    QStringList yTickTexts() const;
    double screenX(double u) const { return offset().x() + zoom() * scaleX * u; }
    double screenY(double v) const { return offset().y() + zoom() * scaleY * v; }
    void drawAxes(QPainter* painter);
    void drawOptLine(QPainter* painter);
    QFont titleFont() const;
    double titleTop() const;

    const ParaStruct* design;
    QPolygonF points;
    double xMin = 1e6, xMax = -1e6, yMin = 1e6, yMax = -1e6;
    double xRange = -2e6, yRange = -2e6;
    double viewWidth = 0, viewHeight = 0;
    double scaleX = 0, scaleY = 0; // pixels per unit of u and v at zoom 1
    QRect frameRect;
    QRectF plotRect;
    QString title, xCaption, yCaption;
    int xGrid = 10, yGrid = 10;
    int xDecimals = 1, yDecimals = 3;
    double xScale = 1, yScale = 1;
    bool velocityMode = false;
    bool finesseMode = false;
    // The calage chart writes the pilot displacement, which follows the
    // calage linearly: displacement = at0 + perU x u.
    double displacementAt0 = 0, displacementPerU = 0;
    int charWidth = 0, charHeight = 0;
    int optimum = 0;
    QString optimumText = QStringLiteral("XXX");
};

// Draws s reading upwards, starting at p.
void vertDraw(QPainter* painter, QPointF p, const QString& s);
