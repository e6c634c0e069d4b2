#pragma once

// Pressure coefficient along the chord, upper side, lower side and their
// difference, over the airfoil at the angle of attack; Cp grows downward.

#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/ui/plotframe.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

namespace aerolyx {

class cpCoef : public ZoomView {
    Q_OBJECT
public:
    explicit cpCoef(QWidget* parent = nullptr);

    // What the last paint drew, in chart coordinates before zoom and pan.
    const QPolygonF& Upper_Curve() const { return upperCurve; }
    const QPolygonF& Lower_Curve() const { return lowerCurve; }
    const QPolygonF& Difference_Curve() const { return differenceCurve; }
    const QPolygonF& Outline() const { return outline; }
    // Label of the vertical grid line i (0..15) along the chord.
    static QString Chord_Label(int i);
    // Where the chord labels stand, in chart coordinates for the view's
    // size: along the lower edge, under their grid lines, away from the
    // Cp = 0 line and the airfoil drawn on it.
    QList<QRectF> Chord_Label_Boxes() const;
    // The chart's texts: its title, the name of the Cp axis and the legend
    // of the three curves (one box for its three lines). Each at its place
    // along the top when the curves of the last paint leave it free, else
    // farther along the top or down in the rows below Cp = 2, above the
    // chord labels; a text with no free place stays where it is wanted.
    enum { TitleText, CpText, LegendText };
    QList<QRectF> Text_Boxes() const;
    // Draws the grid every paint copies (its backdrop) for the view as it
    // is now, when it is shown: the first paint after an analysis then
    // copies it as every later one does.
    void Prepare();

public slots:
    void scaleView(qreal) {}

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The chart's place in the view's pixels, for its size.
    void Lay_Out();
    // The view's background with the grid and its labels: the same at every
    // angle, so drawn once for the view's size, zoom and pan and copied by
    // each paint.
    const QPixmap& Backdrop();
    void Paint_Background(QPainter* painter);
    void Raster_Net(QPainter* painter);
    void paint_airfoil(QPainter* painter);
    void CP_Polar(QPainter* painter);
    void Paint_Texts(QPainter* painter);
    // The view's pixels the curves and texts of the last paint touch, in
    // pieces of a few segments, at its zoom and pan.
    QList<QRect> Drawn_Pieces() const;
    // What identifies the window's drawing the view paints into on the
    // screen and the view's place in it: while it stays, the drawing holds
    // what the view's last paint left there.
    struct Screen {
        const void* pixels = nullptr;
        QSize imageSize, size;
        QPoint place;
        qint64 backdrop = 0;
        bool operator==(const Screen& o) const
        {
            return pixels == o.pixels && imageSize == o.imageSize && size == o.size && place == o.place
                   && backdrop == o.backdrop;
        }
    };
    // The sizes of the chart's texts in the bold face, and their ascent.
    struct TextExtents {
        QSizeF title, cpName, legend;
        double axisName = 0; // the width of the chord axis' name
        double height = 0, ascent = 0;
    };
    TextExtents Text_Extents() const;
    // Text_Boxes for the chord labels' boxes and the texts' sizes.
    QList<QRectF> Place_Texts(const QList<QRectF>& chord, const TextExtents& extents) const;
    QPointF Chart(double x, double cp) const;

    QPolygonF upperCurve;
    QPolygonF lowerCurve;
    QPolygonF outline;
    QPolygonF differenceCurve;
    QList<QRectF> textBoxes; // the texts the last paint drew
    int rectW = 0, rectH = 0;
    double chartWidth = 0;
    double halfHeight = 0;
    double leftMargin = 0;
    double middle = 0;
    double yLabelStep = 0.5;
    double cpSpan = 2.5;
    // Where the view on the screen differs from its backdrop: the pieces
    // the curves and texts of its last paint to the screen touch, and what
    // that screen was; none when the screen is not known to hold that
    // paint (before one, after the view was hidden).
    QList<QRect> onScreen;
    Screen screen;
    bool screenKnown = false;
    QPixmap backdrop;             // null when it must be drawn again
    QTransform backdropView;      // the zoom and pan it was drawn at
    QList<QRectF> chordBoxes;     // Chord_Label_Boxes, with the backdrop
    TextExtents textExtents;      // Text_Extents, with the backdrop
};

} // namespace aerolyx
