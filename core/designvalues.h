#pragma once

// Where the design record keeps each number of the input table
// (core/designinputs.h): the pairing of an entry with its member, written
// once. The project reader and writer, the editors and their tests take it
// from here, so a field read into one member and checked against another
// entry's range cannot be written.

#include "core/designinputs.h"
#include "core/parastruct.h"

// One number of the design: its entry in the input table and its place in
// the record, for a record being edited and for one only read.
struct DesignValue {
    const DesignInput& input;
    double& (*in)(ParaStruct&);
    const double& (*of)(const ParaStruct&);

    double& at(ParaStruct& design) const { return in(design); }
    const double& at(const ParaStruct& design) const { return of(design); }
};

// Both places from one accessor, so that they cannot differ. The accessor is
// a generic lambda returning `decltype(auto)` of the parenthesised member,
// which is a reference of the record's constness; it converts to both
// function types under gcc and clang alike (a deduced `auto&` return does not
// under clang). An accessor that returned the member by value would not
// convert, so a missing pair of parentheses cannot compile.
template <class Member>
constexpr DesignValue Design_Value(const DesignInput& input, Member member)
{
    return {input, member, member};
}

namespace designvalue {

inline constexpr DesignValue kSpan =
    Design_Value(designinput::kSpan, [](auto& d) -> decltype(auto) { return (d.span); });
inline constexpr DesignValue kHangHeight =
    Design_Value(designinput::kHangHeight, [](auto& d) -> decltype(auto) { return (d.hangHeight); });
inline constexpr DesignValue kCarabinerDistance =
    Design_Value(designinput::kCarabinerDistance, [](auto& d) -> decltype(auto) { return (d.carabinerDistance); });
inline constexpr DesignValue kProfileAlignment =
    Design_Value(designinput::kProfileAlignment, [](auto& d) -> decltype(auto) { return (d.profileAlignment); });
inline constexpr DesignValue kTwist =
    Design_Value(designinput::kTwist, [](auto& d) -> decltype(auto) { return (d.maxTwistAngle); });
inline constexpr DesignValue kTotalWeight =
    Design_Value(designinput::kTotalWeight, [](auto& d) -> decltype(auto) { return (d.totalWeight); });
inline constexpr DesignValue kTowForce =
    Design_Value(designinput::kTowForce, [](auto& d) -> decltype(auto) { return (d.towForce); });
// The four seam allowances: along the side seams, the leading edge, the
// trailing edge and the diagonals.
inline constexpr DesignValue kSideSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> decltype(auto) { return (d.seamAllowance[0]); });
inline constexpr DesignValue kFrontSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> decltype(auto) { return (d.seamAllowance[1]); });
inline constexpr DesignValue kTrailingSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> decltype(auto) { return (d.seamAllowance[2]); });
inline constexpr DesignValue kDiagonalSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> decltype(auto) { return (d.seamAllowance[3]); });
inline constexpr DesignValue kControlPointDiameter =
    Design_Value(designinput::kControlPointDiameter, [](auto& d) -> decltype(auto) { return (d.controlPointDiameter); });
inline constexpr DesignValue kEdgeTipFactor =
    Design_Value(designinput::kEdgeTipFactor, [](auto& d) -> decltype(auto) { return (d.edgeTipFactor); });
inline constexpr DesignValue kRearRibCavity =
    Design_Value(designinput::kRearRibCavity, [](auto& d) -> decltype(auto) { return (d.minirib.rearRibCavity); });
inline constexpr DesignValue kPilotShift =
    Design_Value(designinput::kPilotShift, [](auto& d) -> decltype(auto) { return (d.pilotShiftPercent); });
inline constexpr DesignValue kPilotArea =
    Design_Value(designinput::kPilotArea, [](auto& d) -> decltype(auto) { return (d.pilotArea); });
inline constexpr DesignValue kPilotCd =
    Design_Value(designinput::kPilotCd, [](auto& d) -> decltype(auto) { return (d.pilotCd); });
inline constexpr DesignValue kLinesCd =
    Design_Value(designinput::kLinesCd, [](auto& d) -> decltype(auto) { return (d.ropesCd); });
inline constexpr DesignValue kOswaldFactor =
    Design_Value(designinput::kOswaldFactor, [](auto& d) -> decltype(auto) { return (d.oswaldFactor); });

} // namespace designvalue
