/*
 * Turns the solver's per-angle coefficients into a glide polar. Polar_Cases_From_Results fills
 * per-case lift and drag areas. createPolar_BaseTable then derives the glide angle, dynamic
 * pressure and trim position sigma for each case, and interpolates them over a finer angle sweep
 * into rows, which are kept or dropped depending on whether the wing glides or is towed. The other
 * functions pick a row or a point from such tables.
 */
#include "aero/polar.h"

#include "aero/apameres.h"

#include "core/geomconst.h"
#include "core/mygsllib.h"
#include "core/parastruct.h"
#include "core/pilotplace.h"
#include "lines/loading.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCases = kPolarCases;
constexpr int kSweepSteps = 52;     // 0.0 .. 12.75 degrees
constexpr double kSweepStep = 0.25; // degrees

double weight(const ParaStruct& P)
{
    return kGravity * P.totalWeight;
}

bool allFinite(const double* v)
{
    return std::all_of(v, v + kCases, [](double x) { return std::isfinite(x); });
}

} // namespace

// Clamps the angle to the table's first and last x before interpolating, so the table is never
// asked outside its range: 12.75 against a table ending at 12 is looked up at 12. An empty table
// gives 0.
double f_table(int n, const double* x, const double* y, double a)
{
    if (n < 1)
        return 0.0;
    return interpTable13(n, x, y, std::clamp(a, x[0], x[n - 1]));
}

// A fixed-point iteration of sin g = cos g · D/L - T/W, with at most 11 steps, stopping once a
// step moves g by 1e-6 or less; previous starts at 1, so the first step always runs. Without tow,
// D/L = 0.125 gives 0.1253, then 0.1243, settling near 0.124 rad (about 7.1 degrees). The result
// is in radians, and zero lift gives 0.
double iterate_Gama(double D, double L, double W, double T)
{
    if (L == 0)
        return 0.0;
    const double k = D / L;
    const double m = T / W;
    double g = 0.0;
    double previous = 1.0;
    for (int n = 0; n < 11; ++n) {
        if (std::fabs(g - previous) <= 1e-6)
            return g;
        previous = g;
        g = std::asin(std::cos(g) * k - m);
    }
    return g;
}

double CalculateGama(const ParaStruct& P, const Polar& polar, double alpha)
{
    const double D = f_table(kCases, polar.aeroAngle, polar.totalDragArea, alpha);
    const double L = f_table(kCases, polar.aeroAngle, polar.liftArea, alpha);
    return iterate_Gama(D, L, weight(P), kGravity * P.towForce) * kRadToDeg;
}

// Lift carries the weight's share across the path, so q · liftArea = W cos gama, which gives q = W
// cos gama / liftArea.
double Calculate_Q(const ParaStruct& P, const Polar& polar, double alpha, double gama)
{
    return weight(P) * std::cos(gama * wl::Degree) / f_table(kCases, polar.aeroAngle, polar.liftArea, alpha);
}

double Calculate_Sigma_Proc(const ParaStruct& P, const Polar& polar, double alpha, double gama, double theta,
                            double q, double cm)
{
    const double Wq = weight(P) / q;
    const double Dp = P.pilotArea * P.pilotCd;
    const double Dl = polar.ropesArea * P.ropesCd;
    const double H = P.hangHeight;
    const double c = P.meanChord;
    const double a = alpha * wl::Degree;
    // Theta's sign follows gama: a glide angle of 0 or below turns the lever term the other way.
    const double t = (gama > 0 ? theta : -theta) * wl::Degree;
    // The wing's own pitching moment over q, in m3. The solver's coefficient
    // is My / (q S MAC) about the centre rib's leading edge with S the flat
    // area and MAC the mean chord, positive nose-up; the pilot's lever
    // balances it nose-down positive. (Lift at the quarter chord alone puts
    // the pilot a quarter chord behind the leading edge.)
    const double moment = -cm * P.flatArea * c;
    // The weight term and the drag term (the pilot's drag plus a third of the lines' drag) both
    // act with the hang height H, and the wing's moment is added. Dividing the sum by the force
    // term and then by the mean chord gives sigma in mean chords.
    return (H * Wq * std::sin(t) + H * std::cos(a) * (Dl / 3 + Dp) + moment) / (Wq * std::cos(t) - (Dl + Dp) * std::sin(a)) /
           c;
}

double f_Veloc(double q)
{
    // v = sqrt(2q / kAirDensity); a q of 0 or below gives 0 instead of the root of a negative
    // number.
    return q <= 0 ? 0.0 : std::pow(2 * q / kAirDensity, 0.5);
}

double f_inducedDrag(const ParaStruct& P, double CL)
{
    // The induced drag coefficient is CL² / (π e A), with e the Oswald factor and A the flat
    // aspect ratio: e = 1, A = 5 and CL = 0.8 give 0.0407.
    return CL * CL / wl::Pi / (P.oswaldFactor * P.flatAspectRatio);
}

void Polar_Cases_From_Results(const ParaStruct& P, const ApameRes& res, Polar* polar)
{
    if (res.caseNum < kCases)
        return;
    const double S = P.flatArea;
    const double E = P.pilotArea * P.pilotCd + polar->ropesArea * P.ropesCd;
    for (int k = 0; k < kCases; ++k) {
        polar->aeroAlpha[k] = res.alpha[k];
        polar->aeroIndex[k] = k;
        // The case number stands in for the angle in the tables that f_table reads, so case k is
        // looked up at k.
        polar->aeroAngle[k] = k;
        polar->momentCoeff[k] = res.cm[k];
        polar->liftArea[k] = res.clift[k] * S;
        // The profile drag is 95 percent of the solver's drag magnitude, and E adds the pilot's
        // and the lines' drag areas to every case.
        polar->profileDragArea[k] = 0.95 * std::fabs(res.cdrag[k]) * S;
        polar->inducedDragArea[k] = f_inducedDrag(P, res.clift[k]) * S;
        polar->totalDragArea[k] = polar->inducedDragArea[k] + polar->profileDragArea[k] + E;
        polar->glideRatio[k] =
            std::fabs(polar->totalDragArea[k]) > 0 ? polar->liftArea[k] / polar->totalDragArea[k] : 0.0;
    }
}

double calculate_displacement_shift(const ParaStruct& P, double sigma)
{
    const double Cr = Centre_Chord(P);
    if (Cr == 0)
        return 0.0;
    // The shift of sigma from the quarter chord, in mean chords, is added to the metacentre and
    // expressed in centre chords: metaCentre 0.3, Cr 2, sigma 0.35 and meanChord 1.8 give (0.6 +
    // 0.18) / 2 = 0.39.
    return (P.metaCentre * Cr + (sigma - 0.25) * P.meanChord) / Cr;
}

void Standard_Polar_Constants(ParaStruct* P)
{
    P->pilotArea = 0.45;
    P->towForce = 0;
    P->ropesCd = 1.0;
    P->pilotCd = 0.78;
    P->oswaldFactor = 1.0;
}

int get_opt_gama(QList<CalageClass> rows)
{
    // Returns the index of the least gama, and the first of equal rows wins; an empty list, or no
    // gama below 200, gives 0.
    double least = 200.0;
    int best = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).gama < least) {
            least = rows.at(i).gama;
            best = i;
        }
    }
    return best;
}

int Tangent_Point_Index(int n, const double* x, const double* y, double bound)
{
    double least = bound;
    int found = 0;
    // Finds the segment whose slope comes closest to the slope from the origin to its first point,
    // which is where a line from the origin touches the curve. Points at x 0 and vertical segments
    // are skipped, and 0 is returned when no difference falls below bound.
    for (int i = 0; i + 1 < n; ++i) {
        if (x[i] == 0 || x[i + 1] == x[i])
            continue;
        const double d = std::fabs(y[i] / x[i] - (y[i + 1] - y[i]) / (x[i + 1] - x[i]));
        if (d < least) {
            least = d;
            found = i;
        }
    }
    return found;
}

int opt_Vx(int n, const double* x, const double* y)
{
    return Tangent_Point_Index(n, x, y, 1e12);
}

QPointF f_findTopAlfa(const double* x, const double* y)
{
    // Looks for the largest x/y over the cases, skipping y of 0, and a later equal ratio wins;
    // with no usable case the result is (0, -1e12).
    double top = -1e12;
    int index = 0;
    for (int i = 0; i < kCases; ++i) {
        if (y[i] == 0)
            continue;
        const double r = x[i] / y[i];
        if (r >= top) {
            top = r;
            index = i;
        }
    }
    return QPointF(index * wl::Degree, top);
}

double MinimalCD_CL(const Polar& polar)
{
    // Looks for the least drag over lift; a zero lift counts as ratio 0, and because of <= a later
    // equal ratio replaces an earlier one.
    double least = 1000;
    double best = 0;
    for (int k = 0; k < kCases; ++k) {
        const double s = k * wl::Degree;
        const double lift = f_table(kCases, polar.aeroAngle, polar.liftArea, s);
        const double ratio = lift == 0 ? 0.0 : f_table(kCases, polar.aeroAngle, polar.totalDragArea, s) / lift;
        if (ratio <= least) {
            least = ratio;
            best = s;
        }
    }
    return best;
}

QPointF getLineRibPos(const ParaStruct* P, int row, int rib)
{
    if (row < 0 || row >= kLineRows || rib < 0 || rib >= kRibSlots)
        return QPointF(0, 0);
    const int index = P->lineIndex[row][rib];
    const QPolygonF& foil = P->ribAirfoils[rib];
    if (index < 0 || index > 998 || index >= foil.size())
        return QPointF(0, 0);
    // Returns the rib's span position and the line's chordwise place: the outline x at its index,
    // times the rib's chord, plus its leading edge.
    return QPointF(P->ribSpanPos[rib], foil.at(index).x() * P->chord[rib] + P->leadingEdgeX[rib]);
}

QString Polar_Input_Problem(const ParaStruct& P, const Polar& polar, const ApameRes& res)
{
    // Empty text means the polar can be built. The !(x > 0) form also rejects NaN.
    if (res.caseNum < kCases)
        return QStringLiteral("The glide polar needs solver results for the 13 angles of attack 0 to 12 degrees; "
                              "there are %1. Run the analysis first.")
            .arg(res.caseNum);
    for (int k = 1; k < kCases; ++k) {
        if (!(polar.aeroAngle[k] > polar.aeroAngle[k - 1]))
            return QStringLiteral("The angles of attack of the solver cases do not rise.");
    }
    if (!allFinite(polar.liftArea) || !allFinite(polar.totalDragArea) || !allFinite(polar.momentCoeff))
        return QStringLiteral("The solver results give lift or drag values that are no numbers.");
    if (!(P.totalWeight > 0))
        return QStringLiteral("The glide polar needs a flying weight above 0 kg.");
    if (!(P.meanChord > 0) || Centre_Chord(P) == 0)
        return QStringLiteral("The glide polar needs a wing with a chord.");
    return QString();
}

bool createPolar_BaseTable(const ParaStruct& P, const ApameRes& res, bool withBridleData, Polar* polar,
                           QString* message)
{
    // The line totals come first because Polar_Cases_From_Results reads ropesArea for the extra
    // drag.
    const LineTotals lines = getTotalBridleLength(P, withBridleData);
    polar->totalLineLength = lines.length;
    polar->ropesArea = lines.area;
    polar->linesCounted = withBridleData;
    Polar_Cases_From_Results(P, res, polar);
    // The rows are cleared before the check, so a failed check leaves no rows from an earlier
    // polar.
    polar->rows.clear();
    polar->polarRowCount = 0;

    // Before the first complete results the case tables cannot carry a spline.
    const QString why = Polar_Input_Problem(P, *polar, res);
    if (message)
        *message = why;
    if (!why.isEmpty())
        return false;

    for (int k = 0; k < kCases; ++k) {
        const double alpha = polar->aeroAngle[k];
        polar->polarGama[k] = CalculateGama(P, *polar, alpha);
        polar->polarTheta[k] = alpha - polar->polarGama[k];
        polar->polarQ[k] = Calculate_Q(P, *polar, alpha, polar->polarGama[k]);
        polar->polarMoment[k] = polar->momentCoeff[k];
        polar->polarSigma[k] = Calculate_Sigma_Proc(P, *polar, alpha, polar->polarGama[k], polar->polarTheta[k],
                                                    polar->polarQ[k], polar->polarMoment[k]);
    }

    const bool towed = P.towForce > 0;
    for (int i = 0; i < kSweepSteps; ++i) {
        const double a = i * kSweepStep;
        const double sigma = f_table(kCases, polar->aeroAngle, polar->polarSigma, a);
        const double gama = f_table(kCases, polar->aeroAngle, polar->polarGama, a);
        const double speed = f_Veloc(f_table(kCases, polar->aeroAngle, polar->polarQ, a));
        const double shift = calculate_displacement_shift(P, sigma);
        // Gliding keeps angles of 1 degree or more with a positive glide angle. Towing keeps
        // angles above 0.25 with gama at 0 or below and a shift above -0.9.
        if (towed ? !(a > 0.25 && gama <= 0 && 100 * shift > -90.0) : !(a >= 1.0 && gama > 0))
            continue;
        CalageClass row;
        row.calage = sigma;
        row.alfa = a;
        row.gama = gama;
        row.speed = speed;
        row.vx = speed * std::cos(gama * wl::Degree);
        row.vy = speed * std::sin(gama * wl::Degree);
        // Towed flight keeps only climbing rows.
        if (towed && !(row.vy < 0))
            continue;
        // Towed rows show vy, and gliding rows show the glide ratio 1 / tan gama: gama 7.1 degrees
        // gives 8.03.
        row.ratioText = towed ? QStringLiteral(" %1").arg(row.vy, 0, 'f', 2)
                              : QStringLiteral(" %1 ").arg(1 / std::tan(gama * wl::Degree), 0, 'f', 2);
        polar->rows.append(row);
    }
    polar->polarRowCount = int(polar->rows.size());
    // The speed polar from row 1 on: the chart leaves the first value out.
    for (int k = 1; k < polar->rows.size() && k < kSpeedSlots; ++k) {
        polar->polarVx[k] = polar->rows.at(k).vx;
        polar->polarVy[k] = polar->rows.at(k).vy;
    }
    return true;
}
