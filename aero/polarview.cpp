/*
 * Builds what the polar window shows from a computed Polar, without widgets: the text table's
 * lines, the data of each chart (pointing into the polar's arrays), the points a chart draws,
 * their extents and default scale, the speed polar's best-glide point and where chart texts go.
 * Best_Glide_Row and Best_Glide_Beyond both rest on get_opt_gama's row, so the marked row and the
 * note below the table never disagree. Speed_Polar_Best_Point applies the same end test to the
 * speed polar before asking opt_Vx_poly for the tangent point. Place_Chart_Texts places captions,
 * title and note in that order, and each placed box becomes an obstacle for the texts after it.
 */
#include "aero/polarview.h"

#include "aero/polar.h"

#include "core/cellgrid.h"
#include "core/chartlabels.h"
#include "core/parastruct.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Placeholders in column order: speed, ratio text (after a literal "1:"), glide angle, angle of
// attack, displacement.
const char* const kRowPattern = " \t%1 \t1:%2 \t%3 \t%4 \t%5 ";
// Same tabs as the row pattern, with a space where a row writes "1:", so the headings stand over
// their columns.
const char* const kHeadingPattern = " \t%1 \t %2 \t%3 \t%4 \t%5 ";

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

QString column(double v)
{
    // Right-aligned in 7 characters with 2 decimals, e.g. 3.5 gives "   3.50", so the columns line
    // up.
    return QStringLiteral("%1").arg(v, 7, 'f', 2);
}

QString heading(const QStringList& texts)
{
    // Each arg fills the lowest-numbered placeholder left, so the texts must come in column order,
    // five of them.
    QString s = QLatin1String(kHeadingPattern);
    for (const QString& t : texts)
        s = s.arg(t);
    return s;
}

} // namespace

QList<PolarTableLine> Polar_Table_Lines(const ParaStruct& design, const Polar& polar, const QString& emptyReason)
{
    const ParaStruct* P = &design;
    const QList<CalageClass>& rows = polar.rows;
    QList<PolarTableLine> out;
    auto add = [&out](const QString& text, bool best = false) { out.append({text, best}); };
    // The shorter separator frames the head block; the longer one sits under the headings, above
    // the wider row columns.
    const QString separatorA = QStringLiteral("\t ") + QString(83, QLatin1Char('-'));
    const QString separatorB = QStringLiteral("\t ") + QString(93, QLatin1Char('-'));
    // A positive tow force switches the second column to the climb speed, turns off the best-row
    // mark and the beyond note, and picks the towed empty message.
    const bool towed = P->towForce > 0;

    add(QStringLiteral("\n \t   P O L A R    T A B L E  \t model: %1 ")
            .arg(P->smoothModel ? QStringLiteral(" SMOOTH") : QStringLiteral(" INFLATED ")));
    add(QStringLiteral("\t File:\t %1   \t   with number of cells: %2").arg(P->projectName).arg(P->cells));
    add(separatorA);
    add(QStringLiteral("\t Wing span [m]: %1 \t Center chord [m]: %2  ")
            .arg(fixed(P->span, 3), fixed(P->R_X(P->chord[0]), 3)));
    add(QStringLiteral("\t Skin tension: %1  \t\t Max.rel.extension [%]: %2")
            .arg(fixed(0.5, 2), fixed(Max_Relative_Extension(P), 2)));
    add(QStringLiteral("\n\t Flat area [m2]: %1   \t Proj.area [m2]: %2")
            .arg(fixed(P->flatArea, 2), fixed(P->projectedArea, 2)));
    add(QStringLiteral("\t Total weight [kg]: %1  \t Load [kg/m2]: %2")
            .arg(fixed(P->totalWeight, 1), fixed(P->totalWeight / P->flatArea, 2)));
    add(QStringLiteral("\n\t Flat aspect ratio: %1   \t Proj. aspect ratio: %2")
            .arg(fixed(P->flatAspectRatio, 2), fixed(P->projectedAspectRatio, 2)));
    add(QStringLiteral("\t Ropes area: %1 [m2] \t Ropes moment factor: %2")
            .arg(fixed(polar.ropesArea, 3), fixed(P->ropesMomentFactor, 3)));
    if (const QString note = Polar_Lines_Note(polar); !note.isEmpty())
        add(QStringLiteral("\t ") + note);
    add(QStringLiteral("\n\t Ropes Cd: %1  \t\t Oswald factor: %2").arg(fixed(P->ropesCd, 2), fixed(P->oswaldFactor, 2)));
    add(QStringLiteral("\t Pilot face: %1 [m2]  \t Pilot Cd: %2 ").arg(fixed(P->pilotArea, 2), fixed(P->pilotCd, 2)));
    // The tow force is multiplied by gravity, so a tow force of 10 prints as 98.10.
    add(QStringLiteral("\n\t PULL force [N]: %1").arg(fixed(kGravity * P->towForce, 2)));
    add(separatorA);
    add(QStringLiteral("\t Current twist[deg]: %1  \t Profile alignment [%]: %2")
            .arg(fixed(P->maxTwistAngle, 2), fixed(P->profileAlignment, 2)));
    add(separatorA);

    const QString blank(8, QLatin1Char(' '));
    add(heading({blank, blank, blank, blank, QStringLiteral("Pilot")}));
    add(heading({QStringLiteral("Speed  "), towed ? QStringLiteral("Vup    ") : QStringLiteral("finesse"),
                 QStringLiteral("gamma  "), QStringLiteral(" AoA    "), QStringLiteral("displacement")}));
    add(heading({QStringLiteral("[km/h] "), towed ? QStringLiteral("[m/s]  ") : QStringLiteral("1:X    "),
                 QStringLiteral("[deg]  "), QStringLiteral("[deg]  "), QStringLiteral("from LE[%]")}));
    add(separatorB);

    // -1 for no best row, which no k matches, so no line is marked.
    const int best = Best_Glide_Row(rows);
    for (int k = 0; k < rows.size(); ++k) {
        const CalageClass& r = rows.at(k);
        add(QString::fromLatin1(kRowPattern)
                .arg(column(r.speed * 3.6), r.ratioText, column(r.gama), column(r.alfa),
                     column(100 * calculate_displacement_shift(design, r.calage))),
            !towed && k == best);
    }
    if (const QString beyond = Best_Glide_Beyond(rows); !towed && !beyond.isEmpty())
        add(QStringLiteral("\t ") + beyond);
    // With no rows the caller's reason wins; only without one does the towed or gliding default
    // text stand.
    if (rows.isEmpty()) {
        QString why = emptyReason;
        if (why.isEmpty())
            why = towed ? QStringLiteral("No angle of attack gives a climb on the tow line with these values.")
                        : QStringLiteral("No angle of attack from 1 degree up gives a gliding descent with "
                                         "these values.");
        add(QStringLiteral("\t ") + why);
    }
    return out;
}

QString Polar_Lines_Note(const Polar& polar)
{
    // The note stands only when the lines were asked for and their total length is 0 or less.
    if (!polar.linesCounted || polar.totalLineLength > 0)
        return QString();
    return QStringLiteral("The design has no suspension lines (a change of the cell count erases them): this polar "
                          "leaves out their drag and glides better than the wing will with its lines. Build the "
                          "line groups again in the bridle manager for a polar with them.");
}

int Best_Glide_Row(const QList<CalageClass>& rows)
{
    if (rows.isEmpty())
        return -1;
    // get_opt_gama gives the first of equal minima; e.g. glide angles 5.0, 4.2, 4.2 give row 1,
    // and the test below finds the last equal, so -1.
    const int best = get_opt_gama(rows);
    // A sweep that ends flat has its least glide angle at its end as well.
    if (best == 0 || best == rows.size() - 1 || rows.at(best).gama >= rows.last().gama)
        return -1;
    return best;
}

QString Best_Glide_Beyond(const QList<CalageClass>& rows)
{
    if (rows.isEmpty() || Best_Glide_Row(rows) >= 0)
        return QString();
    // Fastest only for a minimum at row 0 strictly below the last row; e.g. 3, 5, 4 reads "first
    // (fastest)", but 4, 5, 4 reads "last (slowest)" because the first does not beat the last.
    const bool fastest = get_opt_gama(rows) == 0 && rows.size() > 1 && rows.first().gama < rows.last().gama;
    return QStringLiteral("The least glide angle lies at the %1 row of this table, at an end of the computed range: "
                          "the best glide may lie beyond it, so no row is marked as the best glide.")
        .arg(rows.size() == 1 ? QStringLiteral("only")
             : fastest        ? QStringLiteral("first (fastest)")
                              : QStringLiteral("last (slowest)"));
}

bool Polar_Chart(const ParaStruct& design, const Polar& P, int kind, PolarChart* c)
{
    using namespace polarchart;
    const QString alpha = QStringLiteral("angle of attack [deg]");
    // Areas over the flat area are coefficients again.
    const double perArea = design.flatArea != 0 ? 1 / design.flatArea : 1.0;
    *c = PolarChart();
    // The chart is reset first so no field of an earlier kind stays; every kind starts with the 13
    // cases over the case angles, and its pointers live only as long as the polar.
    c->count = kPolarCases;
    c->x = P.aeroAngle;
    switch (kind) {
    case kDrag:
        c->y = P.profileDragArea;
        c->title = QStringLiteral("Cd");
        c->xCaption = alpha;
        c->yCaption = QStringLiteral("Cd");
        c->sy = perArea;
        return true;
    case kLift:
        c->y = P.liftArea;
        c->title = QStringLiteral("LIFT Cl");
        c->xCaption = alpha;
        c->yCaption = QStringLiteral("Cl");
        c->sy = perArea;
        return true;
    case kGlideOverAlpha:
        c->y = P.polarGama;
        c->title = QStringLiteral("Finesse(alpha)");
        c->xCaption = alpha;
        c->yCaption = QStringLiteral("glide angle [deg]");
        return true;
    case kGlideOverCalage:
        c->mode = ChartMode::Finesse;
        // The x values are trim values in mean chords; the label factor of 100 makes the grid read
        // percent.
        c->x = P.polarSigma;
        c->y = P.polarGama;
        c->title = QStringLiteral("Finesse(calage)  ");
        c->xCaption = QStringLiteral("calage[%]");
        c->yCaption = QStringLiteral("glide angle [deg]");
        c->sx = 100;
        return true;
    case kMoment:
        // The case table holds the solver's moment coefficient as it is.
        c->y = P.momentCoeff;
        c->title = QStringLiteral("MOMENT GRAPH Cm(alpha) ");
        c->xCaption = alpha;
        c->yCaption = QStringLiteral("Cm");
        return true;
    case kSpeedPolar:
        c->mode = ChartMode::Velocity;
        // Clamped so the chart never reads past the kSpeedSlots entries of polarVx and polarVy.
        c->count = std::clamp(P.polarRowCount, 0, kSpeedSlots);
        c->x = P.polarVx;
        c->y = P.polarVy;
        c->title = QStringLiteral("Velocity polar");
        // No tangent marks a best glide that lies at an end of the speeds.
        if (c->count > 0 && Speed_Polar_Best_Point(Chart_Points(c->mode, c->count, c->x, c->y)) < 0)
            c->title += QStringLiteral(" - best glide not in range");
        c->xCaption = QStringLiteral("Vx[m/sec]");
        c->yCaption = QStringLiteral("Vy[m/sec]");
        // Five grid divisions across the speeds instead of the default ten.
        c->gx = 5;
        return true;
    default:
        return false;
    }
}

QPolygonF Chart_Points(ChartMode mode, int n, const double* x, const double* y)
{
    QPolygonF points;
    const bool all = mode == ChartMode::Finesse;
    const double sign = mode == ChartMode::Velocity ? 1.0 : -1.0;
    // A curve with 13 values draws indices 1 to 11 (11 points); n of 2 or less draws none. The
    // calage chart draws all n.
    for (int i = all ? 0 : 1; i < (all ? n : n - 1); ++i)
        points.append(QPointF(x[i], sign * y[i]));
    return points;
}

int Chart_Y_Decimals(ChartMode mode, int gy)
{
    // Finesse: gy 10 gives 10/10 = 1, not above 1, so 2 decimals; gy 30 gives 3. Other modes: gy
    // 10 gives 3, gy 40 gives 4.
    if (mode == ChartMode::Finesse)
        return gy / 10 > 1 ? gy / 10 : 2;
    return gy / 10 > 2 ? gy / 10 : 3;
}

void calcMinMax(const QPolygonF& points, double* xMin, double* xMax, double* yMin, double* yMax)
{
    *xMin = *yMin = 1e6;
    *xMax = *yMax = -1e6;
    for (const QPointF& p : points) {
        *xMin = std::min(*xMin, p.x());
        *xMax = std::max(*xMax, p.x());
        *yMin = std::min(*yMin, p.y());
        *yMax = std::max(*yMax, p.y());
    }
}

int opt_Vx_poly(const QPolygonF& points)
{
    std::vector<double> u, v;
    for (const QPointF& p : points) {
        u.push_back(p.x());
        v.push_back(p.y());
    }
    // A bound of 1e6 lets practically every segment be a candidate.
    return Tangent_Point_Index(int(points.size()), u.data(), v.data(), 1e6);
}

int Speed_Polar_Best_Point(const QPolygonF& points)
{
    const int n = int(points.size());
    if (n < 3)
        return -1;
    // The least sink per metre forward; an equal value at the last point
    // puts it there (a sweep flat at its end).
    int least = -1;
    // Only points ahead of the origin count; the strict < keeps the first of equal ratios, e.g.
    // y/x of 0.2, 0.1, 0.15 picks point 1.
    for (int i = 0; i < n; ++i) {
        if (!(points[i].x() > 0))
            continue;
        if (least < 0 || points[i].y() / points[i].x() < points[least].y() / points[least].x())
            least = i;
    }
    // No point ahead of the origin: nothing to tell, the tangent as ever.
    if (least < 0)
        return opt_Vx_poly(points);
    if (least == 0 || least == n - 1)
        return -1;
    // A last point that ties the least ratio also counts as an end, e.g. ratios 0.2, 0.1, 0.1:
    // least is 1, but the last equals it, so -1.
    if (points[n - 1].x() > 0 && points[n - 1].y() / points[n - 1].x() <= points[least].y() / points[least].x())
        return -1;
    return opt_Vx_poly(points);
}

QString Optimum_Text(QPointF p)
{
    // Airspeed from both components: vx 9 and vy 1.2 give about 9.08 m/s, printed as 32.69 km/h.
    const double v = std::hypot(p.x(), p.y());
    return QStringLiteral("(canopy optimum Vx:%1 m/s; Vy:%2 m/s)  result V= %3 km/h")
        .arg(fixed(p.x(), 2), fixed(p.y(), 2), fixed(v * 3.6, 2));
}

ChartScale Chart_Default_View(const QRectF& plot, double margin, double xMin, double xMax, double yMin,
                              double yMax)
{
    ChartScale view;
    // The drawing area is the plot shrunk by the margin on every side.
    const QRectF area = plot.adjusted(margin, margin, -margin, -margin);
    // No room, a value that is not finite, or an inverted extent (as an empty polygon leaves)
    // returns the zero scale.
    if (!(area.width() > 0 && area.height() > 0) || !std::isfinite(xMin) || !std::isfinite(xMax) ||
        !std::isfinite(yMin) || !std::isfinite(yMax) || xMax < xMin || yMax < yMin)
        return view;
    // Maps lo to `from` and hi to from + length: lo 0, hi 20, from 10, length 200 give scale 10
    // and offset 10, so 20 lands at 210. With lo 5 only, the offset is 10 + 100 - 5, which puts 5
    // at 110, the middle.
    const auto axis = [](double lo, double hi, double from, double length, double* scale, double* offset) {
        if (hi > lo) {
            *scale = length / (hi - lo);
            *offset = from - lo * *scale;
        } else {
            // One value: in the middle of its axis, at a scale of one pixel
            // per unit, so that a zoom still means something.
            *scale = 1;
            *offset = from + length / 2 - lo;
        }
    };
    axis(xMin, xMax, area.left(), area.width(), &view.scaleX, &view.offsetX);
    axis(yMin, yMax, area.top(), area.height(), &view.scaleY, &view.offsetY);
    return view;
}

namespace {

// Small squares along a polyline, every 3 pixels, that a text must not touch.
void coverLine(const QPolygonF& line, QList<QRectF>* cover)
{
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        // A 30-pixel segment gives 10 steps, 11 squares 3 pixels apart; a zero-length one still
        // gets 1 step, and a very long one stops at 2000.
        const int steps = std::clamp(int(segment.length() / 3), 1, 2000);
        for (int k = 0; k <= steps; ++k)
            cover->append(QRectF(segment.pointAt(double(k) / steps) - QPointF(1.5, 1.5), QSizeF(3, 3)));
    }
}

QRectF placed(const QRectF& wanted, const QList<QPointF>& moves, const QRectF& bounds,
              const QList<QRectF>& obstacles)
{
    // Falls back to the wanted rectangle when Place_Labels returns a null one.
    const QRectF at = Place_Labels({wanted}, moves, bounds, obstacles).first();
    return at.isNull() ? wanted : at;
}

} // namespace

ChartTextBoxes Place_Chart_Texts(const QRectF& bounds, const QPolygonF& curve, const QLineF& tangent,
                                 const QList<QRectF>& obstacles, const QRectF& title, const QRectF& note,
                                 const QRectF& xCaption, const QRectF& yCaption)
{
    // Texts must avoid the given obstacles, the curve and, when there is one, the tangent.
    QList<QRectF> cover = obstacles;
    coverLine(curve, &cover);
    if (!tangent.isNull())
        coverLine(QPolygonF({tangent.p1(), tangent.p2()}), &cover);

    ChartTextBoxes out;
    // The captions name the axes: a curve running through one (the moment
    // over the angle crossed the x caption) hides the name and the curve.
    if (!xCaption.isNull()) {
        // Tried in order: small shifts sideways along the foot, nearest first, then one to six
        // steps up, each with shifts sideways.
        QList<QPointF> foot;
        for (int k = 1; k <= 24; ++k)
            foot << QPointF(-0.1 * k, 0) << QPointF(0.1 * k, 0);
        for (int up = 1; up <= 6; ++up)
            for (int k = 0; k <= 12; ++k)
                foot << QPointF(-0.2 * k, -1.0 * up) << QPointF(0.2 * k, -1.0 * up);
        out.xCaption = placed(xCaption, foot, bounds, cover);
        // The placed caption is added to the cover so the y caption, title and note keep clear of
        // it.
        cover.append(out.xCaption);
    }
    if (!yCaption.isNull()) {
        QList<QPointF> side;
        // Tried in order: small shifts up and down the left side, then one to four steps to the
        // right, each with shifts up and down.
        for (int k = 1; k <= 12; ++k)
            side << QPointF(0, -0.1 * k) << QPointF(0, 0.1 * k);
        for (int right = 1; right <= 4; ++right)
            for (int k = 0; k <= 12; ++k)
                side << QPointF(1.0 * right, -0.1 * k) << QPointF(1.0 * right, 0.1 * k);
        out.yCaption = placed(yCaption, side, bounds, cover);
        cover.append(out.yCaption);
    }

    QList<QPointF> along;
    // First shifts along the title's own line, nearest first, then the same along the line below,
    // starting straight down.
    for (double down : {0.0, 1.0}) {
        if (down > 0)
            along << QPointF(0, down);
        for (int k = 1; k <= 12; ++k)
            along << QPointF(0.25 * k, down) << QPointF(-0.25 * k, down);
    }
    out.title = placed(title, along, bounds, cover);
    // Without a note nothing follows the title, so it need not join the cover.
    if (note.isNull())
        return out;

    cover.append(out.title);
    QList<QPointF> near;
    // Steps of half a box up and down, nearest first, each with five small sideways shifts, so the
    // note stays near its point.
    for (int k = 1; k <= 16; ++k)
        for (double dy : {0.5 * k, -0.5 * k})
            for (double dx : {0.0, 0.25, -0.25, 0.5, -0.5})
                near << QPointF(dx, dy);
    out.note = placed(note, near, bounds, cover);
    return out;
}
