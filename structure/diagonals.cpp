/*
 * Turns the two diagonal tables into the design's list of diagonal records and keeps the diagonal
 * index tables consistent. Diagonal_Plan decides, row by row, which connected rows start a
 * diagonal and which later row of the opposite extreme height ends it. readTable turns each built
 * entry into a record with its line indexes and its two 3-D edge lines. Unfold_One_Diagonal then
 * flattens those lines into two 2-D edges. Generate_All_Diagonals runs these steps in that order
 * and finishes by renewing the cross-port model.
 */
#include "structure/diagonals.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/crossports.h"
#include "structure/holefun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Heights in percent that mark a bottom or a top end; Diagonal_Plan starts diagonals only at these
// two values.
constexpr int kBottom = 0;
constexpr int kTop = 100;
constexpr int kStartIndex = 10; // diagonal ends keep this far from the trailing edge and the nose

bool validPoint(int i)
{
    // create_listup and create_listdw drop any index this rejects, so a range running past the rib
    // curve just gives a shorter list.
    return i >= 0 && i < kAirfoilPoints;
}

// The edge lines of a record from rib 1's own pair list.
void edgeLines(const ParaStruct* d, const QList<Par12>& ribOnePairs, DiagonalData* D);

bool usableRib(const ParaStruct* d, int rib)
{
    // Accepts max(firstRib, 0) through min(lastRib, kRibSlots) - 1; for example, firstRib 1 and
    // lastRib 18 accept ribs 1 .. 17 when kRibSlots is at least 18.
    return rib >= std::max(d->firstRib, 0) && rib < std::min(d->lastRib, kRibSlots);
}

// The diagonals one table builds.
QList<DiagonalData> readTable(const ParaStruct* d, const DiagonalRow* T, const QList<Par12>& ribOnePairs)
{
    QList<DiagonalData> diagonals;
    // Only plan entries marked built become records, kept in the plan's row order; the reasons of
    // the other entries are dropped here.
    for (const DiagonalPlanEntry& e : Diagonal_Plan(d, T)) {
        if (!e.built)
            continue;
        DiagonalData rec;
        rec.first.rib = e.start.rib;
        rec.first.heightPercent = e.start.heightPercent;
        rec.second.rib = e.end.rib;
        rec.second.heightPercent = e.end.heightPercent;
        // A bottom end (height 0) takes its eight line indexes from its rib's column of
        // diagIndexTableA; a top end takes the same eight diagRowIndexA values whatever its rib.
        for (DiagonalEnd* end : {&rec.first, &rec.second}) {
            for (int k = 0; k < 8; ++k)
                end->lineIndex[k] = end->heightPercent == kBottom ? d->diagIndexTableA[k][end->rib]
                                                                  : d->diagRowIndexA[k];
        }
        edgeLines(d, ribOnePairs, &rec);
        diagonals.append(rec);
    }
    return diagonals;
}

} // namespace

QList<DiagonalPlanEntry> Diagonal_Plan(const ParaStruct* d, const DiagonalRow* T)
{
    QList<DiagonalPlanEntry> plan;
    // Example: lastRib 18 with kStructSlots above it gives last 17, so starts may lie on rows up
    // to 15 and partners on rows up to 16.
    const int last = std::min(d->lastRib, kStructSlots) - 1;
    const int firstStart = std::max(d->firstRib, 0);
    const int lastStart = last - 2;
    const int lastPartner = last - 1;
    // Row lastRib itself is visited so that it is listed with a reason; rows without connectNext
    // are left out of the plan entirely.
    for (int r = 0; r <= std::min(d->lastRib, kStructSlots - 1); ++r) {
        const DiagonalRow& row = T[r];
        if (!row.connectNext)
            continue;
        DiagonalPlanEntry e;
        e.row = r;
        e.start.rib = row.rib;
        e.start.heightPercent = row.heightPercent;
        const bool extreme = row.heightPercent == kBottom || row.heightPercent == kTop;
        // The checks run in this order, and the first one that fails sets the reason, so a row
        // before firstRib reports that even when its height is also not an extreme.
        if (r < firstStart) {
            e.reason = QStringLiteral("diagonals start from rib %1 on").arg(firstStart);
        } else if (r > lastStart) {
            e.reason = QStringLiteral("no diagonal starts from rib %1 outwards").arg(lastStart + 1);
        } else if (!extreme) {
            e.reason = QStringLiteral("a diagonal starts at 0 or 100 %, not at %1 %").arg(row.heightPercent);
        } else if (!usableRib(d, row.rib)) {
            e.reason = QStringLiteral("the table's rib numbers are not stored yet (OK stores them)");
        } else {
            const int other = row.heightPercent == kBottom ? kTop : kBottom;
            // The partner is the first later row that has the opposite extreme height and a usable
            // rib; it does not need connectNext, and the break ignores any later candidate.
            for (int j = r + 1; j <= lastPartner; ++j) {
                if (T[j].heightPercent == other && usableRib(d, T[j].rib)) {
                    e.built = true;
                    e.end.rib = T[j].rib;
                    e.end.heightPercent = T[j].heightPercent;
                    break;
                }
            }
            if (!e.built)
                e.reason = QStringLiteral("no rib up to %1 at %2 % to end on").arg(lastPartner).arg(other);
        }
        plan.append(e);
    }
    return plan;
}

// Only noseIndex[1] is read, so every rib shares rib 1's range; for example, a nose index of 500
// gives 10 and 490.
void Diag_Start_Indexes(const ParaStruct* d, int* first, int* last)
{
    *first = kStartIndex;
    *last = d->noseIndex[1] - kStartIndex;
}

void init_Diag_StartIndex(ParaStruct* d)
{
    Diag_Start_Indexes(d, &d->diagStartIndexA, &d->diagStartIndexB);
}

void Set_All_DiagBottomWidth(ParaStruct* d)
{
    // std::lround rounds halves away from zero, so a product of 2.5 stores 3. All four bottom rows
    // get the same value for a rib, and rows outside the rib range keep their old values.
    const int last = std::min(d->lastRib, kStructSlots);
    for (int b = 0; b < 4; ++b)
        for (int r = std::max(d->firstRib, 0); r < last; ++r)
            d->diagTableRows[b][r] = int(std::lround(d->rib_glob_factor(r) * 0.01 * d->diagBottomWidth));
}

void update_Diagonal_Main(ParaStruct* d, const int* lower, const int* upper)
{
    // The start indexes and Set_DW_Bottom_Shift run before the copy below, so anything they read
    // from diagRowIndexA or diagRowIndexB still holds the old values. Both arrays must hold eight
    // ints.
    init_Diag_StartIndex(d);
    Set_DW_Bottom_Shift(d);
    for (int k = 0; k < 8; ++k) {
        d->diagRowIndexB[k] = lower[k];
        d->diagRowIndexA[k] = upper[k];
    }
}

template <class Point, class Out>
static void setIndexPoints(const QList<Point>& list, const int* idx, Out* out)
{
    for (const Point& e : list) {
        for (int k = 0; k < 8; ++k) {
            // A match within one means idx[k] = 50 accepts indexes 49, 50 and 51. Each element
            // writes only its first matching k, but a later element can overwrite out[k], so the
            // last matching element in the list wins.
            if (std::abs(e.index - idx[k]) <= 1) {
                out[k] = e.point;
                break;
            }
        }
    }
}

void set_index_tpnt(const QList<OrigPnt2D>& list, const int* idx, QPointF* out)
{
    setIndexPoints(list, idx, out);
}

void set_index_3d_tpnt(const QList<OrigPnt3D>& list, const int* idx, QVector3D* out)
{
    setIndexPoints(list, idx, out);
}

void Generate_All_Diagonals(ParaStruct* d)
{
    // With no design, or no airfoil on rib 0, the existing diagonals and the model stay as they
    // are.
    if (!d || d->ribAirfoils[0].isEmpty())
        return;
    // The pairs are fetched once and shared by both tables, so D1 and D2 records lie on the same
    // index positions.
    const QList<Par12> pairs = Diagonal_Rib_Pairs(d);
    // Replaces the whole list, with the D1 records first and the D2 records after them.
    d->diagonals = Read_DiagData1(d, pairs) + Read_DiagData2(d, pairs);
    // The diagonals' ends keep within the start indexes of rib 1's nose;
    // the design stores them with the diagonals it has.
    if (!d->diagonals.isEmpty())
        init_Diag_StartIndex(d);
    // Unfolding needs the 3-D edge lines that readTable set, so it must run after the read.
    Unfold_All_Diagonals(d);
    setup_model_cross_port(d);
}

QList<Par12> Diagonal_Rib_Pairs(const ParaStruct* d)
{
    // The design shares rib 0's pair list with the ribs inboard of a
    // transition rib (the other code reads those); the diagonals take rib
    // 1's own.
    QList<Par12> own = d->Foil_Pair_List(1);
    // An empty own list falls back to foilPairs[1].
    return own.isEmpty() ? d->foilPairs[1] : own;
}

QList<DiagonalData> Read_DiagData1(const ParaStruct* d, const QList<Par12>& ribOnePairs)
{
    return readTable(d, d->diagTableD1, ribOnePairs);
}

QList<DiagonalData> Read_DiagData2(const ParaStruct* d, const QList<Par12>& ribOnePairs)
{
    return readTable(d, d->diagTableD2, ribOnePairs);
}

QList<OrigPnt3D> create_listup(const ParaStruct* d, int rib, int from, int to)
{
    QList<OrigPnt3D> out;
    // A rib outside the slots gives an empty list; so does from > to, because the loop never runs.
    if (rib < 0 || rib >= kRibSlots)
        return out;
    for (int i = from; i <= to; ++i)
        if (validPoint(i))
            out.append(OrigPnt3D{d->ribCurves3D[rib][i], i});
    return out;
}

QList<OrigPnt3D> create_listdw(const ParaStruct* d, int rib, int from, int to)
{
    QList<OrigPnt3D> out;
    if (rib < 0 || rib >= kRibSlots)
        return out;
    // Counts down, so the list holds indexes from `from` down to `to`, for example 990, 989, …
    // 510.
    for (int i = from; i >= to; --i)
        if (validPoint(i))
            out.append(OrigPnt3D{d->ribCurves3D[rib][i], i});
    return out;
}

void Create_Pnt_3D_List(const ParaStruct* d, DiagonalData* D)
{
    // Fetches a fresh Diagonal_Rib_Pairs on every call, whereas Generate_All_Diagonals fetches the
    // pairs once for all records.
    edgeLines(d, Diagonal_Rib_Pairs(d), D);
}

namespace {

void edgeLines(const ParaStruct* d, const QList<Par12>& pairs, DiagonalData* D)
{
    int s0 = 0, s1 = 0;
    // Computed from rib 1's nose each time, not read from the stored diagStartIndexA and
    // diagStartIndexB.
    Diag_Start_Indexes(d, &s0, &s1);
    // Every rib uses rib 1's index positions: the lower line starts at the
    // lower point paired with upper point s0 (same chord position) and has
    // as many points as the upper line.
    QList<OrigPnt3D> top, bottom;
    // Because of <=, equal heights treat the first end as the bottom one.
    const bool firstIsBottom = D->first.heightPercent <= D->second.heightPercent;
    const DiagonalEnd& low = firstIsBottom ? D->first : D->second;
    const DiagonalEnd& high = firstIsBottom ? D->second : D->first;
    // When these bounds fail, both lines stay empty, and the assignments below still overwrite the
    // record's edge lines with the empty lists.
    if (s0 >= 0 && s0 < pairs.size() && s1 >= s0) {
        const int l0 = pairs.at(s0).low;
        // Example: s0 10, s1 490 and pairs[10].low 990 give l1 510, so each line has 481 candidate
        // indexes.
        const int l1 = l0 - (s1 - s0);
        top = create_listup(d, high.rib, s0, s1);
        bottom = create_listdw(d, low.rib, l0, l1);
    }
    // edgeLineA always belongs to the first end and edgeLineB to the second, whichever end is the
    // bottom one.
    D->edgeLineA = firstIsBottom ? bottom : top;
    D->edgeLineB = firstIsBottom ? top : bottom;
}

} // namespace

OrigPnt2D Insert_OrigPnt2D(const ParaStruct* d, QPointF p, int index, int rib, double allowance)
{
    return OrigPnt2D{p, index, allowance, rib, d->is_Control(index, rib)};
}

void Unfold_One_Diagonal(const ParaStruct* d, DiagonalData* D)
{
    const QList<OrigPnt3D>& A = D->edgeLineA;
    const QList<OrigPnt3D>& B = D->edgeLineB;
    // If either edge line is empty, the flat edges and controls from an earlier run are left
    // untouched.
    if (A.isEmpty() || B.isEmpty())
        return;
    const double s = d->MmToScreen(d->seamAllowance[3]);
    // Any extra points on the longer edge line are ignored.
    const int n = int(std::min(A.size(), B.size()));
    QList<OrigPnt2D> L, R;
    L.reserve(n);
    R.reserve(n);
    auto add = [&](QList<OrigPnt2D>& list, QPointF p, int index, int rib) {
        list.append(Insert_OrigPnt2D(d, p, index, rib, s));
        if (list.last().control)
            D->flatControls.append(p);
    };
    // The first pair is seeded at the origin and on the +x axis at its 3-D distance; for example,
    // first points 120 apart put R's first point at (120, 0).
    add(L, QPointF(0, 0), A[0].index, D->first.rib);
    add(R, QPointF(Dist3(A[0].point, B[0].point), 0), B[0].index, D->second.rib);
    for (int i = 1; i < n; ++i) {
        const QPointF PL = L.last().point;
        const QPointF PR = R.last().point;
        const QVector3D Ap = A[i - 1].point;
        const QVector3D Bp = B[i - 1].point;
        const double base = Dist3(Ap, Bp);
        // Each new point is placed from the previous flat pair PL, PR. The call is given the 3-D
        // lengths of the triangle the new point forms with the previous pair: the base, its
        // distance to Bp and its distance to Ap.
        const QPointF a = unfold_Pnt(PL, PR, base, Dist3(Bp, A[i].point), Dist3(Ap, A[i].point));
        const QPointF b = unfold_Pnt(PL, PR, base, Dist3(Bp, B[i].point), Dist3(Ap, B[i].point));
        add(L, a, A[i].index, D->first.rib);
        add(R, b, B[i].index, D->second.rib);
    }
    D->flatEdgeA = L;
    D->flatEdgeB = R;
}

void Unfold_All_Diagonals(ParaStruct* d)
{
    const int count = int(d->diagonals.size());
    for (int k = 0; k < count; ++k) {
        // The copy's flatControls is cleared first because `add` only appends, so repeated runs
        // would otherwise pile up controls.
        DiagonalData copy = d->diagonals.at(k);
        copy.flatControls.clear();
        Unfold_One_Diagonal(d, &copy);
        d->diagonals[k] = copy;
    }
}

void setup_model_cross_port(ParaStruct* d)
{
    d->diagModelPolys.clear();
    Triang& t = d->diagModelTriangle;
    // The outline, cornerStep and offset must be set before Create_div_Triangles_opened reads t.
    t.outline = QPolygonF({t.corner[0], t.corner[1], t.corner[2]});
    t.cornerStep = Hole_Corner_Factor(t.cornerCount);
    t.offset = d->MmToScreen(t.offsetMm);
    d->diagModelPolys += Create_div_Triangles_opened(d, t);
    // The trapeze uses model points 0, 1, 2 and 5; Hole_Model later expresses every hole vertex
    // relative to these four corners.
    d->diagModelOutline[0] = d->diagModelPoints[0];
    d->diagModelOutline[1] = d->diagModelPoints[1];
    d->diagModelOutline[2] = d->diagModelPoints[2];
    d->diagModelOutline[3] = d->diagModelPoints[5];
}
