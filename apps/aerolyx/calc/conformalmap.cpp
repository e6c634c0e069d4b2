#include "apps/aerolyx/calc/conformalmap.h"

#include "core/gslsetup.h"
#include "core/mygsllib.h"
#include "core/transf.h"



#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace aerolyx {

namespace {

// cos(k phi) and sin(k phi) for k = 1, 2, ... by turning on from the previous
// pair: the map is evaluated at thousands of points per iteration and view,
// and a cosine and a sine per term were most of its cost. The pair is taken
// afresh every 32 terms, so rounding cannot build up.
class Harmonics {
public:
    explicit Harmonics(double phi) : phi(phi), c1(std::cos(phi)), s1(std::sin(phi)), c(c1), s(s1) {}
    double Cos() const { return c; }
    double Sin() const { return s; }
    void Next()
    {
        ++k;
        if (k % 32 == 0) {
            c = std::cos(k * phi);
            s = std::sin(k * phi);
            return;
        }
        const double next = c * c1 - s * s1;
        s = s * c1 + c * s1;
        c = next;
    }

private:
    double phi, c1, s1, c, s;
    int k = 1;
};

} // namespace

double Find_Tau(int n, const double* x, const double* y)
{
    if (n < 1)
        return 0;
    double sy = 0, sx = 0;
    for (int i = 0; i < n; ++i) {
        sy += y[i];
        sx += 1.0 - x[i];
    }
    return std::atan2(sy, sx);
}

QPolygonF RotateFoilPoly(const myData*, const QPolygonF& foil, double angle)
{
    if (!(std::fabs(angle) > 0))
        return foil;
    const Turn turn(angle, 1.0, 0.0);
    QPolygonF out(foil.size());
    QPointF* o = out.data();
    for (const QPointF& p : foil)
        *o++ = turn(p);
    return out;
}

QPolygonF RotateFoilToZeroPosition(myData* data, const QPolygonF& foil, AnalysisWorkspace& work)
{
    // The map takes the far flow along the x axis to zero circulation, so the
    // zero position must lay the airfoil's zero-lift line on that axis: the
    // flow angle is measured from it (alpha less the zero-lift angle).
    const double d = -NON_Lift_Angle(foil, work);
    data->foilTurn += d;
    return RotateFoilPoly(data, foil, d);
}

void Map_Grid(int n, double* phi)
{
    for (int i = 0; i < n; ++i)
        phi[i] = Uniform_Angle(i, n);
    if (n < 1)
        return;
    phi[0] = 0;
    phi[n - 1] = 2 * M_PI;
}

bool PrepareRotateAirfoil(myData* data, const QPolygonF& foil)
{
    AnalysisWorkspace work;
    return PrepareRotateAirfoil(data, foil, work);
}

namespace {
// std::fmod(v, period) for period > 0, without the library call where v
// lies within two periods of 0 (as the angles of a mapping do): there the
// remainder is v itself or v less or plus one period, which a subtraction
// gives exactly (the two lie within a factor of two of each other), so
// the value is the library's to the last bit.
inline double Period_Remainder(double v, double period)
{
    if (v >= 0) {
        if (v < period)
            return v;
        if (v < 2 * period)
            return v - period;
    } else if (v > -period) {
        return v;
    } else if (v > -2 * period) {
        // (a remainder of 0 keeps the dividend's sign)
        const double r = v + period;
        return r == 0 ? -0.0 : r;
    }
    return std::fmod(v, period);
}

// The n values at taken round the period of the grid x (n knots, rising)
// into t; false where one falls outside the grid (or is not a number).
bool Round_The_Period(int n, const double* x, const double* at, double* t)
{
    const double period = x[n - 1] - x[0];
    for (int j = 0; j < n; ++j) {
        t[j] = x[0] + Period_Remainder(Period_Remainder(at[j] - x[0], period) + period, period);
        // (outside the grid, or not a number, the spline has no value)
        if (!(t[j] >= x[0] && t[j] <= x[n - 1]))
            return false;
    }
    return true;
}

// The spline with coefficients c through (x[i], y[i]) at the n rising
// points t into out; false where a value is not finite.
bool Spline_Values(int n, const double* x, const double* y, const double* c, const double* t, double* out)
{
    int index = 0;
    for (int j = 0; j < n; ++j) {
        out[j] = Spline_Value(n, x, y, c, t[j], &index);
        if (!std::isfinite(out[j]))
            return false;
    }
    return true;
}

// The periodic cubic spline through (x[i], y[i]), i = 0..n-1 (x rising
// strictly, y[n-1] = y[0]), at the n values at (taken round the period),
// into out; false when it cannot be built. Its coefficients are made in
// the workspace; those of the log of the near circle's radius, which stay
// the same over a mapping's iterations, are kept apart (kept) and made
// again only from other values.
bool Periodic_Spline(int n, const double* x, const double* y, const double* at, double* out,
                     AnalysisWorkspace& work, bool kept = false)
{
    std::vector<double>& c = kept ? work.periodicLogC : work.periodicC;
    std::vector<double>& from = work.periodicLogFrom;
    const bool same = kept && from.size() == size_t(2 * n) && std::equal(x, x + n, from.begin())
                      && std::equal(y, y + n, from.begin() + n);
    if (!same) {
        if (kept)
            from.clear();
        Room(c, size_t(std::max(n, 0)));
        if (!Periodic_Spline_Coefficients(n, x, y, c.data(), work))
            return false;
        if (kept) {
            from.assign(x, x + n);
            from.insert(from.end(), y, y + n);
        }
    }
    double* t = Room_For(work.periodicAt, size_t(std::max(n, 0)));
    return Round_The_Period(n, x, at, t) && Spline_Values(n, x, y, c.data(), t, out);
}

// The contour at the near circle's polar angles theta, into x and y: the
// periodic splines of its x and y over the near circle (Periodic_Spline),
// which share the grid's system and the points they are taken at.
bool Contour_At(const myData* data, int n, double* x, double* y, AnalysisWorkspace& work)
{
    const double* grid = data->nearAngle;
    double* cx = Room_For(work.periodicC, size_t(std::max(n, 0)));
    double* cy = Room_For(work.periodicC2, size_t(std::max(n, 0)));
    double* t = Room_For(work.periodicAt, size_t(std::max(n, 0)));
    return Periodic_Spline_Coefficients(n, grid, data->foilX, cx, work)
           && Periodic_Spline_Coefficients(n, grid, data->foilY, cy, work) && Round_The_Period(n, grid, data->theta, t)
           && Spline_Values(n, grid, data->foilX, cx, t, x) && Spline_Values(n, grid, data->foilY, cy, t, y);
}

// Over how much of the chord from the trailing edge its two sides give the
// angle between them.
constexpr double kWedgeSpan = 0.01;
} // namespace

bool Near_Circle(int n, const double* x, const double* y, double* angle, double* logRadius, int* turnsBack)
{
    if (turnsBack)
        *turnsBack = 0;
    if (n < 7)
        return false;
    using C = std::complex<double>;
    std::vector<C> z(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        z[size_t(i)] = C(x[i], y[i]);
    const C te = z[0];
    // The nose: the point farthest from the trailing edge, and the circle
    // through it and its two neighbours.
    int nose = 1;
    for (int i = 2; i < n - 1; ++i)
        if (std::abs(z[size_t(i)] - te) > std::abs(z[size_t(nose)] - te))
            nose = i;
    // Where it fails: the nose, unless a point of its own is found.
    if (turnsBack)
        *turnsBack = nose;
    if (nose < 2 || nose > n - 3)
        return false;
    const C a = z[size_t(nose - 1)], b = z[size_t(nose)], c = z[size_t(nose + 1)];
    const double chord = std::abs(b - te);
    if (!(chord > 0))
        return false;
    C inward = (te - b) / chord;
    double radius = 0;
    const double d = 2.0 * (a.real() * (b.imag() - c.imag()) + b.real() * (c.imag() - a.imag())
                            + c.real() * (a.imag() - b.imag()));
    if (std::fabs(d) > 0) {
        const double a2 = std::norm(a), b2 = std::norm(b), c2 = std::norm(c);
        const C centre((a2 * (b.imag() - c.imag()) + b2 * (c.imag() - a.imag()) + c2 * (a.imag() - b.imag())) / d,
                       (a2 * (c.real() - b.real()) + b2 * (a.real() - c.real()) + c2 * (b.real() - a.real())) / d);
        radius = std::abs(centre - b);
        // (a centre ahead of the nose would be a dent, not a nose)
        if (radius > 0 && std::real((centre - b) * std::conj(inward)) > 0)
            inward = (centre - b) / radius;
    }
    // The map's second singular point lies inside the nose, half the nose's
    // radius deep, as a Joukowski airfoil's does: the nose then becomes as
    // round an arc of the near circle as the rest.
    const C lead = b + std::clamp(radius / 2.0, 1e-4 * chord, 0.05 * chord) * inward;
    // The angle between the trailing edge's two sides, from the points a
    // hundredth of the chord up each side.
    int up = 1, low = n - 2;
    while (up < nose - 1 && std::abs(z[size_t(up)] - te) < kWedgeSpan * chord)
        ++up;
    while (low > nose + 1 && std::abs(z[size_t(low)] - te) < kWedgeSpan * chord)
        --low;
    const C ahead = (lead - te) / std::abs(lead - te);
    const double wedge = std::arg((z[size_t(low)] - te) / ahead) - std::arg((z[size_t(up)] - te) / ahead);
    const double k = 2.0 - std::clamp(wedge, 0.0, 0.9 * M_PI) / M_PI;
    // The Karman-Trefftz map (w - 1)/(w + 1) = ((z - te)/(z - lead))^(1/k)
    // opens the trailing edge's wedge into a smooth arc through w = 1. The
    // argument is followed continuously from the nose, where it is near 0,
    // towards both ends.
    std::vector<double> arg(static_cast<size_t>(n));
    for (int i = 1; i < n - 1; ++i)
        arg[size_t(i)] = std::arg((z[size_t(i)] - te) / (z[size_t(i)] - lead));
    for (int i = nose + 1; i < n - 1; ++i)
        arg[size_t(i)] = arg[size_t(i - 1)] + std::remainder(arg[size_t(i)] - arg[size_t(i - 1)], 2.0 * M_PI);
    for (int i = nose - 1; i >= 1; --i)
        arg[size_t(i)] = arg[size_t(i + 1)] + std::remainder(arg[size_t(i)] - arg[size_t(i + 1)], 2.0 * M_PI);
    std::vector<C> w(static_cast<size_t>(n), C(1.0, 0.0));
    for (int i = 1; i < n - 1; ++i) {
        const double length = std::log(std::abs(z[size_t(i)] - te) / std::abs(z[size_t(i)] - lead));
        const C q = std::exp(C(length, arg[size_t(i)]) / k);
        w[size_t(i)] = (1.0 + q) / (1.0 - q);
        if (!std::isfinite(w[size_t(i)].real()) || !std::isfinite(w[size_t(i)].imag())) {
            if (turnsBack)
                *turnsBack = i;
            return false;
        }
    }
    // The near circle's centre: the centroid of the area it encloses.
    double area = 0;
    C centroid = 0;
    for (int i = 0; i < n - 1; ++i) {
        const C p = w[size_t(i)], q = w[size_t(i + 1)];
        const double cross = p.real() * q.imag() - q.real() * p.imag();
        area += cross;
        centroid += (p + q) * cross;
    }
    if (!(area > 0))
        return false;
    centroid /= 3.0 * area;
    angle[0] = 0;
    double last = std::arg(w[0] - centroid);
    for (int i = 1; i < n; ++i) {
        const double now = std::arg(w[size_t(i)] - centroid);
        angle[i] = angle[i - 1] + std::remainder(now - last, 2.0 * M_PI);
        last = now;
        logRadius[i] = std::log(std::abs(w[size_t(i)] - centroid));
        if (!(angle[i] > angle[i - 1]) || !std::isfinite(logRadius[i])) {
            // A near circle seen turning back beside the trailing edge has
            // its centre drawn away by a nose the map's second singular
            // point lies too near to: the nose is where it fails.
            if (turnsBack)
                *turnsBack = i < 3 || i > n - 4 ? nose : i;
            return false;
        }
    }
    logRadius[0] = logRadius[n - 1];
    if (std::fabs(angle[n - 1] - 2.0 * M_PI) > 1e-9)
        return false;
    angle[n - 1] = 2.0 * M_PI;
    if (turnsBack)
        *turnsBack = 0;
    return true;
}

bool PrepareRotateAirfoil(myData* data, const QPolygonF& foil, AnalysisWorkspace& work, int* turnsBack)
{
    const int n = foil.size();
    if (n < 3 || n > kFoilPoints)
        return false;
    // The map is made afresh, and the turn changes what it gives.
    data->stations.made = false;
    data->foilTurn = 0;
    data->zeroFoil = RotateFoilToZeroPosition(data, foil, work);
    data->zeroLiftAngle = -data->foilTurn;
    Map_Grid(n, data->phiGrid);
    for (int i = 0; i < n; ++i) {
        data->foilX[i] = data->zeroFoil[i].x();
        data->foilY[i] = data->zeroFoil[i].y();
    }
    data->foilX[0] = data->foilX[n - 1];
    data->foilY[0] = data->foilY[n - 1];
    // The first guess: every circle angle reaches the same polar angle in
    // the near circle.
    std::copy(data->phiGrid, data->phiGrid + n, data->theta);
    if (Near_Circle(n, data->foilX, data->foilY, data->nearAngle, data->nearLog, turnsBack)
        && Contour_At(data, n, data->circleX, data->circleY, work))
        return true;
    std::fill(data->nearAngle, data->nearAngle + n, 0.0);
    std::fill(data->nearLog, data->nearLog + n, 0.0);
    return false;
}

double NON_Lift_Angle(const QPolygonF& foil)
{
    AnalysisWorkspace work;
    return NON_Lift_Angle(foil, work);
}

double NON_Lift_Angle(const QPolygonF& foil, AnalysisWorkspace& work)
{
    // The contour's last point repeats its first, so its samples have a
    // period of one less than their count; a cosine sum over any other period
    // would give a symmetric airfoil a camber it does not have.
    const int n = foil.size();
    const int h = n / 2;
    if (h < 2)
        return 0;
    std::vector<double> y(n), a(h), b(h);
    for (int j = 0; j < n; ++j)
        y[j] = foil[j].y();
    Period_Coefficients(n - 1, y.data(), h, a.data(), b.data(), work);
    double alpha = 0;
    for (int k = 1; k < h; ++k)
        alpha += k * a[k];
    return 2.0 * alpha;
}

namespace {
// The mean and the first harmonic (c cos + s sin) of the n samples at the
// circle angles j 2pi/(n-1), the last of which repeats the first.
struct FirstHarmonic {
    double mean = 0, c = 0, s = 0;
};
FirstHarmonic First_Harmonic(int n, const double* v, AnalysisWorkspace& work)
{
    const CircleHarmonics& at = Uniform_Harmonics(n, work);
    const double* cos1 = at.Cos(1);
    const double* sin1 = at.Sin(1);
    FirstHarmonic h;
    const int period = n - 1;
    for (int j = 0; j < period; ++j) {
        h.mean += v[j];
        h.c += v[j] * cos1[j];
        h.s += v[j] * sin1[j];
    }
    h.mean /= period;
    h.c *= 2.0 / period;
    h.s *= 2.0 / period;
    return h;
}

// The zero position lays the airfoil's zero-lift line on the x axis: the
// map takes the far flow along that axis to the flow without circulation,
// and the trailing edge to zeta = 1, so that the flow angle is measured from
// the zero-lift line. Where the contour lies turned from there, the map
// that takes the trailing edge to zeta = 1 starts with lambda e^(i gamma)
// zeta, gamma the turn: its first harmonics of x and y give it. The contour
// is turned back by gamma about the trailing edge, which makes that first
// term real, and the zero-lift angle is the turn of the zero position.
void Turn_Onto_Zero_Lift(myData* data, int n, AnalysisWorkspace& work)
{
    const FirstHarmonic x = First_Harmonic(n, data->circleX, work);
    const FirstHarmonic y = First_Harmonic(n, data->circleY, work);
    const double gamma = std::atan2(y.c - x.s, x.c + y.s);
    if (std::isfinite(gamma) && std::fabs(gamma) > 0) {
        const Turn back(-gamma, 1.0, 0.0);
        const auto turn = [&back](double* px, double* py, int count) {
            for (int i = 0; i < count; ++i) {
                const QPointF p = back(QPointF(px[i], py[i]));
                px[i] = p.x();
                py[i] = p.y();
            }
        };
        turn(data->circleX, data->circleY, n);
        turn(data->foilX, data->foilY, n);
        data->zeroFoil = RotateFoilPoly(data, data->zeroFoil, -gamma);
        data->foilTurn -= gamma;
    }
    data->zeroLiftAngle = -data->foilTurn;
}

// The conjugate series of the coefficients a, b (terms 1..h-1) at the
// table's n circle angles, added onto out term after term: each angle's
// sum in the same order, several angles side by side.
AEROLYX_WIDE_VECTORS
void Conjugate_Sums(int n, int h, const CircleHarmonics& at, const double* a, const double* b,
                    double* __restrict out)
{
    for (int k = 1; k < h; ++k) {
        const double* __restrict c = at.Cos(k);
        const double* __restrict s = at.Sin(k);
        const double ak = a[k], bk = b[k];
        for (int j = 0; j < n; ++j)
            out[j] += bk * c[j] - ak * s[j];
    }
}

// Theodorsen's step in the near circle: the log of its radius at the polar
// angles the circle angles reach now gives, through the series of its
// conjugate, the polar angle at each circle angle. The trailing edge stays
// at 0.
bool Correspondence_Step(myData* data, double relax, int n, AnalysisWorkspace& work)
{
    if (!(data->nearAngle[n - 1] > 0))
        return false;
    const int h = n / 2;
    std::vector<double> psi(static_cast<size_t>(n)), a(static_cast<size_t>(h)), b(static_cast<size_t>(h));
    std::vector<double> conjugate(static_cast<size_t>(n), 0.0);
    if (!Periodic_Spline(n, data->nearAngle, data->nearLog, data->theta, psi.data(), work, true))
        return false;
    Period_Coefficients(n - 1, psi.data(), h, a.data(), b.data(), work);
    Conjugate_Sums(n, h, Uniform_Harmonics(n, work), a.data(), b.data(), conjugate.data());
    for (int j = 0; j < n; ++j)
        data->thetaStep[j] = data->phiGrid[j] + conjugate[size_t(j)] - conjugate[0] - data->theta[j];
    data->thetaStep[0] = data->thetaStep[n - 1] = 0;
    for (int j = 1; j < n - 1; ++j)
        data->theta[j] += relax * data->thetaStep[j];
    return true;
}
} // namespace

namespace {
// ConformalMappings without the map's table at the circle angles (mapX,
// mapY), which the iteration does not take.
void Map_Coefficients(myData* data, int n, const double* x, const double* y, AnalysisWorkspace& work);
} // namespace

double PerformIterations(myData* data, double relax, int n, AnalysisWorkspace& work, bool table)
{
    if (n < 7 || n > kFoilPoints)
        return std::nan("");
    std::vector<double> cx(n), cy(n);
    if (!Contour_At(data, n, cx.data(), cy.data(), work))
        return std::nan("");
    std::copy(cx.begin(), cx.end(), data->circleX);
    std::copy(cy.begin(), cy.end(), data->circleY);
    Turn_Onto_Zero_Lift(data, n, work);
    if (table)
        ConformalMappings(data, n, data->circleX, data->circleY, work);
    else
        Map_Coefficients(data, n, data->circleX, data->circleY, work);
    if (!Correspondence_Step(data, relax, n, work))
        return std::nan("");
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += data->thetaStep[k] * data->thetaStep[k];
    return std::sqrt(sum);
}

void ConformalMappings(myData* data, int n, const double* x, const double* y, AnalysisWorkspace& work)
{
    Map_Coefficients(data, n, x, y, work);
    Map_Table(data, n, work);
}

void Map_Table(myData* data, int n, AnalysisWorkspace& work)
{
    Map_Unit_Circle(Uniform_Harmonics(n, work), n / 2, data->mapScale, data->mapShiftX, data->mapShiftY,
                    data->mapCoefA, data->mapCoefB, data->mapX, data->mapY);
    Normalize_Table(n, data->mapX);
}

namespace {
void Map_Coefficients(myData* data, int n, const double* x, const double* y, AnalysisWorkspace& work)
{
    const int h = n / 2;
    // The samples lie at the angles j 2pi/(n-1) and the last repeats the
    // first: the series over that period puts every y value at its own
    // station's angle, so the unit circle maps onto the contour itself.
    std::vector<double> a(h), b(h);
    Period_Coefficients(n - 1, y, h, a.data(), b.data(), work);
    // The y values fix every term of the map but its first and its
    // constant: of x those two are free, and the contour's x gives them.
    const FirstHarmonic first = First_Harmonic(n, x, work);
    const double lambda = (first.c + b[1]) / 2.0;
    const double x0 = first.mean;
    const double y0 = a[0] / 2.0;
    // The station table was made for the map being replaced.
    data->stations.made = false;
    data->mapCoefA[0] = data->mapCoefB[0] = 0;
    if (h > 1) {
        data->mapCoefA[1] = 1.0 - b[1] / lambda;
        data->mapCoefB[1] = a[1] / lambda;
    }
    for (int k = 2; k < h; ++k) {
        data->mapCoefA[k] = -b[k] / lambda;
        data->mapCoefB[k] = a[k] / lambda;
    }
    data->mapScale = lambda;
    data->mapShiftX = x0;
    data->mapShiftY = y0;
}
} // namespace

CircleHarmonics::CircleHarmonics(const std::vector<double>& angles, int terms)
    : count(int(angles.size())), terms(std::max(terms, 0)),
      table(size_t(2 * this->terms) * angles.size())
{
    for (int j = 0; j < count; ++j) {
        Harmonics h(angles[size_t(j)]);
        for (int k = 1; k <= this->terms; ++k) {
            if (k > 1)
                h.Next();
            const_cast<double*>(Cos(k))[j] = h.Cos();
            const_cast<double*>(Sin(k))[j] = h.Sin();
        }
    }
}

const CircleHarmonics& Uniform_Harmonics(int n, AnalysisWorkspace& work)
{
    std::unique_ptr<CircleHarmonics>& made = work.uniform;
    if (!made || made->Count() != std::max(n, 0)) {
        std::vector<double> angles(size_t(std::max(n, 0)));
        for (int j = 0; j < n; ++j)
            angles[size_t(j)] = Uniform_Angle(j, n);
        made = std::make_unique<CircleHarmonics>(angles, n / 2);
    }
    return *made;
}

// The sums of fin2_X and fin2_Y at r = 1, where the powers of r drop out
// exactly, each taken in the same order at every angle.
AEROLYX_WIDE_VECTORS
void Map_Unit_Circle(const CircleHarmonics& at, int m, double lambda, double x0, double y0, const double* A,
                     const double* B, double* x, double* y)
{
    const int n = at.Count();
    const double* c1 = at.Cos(1);
    const double* s1 = at.Sin(1);
    for (int j = 0; j < n; ++j) {
        x[j] = (1.0 + A[1]) * c1[j] + B[1] * s1[j];
        y[j] = (1.0 - A[1]) * s1[j] + B[1] * c1[j];
    }
    for (int k = 2; k < m; ++k) {
        const double* c = at.Cos(k);
        const double* s = at.Sin(k);
        const double a = A[k], b = B[k];
        for (int j = 0; j < n; ++j) {
            x[j] += a * c[j] + b * s[j];
            y[j] += b * c[j] - a * s[j];
        }
    }
    for (int j = 0; j < n; ++j) {
        x[j] = x0 + lambda * x[j];
        y[j] = y0 + lambda * y[j];
    }
}


double fin2_X(int m, double r, double phi, double lambda, double x0, const double* A, const double* B)
{
    Harmonics h(phi);
    double s = (r + A[1] / r) * h.Cos() + (B[1] / r) * h.Sin();
    double rk = 1.0 / r;
    for (int k = 2; k < m; ++k) {
        rk /= r;
        h.Next();
        s += rk * (A[k] * h.Cos() + B[k] * h.Sin());
    }
    return x0 + lambda * s;
}

double fin2_Y(int m, double r, double phi, double lambda, double y0, const double* A, const double* B)
{
    Harmonics h(phi);
    double s = (r - A[1] / r) * h.Sin() + (B[1] / r) * h.Cos();
    double rk = 1.0 / r;
    for (int k = 2; k < m; ++k) {
        rk /= r;
        h.Next();
        s += rk * (B[k] * h.Cos() - A[k] * h.Sin());
    }
    return y0 + lambda * s;
}

QPointF f_conform(const myData* data, int m, double r, double phi, double x0, double y0,
                  double lambda, const double* A, const double* B)
{
    const Complex w(fin2_X(m, r, phi, lambda, x0, A, B), fin2_Y(m, r, phi, lambda, y0, A, B));
    const Complex z = C_sum(C_set(1, 0), C_mul(C_set_P(1.0, -data->foilTurn), C_sub(w, C_set(1, 0))));
    return QPointF(z.real(), z.imag());
}

QPointF z_conform(const myData* data, int m, QPointF p, double x0, double y0, double lambda,
                  const double* A, const double* B)
{
    const double r = std::hypot(p.x(), p.y());
    const double phi = std::atan2(p.y(), p.x());
    return f_conform(data, m, r, phi, x0, y0, lambda, A, B);
}

Complex Df_conform(const myData* data, int m, double r, double phi, double lambda,
                   const double* A, const double* B)
{
    // 1 - sum k c_k zeta^-(k+1), with the powers of r taken as real numbers
    // so that far points underflow to 0 instead of overflowing.
    double re = 1.0, im = 0.0;
    double rk = 1.0 / r;
    Harmonics h(phi);
    for (int k = 1; k < m; ++k) {
        rk /= r;
        h.Next(); // the angle (k + 1) phi
        const double c = h.Cos(), s = h.Sin();
        // (A + iB)(c - i s) = (A c + B s) + i (B c - A s)
        re -= k * rk * (A[k] * c + B[k] * s);
        im -= k * rk * (B[k] * c - A[k] * s);
    }
    return C_mul(C_set_P(lambda, -data->foilTurn), C_set(re, im));
}

// The sum of Df_conform at r = 1, the same operations in the same order at
// every angle.
AEROLYX_WIDE_VECTORS
void Df_Unit_Circle(const myData* data, const CircleHarmonics& at, int m, double lambda,
                    const double* A, const double* B, Complex* dz)
{
    const int n = at.Count();
    std::vector<double> re(size_t(n), 1.0), im(size_t(n), 0.0);
    for (int k = 1; k < m; ++k) {
        const double* c = at.Cos(k + 1);
        const double* s = at.Sin(k + 1);
        const double a = A[k], b = B[k], weight = k;
        for (int j = 0; j < n; ++j) {
            re[size_t(j)] -= weight * (a * c[j] + b * s[j]);
            im[size_t(j)] -= weight * (b * c[j] - a * s[j]);
        }
    }
    const Complex turn = C_set_P(lambda, -data->foilTurn);
    for (int j = 0; j < n; ++j)
        dz[j] = C_mul(turn, C_set(re[size_t(j)], im[size_t(j)]));
}

QPolygonF Main_Conform_Polygon(const myData* data, int m, double r, double x0, double y0,
                               double lambda, const double* A, const double* B)
{
    QPolygonF poly;
    poly.reserve(kFoilPoints);
    for (int k = 0; k < kFoilPoints; ++k)
        poly << f_conform(data, m, r, Uniform_Angle(k, kFoilPoints), x0, y0, lambda, A, B);
    return poly;
}

QPolygonF Table_to_Polygon(int n, const double* t, double scale)
{
    QPolygonF poly;
    poly.reserve(n);
    for (int j = 0; j < n; ++j)
        poly << QPointF(Uniform_Angle(j, n), t[j] / scale);
    return poly;
}

void Prepare_Mapping(AnalysisWorkspace& work)
{
    const int n = kFoilPoints, h = n / 2;
    Prepare_Period(n - 1, h, work);
    Uniform_Harmonics(n, work);
}

} // namespace aerolyx
