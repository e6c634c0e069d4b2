/*
 * Draws the glide simulation as a widget: a gridded flight plane in metres, the glide as one point
 * per sample with time labels, the pilot at the path's end, and an inset chart of the lift, drag
 * and glide-ratio tables. A left click, or a show the window system did not cause, starts a run.
 * startAnimation computes the whole glide into foreseen, lays the overlays out around it, then
 * lets the simulation grow the path frame by frame with a repaint after each. The overlays are the
 * grid labels, time labels and chart place; they keep off the input fields, the path and one
 * another, and are cached by draw size and a glide counter. A right click shows a sample's values
 * and a middle drag pans vertically.
 */
#include "apps/driftline/wsuit.h"

#include "core/chartlabels.h"
#include "core/transf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const double Pi = 3.14159265358979323846;
const double PickDistance = 5;  // pixels, Manhattan length
const double TipAfter = 0.5;    // s: earlier samples show no tip
// At 0.25 m of path per sample, 250 samples put a time label every 62.5 m along the path, the
// first at sample 250 rather than at the start.
const int LabelEvery = 250;     // samples between two time labels

// Width 0 gives Qt's cosmetic pen, one pixel wide under any transform.
QPen makePen(Qt::GlobalColor colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(colour, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// Fixed-point text at least 3 characters wide, padded with spaces on the left: fixed(5, 0) gives "
// 5", fixed(12.345, 1) gives "12.3".
QString fixed(double v, int decimals)
{
    return QStringLiteral("%1").arg(v, 3, 'f', decimals);
}

// Drawing, picking and layout use this to drop samples whose plane position is infinite or not a
// number.
bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

// The tooltip text of one sample. Speeds go from m/s to km/h (50 m/s reads 180.0), the path angle
// from radians to degrees, the acceleration to units of 9.81 m/s2, and the distances to whole
// metres.
QString flightInfoText(const Flight &f)
{
    return QStringLiteral("time:%1 sec \n U:%2 km/h \n angle:%3 \n U-x:%4 \n U-y:%5 \n"
                          " [dX:%6; dY:%7] \n Att[deg]:%8 \n Acc/g:%9")
        .arg(fixed(f.time, 1), fixed(f.U * 3.6, 1), fixed(f.angle * 180 / Pi, 1),
             fixed(f.Ux * 3.6, 1), fixed(f.Uy * 3.6, 1), fixed(f.dX, 0), fixed(f.dY, 0),
             fixed(f.att, 1), fixed(f.acc / 9.81, 2));
}

WSuit::WSuit(QWidget *parent)
    : QWidget(parent)
{
    // Let the form's style sheet paint the background under the drawing.
    setAttribute(Qt::WA_StyledBackground);
    // Sets the pan and the ranges before any paint or layout reads them.
    initWingSuitClass();
}

void WSuit::initWingSuitClass()
{
    panY = 0;
    x_range = 1000;
    y_range = 1000;
    lastMouse = QPoint(0, 0);
}

// The draw area is one pixel less than the widget each way, and its margins are a tenth of it: a
// widget of 801 by 601 gives an area of 800 by 600 with margins of 80 and 60.
WSuit::Extents WSuit::extents() const
{
    Extents e;
    e.frame = QRect(0, 0, width(), height());
    e.drawHeight = e.frame.height() - 1;
    e.drawWidth = e.frame.width() - 1;
    e.topMargin = 0.1 * e.drawHeight;
    e.leftMargin = 0.1 * e.drawWidth;
    return e;
}

// Repaints at once so the pilot turns with the slider; the simulation is not rerun.
void WSuit::set_att_angle(double v)
{
    GlideSimulation::set_att_angle(v);
    repaint();
}

// repaint paints before it returns, unlike update, so each frame of animate_flight shows while the
// animation loop is still running.
void WSuit::frameDone()
{
    repaint();
}

// Maps a sample's metres to pixels after the margins, with x_range across the draw width and
// y_range down its height, and applies no pan. With a draw width of 800 and x_range 1000, dX 500 m
// lands at 80 + 400 = 480.
QPointF WSuit::planePoint(const Flight &f) const
{
    const Extents e = extents();
    return QPointF(e.leftMargin + e.drawWidth * f.dX / x_range, e.topMargin + e.drawHeight * f.dY / y_range);
}

// Lays the overlays out again for the new size, so the cache matches when overlays() reads it on
// the next paint.
void WSuit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutOverlays();
}

void WSuit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The chart, the grid and the path all lay out for the current size.
    painter.drawRect(extents().frame);
    painter.save();
    // Only the grid and the path move with the middle-button pan; the chart stays where it is in
    // the widget.
    painter.translate(0, panY);
    draw_Net(&painter);
    draw_flight(&painter);
    painter.restore();
    // The chart is an inset: drawn last, over the flight plane.
    draw_Polars(&painter);
}

// The font of the grid and time labels: a seventieth of the draw height in whole pixels, but at
// least 10 px, so 1000 px of height gives 14 px.
QFont WSuit::netFont() const
{
    QFont f = font();
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    // Large enough to read at the window's form size, growing with it.
    f.setPixelSize(std::max(10, extents().drawHeight / 70));
    return f;
}

// Places the distance labels along the top margin and the height labels down the left one. Each
// label keeps off keepOff and off the labels placed before it, and a label that finds no place is
// left out. Each returned box comes with its text and whether it labels a height.
QList<NetLabel> Net_Labels(QPointF origin, QSizeF extent, double xRange, double yRange, const QList<QRectF> &keepOff,
                           const std::function<double(const QString &)> &textWidth, double ascent, double lineHeight)
{
    // A distance label goes down its line (beside it, left, when the line
    // itself is taken).
    QList<QPointF> down, along{QPointF(-1.1, 0)};
    // Moves tried for a distance label, handed to Place_Labels in this order: downward in half
    // steps, each depth also tried shifted left.
    for (int k = 1; k <= 12; ++k)
        down << QPointF(0, 0.5 * k) << QPointF(-1.1, 0.5 * k);
    // A height label that its column cannot hold slides right in quarter steps instead.
    for (int k = 1; k <= 24; ++k)
        along << QPointF(0.25 * k, 0);
    QList<NetLabel> labels;
    QList<QRectF> taken = keepOff;
    // Each placed box joins taken, so later labels keep off it; a null result from Place_Labels
    // means no move fitted.
    auto place = [&](const QRectF &wanted, const QString &text, const QList<QPointF> &moves, bool height) {
        const QRectF at = Place_Labels({wanted}, moves, QRectF(), taken).first();
        if (at.isNull())
            return;
        labels.append({at, text, height});
        taken.append(at);
    };
    // A box is free when it starts at x 0 or more and meets nothing already taken.
    const auto free = [&taken](const QRectF &box) {
        if (box.left() < 0)
            return false;
        for (const QRectF &t : taken)
            if (t.intersects(box))
                return false;
        return true;
    };
    if (xRange > 0) {
        // Eleven labels from 0 to xRange in tenths, each starting at its grid line with its
        // baseline on the top margin.
        for (double X = 0; X <= xRange; X += 0.1 * xRange) {
            const QString text = fixed(X, 1);
            const int sx = int(origin.x() + extent.width() * X / xRange);
            place(QRectF(sx, int(origin.y()) - ascent, textWidth(text), lineHeight), text, down, false);
        }
    }
    if (yRange > 0) {
        // The origin is labelled once, by the distance axis.
        QStringList texts;
        QList<double> tops;
        double widest = 0;
        // Labels run from a tenth of yRange down to yRange, each baseline sitting on its grid
        // line.
        for (double Y = 0.1 * yRange; Y <= yRange; Y += 0.1 * yRange) {
            texts << fixed(Y, 1);
            tops << int(origin.y() + extent.height() * Y / yRange) - ascent;
            widest = std::max(widest, textWidth(texts.last()));
        }
        // One column for all, read as one scale: the first of these that
        // holds every height, else the one that holds the most.
        const auto boxAt = [&](int i, double left, bool rightAligned) {
            const double w = textWidth(texts[i]);
            return QRectF(rightAligned ? left + widest - w : left, tops[i], w, lineHeight);
        };
        // Candidates: left-aligned at the axis, right-aligned to end 4 px left of it, then 24
        // columns stepping right by a quarter of the widest text each.
        QList<QPair<double, bool>> columns{{origin.x(), false}, {origin.x() - 4 - widest, true}};
        for (int k = 1; k <= 24; ++k)
            columns << QPair<double, bool>(origin.x() + 0.25 * k * widest, false);
        QPair<double, bool> best = columns.first();
        // Starting at -1, the first column always becomes best, even when none of its boxes is
        // free.
        int bestCount = -1;
        for (const auto &column : columns) {
            int count = 0;
            for (int i = 0; i < texts.size(); ++i)
                count += free(boxAt(i, column.first, column.second));
            if (count > bestCount) {
                best = column;
                bestCount = count;
            }
            // The first column that holds every label ends the search; among the rest, ties keep
            // the earlier one.
            if (count == texts.size())
                break;
        }
        for (int i = 0; i < texts.size(); ++i) {
            const QRectF box = boxAt(i, best.first, best.second);
            if (free(box)) {
                labels.append({box, texts[i], true});
                taken.append(box);
            } else {
                // A label its column cannot hold is placed on its own, moving right from the axis
                // by the along moves.
                place(boxAt(i, origin.x(), false), texts[i], along, true);
            }
        }
    }
    return labels;
}

// Covers the path with 3 by 3 px squares centred on its points, skipping points within 3 px of the
// last covered one, so labels keep off the line with far fewer boxes than points. Points at x 0,
// 1, 2 and 3.5 give squares at 0 and 3.5 only.
QList<QRectF> Path_Cover(const QPolygonF &path)
{
    QList<QRectF> cover;
    QPointF last;
    for (const QPointF &p : path) {
        if (!cover.isEmpty() && QLineF(last, p).length() < 3)
            continue;
        cover << QRectF(p - QPointF(1.5, 1.5), QSizeF(3, 3));
        last = p;
    }
    return cover;
}

// Returns the cached layout while the draw size and the glide counter match it; otherwise it
// returns a layout made for now, which a const method cannot store.
WSuit::Overlays WSuit::overlays() const
{
    const Extents e = extents();
    if (overlayCache.size == QSize(e.drawWidth, e.drawHeight) && overlayCache.glide == glide)
        return overlayCache;
    // (laid out where the size or the glide changed; a view asked before
    // that lays them out for now and keeps nothing)
    return layOut(e);
}

void WSuit::layOutOverlays()
{
    overlayCache = layOut(extents());
}

// Lays the three overlays out in turn, each kept off the ones before it. The time labels keep off
// the fields and the path, and the grid labels also keep off the time labels. The chart keeps off
// the fields and both sets of labels; the path is handed over apart so the chart can seek the spot
// it covers least.
WSuit::Overlays WSuit::layOut(const Extents &e) const
{
    const int drawWidth = e.drawWidth, drawHeight = e.drawHeight;
    Overlays laid;
    laid.size = QSize(drawWidth, drawHeight);
    laid.glide = glide;
    // The path of the whole glide with its time labels, and the fields.
    const QFontMetricsF net(netFont());
    const QPolygonF path = foreseenPath();
    const auto width = [&net](const QString &t) { return net.horizontalAdvance(t); };
    QList<QRectF> keepOff = fieldRects();
    keepOff << Path_Cover(path);
    QList<QPointF> timePoints;
    QStringList timeTexts;
    // Samples 250, 500 and so on of the foreseen glide; time box k belongs to sample 250 (k + 1),
    // the index draw_flight reads back.
    for (int i = LabelEvery; i < foreseen.size(); i += LabelEvery) {
        timePoints << planePoint(foreseen[i]);
        timeTexts << fixed(foreseen[i].time, 1);
    }
    laid.times = Time_Label_Boxes(timePoints, timeTexts, QRectF(0, 0, drawWidth, drawHeight), keepOff,
                                          width, net.ascent(), net.height());
    // A null box marks a label with no place and keeps nothing off.
    for (const QRectF &box : laid.times)
        if (!box.isNull())
            keepOff << box;
    laid.labels = Net_Labels(QPointF(e.leftMargin, e.topMargin), QSizeF(drawWidth, drawHeight), x_range,
                                     y_range, keepOff,
                                     [&net](const QString &t) { return net.horizontalAdvance(t); }, net.ascent(),
                                     net.height());
    QList<QRectF> chartOff = fieldRects();
    for (const NetLabel &l : laid.labels)
        chartOff << l.box;
    for (const QRectF &box : laid.times)
        if (!box.isNull())
            chartOff << box;
    const QFontMetricsF chart(chartFont());
    // The chart's label room is one and a half lines of its own 11 px font.
    laid.chart = Polar_Inset(QSizeF(drawWidth, drawHeight), chartOff, 1.5 * chart.height(), path);
    return laid;
}

QList<NetLabel> WSuit::netLabels() const
{
    return overlays().labels;
}

QList<QRectF> WSuit::timeLabels() const
{
    return overlays().times;
}

// Returns one box per point, in order, with a null box where the point is not finite or no move
// finds room, so the indices stay aligned with the samples. Each placed box keeps later ones off.
QList<QRectF> Time_Label_Boxes(const QList<QPointF> &points, const QStringList &texts, const QRectF &bounds,
                               const QList<QRectF> &keepOff,
                               const std::function<double(const QString &)> &textWidth, double ascent,
                               double lineHeight)
{
    // Above the path first, where the text stood, then below it, then
    // behind the point (the glide runs on to the right).
    QList<QPointF> moves;
    // Offsets of 0.5 to 2 in half steps, alternately up and down, then the same offsets again with
    // -1 in x.
    for (int k = 1; k <= 4; ++k)
        moves << QPointF(0, -0.5 * k) << QPointF(0, 0.5 * k);
    for (int k = 1; k <= 4; ++k)
        moves << QPointF(-1, -0.5 * k) << QPointF(-1, 0.5 * k);
    QList<QRectF> boxes;
    QList<QRectF> taken = keepOff;
    for (int k = 0; k < points.size() && k < texts.size(); ++k) {
        const QPointF p = points[k];
        QRectF at;
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            at = Place_Labels({QRectF(p.x(), p.y() - ascent, textWidth(texts[k]), lineHeight)}, moves, bounds,
                              taken)
                     .first();
        boxes << at;
        if (!at.isNull())
            taken << at;
    }
    return boxes;
}

void WSuit::draw_Net(QPainter *painter) const
{
    const Extents e = extents();
    const int drawWidth = e.drawWidth, drawHeight = e.drawHeight;
    const double leftMargin = e.leftMargin, topMargin = e.topMargin;
    const QFont font = netFont();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(makePen(Qt::black, 0, Qt::DotLine));

    // Eleven dotted lines each way at tenths of the ranges; a range that is not positive draws
    // none, since its step would never reach the end.
    if (x_range > 0) {
        for (double X = 0; X <= x_range; X += 0.1 * x_range) {
            const int sx = int(leftMargin + drawWidth * X / x_range);
            painter->drawLine(sx, int(topMargin), sx, int(topMargin + drawHeight));
        }
    }
    if (y_range > 0) {
        for (double Y = 0; Y <= y_range; Y += 0.1 * y_range) {
            const int sy = int(topMargin + drawHeight * Y / y_range);
            painter->drawLine(int(leftMargin), sy, int(leftMargin + drawWidth), sy);
        }
    }
    // Off the input fields that stand over the plane.
    for (const NetLabel &l : netLabels())
        painter->drawText(l.box.topLeft() + QPointF(0, metrics.ascent()), l.text);
    painter->drawText(QPoint(500, 25), QStringLiteral(" < painting finished >"));
}

void WSuit::draw_flight(QPainter *painter) const
{
    const QPen red = makePen(Qt::red, 1);
    const QPen black = makePen(Qt::black, 0);
    const QList<QRectF> times = timeLabels();
    const qreal ascent = QFontMetricsF(painter->font()).ascent();
    // p keeps the last finite point, where the pilot is drawn; it stays (0, 0) when no point is
    // finite.
    QPointF p(0, 0);
    painter->setPen(red);
    for (int i = 0; i < flights.size(); ++i) {
        const Flight &flight = flights.at(i);
        const QPointF q = planePoint(flight);
        // A glide with an impossible mass or area runs into numbers that
        // are no points; they are left out.
        if (!isFinite(q))
            continue;
        p = q;
        painter->drawPoint(p);
        // (the start, time 0, lies on the plane's labelled origin)
        const int label = i / LabelEvery - 1;
        if (i % LabelEvery == 0 && label >= 0 && label < times.size() && !times[label].isNull()) {
            painter->setPen(black);
            painter->drawText(times[label].topLeft() + QPointF(0, ascent), fixed(flight.time, 1));
            painter->setPen(red);
        }
    }
    // The pilot at the glide's end, turned as its last sample flies.
    const double angle = flights.isEmpty() ? flight.angle : flights.last().angle;
    paint_pilot(painter, p, angle, att_angle);
}

// theta is the path angle in radians and alpha the attack angle in degrees; the suit is drawn at
// their difference. B and C come from rotLine turning the point 35 px ahead of P by phi and by a
// fixed amount more, giving a thin wedge with a dot at its far end.
void WSuit::paint_pilot(QPainter *painter, QPointF P, double theta, double alpha) const
{
    const double phi = theta - alpha * Pi / 180;
    // An angle that is infinite or not a number draws no pilot.
    if (!std::isfinite(phi))
        return;
    const QPointF A = P + QPointF(35, 0);
    const QPointF B = rotLine(phi, P, A);
    const QPointF C = rotLine(phi + 0.13962634015954636, P, A);

    painter->setPen(makePen(Qt::black, 1));
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawPolygon(QPolygonF({P, B, C}), Qt::OddEvenFill);
    painter->drawEllipse(QRectF((B + C) / 2 - QPointF(2, 2), QSizeF(4, 4)));

    // Roughly the wedge's centroid; the far part, from it to B and C, is painted yellow over the
    // black.
    const QPointF P1 = (P + B + C) * 0.33333;
    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
    painter->drawPolygon(QPolygonF({P1, B, C}), Qt::OddEvenFill);
}

// Places a chart box 45% of the width by 30% of the height, starting half the width across. It
// first goes below anything to keep off in its column, then moves down a label's room at a time to
// the free place the path crosses least. With 800 by 600 and a room of 18, the box starts at (400,
// 40) and can go as low as 600 - 27 - 180 = 393.
QRectF Polar_Inset(const QSizeF &view, const QList<QRectF> &keepOff, double labelRoom, const QPolygonF &path)
{
    const double w = view.width(), h = view.height();
    QRectF chart(0.5 * w, 0.05 * w, 0.45 * w, 0.3 * h);
    const auto withLabels = [labelRoom](const QRectF &c) {
        return c.adjusted(-labelRoom, -labelRoom, labelRoom, labelRoom);
    };
    // Below everything it must keep off that stands over its column.
    const QRectF column(withLabels(chart).left(), 0, withLabels(chart).width(), h);
    double top = chart.top();
    // Only rectangles that start above the chart's lower edge, labels included, push it down, to
    // just below them plus a label's room.
    for (const QRectF &f : keepOff)
        if (f.intersects(column) && f.top() < withLabels(chart).bottom())
            top = std::max(top, f.bottom() + labelRoom);
    chart.moveTop(top);
    // Then down the column, a label's room at a time, to the first place
    // the glide does not pass (the angle labels below it stay in the view).
    const double lowest = h - 1.5 * labelRoom - chart.height();
    QRectF best = chart;
    int fewest = -1;
    // The search stops early at a place the path does not touch; when every place meets keepOff,
    // the chart stays at top.
    for (double y = top; y <= lowest + 1e-9 && fewest != 0; y += labelRoom) {
        QRectF c = chart;
        c.moveTop(y);
        const QRectF around = withLabels(c);
        if (std::any_of(keepOff.begin(), keepOff.end(), [&around](const QRectF &f) { return f.intersects(around); }))
            continue;
        const int covered = int(std::count_if(path.begin(), path.end(),
                                               [&around](const QPointF &p) { return around.contains(p); }));
        if (fewest < 0 || covered < fewest) {
            fewest = covered;
            best = c;
        }
    }
    // Cut short so the angle labels under the chart stay inside the view.
    best.setBottom(std::min(best.bottom(), h - 1.5 * labelRoom));
    return best;
}

// Builds the chart's geometry in pixels within chart: grid lines, axis labels, the three curves,
// and the plate that holds them. Only the frame comes back when the tables are empty or differ in
// size, the frame is empty, or a scale cannot be set.
PolarChart Polar_Chart(const QRectF &chart, const QVector<QPointF> &CL, const QVector<QPointF> &CD,
                       const std::function<double(const QString &)> &textWidth, double textHeight)
{
    PolarChart c;
    c.frame = chart;
    if (CL.isEmpty() || CD.size() != CL.size() || !(chart.width() > 0) || !(chart.height() > 0))
        return c;
    // The width spans the last angle and the height the last lift value, and drag is drawn on that
    // same lift scale.
    const double angleMax = CL.last().x();
    const double clMax = CL.last().y();
    // The glide ratio's scale reaches its largest value over the samples.
    double rMax = 0;
    for (int i = 0; i < CL.size(); ++i)
        rMax = std::max(rMax, CL[i].y() / CD[i].y());
    if (!(angleMax > 0) || !(clMax > 0) || !(rMax > 0) || !std::isfinite(rMax))
        return c;
    const QPointF O = chart.bottomLeft();
    const double W = chart.width(), H = chart.height();
    // Angle 0 and value 0 land at the frame's lower left; a value equal to top reaches its upper
    // edge.
    auto at = [&](double angle, double value, double top) {
        return QPointF(O.x() + angle / angleMax * W, O.y() - value / top * H);
    };
    // The angle axis: round angles, a label's width and a gap apart.
    const AxisTicks angles = Axis_Ticks(0, angleMax, W, 8, textWidth);
    for (int i = 0; i < angles.values.size(); ++i) {
        const double x = at(angles.values[i], 0, 1).x();
        const double tw = textWidth(angles.texts[i]);
        c.verticals.append(x);
        c.angleLabels.append({QRectF(x - tw / 2, O.y() + 3, tw, textHeight), angles.texts[i]});
    }
    // Lift on the left of the frame, glide ratio on its right: round values
    // a text height and a gap apart.
    const auto height = [textHeight](const QString &) { return textHeight; };
    const AxisTicks lifts = Axis_Ticks(0, clMax, H, 0.5 * textHeight, height);
    for (int i = 0; i < lifts.values.size(); ++i) {
        const double y = at(0, lifts.values[i], clMax).y();
        const double tw = textWidth(lifts.texts[i]);
        c.horizontals.append(y);
        c.liftLabels.append({QRectF(O.x() - 4 - tw, y - textHeight / 2, tw, textHeight), lifts.texts[i]});
    }
    const AxisTicks ratios = Axis_Ticks(0, rMax, H, 0.5 * textHeight, height);
    for (int i = 0; i < ratios.values.size(); ++i) {
        const double y = at(0, ratios.values[i], rMax).y();
        c.ratioLabels.append(
            {QRectF(O.x() + W + 4, y - textHeight / 2, textWidth(ratios.texts[i]), textHeight), ratios.texts[i]});
    }
    for (int i = 0; i < CL.size(); ++i) {
        c.lift << at(CL[i].x(), CL[i].y(), clMax);
        c.drag << at(CD[i].x(), CD[i].y(), clMax);
        c.ratio << at(CL[i].x(), CL[i].y() / CD[i].y(), rMax);
    }
    // The plate is the frame grown to every label plus 2 px, the white ground draw_Polars lays
    // under the chart.
    c.plate = c.frame;
    for (const QList<ChartLabel> *labels : {&c.angleLabels, &c.liftLabels, &c.ratioLabels})
        for (const ChartLabel &l : *labels)
            c.plate |= l.box;
    c.plate.adjust(-2, -2, 2, 2);
    return c;
}

// The input fields over the view are its visible direct children; every overlay keeps off their
// rectangles.
QList<QRectF> WSuit::fieldRects() const
{
    QList<QRectF> rects;
    for (const QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            rects.append(QRectF(child->geometry()));
    return rects;
}

// The whole glide in pixels, without its non-finite points, for the path cover and the chart's
// place.
QPolygonF WSuit::foreseenPath() const
{
    QPolygonF path;
    for (const Flight &f : foreseen) {
        const QPointF p = planePoint(f);
        if (isFinite(p))
            path << p;
    }
    return path;
}

PolarChart WSuit::polarChart() const
{
    const QFontMetricsF metrics(chartFont());
    const QRectF frame = overlays().chart;
    // Both tables are resampled at 100 points of the curve through their 6 points.
    return Polar_Chart(frame, Inter_Poly(6, t_kot, t_Cl, 100), Inter_Poly(6, t_kot, t_Cd, 100),
                       [&metrics](const QString &t) { return metrics.horizontalAdvance(t); }, metrics.height());
}

QFont WSuit::chartFont() const
{
    QFont f = font();
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    // A fixed 11 px, unlike the grid's font, which grows with the view.
    f.setPixelSize(11);
    return f;
}

void WSuit::draw_Polars(QPainter *painter) const
{
    const PolarChart c = polarChart();
    // A white ground, so that the chart's lines and texts read over the
    // flight plane's grid.
    if (c.plate.isValid())
        painter->fillRect(c.plate, Qt::white);
    painter->setPen(makePen(Qt::black, 2));
    painter->setBrush(Qt::white);
    painter->drawRect(c.frame);
    painter->setBrush(Qt::NoBrush);
    // With no curves, only the frame is drawn.
    if (c.lift.isEmpty())
        return;
    painter->setFont(chartFont());

    painter->setPen(makePen(Qt::black, 0));
    for (double x : c.verticals)
        painter->drawLine(QPointF(x, c.frame.bottom()), QPointF(x, c.frame.top()));
    for (const ChartLabel &l : c.angleLabels)
        painter->drawText(l.box, Qt::AlignCenter, l.text);
    painter->setPen(makePen(Qt::blue, 0));
    for (double y : c.horizontals)
        painter->drawLine(QPointF(c.frame.left(), y), QPointF(c.frame.right(), y));
    for (const ChartLabel &l : c.liftLabels)
        painter->drawText(l.box, Qt::AlignRight | Qt::AlignVCenter, l.text);
    // Cyan does not read on the view's grey-green: the glide ratio's values
    // are written in its darker shade.
    painter->setPen(makePen(Qt::darkCyan, 0));
    for (const ChartLabel &l : c.ratioLabels)
        painter->drawText(l.box, Qt::AlignLeft | Qt::AlignVCenter, l.text);

    painter->setPen(makePen(Qt::blue, 2));
    for (const QPointF &p : c.lift)
        painter->drawPoint(p);
    painter->setPen(makePen(Qt::red, 2));
    for (const QPointF &p : c.drag)
        painter->drawPoint(p);
    painter->setPen(makePen(Qt::cyan, 2));
    painter->drawPolyline(c.ratio);

    // The legend in a box of its own at the lower right, where the curves
    // leave room.
    const QFontMetricsF metrics(chartFont());
    const QString names[3] = {QStringLiteral("CL"), QStringLiteral("CD"), QStringLiteral("CL/CD")};
    const Qt::GlobalColor colours[3] = {Qt::blue, Qt::red, Qt::darkCyan};
    double width = 0;
    for (const QString &n : names)
        width += metrics.horizontalAdvance(n) + 10;
    // Each name takes its width plus 10 px; the box ends 8 px inside the frame's right and bottom
    // edges.
    QRectF legend(c.frame.right() - width - 8, c.frame.bottom() - metrics.height() - 8, width + 4,
                  metrics.height() + 4);
    painter->setPen(makePen(Qt::black, 0));
    painter->setBrush(Qt::white);
    painter->drawRect(legend);
    painter->setBrush(Qt::NoBrush);
    double x = legend.left() + 6;
    for (int i = 0; i < 3; ++i) {
        painter->setPen(makePen(colours[i], 0));
        painter->drawText(QPointF(x, legend.top() + 2 + metrics.ascent()), names[i]);
        x += metrics.horizontalAdvance(names[i]) + 10;
    }
}

// Returns the first sample, in path order, whose truncated pixel lies within 5 px of the last
// press, counted as |dx| + |dy|. It returns the first sample when none does, and an empty Flight
// when there are none. The press resets the pan beforehand, so the unpanned plane matches the
// screen.
Flight WSuit::find_flight_point()
{
    if (flights.isEmpty())
        return Flight();
    for (const Flight &f : flights) {
        const QPointF q = planePoint(f);
        if (!isFinite(q))
            continue;
        const double dx = std::trunc(q.x()) - lastMouse.x();
        const double dy = std::trunc(q.y()) - lastMouse.y();
        if (std::abs(dx) + std::abs(dy) <= PickDistance)
            return f;
    }
    return flights.first();
}

void WSuit::showInfoPnt(QPointF p, const QString &text)
{
    QToolTip::showText(mapToGlobal(p.toPoint()), text, this);
}

// A left press restarts the glide from the present inputs; a right press picks a sample near the
// pointer and may show its values. Both undo the pan first.
void WSuit::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    lastMouse = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) {
        panY = 0;
        startAnimation();
    } else if (buttons & Qt::RightButton) {
        panY = 0;
        flight = find_flight_point();
        if (flight.time > TipAfter)
            showInfoPnt(lastMouse, flightInfoText(flight));
    }
}

// A middle-button drag moves the plane by the mouse's vertical movement. lastMouse follows every
// move while pressed, so each step adds only the latest movement.
void WSuit::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed)
        return;
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::MiddleButton) {
        panY += pos.y() - lastMouse.y();
        repaint();
    }
    lastMouse = pos;
}

void WSuit::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
}

void WSuit::keyPressEvent(QKeyEvent *)
{
}

// A show the window system did not cause, the first show among them, starts a fresh glide.
void WSuit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    startAnimation();
}

// The order matters. foreseen must hold the whole glide before the layout reads it, and glide is
// raised before layOutOverlays, so the stored layout carries the new count and overlays() accepts
// it during the animation's repaints.
void WSuit::startAnimation()
{
    // The chart takes its place from the whole glide, before the path
    // grows into it frame by frame.
    foreseen = Whole_Flight();
    ++glide;
    layOutOverlays();
    animate_flight();
}
