#include "aero/analysispart.h"

#include "core/parastruct.h"

namespace {

// The values of the part, each handed to `take` as a member of the record.
// The pilot's position is one place, given both as a shift and as a
// distance: the two go together.
template <typename Take>
bool eachValue(Take take)
{
    bool any = false;
    any |= take(&ParaStruct::maxTwistAngle);
    any |= take(&ParaStruct::profileAlignment);
    any |= take(&ParaStruct::smoothModel);
    any |= take(&ParaStruct::totalWeight);
    any |= take(&ParaStruct::towForce);
    any |= take(&ParaStruct::pilotArea);
    any |= take(&ParaStruct::pilotCd);
    any |= take(&ParaStruct::ropesCd);
    any |= take(&ParaStruct::oswaldFactor);
    return any;
}

bool pilotMoved(const ParaStruct& draft, const ParaStruct& base)
{
    return draft.pilotShiftPercent != base.pilotShiftPercent || draft.legaX != base.legaX;
}

} // namespace

bool Merge_Analysis_Part(ParaStruct* d, const ParaStruct& draft, const ParaStruct& base)
{
    bool any = eachValue([&](auto member) {
        if (draft.*member == base.*member)
            return false;
        d->*member = draft.*member;
        return true;
    });
    if (pilotMoved(draft, base)) {
        d->pilotShiftPercent = draft.pilotShiftPercent;
        d->legaX = draft.legaX;
        any = true;
    }
    return any;
}

bool Analysis_Part_Changed(const ParaStruct& draft, const ParaStruct& base)
{
    return eachValue([&](auto member) { return draft.*member != base.*member; }) || pilotMoved(draft, base);
}
