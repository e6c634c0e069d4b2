/*
 * Draws mini-rib seams and notch marks onto a panel's sheet from the panel's mid-line, which holds
 * one point per airfoil index. Only mid-line points inside the piece (odd-even) are used, and each
 * is turned by turn_F_Y_point and shifted by the offset before drawing. The front routine follows
 * a window of indexes around the nose and marks the control points in it. The rear routine marks
 * its control indexes and draws the sewn stretches. Between them it draws a resampled mid-line,
 * labelled with a ".midline" suffix.
 */
#include "patterns/miniribmarks.h"

#include "airfoils/foilunfold.h"
#include "core/airfoil.h"
#include "core/parastruct.h"
#include "patterns/controlmarks.h"
#include "patterns/polygoninside.h"
#include "geom/patternfun.h"
#include "geom/sheet.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kLastIndex = kAirfoilPoints - 1;

// Returns false for an index off the mid-line, so callers may pass indexes below 0 or past its
// end.
bool holds(const PolygonInside& piece, const QPolygonF& midLine, int k)
{
    return k >= 0 && k < midLine.size() && piece.containsOddEven(midLine.at(k));
}

QPointF placed(QPointF p, QPointF offset)
{
    return turn_F_Y_point(p) + offset;
}

// The order of the bounds does not matter: inRange(5, 9, 3) is true.
bool inRange(int k, int a, int b)
{
    return std::min(a, b) <= k && k <= std::max(a, b);
}

} // namespace

void CalcFrontRibControls(PieceSheet* out, const ParaStruct* design, int cell, QPointF offset, const QString& label,
                          const QPolygonF& midLine, const QPolygonF& piece, const PolygonInside* inPiece)
{
    if (cell < 0 || cell >= kStructSlots || !design->frontRibEnabled[cell])
        return;
    const int n = design->noseIndex[std::min(cell, kAirfoilSlots - 1)];
    const int from = n - 5 * design->minirib.frontRibStart;
    const int to = n + 5 * design->minirib.frontRibEnd - 2;
    // A containment test is built from the piece only when none is passed in; the optional keeps
    // it alive for the reference below.
    const std::optional<PolygonInside> own = inPiece ? std::nullopt : std::make_optional<PolygonInside>(piece);
    const PolygonInside& inside = inPiece ? *inPiece : *own;
    QPolygonF seam;
    for (int k = from; k <= to; ++k) {
        if (!holds(inside, midLine, k))
            continue;
        const QPointF q = placed(midLine.at(k), offset);
        seam.append(q);
        if (design->is_Control(k, cell))
            Sheet_Mark(out, design, q, 12, label);
    }
    out->polyline(seam, label, 3);
}

void CalcRearRibControls(PieceSheet* out, const ParaStruct* design, int cell, const MiniRibFlat& rear,
                         QPointF offset, const QString& label, const QPolygonF& midLine, const QPolygonF& piece,
                         const PolygonInside* inPiece)
{
    const int* idx = rear.controls;
    // The first mark index is held to 0..6; for example, 9 becomes 6.
    const int s = std::clamp(std::clamp(idx[0], 0, 6), 0, kLastIndex);
    const int u = std::clamp(idx[2], 0, kLastIndex);
    int e = std::clamp(idx[3], 0, kLastIndex);
    const bool sewn = cell >= 0 && cell < kStructSlots && design->rearRibEnabled[cell];
    const std::optional<PolygonInside> own = inPiece ? std::nullopt : std::make_optional<PolygonInside>(piece);
    const PolygonInside& inside = inPiece ? *inPiece : *own;
    if (sewn) {
        for (int c = 0; c < 5; ++c) {
            const int k = c == 0 ? s : std::clamp(idx[c], 0, kLastIndex);
            if (holds(inside, midLine, k))
                Sheet_Mark(out, design, placed(midLine.at(k), offset), 12, label);
        }
        QPolygonF seam;
        for (int k = 0; k < midLine.size(); ++k)
            if ((inRange(k, s, u) || inRange(k, e, kLastIndex)) && holds(inside, midLine, k))
                seam.append(placed(midLine.at(k), offset));
        out->polyline(seam, label, 3);
    } else {
        // With no rear mini-rib sewn, no marks or seam are drawn, and the mid-line below runs on
        // to ten indexes before the last.
        e = kLastIndex;
    }

    QPolygonF mid;
    for (int k = 0; k < midLine.size(); ++k)
        if (inRange(k, u + 10, e - 10) && holds(inside, midLine, k))
            mid.append(placed(midLine.at(k), offset));
    // Fewer than three points inside the piece draw no mid-line.
    if (mid.size() > 2) {
        const QPolygonF even = Interpolated_poly(70, &mid);
        out->polyline(even, label + QStringLiteral(".midline"), 3);
    }
}
