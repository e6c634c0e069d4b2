#pragma once

// aerolyx: a place on the outline of the airfoil under analysis named for
// its user, where the conformal mapping cannot follow it or is strained:
// along the chord, on which side, and the line of the file that holds the
// point nearest to it.

#include <QByteArray>
#include <QList>
#include <QPolygonF>
#include <QString>

namespace aerolyx {

// The file an outline's points came from: the line of the file (from 1)
// that holds each point, as the reader gives it (AirfoilRead::lines,
// core/airfoil.h: every program names the same lines), and the file's
// bytes or its path, read only when a line is to be quoted; none of them
// when the points came without a file.
struct OutlineSource {
    const QByteArray* bytes = nullptr;
    QString path;
    QList<int> lines;
    // Whether a refusal of the mapping names where it fails; not where the
    // file's check has named its lines already.
    bool refusalPlaced = true;
    QByteArray Bytes() const;
};

// Where point at of the contour (the analysed points, normalised: the x
// extent 1, the middle of the trailing edge at (1, 0), running from the
// trailing edge over the upper side round the nose and back) lies, for the
// user: "near 40.0 % of the chord on its upper side", "at its nose" or "at
// its trailing edge", and the file's point nearest to it, with its line
// where the reader named one (", line 12 ("0.4 0.08")"), else with its
// coordinates. Empty for a point not on the contour or a file without
// points. points are the file's points as the reader read them, in its
// order (that of source.lines).
QString Place_On_Outline(const QPolygonF& contour, int at, const QPolygonF& points, const OutlineSource& source);

// Line number line (1 for the first) of a file's bytes, simplified; empty
// where the file has no such line.
QString Line_Text(const QByteArray& bytes, int line);

} // namespace aerolyx
