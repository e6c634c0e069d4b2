#pragma once

// aerolyx: the numerical helpers the mapping and the flow share: complex
// arithmetic, uniform circle angles, polynomial fits and table look-ups.

#include <cmath>
#include <complex>

#include "apps/aerolyx/calc/workspace.h"
#include "core/mygsllib.h"

// Marks a function whose loops take many values side by side (the angles
// of a series, the terms of a sum): it is compiled a second time for
// processors with 256-bit vectors, which take four values at once, and the
// program calls the version its processor runs. Each value goes through the
// same operations in the same order in both (the 256-bit version does not
// fuse a multiplication and an addition), so the results are the same to
// the last bit on every processor.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define AEROLYX_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define AEROLYX_WIDE_VECTORS
#endif

namespace aerolyx {

using Complex = std::complex<double>;

// Complex numbers, by value. Inline: the flow's sums call them at every
// station of every iteration.
inline Complex C_set(double re, double im) { return Complex(re, im); }
// r e^(i a)
inline Complex C_set_P(double r, double a) { return Complex(r * std::cos(a), r * std::sin(a)); }
inline double C_abs(Complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }
inline double C_abs2(Complex z) { return z.real() * z.real() + z.imag() * z.imag(); }
inline Complex C_sum(Complex a, Complex b) { return a + b; }
inline Complex C_sub(Complex a, Complex b) { return a - b; }
inline Complex C_mul(Complex a, Complex b)
{
    return Complex(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}
// 1/z; the reciprocal of 0 is 0 (the divisor is taken as 1e12 there).
inline Complex C_inv(Complex z)
{
    double d = C_abs2(z);
    if (!(d > 0))
        d = 1e12;
    return Complex(z.real() / d, -z.imag() / d);
}

// The uniform circle angle j 2pi/(m-1) of point j of m.
double Uniform_Angle(int j, int m);

// Tables of n entries.
// out[0] = 0, out[i+1] = out[i] + |v[i+1] - v[i]|.
void f_fasc(int n, const double* v, double* out);
// Rescales v by the least and greatest of entries 1..n-1 (entry 0 is rescaled
// but not counted); a table without spread is left as it is.
void normalize_f(int n, double* v);
// Circle angle at which the table v reaches value, searched from segment
// max(i - 20, 0) on by linear interpolation; 0 when no segment holds it.
double G_search(int n, int i, double value, const double* v);
double f_tauHI(int i, const double* u, const double* v, int n);
// The angle correction of the mapping: for every inner point, relax times
// how far its angle must move so that the walked x distance of the map (xm)
// matches that of the contour (xt); step[0] = step[n-1] = 0.
void Calc_dx_Hi(double relax, int n, const double* xt, const double* xm, double* step);

// Natural cubic spline through (x[i], y[i]) (x strictly increasing),
// evaluated at the n uniform angles into out (out may be y), to the last bit
// the values of GSL's natural cubic spline (gsl_interp_cspline). False, with
// out untouched, when the spline cannot be built. The spline is built in
// the workspace's room; without one, in room of its own.
bool interpSpline(int n, const double* x, const double* y, double* out, AnalysisWorkspace& work);
bool interpSpline(int n, const double* x, const double* y, double* out);
// interpSpline of two tables over one grid, y1 into out1 and y2 into out2,
// to the same values: the grid's system is solved once for both.
bool interpSplines(int n, const double* x, const double* y1, double* out1, const double* y2, double* out2,
                   AnalysisWorkspace& work);
// The natural cubic splines of two tables x and y over one grid s (n
// knots) between the knots: each interval divided into between equal
// parts, at s[i] + (s[i + 1] - s[i]) k / between for k = first .. between -
// 1, interval after interval, into outX and outY ((n - 1) (between -
// first) values each); to the last bit the values of GSL's natural cubic
// spline there. False, with out untouched, where interpSpline would be.
// (Each point so costs its cubic alone: GSL's looks for its interval and
// works out its cubic's coefficients anew at every point.)
bool Splines_Between_Knots(int n, const double* s, const double* x, const double* y, int between, int first,
                           double* outX, double* outY, AnalysisWorkspace& work);
// The same spline sampled over one period of a closed outline whose
// parameter runs from 0 to 2pi: at the n angles 2pi j/n, j = 0..n-1 (2pi
// itself is the start again). A Fourier series of n samples then puts each
// sample at its own angle.
bool Spline_Period_Samples(int n, const double* x, const double* y, double* out, AnalysisWorkspace& work);
// The same for two tables over one grid.
bool Spline_Period_Samples(int n, const double* x, const double* y1, double* out1, const double* y2, double* out2,
                           AnalysisWorkspace& work);

// The periodic cubic spline through (x[i], y[i]), i = 0..n-1 (x rising
// strictly, y[n-1] = y[0]): its coefficients c[0..n-1] (half the second
// derivative at each knot), from the system and its solution GSL's periodic
// cubic spline (gsl_interp_cspline_periodic) takes, so that Spline_Value
// gives its values to the last bit; the system in the workspace's room.
// False where the system cannot be solved or n < 4.
bool Periodic_Spline_Coefficients(int n, const double* x, const double* y, double* c, AnalysisWorkspace& work);
// The cubic of a spline's interval dx long whose values rise by dy and
// whose coefficients at its ends are c_i and c_ip1: its first (b) and third
// (d) coefficients, as GSL's splines work them out.
inline void Interval_Cubic(double dx, double dy, double c_i, double c_ip1, double* b, double* d)
{
    *b = (dy / dx) - dx * (c_ip1 + 2.0 * c_i) / 3.0;
    *d = (c_ip1 - c_i) / (3.0 * dx);
}
// The cubic spline with coefficients c through (x[i], y[i]) at t, x[0] <= t
// <= x[n-1], each interval's cubic worked out as GSL's splines work it out.
// index holds the interval of the last value taken (0 at first): the next
// is looked for from there, so points taken in rising order cost no search.
inline double Spline_Value(int n, const double* x, const double* y, const double* c, double t, int* index)
{
    int i = *index;
    if (t >= x[i + 1] && i + 2 <= n - 1 && t < x[i + 2]) {
        ++i; // (the next interval, most often)
    } else if (t < x[i] || t >= x[i + 1]) {
        // (else a search, below the last interval or above it)
        int lo = t < x[i] ? 0 : i, hi = t < x[i] ? i : n - 1;
        while (hi > lo + 1) {
            const int mid = (lo + hi) / 2;
            (x[mid] > t ? hi : lo) = mid;
        }
        i = lo;
    }
    *index = i;
    const double delx = t - x[i];
    double b_i, d_i;
    Interval_Cubic(x[i + 1] - x[i], y[i + 1] - y[i], c[i], c[i + 1], &b_i, &d_i);
    return y[i] + delx * (b_i + delx * (c[i] + delx * d_i));
}

// Fourier series of the 2m samples y (2m a power of two): fills the
// coefficients a[0..m-1], b[0..m-1] and out[k], the series at angle
// 2pi k/(n-1) for k = 0..n-1. False when 2m is not a power of two.
bool Fourier_Proc(int n, int m, const double* y, double* out, double* a, double* b);
// Fourier_Proc of an outline's x and y samples, the two series summed
// together at the same angles, in the workspace's arrays.
bool Fourier_Proc_XY(int n, int m, const double* x, const double* y, double* outX, double* outY,
                     AnalysisWorkspace& work);
// The same series at the same angles, summed another way: the n - 1
// angles 2pi k/(n-1) tell apart only n - 1 harmonics (there term i takes
// the values of term i mod (n-1)), so the terms are first added onto those
// and only they are summed at each angle. Equal to Fourier_Proc_XY's to
// rounding, not to the last bit; where the terms far outnumber the angles,
// for a small part of its cost.
bool Fourier_Folded_XY(int n, int m, const double* x, const double* y, double* outX, double* outY,
                       AnalysisWorkspace& work);
// Value of the series at angle 2pi k/(n-1).
double f_value(int n, int m, const double* a, const double* b, int k);
// Its derivative with respect to the angle there: the sum over i = 1..m-1 of
// i (b[i] cos(i t) - a[i] sin(i t)); 0 when m < 2.
double f_Dvalue(int n, int m, const double* a, const double* b, int k);
// Cosine and sine coefficients a[0..m-1], b[0..m-1] of the 2m samples y by
// the real FFT; false, with the coefficients 0, when 2m is not a power of two.
bool F_coef(int m, const double* y, double* a, double* b);
// The cosine part of the series of the 2m samples y (the camber line of an
// outline traced from the trailing edge around the nose), at n angles.
void Fourier_Skeleton(int n, int m, const double* y, double* out);
// Coefficients of the samples y[0..period-1] of one period, taken as equally
// spaced over it: a[k] = (2/period) sum y[j] cos(2pi jk/period) and b[k] the
// same with sin, for k = 0..h-1. The angles' table is kept in the
// workspace for the last period; without one, made for the call.
void Period_Coefficients(int period, const double* y, int h, double* a, double* b, AnalysisWorkspace& work);
void Period_Coefficients(int period, const double* y, int h, double* a, double* b);
// Rescales t linearly so that its smallest entry is 0 and its largest 1; a
// table without spread is left as it is.
void Normalize_Table(int n, double* t);

// The tables the functions above keep in the workspace for a grid, made
// ahead of the first call that takes them, as that call would make them:
// the angles of Fourier_Proc_XY's series of m terms at n angles, the plan
// of the real transform of n samples that gives a series' coefficients
// (n a power of two), and the angles' table of Period_Coefficients.
void Prepare_Series(int n, int m, AnalysisWorkspace& work);
void Prepare_Transform(int n, AnalysisWorkspace& work);
void Prepare_Period(int period, int h, AnalysisWorkspace& work);

} // namespace aerolyx
