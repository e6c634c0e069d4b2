#pragma once

// aerolyx: a place on the outline of the airfoil under analysis named for
// its user, where the conformal mapping cannot follow it or is strained:
// along the chord, on which side, and the line of the file that holds the
// point nearest to it.

#include <QByteArray>
#include <QPolygonF>
#include <QString>

namespace aerolyx {

// The file an outline's points came from: its bytes, or its path (read
// only when a line is to be named); neither when the points came without
// a file.
struct OutlineSource {
    const QByteArray* bytes = nullptr;
    QString path;
    QByteArray Bytes() const;
};

// Where point at of the contour (the analysed points, normalised: the x
// extent 1, the middle of the trailing edge at (1, 0), running from the
// trailing edge over the upper side round the nose and back) lies, for the
// user: "near 40.0 % of the chord on its upper side", "at its nose" or "at
// its trailing edge", and the file's point nearest to it, with its line
// where the file's bytes are known and a line holds it (", line 12
// ("0.4 0.08")"), else with its coordinates. Empty for a point not on the
// contour or a file without points. points are the file's points as the
// reader read them, in the file's order.
QString Place_On_Outline(const QPolygonF& contour, int at, const QPolygonF& points, const OutlineSource& source);

// The first line of a file (1 for the first) whose numbers hold the
// point's x and its y, or else its x and -y (a side a half table mirrors);
// text receives the line, simplified. 0 when no line does.
int Line_Of_Point(const QByteArray& bytes, QPointF p, QString* text);

} // namespace aerolyx
