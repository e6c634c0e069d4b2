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

bool SplineTable::Ready(int n, int m, const gsl_interp_type* type)
{
    if (!acc)
        acc = gsl_interp_accel_alloc();
    if (!spline || size != n || kind != type) {
        gsl_spline_free(spline);
        spline = gsl_spline_alloc(type, size_t(n));
        size = spline ? n : 0;
        kind = type;
    }
    if (acc)
        gsl_interp_accel_reset(acc);
    values.resize(size_t(std::max(m, 0)));
    return acc && spline;
}

AnalysisWorkspace::AnalysisWorkspace() = default;
AnalysisWorkspace::~AnalysisWorkspace()
{
    if (imageFactors)
        gsl_fft_complex_wavetable_free(imageFactors);
    if (imageRoom)
        gsl_fft_complex_workspace_free(imageRoom);
}

} // namespace aerolyx
