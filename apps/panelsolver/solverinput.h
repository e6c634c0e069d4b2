#pragma once

// The solver's input: flow cases, reference values, solver settings and the
// panel mesh, as the main program writes them into "wings.inp".

#include "apps/panelsolver/vec3.h"

#include <string>
#include <vector>

namespace panelsolver {

enum PanelType { kSurfaceQuad = 1, kSurfaceTriangle = 2, kWakeQuad = 10 };

struct InputPanel {
    int type = kSurfaceQuad;
    int nodes[4] = {0, 0, 0, 0};      // node numbers from 1; a triangle uses three
    int neighbours[4] = {0, 0, 0, 0}; // panel numbers from 1, 0 for none

    int cornerCount() const { return type == kSurfaceTriangle ? 3 : 4; }
    bool isWake() const { return type == kWakeQuad; }
};

struct SolverInput {
    double airspeed = 0;       // m/s
    double density = 1.225;    // kg/m3
    double pressure = 101325;  // Pa
    double mach = 0;           // 0: no compressibility correction
    std::vector<double> alpha; // angle of attack of each case, degrees
    std::vector<double> beta;  // sideslip of each case, degrees
    double span = 0;           // m, reference for the roll and yaw moments
    double mac = 0;            // m, reference for the pitching moment
    double surface = 0;        // m2, reference for every coefficient
    Vec3 origin;               // m, moment reference point
    int method = 0;            // 0: constant source/doublet
    double error = 1e-7;
    double collDist = 1e-7;    // m, depth of the collocation points
    double farField = 5;       // panel diameters beyond which a panel acts as a point
    int collCalc = 0;
    int velOrder = 2;          // 2: second order surface velocities, otherwise first
    bool writeResults = true;  // RESULTS 0 asks for no result file
    std::vector<Vec3> nodes;
    std::vector<InputPanel> panels;
};

// The largest node coordinate the solver takes, in the mesh's unit. A
// panel's area is the length of a cross product of two diagonals, whose
// square sums products of four coordinates: beyond some 1E76 it is not a
// finite number, and the panel would seem to have no area. A wing is some
// 1E1 long.
constexpr double kLargestCoordinate = 1e75;

// True when |v| is at most kLargestCoordinate (false for NaN).
bool Coordinate_In_Range(double v);

// Parses and checks the text of an input file. False, with a one-line reason
// that names the line where one applies, when the text is not a complete and
// valid input; `in` is then unspecified. Every line the solver reads values
// from holds as many as it reads, before any words (a number split in two
// is refused, not read as two values); numbers are written with a point; a
// count is refused before any list is made for it when the rest of the
// file cannot hold that many values; a list ends early where the file ends
// or a keyword begins a line. Lines end in a line feed, a carriage return
// and a line feed, or a carriage return alone. A count written otherwise
// than with digits alone ("6.93E2") is refused as not written as a whole
// number. A node or a panel the checks below refuse is told at its line.
bool Parse_Solver_Input(const std::string& text, SolverInput* in, std::string* why);

// Reads the file at `path` and parses it as above.
bool Read_Solver_Input(const std::string& path, SolverInput* in, std::string* why);

// The checks the parser applies to what it read: settings within what the
// solver supports, positive reference values, node coordinates within
// kLargestCoordinate, every panel naming nodes and neighbours that exist,
// no two panels with the same nodes (both are named), no node of the
// surface panels far outside the bulk of the others (a million times its
// size from its middle: a wing's coordinate written wrong), no surface
// quadrilateral whose corners are crossed (a bow tie: two of its opposite
// sides cross each other, as seen across the plane its corners span best),
// no surface panel without area (against the bulk's size), every wake
// panel leaving the two surface panels it names along a trailing-edge
// segment (Wake_Edge_Corner) that lies across the flow, and running
// downstream from it (its far end, the middle of its two other corners,
// behind the segment's middle along x), and no surface panel facing the
// other way from its neighbours (Turned_Panels; the first is named). The
// panel a refusal is about is told at its line by the parser. Exposed for
// inputs built in memory.
bool Check_Solver_Input(const SolverInput& in, std::string* why);

// The surface panels (indexes from 0, ascending) that face the other way
// from the rest of their piece of surface, judged across the edges they
// share: two neighbours that face the same way run along their shared edge
// in opposite directions. Nodes written at the same place count as one;
// wake panels and edges of more than two surface panels are left out, so
// that the trailing edge joins the upper and the lower surface as any other
// edge does. In each connected piece the fewer of the two ways are the
// turned panels (on a tie, those facing into what the piece encloses); a
// piece whose edges contradict each other is not judged. Empty for a mesh
// whose panels all face out, or all in. Linear in the panels. The panels
// must name nodes that exist (Check_Solver_Input looks at that first).
std::vector<int> Turned_Panels(const SolverInput& in);

// The corner of a wake panel where its trailing-edge segment begins: the
// segment runs from it to the next corner and is the edge the wake shares
// with the surface panels it leaves (its first two neighbours), each of its
// two nodes one of their corners or written at the same place. The first
// such edge in the order of the panel's line: corner 0 as the main program
// lists a wake, another where the same quadrilateral is listed from
// elsewhere (from its far end). -1 where no edge is shared. The wake's
// nodes and first two neighbours must exist, the neighbours be surface
// panels.
int Wake_Edge_Corner(const SolverInput& in, const InputPanel& wake);

} // namespace panelsolver
