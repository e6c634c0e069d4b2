#include "apps/aerolyx/calc/flow.h"

#include "apps/aerolyx/calc/conformalmap.h"
#include "core/mygsllib.h"
#include "apps/aerolyx/calc/numutil.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace aerolyx {

namespace {

constexpr int kStations = 127;              // intervals of the contour integrals
constexpr double kStep = 2.0 * M_PI / kStations;

// The speed at the circle point zeta whose map has the derivative dz, in the
// stream e1 = e^(-i beta) with e2 = e^(i beta), from q = 1/zeta and
// s = zeta - 1.
double Speed_From(Complex q, Complex s, double dz, Complex e1, Complex e2)
{
    // Where the map's derivative vanishes (the trailing edge) the flow
    // stagnates.
    if (!(dz > 0))
        return 0;
    const Complex t = C_mul(e2, q);
    const Complex w = C_mul(C_mul(C_sum(e1, t), q), s);
    return C_abs(w) / dz;
}
double Speed_At(Complex zeta, double dz, Complex e1, Complex e2)
{
    return Speed_From(C_inv(zeta), C_sub(zeta, C_set(1, 0)), dz, e1, e2);
}

// The speed without the trailing-edge cut.
double Speed(const myData* data, int m, double r, double phi, double beta)
{
    return Speed_At(C_set_P(r, phi), f_V_XY(data, m, r, phi), C_set_P(1.0, -beta), C_set_P(1.0, beta));
}

// Stations 0..kStations + 1: the contour integrals take 0..kStations, the
// pressure tables one more.
constexpr int kStationCount = kStations + 2;
static_assert(kStationCount == kFlowStations, "the record's station tables hold every station");

// The harmonics of the stations' circle angles, for all the map's terms.
const CircleHarmonics& Station_Harmonics()
{
    static const CircleHarmonics table = [] {
        std::vector<double> angles(kStationCount);
        for (int i = 0; i < kStationCount; ++i)
            angles[size_t(i)] = i * kStep;
        return CircleHarmonics(angles, kMapCoefs);
    }();
    return table;
}

// |dz/dzeta| at every station, the map's derivative taken at all stations
// at once.
void Compute_Speed_Scales(const myData* data, double* scale)
{
    Complex dz[kStationCount];
    Df_Unit_Circle(data, Station_Harmonics(), kMapCoefs, data->mapScale, data->mapCoefA, data->mapCoefB, dz);
    for (int i = 0; i < kStationCount; ++i)
        scale[i] = C_abs(dz[i]);
}

// The same from the record's station table where it was made for the map
// (every angle of one map shares it), else computed into local.
const double* Speed_Scales(const myData* data, double* local)
{
    if (data->stations.made)
        return data->stations.speedScale;
    Compute_Speed_Scales(data, local);
    return local;
}

double Computed_Free_Stream_Speed(const myData* data)
{
    return Speed(data, kMapCoefs, 1e8, M_PI / 2, 0.0);
}

// The x of station i on the airfoil (the unturned map).
double Station_X(const myData* data, int i)
{
    return fin2_X(kMapCoefs, 1.0, i * kStep, data->mapScale, data->mapShiftX, data->mapCoefA, data->mapCoefB);
}

// The map's image of the circle at the outline's angle i pi/64.
double Outline_Angle(int i)
{
    return i * M_PI / 64.0;
}
QPointF Outline_Image(const myData* data, int i)
{
    return f_conform(data, kMapCoefs, 1.0, Outline_Angle(i), data->mapShiftX, data->mapShiftY, data->mapScale,
                     data->mapCoefA, data->mapCoefB);
}

// The harmonics of the outline's angles, for all the map's terms.
const CircleHarmonics& Outline_Harmonics()
{
    static const CircleHarmonics table = [] {
        std::vector<double> angles(kOutlinePoints);
        for (int i = 0; i < kOutlinePoints; ++i)
            angles[size_t(i)] = Outline_Angle(i);
        return CircleHarmonics(angles, kMapCoefs);
    }();
    return table;
}

// The stations' circle points as every speed takes them: 1/zeta and
// zeta - 1 (Speed_At), and whether the trailing-edge cut takes the station.
struct StationPoint {
    Complex inverse, lessOne;
    bool cut = false;
};
const StationPoint* Station_Points()
{
    static const std::vector<StationPoint> points = [] {
        const CircleHarmonics& at = Station_Harmonics();
        std::vector<StationPoint> made(kStationCount);
        for (int i = 0; i < kStationCount; ++i) {
            const Complex zeta = C_set(at.Cos(1)[i], at.Sin(1)[i]);
            made[size_t(i)] = {C_inv(zeta), C_sub(zeta, C_set(1, 0)), i * kStep >= kTrailingCut};
        }
        return made;
    }();
    return points.data();
}

// The speed of every station at the angle beta, 0 from kTrailingCut on: what
// Speed gives at r = 1.
void Station_Speeds(const myData* data, double beta, double* v)
{
    const StationPoint* at = Station_Points();
    double local[kStationCount];
    const double* scale = Speed_Scales(data, local);
    const Complex e1 = C_set_P(1.0, -beta);
    const Complex e2 = C_set_P(1.0, beta);
    for (int i = 0; i < kStationCount; ++i)
        v[i] = at[i].cut ? 0.0 : Speed_From(at[i].inverse, at[i].lessOne, scale[i], e1, e2);
}

// The first station of the trailing-edge cut.
int First_Cut()
{
    int firstCut = kStations;
    while (firstCut > 0 && (firstCut - 1) * kStep >= kTrailingCut)
        --firstCut;
    return firstCut;
}

// The speeds as the surface integrals take them: the stations next to the
// trailing edge, where the map's derivative vanishes, count as stagnation on
// both sides of it, so that the cut itself adds no lift.
void Cut_Trailing_Edge(double* v)
{
    static const int firstCut = First_Cut();
    for (int i = 1; i <= kStations - firstCut; ++i)
        v[i] = 0.0;
}
void Integral_Speeds(const myData* data, double beta, double* v)
{
    Station_Speeds(data, beta, v);
    Cut_Trailing_Edge(v);
}

} // namespace

void Prepare_Flow()
{
    Station_Harmonics();
    Station_Points();
    Outline_Harmonics();
}

double f_V_XY(const myData* data, int m, double r, double phi)
{
    return C_abs(Df_conform(data, m, r, phi, data->mapScale, data->mapCoefA, data->mapCoefB));
}

double f_V_Pot(const myData* data, int m, double r, double phi, double beta)
{
    if (phi >= 2.0 * M_PI * (1.0 - 3.0 / (2.0 * m - 1.0)))
        return 0;
    return Speed(data, m, r, phi, beta);
}

double Free_Stream_Speed(const myData* data)
{
    return data->stations.made ? data->stations.freeStream : Computed_Free_Stream_Speed(data);
}

double Circulation(const myData* data)
{
    return -2.0 * std::sin(Effective_Angle(data));
}

double f_Cp(double v, double vinf)
{
    return 1.0 - f_Dp(v, vinf);
}

double f_Dp(double v, double vinf)
{
    return (v / vinf) * (v / vinf);
}

void f_CP_Polar(const myData* data, double beta, double* x1, double* x2, double* cp1, double* cp2)
{
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount];
    Station_Speeds(data, beta, v);
    for (int i = 0; i <= 128; ++i) {
        const double x = data->stations.made ? data->stations.x[i] : Station_X(data, i);
        const double cp = f_Cp(v[i], vinf);
        if (i <= 64) {
            x1[i] = x;
            cp1[i] = cp;
        }
        if (i >= 64) {
            x2[i] = x;
            cp2[i] = cp;
        }
    }
}

void f_CP_foil(const myData* data, double beta, double* phi, double* cp)
{
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount];
    Station_Speeds(data, beta, v);
    for (int i = 0; i <= 128; ++i) {
        phi[i] = i * kStep;
        cp[i] = f_Cp(v[i], vinf);
    }
}

namespace {
// Slopes dx/dphi and dy/dphi of the contour at station i (1..127) by the
// central difference over the closed contour (station 127 is station 0, so
// station 128 is station 1). A one-sided difference leans every slope half a
// step towards the previous station, which gives a symmetric airfoil lift at
// zero incidence.
double Slope(const double* t, int i)
{
    const int next = i + 1 < kStations + 1 ? i + 1 : 1;
    return (t[next] - t[i - 1]) / (2.0 * kStep);
}
double Slope_X(const myData* data, int i) { return Slope(data->circleX, i); }
double Slope_Y(const myData* data, int i) { return Slope(data->circleY, i); }
} // namespace

namespace {
// The contour's slopes at stations 1..kStations: the same at every angle.
struct Slopes {
    double x[kStations + 1] = {}, y[kStations + 1] = {};
};
Slopes Contour_Slopes(const myData* data)
{
    Slopes s;
    for (int i = 1; i <= kStations; ++i) {
        s.x[i] = Slope_X(data, i);
        s.y[i] = Slope_Y(data, i);
    }
    return s;
}

// The pressure coefficients of stations 1..kStations from their speeds v
// (Integral_Speeds) at one angle; the integrals weigh them.
void Integral_Cps(const double* v, double vinf, double* cp)
{
    for (int i = 1; i <= kStations; ++i)
        cp[i] = f_Cp(v[i], vinf);
}

// The turn of the zero position about the trailing edge, as the moments
// take it.
struct Turn {
    explicit Turn(const myData* data) : c(std::cos(data->foilTurn)), s(std::sin(data->foilTurn)) {}
    double c, s;
};

// f_Moment from the stations' pressure coefficients at its angle
// (Integral_Cps).
double Moment_Of(const myData* data, const double* cp, const Slopes& slope, const Turn& turn, double xref)
{
    // The reference point lies on the chord line of the airfoil as loaded
    // (y = 0, x = xref), which the zero position carries turned by foilTurn
    // about the trailing edge. The moment takes both the normal and the
    // chordwise pressure force: about a point off the zero position's x axis
    // the chordwise force has an arm too.
    const double xr = 1.0 + (xref - 1.0) * turn.c;
    const double yr = (xref - 1.0) * turn.s;
    double f[kStations + 1];
    f[0] = 0;
    for (int i = 1; i <= kStations; ++i)
        f[i] = cp[i] * ((data->circleX[i] - xr) * slope.x[i] + (data->circleY[i] - yr) * slope.y[i]);
    return -Simpson(kStations, kStep, f);
}

// C_P_position from the stations' pressure coefficients at its angle
// (Integral_Cps).
double Cp_Position_Of(const myData* data, const double* cp, const Slopes& slope, double x1, double x2,
                      double* normalForce)
{
    double f1[kStations + 1], f2[kStations + 1];
    f1[0] = f2[0] = 0;
    bool any = false;
    for (int i = 1; i <= kStations; ++i) {
        f1[i] = f2[i] = 0;
        const double x = data->circleX[i];
        if (x1 <= x && x <= x2) {
            any = true;
            f1[i] = slope.x[i] * cp[i];
            f2[i] = f1[i] * x;
        }
    }
    const double force = Simpson(kStations, kStep, f1);
    if (normalForce)
        *normalForce = force;
    const double position = Simpson(kStations, kStep, f2) / force;
    if (!any || !(std::fabs(force) > 1e-6) || !std::isfinite(position))
        return std::numeric_limits<double>::quiet_NaN();
    return position;
}

// The reference points AC_Position tries along the chord, from 0.2 on.
constexpr int kAcPoints = 67;

// Simpson's sums of the moment integrand (Moment_Of) of the pressure
// coefficients cp about each reference point (xr[j], yr[j]) into sum[j]:
// the same operations as Moment_Of's integrand and Simpson's sum, in the
// same order, for all the points side by side.
AEROLYX_WIDE_VECTORS
void Moment_Sums(const double* __restrict cx, const double* __restrict cy, const double* __restrict sx,
                 const double* __restrict sy, const double* __restrict cp, const double* __restrict xr,
                 const double* __restrict yr, double* __restrict sum)
{
    // Both ends first: the integrand is 0 at station 0.
    const int last = kStations;
    for (int j = 0; j < kAcPoints; ++j)
        sum[j] = 0.0 + cp[last] * ((cx[last] - xr[j]) * sx[last] + (cy[last] - yr[j]) * sy[last]);
    for (int i = 1; i < kStations; ++i) {
        const double w = i % 2 ? 4.0 : 2.0;
        for (int j = 0; j < kAcPoints; ++j)
            sum[j] += w * (cp[i] * ((cx[i] - xr[j]) * sx[i] + (cy[i] - yr[j]) * sy[i]));
    }
}

// AC_Position from the stations' pressure coefficients at the two angles it
// compares: they depend on the angle alone, the moments' reference point
// only weighs them.
double Ac_Position_Of(const myData* data, const double* cpLow, const double* cpHigh, const Slopes& slope,
                      double low, double high)
{
    const double d = std::fabs(high - low);
    const Turn turn(data);
    // Moment_Of at every reference point, for both angles.
    double x[kAcPoints], xr[kAcPoints], yr[kAcPoints], sumLow[kAcPoints], sumHigh[kAcPoints];
    double at = 0.2;
    for (int j = 0; j < kAcPoints; ++j) {
        x[j] = at;
        xr[j] = 1.0 + (at - 1.0) * turn.c;
        yr[j] = (at - 1.0) * turn.s;
        at += 0.0015;
    }
    Moment_Sums(data->circleX, data->circleY, slope.x, slope.y, cpLow, xr, yr, sumLow);
    Moment_Sums(data->circleX, data->circleY, slope.x, slope.y, cpHigh, xr, yr, sumHigh);
    double best = 1e6, result = 0;
    for (int j = 0; j < kAcPoints; ++j) {
        const double m1 = -(sumLow[j] * kStep / 3);
        const double m2 = -(sumHigh[j] * kStep / 3);
        const double g = std::fabs(m2 - m1) / d;
        if (g < best) {
            best = g;
            result = x[j];
        }
    }
    return result;
}

// The angles AC_Position compares about alphaDegrees (degrees) and their
// effective angles (radians).
struct AcAngles {
    double low, high, betaLow, betaHigh;
};
AcAngles Ac_Angles(const myData* data, double alphaDegrees)
{
    const double lo = alphaDegrees - 0.1, hi = alphaDegrees + 0.1;
    const double z = data->zeroLiftAngle * 180.0 / M_PI;
    return {lo, hi, (lo - z) * M_PI / 180.0, (hi - z) * M_PI / 180.0};
}
} // namespace

double f_Moment(const myData* data, double beta, double xref)
{
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount], cp[kStations + 1];
    Integral_Speeds(data, beta, v);
    Integral_Cps(v, vinf, cp);
    return Moment_Of(data, cp, Contour_Slopes(data), Turn(data), xref);
}

double f_Clift(const myData* data, double alphaDegrees)
{
    // The lift of a potential flow is its circulation times the free
    // stream (Kutta and Joukowski): with the trailing edge at zeta = 1 the
    // circulation is 4 pi lambda V sin(beta), and the lift coefficient over
    // the unit chord 8 pi lambda sin(beta). The surface pressure summed
    // over the contour's stations gives the same only as far as the
    // stations resolve the pressure: round a dent, a sharp nose or a
    // kinked trailing edge it strayed by some hundredths.
    return 8.0 * M_PI * data->mapScale * std::sin(alphaDegrees * M_PI / 180.0);
}

double C_P_position(const myData* data, double beta, double x1, double x2, double* normalForce)
{
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount], cp[kStations + 1];
    Integral_Speeds(data, beta, v);
    Integral_Cps(v, vinf, cp);
    return Cp_Position_Of(data, cp, Contour_Slopes(data), x1, x2, normalForce);
}

double AC_Position(const myData* data, double alphaDegrees)
{
    const AcAngles a = Ac_Angles(data, alphaDegrees);
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount], cpLow[kStations + 1], cpHigh[kStations + 1];
    Integral_Speeds(data, a.betaLow, v);
    Integral_Cps(v, vinf, cpLow);
    Integral_Speeds(data, a.betaHigh, v);
    Integral_Cps(v, vinf, cpHigh);
    return Ac_Position_Of(data, cpLow, cpHigh, Contour_Slopes(data), a.low, a.high);
}

QString Dcp_Value_Text(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("n/a");
    return QString("%1").arg(value, 0, 'f', 3);
}

QPolygonF Attack_Outline(const myData* data)
{
    QPolygonF outline;
    if (data->zeroFoil.isEmpty())
        return outline;
    const double a = M_PI * data->attackAngle / 180.0;
    outline.reserve(kOutlinePoints);
    for (int i = 0; i < kOutlinePoints; ++i) {
        const QPointF m = data->stations.made ? data->stations.image[i] : Outline_Image(data, i);
        outline << RotFix(a, 1.0, 0.0, QPointF(m.x(), -m.y()));
    }
    return outline;
}

namespace {
// Cp_Difference_Points from the outline at the angle of attack, the
// stations' x and their pressure coefficients at that angle.
QPolygonF Differences(const QPolygonF& outline, const double* x, const double* cp)
{
    QPolygonF points;
    const int n = outline.size();
    if (n < 7)
        return points;
    // The nose: the leftmost point among 3 .. n-4.
    int nose = 3;
    for (int i = 4; i <= n - 4; ++i)
        if (outline[i].x() < outline[nose].x())
            nose = i;
    // The outline's index and the station's (angles 2 pi/128 and 2 pi/127
    // apart) are taken as one; the upper stations end at 64.
    for (int i = 1; i <= std::min(nose - 2, 64); ++i) {
        const int k = Find_i2_index(outline, nose, i);
        if (k < 64 || k > 128)
            continue;
        if (x[i] > 0)
            points << QPointF(x[i], cp[k] - cp[i]);
    }
    return points;
}

// The pressure results at the record's angle of attack, from the speeds of
// the stations at its effective angle (Integral_Speeds) and the free
// stream's speed.
PressureResults Results_Of(const myData* data, const double* v, double vinf)
{
    PressureResults r;
    r.effAngle = Effective_Angle(data);
    const Slopes slope = Contour_Slopes(data);
    double cp[kStations + 1], cpLow[kStations + 1], cpHigh[kStations + 1];
    Integral_Cps(v, vinf, cp);
    r.cpPosition = Cp_Position_Of(data, cp, slope, 0.0, 1.0, &r.normalForce);
    const AcAngles a = Ac_Angles(data, data->attackAngle);
    double around[kStationCount];
    Integral_Speeds(data, a.betaLow, around);
    Integral_Cps(around, vinf, cpLow);
    Integral_Speeds(data, a.betaHigh, around);
    Integral_Cps(around, vinf, cpHigh);
    r.acPosition = Ac_Position_Of(data, cpLow, cpHigh, slope, a.low, a.high);
    r.cp1Position = Cp_Position_Of(data, cp, slope, 0.0, r.acPosition, nullptr);
    r.cp2Position = Cp_Position_Of(data, cp, slope, r.acPosition, 1.0, nullptr);
    return r;
}
} // namespace

QPolygonF Cp_Difference_Points(const myData* data)
{
    const QPolygonF outline = Attack_Outline(data);
    if (outline.size() < 7)
        return {};
    double x1[129] = {}, x2[129] = {}, cp1[129] = {}, cp2[129] = {};
    f_CP_Polar(data, Effective_Angle(data), x1, x2, cp1, cp2);
    // f_CP_Polar's halves meet at station 64: one table each of x and cp.
    std::copy(x2 + 65, x2 + 129, x1 + 65);
    std::copy(cp2 + 65, cp2 + 129, cp1 + 65);
    return Differences(outline, x1, cp1);
}

PressureResults Pressure_Results(const myData* data)
{
    if (data->zeroFoil.isEmpty())
        return PressureResults();
    const double vinf = Free_Stream_Speed(data);
    double v[kStationCount];
    Integral_Speeds(data, Effective_Angle(data), v);
    return Results_Of(data, v, vinf);
}

void Make_Map_Stations(myData* data)
{
    MapStations& at = data->stations;
    at.made = false;
    Compute_Speed_Scales(data, at.speedScale);
    // The map on the unit circle at all the stations (and the outline's
    // angles) at once: the sums Station_X and Outline_Image take at each,
    // in the same order.
    double y[kFlowStations];
    Map_Unit_Circle(Station_Harmonics(), kMapCoefs, data->mapScale, data->mapShiftX, data->mapShiftY,
                    data->mapCoefA, data->mapCoefB, at.x, y);
    at.freeStream = Computed_Free_Stream_Speed(data);
    double ix[kOutlinePoints], iy[kOutlinePoints];
    Map_Unit_Circle(Outline_Harmonics(), kMapCoefs, data->mapScale, data->mapShiftX, data->mapShiftY,
                    data->mapCoefA, data->mapCoefB, ix, iy);
    const Complex turn = C_set_P(1.0, -data->foilTurn);
    for (int i = 0; i < kOutlinePoints; ++i) {
        // f_conform's turn about the trailing edge.
        const Complex z = C_sum(C_set(1, 0), C_mul(turn, C_sub(C_set(ix[i], iy[i]), C_set(1, 0))));
        at.image[i] = QPointF(z.real(), z.imag());
    }
    at.made = true;
}

void Angle_Results(myData* data)
{
    if (data->zeroFoil.isEmpty()) {
        data->attackOutline.clear();
        std::fill(data->stationCp, data->stationCp + kFlowStations, 0.0);
        data->cpPoints.clear();
        data->pressure = PressureResults();
        return;
    }
    if (!data->stations.made)
        Make_Map_Stations(data);
    const double beta = Effective_Angle(data);
    const double vinf = data->stations.freeStream;
    data->attackOutline = Attack_Outline(data);
    double v[kStationCount];
    Station_Speeds(data, beta, v);
    for (int i = 0; i < kFlowStations; ++i)
        data->stationCp[i] = f_Cp(v[i], vinf);
    data->cpPoints = Differences(data->attackOutline, data->stations.x, data->stationCp);
    // The integrals take the speeds with the trailing-edge cut.
    Cut_Trailing_Edge(v);
    data->pressure = Results_Of(data, v, vinf);
}

void Set_Attack_Angle(myData* data, double degrees)
{
    data->attackAngle = degrees;
    Angle_Results(data);
}

int f_nose_index(const QPolygonF& p)
{
    const int n = p.size();
    if (n < 7)
        return 0;
    int index = 0;
    double least = 1e6;
    for (int i = 3; i <= n - 4; ++i) {
        if (std::fabs(p[i].x()) < least) {
            least = std::fabs(p[i].x());
            index = i;
        }
    }
    return index;
}

int Find_i2_index(const QPolygonF& p, int nose, int i)
{
    const int n = p.size();
    if (n == 0)
        return 0;
    if (i == nose)
        return i;
    const double xv = p[i].x();
    int k = nose + 2;
    if (k >= n || !(p[k].x() < xv))
        return nose;
    while (k + 1 < n && p[k + 1].x() < xv)
        ++k;
    return k;
}

int Find_i1_index(const QPolygonF& p, int nose, int i)
{
    const int n = p.size();
    if (n == 0)
        return 0;
    if (i == nose)
        return i;
    if (i < 0 || i >= n || nose <= 1 || nose >= n)
        return 0;
    const double xv = p[i].x();
    if (!(p[1].x() > xv))
        return 0;
    int j = 1;
    while (j + 1 < nose && p[j + 1].x() > xv)
        ++j;
    return j;
}

} // namespace aerolyx
