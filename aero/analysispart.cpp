#include "aero/analysispart.h"

#include "core/parastruct.h"

namespace {

template <typename T>
bool mergeValue(T* value, const T& draft, const T& base)
{
    if (draft == base)
        return false;
    *value = draft;
    return true;
}

} // namespace

bool Merge_Analysis_Part(ParaStruct* d, const ParaStruct& draft, const ParaStruct& base)
{
    bool any = false;
    any |= mergeValue(&d->maxTwistAngle, draft.maxTwistAngle, base.maxTwistAngle);
    any |= mergeValue(&d->profileAlignment, draft.profileAlignment, base.profileAlignment);
    any |= mergeValue(&d->smoothModel, draft.smoothModel, base.smoothModel);
    any |= mergeValue(&d->totalWeight, draft.totalWeight, base.totalWeight);
    any |= mergeValue(&d->towForce, draft.towForce, base.towForce);
    any |= mergeValue(&d->pilotArea, draft.pilotArea, base.pilotArea);
    any |= mergeValue(&d->pilotCd, draft.pilotCd, base.pilotCd);
    any |= mergeValue(&d->ropesCd, draft.ropesCd, base.ropesCd);
    any |= mergeValue(&d->oswaldFactor, draft.oswaldFactor, base.oswaldFactor);
    // The pilot's position is one place, given as a shift or as a distance.
    if (draft.pilotShiftPercent != base.pilotShiftPercent || draft.legaX != base.legaX) {
        d->pilotShiftPercent = draft.pilotShiftPercent;
        d->legaX = draft.legaX;
        any = true;
    }
    return any;
}
