/*
 * Builds and frees the analysis workspace; only its two GSL transform objects are released by hand
 * here.
 */
#include "apps/aerolyx/calc/workspace.h"

#include "apps/aerolyx/calc/conformalmap.h"

#include <algorithm>
#include <cmath>

namespace aerolyx {

AnalysisWorkspace::AnalysisWorkspace() = default;
AnalysisWorkspace::~AnalysisWorkspace()
{
    if (imageFactors)
        gsl_fft_complex_wavetable_free(imageFactors);
    if (imageRoom)
        gsl_fft_complex_workspace_free(imageRoom);
}

} // namespace aerolyx
