#pragma once

// Where the design record keeps each number of the input table
// (core/designinputs.h): the pairing of an entry with its member, written
// once, one definition for each entry of the table. The project reader and
// writer, the editors, the default design's checks and their tests take it
// from here, so a field read into one member and checked against another
// entry's range cannot be written.

#include "core/designinputs.h"
#include "core/parastruct.h"

// One number of the design: its entry in the input table and its place in
// the record, for a record being edited and for one only read. T is how the
// record holds it (double, or int for counts, widths in whole millimetres,
// rib and airfoil numbers); Slot... are the indexes of a number kept in
// several places (a strap width per strap slot, a cross port's holes per
// group and shape), none for a number kept once.
template <class T, class... Slot>
struct DesignNumber {
    const DesignInput& input;
    T& (*in)(ParaStruct&, Slot...);
    const T& (*of)(const ParaStruct&, Slot...);

    // Both places from one accessor, so that they cannot differ. The
    // accessor is a generic lambda returning `decltype(auto)` of the
    // parenthesised member, which is a reference of the record's constness;
    // it converts to both function types under gcc and clang alike (a
    // deduced `auto&` return does not under clang). An accessor that
    // returned the member by value, or a member of another type, would not
    // convert, so neither a missing pair of parentheses nor an int paired as
    // a double can compile.
    template <class Member>
    constexpr DesignNumber(const DesignInput& input, Member member) : input(input), in(member), of(member)
    {
    }

    T& at(ParaStruct& design, Slot... slot) const { return in(design, slot...); }
    const T& at(const ParaStruct& design, Slot... slot) const { return of(design, slot...); }
};

using DesignValue = DesignNumber<double>;

// One slot of a number kept per slot, as a number of its own: the seam
// allowances by their place on the pattern, each a row of the general data.
template <const DesignNumber<double, int>& number, int slot>
constexpr DesignValue Design_Slot()
{
    return {number.input, [](auto& d) -> decltype(auto) { return number.at(d, slot); }};
}

namespace designvalue {

// In the order of the input table.
inline constexpr DesignNumber<double> kSpan{
    designinput::kSpan, [](auto& d) -> decltype(auto) { return (d.span); }};
inline constexpr DesignNumber<double> kHangHeight{
    designinput::kHangHeight, [](auto& d) -> decltype(auto) { return (d.hangHeight); }};
inline constexpr DesignNumber<double> kCarabinerDistance{
    designinput::kCarabinerDistance, [](auto& d) -> decltype(auto) { return (d.carabinerDistance); }};
inline constexpr DesignNumber<double> kProfileAlignment{
    designinput::kProfileAlignment, [](auto& d) -> decltype(auto) { return (d.profileAlignment); }};
inline constexpr DesignNumber<double> kTwist{
    designinput::kTwist, [](auto& d) -> decltype(auto) { return (d.maxTwistAngle); }};
inline constexpr DesignNumber<double> kTotalWeight{
    designinput::kTotalWeight, [](auto& d) -> decltype(auto) { return (d.totalWeight); }};
inline constexpr DesignNumber<double> kTowForce{
    designinput::kTowForce, [](auto& d) -> decltype(auto) { return (d.towForce); }};
// Slot 0 along the side seams, 1 the leading edge, 2 the trailing edge, 3
// the diagonals.
inline constexpr DesignNumber<double, int> kSeamAllowance{
    designinput::kSeamAllowance, [](auto& d, int k) -> decltype(auto) { return (d.seamAllowance[k]); }};
inline constexpr DesignNumber<double> kControlPointDiameter{
    designinput::kControlPointDiameter, [](auto& d) -> decltype(auto) { return (d.controlPointDiameter); }};
inline constexpr DesignNumber<double> kEdgeTipFactor{
    designinput::kEdgeTipFactor, [](auto& d) -> decltype(auto) { return (d.edgeTipFactor); }};
inline constexpr DesignNumber<double> kRearRibCavity{
    designinput::kRearRibCavity, [](auto& d) -> decltype(auto) { return (d.minirib.rearRibCavity); }};
// Per line row ("O1", "O2", "A" .. "G").
inline constexpr DesignNumber<double, int> kWingFlex{
    designinput::kWingFlex, [](auto& d, int row) -> decltype(auto) { return (d.wingFlexPercent[row]); }};
inline constexpr DesignNumber<double, int> kRowPosition{
    designinput::kRowPosition, [](auto& d, int row) -> decltype(auto) { return (d.rowPercent[row]); }};
inline constexpr DesignNumber<double> kPilotShift{
    designinput::kPilotShift, [](auto& d) -> decltype(auto) { return (d.pilotShiftPercent); }};
inline constexpr DesignNumber<double> kPilotArea{
    designinput::kPilotArea, [](auto& d) -> decltype(auto) { return (d.pilotArea); }};
inline constexpr DesignNumber<double> kPilotCd{
    designinput::kPilotCd, [](auto& d) -> decltype(auto) { return (d.pilotCd); }};
inline constexpr DesignNumber<double> kLinesCd{
    designinput::kLinesCd, [](auto& d) -> decltype(auto) { return (d.ropesCd); }};
inline constexpr DesignNumber<double> kOswaldFactor{
    designinput::kOswaldFactor, [](auto& d) -> decltype(auto) { return (d.oswaldFactor); }};
// Per riser (line group L1 .. L4).
inline constexpr DesignNumber<double, int> kLoadShare{
    designinput::kLoadShare, [](auto& d, int group) -> decltype(auto) { return (d.lineGroupShares[group]); }};
inline constexpr DesignNumber<int> kCells{
    designinput::kCells, [](auto& d) -> decltype(auto) { return (d.cells); }};
// Slots 1 and 2, as the file names them: the ribs where the airfoils of
// positions 1 and 2 take over.
inline constexpr DesignNumber<int, int> kTransitionRib{
    designinput::kTransitionRib, [](auto& d, int k) -> decltype(auto) { return (k == 1 ? d.transitionRib1 : d.transitionRib2); }};
inline constexpr DesignNumber<int, int> kPositionAirfoil{
    designinput::kPositionAirfoil, [](auto& d, int position) -> decltype(auto) { return (d.positionAirfoilIndex[position]); }};
inline constexpr DesignNumber<int> kLineGroupCount{
    designinput::kLineGroupCount, [](auto& d) -> decltype(auto) { return (d.lineGroupCount); }};
// Per line row from "A" (slot 0) on.
inline constexpr DesignNumber<int, int> kLineWeight{
    designinput::kLineWeight, [](auto& d, int k) -> decltype(auto) { return (d.lineWeights[k]); }};
inline constexpr DesignNumber<double> kBrakeMiddleRelax{
    designinput::kBrakeMiddleRelax, [](auto& d) -> decltype(auto) { return (d.brakeMiddleRelax); }};
inline constexpr DesignNumber<double> kBrakeEdgeRelax{
    designinput::kBrakeEdgeRelax, [](auto& d) -> decltype(auto) { return (d.brakeEdgeRelax); }};
// Per line row from "A" (slot 0) on.
inline constexpr DesignNumber<int, int> kStrapWidth{
    designinput::kStrapWidth, [](auto& d, int k) -> decltype(auto) { return (d.strapWidth[k]); }};
inline constexpr DesignNumber<double> kDiagonalTabWidth{
    designinput::kDiagonalTabWidth, [](auto& d) -> decltype(auto) { return (d.diagBottomWidth); }};
inline constexpr DesignNumber<int> kDiagonalCopyStart{
    designinput::kDiagonalCopyStart, [](auto& d) -> decltype(auto) { return (d.diagMask1); }};
inline constexpr DesignNumber<int> kDiagonalCopyCells{
    designinput::kDiagonalCopyCells, [](auto& d) -> decltype(auto) { return (d.diagMask2); }};
inline constexpr DesignNumber<int> kDiagonalHoles{
    designinput::kDiagonalHoles, [](auto& d) -> decltype(auto) { return (d.diagModelTriangle.holeCount); }};
inline constexpr DesignNumber<int> kDiagonalWeb{
    designinput::kDiagonalWeb, [](auto& d) -> decltype(auto) { return (d.diagModelTriangle.offsetMm); }};
inline constexpr DesignNumber<int> kDiagonalRounding{
    designinput::kDiagonalRounding, [](auto& d) -> decltype(auto) { return (d.diagModelTriangle.cornerCount); }};
// Per group and shape: the triangles of the first two groups, the bands of
// the others.
inline constexpr DesignNumber<int, int, int> kCrossPortTriangleHoles{
    designinput::kCrossPortTriangleHoles, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].triangles[t].holeCount); }};
inline constexpr DesignNumber<int, int, int> kCrossPortBandHoles{
    designinput::kCrossPortBandHoles, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].traps[t].holeCount); }};
inline constexpr DesignNumber<int, int, int> kCrossPortTriangleWeb{
    designinput::kCrossPortTriangleWeb, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].triangles[t].offsetMm); }};
inline constexpr DesignNumber<int, int, int> kCrossPortBandWeb{
    designinput::kCrossPortBandWeb, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].traps[t].offsetMm); }};
inline constexpr DesignNumber<int, int, int> kCrossPortTriangleRounding{
    designinput::kCrossPortTriangleRounding, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].triangles[t].cornerCount); }};
inline constexpr DesignNumber<int, int, int> kCrossPortBandRounding{
    designinput::kCrossPortBandRounding, [](auto& d, int g, int t) -> decltype(auto) { return (d.crossPorts[g].traps[t].cornerCount); }};
// The member keeps the name the file gives the field.
inline constexpr DesignNumber<double> kHoleEdgeFactor{
    designinput::kHoleEdgeFactor, [](auto& d) -> decltype(auto) { return (d.holeEdgeFactor); }};

// The seam allowances by their place, as the general data shows them.
inline constexpr DesignValue kSideSeam = Design_Slot<kSeamAllowance, 0>();
inline constexpr DesignValue kFrontSeam = Design_Slot<kSeamAllowance, 1>();
inline constexpr DesignValue kTrailingSeam = Design_Slot<kSeamAllowance, 2>();
inline constexpr DesignValue kDiagonalSeam = Design_Slot<kSeamAllowance, 3>();

} // namespace designvalue
