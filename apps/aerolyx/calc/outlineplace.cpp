/*
 * Names, for the user, a point of the analysed contour: how far along the chord it lies and on
 * which side, and which of the file's points is nearest to it. That point is quoted by its line in
 * the file where one can be read, else by its coordinates. Normalised_Points brings the file's
 * points into the contour's frame so that their distances can be compared. OutlineSource::Bytes
 * gives the file's bytes, either held in memory or read from its path, and Line_Text picks one
 * line out of them.
 */
#include "apps/aerolyx/calc/outlineplace.h"

#include "core/airfoil.h"

#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QList>
#include <QObject>

#include <algorithm>

namespace aerolyx {

namespace {
// The file's points as the analysis normalises them: the x extent 1, the
// middle of the trailing edge at (1, 0).
QPolygonF Normalised_Points(const QPolygonF& points)
{
    const double chord = points.boundingRect().width();
    QPolygonF out;
    // Points with no x extent normalise to nothing, so Place_On_Outline then gives the place
    // alone.
    if (!(chord > 0))
        return out;
    // Example: first (2, 0.1), last (2, -0.1), chord 2: their middle over the chord is (1, 0), so
    // shift is (0, 0).
    const QPointF shift = QPointF(1.0, 0.0) - (points.first() + points.last()) / (2.0 * chord);
    out.reserve(points.size());
    for (const QPointF& q : points)
        out << q / chord + shift;
    return out;
}
} // namespace

QByteArray OutlineSource::Bytes() const
{
    if (bytes)
        return *bytes;
    QFile file(path);
    // An empty path, an oversized file or one that cannot be opened gives no bytes, so the point
    // is shown with its coordinates instead of a line.
    if (path.isEmpty() || QFileInfo(path).size() > kLargestAirfoilFile || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString Line_Text(const QByteArray& bytes, int line)
{
    if (line < 1)
        return QString();
    // Lines may end in a line feed, a carriage return and a line feed, or a
    // carriage return, as the reader takes them.
    const QList<QByteArray> lines = QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    return line <= lines.size() ? QString::fromLatin1(lines[line - 1].simplified()) : QString();
}

QString Place_On_Outline(const QPolygonF& contour, int at, const QPolygonF& points, const OutlineSource& source)
{
    const int n = contour.size();
    if (at < 0 || at >= n || points.isEmpty())
        return QString();
    // The nose is the point of least x; the strict comparison keeps the first of equal ones.
    int nose = 0;
    for (int i = 1; i < n; ++i)
        if (contour[i].x() < contour[nose].x())
            nose = i;
    const QPointF p = contour[at];
    // The contour's chord is 1, so a point at x 0.4 with its nose at 0 gives 40.0.
    const double percent = 100.0 * (p.x() - contour[nose].x());
    QString where;
    if (at == 0 || at == n - 1 || percent > 99.5)
        where = QObject::tr("at its trailing edge");
    else if (percent < 0.5)
        where = QObject::tr("at its nose");
    else
        where = (at < nose ? QObject::tr("near %1 % of the chord on its upper side")
                           : QObject::tr("near %1 % of the chord on its lower side"))
                    .arg(percent, 0, 'f', 1);
    const QPolygonF normal = Normalised_Points(points);
    int nearest = 0;
    for (int i = 1; i < normal.size(); ++i)
        if (QLineF(normal[i], p).length() < QLineF(normal[nearest], p).length())
            nearest = i;
    // nearest indexes points as well, since normal keeps their order and count.
    if (normal.isEmpty())
        return where;
    const QPointF q = points[nearest];
    const int line = nearest < source.lines.size() ? source.lines[nearest] : 0;
    const QString text = Line_Text(source.Bytes(), line);
    if (!text.isEmpty())
        return QObject::tr("%1, line %2 (\"%3\")").arg(where).arg(line).arg(text);
    return QObject::tr("%1, at its point (%2, %3)").arg(where).arg(q.x(), 0, 'g', 6).arg(q.y(), 0, 'g', 6);
}

} // namespace aerolyx
