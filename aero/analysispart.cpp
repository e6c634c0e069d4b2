#include "aero/analysispart.h"

#include "core/designedit.h"
#include "core/parastruct.h"

namespace {

DesignPart makePart()
{
    using namespace designvalue;
    DesignPart part;
    PartValue model;
    model.name = QStringLiteral("model");
    model.same = [](const ParaStruct& a, const ParaStruct& b) { return a.smoothModel == b.smoothModel; };
    model.take = [](ParaStruct* into, const ParaStruct& from) { into->smoothModel = from.smoothModel; };
    model.text = [](const ParaStruct& d) { return d.smoothModel ? QStringLiteral("smooth") : QStringLiteral("inflated"); };
    model.derives = false;
    // The pilot's position is one place, given both as a shift and as a
    // distance: the two go together.
    PartValue pilot = Part_Number(kPilotShift);
    pilot.same = [](const ParaStruct& a, const ParaStruct& b) {
        return a.pilotShiftPercent == b.pilotShiftPercent && a.legaX == b.legaX;
    };
    pilot.take = [](ParaStruct* into, const ParaStruct& from) {
        into->pilotShiftPercent = from.pilotShiftPercent;
        into->legaX = from.legaX;
    };
    part.values = {
        Part_Number(kTwist),
        Part_Number(kProfileAlignment),
        model,
        Part_Number(kTotalWeight),
        Part_Number(kTowForce, false),
        Part_Number(kPilotArea, false),
        Part_Number(kPilotCd, false),
        Part_Number(kLinesCd, false),
        Part_Number(kOswaldFactor, false),
        pilot,
    };
    part.derive = [](ParaStruct* d) { Apply_Edit(d, DesignEdit::Nothing); };
    part.derivesWing = true;
    return part;
}

} // namespace

const DesignPart& Analysis_Part()
{
    static const DesignPart part = makePart();
    return part;
}
