/*
 * Reads and writes a project's design lines as a Qt data stream: a count, then fixed-size records.
 * Read_Spline_List reads records until the stream ends or fails. Spline_Problem names the first
 * inconsistency in one record. Open_Design_Lines combines them: it reads the project's file and
 * keeps the sound lines. When anything was lost, it copies the file aside and tells the user.
 */
#include "graphics/pattspline.h"
#include "core/parastruct.h"

#include <QFile>
#include <QStringList>

#include "core/notify.h"
#include "graphics/streamfile.h"

namespace {

// A record is seven qint32 fields, then every stored knot, then kSplinePoints pairs of control and
// B-spline points whatever pointCount says, so every record has the same size.
void writeRecord(QDataStream& out, const Spline& s)
{
    out << qint32(s.reserved) << qint32(s.side) << qint32(s.pointCount) << qint32(s.bsplineCount)
        << qint32(s.knotCount) << qint32(s.degree) << qint32(s.order);
    for (double k : s.knots)
        out << k;
    for (int i = 0; i < kSplinePoints; ++i)
        out << s.points[i] << s.bsplinePoints[i];
}

// Fields are read in writeRecord's order and are not checked here; Spline_Problem judges them
// afterwards. The knots fill the record's own knot storage, so the reader and writer must agree on
// its length.
void readRecord(QDataStream& in, Spline& s)
{
    qint32 v[7];
    for (qint32& x : v)
        in >> x;
    s.reserved = v[0];
    s.side = v[1];
    s.pointCount = v[2];
    s.bsplineCount = v[3];
    s.knotCount = v[4];
    s.degree = v[5];
    s.order = v[6];
    for (double& k : s.knots)
        in >> k;
    for (int i = 0; i < kSplinePoints; ++i)
        in >> s.points[i] >> s.bsplinePoints[i];
}

} // namespace

QDataStream& operator<<(QDataStream& out, const QList<Spline>& list)
{
    out << qint32(list.size());
    for (const Spline& s : list)
        writeRecord(out, s);
    return out;
}

// The loop follows the data, not the header count: a header of 5 over 3 whole records gives 3
// lines, and records beyond the count are read too. A record the stream ends inside is dropped and
// marks the read as cut short. Lines are appended after what the list already holds, and *report
// is written once, at the end.
void Read_Spline_List(QDataStream& in, QList<Spline>* list, SplineFileReport* report)
{
    SplineFileReport r;
    qint32 count = 0;
    in >> count;   // as written, but the records that follow are what counts
    r.announced = count;
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        Spline s;
        readRecord(in, s);
        if (in.status() != QDataStream::Ok) {
            r.cutShort = true;
            break;
        }
        list->append(s);
        ++r.read;
    }
    if (report)
        *report = r;
}

QDataStream& operator>>(QDataStream& in, QList<Spline>* list)
{
    Read_Spline_List(in, list, nullptr);
    return in;
}

QByteArray Spline_File_Bytes(const QList<Spline>& list)
{
    return Stream_File_Bytes([&list](QDataStream& out) { out << list; });
}

bool WriteSplineStream(const QList<Spline>& list)
{
    return Write_Stream_File(GetGlobClass()->dsgPath, [&list](QDataStream& out) { out << list; });
}

QList<Spline> ReadSplineStream(SplineFileReport* report)
{
    QList<Spline> list;
    // Cleared first because Read_Spline_List sets it only when it runs.
    if (report)
        *report = SplineFileReport();
    Read_Stream_File(GetGlobClass()->dsgPath,
                     [&list, report](QDataStream& in) { Read_Spline_List(in, &list, report); });
    return list;
}

// Only the first failing check is named; "" means the record is consistent.
QString Spline_Problem(const Spline& s)
{
    // A line of 4 or more control points carries 2 B-spline points more, and
    // the record holds 30 of those.
    if (s.pointCount < 1 || s.pointCount > kMaxSplineControlPoints)
        return QStringLiteral("it has %1 control points where 1 to %2 fit")
            .arg(s.pointCount).arg(kMaxSplineControlPoints);
    if (s.bsplineCount < 1 || s.bsplineCount > kSplinePoints)
        return QStringLiteral("it has %1 B-spline points where 1 to %2 fit").arg(s.bsplineCount).arg(kSplinePoints);
    if (s.knotCount < 0 || s.knotCount > kSplineKnots)
        return QStringLiteral("it has %1 knots where 0 to %2 fit").arg(s.knotCount).arg(kSplineKnots);
    if (s.side != 0 && s.side != 1)
        return QStringLiteral("its surface side is %1, neither top (0) nor bottom (1)").arg(s.side);
    return QString();
}

bool Test_SplineList(const QList<Spline>* list)
{
    for (const Spline& s : *list)
        if (!Spline_Problem(s).isEmpty())
            return false;
    return true;
}

namespace {
QString lines(int n)
{
    return n == 1 ? QStringLiteral("1 design line") : QStringLiteral("%1 design lines").arg(n);
}
} // namespace

QList<Spline> Open_Design_Lines()
{
    SplineFileReport report;
    QList<Spline> list = ReadSplineStream(&report);

    // What the file is found to hold, in the order it is read. The count in
    // its header is not quoted: when the file holds fewer lines than it
    // announces, either the end of the file or the header itself is
    // damaged, and a damaged header gives any number at all.
    QStringList found;
    // Example: announced 5, read 3 and cut short gives 5 > 4, so the header claims more lines than
    // the file began. Announced 4 with the same read gives no such remark, because the fourth line
    // is the one that was cut off.
    const bool fewer = report.announced > report.read + (report.cutShort ? 1 : 0);
    if (report.cutShort)
        found << QStringLiteral("the file ends inside design line %1, which was left out").arg(report.read + 1);
    if (fewer && !report.cutShort)
        found << QStringLiteral("the file ends after design line %1").arg(report.read);
    // fewer is only true when one of the two messages above was added, so found has a last entry
    // here.
    if (fewer)
        found.last() += QStringLiteral(", though its header announces more lines: the file was cut short or "
                                       "its header is damaged");

    // An inconsistent line is left out alone: the others are sound.
    QList<Spline> sound;
    sound.reserve(list.size());
    for (int k = 0; k < list.size(); ++k) {
        const QString problem = Spline_Problem(list[k]);
        if (problem.isEmpty()) {
            sound.append(list[k]);
            continue;
        }
        found << QStringLiteral("design line %1 is inconsistent and was left out: %2").arg(k + 1).arg(problem);
    }
    list = sound;
    if (found.isEmpty())
        return list;

    const QString path = GetGlobClass()->dsgPath;
    const QString keep = path + QStringLiteral(".bak");
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(keep);
    const bool kept = QFile::copy(path, keep);
    QString text = QStringLiteral("The design-line file of this project is damaged:\n%1\n\n").arg(path);
    // Each message is written in lower case for joining; here its first letter is raised for the
    // list.
    for (QString& f : found)
        f[0] = f[0].toUpper();
    text += found.join(QStringLiteral(".\n")) + QStringLiteral(".\n\n");
    text += list.isEmpty() ? QStringLiteral("The project is open without design lines.")
                           : QStringLiteral("The project is open with the %1 that could be read.").arg(lines(list.size()));
    text += QStringLiteral(" The file stays as it is until the project is saved");
    text += kept ? QStringLiteral("; a copy of it is kept as\n") + keep : QStringLiteral(".");
    Notify_User(QStringLiteral("Open"), text);
    return list;
}
