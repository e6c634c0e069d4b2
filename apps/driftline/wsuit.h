#pragma once

// driftline: the glide view and the placement of its chart, grid and time
// labels (pure functions the view draws).

#include "apps/driftline/glidesim.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;

// The text of the tool tip that describes one sample of the glide.
QString flightInfoText(const Flight &f);

// The polar chart over the glide: its frame, grid lines, labels and curves
// in view coordinates.
struct ChartLabel {
    QRectF box;
    QString text;
};
struct PolarChart {
    QRectF frame;
    // The white ground under the frame and all its labels: the flight
    // plane's grid runs under the chart, and a grid line through a value
    // (the glide ratio's "4.0") made it another.
    QRectF plate;
    QList<double> verticals;     // x of the grid lines at the labelled angles
    QList<double> horizontals;   // y of the grid lines at the labelled lift values
    QList<ChartLabel> angleLabels, liftLabels, ratioLabels;
    QPolygonF lift, drag, ratio;
};

// The labels of the flight plane's grid: the distances above its top line,
// each starting at its grid line, the heights (from 100 m on) right of its
// left line, on theirs. `origin` is where the plane's top and left lines
// meet, `extent` the drawing's width and height, over which xRange and
// yRange metres run. A label that would cover something to keep off (an
// input field, the glide's path and its time labels) moves along its grid
// line until it covers nothing: a distance label down (and to the left of
// its line); one that finds no such place nearby is left out. The heights
// stand in one column, read down the left line: on it, left of it, or as
// little to the right as clears them all; only a height that no column
// holds is moved on its own.
struct NetLabel {
    QRectF box;
    QString text;
    bool height = false; // a height (else a distance)
};
QList<NetLabel> Net_Labels(QPointF origin, QSizeF extent, double xRange, double yRange, const QList<QRectF> &keepOff,
                           const std::function<double(const QString &)> &textWidth, double ascent, double lineHeight);

// Small squares along a path on screen, a few pixels apart, for labels to
// keep off.
QList<QRectF> Path_Cover(const QPolygonF &path);

// Where the time labels of the glide stand: each wanted with its baseline on
// its point of the path, moved above or below it (or beside it) until it
// covers nothing to keep off (the path, the input fields) nor an earlier
// label, and stays inside `bounds`; a label that finds no such place comes
// back null. One box per point, in order.
QList<QRectF> Time_Label_Boxes(const QList<QPointF> &points, const QStringList &texts, const QRectF &bounds,
                               const QList<QRectF> &keepOff,
                               const std::function<double(const QString &)> &textWidth, double ascent,
                               double lineHeight);

// Where the chart stands in a view of the given size: 45 % of the width and
// 30 % of the height at the right, as high up as it can stand below what it
// must keep off (the input fields, the grid's labels) with `labelRoom`
// around its frame for its own labels, and where the glide's path does not
// run through it or its labels; where the path runs through it wherever it
// stands, where it covers the fewest points of the path.
QRectF Polar_Inset(const QSizeF &view, const QList<QRectF> &keepOff, double labelRoom, const QPolygonF &path = {});

// The chart in `frame` for the lift and drag tables (x: angle of attack):
// angle labels below the frame, lift values to its left and glide-ratio
// values to its right, each at round steps chosen from the room the frame
// gives (a label and a gap apart). Empty but for the frame when the tables
// are empty or do not match.
PolarChart Polar_Chart(const QRectF &frame, const QVector<QPointF> &CL, const QVector<QPointF> &CD,
                       const std::function<double(const QString &)> &textWidth, double textHeight);

// The glide view: the polar chart of the suit, the grid of the flight plane,
// the simulated path and the pilot figure at its end. A left click replays
// the animation, a right click shows the data of the path point under the
// mouse, a middle drag moves the flight plane up and down. The plane is not
// zoomed: the grid's and the glide's labels are laid out, keeping off one
// another, for the plane as it fills the view.
class WSuit : public QWidget, public GlideSimulation
{
    Q_OBJECT
public:
    explicit WSuit(QWidget *parent = nullptr);

    void set_att_angle(double v) override;

    void initWingSuitClass();
    Flight find_flight_point();
    void showInfoPnt(QPointF p, const QString &text);

    // Screen point of a sample on the unpanned flight plane, for the view's
    // size.
    QPointF planePoint(const Flight &f) const;
    // The polar chart as laid out for the view's size and glide.
    PolarChart polarChart() const;
    // The grid's labels as laid out for the view's size and glide.
    QList<NetLabel> netLabels() const;
    // The time labels of the glide, one per labelled sample (null: left
    // out), as laid out for the view's size and glide.
    QList<QRectF> timeLabels() const;
    // The path of the glide the running (or last) animation ends with, on
    // the flight plane: the chart keeps off it.
    QPolygonF foreseenPath() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void frameDone() override;

private:
    // The flight plane for the view's size: (0, 0, width, height), the
    // drawing's extent (one less) and the margins of the plane's origin.
    struct Extents {
        QRect frame;
        int drawHeight = 0;
        int drawWidth = 0;
        double topMargin = 0;
        double leftMargin = 0;
    };
    Extents extents() const;
    void draw_Net(QPainter *painter) const;
    void draw_flight(QPainter *painter) const;
    void paint_pilot(QPainter *painter, QPointF P, double theta, double alpha) const;
    void draw_Polars(QPainter *painter) const;
    QList<QRectF> fieldRects() const;
    QFont chartFont() const;
    QFont netFont() const;
    void startAnimation();
    // The grid's labels and the chart's frame, laid out again when the
    // view's size or the foreseen glide changes (not at every frame, and
    // never by a paint).
    struct Overlays {
        QSize size;
        int glide = -1;
        QList<NetLabel> labels;
        QList<QRectF> times;
        QRectF chart;
    };
    Overlays overlays() const;
    Overlays layOut(const Extents &e) const;
    void layOutOverlays();

    QPoint lastMouse;
    bool pressed = false;
    double panY = 0;  // the flight plane moved down by a middle drag
    QList<Flight> foreseen;  // the whole glide of the running animation
    int glide = 0;           // counts the animations started
    Overlays overlayCache;
};
