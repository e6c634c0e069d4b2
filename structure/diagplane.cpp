/*
 * Provides the plane view's rib 1 helpers. It draws the airfoil at the view's scale and reads the
 * stored upper and lower diagonal indexes, clamped when rib 1 is usable. It snaps a dragged upper
 * point to an airfoil index. It also derives the lower indexes from the line attachments and the
 * band half-widths.
 */
#include "structure/diagplane.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/crossports.h"
#include "structure/diagonals.h"

#include <algorithm>

namespace {

constexpr int kEndGap = 10;   // upper points keep this far from the ends
constexpr int kLowerEnd = 990;
constexpr int kSearchGap = 5;

bool hasRibOne(const ParaStruct* d)
{
    // Requires rib 1 to have the full point count and a nose index above 20 and below 980, so that
    // both clamp ranges below are non-empty.
    return d->ribAirfoils[1].size() == kAirfoilPoints && d->noseIndex[1] > 2 * kEndGap
        && d->noseIndex[1] + kEndGap < kLowerEnd;
}

} // namespace

QPolygonF Plane_Work_Airfoil(const ParaStruct* d)
{
    return init_Work_Airfoil(d->ribAirfoils[1], kPlaneScale);
}

void Plane_Read_Indexes(const ParaStruct* d, int* lower, int* upper)
{
    const bool clamp = hasRibOne(d);
    const int nose = d->noseIndex[1];
    for (int i = 0; i < 8; ++i) {
        upper[i] = d->diagRowIndexA[i];
        lower[i] = d->diagRowIndexB[i];
        if (clamp) {
            // Example: nose 500 clamps upper indexes to 10 .. 490 and lower indexes to 510 .. 990.
            upper[i] = std::clamp(upper[i], kEndGap, nose - kEndGap);
            lower[i] = std::clamp(lower[i], nose + kEndGap, kLowerEnd);
        }
    }
}

int Plane_Move_Upper(const ParaStruct* d, const QPolygonF& foil, QPointF p)
{
    QPointF target = p;
    // The search stays between point 5 and nose - 5, and never past the second-to-last vertex, so
    // that foil[i + 1] stays valid.
    const int end = std::min(d->noseIndex[1] - kSearchGap, int(foil.size()) - 1);
    for (int i = kSearchGap; i < end; ++i) {
        const double a = foil[i].x();
        const double b = foil[i + 1].x();
        if (p.x() >= std::min(a, b) && p.x() <= std::max(a, b)) {
            // Only the first segment spanning p.x is used, and it takes vertex i's y without
            // interpolation before FindPolyIndex picks the index.
            target = QPointF(p.x(), foil[i].y());
            break;
        }
    }
    return FindPolyIndex(&foil, target);
}

void Plane_Bottom_Width(const ParaStruct* d, int* lower)
{
    for (int j = 0; j < 4; ++j) {
        const int a = d->lineIndex[2 + j][1];
        const int w = d->diagTableRows[j][1];
        // Example: attachment 700 and half-width 12 give lower indexes 688 and 712.
        lower[2 * j] = a - w;
        lower[2 * j + 1] = a + w;
    }
}
