/*
 * Draws the airfoil at the effective angle with its pressure coefficients as needles, its chord,
 * and markers and text for the results in the shared record. Each caller builds a fresh Frame from
 * the widget size through Layout. Contour then yields 128 contour points, turned and with y
 * flipped but not shifted, and Paint_Potential draws everything from that one polygon. That
 * polygon also gives the needle normals (calculate_airfoil_normal), the nose (noseIndex) and the
 * tail (point 0), and the result markers sit at chord fractions between nose and tail. paintEvent
 * clears to black and draws only once zeroFoil holds an airfoil.
 */
#include "apps/aerolyx/ui/pressureview.h"

#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/flow.h"
#include "core/transf.h"

#include <QPainter>

#include <cmath>

namespace aerolyx {

namespace {
// Point i lies at angle i pi/64 on the circle, so 128 points go once round without repeating angle
// 0.
constexpr int kContourPoints = 128;
// Needles go only on points 5 through 122, leaving five points on each side of point 0, the point
// used as the chord's tail.
constexpr int kFirstNeedle = 5;
constexpr int kLastNeedle = 122;
// For example, cp = -0.4 gives a needle 20 pixels long.
constexpr double kNeedleLength = 50.0; // pixels per unit of |cp|

QPen Solid(Qt::GlobalColor colour, double width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

Wpotential::Wpotential(QWidget* parent)
    : QWidget(parent)
    , data(GetMyData())
{
    repaint();
}

Wpotential::Frame Wpotential::Layout() const
{
    // Example: a 501 by 301 widget gives w = 500 and h = 300, so the nose sits at (50, 150) and
    // the chord takes 0.85 * 500 * 0.9 = 382.5 pixels.
    const int w = width() - 1, h = height() - 1;
    return {int(0.1 * w), int(0.5 * h), 0.85 * w * 0.9};
}

double Wpotential::potential_value(double r, double theta, double k, double alpha)
{
    // The circulation term is +k theta: the conjugate of the stream
    // function's -k ln r (the stream-line view's), so that both describe one
    // flow.
    return std::cos(theta - alpha) * (r * r + 1.0) / r + k * theta;
}

QPointF Wpotential::New_Point_Direct(double r, double theta)
{
    return {r * std::cos(theta), r * std::sin(theta)};
}

QPolygonF Wpotential::Contour() const
{
    return Contour(Layout());
}

QPolygonF Wpotential::Contour(const Frame& f) const
{
    const double beta = Effective_Angle(data);
    QPolygonF p;
    for (int i = 0; i < kContourPoints; ++i) {
        // The map's image of the circle at i pi/64, as the analysis made it.
        const QPointF m = data->stations.made
                            ? data->stations.image[i]
                            : f_conform(data, kMapCoefs, 1.0, i * M_PI / 64.0, data->mapShiftX, data->mapShiftY,
                                        data->mapScale, data->mapCoefA, data->mapCoefB);
        // Scaling comes before turning, so the turn acts on pixel coordinates; y is negated next
        // because screen y grows downward.
        const QPointF t = RotFix(-beta, 1.0, 0.0, QPointF(f.scale * m.x(), f.scale * m.y()));
        p << QPointF(t.x(), -t.y());
    }
    return p;
}

QPointF Wpotential::Chord_Point(double c, QPointF nose, QPointF tail) const
{
    // Linear blend along the chord: c = 0 gives the nose, c = 1 the tail, and c = 0.25 the point a
    // quarter of the way back from the nose.
    return (1.0 - c) * nose + c * tail;
}

void Wpotential::Paint_Potential(QPainter* painter, const Frame& f) const
{
    const int originX = f.originX, originY = f.originY;
    // The stations' pressure coefficients as the analysis computed them for
    // the angle.
    const double* cp = data->stationCp;

    // The contour is built once and kept unshifted, because the needle normals do not depend on
    // where it is drawn.
    const QPolygonF p = Contour(f);
    const QPointF origin(originX, originY);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Solid(Qt::blue, 3));
    painter->drawPolygon(p.translated(origin), Qt::OddEvenFill);

    QPointF normals[kContourPoints];
    calculate_airfoil_normal(kContourPoints, p.constData(), normals);
    for (int k = kFirstNeedle; k <= kLastNeedle; ++k) {
        const double c = cp[k];
        const QPointF P = p[k] + origin;
        // E lies against the normal at a distance of kNeedleLength |c|, and the sign of c only
        // decides which end gets the circle: the far end for suction (green), the contour point
        // for pressure (yellow).
        const QPointF E = p[k] - kNeedleLength * std::fabs(c) * normals[k] + origin;
        // Each circle takes the pen of the needle before it.
        if (c < 0) {
            painter->drawEllipse(E, 2.0, 2.0);
            painter->setPen(Solid(Qt::green, 1));
        } else {
            painter->drawEllipse(P, 2.0, 2.0);
            painter->setPen(Solid(Qt::yellow, 1));
        }
        painter->drawLine(P, E);
    }

    // The nose is the leftmost point of the contour's middle half and the tail is point 0; the
    // dotted magenta line between them is the chord.
    const QPointF N = p[noseIndex(kContourPoints, p.constData())] + origin;
    const QPointF T = p[0] + origin;
    painter->setPen(QPen(QBrush(Qt::magenta), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(N, T);

    // The results as the analysis computed them for the angle.
    const PressureResults& r = data->pressure;
    const double cpPosition = r.cpPosition, acPosition = r.acPosition;
    const double cp1Position = r.cp1Position, cp2Position = r.cp2Position, normalForce = r.normalForce;
    // A value that is not finite still gets its text line, but its marker is skipped, so no marker
    // is placed from a NaN chord fraction.
    const bool hasCp = std::isfinite(cpPosition);
    const bool hasAc = std::isfinite(acPosition);
    painter->setPen(Solid(Qt::green, 1));
    painter->drawText(originX, 20, "C.P. = " + Dcp_Value_Text(cpPosition));
    if (hasCp) {
        painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        // The arrow points up the screen for a positive normal force and down otherwise, with its
        // base at the centre of pressure.
        painter->drawPolygon(f_arrow(normalForce).translated(Chord_Point(cpPosition, N, T)), Qt::OddEvenFill);
    }

    const QPolygonF cross = f_cross(10);
    painter->setPen(Solid(Qt::yellow, 2));
    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
    // The yellow filled disc is drawn first so that the black cross lands on top of it.
    if (hasAc)
        painter->drawEllipse(Chord_Point(acPosition, N, T), 10.0, 10.0);
    painter->drawText(originX, 40, "A.C. = " + Dcp_Value_Text(acPosition));
    if (hasAc) {
        painter->setPen(Solid(Qt::black, 2));
        painter->drawPolygon(cross.translated(Chord_Point(acPosition, N, T)), Qt::OddEvenFill);
    }

    painter->setPen(Solid(Qt::red, 1));
    painter->drawText(originX + 100, 20, "C1.P. = " + Dcp_Value_Text(cp1Position));
    if (std::isfinite(cp1Position)) {
        painter->setPen(Solid(Qt::red, 2));
        painter->drawPolygon(cross.translated(Chord_Point(cp1Position, N, T)), Qt::OddEvenFill);
    }

    painter->setPen(Solid(Qt::cyan, 1));
    painter->drawText(originX + 200, 20, "C2.P. = " + Dcp_Value_Text(cp2Position));
    if (std::isfinite(cp2Position)) {
        painter->setPen(Solid(Qt::cyan, 2));
        painter->drawPolygon(cross.translated(Chord_Point(cp2Position, N, T)), Qt::OddEvenFill);
    }
}

void Wpotential::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!data->zeroFoil.isEmpty())
        Paint_Potential(&painter, Layout());
}

// For each segment, phi is its direction and (sin phi, -cos phi) is that direction turned a
// quarter turn. Example: a segment along +x has phi = 0 and normal (0, -1). With n < 2 the normals
// are left untouched.
void calculate_airfoil_normal(int n, const QPointF* p, QPointF* normals)
{
    if (n < 2)
        return;
    for (int k = 0; k + 1 < n; ++k) {
        const double phi = std::atan2(p[k + 1].y() - p[k].y(), p[k + 1].x() - p[k].x());
        normals[k] = QPointF(std::sin(phi), -std::cos(phi));
    }
    // The last point has no following segment, so it copies its neighbour's normal; point 1 is
    // then overwritten with point 0's normal.
    normals[n - 1] = normals[n - 2];
    normals[1] = normals[0];
}

int noseIndex(int n, const QPointF* points)
{
    int index = 0;
    double least = 1000;
    // For n = 128 the scan covers indices 32 through 95. It starts from 1000, so if no point in
    // that range lies left of x = 1000, the result stays 0.
    for (int i = n / 4; i < 0.75 * n; ++i) {
        if (points[i].x() < least) {
            least = points[i].x();
            index = i;
        }
    }
    return index;
}

QPolygonF f_arrow(double value)
{
    // In y-down coordinates, a positive value puts the tip at -22 and the head's shoulders at -15,
    // above the base; the shaft is 8 wide and the head 12 wide.
    const double a = value > 0 ? -22 : 22;
    const double b = value > 0 ? -15 : 15;
    return QPolygonF({{-4, 0}, {4, 0}, {4, b}, {6, b}, {0, a}, {-6, b}, {-4, b}, {-4, 0}});
}

QPolygonF f_cross(int s)
{
    const QPointF o(0, 0);
    // The path returns to the centre between arms, so drawing it traces a plus sign with no
    // diagonal strokes.
    return QPolygonF({o, QPointF(s, 0), o, QPointF(0, s), o, QPointF(-s, 0), o, QPointF(0, -s), o});
}

} // namespace aerolyx
