#pragma once

// The panel mesh of the whole canopy (both halves) for the outside panel
// solver: a grid of spanwise rows by chordwise stations, quadrilateral
// surface panels with their neighbours, and one row of wake panels leaving
// the trailing edge.
//
// Rows run from the tip of the mirrored half over the centre to the other
// tip; stations run from the trailing edge (airfoil point 0) over the upper
// side round the nose and back along the lower side; each strip of panels
// closes from the last station back to station 0 across the trailing edge.
// Numbers are 1-based, with J the last station and R the last row:
//   surface node (row i, station j)   i (J+1) + j + 1
//   wake node of row i                S + 1 + i,  S = (R+1)(J+1)
//   surface panel (strip i, station j) i (J+1) + j + 1
//   wake panel of strip i             R (J+1) + i + 1
// Node coordinates are in metres in the solver's frame: the grid's x and y,
// and its z negated (the canopy's upper side lies toward smaller z).

#include "core/meshstations.h"

#include <QList>
#include <QString>
#include <QVector3D>

class ParaStruct;

struct NodeInfo {
    int id = 0;         // 1-based node number
    int chordIndex = 0; // station j
    int rowIndex = 0;   // row i
    float x = 0;
    float y = 0;
    float z = 0;
};

// One panel; a triangle (type 2) uses the first three entries of each array.
struct PanelInfo {
    int id = 0;   // 1-based panel number
    int type = 0; // 1 surface quadrilateral, 10 wake panel, 2 triangle
    int nodes[4]{};
    int neighbours[4]{}; // panel numbers, 0 where there is none
};

// The mesh of one run, a value built from the design (which it never
// writes): the node grid, rows 0 .. R of stations 0 .. J in metres in the
// design's frame, and the solver's node and panel lists made from it.
struct WingMeshData {
    int R = -1; // last grid row (-1: no rows)
    int J = -1; // last station of a row
    QList<QVector3D> grid; // row by row, (R + 1) x (J + 1) points
    QList<NodeInfo> nodes;
    QList<PanelInfo> panels;
    int panelCounter = 0; // number of the last panel appended

    // Point j of grid row i.
    const QVector3D& at(int i, int j) const { return grid.at(i * (J + 1) + j); }
    QVector3D& at(int i, int j) { return grid[i * (J + 1) + j]; }
};

constexpr int kMeshRows = 650;    // rows a mesh may have
constexpr int kMeshStations = 50; // stations a grid row may have
constexpr int kWakeChords = 3;    // wake length in mean chords

// The grid rows of the chosen model: one per rib (smooth), or four per cell
// from the inflated grid; 0 for a design whose ribs the tables cannot hold.
int Mesh_Row_Count(const ParaStruct* design, bool smooth);

// A rib of the mesh whose section crosses itself, and where: x along its
// chord, 0 at the nose and 1 at the trailing edge.
struct CrossingSection {
    int rib = 0;
    double x = 0;
};
// The ribs of the mesh (firstRib .. lastRib) whose section crosses or
// touches itself (selfcrossing.h), in order.
QList<CrossingSection> Crossing_Rib_Sections(const ParaStruct* design);

// Why the design cannot be meshed with these stations (empty when it can):
// station indexes outside the airfoil, a station count a row cannot hold or
// too few for a section, a rib count beyond the tables, no span or area, a
// reference value that is not a finite number, a rib whose section crosses
// itself (Crossing_Rib_Sections: its lift would mean nothing; named). Looked
// at before the mesh is built; the points of the mesh are the mesh's own
// (Wing_Mesh_Problem).
QString Mesh_Input_Problem(const ParaStruct* design, bool smooth, int J, const int* stations);

// Why a mesh built from an acceptable input cannot be solved (empty when it
// can): a grid point or a wake node that is not a finite number, the first
// such by row, its grid points before its wake node.
QString Wing_Mesh_Problem(const WingMeshData& mesh);

// A grid of the model's rows (Mesh_Row_Count) for stations 0 .. J into
// *mesh, each row filled with stations 0 .. J; returns R, the last row (-1
// for none): one row per rib (smooth), or four rows per cell from the
// inflated grid.
int Fill_3D_SmoothModel(const ParaStruct* design, int J, const int* stations, WingMeshData* mesh);
int Fill_3D_Inflated(const ParaStruct* design, int J, const int* stations, WingMeshData* mesh);

// Grid row r, stations J down to 0, from sub-row k of cell c of the
// inflated grid: x and z times scale, y times scale x yFactor. A row beyond
// the grid, a sub-row, cell, station count or station beyond the tables
// writes nothing.
void OneArc(const ParaStruct* design, int J, const int* stations, double scale, int r, int k, int c, double yFactor,
            WingMeshData* mesh);

// Number of the surface node at station j of row i.
int setNode(int J, int j, int i);

// The surface nodes of the grid's rows 0 .. R, and the wake node of each.
void CreateNodeList(int R, int J, WingMeshData* mesh);
void CreateWakeNodeList(const ParaStruct* design, int R, int J, int S, WingMeshData* mesh);
// Three mean chords behind the trailing edge of grid row `row`, straight
// downstream (along x); design frame, metres.
QVector3D WakeNode(const ParaStruct* design, const WingMeshData& mesh, int row);
void CreateSurfPanels(int R, int J, int S, WingMeshData* mesh);
void CreateWakePanels(int R, int J, int S, int N, WingMeshData* mesh);

// Neighbour look-ups of the panel grid (stations 0 .. J, strips 0 .. R - 1).
bool InRectangle(int x, int y, int x0, int x1, int y0, int y1);
// The number of surface panel (strip i, station j), 0 outside the grid;
// the four neighbour look-ups are this one under the name of the side they
// look to.
int getSurfPanel(int J, int R, int j, int i);
int TopNeighbour(int J, int R, int j, int i);
int BottomNeighbour(int J, int R, int j, int i);
int LeftNeighbour(int J, int R, int S, int j, int i);
int RightNeighbour(int J, int R, int S, int j, int i);
// The panels beside surface panel (strip i, station j), in the order
// station j - 1, strip i + 1, station j + 1, strip i - 1; those outside the
// grid are left out and the rest of out[] is 0. No wrap across the trailing
// edge.
void fillNeighbour(int J, int R, int S, int j, int i, int out[4]);

// Triangles closing the wing tips (type 2), not part of a solver run's mesh.
// SetupSidePanels fills the triangle of tip row c: for c > 0 the nodes at
// stations 0, J and 1 of row c beside the panels of strip c - 1 at stations
// J, 1 and 0; for c = 0 nodes and neighbours (1, 2, J + 1). side is not
// used. CreateSidePanels appends the triangles of rows 0 and R with the next
// panel numbers.
void SetupSidePanels(int J, int side, int c, PanelInfo* panel);
void CreateSidePanels(int R, int J, WingMeshData* mesh);

// The whole mesh of one run into *mesh: grid rows from the chosen model,
// surface and wake nodes, surface and wake panels. Returns R. The caller
// checks the input with Mesh_Input_Problem first and the mesh it gets with
// Wing_Mesh_Problem.
int Build_Wing_Mesh(const ParaStruct* design, bool smooth, int J, const int* stations, WingMeshData* mesh);

// The mesh of one run, checked: built only for an input Mesh_Input_Problem
// accepts, and handed out only when Wing_Mesh_Problem finds nothing in it;
// otherwise false with the reason.
bool Checked_Wing_Mesh(const ParaStruct* design, bool smooth, int J, const int* stations, WingMeshData* mesh,
                       QString* problem);
