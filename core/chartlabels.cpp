/*
 * Chooses the ticks of a chart axis and places free labels so that none covers another. Axis_Ticks
 * starts from the Nice_Step that bare gaps need and widens it with Next_Nice_Step until every
 * label measured by the caller fits. ticksAt lists the multiples and writes them with
 * Step_Decimals and Tick_Text. Place_Labels turns each wanted rectangle and its moves into
 * candidates for Place_Labels_Among, which gives each label, in order, its first candidate that
 * fits. Clip_Parameters is a Liang-Barsky clip; Clip_To_Rect and Segment_Meets_Rect build on it.
 */
#include "core/chartlabels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

double Nice_Step(double minimum)
{
    // The negated comparison also turns NaN away. For example, 0.03 gives power 0.01 and mantissa
    // 3, so the step is 0.05; 7 gives mantissa 7, so the step is 10.
    if (!(minimum > 0) || !std::isfinite(minimum))
        return 0;
    const double power = std::pow(10.0, std::floor(std::log10(minimum)));
    // The mantissa is taken with a little slack, so that a minimum of
    // exactly 0.2 (stored a hair above it) stays 0.2 and does not become 0.5.
    const double m = minimum / power;
    for (double nice : {1.0, 2.0, 5.0})
        if (m <= nice * (1 + 1e-9))
            return nice * power;
    return 10 * power;
}

double Next_Nice_Step(double step)
{
    // Scaling by 1.5 before rounding up moves exactly one rung: 1 → 1.5 → 2, 2 → 3 → 5, 5 → 7.5 →
    // 10.
    return Nice_Step(step * 1.5);
}

int Step_Decimals(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    // Steps are 1, 2 or 5 times a power of ten: the power gives the digits.
    const int power = int(std::floor(std::log10(step) + 1e-9));
    return std::max(0, -power);
}

QString Tick_Text(double value, int decimals)
{
    // For example, −0.001 with 2 decimals is written "-0.00" and comes back as "0.00".
    QString text = QString::number(value, 'f', std::max(0, decimals));
    // A value that rounds to zero is written without its sign.
    bool allZero = true;
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    if (allZero && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text;
}

namespace {

// Multiples of the step in [lo, hi]; false when there are more than
// maxTicks of them.
bool ticksAt(double lo, double hi, double step, int maxTicks, AxisTicks* out)
{
    AxisTicks& t = *out;
    t = AxisTicks();
    t.step = step;
    t.decimals = Step_Decimals(step);
    // Each value is k × step rather than a running sum, so no error piles up. The slack lets an
    // end that is a multiple within rounding count: lo 0.1, hi 0.9 and step 0.2 give k = 1..4,
    // which are 0.2, 0.4, 0.6 and 0.8.
    const double first = std::ceil(lo / step - 1e-9);
    const double last = std::floor(hi / step + 1e-9);
    // The count is checked before anything is listed, so a step that is far too fine costs
    // nothing.
    if (last - first + 1 > maxTicks)
        return false;
    for (double k = first; k <= last; ++k) {
        const double v = k * step;
        t.values.append(v);
        t.texts.append(Tick_Text(v, t.decimals));
    }
    return true;
}

} // namespace

AxisTicks Axis_Ticks(double lo, double hi, double length, double gap,
                     const std::function<double(const QString&)>& extent, int maxTicks)
{
    if (lo > hi)
        std::swap(lo, hi);
    const double span = hi - lo;
    // A reversed range is swapped first. An empty or non-finite span, a length of zero or less, or
    // maxTicks below 1 gives step 0 and no ticks.
    if (!(span > 0) || !std::isfinite(span) || !(length > 0) || maxTicks < 1)
        return {};
    const double pixelsPerUnit = length / span;
    // Begin with the step at which bare gaps would fit, then widen it until
    // the labels themselves fit too.
    double step = Nice_Step(std::max(gap, 1.0) / pixelsPerUnit);
    // The loop stops after 64 widenings, and ends with empty ticks if none fit.
    for (int tries = 0; tries < 64 && step > 0; ++tries, step = Next_Nice_Step(step)) {
        AxisTicks t;
        if (!ticksAt(lo, hi, step, maxTicks, &t))
            continue;
        double widest = gap;
        if (extent)
            for (const QString& text : t.texts)
                widest = std::max(widest, extent(text) + gap);
        if (step * pixelsPerUnit >= widest)
            return t;
    }
    return {};
}

QList<QRectF> Place_Labels(const QList<QRectF>& wanted, const QList<QPointF>& moves, const QRectF& bounds,
                           const QList<QRectF>& obstacles)
{
    QList<QList<QRectF>> candidates;
    candidates.reserve(wanted.size());
    for (const QRectF& r : wanted) {
        QList<QRectF> places{r};
        for (const QPointF& m : moves)
            places.append(r.translated(m.x() * r.width(), m.y() * r.height()));
        candidates.append(places);
    }
    // A candidate is refused only when bounds is valid and does not fully contain it.
    return Place_Labels_Among(candidates, obstacles, [&bounds](int, const QRectF& r) {
        return bounds.isValid() && !bounds.contains(r);
    });
}

QList<QRectF> Place_Labels_Among(const QList<QList<QRectF>>& candidates, const QList<QRectF>& obstacles,
                                 const std::function<bool(int, const QRectF&)>& refused)
{
    QList<QRectF> placed;
    placed.reserve(candidates.size());
    // Labels are placed greedily: earlier labels win, and a later label never moves one already
    // placed. A label left out stays null in `placed` and is skipped by later checks.
    auto fits = [&](int label, const QRectF& r) {
        for (const QRectF& other : placed)
            if (!other.isNull() && other.intersects(r))
                return false;
        for (const QRectF& other : obstacles)
            if (other.intersects(r))
                return false;
        return !(refused && refused(label, r));
    };
    for (int i = 0; i < candidates.size(); ++i) {
        QRectF at;
        for (const QRectF& r : candidates[i]) {
            if (fits(i, r)) {
                at = r;
                break;
            }
        }
        placed.append(at);
    }
    return placed;
}

QList<QPointF> Label_Moves(int steps)
{
    QList<QPointF> moves;
    // With steps 3 the moves are (0,1), (0,−1), (0,2), (0,−2), (0,3), (0,−3), then (1,0) and
    // (−1,0). With steps of 0 or less, only the two sideways moves remain.
    for (int k = 1; k <= steps; ++k) {
        moves.append(QPointF(0, k));
        moves.append(QPointF(0, -k));
    }
    moves.append(QPointF(1, 0));
    moves.append(QPointF(-1, 0));
    return moves;
}

bool Labels_Overlap(const QList<QRectF>& rects)
{
    // Every pair is compared once, which is quadratic in the number of rectangles.
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (!rects[i].isNull() && !rects[j].isNull() && rects[i].intersects(rects[j]))
                return true;
    return false;
}

std::optional<std::pair<double, double>> Clip_Parameters(const QLineF& line, const QRectF& rect)
{
    // Liang-Barsky: the parameters at which the segment enters and leaves
    // each pair of sides.
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
                         rect.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to that side; it misses the rectangle only when
        // it starts outside it (q < 0).
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // Sides with p < 0 are where the segment enters, and they raise t0; the others lower t1.
        // For example, (−5,5)→(15,5) against 0..10 gives t0 = 0.25 and t1 = 0.75.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::make_pair(t0, t1);
}

QLineF Clip_To_Rect(const QLineF& line, const QRectF& rect)
{
    const auto inside = Clip_Parameters(line, rect);
    // A touch at a single point (enter == leave) or an invalid rectangle also gives a null line.
    if (!inside || !(inside->first < inside->second) || !rect.isValid())
        return QLineF();
    return QLineF(line.pointAt(inside->first), line.pointAt(inside->second));
}

bool Segment_Meets_Rect(QPointF a, QPointF b, const QRectF& rect)
{
    return rect.contains(a) || rect.contains(b) || Clip_Parameters(QLineF(a, b), rect).has_value();
}
