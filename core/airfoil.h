#pragma once

// The airfoil library: reading airfoil coordinate files, the import that
// turns a contour read from a file into the standard airfoil of 1000 points
// (trailing edge, upper side, nose, lower side, back to the trailing edge),
// and the geometry of airfoils. No widgets: the companion programs link the
// readers too.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QtGlobal>
#include <QPolygonF>
#include <QString>

// The largest file the reader reads. The densest tables of the airfoil
// collections hold a few thousand points, some 100 KB; 100 000 points written
// with every digit of a double take some 4 MB. A larger file is no airfoil (a
// picture, an archive, a disk image chosen by mistake) and is refused by its
// size before a line of it is read: reading it first held the programs for
// a minute.
constexpr qint64 kLargestAirfoilFile = qint64(4) << 20;

// Reads an airfoil file as every program of the system opens one: the
// points the file holds (Read_All_AirfoilTypes), which must make an airfoil
// (Airfoil_Contour_Refusal, core/airfoilcontour.h). A contour closed across
// a blunt trailing edge by its first point written again at its end is the
// open contour, without that repeat. Returns the contour in file units, or
// an empty polygon and, in why, the reason for the user (the caller names
// the file). The same file gives the same points or the same refusal in
// every program.
QPolygonF Read_Airfoil_File(const QString& path, QString* why = nullptr);
// The same for the bytes of a file its caller has read: the points and
// refusals Read_Airfoil_File gives for a file of those bytes.
QPolygonF Read_Airfoil_Bytes(const QByteArray& bytes, QString* why = nullptr);

// What reading an airfoil file gave, for a caller that can ask the person:
// the contour and the file line of each of its points, or the refusal. A
// refusal judged by the shape of the points alone (no letters, no cut
// table, no crossing, nothing else certain about the points as written,
// every point the file holds among them) can be wrong about a sound but
// unusual section: askable is then true and asWritten holds the points as
// the file has them (lines naming theirs), so that a window can put the
// refusal as a question and read the file as written on the person's word.
// Without a window it stays a refusal, as Read_Airfoil_File gives it.
struct AirfoilRead {
    QPolygonF points;     // the contour; empty when refused
    QList<int> lines;     // the file line (from 1) of each point of points, or of asWritten
    QString refusal;      // why the file is no airfoil; empty when read
    bool askable = false; // refused by the points' shape alone
    QPolygonF asWritten;  // when askable: the contour as written
};
AirfoilRead Read_Airfoil(const QString& path);
AirfoilRead Read_Airfoil_From_Bytes(const QByteArray& bytes);

// What a person at a window says to a read the check refused by the shape
// of its points alone: every window that reads an airfoil file (wingloft's
// import, aerolyx's Open, splinora's background airfoil) gives its read to
// this one place. A refusal it may ask about (askable) becomes a question
// through the installed UserInteraction (core/userinteraction.h), naming
// the file and giving the refusal, which names the lines and how far they
// leave the curve, in a box titled as the other boxes of the action that
// reads the file (`title`, "Import airfoil"); Cancel, the default, keeps the
// refusal, with declined set (the person has read why: nothing more to
// tell); OK reads the file as written (points are asWritten, refusal
// empty). Any other read comes back as it is. A caller without a window
// reads without it: a refusal stays a refusal.
struct AskedAirfoil {
    AirfoilRead read;
    bool declined = false;
};
AskedAirfoil Ask_About_Airfoil(AirfoilRead read, const QString& fileName, const QString& title);

// The points an airfoil file holds, in contour order and file units, before
// the contour check; an empty polygon and the reason in why when the file
// holds no table of points.
//
// A file is a heading, then a table, then the author's notes. The heading
// holds the airfoil's name and comments: a line of words, or of one number
// ("4412", "0012", "64-212", "160 points"); a first line of whole numbers
// far from the points ("4415 15") is a name too, and so is, before the
// first point, the box of the flow domain of the MSES programs' layout, four
// numbers around the points ("-2.0 3.0 -2.5 3.5"). The table holds one
// point a line, two numbers
// (x, y) or three (x, y1, y2), blank lines between its points allowed.
// Numbers may be written with a decimal comma, an exponent or without the
// zero before the point; a comma and a blank may part x and y. Lines may end
// in a line feed, a carriage return and a line feed, or a carriage return.
// The table is laid out as one contour:
// - two columns: the contour in file order; or, after a count line that
//   gives the points of the two sides ("61. 61."), or as two blocks parted
//   by a blank line, the two sides each listed from the leading edge (the
//   first side back to the nose, then the second); or, after a heading line
//   of one count, the half contour of a symmetric airfoil from the nose
//   (back to the nose, then mirrored);
// - three columns x, y1, y2, x from the nose or from the trailing edge:
//   the y2 side from the trailing edge to the nose, then the y1 side.
// The first line after the table's first point that is no point ends the
// table: from there on the lines are notes, whatever words and figures
// they hold ("END", "Momentenbeiwert(cm0): -0.091", "25/09/2007", an edit
// "0.12048 -0.03012->030119"), and numbers far from the points there are a
// note too (a date).
// Refused, naming the line and what is wrong with it: a line of the table
// that is not a point of its columns, or holds a number that is not finite
// or too large; a line of the heading that is a point damaged
// ("x1.000000 0.001260", "1.000000 0.000000 upper side", a letter set
// before the first point: "l  1.000000  0.001260"); a note after which the
// table goes on, at a point among its points; a line of the notes that is
// no text or the last point damaged (a letter before or glued to it, a
// number alone within the chord); a count line the points do not match; a
// table of three columns whose sides end apart, cut short. Refused as
// well: an empty path, a file that cannot be opened or is larger than
// kLargestAirfoilFile, a file without a table, one of fewer than three
// points. A file is read whole, however long.
QPolygonF Read_All_AirfoilTypes(const QString& path, QString* why = nullptr);

// Gives a number written without the zero before its point that zero
// (".5" -> "0.5", "-.25" -> "-0.25").
QString Repair_NumString(const QString& s);

// Twice the signed area of the open polyline (no closing edge), summed in
// single precision; positive for a counter-clockwise contour.
double PolygonSquare(const QPolygonF& p);

// Number of points of the standard airfoil.
constexpr int kStandardFoilPoints = 1000;

// Resamples the contour to n points with natural cubic splines of x and y
// over the point index; samples at j / n of the index range (the last input
// point is not among them). Empty for n <= 0 and for fewer than three input
// points.
QPolygonF Interpolated_poly(int n, QPolygonF* p);

// Scales the contour to unit chord (its x extent) and moves the midpoint of
// its first and last point to (1, 0). Empty for an empty or zero-chord
// contour.
QPolygonF Normalize_airfoil_2X(QPolygonF* p);

// The contour between two exact trailing-edge points (1, 0), running
// counter-clockwise; its first point and every point at or behind
// x = 0.99999 are left out.
QPolygonF ReWrite_Airfoil(const QPolygonF& p);

// The contour re-spaced evenly along its arc length: first, up to m - 2
// interior points, last, with m = max(256, n / 2) segments.
QPolygonF NaturPntCurve(QPointF first, QPointF last, const QPolygonF& p);

// Interval of an ascending table holding t: the first i in 1 .. n-2 with
// s[i] <= t < s[i+1]; otherwise n - 1 when t lies beyond s[n-2], else 0.
int f_ind(double t, const double* s, int n);

// The standard airfoil of a contour: its first 1000 points. A shorter
// contour is reported to the user and resampled to 1000 points (one of
// fewer than three points cannot be and comes back as it is).
QPolygonF setStandFoil(QPolygonF* p);

// Screen coordinates: (x scale + dx, dy - y scale), in single precision.
QPolygonF prepareAirfoil(const QPolygonF& p, double scale, int dx, int dy);

// The tip airfoil: every y scaled by factor.
QPolygonF Edge_Tip_Airfoil(const QPolygonF& p, double factor);

// " Thickness = <vertical extent in %>  at  <its mean x position in %> %".
QString FindThickness(const QPolygonF& p);

// Length of the polyline from point i1 to point i2 (0 when i1 >= i2).
double FindArcLen(int i1, int i2, const QPolygonF& p);

// Point-by-point blend (1 - w) a + w b; empty when the sizes differ or the
// airfoils are empty.
QPolygonF f_Morph_bychord(double w, QPolygonF* a, QPolygonF* b);

// Blend of a (at position s0) and b (at s1) at position s; empty when s lies
// outside [s0, s1] or the sizes differ.
QPolygonF f_Morph_bydistance(double s0, double s1, double s, QPolygonF* a, QPolygonF* b);

// Index of the leading edge: the smallest x among the indexes n/2 up to
// 3n/4 - 1 (0 when that range is empty).
int get_nose_index(const QPolygonF* p);

// The airfoil table the airfoil dialog saves: the title line, the
// trailing edge (1, 0), every point of the airfoil after its first, and the
// trailing edge again (a last point at (1, 0) is not written twice); x and
// y with five decimals in fields of seven, "%1   %2 \t" a line. Every point
// is written, so that the table reads back as the airfoil it was written
// from: a table of every tenth point moved the zero-lift angle of a NACA
// 2412 by 0.7 degrees, its trailing edge cut by straight chords.
QString Airfoil_Table_Text(const QString& title, const QPolygonF& airfoil);

// The whole import of an airfoil file: the contour the file holds
// (Read_Airfoil_File) as the standard airfoil, the file's airfoil in
// kStandardFoilPoints points that run counter-clockwise from the trailing
// edge (1, 0) over the upper side round the nose and back to (1, 0). The
// curve runs through every point of the file (natural cubic splines over
// the length along the points, parted at a corner behind mid-chord, such as
// the edge of a blunt trailing edge written as points). It is normalised on
// its own trailing edge and nose, neither turned nor sheared: the midpoint
// of its first and last point goes to (1, 0), the curve's smallest x to 0.
// The points lie evenly along each side, the nose and the corners among
// them, the sides sharing them by their lengths. A blunt trailing edge is
// closed at its midpoint alike on both sides (its two points become (1, 0)),
// so that the mean line stays. A file listed from the lower side comes in
// the same. Empty when the file is refused (nothing to import); why then
// receives the reason, for the user.
QPolygonF Import_Airfoil_File(const QString& path, QString* why = nullptr);
// The same import for a contour already read (Read_Airfoil, or the file as
// written on the person's word, Ask_About_Airfoil): the standard airfoil,
// or empty with the reason in why.
QPolygonF Import_Airfoil_Contour(const QPolygonF& contour, QString* why = nullptr);
