#pragma once

// The recompute pipeline: brings every derived member of the design record up
// to date after an edit. The wing outline, the rib airfoils, the foil pairs
// and the line attachment indexes are member functions of ParaStruct
// (declared in parastruct.h, defined in calcul3d.cpp).

#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class ParaStruct;

// What one run of the recompute takes besides the design.
struct RecomputeParams {
    // The twist the wing is built with, in degrees; the design's own
    // (maxTwistAngle) when empty. The structure editors lay their ribs flat
    // from a wing built without twist, while the design keeps the twist the
    // user set.
    std::optional<double> twist;
};

// Runs the fifteen steps of the recompute, always in this order:
//  1 WingTipGeometrySetup      9 Space_Canopy_Flat
//  2 Ribs_VirtualLineInd      10 Space_Canopy_Inflated
//  3 CalculateResLines        11 Generate_All_Diagonals
//  4 Create_FoilPairList      12 Refresh_Cross_Port_Offsets
//  5 Calculate_meta_Center    13 SetPUPDW
//  6 Calculate_Areas_Aspects  14 Fill_Airfoil_Arclen
//  7 Setup_Wing_Airfoils      15 Place_Line_Plan
//  8 Create_Space_Canopy
// Steps 2 to 4 use the rib airfoils of the previous run; step 7 renews them.
// Steps 1 and 8 read the twist. Right after step 1 the run derives the
// pilot's place in metres from his displacement and the centre chord, and
// the hanging point (Set_VHanging). Step 15 comes last: the lines hang from
// everything the others compute. Before it the run also derives, from what
// step 14 leaves, the brake lines' relax lengths and the chordwise stations
// of the solver mesh (f_CreateIndJ, core/meshstations.h).
// Problems are reported at most once per run through the user notifier.
// A run whose pipeline lacks a step of a later subsystem (see below) throws
// MissingRecomputeStep before any step runs.
void Refresh_Calculations(ParaStruct* design);
void Refresh_Calculations(ParaStruct* design, const RecomputeParams& params);

// The chord of the centre rib in metres that step 1 gives the design,
// computed without changing it: a record read from a file holds the outline
// its writer computed (the outline of the stored chords where step 1 would
// leave them: no rib airfoil yet).
double Outline_Centre_Chord(const ParaStruct& design);

// The tables of the 3-D wing, built from the outline, the airfoils and the
// twist: the rib curves and the cloth and pattern oversizes (step 8), the
// flat and inflated cell grids (steps 9 and 10) and the ribs' arc lengths
// (step 14). Gives the record the design's values while it keeps these
// tables of its own: a record holding another wing than the design's (the
// structure editors' wing built without twist) takes the design's edits
// without a recompute and without copying a table.
void Assign_Keeping_Wing(ParaStruct* record, const ParaStruct& design);

// Gives up the record's tables of the 3-D wing; they read as zeros after. A
// record kept only to compare inputs with (a draft's base) then holds no
// share of the design's tables, which the design's next recompute would
// have to copy before writing them.
void Drop_Wing(ParaStruct* record);

// Steps 11 and 12 belong to the internal structure, step 15 to the
// suspension lines, which the core does not link: each is a hook, a plain
// function on the design record, that the start-up installs
// (Install_Recompute_Hooks, shell/model/installhooks.h) together with the
// rear range service below.
enum class RecomputeHook {
    Diagonals,        // step 11: Generate_All_Diagonals
    CrossPortOffsets, // step 12: Refresh_Cross_Port_Offsets
    LinePlan,         // step 15: Place_Line_Plan
};
using RecomputeStep = void (*)(ParaStruct*);

// Installs (or, with nullptr, removes) the function of one hook; returns the
// one it replaces.
RecomputeStep Set_Recompute_Hook(RecomputeHook hook, RecomputeStep step);
RecomputeStep Recompute_Hook(RecomputeHook hook);

// A recompute without a step would leave that part of the design as it
// was, saved and exported without a word: it is refused instead. The
// message names what is missing.
class MissingRecomputeStep : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// What is not installed: the hooked steps by the names the trace gives
// them, the rear range service as Rear_Range; empty while the pipeline is
// whole.
QStringList Missing_Recompute_Steps();

// The one service of a later subsystem the canopy code calls: the rear
// mini-rib index range of a rib (the airfoil library's mini-rib unfolding),
// which the inflated grid uses for cells with a rear mini-rib. Installed at
// start-up with the hooks; a recompute refuses to run without it. Called
// outside a recompute before it is installed, a rib has no rear range and
// the grid keeps its default (0, 1000).
using RearRangeService = void (*)(const ParaStruct* design, int rib, int* first, int* last);
RearRangeService Set_Rear_Range_Service(RearRangeService service);
void Rear_Range(const ParaStruct* design, int rib, int* first, int* last);

// Optional observer of the pipeline: called with each step's name just
// before the step runs. Returns the observer it replaces; an empty function
// removes it.
using RecomputeTrace = std::function<void(const char* step)>;
RecomputeTrace Set_Recompute_Trace(RecomputeTrace trace);

// Tilt of a rib for its plane in the 3-D wing and for unfolding, in
// radians: -atan(ribAngle / 2) when the design tilts its ribs (ribTilt > 0),
// 0 for the last rib, for untilted designs and for slots outside the tables.
double f_slashangle(const ParaStruct* design, int rib);
