#pragma once

// aerolyx: the record of the one airfoil under analysis, shared by the mapping
// solver, the flow quantities and the views.

#include <QPolygonF>
#include <QString>

#include <limits>

namespace aerolyx {

// Points of the contour handed to the mapping solver, and coefficients of the
// map (half the points).
constexpr int kFoilPoints = 128;
constexpr int kMapCoefs = kFoilPoints / 2;

// The pressure view's results at one angle of attack ("dcppolar.txt" holds
// the first five); not a number before a map, or where a part of the chord
// carries no normal force.
struct PressureResults {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    double effAngle = none;    // radians, from the zero-lift direction
    double cpPosition = none;  // centre of pressure of the whole chord
    double acPosition = none;  // aerodynamic centre
    double cp1Position = none; // centre of pressure in front of the aerodynamic centre
    double cp2Position = none; // centre of pressure behind it
    double normalForce = none; // normal-force integral of the whole chord
};

// Stations of the flow's contour integrals and pressure tables: the circle
// angles i 2pi/127, i = 0 .. 128 (station 127 is station 0 again).
constexpr int kFlowStations = 129;
// Points of the airfoil at the angle of attack: the circle angles i pi/64,
// i = 0 .. 128.
constexpr int kOutlinePoints = 129;

// What the flow takes from the map at fixed points of the circle. None of
// it depends on the angle of attack: it is made once for a map
// (Make_Map_Stations, flow.h) and every angle's results read it. Whatever
// writes the map clears it.
struct MapStations {
    bool made = false;                      // made for the map the record holds
    double speedScale[kFlowStations] = {};  // |dz/dzeta| at each station
    double x[kFlowStations] = {};           // the station's x on the airfoil (the unturned map)
    double freeStream = 0;                  // the speed far from the airfoil (Free_Stream_Speed)
    QPointF image[kOutlinePoints];          // the map's image of the circle at the outline's angles
};

// Everything the analyser knows about the one airfoil under analysis. The
// main window fills it on open and when the angle changes, the solver
// prepares and iterates it and computes what follows at the angle of
// attack (flow.h, Angle_Results); the flow quantities and the views read
// it, and the views only read it. Angles are radians unless the name says
// degrees.
struct myData {
    QString foilName;     // opened file, without directory
    QString notice;       // what the user is told with the analysis (what strains the mapping), or empty
    double liftUncertainty = 0; // how far the notice says the lift may lie from the outline's:
                                // 0 without a notice, not a number where it states no figure
    QPolygonF inputFoil;  // the opened airfoil resampled to 128 points
    QPolygonF workFoil;   // copy of inputFoil the solver is prepared from
    QPolygonF zeroFoil;   // workFoil turned into the zero position; empty until opened
    QPolygonF cpPoints;   // pressure differences along the chord at the angle of attack (Angle_Results)
    QPolygonF attackOutline; // the airfoil at the angle of attack (Attack_Outline; Angle_Results)
    double stationCp[kFlowStations] = {}; // pressure coefficient of each station at the angle (Angle_Results)
    double foilTurn = 0;  // total turn of the zero position about (1, 0)
    double phiGrid[kFoilPoints] = {};   // uniform circle angles i 2pi/127
    double foilX[kFoilPoints] = {};     // zero-position contour, point i
    double foilY[kFoilPoints] = {};
    double nearAngle[kFoilPoints] = {}; // contour point i in the near circle: polar angle, 0 at the trailing edge
    double nearLog[kFoilPoints] = {};   // ... and the log of its distance from the centre
    double theta[kFoilPoints] = {};     // polar angle in the near circle that circle angle i 2pi/127 reaches
    double circleX[kFoilPoints] = {};   // contour as a function of the circle angle
    double circleY[kFoilPoints] = {};
    double thetaStep[kFoilPoints] = {}; // last correction of theta
    double mapX[kFoilPoints] = {};      // unit circle under the map, mapX rescaled to [0, 1]
    double mapY[kFoilPoints] = {};
    double mapScale = 0;   // lambda
    double mapShiftX = 0;  // x0
    double mapShiftY = 0;  // y0
    double mapCoefA[kMapCoefs] = {};  // real parts of the coefficients of zeta^-k
    double mapCoefB[kMapCoefs] = {};  // imaginary parts
    double attackAngle = 0;    // degrees
    double zeroLiftAngle = 0;
    int iterationCount = 0;    // iterations of the last mapping run
    double gridDensity = 0;    // map-point grid of the conformal-map view
    PressureResults pressure;  // at the angle of attack (Angle_Results)
    MapStations stations;      // the map at the flow's stations, for every angle
};

// The process's one analysis record, created all zero (and without results)
// on the first call.
myData* GetMyData();

// The effective flow angle beta = pi attackAngle / 180 - zeroLiftAngle.
double Effective_Angle(const myData* data);

} // namespace aerolyx
