/*
 * Changes three pattern values of the design in place: the control point diameter only gets a
 * lower bound, the edge tip factor is clamped between a raised lower bound and its input's upper
 * bound, and the rear rib cavity is clamped to its input range.
 */
#include "shape/patternlimits.h"

#include "core/designvalues.h"
#include "core/parastruct.h"

#include <algorithm>

void Apply_PatternLimits(ParaStruct* design)
{
    if (!design)
        return;
    double& diameter = designvalue::kControlPointDiameter.at(*design);
    diameter = std::max(diameter, designinput::kControlPointDiameterLeast);
    const DesignValue& tip = designvalue::kEdgeTipFactor;
    tip.at(*design) = std::clamp(tip.at(*design), designinput::kEdgeTipFactorLeast, tip.input.range.hi);
    const DesignValue& cavity = designvalue::kRearRibCavity;
    cavity.at(*design) = std::clamp(cavity.at(*design), cavity.input.range.lo, cavity.input.range.hi);
}
