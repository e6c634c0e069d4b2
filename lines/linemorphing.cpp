/*
 * Computes the line-attachment geometry the two attachment editors work on, all from the design's
 * rib tables: the plan-view point of an airfoil index, the winflex shift of a row's indexes across
 * the half wing, snapping a dragged y to the nearest airfoil index of a rib, the cell under a span
 * position, and the checks and lookups behind the centre-airfoil row markers. Only Winflex_Row
 * writes to the design; the functions that take a design return their failure value when it is
 * null.
 */
#include "lines/linemorphing.h"

#include "core/airfoilframe.h"
#include "core/parastruct.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>

namespace {

// The rib tables hold the half wing only while its last rib lies within them.
int lastTableRib(const ParaStruct* d)
{
    // Loops run `j <= lastTableRib(d)`, so they never leave the tables; a lastRib below 0 gives
    // -1, and a loop from 0 then runs no times.
    return std::clamp(d->lastRib, -1, kRibSlots - 1);
}

} // namespace

bool Line_Point_Plan(const ParaStruct* d, int rib, int index, QPointF* out)
{
    if (!d || rib < 0 || rib >= kRibSlots)
        return false;
    const QPolygonF& foil = d->ribAirfoils[rib];
    if (index < 0 || index >= foil.size())
        return false;
    *out = QPointF(d->ribSpanPos[rib], d->leadingEdgeX[rib] + d->chord[rib] * foil.at(index).x());
    return true;
}

void Winflex_Row(ParaStruct* d, int row, double percent, int* dynRow)
{
    if (!d || d->ribAirfoils[0].isEmpty() || row < 0 || row >= kLineRows)
        return;
    const double w = percent / 100;
    const double b = d->rowCentreIndex[row];
    for (int j = 0; j <= lastTableRib(d); ++j) {
        // Blend of the centre index and the shifted one: b = 20, f_delta_line_index(j) = 10,
        // percent = 50 gives v = 0.5·20 + 0.5·30 = 25.
        double v = (1 - w) * b + (b + d->f_delta_line_index(j)) * w;
        v = std::min(std::fabs(v), 999.0);
        // With the nose at index 30, that 25 becomes 31, the first index after the nose.
        const double x = std::max<double>(d->noseIndex[j] + 1, v);
        dynRow[j] = int(std::round(x));
        d->resLineIndex[row][j] = x;
    }
}

int Snap_Line_Index(const ParaStruct* d, int rib, double y)
{
    if (!d || rib < 0 || rib >= kRibSlots)
        return kNoLinePoint;
    const int nose = d->noseIndex[rib];
    if (nose > 998)
        return kNoLinePoint;
    const QPolygonF& foil = d->ribAirfoils[rib];
    // Capped at 998, so a real index never equals kNoLinePoint.
    const int last = std::min<int>(998, int(foil.size()) - 1);
    int best = kNoLinePoint;
    double bestDistance = 0;
    for (int i = std::max(nose, 0); i <= last; ++i) {
        const double distance = std::fabs(d->leadingEdgeX[rib] + d->chord[rib] * foil.at(i).x() - y);
        // Strict comparison: of equal distances the lowest index found first stays.
        if (best == kNoLinePoint || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int Cell_At(const ParaStruct* d, double x)
{
    if (!d)
        return -1;
    // Cell c lies between ribs c - 1 and c, which is why the search starts one past the first rib.
    for (int c = std::max(d->firstRib, 0) + 1; c <= lastTableRib(d); ++c)
        if (is_dou_between(d->ribSpanPos[c - 1], d->ribSpanPos[c], x))
            return c;
    return -1;
}

// Comparing neighbours is enough: strict rising is transitive. `indexes` must hold kLineRows
// entries.
bool testABCDE(const int* indexes)
{
    for (int k = 1; k < kLineRows; ++k)
        if (indexes[k - 1] >= indexes[k])
            return false;
    return true;
}

QPolygonF Centre_Foil_Drawing(const ParaStruct* d)
{
    if (!d || d->firstRib < 0 || d->firstRib >= kAirfoilSlots)
        return QPolygonF();
    return Airfoil_To_Frame(d->ribAirfoils[d->firstRib]);
}

QPointF pointOnDwFoil(const QPolygonF& foil, int start, QPointF p)
{
    // Stopping at size - 2 keeps point i + 1 inside the foil; the search begins five points after
    // `start`.
    const int last = std::min<int>(994, int(foil.size()) - 2);
    for (int i = std::max(start + 5, 0); i <= last; ++i)
        if (is_dou_between(foil.at(i).x(), foil.at(i + 1).x(), p.x()))
            return QPointF(p.x(), foil.at(i).y());
    return p;
}
