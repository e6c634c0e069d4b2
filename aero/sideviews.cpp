/*
 * Builds the geometry of the two side views of the centre rib in the airfoil frame, leaving the
 * painting to the caller. Pilot_Side_Scene converts the design's lengths into frame units, scaled
 * against rib slot 0's chord, and places the texts. Row_Label_Boxes maps the scene's row markers
 * to view pixels and hands them to label placement. Mesh_Station_Points and find_Nj read the
 * station lists only up to a fixed bound.
 */
#include "aero/sideviews.h"

#include "core/chartlabels.h"
#include "core/parastruct.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>

namespace sideview {

QTransform Camera::transform() const
{
    // QTransform applies the later translate first, so a frame point p maps to zoom x (p + pan):
    // at the start view y moves by 0.5 x 192 = 96 pixels.
    QTransform t;
    t.scale(zoom, zoom);
    t.translate(panX, panY);
    return t;
}

} // namespace sideview

using namespace sideview;
using airfoilframe::kChord;
using airfoilframe::kLeadingEdge;

PilotScene Pilot_Side_Scene(const ParaStruct* d)
{
    PilotScene s;
    if (d->ribAirfoils[0].isEmpty())
        return s;
    s.empty = false;
    // An out-of-range firstRib is clamped to a valid slot; the markers and the chord line still
    // use slot 0.
    const int centre = std::clamp(d->firstRib, 0, kRibSlots - 1);
    s.airfoil = Airfoil_To_Frame(d->ribAirfoils[centre]);
    for (int r = 0; r < kMarkedRows; ++r)
        s.rows.append({Near_Frame_Point(d->rowMarkers[r], 'D', d->ribAirfoils[0]), LineLetter(r)});

    const QPointF te = Airfoil_To_Frame(d->ribAirfoils[0].first());
    s.chordLine = QLineF(-260, 0, te.x() + 300, te.y());

    // Lengths in metres are drawn against the chord of rib slot 0.
    const double c0 = d->R_X(d->chord[0]);
    // Zero, negative, NaN and infinite chords are rejected; without a valid chord the scene keeps
    // its airfoil and markers but shows no pilot.
    if (!(c0 > 0) || !std::isfinite(c0))
        return s;
    s.pilotShown = true;
    // A length of c0 metres maps to kChord frame units, so half the chord lands half the frame
    // chord from the leading edge.
    auto units = [c0](double metres) { return Screen_Dist(metres, kChord, c0); };
    s.centreX = kLeadingEdge + units(d->R_X(d->chord[centre] * d->metaCentre));
    s.pilotY = units(0.5 * d->hangHeight);
    s.pilotX = kLeadingEdge + units(d->legaX);
    for (int r = kFirstPilotRow; r <= kLastPilotRow; ++r)
        s.pilotLines.append(QLineF(d->rowMarkers[r], QPointF(s.pilotX, s.pilotY)));
    s.centreText = QStringLiteral("Aerodynamic center: %1 %").arg(d->metaCentre * 100, 4, 'f', 2);
    // Above the airfoil: on the chord line it was written over the section
    // it marks, with the chord line through it.
    double top = 0;
    // top starts at 0, so the text never sits below the chord line's height; points that are not
    // finite are ignored.
    for (const QPointF& p : s.airfoil)
        if (std::isfinite(p.y()))
            top = std::min(top, p.y());
    s.centreTextAt = QPointF(std::trunc(s.centreX), std::floor(top) - 6);
    s.shiftText = QStringLiteral("  Calage-pilot's displacement from LE: %1 [%]")
                      .arg(d->pilotShiftPercent, 4, 'f', 2);
    // Under the pilot, where no line runs: two thirds of the way down the
    // lines crossed it.
    s.shiftTextAt = QPointF(0, std::trunc(s.pilotY) + 40);
    return s;
}

QList<QRectF> Row_Label_Boxes(const PilotScene& scene, const std::function<double(const QString&)>& textWidth,
                              double textHeight, const QTransform& toScreen, double gap)
{
    constexpr double kMarkerRadius = 4;
    QList<QRectF> wanted, markers;
    for (const PilotScene::Marker& m : scene.rows) {
        const QPointF at = toScreen.map(m.at);
        const double w = textWidth(m.letter) + gap;
        wanted << QRectF(at.x() - w / 2, at.y() + kMarkerRadius + 1, w, textHeight + gap);
        // Each marker is kept clear as a square twice the radius wide, 8 x 8 pixels, around its
        // mapped point.
        markers << QRectF(at - QPointF(kMarkerRadius, kMarkerRadius), QSizeF(2, 2) * kMarkerRadius);
    }
    return Place_Labels(wanted, Label_Moves(), QRectF(), markers);
}

QPolygonF Mesh_Station_Points(const QPolygonF& airfoil, const int* stations, int J)
{
    QPolygonF out;
    // With J = 10 entries 0..11 are read; the cap at 69 keeps the reads within 70 entries.
    const int last = std::min(J + 1, kMaxStationMarks - 1);
    for (int k = 0; k <= last; ++k) {
        const int s = stations[k];
        if (s >= 0 && s < airfoil.size())
            out.append(Airfoil_To_Frame(airfoil.at(s)));
    }
    return out;
}

int find_Nj(const ParaStruct* d, int j)
{
    // The same bound as Mesh_Station_Points, taken from chordStationCount; the first match returns
    // at once.
    const int last = std::min(d->chordStationCount + 1, kChordStations - 1);
    for (int k = 0; k <= last; ++k) {
        if (d->chordStations[k] == j)
            return 1;
    }
    return 0;
}
