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
    if (!(chord > 0))
        return out;
    const QPointF shift = QPointF(1.0, 0.0) - (points.first() + points.last()) / (2.0 * chord);
    out.reserve(points.size());
    for (const QPointF& q : points)
        out << q / chord + shift;
    return out;
}

// The numbers of one line of a file: words parted by blanks, tabs or
// semicolons, a decimal comma read as a point.
QList<double> Line_Numbers(const QByteArray& line)
{
    QList<double> numbers;
    for (QByteArray word : line.simplified().replace(';', ' ').split(' ')) {
        bool ok = false;
        double v = word.toDouble(&ok);
        if (!ok && word.contains(','))
            v = word.replace(',', '.').toDouble(&ok);
        if (ok)
            numbers << v;
    }
    return numbers;
}
} // namespace

QByteArray OutlineSource::Bytes() const
{
    if (bytes)
        return *bytes;
    QFile file(path);
    if (path.isEmpty() || QFileInfo(path).size() > kLargestAirfoilFile || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

int Line_Of_Point(const QByteArray& bytes, QPointF p, QString* text)
{
    const QList<QByteArray> lines = QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (int mirrored = 0; mirrored < 2; ++mirrored)
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<double> v = Line_Numbers(lines[i]);
            const double y = mirrored ? -p.y() : p.y();
            if (v.contains(p.x()) && v.contains(y) && (v.indexOf(y) != v.indexOf(p.x()) || v.count(y) > 1)) {
                *text = QString::fromLatin1(lines[i].simplified());
                return int(i) + 1;
            }
        }
    return 0;
}

QString Place_On_Outline(const QPolygonF& contour, int at, const QPolygonF& points, const OutlineSource& source)
{
    const int n = contour.size();
    if (at < 0 || at >= n || points.isEmpty())
        return QString();
    int nose = 0;
    for (int i = 1; i < n; ++i)
        if (contour[i].x() < contour[nose].x())
            nose = i;
    const QPointF p = contour[at];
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
    if (normal.isEmpty())
        return where;
    const QPointF q = points[nearest];
    QString text;
    const int line = Line_Of_Point(source.Bytes(), q, &text);
    if (line > 0)
        return QObject::tr("%1, line %2 (\"%3\")").arg(where).arg(line).arg(text);
    return QObject::tr("%1, at its point (%2, %3)").arg(where).arg(q.x(), 0, 'g', 6).arg(q.y(), 0, 'g', 6);
}

} // namespace aerolyx
