/*
 * Draws the two views of the conformal map from the shared record reached through data, so they
 * show whatever the last load, map or angle change left there. fft2Widget places airfoil-plane
 * points with To_Screen and paints in layers: black ground and axes, the outlines, the camber line
 * from SkeletonPoly, the contour rebuilt from the map coefficients and the mapped grid. xxtWidget
 * plots the record's tables over the circle angle. In it, Curves builds the polygons, Value_Range
 * widens the 0-to-1 band to hold them, and Map places each point inside Frame.
 */
#include "apps/aerolyx/ui/mapviews.h"

#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/numutil.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace aerolyx {

namespace {
// The grid spans x from -4 to 4 and y from -4/3 to 4/3 in the circle plane, a band three times as
// wide as it is high.
constexpr double kGridLimitX = 4.0;
constexpr double kGridLimitY = 4.0 / 3.0;
} // namespace

fft2Widget::fft2Widget(QWidget* parent)
    : ZoomView(parent)
{
}

QPointF fft2Widget::To_Screen(QPointF p) const
{
    const double W = width() - 1, H = height() - 1;
    // Both coordinates scale by 0.7 of the width, so shapes keep their proportions; the origin
    // sits where fft_Net draws the axes. With W = 1000 the point (1, 0) lands at x = 800.
    return {0.1 * W + 0.7 * W * p.x(), 0.5 * H - 0.7 * W * p.y()};
}

QPolygonF fft2Widget::Mapped_Grid() const
{
    QPolygonF points;
    // A density of 2.5, as the main window sets it, gives steps of 0.2; a density of zero or less
    // also falls back to 0.2, so the loops always advance.
    const double step = data->gridDensity > 0 ? 0.5 / data->gridDensity : 0.2;
    for (double x = -kGridLimitX; x < kGridLimitX; x += step) {
        for (double y = -kGridLimitY; y < kGridLimitY; y += step) {
            // Only points strictly outside the unit circle are kept, each mapped through z_conform
            // with the record's shift, scale and two coefficients.
            if (x * x + y * y > 1.0)
                points << z_conform(data, kMapCoefs, QPointF(x, y), data->mapShiftX, data->mapShiftY,
                                    data->mapScale, data->mapCoefA, data->mapCoefB);
        }
    }
    return points;
}

void fft2Widget::fft_Net(QPainter* painter)
{
    const int W = width() - 1, H = height() - 1;
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->setPen(QPen(Qt::black, 0));
    painter->drawRect(0, 0, W, H);
    painter->setBrush(Qt::NoBrush);
    // The axes in a grey that shows on the black ground.
    painter->setPen(QPen(Qt::darkGray, 0));
    const int x0 = int(0.1 * W), y0 = int(0.5 * H);
    painter->drawLine(x0, 0, x0, H);
    painter->drawLine(0, y0, W, y0);
}

void fft2Widget::Paint_Airfoil(QPainter* painter, const QPolygonF& poly, int colour)
{
    if (poly.isEmpty())
        return;
    SetPenColor(painter, colour);
    // Marks about 64 dots per outline whatever its length: 128 points give every = 2. Fewer than
    // 32 points round to zero, and the max makes that 1, so the modulus never divides by zero.
    const int every = std::max(1, int(std::lround(poly.size() / 64.0)));
    QPolygonF line;
    for (int i = 0; i < poly.size(); ++i) {
        const QPointF s = To_Screen(poly[i]);
        line << s;
        if (i % every == 0)
            painter->drawPoint(s);
    }
    painter->drawPolyline(line);
}

void fft2Widget::paintPoints(QPainter* painter, QPointF p, int colour)
{
    SetPenColor(painter, colour);
    painter->drawPoint(To_Screen(p));
}

void fft2Widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Apply_Zoom(&painter);
    fft_Net(&painter);
    // Layers go back to front, later ones covering earlier: the zero outline turned back by
    // foilTurn, the input outline, its camber line, the rebuilt contour, and last the grid images.
    if (!data->zeroFoil.isEmpty())
        Paint_Airfoil(&painter, RotateFoilPoly(data, data->zeroFoil, -data->foilTurn), 2);
    Paint_Airfoil(&painter, data->inputFoil, 5);
    Paint_Airfoil(&painter, SkeletonPoly(data, data->inputFoil), 9);
    const QPolygonF contour = Main_Conform_Polygon(data, kMapCoefs, 1.0, data->mapShiftX, data->mapShiftY,
                                                   data->mapScale, data->mapCoefA, data->mapCoefB);
    if (!contour.isEmpty())
        Paint_Airfoil(&painter, contour, 2);
    SetPenColor(&painter, 3);
    for (const QPointF& p : Mapped_Grid())
        painter.drawPoint(To_Screen(p));
}

QPolygonF SkeletonPoly(const myData*, const QPolygonF& poly)
{
    const int n = poly.size();
    // n must be a power of two, since n & (n - 1) clears its single set bit. n = 0 or 1 leaves h
    // below 1 and gives an empty line, as does an outline of 100 points.
    const int h = n / 2;
    // The series needs a power-of-two sample count.
    if (h < 1 || (n & (n - 1)) != 0)
        return {};
    std::vector<double> x(n), y(n), cx(n), cy(n);
    for (int i = 0; i < n; ++i) {
        x[i] = poly[i].x();
        y[i] = poly[i].y();
    }
    Fourier_Skeleton(n, h, x.data(), cx.data());
    Fourier_Skeleton(n, h, y.data(), cy.data());
    QPolygonF camber;
    // Only the first h coefficients become points, so 128 outline points give a 64-point camber
    // line.
    for (int i = 0; i < h; ++i)
        camber << QPointF(cx[i], cy[i]);
    return camber;
}

xxtWidget::xxtWidget(QWidget* parent)
    : ZoomView(parent)
{
}

QRectF xxtWidget::Frame() const
{
    const double W = width() - 1, H = height() - 1;
    return QRectF(QPointF(0.1 * W, 0.1 * H), QPointF(0.95 * W, 0.85 * H));
}

std::pair<double, double> xxtWidget::Value_Range() const
{
    // 0 to 1, widened to what the curves reach: the circle's y swings below
    // zero. (The angle ends at a full turn give 1 within rounding.)
    constexpr double kRounding = 1e-9;
    double lo = 0, hi = 1;
    for (const QPolygonF& curve : Curves())
        for (const QPointF& p : curve)
            if (std::isfinite(p.y())) {
                // The 1e-9 margin keeps values that differ from 0 or 1 only by rounding from
                // widening the band; non-finite values are skipped so the range stays finite.
                if (p.y() < -kRounding)
                    lo = std::min(lo, p.y());
                if (p.y() > 1 + kRounding)
                    hi = std::max(hi, p.y());
            }
    return {lo, hi};
}

QPointF xxtWidget::To_Screen(QPointF p) const
{
    // Each call rebuilds every curve to find the range.
    const auto [lo, hi] = Value_Range();
    return Map(p, lo, hi);
}

QPointF xxtWidget::Map(QPointF p, double lo, double hi) const
{
    const QRectF frame = Frame();
    // lo never exceeds 0 and hi is never below 1, so hi - lo is at least 1. With lo = -0.5 and hi
    // = 1, the value 0 sits a third of the frame's height above its bottom.
    return {frame.left() + frame.width() * p.x() / (2.0 * M_PI),
            frame.bottom() - frame.height() * (p.y() - lo) / (hi - lo)};
}

void xxtWidget::X_Net(QPainter* painter)
{
    const int W = width() - 1, H = height() - 1;
    QLinearGradient gradient(0, 0, W, H);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(200, 0, 0, 100));
    painter->fillRect(QRect(0, 0, W, H), gradient);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 0));
    painter->drawRect(0, 0, W, H);

    const QRectF frame = Frame();
    const auto [lo, hi] = Value_Range();
    const double x0 = frame.left(), x2pi = frame.right();
    // Heights of the 0 and 1 lines come through the same range the curves use, so the labels line
    // up with the plot.
    const double y0 = Map(QPointF(0, 0), lo, hi).y(), y1 = Map(QPointF(0, 1), lo, hi).y();
    // The angles under the frame, off the curves.
    const double angleText = frame.bottom() + 16;
    painter->drawLine(QPointF(x0, 0), QPointF(x0, H));
    painter->drawLine(QPointF(x2pi, 0), QPointF(x2pi, H));
    painter->drawText(QPointF(x2pi, angleText), "2Pi");
    painter->setPen(QPen(Qt::gray, 0, Qt::DotLine));
    const double xpi = (x0 + x2pi) / 2;
    painter->drawLine(QPointF(xpi, 0), QPointF(xpi, H));
    painter->setPen(QPen(Qt::black, 0)); // (a dotted pen drops the text)
    painter->drawText(QPointF(xpi, angleText), "Pi");
    painter->drawText(QPointF(x0 - 20, y1), "1.0");
    painter->drawText(QPointF(x0 - 20, y0), "0.0");
    painter->drawLine(QPointF(0, y0), QPointF(W, y0));
    painter->drawLine(QPointF(0, y1), QPointF(W, y1));
    // The frame's ends where the curves go beyond 0 and 1, their values
    // written where they stand clear of the 0.0 and 1.0.
    painter->setPen(QPen(Qt::gray, 0));
    const double textHeight = QFontMetricsF(painter->font()).height();
    for (const double v : {lo, hi}) {
        if (v == 0 || v == 1)
            continue;
        const double y = Map(QPointF(0, v), lo, hi).y();
        painter->drawLine(QPointF(x0, y), QPointF(x2pi, y));
        // A label within one text height of the 0.0 or 1.0 line would overlap it, so then only the
        // line is drawn.
        if (std::min(std::fabs(y - y0), std::fabs(y - y1)) >= textHeight)
            painter->drawText(QPointF(x0 - 34, y), Fixed(v, 2));
    }
}

void xxtWidget::Paint_X(QPainter* painter, const QPolygonF& poly, int colour, double lo, double hi)
{
    if (poly.isEmpty())
        return;
    SetPenColor(painter, colour);
    QPolygonF line;
    for (const QPointF& p : poly) {
        const QPointF s = Map(p, lo, hi);
        line << s;
        // Each sample gets a 2-pixel circle centred on it, besides the polyline through all of
        // them.
        painter->drawEllipse(QRectF(s.x() - 1, s.y() - 1, 2, 2));
    }
    painter->drawPolyline(line);
}

QList<QPolygonF> xxtWidget::Curves() const
{
    // With no working airfoil no curves come back, so only the grid is drawn and Value_Range stays
    // 0 to 1.
    if (data->workFoil.isEmpty())
        return {};
    double walkedY[kFoilPoints], walkedMapY[kFoilPoints];
    f_fasc(kFoilPoints, data->circleY, walkedY);
    f_fasc(kFoilPoints, data->mapY, walkedMapY);
    return {Table_to_Polygon(kFoilPoints, data->foilX, 1.0),
            Table_to_Polygon(kFoilPoints, data->circleX, 1.0),
            Table_to_Polygon(kFoilPoints, data->mapX, 1.0),
            Table_to_Polygon(kFoilPoints, walkedY, 0.5),
            Table_to_Polygon(kFoilPoints, walkedMapY, 0.5),
            Table_to_Polygon(kFoilPoints, data->circleY, 0.5),
            Table_to_Polygon(kFoilPoints, data->thetaStep, 1.0),
            Table_to_Polygon(kFoilPoints, data->theta, 2.0 * M_PI)};
}

void xxtWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Apply_Zoom(&painter);
    X_Net(&painter);
    // One colour per curve, in the order Curves returns them; the eight entries match its eight
    // curves.
    static const int colours[] = {6, 1, 3, 5, 3, 5, 9, 6};
    const QList<QPolygonF> curves = Curves();
    // The range is taken once and passed on, since To_Screen would rebuild all curves for every
    // point placed.
    const auto [lo, hi] = Value_Range();
    for (int i = 0; i < curves.size(); ++i)
        Paint_X(&painter, curves[i], colours[i], lo, hi);
}

} // namespace aerolyx
