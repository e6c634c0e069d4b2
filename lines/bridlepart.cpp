#include "lines/bridlepart.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "lines/lineplan.h"
#include "lines/linetree.h"

#include <algorithm>
#include <iterator>

namespace {

// Two groups as the user drew them: their nodes, the tree, each line's
// length and diameter and where it is fastened. Where the placement put the
// nodes and the lines' ends, and the loads it found, follow from these and
// the wing. Two groups without lines are alike, whatever nodes they carry:
// nothing is drawn in either, and the nodes of such a group are none (a
// group a new cell count erased) or the frame's, which the tree editors give
// it for the wing it is edited on (a group cleared in the bridle manager).
bool sameDrawing(const BridleGroup& a, const BridleGroup& b)
{
    if (a.lineCount == 0 && b.lineCount == 0)
        return true;
    if (a.idCount != b.idCount || a.pointCount != b.pointCount || a.pairCount != b.pairCount
        || a.lineCount != b.lineCount || a.attachmentCount != b.attachmentCount)
        return false;
    auto within = [](int count) { return std::clamp(count, 0, kLineEntries); };
    const auto sameLine = [](const LineProp& x, const LineProp& y) {
        return x.length == y.length && x.diameter == y.diameter;
    };
    const auto sameEnd = [](const origRLS& x, const origRLS& y) {
        return x.attached == y.attached && x.rib == y.rib && x.row == y.row && x.side == y.side && x.node == y.node;
    };
    return std::equal(a.idArray, a.idArray + within(a.idCount), b.idArray)
        && std::equal(a.pairArray, a.pairArray + within(a.pairCount), b.pairArray)
        && std::equal(a.lineArray, a.lineArray + within(a.lineCount), b.lineArray, sameLine)
        && std::equal(a.attachArray, a.attachArray + within(a.attachmentCount), b.attachArray, sameEnd);
}

// A group in the words of the bridle manager's tables: its lines and their
// length on both halves of the wing, as the record holds them placed. Two
// drawings of as many lines read apart by their length.
QString linesText(const ParaStruct& d, const BridleGroup& g)
{
    if (g.lineCount <= 0 || g.lineCount > kLineEntries)
        return QStringLiteral("no lines");
    double length = 0;
    for (int i = 0; i < g.lineCount; ++i)
        length += d.R_X(Dist3(g.lineArray[i].q2, g.lineArray[i].q1));
    return QStringLiteral("%1 lines, %2 m in all").arg(g.lineCount).arg(2 * length, 0, 'f', 2);
}

PartValue groupValue(int slot)
{
    PartValue v;
    // Slots 1 to 4 are L1 to L4, slot 5 the brakes; slot 0 is drawn by no
    // editor.
    v.name = slot == kBrakeGroupSlot ? QStringLiteral("line group L-brakes")
             : slot >= 1            ? QStringLiteral("line group L%1").arg(slot)
                                    : QStringLiteral("line group of slot 0");
    v.same = [slot](const ParaStruct& a, const ParaStruct& b) {
        return sameDrawing(a.bridle.groups[slot], b.bridle.groups[slot]);
    };
    v.take = [slot](ParaStruct* into, const ParaStruct& from) { into->bridle.groups[slot] = from.bridle.groups[slot]; };
    v.text = [slot](const ParaStruct& d) { return linesText(d, d.bridle.groups[slot]); };
    return v;
}

// The riser tree hangs from its frame: the two go together.
PartValue riserValue()
{
    PartValue v;
    v.name = QStringLiteral("riser tree");
    v.same = [](const ParaStruct& a, const ParaStruct& b) {
        return sameDrawing(a.bridle.riserGroup, b.bridle.riserGroup)
            && std::equal(a.bridle.riserFrames, a.bridle.riserFrames + kRiserFrames, b.bridle.riserFrames,
                          [](const FrameRaiser& x, const FrameRaiser& y) { return x.pos == y.pos && x.pos3D == y.pos3D; });
    };
    v.take = [](ParaStruct* into, const ParaStruct& from) {
        into->bridle.riserGroup = from.bridle.riserGroup;
        std::copy(from.bridle.riserFrames, from.bridle.riserFrames + kRiserFrames, into->bridle.riserFrames);
    };
    v.text = [](const ParaStruct& d) { return linesText(d, d.bridle.riserGroup); };
    return v;
}

DesignPart makePart()
{
    using namespace designvalue;
    DesignPart part;
    part.values << Part_Number(kLineGroupCount);
    for (int k = 0; k < 4; ++k)
        part.values << Part_Number(kLoadShare, k, QStringLiteral("load share of L%1").arg(k + 1));
    for (int k = 0; k < 8; ++k)
        part.values << Part_Number(kLineWeight, k, QStringLiteral("line weight %1").arg(QChar('A' + k)));
    PartValue centre;
    centre.name = QStringLiteral("brakes' centre rib");
    centre.same = [](const ParaStruct& a, const ParaStruct& b) { return a.brakeCentreRib == b.brakeCentreRib; };
    centre.take = [](ParaStruct* into, const ParaStruct& from) { into->brakeCentreRib = from.brakeCentreRib; };
    centre.text = [](const ParaStruct& d) { return QString::number(d.brakeCentreRib); };
    part.values << centre << Part_Number(kBrakeMiddleRelax) << Part_Number(kBrakeEdgeRelax);
    for (int slot = 0; slot < kLineGroupSlots; ++slot)
        part.values << groupValue(slot);
    part.values << riserValue();
    part.derive = Place_Line_Plan;
    return part;
}

} // namespace

const DesignPart& Bridle_Part()
{
    static const DesignPart part = makePart();
    return part;
}

void Take_Bridle_Part(ParaStruct* d, const ParaStruct& draft)
{
    Take_Part(Bridle_Part(), d, draft);
    // What the placement of the line plan derived from the part.
    d->bridle = draft.bridle;
    std::copy(std::begin(draft.lineGroupLoads), std::end(draft.lineGroupLoads), d->lineGroupLoads);
    std::copy(std::begin(draft.relaxFactors), std::end(draft.relaxFactors), d->relaxFactors);
    std::copy(std::begin(draft.riserHashes), std::end(draft.riserHashes), d->riserHashes);
    std::copy(std::begin(draft.riserTops), std::end(draft.riserTops), d->riserTops);
}
