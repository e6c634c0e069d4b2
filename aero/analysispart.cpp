/*
 * Builds the analysis part's table of design values once and hands out that single instance. The
 * numbers come from Part_Number, and the smooth-or-inflated model flag gets an entry written by
 * hand. Its derive step goes through Apply_Edit.
 */
#include "aero/analysispart.h"

#include "core/designedit.h"
#include "core/parastruct.h"

namespace {

DesignPart makePart()
{
    using namespace designvalue;
    DesignPart part;
    // The flag is no number, so its entry spells out how two designs compare, how the draft copies
    // just it, and how it is shown.
    PartValue model;
    model.name = QStringLiteral("model");
    model.same = [](const ParaStruct& a, const ParaStruct& b) { return a.smoothModel == b.smoothModel; };
    model.take = [](ParaStruct* into, const ParaStruct& from) { into->smoothModel = from.smoothModel; };
    model.text = [](const ParaStruct& d) { return d.smoothModel ? QStringLiteral("smooth") : QStringLiteral("inflated"); };
    model.derives = false;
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
        // The pilot's place, as the design stores it: the recompute derives
        // the distance the lines hang from (core/pilotplace.h).
        Part_Number(kPilotShift),
    };
    part.derive = [](ParaStruct* d) { Apply_Edit(d, DesignEdit::Nothing); };
    part.derivesWing = true;
    return part;
}

} // namespace

const DesignPart& Analysis_Part()
{
    // A function-local static is built on the first call, even with concurrent callers, and every
    // caller then gets the same table.
    static const DesignPart part = makePart();
    return part;
}
