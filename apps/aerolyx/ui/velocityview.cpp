/*
 * Plots the surface speed ratio v/V against x/c on a zoomable grid, with the airfoil sketch laid
 * along the axis. Layout builds a Frame from the widget size and the effective angle on each call.
 * paintEvent applies the zoom, returns if no airfoil is loaded, and otherwise draws the grid with
 * its labels (X_Net), the sketch, and the two halves of the speed curve, in that order.
 * Chord_Labels shifts the 0.0 to 1.0 labels off the sketch and off the caption through
 * Place_Labels, and X_Net draws them where it puts them. Half_Curve samples f_V_Pot on the unit
 * circle and divides by the far-field speed.
 */
#include "apps/aerolyx/ui/velocityview.h"

#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/flow.h"
#include "core/chartlabels.h"
#include "core/transf.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace aerolyx {

velocity::velocity(QWidget* parent)
    : ZoomView(parent)
{
    repaint();
}

velocity::Frame velocity::Layout() const
{
    const int W = width() - 1, H = height() - 1;
    Frame f;
    // Example: a 1001 by 501 widget gives W = 1000 and H = 500. That yields plotWidth 850,
    // plotHeight 200, x0 = 100, y0 = 425, dx = 85 and dy = 20, so ten dx spans cover the chord and
    // ten dy spans one unit of v/V.
    f.plotWidth = 0.85 * W;
    f.plotHeight = 0.4 * H;
    f.x0 = int(0.1 * W);
    f.y0 = int(0.85 * H);
    f.dx = int((int(f.x0 + 0.85 * W) - f.x0) / 10);
    f.dy = int((f.y0 - int(f.y0 - 0.4 * H)) / 10);
    // The same place as (x0, y0) but kept as double, for the curves and the sketch.
    f.originX = 0.1 * W;
    f.originY = 0.85 * H;
    f.beta = Effective_Angle(data);
    return f;
}

void velocity::X_Net(QPainter* painter, const Frame& f) const
{
    const int x0 = f.x0, y0 = f.y0, dx = f.dx, dy = f.dy;
    const int W = width() - 1;
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    for (int i = 0; i <= 10; ++i) {
        const int x = x0 + i * dx;
        painter->drawLine(x, 0, x, y0 + 5);
    }
    // The label boxes hold their top-left corners, but drawText takes a baseline, so the ascent is
    // added.
    const double ascent = QFontMetricsF(painter->font()).ascent();
    for (const AxisText& label : Chord_Labels(f))
        painter->drawText(label.box.topLeft() + QPointF(0, ascent), label.text);
    // There are 41 horizontal lines, 10 per unit of v/V, labelled on every second line: 0.0, 0.2
    // and so on up to 4.0.
    for (int j = 0; j <= 40; ++j) {
        const int y = y0 - j * dy;
        painter->drawLine(x0, y, W, y);
        if (j % 2 == 0)
            painter->drawText(x0 - 30, y, Fixed(j / 10.0, 1));
    }
    // This bold 12-pixel font stays set for every title below; Chord_Labels builds the same font
    // so that the caption's box matches what is drawn.
    QFont font = painter->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    const int middle = int(0.85 * W / 2);
    painter->drawText(middle, 40, QString("Incidence angle: %1").arg(data->attackAngle, 0, 'f', 2));
    painter->drawText(10, 15, "V(alpha att.");
    painter->drawText(W - 50, y0 - 30, "[x/c]");
    painter->drawText(x0 + 15, 30, "[v/V]");
    painter->setPen(QPen(Qt::red, 1));
    painter->drawText(middle, 60, "________ Up side");
    painter->setPen(QPen(Qt::blue, 1));
    painter->drawText(middle, 80, "________ lower side");
}

QList<velocity::AxisText> velocity::Chord_Labels() const
{
    return Chord_Labels(Layout());
}

QList<velocity::AxisText> velocity::Chord_Labels(const Frame& f) const
{
    const int x0 = f.x0, y0 = f.y0, dx = f.dx;
    const QFontMetricsF metrics(font());
    QList<AxisText> labels;
    for (int i = 0; i <= 10; ++i) {
        const QString text = Fixed(i / 10.0, 1);
        // The box top is the baseline y0 + 30 less the ascent, the same baseline X_Net draws at
        // once the ascent is added back.
        const QRectF box(x0 + i * dx, y0 + 30 - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
        labels.append({box, text});
    }
    if (data->zeroFoil.isEmpty())
        return labels;
    // The sketch as small squares every few pixels along it.
    QList<QRectF> sketch;
    const QPolygonF outline = Sketch(f);
    for (int i = 1; i < outline.size(); ++i) {
        const QLineF segment(outline[i - 1], outline[i]);
        // Squares go about every 2 pixels, with 1 to 1000 steps per segment. Example: a 10-pixel
        // segment gives 5 steps and 6 squares.
        const int steps = std::clamp(int(segment.length() / 2), 1, 1000);
        for (int k = 0; k <= steps; ++k)
            sketch.append(QRectF(segment.pointAt(double(k) / steps) - QPointF(1, 1), QSizeF(2, 2)));
    }
    // Each label as near its place as it can: down or up by quarter lines,
    // nearest first. The chord's caption keeps its place.
    QList<QPointF> moves;
    // 32 offsets in order +0.25, -0.25, +0.5, -0.5, up to plus and minus 4.
    for (int k = 1; k <= 16; ++k)
        moves << QPointF(0, 0.25 * k) << QPointF(0, -0.25 * k);
    const QString caption = QStringLiteral("[x/c]");
    QFont bold = font();
    bold.setPixelSize(12);
    bold.setWeight(QFont::Bold);
    const QFontMetricsF captionMetrics(bold);
    // The caption box sits where X_Net writes "[x/c]", at W - 50 and y0 - 30.
    const QRectF captionBox(width() - 1 - 50, y0 - 30 - captionMetrics.ascent(),
                            captionMetrics.horizontalAdvance(caption), captionMetrics.height());
    QList<QRectF> wanted;
    for (const AxisText& label : labels)
        wanted.append(label.box);
    const QList<QRectF> placed =
        Place_Labels(wanted, moves, QRectF(0, 0, width(), height()), sketch + QList<QRectF>{captionBox});
    // A null rectangle from Place_Labels leaves that label in its wanted box.
    for (int i = 0; i < labels.size(); ++i)
        if (!placed.at(i).isNull())
            labels[i].box = placed.at(i);
    return labels;
}

QPolygonF velocity::Sketch() const
{
    return Sketch(Layout());
}

QPolygonF velocity::Sketch(const Frame& f) const
{
    QPolygonF sketch;
    const double a = M_PI * data->attackAngle / 180.0;
    // There are 129 points, with the last at 2 pi again, so the polyline closes. Both axes are
    // scaled by plotWidth, which keeps the shape's proportions, and the sketch is placed at the
    // axis origin.
    for (int i = 0; i <= 128; ++i) {
        QPointF p = f_conform(data, kMapCoefs, 1.0, i * 2.0 * M_PI / 128.0, data->mapShiftX,
                              data->mapShiftY, data->mapScale, data->mapCoefA, data->mapCoefB);
        p.setY(-p.y());
        p = RotFix(a, 1.0, 0.0, p);
        sketch << QPointF(p.x() * f.plotWidth + f.originX, p.y() * f.plotWidth + f.originY);
    }
    return sketch;
}

void velocity::paint_airfoil(QPainter* painter, const Frame& f) const
{
    painter->setPen(QPen(Qt::cyan, 2));
    painter->drawPolyline(Sketch(f));
}

QPolygonF velocity::Half_Curve(const Frame& f, int first, int last) const
{
    // The speed at r = 1e8 with zero angle serves as the free-stream speed that normalises the
    // curve.
    const double vinf = f_V_Pot(data, kMapCoefs, 1e8, M_PI / 2, 0.0);
    QPolygonF curve;
    for (int i = first; i <= last; ++i) {
        // phi steps by 2 pi / 127. Points 0 to 64 (up to just past pi) form the red half and 64 to
        // 127 the blue half; the halves share point 64.
        const double phi = i * 2.0 * M_PI / 127.0;
        const double x = fin2_X(kMapCoefs, 1.0, phi, data->mapScale, data->mapShiftX, data->mapCoefA,
                                data->mapCoefB);
        const double v = f_V_Pot(data, kMapCoefs, 1.0, phi, f.beta);
        // The x/c position comes from fin2_X, and v/V rises from the axis by plotHeight per unit.
        curve << QPointF(x * f.plotWidth + f.originX, f.originY - v * f.plotHeight / vinf);
    }
    return curve;
}

QPolygonF velocity::Upper_Curve() const
{
    return Half_Curve(Layout(), 0, 64);
}

QPolygonF velocity::Lower_Curve() const
{
    return Half_Curve(Layout(), 64, 127);
}

void velocity::Velocity_Polar(QPainter* painter, const Frame& f) const
{
    painter->setPen(QPen(Qt::red, 0));
    painter->drawPolyline(Half_Curve(f, 0, 64));
    painter->setPen(QPen(Qt::blue, 0));
    painter->drawPolyline(Half_Curve(f, 64, 127));
}

void velocity::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The zoom is applied before the early return, so an empty view is still drawn with the
    // current transform.
    Apply_Zoom(&painter);
    if (data->zeroFoil.isEmpty())
        return;
    const Frame frame = Layout();
    X_Net(&painter, frame);
    paint_airfoil(&painter, frame);
    Velocity_Polar(&painter, frame);
}

} // namespace aerolyx
