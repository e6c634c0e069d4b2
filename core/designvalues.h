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

// Both places from one accessor, so that they cannot differ.
template <class Member>
constexpr DesignValue Design_Value(const DesignInput& input, Member member)
{
    return {input, member, member};
}

namespace designvalue {

inline constexpr DesignValue kSpan =
    Design_Value(designinput::kSpan, [](auto& d) -> auto& { return d.span; });
inline constexpr DesignValue kHangHeight =
    Design_Value(designinput::kHangHeight, [](auto& d) -> auto& { return d.hangHeight; });
inline constexpr DesignValue kCarabinerDistance =
    Design_Value(designinput::kCarabinerDistance, [](auto& d) -> auto& { return d.carabinerDistance; });
inline constexpr DesignValue kProfileAlignment =
    Design_Value(designinput::kProfileAlignment, [](auto& d) -> auto& { return d.profileAlignment; });
inline constexpr DesignValue kTwist =
    Design_Value(designinput::kTwist, [](auto& d) -> auto& { return d.maxTwistAngle; });
inline constexpr DesignValue kTotalWeight =
    Design_Value(designinput::kTotalWeight, [](auto& d) -> auto& { return d.totalWeight; });
inline constexpr DesignValue kTowForce =
    Design_Value(designinput::kTowForce, [](auto& d) -> auto& { return d.towForce; });
// The four seam allowances: along the side seams, the leading edge, the
// trailing edge and the diagonals.
inline constexpr DesignValue kSideSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> auto& { return d.seamAllowance[0]; });
inline constexpr DesignValue kFrontSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> auto& { return d.seamAllowance[1]; });
inline constexpr DesignValue kTrailingSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> auto& { return d.seamAllowance[2]; });
inline constexpr DesignValue kDiagonalSeam =
    Design_Value(designinput::kSeamAllowance, [](auto& d) -> auto& { return d.seamAllowance[3]; });
inline constexpr DesignValue kControlPointDiameter =
    Design_Value(designinput::kControlPointDiameter, [](auto& d) -> auto& { return d.controlPointDiameter; });
inline constexpr DesignValue kEdgeTipFactor =
    Design_Value(designinput::kEdgeTipFactor, [](auto& d) -> auto& { return d.edgeTipFactor; });
inline constexpr DesignValue kRearRibCavity =
    Design_Value(designinput::kRearRibCavity, [](auto& d) -> auto& { return d.minirib.rearRibCavity; });
inline constexpr DesignValue kPilotShift =
    Design_Value(designinput::kPilotShift, [](auto& d) -> auto& { return d.pilotShiftPercent; });
inline constexpr DesignValue kPilotArea =
    Design_Value(designinput::kPilotArea, [](auto& d) -> auto& { return d.pilotArea; });
inline constexpr DesignValue kPilotCd =
    Design_Value(designinput::kPilotCd, [](auto& d) -> auto& { return d.pilotCd; });
inline constexpr DesignValue kLinesCd =
    Design_Value(designinput::kLinesCd, [](auto& d) -> auto& { return d.ropesCd; });
inline constexpr DesignValue kOswaldFactor =
    Design_Value(designinput::kOswaldFactor, [](auto& d) -> auto& { return d.oswaldFactor; });

} // namespace designvalue
