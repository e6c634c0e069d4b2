#include "apps/aerolyx/ui/polarviews.h"

#include "apps/aerolyx/calc/flow.h"
#include "core/chartlabels.h"
#include "core/contrast.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QEvent>
#include <QPainter>

#include <algorithm>

#include <cmath>

namespace aerolyx {

namespace {
constexpr int kAngleDivisions = 15;
constexpr double kAngleRange = 15.0;

QString Value_Label(double v)
{
    return QString("%1").arg(v, 4, 'f', 4);
}

QString Row_Text(int alpha, double c)
{
    return QString("%1         %2").arg(double(alpha), 7, 'f', 2).arg(c, 7, 'f', 4);
}
} // namespace

PolarView::PolarView(QWidget* parent, const Style& s)
    : QWidget(parent)
    , data(GetMyData())
    , style(s)
{
    // The form's style sheets paint the views' backgrounds.
    setAttribute(Qt::WA_StyledBackground);
}

PolarView::Frame PolarView::Layout() const
{
    Frame f;
    f.w = width() - 1;
    f.h = height() - 1;
    f.halfWidth = 0.5 * f.w;
    f.quarterHeight = (f.h / 2) * 0.5;
    f.originX = f.halfWidth;
    f.originY = f.quarterHeight;
    if (style.wholePixelOrigin) {
        f.originX = int(f.originX);
        f.originY = int(f.originY);
    }
    f.values = Sweep();
    f.rangeFactor = Range_Factor(f.values);
    return f;
}

QList<double> PolarView::Sweep() const
{
    QList<double> values;
    for (int alpha = kFirstAngle; alpha <= kLastAngle; ++alpha)
        values << Coefficient(alpha);
    return values;
}

double PolarView::Range_Factor(const QList<double>& values) const
{
    // A cambered airfoil's moment lies below the view's own -0.1: the
    // range grows in steps of 1, 2 and 5 until it holds every value.
    double largest = 0;
    for (double c : values)
        if (std::isfinite(c))
            largest = std::max(largest, std::fabs(c));
    double factor = 1;
    while (largest > factor * style.yRange && factor < 1e6)
        factor = Next_Nice_Step(factor);
    return factor;
}

QPointF PolarView::Point(const Frame& f, double alpha, double c) const
{
    const double dx = f.halfWidth / kAngleDivisions;
    return {f.originX + alpha * dx, f.originY - f.quarterHeight * c / (f.rangeFactor * style.yRange)};
}

QStringList PolarView::Grid_Labels() const
{
    const double unit = Range_Factor(Sweep()) * style.yLabelUnit;
    QStringList labels;
    for (int j = style.yDivisions; j >= 0; --j)
        if (j % style.labelEvery == 0)
            labels << Value_Label(j * unit);
    for (int j = 0; j <= style.yDivisions; ++j)
        if (j % style.labelEvery == 0)
            labels << Value_Label(-j * unit);
    return labels;
}

QFont PolarView::Grid_Font() const
{
    QFont f = font();
    f.setPixelSize(9);
    f.setWeight(QFont::Bold);
    return f;
}

QList<QRectF> PolarView::Curve_Cover(const Frame& f) const
{
    const QPolygonF curve = Curve(f);
    QList<QRectF> cover;
    for (int i = 0; i < curve.size(); ++i) {
        // The point's ring, and the segment to the next in small squares.
        cover << QRectF(curve[i] - QPointF(4, 4), QSizeF(8, 8));
        if (i + 1 == curve.size())
            break;
        const QLineF segment(curve[i], curve[i + 1]);
        const int steps = std::clamp(int(segment.length() / 3), 1, 1000);
        for (int k = 1; k < steps; ++k)
            cover << QRectF(segment.pointAt(double(k) / steps) - QPointF(1.5, 1.5), QSizeF(3, 3));
    }
    return cover;
}

QList<PolarView::AxisLabel> PolarView::Angle_Labels() const
{
    const Frame f = Layout();
    return Angle_Labels(f, Curve_Cover(f));
}

QList<PolarView::AxisLabel> PolarView::Angle_Labels(const Frame& f, const QList<QRectF>& cover) const
{
    const double halfWidth = f.halfWidth, originX = f.originX, originY = f.originY;
    const int w = f.w, h = f.h;
    const QFontMetricsF metrics(Grid_Font());
    const double dx = halfWidth / kAngleDivisions;
    // Every few degrees, as many as stand a label and a gap apart over the
    // chart's width; a label that would stick out of the view is left out.
    const AxisTicks ticks = Axis_Ticks(-kAngleDivisions, kAngleDivisions, 2 * halfWidth, 6,
                                       [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
    // The zero of the value axis is written left of the origin, on the
    // angle axis' line: angle labels keep clear of it.
    const QString zero = Value_Label(0);
    const QRectF zeroLabel(originX - 4 - metrics.horizontalAdvance(zero), originY + 4 - metrics.ascent(),
                           metrics.horizontalAdvance(zero), metrics.height());
    // Under its line, below the axis; where the curve or a point's ring
    // stands there (a lift curve crosses the axis near the zero-lift
    // angle), a line farther down, or above the axis.
    QList<QList<QRectF>> candidates;
    QStringList texts;
    const double below = originY + 4 + metrics.descent();
    for (int i = 0; i < ticks.values.size(); ++i) {
        const double x = originX + ticks.values[i] * dx;
        const double tw = metrics.horizontalAdvance(ticks.texts[i]);
        const double th = metrics.height();
        QList<QRectF> places;
        for (const double top : {below, below + th, originY - 4 - th, originY - 4 - 2 * th})
            places << QRectF(x - tw / 2, top, tw, th);
        candidates << places;
        texts << ticks.texts[i];
    }
    const QRectF chart(0, 0, w, h / 2.0);
    const QList<QRectF> placed =
        Place_Labels_Among(candidates, cover, [&chart, &zeroLabel](int, const QRectF& box) {
            return !chart.contains(box) || box.adjusted(-2, 0, 2, 0).intersects(zeroLabel);
        });
    QList<AxisLabel> labels;
    for (int i = 0; i < placed.size(); ++i)
        if (!placed[i].isNull())
            labels.append({placed[i], texts[i]});
    return labels;
}

QList<PolarView::AxisLabel> PolarView::Value_Labels() const
{
    return Drawn().values;
}

QList<PolarView::AxisLabel> PolarView::Value_Labels(const Frame& f, const QList<QRectF>& cover,
                                                    const QList<AxisLabel>& angles) const
{
    const double originX = f.originX, originY = f.originY;
    const int h = f.h;
    const QFontMetricsF metrics(Grid_Font());
    const double dy = f.quarterHeight / style.yDivisions;
    const double unit = f.rangeFactor * style.yLabelUnit;

    QList<QRectF> obstacles = cover;
    for (const AxisLabel& a : angles)
        obstacles << a.box;

    QList<QString> texts;
    QList<QList<QRectF>> candidates;
    for (int j = 0; j <= style.yDivisions; ++j) {
        if (j % style.labelEvery != 0)
            continue;
        for (const int side : {1, -1}) {
            if (j == 0 && side < 0)
                continue;
            const double value = side * j * unit;
            const QString text = Value_Label(value);
            const double tw = metrics.horizontalAdvance(text);
            // The top and bottom labels kept whole inside the chart.
            const double baseline = side > 0 ? std::max(originY - j * dy + 4, metrics.ascent())
                                              : std::min(originY + j * dy + 4, h / 2.0);
            const double top = baseline - metrics.ascent();
            const double th = metrics.height();
            const double lineY = side > 0 ? originY - j * dy : originY + j * dy;
            texts << text;
            // On its line beside the axis, then above or below the line
            // (clear of the rings of points on it), then a label's width
            // farther out.
            QList<QRectF> places;
            for (const double x : {originX - 4 - tw, originX + 4})
                places << QRectF(x, top, tw, th);
            for (const double x : {originX - 4 - tw, originX + 4})
                places << QRectF(x, lineY - 5 - th, tw, th) << QRectF(x, lineY + 5, tw, th);
            for (const double x : {originX - 12 - 2 * tw, originX + 12 + tw})
                places << QRectF(x, top, tw, th) << QRectF(x, lineY - 5 - th, tw, th)
                       << QRectF(x, lineY + 5, tw, th);
            candidates << places;
        }
    }
    const QRectF chart(0, 0, f.w, h / 2.0 + metrics.descent());
    const QList<QRectF> placed = Place_Labels_Among(
        candidates, obstacles, [&chart](int, const QRectF& box) { return !chart.contains(box); });
    QList<AxisLabel> labels;
    for (int i = 0; i < placed.size(); ++i)
        if (!placed[i].isNull())
            labels.append({placed[i], texts[i]});
    return labels;
}

QColor PolarView::Text_Colour() const
{
    // The style sheets paint the views light or dark: the texts take the
    // colour that reads on it.
    return Readable_Text_Colour(palette().color(backgroundRole()));
}

PolarView::Drawing PolarView::Drawn() const
{
    Drawing d;
    d.frame = Layout();
    const QList<QRectF> cover = Curve_Cover(d.frame);
    d.angles = Angle_Labels(d.frame, cover);
    d.values = Value_Labels(d.frame, cover, d.angles);
    return d;
}

void PolarView::Take_Drawing(bool evenHidden)
{
    drawingDue = !evenHidden && !isVisible();
    if (drawingDue) {
        // Taken before the view is next drawn: the toolkit sends a hidden
        // view its size first, whether it is shown or grabbed.
        setAttribute(Qt::WA_PendingResizeEvent);
        return;
    }
    // (without an analysis the view draws nothing)
    drawing = data->zeroFoil.isEmpty() ? Drawing() : Drawn();
}

void PolarView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (drawingDue)
        Take_Drawing(true);
}

void PolarView::Results_Changed()
{
    Take_Drawing();
    update();
}

void PolarView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // (a hidden view is sent its size only when it is about to be drawn:
    // shown, or grabbed from behind another tab)
    Take_Drawing(true);
}

void PolarView::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // (the labels' sizes follow the font)
    if (e->type() == QEvent::FontChange)
        Take_Drawing();
}

void PolarView::RasterNet(QPainter* painter, const Drawing& d) const
{
    const Frame& f = d.frame;
    const int w = f.w, h = f.h;
    const double originX = f.originX, originY = f.originY;
    const double dx = f.halfWidth / kAngleDivisions;
    const double dy = f.quarterHeight / style.yDivisions;
    QFont font = Grid_Font();
    painter->setFont(font);
    const QColor ink = Text_Colour();
    const QPen dotted(QBrush(ink), 0, Qt::DotLine);
    const QPen axis(QBrush(Qt::cyan), 1, Qt::SolidLine);

    for (int i = 0; i <= kAngleDivisions; ++i) {
        painter->setPen(i == 0 ? axis : dotted);
        const double offset = style.lineStep * i * dx;
        painter->drawLine(QPointF(originX + offset, 0), QPointF(originX + offset, h / 2));
        painter->drawLine(QPointF(originX - offset, 0), QPointF(originX - offset, h / 2));
    }
    painter->setPen(ink);
    for (const AxisLabel& l : d.angles)
        painter->drawText(l.box, Qt::AlignCenter, l.text);
    const QFontMetricsF metrics(font);
    for (int j = 0; j <= style.yDivisions; ++j) {
        painter->setPen(j == 0 ? axis : dotted);
        for (double y : {originY - j * dy, originY + j * dy}) {
            painter->drawLine(QPointF(originX, y), QPointF(w, y));
            painter->drawLine(QPointF(originX, y), QPointF(-w, y));
        }
    }
    painter->setPen(ink);
    for (const AxisLabel& l : d.values)
        painter->drawText(l.box.topLeft() + QPointF(0, metrics.ascent()), l.text);
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QPen(ink, 1));
    painter->drawText(10, 15, style.title);
    painter->drawText(QPointF(w - 50, originY - 15), "alpha");
    painter->drawText(QPointF(originX + 15, style.nameY), style.name);
}

QStringList PolarView::Table_Rows() const
{
    const QList<double> values = Sweep();
    QStringList rows{style.header};
    for (int alpha = kFirstAngle; alpha <= kLastAngle; ++alpha)
        rows << Row_Text(alpha, values[alpha - kFirstAngle]);
    return rows;
}

QPolygonF PolarView::Curve() const
{
    return Curve(Layout());
}

QPolygonF PolarView::Curve(const Frame& f) const
{
    QPolygonF curve;
    for (int alpha = kFirstAngle; alpha <= kLastAngle; ++alpha)
        curve << Point(f, alpha, f.values[alpha - kFirstAngle]);
    return curve;
}

void PolarView::Paint_Polar(QPainter* painter, const Frame& f) const
{
    const double halfWidth = f.halfWidth;
    const int h = f.h;
    painter->setPen(QPen(Text_Colour(), 1));
    painter->setBrush(Qt::NoBrush);
    QFont font = painter->font();
    font.setPixelSize(10);
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    const double tableX = 0.1 * halfWidth;
    // The table in one column, or in two side by side where the view is too
    // short for its 21 rows.
    const int rows = kLastAngle - kFirstAngle + 1;
    const int perColumn = h * 0.5 + 60 + 10 * (rows - 1) + 4 <= h ? rows : (rows + 1) / 2;
    QPolygonF curve;
    int row = 0;
    for (int column = 0; column * perColumn < rows; ++column)
        painter->drawText(QPointF(tableX + column * halfWidth, h * 0.5 + 50), style.header);
    for (int alpha = kFirstAngle; alpha <= kLastAngle; ++alpha, ++row) {
        const double c = f.values[alpha - kFirstAngle];
        const QPointF P = Point(f, alpha, c);
        curve << P;
        painter->drawEllipse(QRectF(P - QPointF(3, 3), QSizeF(6, 6)));
        painter->drawText(QPointF(tableX + (row / perColumn) * halfWidth, h * 0.5 + 60 + 10 * (row % perColumn)),
                          Row_Text(alpha, c));
    }
    painter->setPen(QPen(style.curveColour, 1));
    painter->drawPolyline(curve);
}

void PolarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (data->zeroFoil.isEmpty() || drawing.frame.values.isEmpty())
        return;
    // (the drawing is taken wherever it changes, and before a hidden view
    // is drawn: the paint only draws it)
    RasterNet(&painter, drawing);
    Paint_Polar(&painter, drawing.frame);
}

Clift::Clift(QWidget* parent)
    : PolarView(parent, {6, 0.5, 3.0, 1, 1, true, "Cl(alpha)", "CL", 15, " alpha           Cl", Qt::green})
{
    repaint();
}

double Clift::Coefficient(double alpha) const
{
    return f_Clift(data, alpha - data->zeroLiftAngle * 180.0 / M_PI);
}

Momentum::Momentum(QWidget* parent)
    : PolarView(parent,
                {10, 0.01, 0.1, 2, 5, false, "Cm0.25(alpha)", "Cm0.25", 30, " alpha           Cm", Qt::red})
{
    repaint();
}

double Momentum::Coefficient(double alpha) const
{
    return f_Moment(data, alpha * M_PI / 180.0 - data->zeroLiftAngle, 0.25);
}

} // namespace aerolyx
