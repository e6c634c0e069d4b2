#pragma once

// The two side views of the centre rib, built without painting: the pilot
// position view (airfoil, line rows, aerodynamic centre, hang height, pilot
// and the lines down to him) and the mesh-station view of the analysis
// (airfoil and the chordwise stations of the solver mesh).
//
// Both draw in the airfoil frame (core/airfoilframe.h), the one the design
// stores its line-row markers in; a chord of the frame stands for the chord
// of rib slot 0.

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>

#include "core/airfoilframe.h"

class ParaStruct;

namespace sideview {

constexpr int kMarkedRows = 8;      // rows "O1" .. "F" get markers
constexpr int kFirstPilotRow = 2;   // lines to the pilot from rows "A" ..
constexpr int kLastPilotRow = 7;    // .. "F"
constexpr int kMaxStationMarks = 70;

// The start view of both side views: scaled by the zoom after the
// translation by the pan.
struct Camera {
    static constexpr double kStartZoom = 0.5;
    static constexpr double kStartPanY = 192;
    double zoom = kStartZoom;
    double panX = 0;
    double panY = kStartPanY;

    // Scale by the zoom, then translate by the pan.
    QTransform transform() const;
};

} // namespace sideview

// What the pilot position view draws.
struct PilotScene {
    bool empty = true;   // no airfoil on rib slot 0: nothing is drawn
    QPolygonF airfoil;   // the centre rib's airfoil
    struct Marker {
        QPointF at;      // on the lower side of rib 0's airfoil (Near_Frame_Point)
        QString letter;
    };
    QList<Marker> rows;  // rows "O1" .. "F"
    QLineF chordLine;    // extended 300 units beyond both edges
    bool pilotShown = false; // false without a chord on rib slot 0
    double centreX = 0;  // aerodynamic centre
    double pilotX = 0;
    double pilotY = 0;   // hang height at half scale
    QList<QLineF> pilotLines; // rows "A" .. "F" to the pilot
    QString centreText;
    QPointF centreTextAt;
    QString shiftText;
    QPointF shiftTextAt;
};

// Reads the design only: the aerodynamic centre is the design's as the last
// recompute left it.
PilotScene Pilot_Side_Scene(const ParaStruct* design);

// Where the row letters of the scene stand, one box a row: centred under
// its marker, or, where rows lie closer than their letters are wide (O2 and
// A, a few per cent of the chord apart), moved a line or more down (or up,
// or aside) until it covers no letter before it and no marker. `toScreen`
// maps the frame to the view: the boxes are in the view's pixels, so that
// the letters, drawn there, keep a readable size at every zoom (in the frame
// at the start view they came out some 7 pixels high). `textWidth` measures
// a letter and `textHeight` is the height of a line, in the view's pixels;
// every box is `gap` wider and higher than its letter, which stands in its
// middle, so that two letters never touch.
QList<QRectF> Row_Label_Boxes(const PilotScene& scene, const std::function<double(const QString&)>& textWidth,
                              double textHeight, const QTransform& toScreen = QTransform(), double gap = 0);

// The airfoil points at the station entries 0 .. J + 1 of `stations` (the
// last one the terminating 0), in the airfoil frame; entries outside the
// airfoil are left out, at most 70 points. Nothing for J + 1 < 0.
QPolygonF Mesh_Station_Points(const QPolygonF& airfoil, const int* stations, int J);

// 1 when j is one of the station entries 0 .. J + 1 of the design's
// chordStations (J its count, the last entry the terminating 0), else 0;
// 0 at once for J + 1 < 0. Entries beyond the list's 70 are not read.
int find_Nj(const ParaStruct* design, int j);
