#include "lines/bridlepart.h"

#include "core/parastruct.h"
#include "lines/linetree.h"

#include <algorithm>
#include <iterator>

namespace {

bool sameLine(const LineProp& a, const LineProp& b)
{
    // The pair index of a line is the editor's, not stored.
    return a.p1 == b.p1 && a.p2 == b.p2 && a.q1 == b.q1 && a.q2 == b.q2 && a.length == b.length
        && a.load == b.load && a.diameter == b.diameter;
}

bool sameAttachment(const origRLS& a, const origRLS& b)
{
    return a.attached == b.attached && a.rib == b.rib && a.row == b.row && a.side == b.side && a.node == b.node;
}

// Two groups as the project file holds them: their counts and stores.
bool sameGroup(const BridleGroup& a, const BridleGroup& b)
{
    return a.idCount == b.idCount && a.pointCount == b.pointCount && a.pairCount == b.pairCount
        && a.lineCount == b.lineCount && a.attachmentCount == b.attachmentCount
        && std::equal(std::begin(a.idArray), std::end(a.idArray), std::begin(b.idArray))
        && std::equal(std::begin(a.pointArray), std::end(a.pointArray), std::begin(b.pointArray))
        && std::equal(std::begin(a.pairArray), std::end(a.pairArray), std::begin(b.pairArray))
        && std::equal(std::begin(a.lineArray), std::end(a.lineArray), std::begin(b.lineArray), sameLine)
        && std::equal(std::begin(a.attachArray), std::end(a.attachArray), std::begin(b.attachArray), sameAttachment);
}

bool sameRiserFrames(const FrameRaiser* a, const FrameRaiser* b)
{
    return std::equal(a, a + kRiserFrames, b,
                      [](const FrameRaiser& x, const FrameRaiser& y) { return x.pos == y.pos && x.pos3D == y.pos3D; });
}

// Takes the draft's value where the user changed it.
template <typename T>
bool mergeValue(T* value, const T& draft, const T& base)
{
    if (draft == base)
        return false;
    *value = draft;
    return true;
}

} // namespace

bool Merge_Bridle_Part(ParaStruct* d, const ParaStruct& draft, const ParaStruct& base)
{
    bool any = false;
    any |= mergeValue(&d->lineGroupCount, draft.lineGroupCount, base.lineGroupCount);
    for (int k = 0; k < 4; ++k)
        any |= mergeValue(&d->lineGroupShares[k], draft.lineGroupShares[k], base.lineGroupShares[k]);
    for (int k = 0; k < int(std::size(d->lineWeights)); ++k)
        any |= mergeValue(&d->lineWeights[k], draft.lineWeights[k], base.lineWeights[k]);
    any |= mergeValue(&d->brakeCentreRib, draft.brakeCentreRib, base.brakeCentreRib);
    any |= mergeValue(&d->brakeMiddleRelax, draft.brakeMiddleRelax, base.brakeMiddleRelax);
    any |= mergeValue(&d->brakeEdgeRelax, draft.brakeEdgeRelax, base.brakeEdgeRelax);
    for (int s = 0; s < kLineGroupSlots; ++s) {
        if (sameGroup(draft.bridle.groups[s], base.bridle.groups[s]))
            continue;
        d->bridle.groups[s] = draft.bridle.groups[s];
        any = true;
    }
    // The riser tree hangs from its frame: the two go together.
    if (!sameGroup(draft.bridle.riserGroup, base.bridle.riserGroup)
        || !sameRiserFrames(draft.bridle.riserFrames, base.bridle.riserFrames)) {
        d->bridle.riserGroup = draft.bridle.riserGroup;
        std::copy(draft.bridle.riserFrames, draft.bridle.riserFrames + kRiserFrames, d->bridle.riserFrames);
        any = true;
    }
    if (!any)
        return false;
    Place_Line_Plan(d);
    return true;
}

void Take_Bridle_Part(ParaStruct* d, const ParaStruct& draft)
{
    d->bridle = draft.bridle;
    d->lineGroupCount = draft.lineGroupCount;
    std::copy(std::begin(draft.lineGroupShares), std::end(draft.lineGroupShares), d->lineGroupShares);
    std::copy(std::begin(draft.lineGroupLoads), std::end(draft.lineGroupLoads), d->lineGroupLoads);
    std::copy(std::begin(draft.lineWeights), std::end(draft.lineWeights), d->lineWeights);
    d->brakeCentreRib = draft.brakeCentreRib;
    d->brakeMiddleRelax = draft.brakeMiddleRelax;
    d->brakeEdgeRelax = draft.brakeEdgeRelax;
    std::copy(std::begin(draft.relaxFactors), std::end(draft.relaxFactors), d->relaxFactors);
    std::copy(std::begin(draft.riserHashes), std::end(draft.riserHashes), d->riserHashes);
    std::copy(std::begin(draft.riserTops), std::end(draft.riserTops), d->riserTops);
}
