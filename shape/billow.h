#pragma once

// Nose billow compensation and the skin-tension markers of rib 1.
//
// Between the nose and the billow line (marker 3 of the skin-tension strip)
// the inflated cloth runs a longer way than the flat rib outline; the
// pattern writers add half of that difference at the billow line so that
// the panel is cut to the inflated length. Airfoil points run from 0 (upper
// trailing edge) over the nose to 999 (lower trailing edge).

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

class ParaStruct;

// The tables from the nose backward (entry k belongs to airfoil point
// nose - k) and the entry of the billow line.
struct NoseBillow {
    QList<int> point;          // airfoil point of the entry
    QList<double> length;      // inflated length from the nose to the point
    QList<double> difference;  // |flat - inflated| / inflated length (0 for no length)
    // The entry of the billow line; -1 when the marker lies outside the tables.
    int lineIndex = -1;
    double lineDifference = 0.0;
    double lineLength = 0.0;
    // Half of the length the inflated cloth adds between the nose and the
    // billow line, in the outlines' units.
    double lineOffset = 0.0;

    bool found() const { return lineIndex >= 0; }
};

// The tables of the flat outline `flat` and its inflated shape `inflated`
// (same point numbering) from point `nose` back to the billow line at point
// `marker`: they run from the nose down to the marker, or to the middle of
// the upper side when the marker lies behind it. Empty tables when either
// outline has fewer than two common points.
NoseBillow Nose_Billow(const QPolygonF& flat, const QPolygonF& inflated, int nose, int marker);

// Rib 1 at its size on the plan (plan units), and the outline the cloth
// takes beside it: every point moved outward by 2.5 times the cap height of
// the cell next to the rib at that point (the exaggeration the editor's
// picture is labelled with, and which the nose billow amount has always been
// measured on). x runs from the nose to the trailing edge, y downward as on a
// screen, so that the upper side lies above; the point numbering is the
// airfoil's. Both empty for a rib without an airfoil or a chord. The cap
// heights are lengths on the plan: they inflate the rib at its own size,
// never an airfoil of chord 1, nor a drawing of some pixel size.
struct InflatedRib {
    QPolygonF rib;
    QPolygonF inflated;
};
InflatedRib Inflated_Rib(const ParaStruct* design);

// The tables of rib 1 of the design, flat and inflated at the current skin
// tension, with the billow line at marker 3; the amount is in plan units,
// as the pattern writers read it.
NoseBillow Design_Nose_Billow(const ParaStruct* design);

// Computes the tables of rib 1 and stores the billow line's point and offset
// in the design (billowLineIndex, billowLineOffset); a design whose marker
// lies outside the tables keeps its line. Returns the tables. Only an edit of
// the billow editor's markers or reductions calls it: a design read from a
// file keeps the amount it was saved with.
NoseBillow Billow_Compensation(ParaStruct* design);

// The airfoil points marker i (1 to 5) of the skin-tension strip may take
// on rib 1: 1 upper side between the highest point and the nose, 2 lower
// side between the second line row and the lowest point, 3 (the billow
// line) from the highest point to the nose, 4 and 5 toward the upper and
// lower trailing edge; three points of distance from the bounds.
struct IndexRange {
    int lo = 0;
    int hi = 999;
};
IndexRange Skin_Marker_Range(const ParaStruct& design, int marker);

// Keeps skinControlIndex[marker] inside its range; other markers are ignored.
void Limit_Skin_Marker(ParaStruct* design, int marker);

// The skin-tension strip as the billow editor lays it out in a pane of the
// given size (pixels): airfoil point 0 (the upper trailing edge) at the right,
// the points running leftward, markers 1, 2, 4 and 5 below the strip and
// marker 3 (the billow line) above it.
struct SkinStrip {
    double left = 0;        // x of point 1000
    double right = 1;       // x of point 0
    double centre = 0;      // y of the strip's middle
    double halfHeight = 0;  // half its height

    static SkinStrip inPane(QSizeF pane);
    // x of airfoil point `index` (fractions too).
    double x(double index) const;
    // The airfoil point under x, 0 to 999.
    int index(double x) const;
    // Where marker `marker` stands when it marks point `index`.
    QPointF marker(int marker, int index) const;
};

// The position stored with a marker (skinControlMarkers): where it stands on
// the strip of a pane of one fixed size, in that strip's pixels, the unit the
// field has always held. The editor places its markers by their points in its
// own pane; what is saved never depends on the window the editor had.
QPointF Stored_Skin_Marker(int marker, int index);

// Sets marker i (1 to 5) to airfoil point `index`, kept inside its range,
// with its stored position. Returns whether the design changed.
bool Move_Skin_Marker(ParaStruct* design, int marker, int index);

// Position of airfoil point j along the chord from the nose (0 %) to the
// trailing edge at point 0 (100 %); 0 for a point the foil does not have or
// a foil without chord.
double Chord_Percent(const QPolygonF& foil, int nose, int j);

// Whether the closed outline (its last point joined to its first) folds over
// itself: two of its edges that are not neighbours cross or touch. Points
// repeated in one place make one corner.
bool Crosses_Itself(const QPolygonF& outline);

// The editor's picture of the first rib: the rib and its inflated outline
// (Inflated_Rib) scaled alike, as large as fits into `band` (widget pixels)
// and centred there, so that it stands clear of the controls above it and of
// the marker strip with its labels below. Empty polygons for a rib without
// an airfoil.
struct InflatedRibPicture {
    QPolygonF foil;
    QPolygonF inflated;
    QRectF bounds; // of both polygons
};
InflatedRibPicture Inflated_Rib_Picture(const InflatedRib& rib, const QRectF& band);
