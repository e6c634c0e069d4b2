#pragma once

// Pressure coefficient along the chord, upper side, lower side and their
// difference, over the airfoil at the angle of attack; Cp grows downward.

#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/ui/plotframe.h"

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QRect>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QStaticText>
#include <QTransform>

#include <array>
#include <cstdint>
#include <vector>

namespace aerolyx {

class cpCoef : public ZoomView {
    Q_OBJECT
public:
    explicit cpCoef(QWidget* parent = nullptr);

    // What the view draws for the analysis and its size, in chart
    // coordinates before zoom and pan.
    QPolygonF Upper_Curve() const { return Drawn().upper; }
    QPolygonF Lower_Curve() const { return Drawn().lower; }
    QPolygonF Difference_Curve() const { return Drawn().difference; }
    QPolygonF Outline() const { return Drawn().outline; }
    // Label of the vertical grid line i (0..15) along the chord.
    static QString Chord_Label(int i);
    // Where the chord labels stand, in chart coordinates for the view's
    // size: along the lower edge, under their grid lines, away from the
    // Cp = 0 line and the airfoil drawn on it.
    QList<QRectF> Chord_Label_Boxes() const;
    // The chart's texts: its title, the name of the Cp axis and the legend
    // of the three curves (one box for its three lines). Each at its place
    // along the top when the curves leave it free, else
    // farther along the top or down in the rows below Cp = 2, above the
    // chord labels; a text with no free place stays where it is wanted.
    enum { TitleText, CpText, LegendText };
    QList<QRectF> Text_Boxes() const;
    // Draws the grid every paint copies (its backdrop) for the view as it
    // is now, when it is shown: the first paint after an analysis then
    // copies it as every later one does.
    void Prepare();
    // The analysis changed what the view shows (another angle, another
    // airfoil): the view is drawn again where its drawing was and where it
    // now is, the rest of it holding the grid both share.
    void Results_Changed();

public slots:
    void scaleView(qreal) {}

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void viewMoved() override;

private:
    // The chart's place in the view's pixels, for its size.
    struct Frame {
        int rectW = 0, rectH = 0;
        double chartWidth = 0;
        double halfHeight = 0;
        double leftMargin = 0;
        double middle = 0;
    };
    Frame Lay_Out() const;
    // The sizes of the chart's texts in the bold face, and their ascent.
    struct TextExtents {
        QSizeF title, cpName, legend;
        double axisName = 0; // the width of the chord axis' name
        double height = 0, ascent = 0;
    };
    // The view's background with the grid and its labels: the same at every
    // angle, so drawn once for the view's size, zoom and pan (where one of
    // them changes) and copied by each paint.
    QPixmap Draw_Backdrop() const;
    // Makes what the view draws ready for its state now (its backdrop where
    // it no longer fits, its drawing and its chart): at once for a view on
    // the screen or with evenHidden, else before the view is next drawn.
    void Make_Ready(bool evenHidden = false);
    // Draws the backdrop again where it no longer fits the view.
    void Fit_Backdrop();
    bool Backdrop_Fits() const;
    void Paint_Background(QPainter* painter) const;
    void Raster_Net(QPainter* painter, const Frame& frame, const QList<QRectF>& chordLabels) const;
    // What the view draws over its backdrop for the analysis and its size:
    // the airfoil, the three curves and the boxes its texts take.
    struct Drawing {
        QPolygonF outline, upper, lower, difference;
        QList<QRectF> placed;    // Text_Boxes
        QList<QRectF> drawn;     // the texts as drawn, the axis' name too
    };
    // Where each text may stand (Text_Boxes): its candidates in order, and
    // the bands of the rows they lie in. The same at every angle.
    struct TextPlaces {
        QList<QList<QRectF>> candidates;
        QList<QPair<double, double>> rows;
    };
    TextPlaces Text_Places(const QList<QRectF>& chord, const TextExtents& extents) const;
    Drawing Drawn() const;
    Drawing Drawn(const QList<QRectF>& chord, const TextExtents& extents, const TextPlaces& places) const;
    // Draws a drawing's curves and those of its texts (its boxes, in the
    // order of Drawing::drawn) that are asked for.
    void Paint_Drawing(QPainter* painter, const Drawing& d, const std::array<bool, 4>& texts) const;
    // How far a text's letters may reach beyond its box, in pixels.
    double Text_Margin() const;
    // The cells of the view (kCell pixels square, row by row) that a
    // drawing's curves touch at its zoom and pan.
    std::vector<uint8_t> Drawn_Cells(const Drawing& d) const;
    // The cells (their columns and rows) that a box in chart coordinates
    // widened by margin pixels touches.
    QRect Box_Cells(const QRectF& box, double margin) const;
    // The region of the cells set, in rectangles a band each.
    QRegion Cells_Region(const std::vector<uint8_t>& cells) const;
    // The drawing the view shows for its state now: taken where that state
    // changes, so that a paint only draws it and a new analysis knows where
    // the last one stood.
    void Take_Drawing();
    // The chord labels' boxes and the texts' sizes, for the view's size and
    // font.
    void Take_Measures();
    // The view as it shows its drawing (the backdrop with the drawing over
    // it), made whole for a view on the screen; kept from one analysis to
    // the next, drawn again only where they differ (Results_Changed).
    void Make_Chart();
    TextExtents Text_Extents() const;
    // Text_Boxes for the texts' places, the chord labels' boxes and the
    // curves they keep off.
    QList<QRectF> Place_Texts(const TextPlaces& places, const QList<QRectF>& chord,
                              const QList<const QPolygonF*>& curves) const;

    double yLabelStep = 0.5;
    double cpSpan = 2.5;
    // What the view draws over its backdrop, taken where what it shows
    // changes (an analysis, an angle, its size, zoom, pan, font or style),
    // so that a paint only draws it; and whether it showed an analysis at
    // all (without one the view is its background alone).
    Drawing drawing;
    bool drawnEmpty = true;
    // Where the curves of the drawing differ from the backdrop: the cells
    // of kCell pixels that they touch, row by row.
    std::vector<uint8_t> drawnCells;
    QPixmap backdrop;             // null when it must be drawn again
    QPixmap chart;                // the backdrop and the drawing (Make_Chart)
    bool chartShows = false;      // ... the drawing as it is now
    bool chartMade = false;       // ... the backdrop at least, for the state now
    QTransform backdropView;      // the zoom and pan it was drawn at
    QList<QRectF> chordBoxes;     // Chord_Label_Boxes for the view's size and font
    TextExtents textExtents;      // Text_Extents for its font
    TextPlaces textPlaces;        // Text_Places for both
    // The texts (the title, the axes' names and the legend's three lines),
    // laid out for the bold face.
    static constexpr int kTexts = 6;
    QStaticText staticTexts[kTexts];
};

} // namespace aerolyx
