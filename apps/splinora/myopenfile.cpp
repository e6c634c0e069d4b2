/*
 * Saves the edited spline to the fixed-layout ".spl" stream and reads it back, and builds the text
 * of airfoil tables from a sampled curve. Writing encodes the record into an in-memory byte array
 * that Save_File stores. Reading decodes into a copy, fails on a stream error or leftover bytes,
 * checks the result with spline_is_sound and only then overwrites the target. myOpenFile ties
 * dialogs rooted at mydir to these; its p and outdata both come from GetDataStruct, so writing and
 * reading act on the same record.
 */
#include "apps/splinora/myopenfile.h"

#include "core/userinteraction.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

#include "apps/splinora/shared_links.h"

namespace splinora {

namespace {

// Writer and reader both set this version and double precision, so each double is stored as eight
// bytes in both directions.
constexpr QDataStream::Version splineStreamVersion = QDataStream::Qt_4_6; // 12
constexpr double maxCoordinate = 1e6;

// Writes every knot and control-point slot up to the array capacities, whatever num_knt and
// num_pnt say, so each file has the same length; read_spline must follow this order field for
// field.
void write_spline(QDataStream& out, const SplineFoil& s)
{
    out << s.airfoilName;
    // The counts go out as qint32, so their width does not depend on the platform's int.
    out << qint32(s.num_pnt) << qint32(s.num_knt) << qint32(s.degree) << qint32(s.order);
    for (int i = 0; i < MAXNUMKNOTS; ++i)
        out << s.b_knots[i];
    for (int i = 0; i < MAXNUMPOINTS; ++i)
        out << s.CP[i].x() << s.CP[i].y() << s.rd_CP[i].x() << s.rd_CP[i].y();
    out << s.startVent << s.endVent << s.L_T_S;
}

void read_spline(QDataStream& in, SplineFoil& s)
{
    // The four counts are read into n in turn and copied without checks; spline_is_sound judges
    // them afterwards.
    qint32 n = 0;
    in >> s.airfoilName;
    in >> n;
    s.num_pnt = n;
    in >> n;
    s.num_knt = n;
    in >> n;
    s.degree = n;
    in >> n;
    s.order = n;
    for (int i = 0; i < MAXNUMKNOTS; ++i)
        in >> s.b_knots[i];
    for (int i = 0; i < MAXNUMPOINTS; ++i) {
        double x = 0, y = 0, rx = 0, ry = 0;
        in >> x >> y >> rx >> ry;
        s.CP[i] = QPointF(x, y);
        s.rd_CP[i] = QPointF(rx, ry);
    }
    in >> s.startVent >> s.endVent >> s.L_T_S;
}

// Whether a spline read from a file can be edited and evaluated safely.
bool spline_is_sound(const SplineFoil& s)
{
    if (s.num_pnt < 0 || s.num_pnt > MAXNUMPOINTS)
        return false;
    const bool quadratic = s.degree == DEGREE2 && s.order == DEGREE2 + 1;
    const bool unset = s.degree == 0 && s.order == 0;
    // An empty spline passes when its degree and order are quadratic or both still zero. Otherwise
    // the knot count must equal points plus order: 10 control points with order 3 need 13 knots.
    if (s.num_pnt == 0 && s.num_knt == 0) {
        if (!quadratic && !unset)
            return false;
    } else if (!quadratic || s.num_knt != s.num_pnt + s.order) {
        return false;
    }
    // Only the first num_knt knots are checked: each must be finite, within [0, 1] and no smaller
    // than the one before.
    for (int i = 0; i < s.num_knt; ++i) {
        const double k = s.b_knots[i];
        if (!std::isfinite(k) || k < 0.0 || k > 1.0)
            return false;
        if (i > 0 && k < s.b_knots[i - 1])
            return false;
    }
    // Control points are chords, or drawing pixels in the files of earlier
    // versions: anything beyond a generous screen range is not a spline
    // this editor wrote.
    for (int i = 0; i < s.num_pnt; ++i)
        if (!(std::fabs(s.CP[i].x()) <= maxCoordinate) || !(std::fabs(s.CP[i].y()) <= maxCoordinate))
            return false;
    return std::isfinite(s.startVent) && std::isfinite(s.endVent) && kOpeningStart.range.holds(s.startVent)
           && kOpeningEnd.range.holds(s.endVent);
}

QString table_line(double x, double y)
{
    // Each coordinate is fixed-point with five decimals in a field at least seven wide, so 0.5
    // gives "0.50000"; the line ends with a tab and a newline.
    return QString("%1   %2 \t\n").arg(x, 7, 'f', 5).arg(y, 7, 'f', 5);
}

} // namespace

QDataStream& operator<<(QDataStream& out, const ParaStruct& rec)
{
    write_spline(out, rec.spline);
    return out;
}

QDataStream& operator>>(QDataStream& in, ParaStruct& rec)
{
    read_spline(in, rec.spline);
    return in;
}

bool Read_Spline_Device(QIODevice* dev, SplineFoil* spline)
{
    QDataStream in(dev);
    in.setVersion(splineStreamVersion);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Decoding into a copy leaves *spline as it was when the stream is refused.
    SplineFoil read = *spline;
    read_spline(in, read);
    // A stream that ran short sets an error status, and bytes left after the last field mean a
    // longer record, so both cases fail.
    if (in.status() != QDataStream::Ok || !dev->atEnd())
        return false;
    if (!spline_is_sound(read))
        return false;
    *spline = read;
    return true;
}

QString Airfoil_Table_FileText(const QString& path, const QPolygonF& poly)
{
    QString text = path + " \t\n";
    text += table_line(1.0, 0.0);
    const int n = poly.size();
    // The sign of the polygon's area picks the direction of travel, so both windings come out in
    // the same order. Index 0 is skipped either way, and points at x ≥ 0.99999 are dropped because
    // (1, 0) is written first and last. With 999 points, forward takes indices 1, 10, …, 991 and
    // backward 998, 989, …, 8.
    if (PolygonSquare(poly) > 0) {
        for (int i = 1; i < n; i += 9)
            if (poly[i].x() < 0.99999)
                text += table_line(poly[i].x(), poly[i].y());
    } else {
        for (int i = n - 1; i > 0; i -= 9)
            if (poly[i].x() < 0.99999)
                text += table_line(poly[i].x(), poly[i].y());
    }
    text += table_line(1.0, 0.0);
    text += " ";
    return text;
}

QString Airfoil_Table_PanelText(const QPolygonF& poly)
{
    QString text = " airfoil table \t\n";
    text += " \t\n";
    text += table_line(1.0, 0.0);
    const int n = poly.size();
    // Same ordering as the file table, but every point is written instead of every ninth.
    if (PolygonSquare(poly) > 0) {
        for (int i = 1; i < n; ++i)
            if (poly[i].x() < 0.99999)
                text += table_line(poly[i].x(), poly[i].y());
    } else {
        for (int i = n - 1; i > 0; --i)
            if (poly[i].x() < 0.99999)
                text += table_line(poly[i].x(), poly[i].y());
    }
    text += table_line(1.0, 0.0);
    return text;
}

// p and outdata point to the same record, because GetDataStruct returns its one static instance.
myOpenFile::myOpenFile(QObject* parent)
    : QObject(parent)
    , mydir(QDir::homePath() + "/Desktop" + airfoilDir)
    , p(GetDataStruct())
    , outdata(GetDataStruct())
{
}

QString myOpenFile::DialogReadFromFile()
{
    return User().openFileName("Open airfoil", mydir, tr("Files(*.txt *.dat)"));
}

QString myOpenFile::DialogReadSplineFromFile()
{
    // A spline saved under a name typed with another ending is found too.
    return User().openFileName("Open airfoil spline (*.spl)", mydir, tr("Files (*.spl);;All files (*)"));
}

QString myOpenFile::DialogWriteToFile()
{
    // Any text file holds a table: only a bare name gets the ending.
    return Choose_Save_File("Save File (...as)", mydir, tr("Files (*.txt *.dat)"), ".txt", SaveEnding::Default);
}

QString myOpenFile::DialogWriteSplineToFile()
{
    // As the tables: only a bare name gets the ending, a name typed with
    // one is meant as typed.
    return Choose_Save_File("Save Spline (.spl) (as...)", mydir, tr("Files (*.spl)"), ".spl", SaveEnding::Default);
}

QString myOpenFile::OpenFileName(const QString& title, const QString& filter)
{
    return User().openFileName(title, mydir, "Files (" + filter + ")");
}

FileSaveResult myOpenFile::WriteParaStream(const QString& filename)
{
    // An empty name gets ENOENT back without any file being touched.
    if (filename.isEmpty())
        return {filename, ENOENT, {}};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(splineStreamVersion);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << *p;
    }
    return Save_File(filename, bytes);
}

bool myOpenFile::ReadParaStream(const QString& filename, const QString& airfoilCommand)
{
    if (filename.isEmpty())
        return false;
    QFile file(filename);
    // A missing file gets its own warning; one that exists but cannot be opened returns false with
    // no warning.
    if (!file.exists()) {
        User().warning(QStringLiteral("Open spline"), filename + " warning *** :file is missing ");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // outdata->spline changes only when the whole stream was accepted.
    const bool ok = Read_Spline_Device(&file, &outdata->spline);
    file.close();
    if (!ok) {
        // When the bytes are no spline, the file is read as an airfoil table only to choose the
        // wording of the warning; nothing from it is kept.
        if (!airfoil_Read_All(filename).isEmpty())
            User().warning(QStringLiteral("Open spline"),
                           QObject::tr("\"%1\" is an airfoil table, not a spline file. An airfoil table is shown "
                                       "behind the spline with %2.")
                               .arg(QFileInfo(filename).fileName(), airfoilCommand));
        else
            User().warning(QStringLiteral("Open spline"),
                           filename + " warning *** :file is damaged or not a spline file ");
    }
    return ok;
}

} // namespace splinora
