#include "apps/aerolyx/calc/numutil.h"

#include "core/gslsetup.h"
#include "core/mygsllib.h"


#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_spline.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace aerolyx {

double Uniform_Angle(int j, int m)
{
    return j * 2.0 * M_PI / (m - 1);
}

void f_fasc(int n, const double* v, double* out)
{
    if (n < 1)
        return;
    out[0] = 0;
    for (int i = 0; i + 1 < n; ++i)
        out[i + 1] = out[i] + std::fabs(v[i + 1] - v[i]);
}

void normalize_f(int n, double* v)
{
    if (n < 1)
        return;
    double lo = 1e12;
    double hi = 0;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
    }
    const double span = hi - lo;
    if (span == 0 || !std::isfinite(span))
        return;
    for (int i = 0; i < n; ++i)
        v[i] = (v[i] - lo) / span;
}

namespace {
// G_search from segment `from` on.
double Search_From(int n, int from, double value, const double* v)
{
    for (int j = from; j <= n - 2; ++j) {
        const double t0 = v[j];
        const double t1 = v[j + 1];
        const bool holds = (t1 > t0 && t0 <= value && value <= t1)
                        || (t0 > t1 && t1 <= value && value <= t0) || t0 == value;
        if (!holds)
            continue;
        const double p0 = Uniform_Angle(j, n);
        const double p1 = Uniform_Angle(j + 1, n);
        if (t1 == t0) // a flat segment is reached at its start
            return p0;
        return p1 + (value - t1) * (p1 - p0) / (t1 - t0);
    }
    return 0;
}
} // namespace

double G_search(int n, int i, double value, const double* v)
{
    return Search_From(n, std::max(i - 20, 0), value, v);
}

double f_tauHI(int i, const double* u, const double* v, int n)
{
    return G_search(n, i, u[i], v) - Uniform_Angle(i, n);
}

void Calc_dx_Hi(double relax, int n, const double* xt, const double* xm, double* step)
{
    if (n < 2)
        return;
    std::vector<double> u(n), v(n);
    f_fasc(n, xt, u.data());
    f_fasc(n, xm, v.data());
    normalize_f(n, u.data());
    normalize_f(n, v.data());
    step[0] = 0;
    step[n - 1] = 0;
    // The walked distance v never falls, and is finite throughout when its
    // last entry is: no segment that ends below the value holds it, so the
    // search (f_tauHI) starts at the first that does not, found by halving.
    const bool rising = std::isfinite(v[size_t(n - 1)]);
    for (int i = 1; i <= n - 2; ++i) {
        const double value = u[size_t(i)];
        int from = std::max(i - 20, 0);
        if (rising) {
            const double* reach = std::partition_point(v.data() + 1, v.data() + n, [value](double t) { return t < value; });
            from = std::max(from, int(reach - v.data()) - 1);
        }
        step[i] = relax * (Search_From(n, from, value, v.data()) - Uniform_Angle(i, n));
    }
}

namespace {
// The cubic of each of the n - 1 intervals of a spline with coefficients c
// through (x[i], y[i]): its first (b) and third (d) coefficients, as GSL
// works them out at each point it takes in the interval. Intervals side by
// side, each by the same operations.
AEROLYX_WIDE_VECTORS
void Interval_Cubics(int n, const double* __restrict x, const double* __restrict y, const double* __restrict c,
                     double* __restrict b, double* __restrict d)
{
    for (int i = 0; i < n - 1; ++i)
        Interval_Cubic(x[i + 1] - x[i], y[i + 1] - y[i], c[i], c[i + 1], &b[i], &d[i]);
}
} // namespace

namespace {
// Natural cubic splines through (x[i], y[k][i]) for `sets` tables (one or
// two) over one grid x, each evaluated at the m rising points at(j) (within
// the grid) into out[k] (which may be y[k]); false, with out untouched,
// when the grid does not rise strictly or a value is not finite. The
// operations are those of GSL's natural cubic spline (gsl_interp_cspline:
// the system of the inner knots, its symmetric tridiagonal solution, the
// cubic of each interval), so the values are its values to the last bit.
// The tables of one grid share its system's factors and each point's
// interval: the mapping splines the contour's x and y over the same circle
// angles at every iteration, the smoothing the outline's over the same
// parameter.
template <typename At>
bool Natural_Splines(int n, const double* x, int sets, const double* const* y, int m, At at, double* const* out,
                     AnalysisWorkspace& work)
{
    if (n < 3)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || (i > 0 && !(x[i] > x[i - 1])))
            return false;
        for (int k = 0; k < sets; ++k)
            if (!std::isfinite(y[k][i]))
                return false;
    }
    // The system of the n - 2 inner knots' second derivatives (halved).
    const int size = n - 2;
    std::vector<double>& diag = work.splineDiag;
    std::vector<double>& offdiag = work.splineOffdiag;
    std::vector<double>& alpha = work.splineAlpha;
    std::vector<double>& gamma = work.splineGamma;
    Room(diag, size_t(size));
    Room(offdiag, size_t(size));
    Room(alpha, size_t(size));
    Room(gamma, size_t(size));
    // (and the reciprocals of the intervals, which every table's right
    // side takes)
    std::vector<double>& reciprocal = work.splineReciprocal;
    Room(reciprocal, size_t(n - 1));
    for (int i = 0; i < n - 1; ++i) {
        const double h = x[i + 1] - x[i];
        reciprocal[size_t(i)] = h != 0.0 ? 1.0 / h : 0.0;
    }
    for (int i = 0; i < size; ++i) {
        offdiag[size_t(i)] = x[i + 2] - x[i + 1];
        diag[size_t(i)] = 2.0 * ((x[i + 2] - x[i + 1]) + (x[i + 1] - x[i]));
    }
    // Its factors L D L^t, made once for the grid: gamma below the
    // diagonal of L, alpha the diagonal of D.
    if (size > 1) {
        alpha[0] = diag[0];
        gamma[0] = offdiag[0] / alpha[0];
        if (alpha[0] == 0)
            return false;
        for (int i = 1; i < size - 1; ++i) {
            alpha[size_t(i)] = diag[size_t(i)] - offdiag[size_t(i - 1)] * gamma[size_t(i - 1)];
            gamma[size_t(i)] = offdiag[size_t(i)] / alpha[size_t(i)];
            if (alpha[size_t(i)] == 0)
                return false;
        }
        alpha[size_t(size - 1)] = diag[size_t(size - 1)] - offdiag[size_t(size - 2)] * gamma[size_t(size - 2)];
    }
    for (int k = 0; k < sets; ++k) {
        const double* v = y[k];
        std::vector<double>& c = work.splineC[k];
        std::vector<double>& z = work.splineRight;
        Room(c, size_t(n));
        Room(z, size_t(size));
        c[0] = 0.0;
        c[size_t(n - 1)] = 0.0;
        const double* g = reciprocal.data();
        for (int i = 0; i < size; ++i)
            z[size_t(i)] = 3.0 * ((v[i + 2] - v[i + 1]) * g[i + 1] - (v[i + 1] - v[i]) * g[i]);
        if (size == 1) {
            c[1] = z[0] / diag[0];
            continue;
        }
        // The right side through L, then D, then back through L^t.
        for (int i = 1; i < size; ++i)
            z[size_t(i)] = z[size_t(i)] - gamma[size_t(i - 1)] * z[size_t(i - 1)];
        for (int i = 0; i < size; ++i)
            z[size_t(i)] = z[size_t(i)] / alpha[size_t(i)];
        double* solution = c.data() + 1;
        solution[size - 1] = z[size_t(size - 1)];
        for (int i = size - 2; i >= 0; --i)
            solution[i] = z[size_t(i)] - gamma[size_t(i)] * solution[i + 1];
    }
    // Each point in the interval that holds it (the last interval holds the
    // grid's end), the cubic of that interval there; each interval's cubic
    // worked out once, however many points it holds.
    for (int k = 0; k < sets; ++k) {
        Room(work.splineValues[k], size_t(m));
        Room(work.splineB[k], size_t(n - 1));
        Room(work.splineD[k], size_t(n - 1));
        Interval_Cubics(n, x, y[k], work.splineC[k].data(), work.splineB[k].data(), work.splineD[k].data());
    }
    int index = 0;
    for (int j = 0; j < m; ++j) {
        const double t = at(j);
        while (index < n - 2 && t >= x[index + 1])
            ++index;
        const double delx = t - x[index];
        for (int k = 0; k < sets; ++k) {
            const double c_i = work.splineC[k][size_t(index)];
            const double b_i = work.splineB[k][size_t(index)];
            const double d_i = work.splineD[k][size_t(index)];
            work.splineValues[k][size_t(j)] = y[k][index] + delx * (b_i + delx * (c_i + delx * d_i));
        }
    }
    for (int k = 0; k < sets; ++k)
        std::copy(work.splineValues[k].begin(), work.splineValues[k].begin() + m, out[k]);
    return true;
}

// Natural_Splines at the m angles 2pi j / step, j = 0..m-1, clamped to the
// grid.
bool Splines_At_Steps(int n, const double* x, int sets, const double* const* y, int m, double step,
                      double* const* out, AnalysisWorkspace& work)
{
    // (The last uniform angle may round past the grid's end.)
    const auto at = [&](int j) { return std::clamp(j * 2.0 * M_PI / step, x[0], x[n - 1]); };
    return Natural_Splines(n, x, sets, y, m, at, out, work);
}
} // namespace

namespace {
// The factors of the periodic spline's system over the grid x (n knots;
// n - 1 rows, row i that of knot i + 1, the last closing the period over
// the first interval) as GSL's solver of symmetric cyclic tridiagonal
// systems (gsl_linalg_solve_symm_cyc_tridiag) makes them, with the
// reciprocals of the intervals that every right side takes: all depend on
// the grid alone. GSL made them again for every table; the mapping splines
// the contour's x and y over the same near circle at every iteration, and
// the workspace keeps them for the last grid. False where GSL's solver
// fails (a pivot of 0).
bool Cyclic_Factors(int n, const double* x, AnalysisWorkspace& work)
{
    std::vector<double>& grid = work.cyclicGrid;
    if (grid.size() == size_t(n) && std::memcmp(grid.data(), x, sizeof(double) * size_t(n)) == 0)
        return work.cyclicSolvable;
    grid.clear();
    const int size = n - 1;
    double* g = Room_For(work.cyclicReciprocal, size_t(size));
    double* diag = Room_For(work.splineDiag, size_t(size));
    double* offdiag = Room_For(work.splineOffdiag, size_t(size));
    for (int i = 0; i < size; ++i) {
        const double h = x[i + 1] - x[i];
        g[i] = h != 0.0 ? 1.0 / h : 0.0;
    }
    for (int i = 0; i < size; ++i) {
        const int from = i + 2 <= n - 1 ? i + 1 : 0;
        const double h_i = x[i + 1] - x[i];
        const double h_ip1 = x[from + 1] - x[from];
        offdiag[i] = h_ip1;
        diag[i] = 2.0 * (h_ip1 + h_i);
    }
    double* alpha = Room_For(work.cyclicAlpha, size_t(size));
    double* gamma = Room_For(work.cyclicGamma, size_t(size));
    double* delta = Room_For(work.cyclicDelta, size_t(size));
    const int N = size;
    bool solvable = true;
    alpha[0] = diag[0];
    gamma[0] = offdiag[0] / alpha[0];
    delta[0] = offdiag[N - 1] / alpha[0];
    if (alpha[0] == 0)
        solvable = false;
    for (int i = 1; i < N - 2; ++i) {
        alpha[i] = diag[i] - offdiag[i - 1] * gamma[i - 1];
        gamma[i] = offdiag[i] / alpha[i];
        delta[i] = -delta[i - 1] * offdiag[i - 1] / alpha[i];
        if (alpha[i] == 0)
            solvable = false;
    }
    double sum = 0.0;
    for (int i = 0; i < N - 2; ++i)
        sum += alpha[i] * delta[i] * delta[i];
    alpha[N - 2] = diag[N - 2] - offdiag[N - 3] * gamma[N - 3];
    gamma[N - 2] = (offdiag[N - 2] - offdiag[N - 3] * delta[N - 3]) / alpha[N - 2];
    alpha[N - 1] = diag[N - 1] - sum - alpha[N - 2] * gamma[N - 2] * gamma[N - 2];
    grid.assign(x, x + n);
    work.cyclicSolvable = solvable;
    return solvable;
}
} // namespace

bool Periodic_Spline_Coefficients(int n, const double* x, const double* y, double* c, AnalysisWorkspace& work)
{
    if (n < 4)
        return false;
    for (int i = 1; i < n; ++i)
        if (!(x[i - 1] < x[i]))
            return false;
    if (!Cyclic_Factors(n, x, work))
        return false;
    // The right side, then GSL's update and back substitution by the
    // grid's factors, into c[1..n-1].
    const int N = n - 1;
    const double* g = work.cyclicReciprocal.data();
    const double* alpha = work.cyclicAlpha.data();
    const double* gamma = work.cyclicGamma.data();
    const double* delta = work.cyclicDelta.data();
    double* z = Room_For(work.splineRight, size_t(N));
    for (int i = 0; i < N; ++i) {
        const int from = i + 2 <= n - 1 ? i + 1 : 0;
        const double ydiff_i = y[i + 1] - y[i];
        const double ydiff_ip1 = y[from + 1] - y[from];
        z[i] = 3.0 * (ydiff_ip1 * g[from] - ydiff_i * g[i]);
    }
    for (int i = 1; i < N - 1; ++i)
        z[i] = z[i] - z[i - 1] * gamma[i - 1];
    double sum = 0.0;
    for (int i = 0; i < N - 2; ++i)
        sum += delta[i] * z[i];
    z[N - 1] = z[N - 1] - sum - gamma[N - 2] * z[N - 2];
    for (int i = 0; i < N; ++i)
        z[i] = z[i] / alpha[i];
    double* solution = c + 1;
    solution[N - 1] = z[N - 1];
    solution[N - 2] = z[N - 2] - gamma[N - 2] * solution[N - 1];
    for (int i = N - 3; i >= 0; --i)
        solution[i] = z[i] - gamma[i] * solution[i + 1] - delta[i] * solution[N - 1];
    c[0] = c[n - 1];
    return true;
}

bool Splines_Between_Knots(int n, const double* s, const double* x, const double* y, int between, int first,
                           double* outX, double* outY, AnalysisWorkspace& work)
{
    const int per = between - first;
    if (n < 2 || first < 0 || per < 1)
        return false;
    const auto at = [&](int j) {
        const int i = j / per, k = first + j % per;
        return s[i] + (s[i + 1] - s[i]) * k / between;
    };
    const double* y2[2] = {x, y};
    double* out[2] = {outX, outY};
    return Natural_Splines(n, s, 2, y2, (n - 1) * per, at, out, work);
}

bool interpSpline(int n, const double* x, const double* y, double* out, AnalysisWorkspace& work)
{
    return Splines_At_Steps(n, x, 1, &y, n, n - 1, &out, work);
}

bool interpSpline(int n, const double* x, const double* y, double* out)
{
    AnalysisWorkspace work;
    return interpSpline(n, x, y, out, work);
}

bool interpSplines(int n, const double* x, const double* y1, double* out1, const double* y2, double* out2,
                   AnalysisWorkspace& work)
{
    const double* y[2] = {y1, y2};
    double* out[2] = {out1, out2};
    return Splines_At_Steps(n, x, 2, y, n, n - 1, out, work);
}

bool Spline_Period_Samples(int n, const double* x, const double* y, double* out, AnalysisWorkspace& work)
{
    return Splines_At_Steps(n, x, 1, &y, n, n, &out, work);
}

bool Spline_Period_Samples(int n, const double* x, const double* y1, double* out1, const double* y2, double* out2,
                           AnalysisWorkspace& work)
{
    const double* y[2] = {y1, y2};
    double* out[2] = {out1, out2};
    return Splines_At_Steps(n, x, 2, y, n, n, out, work);
}

namespace {
bool Is_Power_Of_Two(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}
} // namespace

namespace {
// The angles t_k = 2pi k / (n - 1) of the series' values and the cos and
// sin of i t_k that the turning on below starts from, at i = 1 and afresh
// at every 64th term: they depend on n and m alone, the same for every
// outline, and are kept in the workspace for the last n and m.
void Series_Angles(int n, int m, AnalysisWorkspace& work)
{
    if (work.seriesN == n && work.seriesM == m)
        return;
    const int restarts = (m - 1) / 64;
    work.seriesCos1.resize(size_t(n));
    work.seriesSin1.resize(size_t(n));
    work.seriesRestartCos.resize(size_t(restarts) * size_t(n));
    work.seriesRestartSin.resize(size_t(restarts) * size_t(n));
    for (int k = 0; k < n; ++k) {
        const double t = 2.0 * M_PI * k / (n - 1);
        work.seriesCos1[size_t(k)] = std::cos(t);
        work.seriesSin1[size_t(k)] = std::sin(t);
        for (int r = 0; r < restarts; ++r) {
            const int i = 64 * (r + 1);
            work.seriesRestartCos[size_t(r) * size_t(n) + size_t(k)] = std::cos(i * t);
            work.seriesRestartSin[size_t(r) * size_t(n) + size_t(k)] = std::sin(i * t);
        }
    }
    work.seriesN = n;
    work.seriesM = m;
}
} // namespace

void Prepare_Series(int n, int m, AnalysisWorkspace& work)
{
    if (n >= 1)
        Series_Angles(n, m, work);
}

namespace {

// The sums of the series' terms 1..m-1 at the n angles into w (`sets`
// rows of n, one or two, each holding its constant term): term by term, the
// cos and sin of i t turned on from the previous term, afresh every 64
// terms. The angles go in blocks of kAngles, whose cos, sin and sums stay
// in the processor's registers over all the terms (taken term by term for
// all angles, they went to memory and back at every term), each angle's
// operations the same and in the same order.
constexpr int kAngles = 8;

// One angle at a time: the angles a block leaves over.
template <int Sets>
inline void Series_Angle(int m, size_t stride, const double* const* a, const double* const* b, double c1, double s1,
                         const double* restartCos, const double* restartSin, double* w0out, double* w1out)
{
    double c = 1.0, s = 0.0, w0 = *w0out, w1 = Sets > 1 ? *w1out : 0.0;
    for (int i = 1; i < m; ++i) {
        const double a0 = a[0][i], b0 = b[0][i];
        const double a1 = Sets > 1 ? a[1][i] : 0.0, b1 = Sets > 1 ? b[1][i] : 0.0;
        if (i % 64 == 0) {
            c = restartCos[size_t(i / 64 - 1) * stride];
            s = restartSin[size_t(i / 64 - 1) * stride];
        } else {
            const double next = c * c1 - s * s1;
            s = s * c1 + c * s1;
            c = next;
        }
        w0 += a0 * c;
        w0 += b0 * s;
        if (Sets > 1) {
            w1 += a1 * c;
            w1 += b1 * s;
        }
    }
    *w0out = w0;
    if (Sets > 1)
        *w1out = w1;
}

// Four angles side by side, written as such: each operation on them is one
// on four values at once wherever the processor has vectors that wide (and
// two on two, or four on one, where it has not), whatever the compiler
// would make of the same operations written angle by angle. (Left to find
// the four itself, it kept part of a block's values in memory over the
// terms.)
typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));

// Four angles of a block: their cos and sin of the term, those of their
// first term, and their sums.
struct Series_Lanes {
    Lanes c, s, cos1, sin1, w0, w1;
};

// Every function below is taken into the one that calls it, always:
// compiled apart, for processors without wide vectors, the lanes would go
// to memory and back at every term.
#define AEROLYX_INLINE __attribute__((always_inline)) inline

template <int Sets>
AEROLYX_INLINE void Lanes_Start(Series_Lanes& q, const double* c1, const double* s1, const double* w0,
                                const double* w1)
{
    q.c = Lanes{1.0, 1.0, 1.0, 1.0};
    q.s = Lanes{0.0, 0.0, 0.0, 0.0};
    std::memcpy(&q.cos1, c1, sizeof(Lanes));
    std::memcpy(&q.sin1, s1, sizeof(Lanes));
    std::memcpy(&q.w0, w0, sizeof(Lanes));
    q.w1 = Lanes{0.0, 0.0, 0.0, 0.0};
    if (Sets > 1)
        std::memcpy(&q.w1, w1, sizeof(Lanes));
}

AEROLYX_INLINE void Lanes_Restart(Series_Lanes& q, const double* c, const double* s)
{
    std::memcpy(&q.c, c, sizeof(Lanes));
    std::memcpy(&q.s, s, sizeof(Lanes));
}

AEROLYX_INLINE void Lanes_Turn(Series_Lanes& q)
{
    const Lanes next = q.c * q.cos1 - q.s * q.sin1;
    q.s = q.s * q.cos1 + q.c * q.sin1;
    q.c = next;
}

template <int Sets>
AEROLYX_INLINE void Lanes_Add(Series_Lanes& q, double a0, double b0, double a1, double b1)
{
    q.w0 += a0 * q.c;
    q.w0 += b0 * q.s;
    if (Sets > 1) {
        q.w1 += a1 * q.c;
        q.w1 += b1 * q.s;
    }
}

template <int Sets>
AEROLYX_INLINE void Lanes_End(const Series_Lanes& q, double* w0, double* w1)
{
    std::memcpy(w0, &q.w0, sizeof(Lanes));
    if (Sets > 1)
        std::memcpy(w1, &q.w1, sizeof(Lanes));
}

// A block of kAngles angles, two sets of four lanes.
template <int Sets>
AEROLYX_INLINE void Series_Block(int m, size_t stride, const double* const* a, const double* const* b,
                                 const double* __restrict c1, const double* __restrict s1,
                                 const double* __restrict restartCos, const double* __restrict restartSin,
                                 double* __restrict w0out, double* __restrict w1out)
{
    static_assert(kAngles == 8, "a block is two sets of four lanes");
    Series_Lanes p, q;
    Lanes_Start<Sets>(p, c1, s1, w0out, w1out);
    Lanes_Start<Sets>(q, c1 + 4, s1 + 4, w0out + 4, w1out + 4);
    // (the terms between two restarts in a loop of their own, which need
    // not ask at each whether it restarts)
    for (int i = 1; i < m;) {
        for (const int restart = std::min(m, (i / 64 + 1) * 64); i < restart; ++i) {
            Lanes_Turn(p);
            Lanes_Turn(q);
            Lanes_Add<Sets>(p, a[0][i], b[0][i], Sets > 1 ? a[1][i] : 0.0, Sets > 1 ? b[1][i] : 0.0);
            Lanes_Add<Sets>(q, a[0][i], b[0][i], Sets > 1 ? a[1][i] : 0.0, Sets > 1 ? b[1][i] : 0.0);
        }
        if (i < m) {
            const size_t r = size_t(i / 64 - 1) * stride;
            Lanes_Restart(p, restartCos + r, restartSin + r);
            Lanes_Restart(q, restartCos + r + 4, restartSin + r + 4);
            Lanes_Add<Sets>(p, a[0][i], b[0][i], Sets > 1 ? a[1][i] : 0.0, Sets > 1 ? b[1][i] : 0.0);
            Lanes_Add<Sets>(q, a[0][i], b[0][i], Sets > 1 ? a[1][i] : 0.0, Sets > 1 ? b[1][i] : 0.0);
            ++i;
        }
    }
    Lanes_End<Sets>(p, w0out, w1out);
    Lanes_End<Sets>(q, w0out + 4, w1out + 4);
}

template <int Sets>
AEROLYX_INLINE void Series_Sums(int n, int m, const double* const* a, const double* const* b,
                        const double* __restrict c1, const double* __restrict s1,
                        const double* __restrict restartCos, const double* __restrict restartSin,
                        double* __restrict w)
{
    int k = 0;
    for (; k + kAngles <= n; k += kAngles)
        Series_Block<Sets>(m, size_t(n), a, b, c1 + k, s1 + k, restartCos + k, restartSin + k, w + k, w + n + k);
    for (; k < n; ++k)
        Series_Angle<Sets>(m, size_t(n), a, b, c1[k], s1[k], restartCos + k, restartSin + k, w + k, w + n + k);
}

// The sums of one series and of two, each compiled for the widest vectors
// too (a function compiled twice so cannot be a template).
AEROLYX_WIDE_VECTORS void Series_Sums_One(int n, int m, const double* const* a, const double* const* b,
                                          const double* __restrict c1, const double* __restrict s1,
                                          const double* __restrict restartCos,
                                          const double* __restrict restartSin, double* __restrict w)
{
    Series_Sums<1>(n, m, a, b, c1, s1, restartCos, restartSin, w);
}

AEROLYX_WIDE_VECTORS void Series_Sums_Two(int n, int m, const double* const* a, const double* const* b,
                                          const double* __restrict c1, const double* __restrict s1,
                                          const double* __restrict restartCos,
                                          const double* __restrict restartSin, double* __restrict w)
{
    Series_Sums<2>(n, m, a, b, c1, s1, restartCos, restartSin, w);
}

// f_value at every k = 0..n-1 for one or two series: the same operations
// per angle as the series' value at one angle (cos and sin of i t by turning
// on from the previous term, afresh every 64 terms), taken term by term for
// all angles together so that the compiler can work on several angles at
// once. Thousands of terms at a hundred angles were the largest part of the
// smoothing; the series of an outline's two coordinates share the angles,
// and so the turning on.
template <int Sets>
void Series_At_Angles(int n, int m, const double* const* a, const double* const* b, double* const* out,
                      AnalysisWorkspace& work)
{
    if (n < 1)
        return;
    Series_Angles(n, m, work);
    std::vector<double>& v = work.seriesSum;
    v.resize(static_cast<size_t>(std::max(Sets, 2) * n));
    for (int k = 0; k < n; ++k)
        for (int set = 0; set < Sets; ++set)
            v[size_t(set * n + k)] = a[set][0] / 2.0;
    if constexpr (Sets == 1)
        Series_Sums_One(n, m, a, b, work.seriesCos1.data(), work.seriesSin1.data(), work.seriesRestartCos.data(),
                        work.seriesRestartSin.data(), v.data());
    else
        Series_Sums_Two(n, m, a, b, work.seriesCos1.data(), work.seriesSin1.data(), work.seriesRestartCos.data(),
                        work.seriesRestartSin.data(), v.data());
    for (int set = 0; set < Sets; ++set)
        std::copy(v.begin() + set * n, v.begin() + (set + 1) * n, out[set]);
}
} // namespace

namespace {
// The real transform of n samples (n a power of two) as GSL's
// gsl_fft_real_radix2_transform makes it, to the last bit: the samples in
// bit-reversed order, then one pass for each power of two p = 2, 4, .. n,
// whose butterflies take the factors w_a = e^(-2 pi i a / p) that its
// trigonometric recurrence turns on from a = 1. Neither the order nor the
// factors depend on the samples: GSL made them again for every transform
// (two for each outline the analysis smooths, and the notice's variants
// each smooth one); here they are made once for n, in the workspace, and
// every transform of n samples takes them.
void Transform_Plan(int n, AnalysisWorkspace& work)
{
    if (work.transformN == n)
        return;
    std::vector<int>& order = work.transformOrder;
    order.assign(size_t(n), 0);
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int k = 0; k < bits; ++k)
            r |= ((i >> k) & 1) << (bits - 1 - k);
        order[size_t(i)] = r;
    }
    // Pass p's factors for a = 1 .. p / 4 - 1 one after another, pass
    // after pass, by GSL's recurrence and from its sines.
    std::vector<double>& wr = work.transformCos;
    std::vector<double>& wi = work.transformSin;
    wr.clear();
    wi.clear();
    for (size_t p = 2; p <= size_t(n); p *= 2) {
        const size_t p_1 = p / 2;
        const double theta = -2.0 * M_PI / p;
        const double s = std::sin(theta);
        const double t = std::sin(theta / 2.0);
        const double s2 = 2.0 * t * t;
        double w_real = 1.0, w_imag = 0.0;
        for (size_t a = 1; a < p_1 / 2; ++a) {
            const double tmp_real = w_real - s * w_imag - s2 * w_real;
            const double tmp_imag = w_imag + s * w_real - s2 * w_imag;
            w_real = tmp_real;
            w_imag = tmp_imag;
            wr.push_back(w_real);
            wi.push_back(w_imag);
        }
    }
    work.transformN = n;
}

// The butterfly of GSL's pass for factor w: z0 = (lowRe, lowIm) and z1 =
// (highRe, highIm) become z0 + w z1 and the conjugate of z0 - w z1, each
// part by GSL's operations in GSL's order.
inline void Butterfly(double w_real, double w_imag, double& lowRe, double& lowIm, double& highRe, double& highIm)
{
    const double z0_real = lowRe, z0_imag = lowIm, z1_real = highRe, z1_imag = highIm;
    const double t0_real = z0_real + w_real * z1_real - w_imag * z1_imag;
    const double t0_imag = z0_imag + w_real * z1_imag + w_imag * z1_real;
    const double t1_real = z0_real - w_real * z1_real + w_imag * z1_imag;
    const double t1_imag = -(z0_imag - w_real * z1_imag - w_imag * z1_real);
    lowRe = t0_real;
    highIm = t0_imag;
    lowIm = t1_real;
    highRe = t1_imag;
}

// The butterflies of one block of a pass for a = 1 .. quarter - 1: of the
// block's four runs of samples, z0's real parts rise from low and its
// imaginary parts fall from middle, z1's real parts rise from middle and
// its imaginary parts fall from high. Each butterfly takes its own four
// samples: the factors side by side, as wide as the processor's vectors,
// give every sample GSL's value.
AEROLYX_WIDE_VECTORS
void Transform_Block(int quarter, const double* __restrict wr, const double* __restrict wi, double* __restrict low,
                     double* __restrict middle, double* __restrict high)
{
    for (int a = 1; a < quarter; ++a)
        Butterfly(wr[a - 1], wi[a - 1], low[a], middle[-a], middle[a], high[-a]);
}

// GSL's transform of the n samples in into data (half-complex), by the
// workspace's plan for n.
void Real_Transform(int n, const double* in, double* data, const AnalysisWorkspace& work)
{
    const int* order = work.transformOrder.data();
    const double* wr = work.transformCos.data();
    const double* wi = work.transformSin.data();
    int p = 2;
    if (n >= 8) {
        // The passes of p = 2, 4 and 8 on each block of eight samples as
        // they are taken in bit-reversed order, the block's samples held
        // from the first pass to the third: the same operations on them.
        for (int b = 0; b < n; b += 8) {
            const int* o = order + b;
            double d0 = in[o[0]], d1 = in[o[1]], d2 = in[o[2]], d3 = in[o[3]];
            double d4 = in[o[4]], d5 = in[o[5]], d6 = in[o[6]], d7 = in[o[7]];
            const auto pair = [](double& u, double& v) {
                const double t0_real = u + v;
                const double t1_real = u - v;
                u = t0_real;
                v = t1_real;
            };
            pair(d0, d1);
            pair(d2, d3);
            pair(d4, d5);
            pair(d6, d7);
            pair(d0, d2);
            pair(d4, d6);
            d3 *= -1;
            d7 *= -1;
            pair(d0, d4);
            Butterfly(wr[0], wi[0], d1, d3, d5, d7);
            d6 *= -1;
            double* d = data + b;
            d[0] = d0;
            d[1] = d1;
            d[2] = d2;
            d[3] = d3;
            d[4] = d4;
            d[5] = d5;
            d[6] = d6;
            d[7] = d7;
        }
        p = 16;
        ++wr;
        ++wi;
    } else {
        for (int i = 0; i < n; ++i)
            data[i] = in[order[i]];
    }
    for (; p <= n; p *= 2) {
        const int p_1 = p / 2, q = n / p, quarter = p_1 / 2;
        for (int b = 0; b < q; ++b) {
            double* d = data + b * p;
            const double t0_real = d[0] + d[p_1];
            const double t1_real = d[0] - d[p_1];
            d[0] = t0_real;
            d[p_1] = t1_real;
        }
        // (a few factors to many blocks, block after block for each factor
        // as GSL takes them; else factor after factor in each block)
        if (quarter <= 4) {
            for (int a = 1; a < quarter; ++a)
                for (int b = 0; b < q; ++b) {
                    double* d = data + b * p;
                    Butterfly(wr[a - 1], wi[a - 1], d[a], d[p_1 - a], d[p_1 + a], d[p - a]);
                }
        } else {
            for (int b = 0; b < q; ++b) {
                double* d = data + b * p;
                Transform_Block(quarter, wr, wi, d, d + p_1, d + p);
            }
        }
        if (p_1 > 1)
            for (int b = 0; b < q; ++b)
                data[b * p + p - quarter] *= -1;
        wr += std::max(quarter - 1, 0);
        wi += std::max(quarter - 1, 0);
    }
}

// fft_test of the n samples in (n a power of two), the transform made in
// data instead of a copy of its own, by the workspace's plan.
void Fft_Coefficients(int n, const double* in, double* a, double* b, std::vector<double>& data,
                      AnalysisWorkspace& work)
{
    const int half = n / 2;
    Transform_Plan(n, work);
    Real_Transform(n, in, Room_For(data, size_t(n)), work);
    // Half-complex layout: data[k] = Re(X_k) for k <= n / 2, data[n - k] =
    // Im(X_k) for 0 < k < n / 2. X_0 is real: it has no sine term.
    for (int k = 0; k < half; ++k)
        a[k] = 2.0 * data[size_t(k)] / n;
    if (half > 0)
        b[0] = 0.0;
    for (int k = 1; k < half; ++k)
        b[k] = -2.0 * data[size_t(n - k)] / n;
}
} // namespace

void Prepare_Transform(int n, AnalysisWorkspace& work)
{
    if (Is_Power_Of_Two(n))
        Transform_Plan(n, work);
}

bool Fourier_Proc(int n, int m, const double* y, double* out, double* a, double* b)
{
    if (m < 1 || !Is_Power_Of_Two(2 * m))
        return false;
    fft_test(2 * m, y, a, b);
    AnalysisWorkspace work;
    Series_At_Angles<1>(n, m, &a, &b, &out, work);
    return true;
}

namespace {
// The series' coefficients of an outline's 2m x and y samples, into the
// workspace's ax, bx, ay, by.
void Outline_Coefficients(int m, const double* x, const double* y, AnalysisWorkspace& work)
{
    const size_t h = static_cast<size_t>(m);
    work.ax.resize(h);
    work.bx.resize(h);
    work.ay.resize(h);
    work.by.resize(h);
    Fft_Coefficients(2 * m, x, work.ax.data(), work.bx.data(), work.transform, work);
    Fft_Coefficients(2 * m, y, work.ay.data(), work.by.data(), work.transform, work);
}
} // namespace

bool Fourier_Proc_XY(int n, int m, const double* x, const double* y, double* outX, double* outY,
                     AnalysisWorkspace& work)
{
    if (m < 1 || !Is_Power_Of_Two(2 * m))
        return false;
    Outline_Coefficients(m, x, y, work);
    const double* a[2] = {work.ax.data(), work.ay.data()};
    const double* b[2] = {work.bx.data(), work.by.data()};
    double* out[2] = {outX, outY};
    Series_At_Angles<2>(n, m, a, b, out, work);
    return true;
}

namespace {
// The folded series' sums at the angles 2pi k / period, k = 0..angles-1:
// onto each angle's cosine sums (cx, cy) and sine sums (sx, sy), term r
// times the cosine (sine) of 2pi (r k mod period) / period for r = 1 ..
// period - 1 in turn, from the rows of the period's table (cosines,
// sines: row r, column k). Every angle's sums in the same order, the
// angles side by side.
AEROLYX_WIDE_VECTORS
void Folded_Sums(int period, int angles, const double* ax, const double* bx, const double* ay, const double* by,
                 const double* __restrict cosines, const double* __restrict sines, double* __restrict cx,
                 double* __restrict sx, double* __restrict cy, double* __restrict sy)
{
    for (int r = 1; r < period; ++r) {
        const double* c = cosines + size_t(r) * size_t(angles);
        const double* s = sines + size_t(r) * size_t(angles);
        const double a = ax[r], b = bx[r], e = ay[r], f = by[r];
        for (int k = 0; k < angles; ++k) {
            cx[k] += a * c[k];
            sx[k] += b * s[k];
            cy[k] += e * c[k];
            sy[k] += f * s[k];
        }
    }
}
} // namespace

bool Fourier_Folded_XY(int n, int m, const double* x, const double* y, double* outX, double* outY,
                       AnalysisWorkspace& work)
{
    if (m < 1 || !Is_Power_Of_Two(2 * m) || n < 2)
        return false;
    Outline_Coefficients(m, x, y, work);
    // At the angles 2pi k / period, term i takes the values of term
    // i mod period: the terms are added onto the first period's.
    const int period = n - 1;
    const size_t p = static_cast<size_t>(period);
    std::vector<double>& ax = work.folded[0];
    std::vector<double>& bx = work.folded[1];
    std::vector<double>& ay = work.folded[2];
    std::vector<double>& by = work.folded[3];
    for (std::vector<double>* v : {&ax, &bx, &ay, &by})
        v->assign(p, 0.0);
    for (int i = 1; i < m; ++i) {
        const size_t r = size_t(i % period);
        ax[r] += work.ax[size_t(i)];
        bx[r] += work.bx[size_t(i)];
        ay[r] += work.ay[size_t(i)];
        by[r] += work.by[size_t(i)];
    }
    // At the angles k and period - k the cosines are the same and the
    // sines opposite: the cosine and sine parts of the sums, taken apart,
    // give both. Those of angle k take term r at the period's angle r k:
    // row r of Period_Coefficients' table of the period's angles, which
    // the mapping keeps for the same period, holds them for every angle k.
    const int angles = period / 2 + 1;
    Prepare_Period(period, angles, work);
    std::vector<double>* sums = work.foldSums;
    for (std::vector<double>* v : {&sums[0], &sums[1], &sums[2], &sums[3]})
        Room(*v, size_t(angles));
    std::fill(sums[0].begin(), sums[0].begin() + angles, work.ax[0] / 2.0 + ax[0]);
    std::fill(sums[1].begin(), sums[1].begin() + angles, 0.0);
    std::fill(sums[2].begin(), sums[2].begin() + angles, work.ay[0] / 2.0 + ay[0]);
    std::fill(sums[3].begin(), sums[3].begin() + angles, 0.0);
    Folded_Sums(period, angles, ax.data(), bx.data(), ay.data(), by.data(), work.periodCos.data(),
                work.periodSin.data(), sums[0].data(), sums[1].data(), sums[2].data(), sums[3].data());
    for (int k = 0; k < angles; ++k) {
        const double cx = sums[0][size_t(k)], sx = sums[1][size_t(k)];
        const double cy = sums[2][size_t(k)], sy = sums[3][size_t(k)];
        outX[k] = cx + sx;
        outY[k] = cy + sy;
        if (k > 0 && 2 * k < period) {
            outX[period - k] = cx - sx;
            outY[period - k] = cy - sy;
        }
    }
    // (the last angle, 2pi, is the first)
    outX[n - 1] = outX[0];
    outY[n - 1] = outY[0];
    return true;
}

double f_value(int n, int m, const double* a, const double* b, int k)
{
    return Fourier_Series_Value(m, a, b, 2.0 * M_PI * k / (n - 1));
}

double f_Dvalue(int n, int m, const double* a, const double* b, int k)
{
    return Fourier_Series_Value(m, a, b, 2.0 * M_PI * k / (n - 1), 1);
}

bool F_coef(int m, const double* y, double* a, double* b)
{
    return fft_test(2 * m, y, a, b);
}

void Fourier_Skeleton(int n, int m, const double* y, double* out)
{
    if (m < 1)
        return;
    std::vector<double> a(m + 1), b(m + 1), theta(2 * m), yy(2 * m);
    Init_fu_fields(m, a.data(), b.data(), theta.data(), yy.data(), y,
                   true);
    Proc_A_bn(m, a.data(), b.data(), theta.data(), yy.data());
    std::fill(b.begin(), b.end(), 0.0);
    for (int k = 0; k < n; ++k)
        out[k] = f_value(n, m, a.data(), b.data(), k);
}

namespace {
// The sums of y[j] cos and y[j] sin over j for the h terms, each term's
// sums over j in order; row j of the tables holds the cos and sin of
// 2pi (j k mod period) / period of every term k. The processor's widest
// vectors take several terms at once.
AEROLYX_WIDE_VECTORS
void Period_Sums(int period, int h, const double* __restrict y, const double* __restrict cosines,
                 const double* __restrict sines, double* __restrict sa, double* __restrict sb)
{
    for (int k = 0; k < h; ++k)
        sa[k] = sb[k] = 0.0;
    for (int j = 0; j < period; ++j) {
        const double yj = y[j];
        const double* c = cosines + size_t(j) * size_t(h);
        const double* s = sines + size_t(j) * size_t(h);
        for (int k = 0; k < h; ++k) {
            sa[k] += yj * c[k];
            sb[k] += yj * s[k];
        }
    }
}
} // namespace

void Prepare_Period(int period, int h, AnalysisWorkspace& work)
{
    // j k is taken modulo the period, so one table of angles serves every
    // term; laid out by j for every term, it is the same for every outline
    // of that period. The mapping takes the coefficients over the same
    // period at every iteration: the tables are kept for the last period
    // and number of terms.
    if (period >= 1 && h >= 1 && (work.period != period || work.periodTerms != h)) {
        std::vector<double> c(static_cast<size_t>(period)), s(static_cast<size_t>(period));
        for (int m = 0; m < period; ++m) {
            c[size_t(m)] = std::cos(2.0 * M_PI * m / period);
            s[size_t(m)] = std::sin(2.0 * M_PI * m / period);
        }
        work.periodCos.resize(size_t(period) * size_t(h));
        work.periodSin.resize(size_t(period) * size_t(h));
        for (int j = 0; j < period; ++j)
            for (int k = 0; k < h; ++k) {
                const size_t m = size_t((static_cast<long long>(j) * k) % period);
                work.periodCos[size_t(j) * size_t(h) + size_t(k)] = c[m];
                work.periodSin[size_t(j) * size_t(h) + size_t(k)] = s[m];
            }
        work.period = period;
        work.periodTerms = h;
    }
}

void Period_Coefficients(int period, const double* y, int h, double* a, double* b, AnalysisWorkspace& work)
{
    if (period < 1 || h < 1)
        return;
    Prepare_Period(period, h, work);
    std::vector<double>& sa = work.periodSumA;
    std::vector<double>& sb = work.periodSumB;
    sa.resize(size_t(h));
    sb.resize(size_t(h));
    Period_Sums(period, h, y, work.periodCos.data(), work.periodSin.data(), sa.data(), sb.data());
    for (int k = 0; k < h; ++k) {
        a[k] = 2.0 * sa[size_t(k)] / period;
        b[k] = 2.0 * sb[size_t(k)] / period;
    }
}

void Period_Coefficients(int period, const double* y, int h, double* a, double* b)
{
    AnalysisWorkspace work;
    Period_Coefficients(period, y, h, a, b, work);
}

void Normalize_Table(int n, double* t)
{
    if (n < 1)
        return;
    int iMax = 0, iMin = 0;
    double hi = -1000, lo = 1000;
    for (int i = 0; i < n; ++i) {
        if (t[i] > hi) { hi = t[i]; iMax = i; }
        if (t[i] < lo) { lo = t[i]; iMin = i; }
    }
    const double spread = t[iMax] - t[iMin];
    if (!(spread > 0) || !std::isfinite(spread))
        return;
    for (int i = 0; i < n; ++i)
        t[i] /= spread;
    const double shift = 1.0 - t[iMax];
    for (int i = 0; i < n; ++i)
        t[i] += shift;
    // Rounding leaves the span a hair off 1; a few passes settle it.
    for (int pass = 0; pass < 50; ++pass) {
        const double s = t[iMax] - t[iMin];
        if (std::fabs(s - 1.0) <= 1e-9 || !(s > 0))
            break;
        for (int i = 0; i < n; ++i)
            t[i] = (t[i] - (1.0 - s)) / s;
    }
}

} // namespace aerolyx
