#include "aero/ui/grafclass.h"

#include "core/chartlabels.h"
#include "core/parastruct.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room between the data and the edge of the plot, pixels.
constexpr double kDataMargin = 8;

QPen dottedPen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

grafClass::grafClass(QWidget* parent) : View2D(parent), design(GetDataStruct())
{
    setZoomBounds(0.1, 10.0);
    setFont(QFont(QStringLiteral("times"), 8));
    const QFontMetrics metrics(font());
    charWidth = metrics.horizontalAdvance(QLatin1Char('X'));
    charHeight = metrics.height();
}

void grafClass::store(ChartMode mode, int n, const double* x, const double* y, const QString& t,
                      const QString& xc, const QString& yc, double sx, double sy, int gx, int gy)
{
    title = t;
    xCaption = xc;
    yCaption = yc;
    xScale = sx;
    yScale = sy;
    xGrid = gx;
    yGrid = gy;
    xDecimals = 1;
    yDecimals = Chart_Y_Decimals(mode, gy);
    velocityMode = mode == ChartMode::Velocity;
    finesseMode = mode == ChartMode::Finesse;
    points = Chart_Points(mode, n, x, y);
    calcMinMax(points, &xMin, &xMax, &yMin, &yMax);
    xRange = xMax - xMin;
    yRange = yMax - yMin;
    // Worked out here, once per chart, not on every paint. The points stand
    // at their calage, so a grid line's value is the displacement of the
    // calage at its place, not that of the point with its number.
    displacementAt0 = calculate_displacement_shift(*design, 0.0);
    displacementPerU = calculate_displacement_shift(*design, 1.0) - displacementAt0;
    // A best glide at an end of the speeds is not marked (-1): the tangent
    // would miss the curve.
    optimum = velocityMode ? Speed_Polar_Best_Point(points) : opt_Vx_poly(points);
    if (velocityMode && optimum >= 0 && design->towForce >= 0)
        optimumText = QString::number(std::hypot(points.at(optimum).x(), points.at(optimum).y()) * 3.6, 'f', 2);
    else if (velocityMode)
        optimumText = QStringLiteral("XXX");
    reset_grafRect();
    repaint();
}

void grafClass::setGrafArray(int n, const double* x, const double* y, const QString& t, const QString& xc,
                             const QString& yc, double sx, double sy, int gx, int gy)
{
    store(ChartMode::Curve, n, x, y, t, xc, yc, sx, sy, gx, gy);
}

void grafClass::setGrafFinesse(int n, const double* x, const double* y, const QString& t, const QString& xc,
                               const QString& yc, double sx, double sy, int gx, int gy)
{
    store(ChartMode::Finesse, n, x, y, t, xc, yc, sx, sy, gx, gy);
}

void grafClass::setVelocityGraf(int n, const double* x, const double* y, const QString& t, const QString& xc,
                                const QString& yc, double sx, double sy, int gx, int gy)
{
    store(ChartMode::Velocity, n, x, y, t, xc, yc, sx, sy, gx, gy);
}

void grafClass::load(const PolarChart& c)
{
    store(c.mode, c.count, c.x, c.y, c.title, c.xCaption, c.yCaption, c.sx, c.sy, c.gx, c.gy);
}

void grafClass::reset_grafRect()
{
    fitView();
}

std::optional<ViewFit> grafClass::fittedView()
{
    // The start view: laid out for the chart's size, the whole of the data
    // on the plot at zoom 1.
    viewWidth = width();
    viewHeight = height();
    frameRect = QRect(0, 0, int(viewWidth), int(viewHeight));
    layoutBands();
    const ChartScale view = Chart_Default_View(plotRect, kDataMargin, xMin, xMax, yMin, yMax);
    scaleX = view.scaleX;
    scaleY = view.scaleY;
    return ViewFit{1.0, QPointF(view.offsetX, view.offsetY)};
}

QList<double> grafClass::gridValues(double lo, double hi, int divisions) const
{
    QList<double> values;
    if (points.isEmpty() || !(hi >= lo))
        return values;
    if (!(hi > lo) || divisions < 1)
        return {lo};
    // Counted, not summed: the last line stands at the end of the range.
    for (int i = 0; i <= divisions; ++i)
        values.append(lo + (hi - lo) * i / divisions);
    return values;
}

QStringList grafClass::xTickTexts() const
{
    QStringList texts;
    const QList<double> us = gridValues(xMin, xMax, xGrid);
    for (int i = 0; i < us.size(); ++i) {
        const double u = us.at(i);
        const double value = finesseMode ? (displacementAt0 + displacementPerU * u) * xScale : u * xScale;
        texts.append(Tick_Text(value, xDecimals));
    }
    return texts;
}

QStringList grafClass::yTickTexts() const
{
    QStringList texts;
    const double ySign = velocityMode ? 1.0 : -1.0;
    for (double v : gridValues(yMin, yMax, yGrid))
        texts.append(Tick_Text(ySign * v * yScale, yDecimals));
    return texts;
}

// The bands around the plot: the grid values along the top, the bottom and
// the left, the title below the top values, the x caption above the bottom
// ones and the y caption beside the left ones.
void grafClass::layoutBands()
{
    const double W = viewWidth, H = viewHeight;
    const QFontMetricsF small(font()), big(titleFont());
    double yValueWidth = 0;
    for (const QString& text : yTickTexts())
        yValueWidth = std::max(yValueWidth, small.horizontalAdvance(text));
    double xValueWidth = charWidth;
    for (const QString& text : xTickTexts())
        xValueWidth = std::max(xValueWidth, small.horizontalAdvance(text));
    const double left = 1.2 * charWidth + yValueWidth + 4 + (yCaption.isEmpty() ? 0 : small.height() + 4);
    const double top = titleTop() + big.height() + 2;
    const double bottom = H - charHeight - (xCaption.isEmpty() ? 0 : small.height()) - 4;
    const double right = W - std::max(0.0, xValueWidth - charWidth / 2) - 2;
    plotRect = QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

QList<grafClass::TickLabel> grafClass::tickLabels() const
{
    // A value whose grid line is off the plot (zoomed or panned) is not
    // written either.
    QList<TickLabel> out;
    const QFontMetricsF small(font());
    for (const AxisValue& value : xAxisValues()) {
        const double w = small.horizontalAdvance(value.text);
        const double x = value.x - charWidth / 2;
        out.append({QRectF(x, charHeight - small.ascent(), w, small.height()), value.text});
        out.append({QRectF(x, viewHeight - small.height(), w, small.height()), value.text});
    }
    const QList<double> vs = gridValues(yMin, yMax, yGrid);
    const QStringList yTexts = yTickTexts();
    for (int i = 0; i < vs.size(); ++i) {
        const double Y = screenY(vs.at(i));
        if (Y < plotRect.top() - 0.5 || Y > plotRect.bottom() + 0.5)
            continue;
        out.append({QRectF(charWidth * 1.2, Y + charHeight / 2 - small.ascent(),
                           small.horizontalAdvance(yTexts.at(i)), small.height()),
                    yTexts.at(i)});
    }
    return out;
}

QList<grafClass::AxisValue> grafClass::xAxisValues() const
{
    QList<AxisValue> out;
    const QList<double> us = gridValues(xMin, xMax, xGrid);
    const QStringList texts = xTickTexts();
    for (int i = 0; i < us.size(); ++i) {
        const double X = screenX(us.at(i));
        if (X < plotRect.left() - 0.5 || X > plotRect.right() + 0.5)
            continue;
        out.append({X, texts.at(i)});
    }
    return out;
}

QList<QRectF> grafClass::tickLabelBoxes() const
{
    QList<QRectF> boxes;
    for (const TickLabel& label : tickLabels())
        boxes.append(label.box);
    return boxes;
}

QPolygonF grafClass::scalePoly(const QPolygonF& poly) const
{
    QPolygonF out;
    out.reserve(poly.size());
    for (const QPointF& p : poly)
        out.append(QPointF(p.x() * scaleX, p.y() * scaleY));
    return out;
}

QPolygonF grafClass::screenCurve() const
{
    QPolygonF curve;
    if (!(scaleX > 0 && scaleY > 0))
        return curve;
    for (const QPointF& p : scalePoly(points))
        curve.append(offset() + zoom() * p);
    return curve;
}

QLineF grafClass::screenTangent() const
{
    if (!velocityMode || design->towForce < 0 || optimum < 0 || points.isEmpty() || !(scaleX > 0 && scaleY > 0))
        return QLineF();
    const QPointF touch = scalePoly({points.at(optimum)}).first();
    // From the origin, which lies off the plot, only the part over the plot:
    // the line keeps off the grid values and the captions.
    return Clip_To_Rect(QLineF(offset(), offset() + zoom() * touch), plotRect);
}

double grafClass::titleTop() const
{
    // Below the grid values along the top.
    const QFontMetricsF small(font());
    return charHeight - small.ascent() + small.height() + 2;
}

QFont grafClass::titleFont() const
{
    QFont big(QStringLiteral("times"), 14);
    big.setWeight(QFont::Thin);
    return big;
}

ChartTextBoxes grafClass::textBoxes() const
{
    const double W = viewWidth, H = viewHeight;
    const QFontMetricsF big(titleFont()), small(font());
    const QRectF wantedTitle(W * 0.3, titleTop(), big.horizontalAdvance(title), big.height());
    QRectF wantedNote;
    const QLineF tangent = screenTangent();
    if (!tangent.isNull()) {
        // Centred below the point the tangent touches, inside the chart.
        const QPointF touch = offset() + zoom() * scalePoly({points.at(optimum)}).first();
        const double w = small.horizontalAdvance(Optimum_Text(points.at(optimum)));
        const double x = std::clamp(touch.x() - w / 2, 0.0, std::max(0.0, W - w));
        wantedNote = QRectF(x, touch.y() + 2 * charHeight - small.ascent(), w, small.height());
    }
    // Clear of the grid values and of the two axis captions.
    const QRectF bounds(0, 0, W, H);
    const QList<QRectF> obstacles = tickLabelBoxes();
    const QRectF wantedX(W * 0.8, H - charHeight - small.height() - 2, small.horizontalAdvance(xCaption),
                         small.height());
    // The y caption reads upwards, in its band right of the left grid values.
    const double yLength = small.horizontalAdvance(yCaption);
    const QRectF wantedY(plotRect.left() - 4 - small.height(), H * 0.5 - yLength / 2, small.height(), yLength);
    return Place_Chart_Texts(bounds, screenCurve(), tangent, obstacles, wantedTitle, wantedNote,
                             xCaption.isEmpty() ? QRectF() : wantedX, yCaption.isEmpty() ? QRectF() : wantedY);
}

// ---------------------------------------------------------------- input

void grafClass::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        reset_grafRect();
        repaint();
    }
}

// ---------------------------------------------------------------- paint

void grafClass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(frameRect, Qt::lightGray);
    painter.drawRect(frameRect);
    drawAxes(&painter);
    // A chart without extent has nothing to draw but its frame.
    if (!(scaleX > 0 && scaleY > 0) || points.isEmpty())
        return;
    painter.save();
    // Zoomed or panned, the curve still keeps off the grid values.
    painter.setClipRect(plotRect);
    painter.setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(screenCurve());
    if (velocityMode && design->towForce >= 0)
        drawOptLine(&painter);
    painter.restore();
    // The note in the chart's own pixels, where neither the curve nor the
    // tangent runs through it.
    const QRectF note = textBoxes().note;
    if (!note.isNull() && optimum >= 0 && !points.isEmpty()) {
        painter.setFont(font());
        painter.setPen(Qt::red);
        painter.drawText(note, Qt::AlignLeft | Qt::AlignVCenter, Optimum_Text(points.at(optimum)));
    }
}

void grafClass::drawAxes(QPainter* painter)
{
    const QPen gridPen = dottedPen(Qt::white, 0);
    const QPen axisPen = dottedPen(Qt::blue, 2);
    painter->save();
    painter->setClipRect(plotRect);
    if (scaleX > 0 && scaleY > 0) {
        painter->setPen(gridPen);
        for (double u : gridValues(xMin, xMax, xGrid))
            painter->drawLine(QPointF(screenX(u), plotRect.top()), QPointF(screenX(u), plotRect.bottom()));
        for (double v : gridValues(yMin, yMax, yGrid))
            painter->drawLine(QPointF(plotRect.left(), screenY(v)), QPointF(plotRect.right(), screenY(v)));
        if (velocityMode) {
            painter->setPen(axisPen);
            painter->drawLine(QPointF(offset().x(), plotRect.top()), QPointF(offset().x(), plotRect.bottom()));
        }
    }
    painter->setPen(axisPen);
    painter->drawLine(QPointF(plotRect.left(), offset().y()), QPointF(plotRect.right(), offset().y()));
    painter->restore();

    painter->setPen(Qt::blue);
    const double ascent = QFontMetricsF(painter->font()).ascent();
    if (scaleX > 0 && scaleY > 0)
        for (const TickLabel& label : tickLabels())
            painter->drawText(label.box.topLeft() + QPointF(0, ascent), label.text);
    const ChartTextBoxes texts = textBoxes();
    if (!texts.yCaption.isNull())
        vertDraw(painter, QPointF(texts.yCaption.left() + ascent, texts.yCaption.bottom()), yCaption);
    if (!texts.xCaption.isNull())
        painter->drawText(texts.xCaption.topLeft() + QPointF(0, ascent), xCaption);
    const QFont big = titleFont();
    painter->setFont(big);
    painter->drawText(texts.title.topLeft() + QPointF(0, QFontMetricsF(big).ascent()), title);
}

void grafClass::drawOptLine(QPainter* painter)
{
    const QLineF tangent = screenTangent();
    if (tangent.isNull())
        return;
    painter->setPen(QPen(QBrush(Qt::black), 2, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(tangent);
}

void vertDraw(QPainter* painter, QPointF p, const QString& s)
{
    painter->rotate(-90);
    painter->drawText(QPointF(-p.y(), p.x()), s);
    painter->rotate(90);
}
