/*
 * Builds the panel mesh of the canopy that the solver takes, and refuses designs it cannot mesh. A
 * grid of rows by chordwise stations is filled from the 3D rib curves (smooth model) or from the
 * inflated cells' arcs, the left half drawn from the same curves with y negated. CreateNodeList
 * then numbers the grid points row by row from 1, CreateWakeNodeList adds one wake point per row,
 * and the surface and wake panels are built from those numbers. Checked_Wing_Mesh runs
 * Mesh_Input_Problem before Build_Wing_Mesh and Wing_Mesh_Problem after it, and empties the mesh
 * on any problem.
 */
#include "aero/apamemesh.h"

#include "core/parastruct.h"
#include "core/selfcrossing.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Drawing units (half span = 1000) to metres.
double meshScale(const ParaStruct* d)
{
    // Example: a dxfScale of 5 turns 1000 drawing units into 5 m.
    return 0.001 * d->dxfScale;
}

// Grid row r from one curve of 1000 points, stations J down to 0.
void fillRow(WingMeshData* mesh, int r, const QVector3D* curve, double s, double yFactor, int J, const int* stations)
{
    // Station j takes the curve point stations[j], scaled, with y multiplied by yFactor; -1 draws
    // the left half from the right half's curves.
    for (int j = J; j >= 0; --j) {
        const QVector3D& p = curve[stations[j]];
        mesh->at(r, j) = QVector3D(float(p.x() * s), float(yFactor * p.y() * s), float(p.z() * s));
    }
}

// An empty grid of `rows` rows for stations 0 .. J; none for stations a
// row cannot hold or ribs beyond the tables.
void sizeGrid(const ParaStruct* d, int rows, int J, const int* stations, WingMeshData* mesh)
{
    // Rows and stations must fit the fixed tables, and firstRib may only be 0 or 1.
    bool fits = J >= 0 && J < kMeshStations && d->firstRib >= 0 && d->firstRib <= 1 && d->lastRib >= 1
                && d->lastRib < kRibSlots && rows > 0 && rows <= kMeshRows;
    for (int j = 0; fits && j <= J; ++j)
        fits = stations[j] >= 0 && stations[j] < kAirfoilPoints;
    // R is the last row index; -1 marks a grid that does not fit, and the fill functions then
    // return at once.
    mesh->R = fits ? rows - 1 : -1;
    mesh->J = J;
    mesh->grid = QList<QVector3D>(fits ? qsizetype(rows) * (J + 1) : 0);
}

bool finite(const QVector3D& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// The ribs, runs of three or more in a row as "3 to 17".
QString ribsText(const QList<int>& ribs)
{
    QStringList parts;
    for (qsizetype i = 0; i < ribs.size();) {
        // j walks to the end of the run of consecutive ribs that starts at i.
        qsizetype j = i;
        while (j + 1 < ribs.size() && ribs.at(j + 1) == ribs.at(j) + 1)
            ++j;
        // Three or more in a row are joined: ribs 3, 4, 5, 6, 9, 11, 12 give "3 to 6, 9, 11 and
        // 12"; two in a row stay apart.
        if (j - i >= 2) {
            parts << QStringLiteral("%1 to %2").arg(ribs.at(i)).arg(ribs.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(ribs.at(k));
        }
        i = j + 1;
    }
    if (parts.size() == 1)
        return parts.first();
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

QString crossingText(const QList<CrossingSection>& crossing)
{
    QList<int> ribs;
    for (const CrossingSection& c : crossing)
        ribs << c.rib;
    const CrossingSection& first = crossing.first();
    // The first crossing stands for all, its place as a whole percent of the chord: 0.347 gives
    // "35".
    const QString where = QString::number(100 * first.x, 'f', 0);
    if (crossing.size() == 1)
        return QStringLiteral("The section of rib %1 crosses itself at %2 % of its chord: it encloses no airfoil, and "
                              "a lift solved with it would mean nothing. The analysis does not run; mend the airfoil "
                              "the rib is made from (Edit > Airfoils: import, morph) and run it again.")
            .arg(first.rib)
            .arg(where);
    return QStringLiteral("The sections of ribs %1 cross themselves (rib %2 at %3 % of its chord): they enclose no "
                          "airfoil, and a lift solved with them would mean nothing. The analysis does not run; mend "
                          "the airfoils the ribs are made from (Edit > Airfoils: import, morph) and run it again.")
        .arg(ribsText(ribs))
        .arg(first.rib)
        .arg(where);
}

} // namespace

int setNode(int J, int j, int i)
{
    // Node numbers start at 1 and run row by row: with J = 9, station 3 of row 2 is 3 + 2 * 10 + 1
    // = 24.
    return j + i * (J + 1) + 1;
}

void OneArc(const ParaStruct* d, int J, const int* stations, double scale, int r, int k, int c, double yFactor,
            WingMeshData* mesh)
{
    // A row beyond the grid, a sub-row, cell or station beyond the tables
    // writes nothing.
    if (r < 0 || r > mesh->R || J != mesh->J || k < 0 || k >= int(std::size(d->inflatedGrid)) || c < 0
        || c >= int(std::size(d->inflatedGrid[0])) || J < 0 || J >= kMeshStations)
        return;
    // Every station is checked before anything is written, so a bad one leaves the row as it was.
    for (int j = 0; j <= J; ++j) {
        if (stations[j] < 0 || stations[j] >= kAirfoilPoints)
            return;
    }
    fillRow(mesh, r, d->inflatedGrid[k][c], scale, yFactor, J, stations);
}

int Mesh_Row_Count(const ParaStruct* d, bool smooth)
{
    const int f = d->firstRib;
    const int Rp = d->lastRib;
    if (f < 0 || f > 1 || Rp < 1 || Rp >= kRibSlots)
        return 0;
    // Example with lastRib 5: the smooth model has 11 rows when firstRib is 0 and 10 when it is 1;
    // the inflated one has 41 and 37.
    return smooth ? 2 * Rp + 1 - f : 8 * Rp + 1 - 4 * f;
}

QList<CrossingSection> Crossing_Rib_Sections(const ParaStruct* d)
{
    QList<CrossingSection> found;
    if (!d || d->firstRib < 0 || d->lastRib >= kRibSlots)
        return found;
    for (int r = d->firstRib; r <= d->lastRib; ++r) {
        const QPolygonF& section = d->ribAirfoils[r];
        const SelfCrossing met = Polyline_Self_Crossing(section, true);
        if (!met.found())
            continue;
        // Along the chord from the point nearest the nose (least x) to the
        // trailing edge, where the contour begins.
        double nose = section.first().x();
        for (const QPointF& p : section)
            nose = std::min(nose, p.x());
        // Chord from the trailing-edge start to the nose; a section with no length reports 0 % and
        // no division takes place.
        const double chord = section.first().x() - nose;
        found.append({r, chord > 0 ? (met.at.x() - nose) / chord : 0.0});
    }
    return found;
}

QString Mesh_Input_Problem(const ParaStruct* d, bool smooth, int J, const int* stations)
{
    if (!d || !stations)
        return QStringLiteral("There is no design to mesh.");
    // Fewer stations than the station law ever gives: a section of a few
    // panels is no airfoil.
    if (J < 6 || J >= kMeshStations)
        return QStringLiteral("The mesh needs 7 to %1 chordwise stations; the design has %2.")
            .arg(kMeshStations)
            .arg(J + 1);
    for (int j = 0; j <= J; ++j) {
        if (stations[j] < 0 || stations[j] >= kAirfoilPoints)
            return QStringLiteral("Chordwise station %1 lies outside the airfoil (point %2).").arg(j).arg(stations[j]);
    }
    // Written as !(x > 0) so that a NaN span or area is refused here too.
    if (!(d->span > 0) || !(d->flatArea > 0))
        return QStringLiteral("The wing has no span or no area to mesh.");
    const int rows = Mesh_Row_Count(d, smooth);
    if (rows == 0)
        return QStringLiteral("The wing's cells cannot be meshed (%1 ribs per half).").arg(d->lastRib);
    if (rows > kMeshRows)
        return QStringLiteral("The mesh would need %1 rows; it holds %2.").arg(rows).arg(kMeshRows);
    // A section that crosses itself encloses no airfoil: the solver would
    // give a lift all the same, and it would mean nothing.
    const QList<CrossingSection> crossing = Crossing_Rib_Sections(d);
    if (!crossing.isEmpty())
        return crossingText(crossing);
    // The solver reads "nan" as a coordinate and solves garbage, or stops
    // after minutes: every number of its input is looked at before it runs.
    const double wake = kWakeChords * (d->flatArea / d->span);
    // Infinity passes the checks above; the wake length and the scale are computed here so that an
    // overflowing ratio or dxfScale is caught too.
    if (!std::isfinite(d->span) || !std::isfinite(d->flatArea) || !std::isfinite(wake)
        || !std::isfinite(meshScale(d)))
        return QStringLiteral("The wing's span (%1 m) or flat area (%2 m2) is not a finite number: the design "
                              "cannot be solved.")
            .arg(d->span)
            .arg(d->flatArea);
    return QString();
}

QString Wing_Mesh_Problem(const WingMeshData& mesh)
{
    const int R = mesh.R, J = mesh.J;
    // S counts the surface nodes, so the wake node of row i sits at list index S + i.
    const int S = (R + 1) * (J + 1);
    for (int i = 0; i <= R; ++i) {
        // The grid is checked first, and the message gives rows counted from 1 and stations by
        // index.
        for (int j = 0; j <= J; ++j)
            if (!finite(mesh.at(i, j)))
                return QStringLiteral("The canopy has a point that is not a finite number (mesh row %1 of %2, "
                                      "station %3): the design cannot be solved.")
                    .arg(i + 1)
                    .arg(R + 1)
                    .arg(j);
        const qsizetype w = S + i;
        if (w < mesh.nodes.size()) {
            const NodeInfo& n = mesh.nodes.at(w);
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
                return QStringLiteral("The wake behind mesh row %1 of %2 ends at a point that is not a finite "
                                      "number: the design cannot be solved.")
                    .arg(i + 1)
                    .arg(R + 1);
        }
    }
    return QString();
}

int Fill_3D_SmoothModel(const ParaStruct* d, int J, const int* stations, WingMeshData* mesh)
{
    const int Rp = d->lastRib;
    const int f = d->firstRib;
    // Rows run from the left tip through the centre to the right tip: ribs lastRib down to
    // firstRib with y negated, then 1 up to lastRib. With firstRib 1, rib 1 appears at -y and +y
    // with the centre cell between; with 0, rib 0 is the single middle row.
    sizeGrid(d, 2 * Rp + 1 - f, J, stations, mesh);
    if (mesh->R < 0)
        return -1;
    const double s = meshScale(d);
    int r = -1;
    for (int q = Rp; q >= f; --q)
        fillRow(mesh, ++r, d->ribCurves3D[q], s, -1.0, J, stations);
    for (int q = 1; q <= Rp; ++q)
        fillRow(mesh, ++r, d->ribCurves3D[q], s, 1.0, J, stations);
    // r ends on the last row written, which equals mesh->R.
    return r;
}

int Fill_3D_Inflated(const ParaStruct* d, int J, const int* stations, WingMeshData* mesh)
{
    // f is 1 for an odd number of cells.
    const int f = d->cells % 2;
    const int Rp = d->lastRib;
    sizeGrid(d, 8 * Rp + 1 - 4 * f, J, stations, mesh);
    if (mesh->R < 0)
        return -1;
    int r = -1;
    const double s = meshScale(d);
    // row writes the next grid row from sub-row k of cell c; when OneArc writes nothing, r still
    // counts the row.
    auto row = [&](int k, int c, double g) { OneArc(d, J, stations, s, ++r, k, c, g, mesh); };

    // Only the even sub-rows are used: every cell gives four panel strips, and
    // a rib row shared by two cells is written once.
    for (int c = Rp - 1; c >= 0; --c) {
        for (int k = 8; k >= 2; k -= 2)
            row(k, c, -1.0);
        // With an odd cell count, cell 0 is written whole on the left half, its sub-row 0
        // included, and the right half starts at cell 1.
        if (c == 0 && f == 1)
            row(0, c, -1.0);
    }
    for (int c = f; c <= Rp - 1; ++c) {
        // With an even cell count, sub-row 0 of cell 0 is the centre row, written once here after
        // the left half's 4 * lastRib rows: lastRib 3 gives 12 + 13 = 25 rows.
        const int firstK = (f == 0 && c == 0) ? 0 : 2;
        for (int k = firstK; k <= 8; k += 2)
            row(k, c, 1.0);
    }
    return r;
}

void CreateNodeList(int R, int J, WingMeshData* mesh)
{
    for (int i = 0; i <= R; ++i) {
        for (int j = 0; j <= J; ++j) {
            const QVector3D& g = mesh->at(i, j);
            // z is stored negated in the node list; the grid keeps the canopy's own sign.
            mesh->nodes.append(NodeInfo{setNode(J, j, i), j, i, g.x(), g.y(), -g.z()});
        }
    }
}

QVector3D WakeNode(const ParaStruct* d, const WingMeshData& mesh, int row)
{
    // Straight downstream rather than along the bisector of the trailing
    // edge: on a billowed trailing edge the bisector swings from one row to
    // the next, and wake strips drawn along it cross each other. Along the
    // flow every wake panel is a flat parallelogram.
    const QVector3D& T = mesh.at(row, 0);
    // The wake reaches kWakeChords mean chords (area over span) behind the point at station 0.
    const double length = kWakeChords * (d->flatArea / d->span);
    return QVector3D(float(T.x() + length), T.y(), T.z());
}

void CreateWakeNodeList(const ParaStruct* d, int R, int J, int S, WingMeshData* mesh)
{
    for (int i = 0; i <= R; ++i) {
        const QVector3D W = WakeNode(d, *mesh, i);
        // Wake nodes follow the S surface nodes: row i's is number S + 1 + i, with chord index J.
        mesh->nodes.append(NodeInfo{S + 1 + i, J, i, W.x(), W.y(), -W.z()});
    }
}

bool InRectangle(int x, int y, int x0, int x1, int y0, int y1)
{
    return is_between(x0, x1, x) && is_between(y0, y1, y);
}

int getSurfPanel(int J, int R, int j, int i)
{
    // Panels are numbered like the node at their first corner.
    return InRectangle(j, i, 0, J, 0, R - 1) ? setNode(J, j, i) : 0;
}

int TopNeighbour(int J, int R, int j, int i)
{
    return getSurfPanel(J, R, j, i);
}

int BottomNeighbour(int J, int R, int j, int i)
{
    return getSurfPanel(J, R, j, i);
}

int LeftNeighbour(int J, int R, int /*S*/, int j, int i)
{
    return getSurfPanel(J, R, j, i);
}

int RightNeighbour(int J, int R, int /*S*/, int j, int i)
{
    return getSurfPanel(J, R, j, i);
}

void fillNeighbour(int J, int R, int S, int j, int i, int out[4])
{
    // The candidates are taken left, top, right, bottom; those getSurfPanel returns 0 for are
    // dropped, and the rest move to the front with zeros after them.
    const int candidates[4] = {LeftNeighbour(J, R, S, j - 1, i), TopNeighbour(J, R, j, i + 1),
                               RightNeighbour(J, R, S, j + 1, i), BottomNeighbour(J, R, j, i - 1)};
    int n = 0;
    for (int c : candidates) {
        if (c != 0)
            out[n++] = c;
    }
    while (n < 4)
        out[n++] = 0;
}

void CreateSurfPanels(int R, int J, int S, WingMeshData* mesh)
{
    // Each node below the last row starts one panel, and ids are handed out in the same row-major
    // order as node numbers, the numbering getSurfPanel assumes for neighbours.
    for (int k = 0; k < S && k < mesh->nodes.size(); ++k) {
        const NodeInfo& node = mesh->nodes.at(k);
        const int i = node.rowIndex;
        const int j = node.chordIndex;
        if (i >= R)
            continue;
        PanelInfo p;
        p.id = ++mesh->panelCounter;
        p.type = 1;
        const int next = j < J ? j + 1 : 0; // the last panel closes across the trailing edge
        // Corners go (j, i), (j, i+1), (next, i+1), (next, i): with J = 9, the panel at station 9
        // of row 0 uses nodes 10, 20, 11 and 1.
        p.nodes[0] = setNode(J, j, i);
        p.nodes[1] = setNode(J, j, i + 1);
        p.nodes[2] = setNode(J, next, i + 1);
        p.nodes[3] = setNode(J, next, i);
        fillNeighbour(J, R, S, j, i, p.neighbours);
        mesh->panels.append(p);
    }
}

void SetupSidePanels(int J, int /*side*/, int c, PanelInfo* panel)
{
    // Type 2 is the one panelLine writes with the triangle line.
    panel->type = 2;
    if (c > 0) {
        // The tip row's nodes at stations 0, J and 1, beside the panels of
        // the last strip at stations J, 1 and 0.
        const int row = c * (J + 1);
        const int strip = (c - 1) * (J + 1);
        const int nodes[3] = {row + 1, row + J + 1, row + 2};
        const int neighbours[3] = {strip + J + 1, strip + 2, strip + 1};
        std::copy(nodes, nodes + 3, panel->nodes);
        std::copy(neighbours, neighbours + 3, panel->neighbours);
    } else {
        const int first[3] = {1, 2, J + 1};
        std::copy(first, first + 3, panel->nodes);
        std::copy(first, first + 3, panel->neighbours);
    }
    panel->nodes[3] = panel->neighbours[3] = 0;
}

void CreateSidePanels(int R, int J, WingMeshData* mesh)
{
    PanelInfo first;
    // Ids continue from the panel counter: one triangle for row 0, one for row R.
    first.id = ++mesh->panelCounter;
    SetupSidePanels(J, 0, 0, &first);
    mesh->panels.append(first);
    PanelInfo last;
    last.id = ++mesh->panelCounter;
    SetupSidePanels(J, 0, R, &last);
    mesh->panels.append(last);
}

void CreateWakePanels(int R, int J, int S, int N, WingMeshData* mesh)
{
    // Wake nodes sit at indices S to N - 1, one per row; the last has no next row, so k stops at N
    // - 2 and R wake panels are made.
    for (int k = S; k <= N - 2 && k < mesh->nodes.size(); ++k) {
        const int i = mesh->nodes.at(k).rowIndex;
        PanelInfo p;
        p.id = ++mesh->panelCounter;
        p.type = 10;
        // The wake panel spans the trailing-edge nodes of rows i+1 and i and the wake nodes of
        // rows i and i+1; its neighbours are row i's surface panels at stations 0 and J, either
        // side of the trailing edge.
        p.nodes[0] = setNode(J, 0, i + 1);
        p.nodes[1] = setNode(J, 0, i);
        p.nodes[2] = S + 1 + i;
        p.nodes[3] = S + 2 + i;
        p.neighbours[0] = setNode(J, 0, i);
        p.neighbours[1] = setNode(J, J, i);
        mesh->panels.append(p);
    }
    Q_UNUSED(R);
}

int Build_Wing_Mesh(const ParaStruct* d, bool smooth, int J, const int* stations, WingMeshData* mesh)
{
    *mesh = WingMeshData();
    // R is -1 when the grid could not be sized; S is then 0 and the steps below add nothing.
    const int R = smooth ? Fill_3D_SmoothModel(d, J, stations, mesh) : Fill_3D_Inflated(d, J, stations, mesh);
    const int S = (R + 1) * (J + 1);
    CreateNodeList(R, J, mesh);
    CreateWakeNodeList(d, R, J, S, mesh);
    // N counts surface and wake nodes, S + R + 1.
    const int N = int(mesh->nodes.size());
    CreateSurfPanels(R, J, S, mesh);
    CreateWakePanels(R, J, S, N, mesh);
    return R;
}

bool Checked_Wing_Mesh(const ParaStruct* d, bool smooth, int J, const int* stations, WingMeshData* mesh,
                       QString* problem)
{
    QString why = Mesh_Input_Problem(d, smooth, J, stations);
    if (why.isEmpty()) {
        // The build runs only after the inputs pass; its points are then checked for numbers that
        // are not finite.
        Build_Wing_Mesh(d, smooth, J, stations, mesh);
        why = Wing_Mesh_Problem(*mesh);
    }
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        *mesh = WingMeshData();
    return why.isEmpty();
}
