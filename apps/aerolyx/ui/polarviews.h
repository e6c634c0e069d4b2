#pragma once

// Lift and pitching-moment coefficients of the airfoil over the angle of
// attack from -10 to +10 degrees: a curve over a grid and a table of the
// 21 values.

#include "apps/aerolyx/calc/analysisrecord.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace aerolyx {

// What the lift and the moment polar share; each twin supplies its
// coefficient and its grid.
class PolarView : public QWidget {
    Q_OBJECT
public:
    // Angles of the sweep, degrees.
    static constexpr int kFirstAngle = -10;
    static constexpr int kLastAngle = 10;

    // Coefficient at the angle of attack alpha (degrees).
    virtual double Coefficient(double alpha) const = 0;
    // The table as drawn: the header, then one row per angle.
    QStringList Table_Rows() const;
    // The curve in widget coordinates for the widget's current size.
    QPolygonF Curve() const;
    // Labels of the horizontal grid lines, from the top row down. The
    // chart's range is the view's own unless a coefficient of the sweep
    // lies beyond it: then it is 2, 5, 10 ... times as large, the least
    // that holds them all.
    QStringList Grid_Labels() const;
    // The labels of the angle axis where they are drawn: round angles as
    // many as stand apart at the view's width, each whole inside the view,
    // under its line (or above the axis) where no point or curve is.
    struct AxisLabel {
        QRectF box;
        QString text;
    };
    QList<AxisLabel> Angle_Labels() const;
    // The values of the labelled grid lines where they are drawn: each on
    // its line left of the value axis, or right of it where the curve or
    // its points run through the left place (the moment's nearly level
    // curve ran through its own value), inside the chart and off the angle
    // labels; the zero once. A value with no free place is left out.
    QList<AxisLabel> Value_Labels() const;
    // The colour of the texts and the grid: black or white, whichever
    // reads on the view's background.
    QColor Text_Colour() const;
    // The analysis changed what the view shows (another airfoil, its map
    // run again): the view takes its drawing anew and is drawn again.
    void Results_Changed();

protected:
    struct Style {
        int yDivisions;
        double yLabelUnit;
        double yRange;
        int lineStep;        // degrees between vertical grid lines
        int labelEvery;      // label every this many rows
        bool wholePixelOrigin;
        const char* title;
        const char* name;
        int nameY;
        const char* header;
        Qt::GlobalColor curveColour;
    };

    PolarView(QWidget* parent, const Style& style);
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    myData* data;

private:
    // Where the chart stands for the widget's size, and the sweep's
    // coefficients with the range they need: taken afresh by whoever draws
    // or asks, from the record as it is, so nothing is kept that could fall
    // out of step with a resize or an analysis.
    struct Frame {
        int w = 0, h = 0;
        double halfWidth = 0, quarterHeight = 0;
        double originX = 0, originY = 0;
        QList<double> values;
        double rangeFactor = 1;
    };
    Frame Layout() const;
    // What the view draws for the record and its size: the frame and the
    // labels placed among the curve's points and each other. Taken where
    // either changes (an analysis, a resize, a font), so that a paint only
    // draws it.
    struct Drawing {
        Frame frame;
        QList<AxisLabel> angles, values;
    };
    Drawing Drawn() const;
    // Takes the drawing where the view is shown (or with evenHidden); a
    // hidden view (behind another tab) takes it before it is next drawn.
    void Take_Drawing(bool evenHidden = false);
    QList<double> Sweep() const;
    double Range_Factor(const QList<double>& values) const;
    void RasterNet(QPainter* painter, const Drawing& d) const;
    QFont Grid_Font() const;
    void Paint_Polar(QPainter* painter, const Frame& f) const;
    QPointF Point(const Frame& f, double alpha, double c) const;
    QPolygonF Curve(const Frame& f) const;
    // The rings of the points and the curve between them, as small boxes
    // that labels keep off.
    QList<QRectF> Curve_Cover(const Frame& f) const;
    // The labels for the boxes the curve covers (Curve_Cover), the values
    // kept off the angles too.
    QList<AxisLabel> Angle_Labels(const Frame& f, const QList<QRectF>& cover) const;
    QList<AxisLabel> Value_Labels(const Frame& f, const QList<QRectF>& cover,
                                  const QList<AxisLabel>& angles) const;

    Style style;
    Drawing drawing;
    bool drawingDue = false; // the view changed while hidden: drawing is not its own
};

class Clift : public PolarView {
    Q_OBJECT
public:
    explicit Clift(QWidget* parent = nullptr);
    // Lift coefficient at the effective angle alpha - zero-lift angle.
    double Coefficient(double alpha) const override;
};

class Momentum : public PolarView {
    Q_OBJECT
public:
    explicit Momentum(QWidget* parent = nullptr);
    // Moment coefficient about the quarter chord.
    double Coefficient(double alpha) const override;
};

} // namespace aerolyx
