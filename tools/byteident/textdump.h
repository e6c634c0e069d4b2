#pragma once

// The values the program shows but never writes into a file, as text: a
// pattern sheet with its preview-only parts, the preview's path, the
// coloured pieces, the textured preview's net and lines, the solver's
// results as the program reads them and the glide polar. Every real is
// written with the fewest digits that read back as itself, so two dumps are
// the same bytes exactly when the values are the same numbers.

#include <QByteArray>
#include <QList>
#include <QPointF>

#include "core/viewfit.h"
#include <QString>
#include <QVector3D>

class ApameRes;
class ParaStruct;
class PieceColouring;
class PieceSheet;
class QPainterPath;
struct NurbsSurface;
struct Polar;
struct PreviewLine;

namespace textdump {

// Text made as it is written: a dump of a large sheet is tens of megabytes.
class Text
{
public:
    Text& operator<<(const char* s);
    Text& operator<<(const QString& s);
    Text& operator<<(char c);
    Text& operator<<(int v);
    Text& operator<<(qint64 v);
    Text& operator<<(double v); // the shortest text that reads back as v
    Text& operator<<(QPointF p); // "x y"
    Text& operator<<(const QVector3D& v); // "x y z"

    const QByteArray& bytes() const { return data; }

private:
    QByteArray data;
};

QByteArray sheet(const PieceSheet& sheet);
QByteArray path(const QPainterPath& path);
// The colouring's layout as its view opens on it: the view's zoom, and the
// outlines shifted by the view's offset in layout units.
QByteArray colouring(const PieceColouring& colouring, const ViewFit& opening);
QByteArray surface(const NurbsSurface& net);
QByteArray previewLines(const QList<PreviewLine>& lines);
// The results without where and when they were read: the same run read
// from another folder gives the same text.
QByteArray results(const ApameRes& res);
// The polar with the window's table and the points of its six charts.
QByteArray polar(const ParaStruct& design, const Polar& polar);

} // namespace textdump
