/*
 * Traces stream lines of potential flow around the unit circle and carries them into the airfoil
 * plane through f_conform. Wstream takes the psi values from Stream_Values. For each value it
 * traces an upper line with Implic_UP and, when psi > 0, a lower line for -psi with Implic_DOWN;
 * it then turns each line by the attack angle and moves it to the view centre. Far from the body a
 * line's angle comes from the closed form in P_Val; near the body the tracer steps along rays and
 * finds the radius with ro_bisek and f_decision. StreamTracer::Append maps, flips and scales each
 * point. paintEvent draws dotted white lines and a red filled outline only once an airfoil is
 * loaded.
 */
#include "apps/aerolyx/ui/streamview.h"

#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/flow.h"
#include "core/transf.h"

#include <QPainter>

#include <cmath>

namespace aerolyx {

namespace {
// The lines reach radius 7 in the circle plane, with radial steps of 7/128 and ray steps of
// pi/128.
constexpr double kOuterRadius = 7.0;
constexpr double kRadiusStep = 7.0 / 128.0;
constexpr double kRayStep = M_PI / 128.0;
// Upper end of the bracket in the radius search.
constexpr double kSearchRadius = 100.0;
constexpr double kLastValue = 3.0;
} // namespace

double P_Val(double r, double k, double psi)
{
    // Solving psi = (r - 1/r) sin(theta) - k ln r for sin(theta). Example: r = 2, k = 0, psi =
    // 0.75 gives 0.75 * 2 / 3 = 0.5, so theta = pi/6. At r = 1 the result is not finite, and every
    // caller's |s| <= 1 test drops that point.
    return (k * std::log(r) + psi) * r / ((r + 1.0) * (r - 1.0));
}

double f_Left(double r, double s, double k)
{
    // This equals r times the stream function at (r, s), so f_Left - psi r is zero exactly on the
    // line psi.
    return s * (r * r - 1.0) - k * r * std::log(r);
}

bool f_ascend(double r, double s, double k)
{
    // s(r^2 + 1) - k r is r^2 times the derivative of psi with respect to r, so its sign gives the
    // slope.
    return s * (r * r + 1.0) - k * r > 1e-8;
}

QList<double> Stream_Values()
{
    QList<double> values;
    // The step grows by 15% before each sum: the values are 0, 0.0345, 0.074175 and so on. The
    // first sum above 3 is dropped.
    double psi = 0.0, step = 0.03;
    for (;;) {
        values << psi;
        step *= 1.15;
        psi += step;
        if (psi > kLastValue)
            break;
    }
    return values;
}

// When psi rises with r and the target psi r exceeds L, the line lies farther out and lo moves up
// to r. When psi falls with r the two cases swap.
void f_decision(double psi, double k, double s, double r, double* lo, double* hi)
{
    const double L = f_Left(r, s, k);
    if (f_ascend(r, s, k)) {
        if (psi * r > L)
            *lo = r;
        else
            *hi = r;
    } else {
        if (psi * r > L)
            *hi = r;
        else
            *lo = r;
    }
}

StreamTracer::StreamTracer(const myData* d, double s)
    : data(d)
    , scale(s)
    , flowAngle(Effective_Angle(d))
{
}

QPointF StreamTracer::New_Point(double r, double theta) const
{
    // Adding flowAngle measures theta from the free stream; y is negated to match screen
    // coordinates.
    const QPointF p = f_conform(data, kMapCoefs, r, theta + flowAngle, data->mapShiftX, data->mapShiftY,
                                data->mapScale, data->mapCoefA, data->mapCoefB);
    return {p.x(), -p.y()};
}

QPointF StreamTracer::New_Point_Direct(double r, double theta)
{
    return {r * std::cos(theta), -r * std::sin(theta)};
}

void StreamTracer::Append(QPolygonF& line, double r, double theta) const
{
    const QPointF p = New_Point(r, theta);
    line << QPointF(scale * p.x(), scale * p.y());
}

// Halving the bracket (1, r0). With r0 = 100, the width falls below 1e-9 after about 37 halvings,
// so the 101-iteration cap is rarely reached. A bracket that closes on a radius outside (1, r0]
// yields 0; reaching the cap yields r0.
double StreamTracer::ro_bisek(double r0, double k, double psi, double theta) const
{
    const double s = std::sin(theta);
    double lo = 1.0, hi = r0, mid = 0.5 * (lo + hi);
    for (int iteration = 1; iteration <= 101; ++iteration) {
        if (std::fabs(hi - lo) <= 1e-9) {
            if (mid > r0 || std::fabs(mid) <= 1.0)
                return 0;
            return mid;
        }
        mid = 0.5 * (lo + hi);
        f_decision(psi, k, s, mid, &lo, &hi);
        if (iteration == 101)
            return r0;
        const double F = f_Left(mid, s, k) - psi * mid;
        if (std::fabs(F) < 1e-9)
            return mid;
    }
    return r0;
}

QPolygonF StreamTracer::Implic_UP(double k, double rMax, double psi, double dTheta, double dR) const
{
    QPolygonF line;
    double r = rMax;
    // psi <= 0 traces only the upstream dividing line, stepping r by 0.01 and taking theta = pi -
    // asin(s), which lies between pi/2 and 3 pi/2.
    if (psi <= 0) {
        for (r = 1.0; r < rMax; r += 0.01) {
            const double s = P_Val(r, k, psi);
            if (std::fabs(s) <= 1.0)
                Append(line, r, M_PI - std::asin(s));
        }
        return line;
    }
    double theta = 0;
    if (rMax > 1.0) {
        r = rMax;
        // Downstream leg: walks inward from rMax with theta = asin(s) until theta reaches pi/32 or
        // r reaches 1. With rMax <= 1, theta stays 0.
        do {
            const double s = P_Val(r, k, psi);
            if (std::fabs(s) < 1.0) {
                theta = std::asin(s);
                Append(line, r, theta);
            }
            r -= dR;
        } while (theta < M_PI / 32 && r > 1.0);
    }
    // Over the body the line is followed ray by ray, solving for the radius on each ray up to 31
    // pi/32.
    while (theta < 31.0 * M_PI / 32) {
        r = ro_bisek(kSearchRadius, k, psi, theta);
        Append(line, r, theta);
        theta += dTheta;
    }
    // Upstream leg: from the last solved radius outward to rMax, on the pi - asin branch.
    for (; r < rMax; r += dR) {
        const double s = P_Val(r, k, psi);
        if (std::fabs(s) <= 1.0)
            Append(line, r, M_PI - std::asin(s));
    }
    return line;
}

QPolygonF StreamTracer::Implic_DOWN(double k, double rMax, double psi, double dTheta, double dR) const
{
    QPolygonF line;
    // The downward trace starts at r = 5, not rMax. It stops when r reaches 1.001 or when the last
    // accepted angle falls below -pi/32.
    double r = 5.0, theta = 0, thetaLast = 0;
    do {
        const double s = P_Val(r, k, psi);
        if (std::fabs(s) <= 1.0) {
            theta = std::asin(s);
            Append(line, r, theta);
            thetaLast = theta;
        }
        r -= dR;
    } while (r > 1.001 && thetaLast >= -M_PI / 32);
    while (theta > -31.0 * M_PI / 32) {
        r = ro_bisek(kSearchRadius, k, psi, theta);
        Append(line, r, theta);
        theta -= dTheta;
    }
    // Stepping once before the first test starts the outward leg one radial step beyond the last
    // solved radius.
    for (r += dR; r < rMax; r += dR) {
        const double s = P_Val(r, k, psi);
        if (std::fabs(s) <= 1.0)
            Append(line, r, M_PI - std::asin(s));
    }
    return line;
}

Wstream::Wstream(QWidget* parent)
    : QWidget(parent)
    , data(GetMyData())
{
    repaint();
}

Wstream::Frame Wstream::Layout() const
{
    const int w = width() - 1, h = height() - 1;
    // The flow is centred in the widget. Example: width 601 gives w = 600 and 0.85 * 600 * 0.5 =
    // 255 pixels per unit.
    return {int(0.5 * w), int(0.5 * h), 0.85 * w * 0.5};
}

QList<QPolygonF> Wstream::Stream_Lines() const
{
    return Stream_Lines(Layout());
}

QList<QPolygonF> Wstream::Stream_Lines(const Frame& f) const
{
    QList<QPolygonF> lines;
    if (data->zeroFoil.isEmpty())
        return lines;
    const StreamTracer tracer(data, f.scale);
    const double k = Circulation(data);
    const double a = data->attackAngle * M_PI / 180.0;
    const QPointF origin(f.originX, f.originY);
    auto place = [&](const QPolygonF& line) { lines << RotateFoilPoly(data, line, a).translated(origin); };
    for (double psi : Stream_Values()) {
        place(tracer.Implic_UP(k, kOuterRadius, psi, kRayStep, kRadiusStep));
        // The line psi = 0 is traced once, by Implic_UP's dividing-line branch; each positive
        // value also gets its negative twin below the body.
        if (psi > 0)
            place(tracer.Implic_DOWN(k, kOuterRadius, -psi, kRayStep, kRadiusStep));
    }
    return lines;
}

QPolygonF Wstream::Airfoil() const
{
    return Airfoil(Layout());
}

QPolygonF Wstream::Airfoil(const Frame& f) const
{
    QPolygonF outline;
    if (data->zeroFoil.isEmpty())
        return outline;
    const double a = data->attackAngle * M_PI / 180.0;
    // The same 128 circle points as the traced lines, scaled, turned by the attack angle, flipped
    // and shifted to the view centre.
    for (int i = 0; i < 128; ++i) {
        const QPointF p = f_conform(data, kMapCoefs, 1.0, i * M_PI / 64.0, data->mapShiftX, data->mapShiftY,
                                    data->mapScale, data->mapCoefA, data->mapCoefB);
        const QPointF t = RotFix(-a, 1.0, 0.0, QPointF(f.scale * p.x(), f.scale * p.y()));
        outline << QPointF(t.x() + f.originX, -t.y() + f.originY);
    }
    return outline;
}

void Wstream::Paint_Stream_Lines(QPainter* painter, const Frame& f) const
{
    // The lines are drawn first, so the filled red airfoil covers any part of them that falls
    // inside it.
    painter->setPen(QPen(QBrush(Qt::white), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    for (const QPolygonF& line : Stream_Lines(f))
        painter->drawPolyline(line);
    painter->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    painter->setPen(QPen(QBrush(Qt::red), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawPolygon(Airfoil(f), Qt::OddEvenFill);
}

void Wstream::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!data->zeroFoil.isEmpty())
        Paint_Stream_Lines(&painter, Layout());
}

} // namespace aerolyx
