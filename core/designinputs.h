#pragma once

// The numbers a user gives the design, and the values each may take: one
// table that every door asks. The editors refuse a typed value outside it,
// the project reader refuses a file holding one (or brings one that an
// earlier version wrote into it, below), and Save refuses to write a design
// holding one (core/projectsteps.h names these ranges for the fields of the
// file, core/openfile.h checks them both ways).
//
// The ranges hold every real wing, from a small model to a tandem or a kite,
// and nothing that is not a wing: a span or hang height of zero would put
// the pilot at a distance no number holds. They are also what keeps the
// values the recompute derives and stores (the riser, the line ends, their
// lengths) inside the ranges the reader accepts for those:
// the bounds of the derived values follow from these (core/projectsteps.h
// checks that at compile time), so that no design built from valid inputs is
// refused when it is read again.
//
// Several ranges are narrower than what earlier versions wrote: their
// editors took any number typed, or a new design held a value the editors
// now refuse (no rounding of the cross ports' holes, no width in the last
// strap slot). Every file those versions wrote still opens: such an input
// carries the values earlier versions wrote (`earlier`), and Open brings a
// value that lies there but outside the range onto the nearest bound and
// tells the user which fields it changed. A value no version wrote stays
// refused. Save writes only values inside the range.

#include <QString>

#include <initializer_list>
#include <limits>
#include <optional>

// The values a number may take, bounds included; with loExcluded only those
// above lo (a mass, an area: above 0, however little). An infinite bound is
// no bound.
struct ValueRange {
    double lo;
    double hi;
    bool loExcluded = false;
    constexpr bool holds(double x) const { return (loExcluded ? x > lo : x >= lo) && x <= hi; }
};

// One number a user gives the design.
struct DesignInput {
    const char* field; // where it lives in the record, as the reader names it ("seamAllowance[%1]")
    const char* name;  // in the user's words, after "the"
    const char* unit;  // written after a value ("m", "%"); empty for a plain number
    ValueRange range;
    // The values earlier versions wrote, the range included; the range
    // itself where every version kept to it.
    ValueRange earlier = range;
};

namespace designinput {

// What earlier versions wrote where it reaches beyond the range. Until the
// table was made, the editors took any number typed (a span and a hang
// height above 0) and Open took the plausible ranges of the stored numbers:
// these, in metres (also millimetres), percent and degrees, and for factors,
// coefficients, areas, weights and forces.
inline constexpr ValueRange kEarlierLengths{-1e4, 1e4};
inline constexpr ValueRange kEarlierAboveZero{std::numeric_limits<double>::denorm_min(), 1e4}; // metres
inline constexpr ValueRange kEarlierPercent{-1e4, 1e4};
inline constexpr ValueRange kEarlierFactors{-1e6, 1e6};

// The plan drawing puts half the span at 1000 units, so every length in
// metres reaches the plan multiplied by 2000 / span: the shortest span sets
// how far the pilot can hang below the wing on the plan.
// Earlier versions wrote spans and hang heights down to just above 0 and up
// to 10 km.
inline constexpr DesignInput kSpan{"span", "span", "m", {1.0, 50.0}, kEarlierAboveZero};
inline constexpr DesignInput kHangHeight{"hangHeight", "hang height", "m", {0.25, 40.0}, kEarlierAboveZero};
// Earlier versions wrote values down to -10 km.
inline constexpr DesignInput kCarabinerDistance{"carabinerDistance", "carabiner distance", "m", {0.0, 5.0},
                                                kEarlierLengths};
// Earlier versions wrote values down to -10000 %.
inline constexpr DesignInput kProfileAlignment{"profileAlignment", "profile alignment point", "%", {0.0, 100.0},
                                               kEarlierPercent};
// The analysis meshes wings of this twist at most, either way. Its editor
// always held the twist to 12 degrees; earlier versions wrote values down to
// -360 degrees.
inline constexpr DesignInput kTwist{"maxTwistAngle", "twist angle", "degrees", {-12.0, 12.0}, {-360.0, 12.0}};
// Earlier versions wrote weights from just above 0, and forces from -1e6
// kg, up to 1e6 kg.
inline constexpr DesignInput kTotalWeight{"totalWeight", "total weight", "kg", {0.1, 1000.0},
                                          {std::numeric_limits<double>::denorm_min(), 1e6}};
inline constexpr DesignInput kTowForce{"towForce", "tow force", "kg", {0.0, 1000.0}, kEarlierFactors};
// Earlier versions wrote values down to -10 m.
inline constexpr DesignInput kSeamAllowance{"seamAllowance[%1]", "seam allowance", "mm", {0.0, 100.0},
                                            kEarlierLengths};
// The editors raise a diameter below kControlPointDiameterLeast to it;
// smaller ones are kept as a file holds them (a new record starts at 0.006).
// Earlier versions wrote values up to 10 m.
inline constexpr DesignInput kControlPointDiameter{"controlPointDiameter", "control point diameter", "mm",
                                                   {0.0, 50.0}, {0.0, 1e4}};
inline constexpr double kControlPointDiameterLeast = 1.0;
// The editors bring the factor to kEdgeTipFactorLeast at least; a factor
// shown with two decimals is stored as shown, 0 included.
inline constexpr DesignInput kEdgeTipFactor{"edgeTipFactor", "edge-tip airfoil factor", "", {0.0, 1.0}};
inline constexpr double kEdgeTipFactorLeast = 0.0025;
inline constexpr DesignInput kRearRibCavity{"minirib.rearRibCavity", "rear rib cavity", "", {0.0, 0.5}};
// Earlier versions wrote values down to -10000 %.
inline constexpr DesignInput kWingFlex{"wingFlexPercent[%1]", "winflex", "%", {-100.0, 100.0}, kEarlierPercent};
// Derived from the row markers by the recompute; the line morphing editor
// shows it without taking it from the user.
inline constexpr DesignInput kRowPosition{"rowPercent[%1]", "line row position", "%", {-1e4, 1e4}};
// Measured from the leading edge, in percent of the centre chord. Earlier
// versions wrote values down to -10000 %.
inline constexpr DesignInput kPilotShift{"pilotShiftPercent", "pilot displacement", "%", {-50.0, 150.0},
                                         kEarlierPercent};
// Earlier versions wrote areas, coefficients and factors down to -1e6.
inline constexpr DesignInput kPilotArea{"pilotArea", "pilot's cross area", "m²", {0.0, 10.0}, kEarlierFactors};
inline constexpr DesignInput kPilotCd{"pilotCd", "pilot's drag coefficient", "", {0.0, 3.0}, kEarlierFactors};
inline constexpr DesignInput kLinesCd{"ropesCd", "lines' drag coefficient", "", {0.0, 3.0}, kEarlierFactors};
inline constexpr DesignInput kOswaldFactor{"oswaldFactor", "Oswald factor", "", {0.9, 1.4}, kEarlierFactors};
// The part of the flying weight a riser carries.
inline constexpr DesignInput kLoadShare{"lineGroupShares[%1]", "load share", "", {0.0, 1.0}};

// The numbers and counts the editors take through spin boxes: each box
// offers exactly its entry's range (Set_Input_Range, widgets/numberfield.h),
// so that every value a box can give is one Open takes.
//
// The per-rib tables hold the ribs of 126 cells (kMaxCells); the editors
// offer up to 120, and a file holds no more.
inline constexpr DesignInput kCells{"cells", "number of cells", "", {2, 120}};
// Rib slots where the airfoils of positions 1 and 2 take over; the recompute
// brings them onto the ribs the wing has (both 0 on a wing of two cells; a
// fresh record's 65 is the tip of the largest wing).
inline constexpr DesignInput kTransitionRib{"transitionRib%1", "transition rib", "", {0, 65}};
// Which of the four design airfoils sits at each of the four positions.
inline constexpr DesignInput kPositionAirfoil{"positionAirfoilIndex[%1]", "airfoil of a position", "", {0, 3}};
inline constexpr DesignInput kLineGroupCount{"lineGroupCount", "number of line groups", "", {2, 4}};
// How much the lines of a row weigh when the plan shares out the lengths.
inline constexpr DesignInput kLineWeight{"lineWeights[%1]", "line weight", "", {0, 99}};
// The brake lines' slack, at the middle of the span and at the tip.
inline constexpr DesignInput kBrakeMiddleRelax{"brakeMiddleRelax", "brake relaxation at the middle", "m", {0.0, 0.5}};
inline constexpr DesignInput kBrakeEdgeRelax{"brakeEdgeRelax", "brake relaxation at the tip", "m", {0.0, 0.5}};
// Load tapes along the line rows A .. G (and two spare slots). Earlier
// versions gave a new design 10 mm tapes, and none (0 mm) in the last slot:
// they wrote values down to 0 mm.
inline constexpr DesignInput kStrapWidth{"strapWidth[%1]", "strap width", "mm", {10, 900}, {0, 900}};
// The diagonals' tab at the lower surface, in percent of the rib's chord.
inline constexpr DesignInput kDiagonalTabWidth{"diagBottomWidth", "diagonal tab width", "%", {1.0, 99.0}};
// The band of diagonal rows the first ones are copied over: where it starts
// and how many cells it spans. Earlier versions' boxes offered, and their
// copies wrote, values up to 99.
inline constexpr DesignInput kDiagonalCopyStart{"diagMask1", "first rib of the copied diagonals", "", {0, 64},
                                                {0, 99}};
inline constexpr DesignInput kDiagonalCopyCells{"diagMask2", "cells of the copied diagonals", "", {0, 64},
                                                {0, 99}};
// The holes of the diagonals' model triangle: how many, the web between them
// (the editor counts it in steps of kDiagonalWebStep mm) and the rounding of
// their corners (1 makes them round). Earlier versions gave a new design no
// rounding: they wrote roundings down to 0.
inline constexpr DesignInput kDiagonalHoles{"diagModelTriangle.holeCount", "number of holes of a diagonal", "", {0, 20}};
inline constexpr double kDiagonalWebStep = 4;
inline constexpr DesignInput kDiagonalWeb{"diagModelTriangle.offsetMm", "web between the holes of a diagonal", "mm",
                                          {0, 400}};
inline constexpr DesignInput kDiagonalRounding{"diagModelTriangle.cornerCount", "corner rounding of a diagonal's holes",
                                               "", {1, 10}, {0, 10}};
// The cross ports: holes per triangle (the first two groups) and per band
// (the other groups), the web between them, the rounding of their corners,
// and how far they keep from the rib's edge. Earlier versions gave a new
// design no rounding: they wrote roundings down to 0.
inline constexpr DesignInput kCrossPortTriangleHoles{"crossPorts[%1].triangles[%2].holeCount",
                                                     "number of holes of a cross-port triangle", "", {0, 2}};
inline constexpr DesignInput kCrossPortBandHoles{"crossPorts[%1].traps[%2].holeCount",
                                                 "number of holes of a cross-port band", "", {0, 20}};
inline constexpr DesignInput kCrossPortTriangleWeb{"crossPorts[%1].triangles[%2].offsetMm",
                                                   "web between cross-port holes", "mm", {0, 99}};
inline constexpr DesignInput kCrossPortBandWeb{"crossPorts[%1].traps[%2].offsetMm", "web between cross-port holes",
                                               "mm", {0, 99}};
inline constexpr DesignInput kCrossPortTriangleRounding{"crossPorts[%1].triangles[%2].cornerCount",
                                                        "corner rounding of cross-port holes", "", {1, 5}, {0, 5}};
inline constexpr DesignInput kCrossPortBandRounding{"crossPorts[%1].traps[%2].cornerCount",
                                                    "corner rounding of cross-port holes", "", {1, 5}, {0, 5}};
// The member keeps its historic name; what it holds is a distance in
// millimetres, the holes' inner edge offset from the rib's edge.
inline constexpr DesignInput kHoleEdgeFactor{"holeEdgeFactor", "holes' distance from the rib's edge", "mm", {1, 100}};

} // namespace designinput

// The value with the fewest digits that reads back as exactly this number,
// in fixed notation for everyday sizes ("10000.000000000002", "0.05") and
// with an exponent for the very large and small ("1e+300", "2e+07"); "nan",
// "inf" and "-inf" for the others. The float form gives the digits of the
// float, not of its double.
QString Shortest_Number(double x);
QString Shortest_Number(float x);

// The number in a typed text, read as every number field of the programs
// reads: blanks around it are ignored, a decimal comma is a point, and the
// system's language plays no part. Nothing when the text is no finite number
// ("", "abc", "1,2,3", "nan", "inf", "1e400", a row of 5000 nines).
std::optional<double> Number_From_Text(const QString& text);

// The value a text gives the input: nothing unless it is a number in the
// input's range.
std::optional<double> Input_From_Text(const DesignInput& input, const QString& text);

// The value a field's text gives the input, where the field showed values
// rounded (`shownAs`, two decimals): a text that reads as one of `shown`
// did when the field showed it (the design's own value when the editor
// opened, the one last kept) gives that value itself, unrounded. A value
// typed back as it was shown is the value it showed, however the field was
// left in between; any other text gives what Input_From_Text gives.
std::optional<double> Input_From_Shown_Text(const DesignInput& input, const QString& text,
                                            std::initializer_list<double> shown,
                                            QString (*shownAs)(double value));

// "from 1 to 50 m", "above 0 kg", "of 0 m or more"; empty for a number
// without bounds.
QString Input_Range_Text(const DesignInput& input);

// What the user is told when the text is no value of the input: the range,
// the text (cut short when long), and `kept`, the value the field keeps.
QString Input_Refusal_Title(const DesignInput& input);
QString Input_Refusal_Text(const DesignInput& input, const QString& typed, const QString& kept);

// Tells the user so, through the installed user interaction.
void Refuse_Input(const DesignInput& input, const QString& typed, const QString& kept);
