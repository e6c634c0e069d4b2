#include "apps/aerolyx/calc/workspace.h"

#include "apps/aerolyx/calc/conformalmap.h"

#include <algorithm>
#include <cmath>

namespace aerolyx {

SplineTable::~SplineTable()
{
    gsl_spline_free(spline);
    gsl_interp_accel_free(acc);
}

bool SplineTable::Ready(int n, int m)
{
    if (!acc)
        acc = gsl_interp_accel_alloc();
    if (!spline || size != n) {
        gsl_spline_free(spline);
        spline = gsl_spline_alloc(gsl_interp_cspline, size_t(n));
        size = spline ? n : 0;
    }
    if (acc)
        gsl_interp_accel_reset(acc);
    values.resize(size_t(std::max(m, 0)));
    return acc && spline;
}

bool FitBasis::Holds(int n, int m, const double* x) const
{
    return X && rows == n && cols == m && std::equal(grid.begin(), grid.end(), x);
}

bool FitBasis::Build(int n, int m, const double* x)
{
    Release();
    X = gsl_matrix_alloc(size_t(n), size_t(m));
    Y = gsl_vector_alloc(size_t(n));
    C = gsl_vector_alloc(size_t(m));
    work = gsl_multifit_linear_alloc(size_t(n), size_t(m));
    if (!X || !Y || !C || !work) {
        Release();
        return false;
    }
    // The powers by repeated multiplication, as the fit of this program
    // forms them.
    for (int i = 0; i < n; ++i) {
        double v = 1.0;
        for (int j = 0; j < m; ++j) {
            gsl_matrix_set(X, size_t(i), size_t(j), v);
            v *= x[i];
        }
    }
    if (gsl_multifit_linear_bsvd(X, work) != GSL_SUCCESS) {
        Release();
        return false;
    }
    rows = n;
    cols = m;
    grid.assign(x, x + n);
    return true;
}

bool FitBasis::Fit(const double* y, double* c)
{
    for (int i = 0; i < rows; ++i)
        gsl_vector_set(Y, size_t(i), y[i]);
    double rnorm = 0, snorm = 0;
    if (gsl_multifit_linear_solve(0.0, X, Y, C, &rnorm, &snorm, work) != GSL_SUCCESS)
        return false;
    for (int j = 0; j < cols; ++j) {
        c[j] = gsl_vector_get(C, size_t(j));
        if (!std::isfinite(c[j]))
            return false;
    }
    return true;
}

void FitBasis::Release()
{
    gsl_multifit_linear_free(work);
    gsl_vector_free(C);
    gsl_vector_free(Y);
    gsl_matrix_free(X);
    work = nullptr;
    C = Y = nullptr;
    X = nullptr;
    rows = cols = 0;
    grid.clear();
}

AnalysisWorkspace::AnalysisWorkspace() = default;
AnalysisWorkspace::~AnalysisWorkspace() = default;

} // namespace aerolyx
