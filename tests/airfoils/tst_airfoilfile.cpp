#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QTemporaryDir>

#include "core/airfoil.h"
#include "core/airfoilcontour.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/foilgen.h"
#include "tests/common/publishedtables.h"
#include "tests/common/xfoilrun.h"

#include <algorithm>
#include <cmath>
#include <utility>

using foilgen::Format;

namespace {

// The value a number takes after it was written with six decimals.
double written(double v)
{
    return QString::number(v, 'f', 6).toDouble();
}

QPolygonF roundTrip(const QPolygonF& c)
{
    QPolygonF r;
    for (const QPointF& p : c)
        r.append(QPointF(written(p.x()), written(p.y())));
    return r;
}

// A section of thickness t on the camber line m x (1 - x) (1 - k x), which
// rises behind the nose and falls below the chord towards a reflexed
// trailing edge for k beyond 1; closed trailing edge, from the upper
// trailing edge round the nose.
QPolygonF reflexed(double m, double k, double t, int perSide)
{
    QPolygonF upper, lower;
    for (double x : foilgen::stations(perSide)) {
        const double yc = m * x * (1 - x) * (1 - k * x);
        const double yt = foilgen::halfThickness(x, t);
        upper.append(QPointF(x, yc + yt));
        lower.append(QPointF(x, yc - yt));
    }
    QPolygonF c(upper.rbegin(), upper.rend());
    c += lower.mid(1);
    return c;
}

// Whether two stretches of the points that do not follow each other cross,
// each through the other's line, ahead of x = xBefore: each stretch tried
// with those whose x ranges overlap its own (an oracle for the check's own
// crossing test, written as plainly as it can be).
bool crossesAhead(const QPolygonF& p, double xBefore)
{
    const auto side = [](const QPointF& a, const QPointF& b, const QPointF& c) {
        return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    };
    const int n = int(p.size());
    QList<int> order;
    for (int i = 0; i + 1 < n; ++i)
        order << i;
    const auto lo = [&p](int i) { return std::min(p[i].x(), p[i + 1].x()); };
    const auto hi = [&p](int i) { return std::max(p[i].x(), p[i + 1].x()); };
    std::sort(order.begin(), order.end(), [&lo](int a, int b) { return lo(a) < lo(b); });
    for (int u = 0; u < order.size(); ++u)
        for (int v = u + 1; v < order.size() && lo(order[v]) <= hi(order[u]); ++v) {
            const int i = std::min(order[u], order[v]), j = std::max(order[u], order[v]);
            if (j < i + 2)
                continue;
            const QPointF &a = p[i], &b = p[i + 1], &c = p[j], &d = p[j + 1];
            const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (!(s1 * s2 < 0 && s3 * s4 < 0))
                continue;
            const double t = s3 / (s3 - s4);
            if (a.x() + t * (b.x() - a.x()) < xBefore)
                return true;
        }
    return false;
}

// The contour rounded as a table of the given decimals writes it.
QPolygonF rounded(const QPolygonF& c, int decimals)
{
    QPolygonF r;
    for (const QPointF& p : c)
        r.append(QPointF(QString::number(p.x(), 'f', decimals).toDouble(), QString::number(p.y(), 'f', decimals).toDouble()));
    return r;
}

// The published collection beside the source tree, or the folder
// WL_PUBLISHED_AIRFOILS names.
QString publishedCollection()
{
    const QString folder = qEnvironmentVariable("WL_PUBLISHED_AIRFOILS");
    return folder.isEmpty()
               ? qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/../shared/data/published-airfoils")
               : folder;
}

} // namespace

class TestAirfoilFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString& name, const QString& text) { return foilgen::writeFile(dir.path(), name, text); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void repair_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("leading point") << ".5" << "0.5";
        QTest::newRow("minus point") << "-.25" << "-0.25";
        QTest::newRow("every point when leading") << ".5.3" << "0.50.3";
        QTest::newRow("plain") << "1.5" << "1.5";
        QTest::newRow("inner minus point") << "1-.5" << "1-0.5";
        QTest::newRow("empty") << "" << "";
    }
    void repair()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Repair_NumString(in), out);
    }

    // One line placed as the third point of a table, and what the reader
    // makes of the file: a line of two numbers is a point, whatever its
    // shape ("1 0", a count "61. 61." among the points: the contour check
    // judges where it lies); any other line refuses the file.
    void readerTable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QPointF>("expected"); // the point the line gives
        QTest::newRow("no decimal point") << "1 0" << true << QPointF(1, 0);
        QTest::newRow("four points") << "0.5.3 0.2.1" << false << QPointF();
        QTest::newRow("decimal comma") << "0,5 0,025" << true << QPointF(0.5, 0.025);
        QTest::newRow("tabs") << "0.5\t0.025" << true << QPointF(0.5, 0.025);
        QTest::newRow("missing zeros") << ".5 -.25" << true << QPointF(0.5, -0.25);
        QTest::newRow("exponent") << "5.0000E-01 2.5000E-02" << true << QPointF(0.5, 0.025);
        QTest::newRow("61. 61. among the points") << "61. 61." << true << QPointF(61, 61);
    }
    void readerTable()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(QPointF, expected);
        const QString path = file("table.dat", "GEN 0012\n1.0 0.0\n0.8 0.03\n" + line + "\n0.2 0.05\n");
        QString why;
        const QPolygonF p = Read_All_AirfoilTypes(path, &why);
        QCOMPARE(p.size(), read ? 4 : 0);
        QCOMPARE(why.isEmpty(), read);
        if (read) {
            QCOMPARE(p[0], QPointF(1.0, 0.0));
            QCOMPARE(p[2], expected);
        } else {
            QVERIFY2(why.startsWith("Line 4 ("), qPrintable(why));
        }
    }

    // Every number is read to the double nearest to what is written, as
    // the IEEE standard rounds (ties to the even last bit), however many
    // digits it has; the expected values are written exactly, in binary.
    void numbersToTheNearestDouble_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<double>("expected");
        QTest::newRow("a tenth") << "0.1" << 0x1.999999999999ap-4;
        QTest::newRow("a tenth to every digit of its double")
            << "0.1000000000000000055511151231257827021181583404541015625" << 0x1.999999999999ap-4;
        QTest::newRow("halfway above 1: to the even 1")
            << "1.00000000000000011102230246251565404236316680908203125" << 1.0;
        QTest::newRow("a hair past halfway above 1")
            << "1.00000000000000011102230246251565404236316680908203126" << 0x1.0000000000001p+0;
        QTest::newRow("2^53 + 1: to the even 2^53") << "9007199254740993" << 0x1p+53;
        QTest::newRow("missing zero, exponent") << "-.125E-2" << -0x1.47ae147ae147bp-10;
        QTest::newRow("below the least normal double") << "2.2250738585072011e-308" << 0x0.fffffffffffffp-1022;
        QTest::newRow("the least double") << "4.9406564584124654e-324" << 0x0.0000000000001p-1022;
    }
    void numbersToTheNearestDouble()
    {
        QFETCH(QString, written);
        QFETCH(double, expected);
        const QString path = file("nearest.dat", "GEN 0012\n1.0 0.0\n0.8 0.03\n0.5 " + written + "\n0.2 0.05\n");
        QString why;
        const QPolygonF p = Read_All_AirfoilTypes(path, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(p.size(), 4);
        QVERIFY2(p[2].y() == expected, qPrintable(QString::number(p[2].y(), 'g', 17)));
    }

    // A line inside the table: a line that is the layout's two numbers is a
    // point; any other line refuses the file, naming the line (its number in
    // the file and its text) and what is wrong with it.
    void dataLineContent_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QPointF>("expected"); // the point the line gives
        QTest::addColumn<QString>("reason");   // empty: taken
        const QString notTwo = "is not two numbers, x and y";
        QTest::newRow("comma and blank") << "0.5, 0.3" << QPointF(0.5, 0.3) << "";
        QTest::newRow("decimal commas, comma and blank") << "0,5, 0,3" << QPointF(0.5, 0.3) << "";
        QTest::newRow("comma without blank") << "0.5,0.3" << QPointF(0.5, 0.3) << "";
        QTest::newRow("commas only") << "0,5,0,3" << QPointF() << notTwo;
        QTest::newRow("one number") << "0.4" << QPointF() << notTwo;
        QTest::newRow("comment word") << "0.4 0.3 upper" << QPointF() << notTwo;
        QTest::newRow("letters after digits") << "0.4 12abc" << QPointF() << notTwo;
        QTest::newRow("letters alone") << "12abc" << QPointF() << notTwo;
        QTest::newRow("nan text") << "nan nan" << QPointF() << "holds nan, which is not a finite number";
        QTest::newRow("infinite") << "0.4 -inf" << QPointF() << "holds -inf, which is not a finite number";
        QTest::newRow("beyond a double") << "0.4 1e999" << QPointF() << "holds 1e999, which is not a finite number";
        QTest::newRow("beyond a float") << "1e300 0.1" << QPointF() << "holds 1e300, which is too large for a coordinate";
        QTest::newRow("exponent with comment") << "1.0E-01 2.0E-01 x" << QPointF() << notTwo;
        QTest::newRow("exponent and plain") << "1.0E-01 0.2" << QPointF(0.1, 0.2) << "";
        QTest::newRow("three exponents") << "1.0E-01 2.0E-01 3.0E-01" << QPointF() << notTwo;
        QTest::newRow("four exponents") << "1.0E-01 2.0E-01 3.0E-01 4.0E-01" << QPointF() << notTwo;
        QTest::newRow("lone e") << "e 1 2" << QPointF() << notTwo;
        QTest::newRow("too large") << "1" + QString(400, u'0') + ".5 0.1" << QPointF()
                                   << "holds 100000000000000000000..., which is not a finite number";
        QTest::newRow("extra numbers") << "0.4 0.3 7 8 9" << QPointF() << notTwo;
        QTest::newRow("joined by minus") << "0.4-0.3" << QPointF() << notTwo;
        QTest::newRow("signs and blanks") << "  +0.4\t-0.3  " << QPointF(0.4, -0.3) << "";
        QTest::newRow("control characters") << QString("0.4 0.3\x01\x02") << QPointF() << notTwo;
        // A number so small that it comes to zero is no number a table holds.
        QTest::newRow("beyond a double, towards zero")
            << "0.4 1e-400" << QPointF() << "holds 1e-400, which is not a finite number";
        // Lines with other characters than ASCII: the same rules.
        QTest::newRow("no-break space") << "0.5\u00A00.3" << QPointF(0.5, 0.3) << "";
        QTest::newRow("ideographic space and guillemets") << "\u00AB0.5\u00BB\u30000.3" << QPointF(0.5, 0.3) << "";
        QTest::newRow("accented letter after digits") << "0.4 0.3\u00E9" << QPointF() << notTwo;
        QTest::newRow("a letter word after the numbers") << "0.4 0.3 \u00B5" << QPointF() << notTwo;
        QTest::newRow("fullwidth digits") << "\uFF10.4 0.3" << QPointF() << notTwo;
        // Punctuation goes wherever it stands; a quote stays.
        QTest::newRow("stray punctuation") << "?!'`_@#$%^&*(){}[]|;:/><~=+0.5 (0.3)" << QPointF(0.5, 0.3) << "";
        QTest::newRow("punctuation between the numbers") << "0.5;0.3" << QPointF() << notTwo;
        QTest::newRow("quote before a number") << "\"0.5 0.3" << QPointF() << notTwo;
        QTest::newRow("tabs around") << "\t0.5\t0.3\t" << QPointF(0.5, 0.3) << "";
        QTest::newRow("a point between blanks") << "0.5 .  0.3" << QPointF() << notTwo;
    }
    void dataLineContent()
    {
        QFETCH(QString, line);
        QFETCH(QPointF, expected);
        QFETCH(QString, reason);
        const QString path =
            file("content.dat", "GEN\n1.0 0.0\n0.8 0.03\n0.6 0.04\n\n0.5 0.05\n" + line + "\n0.0 0.0\n");
        QString why;
        const QPolygonF p = Read_All_AirfoilTypes(path, &why);
        if (reason.isEmpty()) {
            QCOMPARE(p.size(), 6);
            QVERIFY2(QLineF(p[4], expected).length() < 1e-12, qPrintable(QString::number(p[4].y())));
            QVERIFY(why.isEmpty());
            return;
        }
        QVERIFY(p.isEmpty());
        // Line 7 of the file; the blank line 5 counts too.
        QVERIFY2(why.startsWith("Line 7 (\""), qPrintable(why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QVERIFY2(why.size() < 160, qPrintable(why));
    }

    // Points that damage turned into words before the first point of the
    // table: a disk error that cut the first line short, letters written over
    // the first lines. Such a line is not passed over as a heading: the file
    // is refused with the line named, as damage after the first point is.
    // Names and comments stay headings, also when they begin with a number
    // ("4412 mod", "41 points"), and so do the count lines of the symmetric
    // and the two-surface layout. Read as every program opens a file
    // (Read_Airfoil_File).
    void damageBeforeTheFirstPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told"); // how the refusal starts; empty: read
        QTest::addColumn<int>("points");   // read when told is empty
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, true}, 21); // 41 points
        Format named, bare, exponent, bareExponent;
        bare.name.clear();
        exponent.style = bareExponent.style = 'E';
        bareExponent.name.clear();
        const QStringList namedLines = foilgen::plainTable(contour, named).split('\n');
        const QStringList bareLines = foilgen::plainTable(contour, bare).split('\n');
        // The symmetric layout as the scan detects it: in percent of chord.
        QPolygonF half;
        for (const QPointF& q : foilgen::symmetricHalf(0.12, 21, false))
            half.append(q * 100.0);
        Format percent;
        percent.precision = 3;
        const QStringList symmetricLines = foilgen::symmetricTable(half, percent).split('\n');
        const QPolygonF upper = foilgen::upperSide(contour), lower = foilgen::lowerSide(contour);
        const QStringList twoSurfaceLines = foilgen::separateSidesTable(upper, lower).split('\n');

        // Letters over the first points: "0." becomes "12abc" in `count`
        // lines from index `first`.
        const auto lettered = [](QStringList lines, int first, int count) {
            for (int i = first; i < first + count; ++i)
                lines[i].replace("0.", "12abc");
            return lines;
        };
        // The first point's line cut inside its last exponent.
        const auto cutShort = [](QStringList lines, int at) {
            lines[at].truncate(lines[at].lastIndexOf(u'E') + 2);
            return lines;
        };
        const auto setLine = [](QStringList lines, int at, const QString& text) {
            lines[at] = text;
            return lines;
        };
        // The refusal names the damaged line (index at) by its number and text.
        const auto refused = [](const QStringList& lines, int at) {
            return QStringLiteral("Line %1 (\"%2\") ").arg(at + 1).arg(lines[at].simplified());
        };
        const auto row = [](const char* name, const QStringList& lines, const QString& told, int points = 0) {
            QTest::newRow(name) << lines.join('\n') << told << points;
        };

        row("one name line", namedLines, "", 41);
        row("no name line", bareLines, "", 41);
        row("name beginning with digits", QStringList{"4412 mod"} + bareLines, "", 41);
        row("name of one word with digits", QStringList{"2032c"} + bareLines, "", 41);
        row("blank lines and a comment", QStringList{"", "NACA 2412", "", "smoothed by hand", ""} + bareLines, "",
            41);
        row("symmetric, count line", symmetricLines, "", 2 * 22 - 3);
        row("symmetric in unit chord, count line", foilgen::symmetricTable(foilgen::symmetricHalf(0.12, 21)).split('\n'),
            "", 2 * 21 - 1);
        row("name of a designation and a thickness", QStringList{"E61 (5.8%)"} + bareLines, "", 41);
        row("name of two whole numbers", QStringList{"4415 15"} + bareLines, "", 41);
        row("name, then a blank line and comments", QStringList{"4412", "", "160 points", "from xfoil"} + bareLines, "",
            41);
        row("two-surface, with counts", twoSurfaceLines, "", 41);
        row("heading line beginning with a number", QStringList{"NACA 2412", "41 points"} + bareLines, "", 41);
        // The layout of the MSES programs: the box of their flow domain,
        // "xmin xmax ymin ymax", before the points. Four numbers that make
        // no box around the points are a point damaged.
        row("MSES domain box", QStringList{"NACA 2412", "  -2.000  3.000  -2.500  3.500"} + bareLines, "", 41);
        row("MSES domain box, no name", QStringList{"-2.0 3.0 -2.5 3.5"} + bareLines, "", 41);

        QStringList damaged = lettered(namedLines, 1, 11);
        row("one name line, first points lettered", damaged, refused(damaged, 1));
        damaged = lettered(bareLines, 0, 11);
        row("no name line, first points lettered", damaged, refused(damaged, 0));
        damaged = cutShort(foilgen::plainTable(contour, exponent).split('\n'), 1);
        row("one name line, first point cut short", damaged, refused(damaged, 1));
        damaged = cutShort(foilgen::plainTable(contour, bareExponent).split('\n'), 0);
        row("no name line, first point cut short", damaged, refused(damaged, 0));
        damaged = setLine(namedLines, 1, "1.000000  0.000000 upper side");
        row("one name line, first point with a word", damaged, refused(damaged, 1));
        damaged = setLine(bareLines, 0, "nan  0.000000");
        row("no name line, first point nan", damaged, refused(damaged, 0) + "holds nan");
        damaged = setLine(symmetricLines, 1, symmetricLines[1] + "x");
        row("symmetric, count line lettered", damaged, refused(damaged, 1));
        damaged = setLine(twoSurfaceLines, 1, "21.  2l.");
        row("two-surface, count line lettered", damaged, refused(damaged, 1));
        damaged = QStringList{"NACA 2412", "0.5 3.0 -2.5 3.5"} + bareLines;
        row("four numbers, no box around the points", damaged, refused(damaged, 1));
        damaged = QStringList{"NACA 2412", "-2.0 3.0 0.01 3.5"} + bareLines;
        row("four numbers, a box through the points", damaged, refused(damaged, 1));
    }
    void damageBeforeTheFirstPoint()
    {
        QFETCH(QString, text);
        QFETCH(QString, told);
        QFETCH(int, points);
        const QString path = file("heading.dat", text);
        QString why;
        const QPolygonF p = Read_Airfoil_File(path, &why);
        if (told.isEmpty()) {
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QCOMPARE(p.size(), points);
            return;
        }
        QVERIFY(p.isEmpty());
        QVERIFY2(why.startsWith(told), qPrintable(why));
        QVERIFY2(why.size() < 160, qPrintable(why));
    }

    // Files as Debian's xfoil saves them: with the name line (SAVE) and
    // points only (PSAV). Each is read; with its first points lettered as
    // letters over "0." leave them, or its first line cut inside the
    // exponent, it is refused naming that line.
    void xfoilFilesDamagedInTheirFirstLines()
    {
        if (xfoilrun::program().isEmpty())
            QSKIP("Debian's xfoil is not installed");
        for (const bool named : {true, false}) {
            xfoilrun::Session s;
            s.naca = "4412";
            s.named = named;
            s.points = {160};
            const QString at = dir.filePath(named ? "save" : "psav");
            QVERIFY(QDir().mkpath(at));
            QString log;
            QVERIFY2(xfoilrun::run(at, s, &log), qPrintable(log));
            QFile saved(QDir(at).filePath(xfoilrun::fileName(s, 160)));
            QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString text = QString::fromLatin1(saved.readAll());
            const QStringList lines = text.split('\n');
            const int first = named ? 1 : 0;
            QCOMPARE(lines[0].startsWith("NACA"), named);

            QString why;
            const qsizetype points = lines.size() - lines.count(QString()) - first;
            QVERIFY(points >= 160);
            QCOMPARE(Read_Airfoil_File(saved.fileName(), &why).size(), points);
            QVERIFY2(why.isEmpty(), qPrintable(why));

            // The first 20 " 0." become "12abc": lines first+1 .. first+11.
            QString lettered = text;
            for (int k = 0; k < 20; ++k)
                lettered.replace(lettered.indexOf(" 0."), 3, "12abc");
            QStringList cut = lines;
            cut[first].truncate(cut[first].lastIndexOf(u'E') + 2);
            for (const QString& damaged : {lettered, cut.join('\n')}) {
                const QString path = file("xfoil-damaged.dat", damaged);
                const QString line = damaged.split('\n')[first].simplified();
                QVERIFY(Read_Airfoil_File(path, &why).isEmpty());
                QCOMPARE(why, QStringLiteral("Line %1 (\"%2\") is not two numbers, x and y.").arg(first + 1).arg(line));
                QVERIFY(Import_Airfoil_File(path, &why).isEmpty());
                QVERIFY2(why.startsWith(QStringLiteral("Line %1 ").arg(first + 1)), qPrintable(why));
            }
        }
    }

    // The files every program must read alike (airfoilfiletable.h), as the
    // reader gives them to the programs: the points of the section, whatever
    // the layout, or the refusal word for word.
    void airfoilFileTable_data()
    {
        QVERIFY(airfoilfiletable::addTestData(dir.filePath("table")));
    }
    void airfoilFileTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(double, thickness);
        QString why;
        const QPolygonF p = Read_Airfoil_File(path, &why);
        QVERIFY2(airfoilfiletable::Told(why, told), qPrintable(why));
        // A program that has read the file gives the reader its bytes, and
        // gets the same.
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
            QString bytesWhy;
            QCOMPARE(Read_Airfoil_Bytes(file.readAll(), &bytesWhy), p);
            QCOMPARE(bytesWhy, why);
        }
        if (!told.isEmpty()) {
            QVERIFY(p.isEmpty());
            return;
        }
        QVERIFY2(std::fabs(airfoilfiletable::extentPercent(p) - thickness) < 0.01,
                 qPrintable(QString::number(airfoilfiletable::extentPercent(p))));
        QVERIFY(PolygonSquare(p) != 0);
        // One contour: from the trailing edge round the nose and back (one
        // side may end short of the other).
        double xlo = p.first().x(), xhi = xlo;
        for (const QPointF& q : p) {
            xlo = std::min(xlo, q.x());
            xhi = std::max(xhi, q.x());
        }
        QVERIFY(p.first().x() > xhi - 0.05 * (xhi - xlo) && p.last().x() > xhi - 0.05 * (xhi - xlo));
    }

    // A name line, blank lines between the points and a DOS end-of-file
    // mark are no reason to refuse a table.
    void tableAroundThePoints()
    {
        QString why;
        const QPolygonF p = Read_All_AirfoilTypes(
            file("around.dat", "NACA 0012 (test)\nsecond header line\n\n1.0 0.0\n\n0.5 0.06\n0.0 0.0\n"
                               "0.5 -0.06\n1.0 0.0\n\n\x1a\n"),
            &why);
        QCOMPARE(p.size(), 5);
        QVERIFY(why.isEmpty());
    }

    // Files as airfoil tools write them: a name line, then the contour from
    // the upper trailing edge round the nose, in file order.
    void plainFiles_data()
    {
        QTest::addColumn<QPolygonF>("contour");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<char>("style");
        const QPolygonF naca = foilgen::naca4({0.02, 0.4, 0.12, true}, 31);
        QTest::newRow("4-digit, 61 points") << naca << "  " << false << 'f';
        QTest::newRow("duplicate nose") << foilgen::withDuplicateNose(naca) << " " << false << 'f';
        QTest::newRow("duplicate trailing edge") << foilgen::withDuplicateTe(naca) << "\t" << false << 'f';
        QTest::newRow("decimal comma") << naca << "\t" << true << 'f';
        QTest::newRow("exponent notation") << naca << "  " << false << 'E';
        QTest::newRow("joukowski") << foilgen::joukowski(0.1, 0.05, 81) << "   " << false << 'f';
        QTest::newRow("blunt, uniform") << foilgen::naca4({0.04, 0.3, 0.15, false}, 40, false) << " " << false
                                        << 'f';
    }
    void plainFiles()
    {
        QFETCH(QPolygonF, contour);
        QFETCH(QString, separator);
        QFETCH(bool, comma);
        QFETCH(char, style);
        Format f;
        f.separator = separator;
        f.decimalComma = comma;
        f.style = style;
        const QString path = file("plain.dat", foilgen::plainTable(contour, f));
        const QPolygonF p = Read_All_AirfoilTypes(path);
        QCOMPARE(p.size(), contour.size());
        const QPolygonF expected = roundTrip(contour);
        for (int i = 0; i < p.size(); ++i) {
            QVERIFY2(std::abs(p[i].x() - expected[i].x()) < 1e-5 && std::abs(p[i].y() - expected[i].y()) < 1e-5,
                     qPrintable(QString::number(i)));
        }
        QVERIFY(PolygonSquare(p) > 0);
    }

    // A half contour of n data lines (count line included) gives 2n - 3
    // points: from the last point back to the nose, then mirrored.
    void symmetricHalfContour()
    {
        const QPolygonF half = roundTrip(foilgen::symmetricHalf(0.12, 20));
        const QString path = file("sym.dat", foilgen::symmetricTable(half));
        const QPolygonF p = Read_All_AirfoilTypes(path);
        const int n = half.size() + 1;
        QCOMPARE(p.size(), 2 * n - 3);
        for (int k = 0; k < half.size(); ++k) // trailing edge back to the nose
            QCOMPARE(p[k], QPointF(written(half[half.size() - 1 - k].x()), written(half[half.size() - 1 - k].y())));
        for (int k = 1; k < half.size(); ++k) // mirrored, nose excluded
            QCOMPARE(p[half.size() - 1 + k], QPointF(written(half[k].x()), -written(half[k].y())));
        QVERIFY(PolygonSquare(p) > 0);

        // A count line alone, or over one point, is no airfoil.
        QString why;
        QVERIFY(Read_Airfoil_File(file("sym1.dat", "3.\n"), &why).isEmpty());
        QCOMPARE(why, QString("The file holds no airfoil coordinates in a known layout."));
        QVERIFY(Read_Airfoil_File(file("sym2.dat", "3.\n0.0 0.0\n"), &why).isEmpty());
        QCOMPARE(why, QString("The file holds one airfoil point; an airfoil needs three at least."));
    }

    // A half contour in percent of chord after its count line (nose at
    // (0, 0)) is read as the symmetric airfoil.
    void symmetricDetectedInPercent()
    {
        QPolygonF half;
        for (const QPointF& q : foilgen::symmetricHalf(0.12, 21, false))
            half.append(q * 100.0);
        Format f;
        f.precision = 3;
        const QString path = file("sympct.dat", foilgen::symmetricTable(half, f));
        const QPolygonF p = Read_All_AirfoilTypes(path);
        QCOMPARE(p.size(), 2 * 22 - 3);
        const auto at = [&half](int k, double sign) {
            return QPointF(QString::number(half[k].x(), 'f', 3).toDouble(),
                           sign * QString::number(half[k].y(), 'f', 3).toDouble());
        };
        for (int k = 0; k < half.size(); ++k)
            QCOMPARE(p[k], at(half.size() - 1 - k, 1.0));
        for (int k = 1; k < half.size(); ++k)
            QCOMPARE(p[half.size() - 1 + k], at(k, -1.0));
        QCOMPARE(p.first().x(), 100.0);
        QCOMPARE(p[20], QPointF(0.0, 0.0));
    }

    // Three columns "x y1 y2": the y2 column from the trailing edge to the
    // nose, then y1 back, whichever way the stations run.
    void threeColumns()
    {
        QList<double> x;
        for (double s : foilgen::stations(25))
            x.append(written(s));
        QList<double> up, low;
        for (double s : x) {
            up.append(written(foilgen::halfThickness(s, 0.1)));
            low.append(written(-0.5 * foilgen::halfThickness(s, 0.1)));
        }
        QList<double> xBack(x.rbegin(), x.rend()), upBack(up.rbegin(), up.rend()), lowBack(low.rbegin(), low.rend());
        for (const bool exponent : {false, true}) {
            for (const bool fromTrailingEdge : {false, true}) {
                Format f;
                f.style = exponent ? 'E' : 'f';
                // The same stations listed from the trailing edge: the same contour.
                const QString path = file("eppler.dat", fromTrailingEdge
                                                            ? foilgen::threeColumnTable(xBack, lowBack, upBack, f)
                                                            : foilgen::threeColumnTable(x, low, up, f));
                const QPolygonF p = Read_All_AirfoilTypes(path);
                QCOMPARE(p.size(), 2 * x.size());
                const int n = x.size();
                for (int k = 0; k < n; ++k) {
                    QCOMPARE(p[k], QPointF(written(x[n - 1 - k]), written(up[n - 1 - k])));
                    QCOMPARE(p[n + k], QPointF(written(x[k]), written(low[k])));
                }
                QVERIFY(PolygonSquare(p) > 0);
            }
        }
    }

    // The two sides listed separately from the leading edge, after their
    // counts or parted by a blank line (as the public airfoil collections
    // list them): read as the contour of the same airfoil, the same points a
    // plain table of it gives. Counts that do not match the points refuse
    // the file, naming the count line.
    void separateSidesRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("scale"); // of the points; 0: refused
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 61);
        const QPolygonF upper = foilgen::upperSide(contour), lower = foilgen::lowerSide(contour);
        QTest::newRow("unit chord") << foilgen::separateSidesTable(upper, lower) << 1.0;
        Format noName;
        noName.name.clear();
        QTest::newRow("no name line") << foilgen::separateSidesTable(upper, lower, noName) << 1.0;
        QPolygonF upperPercent, lowerPercent;
        for (const QPointF& p : upper)
            upperPercent.append(p * 100.0);
        for (const QPointF& p : lower)
            lowerPercent.append(p * 100.0);
        QTest::newRow("percent of chord") << foilgen::separateSidesTable(upperPercent, lowerPercent) << 100.0;
        QTest::newRow("whole counts") << QString(foilgen::separateSidesTable(upper, lower)).replace("61.  61.", "61 61")
                                      << 1.0;
        QTest::newRow("counts, no blank lines")
            << QString(foilgen::separateSidesTable(upper, lower)).replace("\n\n", "\n") << 1.0;
        // Without the count line: the two sides parted by a blank line.
        QString uncounted = foilgen::separateSidesTable(upper, lower);
        uncounted.remove("61.  61.\n\n");
        QTest::newRow("no count line") << uncounted << 1.0;
        QString wrongCounts = foilgen::separateSidesTable(upper, lower);
        wrongCounts.replace("61.  61.", "61.  58.");
        QTest::newRow("counts off") << wrongCounts << 0.0;
    }

    void separateSidesRead()
    {
        QFETCH(QString, text);
        QFETCH(double, scale);
        const QString path = file("separate.dat", text);
        QString why;
        const QPolygonF p = Read_Airfoil_File(path, &why);
        if (scale == 0.0) {
            QVERIFY(p.isEmpty());
            QCOMPARE(why, QString("Line 2 (\"61. 58.\") gives the point counts of the two sides, 61 and 58, but 122 "
                                  "points follow."));
            QVERIFY(Import_Airfoil_File(path, &why).isEmpty());
            return;
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 61);
        QCOMPARE(p.size(), contour.size());
        for (int i = 0; i < p.size(); ++i)
            QVERIFY2(QLineF(p[i], roundTrip(contour)[i] * scale).length() < 1e-6 * scale, qPrintable(QString::number(i)));
        if (scale == 1.0)
            QCOMPARE(Import_Airfoil_File(path), Import_Airfoil_File(file("plain.dat", foilgen::plainTable(contour))));
    }

    // The two sides parted by a blank line, some of their lines written
    // wrong: a line of x and y exchanged may leave a side ending short of the
    // trailing edge or dipping below its nose, and a raised nose leaves the
    // sides' first points apart; either is still the layout of two sides,
    // refused naming the lines written wrong, as the same damage in a plain
    // table is: as a question, but where the lines written so make the
    // contour go round the nose twice or cross itself, which no question
    // offers to read.
    void separateSidesWrittenWrong_data()
    {
        QTest::addColumn<QList<int>>("exchanged"); // lines, from 1
        QTest::addColumn<QList<int>>("raised");    // by 20 % of the chord
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("asked");
        // Line 1 the name, the first side on lines 2 to 62, the second on
        // 64 to 124, each from the nose. (x and y exchanged at a side's end
        // put a point ahead of the nose: round the nose twice.)
        QTest::newRow("second side's last but one") << QList<int>{123} << QList<int>{} << "line 123 (" << false;
        QTest::newRow("second side, beside its end") << QList<int>{120, 121, 122, 123} << QList<int>{}
                                                     << "lines 120 to 123 " << false;
        QTest::newRow("second side, a quarter along") << QList<int>{78, 79, 80} << QList<int>{} << "lines 78 to 80 "
                                                      << false;
        QTest::newRow("first side from the nose") << QList<int>{} << QList<int>{2, 3, 4, 5, 6, 7} << "lines 2 to 7 "
                                                  << true;
    }

    void separateSidesWrittenWrong()
    {
        QFETCH(QList<int>, exchanged);
        QFETCH(QList<int>, raised);
        QFETCH(QString, named);
        QFETCH(bool, asked);
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 61);
        QString text = foilgen::separateSidesTable(foilgen::upperSide(contour), foilgen::lowerSide(contour));
        text.remove("61.  61.\n\n");
        QStringList lines = text.split(u'\n');
        QCOMPARE(lines[62], QString());
        const auto point = [&lines](int line) {
            const QStringList w = lines[line - 1].simplified().split(u' ');
            return QPointF(w.value(0).toDouble(), w.value(1).toDouble());
        };
        const AirfoilRead sound = Read_Airfoil_From_Bytes(lines.join(u'\n').toUtf8());
        QVERIFY2(sound.refusal.isEmpty(), qPrintable(sound.refusal));
        for (const int line : exchanged)
            lines[line - 1] = QStringLiteral("%1 %2").arg(point(line).y(), 0, 'f', 6).arg(point(line).x(), 0, 'f', 6);
        for (const int line : raised)
            lines[line - 1] = QStringLiteral("%1 %2").arg(point(line).x(), 0, 'f', 6).arg(point(line).y() + 0.2, 0, 'f', 6);
        const AirfoilRead r = Read_Airfoil_From_Bytes(lines.join(u'\n').toUtf8());
        QVERIFY2(r.refusal.contains(named), qPrintable(r.refusal));
        QCOMPARE(r.askable, asked);
        if (!asked)
            return;
        // Read as written (the question's second answer), every point the
        // file holds is there, on its own line; a nose both sides give alike
        // once.
        QCOMPARE(r.lines.size(), r.asWritten.size());
        for (int line = 2; line <= 124; ++line) {
            if (line == 63 || (line == 64 && point(64) == point(2)))
                continue;
            const int at = int(r.lines.indexOf(line));
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("line %1 left out").arg(line)));
            QCOMPARE(r.asWritten[at], point(line));
        }
    }

    // Two sides listed apart, one of them without the nose, from the
    // station after it (the nose written once): a sound section, read by
    // its points as written, however coarse; the nose lies more than a
    // percent of the chord from that station in the coarse tables.
    void sidesOneWithoutTheNose_data()
    {
        QTest::addColumn<int>("perSide");
        QTest::addColumn<bool>("upperWithout");
        for (int perSide : {13, 15, 21, 31, 61})
            for (bool upper : {false, true})
                QTest::addRow("%d a side, %s side without the nose", perSide, upper ? "upper" : "lower")
                    << perSide << upper;
    }
    void sidesOneWithoutTheNose()
    {
        QFETCH(int, perSide);
        QFETCH(bool, upperWithout);
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, perSide);
        QPolygonF upper = foilgen::upperSide(contour), lower = foilgen::lowerSide(contour);
        (upperWithout ? upper : lower).removeFirst();
        QString text = foilgen::separateSidesTable(upper, lower);
        text.remove(QRegularExpression(QStringLiteral("\\d+\\.  \\d+\\.\\n\\n")));
        const AirfoilRead r = Read_Airfoil_From_Bytes(text.toUtf8());
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.points.size(), upper.size() + lower.size());
        for (const QPointF& q : std::as_const(upper) + lower) {
            bool found = false;
            for (const QPointF& v : std::as_const(r.points))
                found = found || QLineF(v, q).length() < 1e-5;
            QVERIFY2(found, qPrintable(QStringLiteral("(%1, %2) left out").arg(q.x()).arg(q.y())));
        }
    }

    // Two whole numbers that are no counts: among the points they are a
    // point (which the contour check then finds far outside), and a table
    // of points on a line is read as such.
    void countsLineAloneIsNoRefusal()
    {
        QString why;
        const QString counted =
            file("whole.dat", "GEN\n2 3\n1.0 0.0\n0.5 0.1\n0.0 0.0\n0.5 -0.1\n0.9 -0.01\n1.0 0.0\n");
        QCOMPARE(Read_All_AirfoilTypes(counted, &why).size(), 7);
        QVERIFY(why.isEmpty());
        QVERIFY(Read_Airfoil_File(counted, &why).isEmpty());
        QVERIFY2(why.startsWith("The point of line 2 (2, 3) lies far outside the other points"), qPrintable(why));
        QCOMPARE(Read_All_AirfoilTypes(file("nolayout.dat", "GEN\n1 0\n2 0\n3 0\n"), &why).size(), 3);
        QVERIFY(why.isEmpty());
        // A count line followed by points without a blank line, that does
        // not match them: the first point.
        const QString late = file("late.dat", "A\nB\nC\nD\n61. 61.\n0.0 0.0\n0.5 1.2\n5.0 2.0\n");
        QCOMPARE(Read_All_AirfoilTypes(late).first(), QPointF(61, 61));
    }

    // The programs read one way: every number in double precision, every
    // layout by what the lines hold. A count line alone before a table it
    // does not match is refused, whatever the units of the points.
    void oneReadingForEveryProgram()
    {
        const QString path = file("counted.dat", "GEN 0010\n61. 61.\n\n0.000000 0.000000\n0.012000 0.012000\n"
                                                 "0.100000 0.040000\n0.400000 0.050000\n1.000000 0.001000\n");
        QString why;
        QVERIFY(Read_All_AirfoilTypes(path, &why).isEmpty());
        QCOMPARE(why, QString("Line 2 (\"61. 61.\") gives the point counts of the two sides, 61 and 61, but 5 points "
                              "follow."));

        const QString tenth = file("tenth.dat", "GEN\n1.0 0.1\n0.9 0.1\n0.8 0.1\n");
        QCOMPARE(Read_All_AirfoilTypes(tenth).first().y(), 0.1);
        const QString half = file("half.dat", "GEN\n3.\n0.0 0.0\n0.3 0.1\n1.0 0.0\n");
        QCOMPARE(Read_All_AirfoilTypes(half)[3].y(), -0.1);
    }

    void hostileFiles()
    {
        const auto refusal = [](const QString& path) {
            QString why;
            const QPolygonF p = Read_All_AirfoilTypes(path, &why);
            return p.isEmpty() ? why : QStringLiteral("read %1 points").arg(p.size());
        };
        QCOMPARE(refusal(QString()), QString("No file was named."));
        QCOMPARE(refusal(dir.filePath("missing.dat")), QString("The file cannot be opened."));
        QCOMPARE(refusal(dir.path()), QString("The file cannot be opened."));
        QCOMPARE(refusal(file("empty.dat", QString())), QString("The file holds no airfoil coordinates in a known layout."));
        QCOMPARE(refusal(file("header.dat", "NACA 0012\nno points here\n")),
                 QString("The file holds no airfoil coordinates in a known layout."));

        QByteArray binary;
        for (int i = 0; i < 70000; ++i)
            binary.append(char((i * 7919 + 13) % 256));
        const QString binaryRefusal = refusal(foilgen::writeFile(dir.path(), "binary.dat", binary));
        QVERIFY2(binaryRefusal.startsWith("Line ") || binaryRefusal.contains("known layout"), qPrintable(binaryRefusal));

        // Byte-order mark and Windows line ends.
        const QPolygonF bom = Read_All_AirfoilTypes(
            foilgen::writeFile(dir.path(), "bom.dat", QByteArray("\xEF\xBB\xBF" "1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n")));
        QCOMPARE(bom, QPolygonF({QPointF(1, 0), QPointF(0.5, 0.05), QPointF(0, 0)}));

        // One or two points are no airfoil.
        QCOMPARE(refusal(file("one.dat", "GEN\n0.5 0.1\n")),
                 QString("The file holds one airfoil point; an airfoil needs three at least."));
        QCOMPARE(refusal(file("two.dat", "GEN\n1.0 0.0\n0.0 0.0\n")),
                 QString("The file holds 2 airfoil points; an airfoil needs three at least."));

        // Many lines: every layout keeps them all.
        QString many = "GEN\n", half = "GEN\n100000.\n", threeColumns = "GEN\n";
        for (int i = 0; i < 100000; ++i) {
            many += QStringLiteral("%1 %2\n").arg(1.0 - i * 1e-5, 0, 'f', 6).arg(0.01, 0, 'f', 6);
            half += QStringLiteral("%1 %2\n").arg(i * 1e-5, 0, 'f', 6).arg(0.01, 0, 'f', 6);
            threeColumns += QStringLiteral("%1 %2 -%2\n").arg(i * 1e-5, 0, 'f', 6).arg(0.01, 0, 'f', 6);
        }
        QCOMPARE(Read_All_AirfoilTypes(file("many.dat", many)).size(), 100000);
        QCOMPARE(Read_All_AirfoilTypes(file("many.dat", half)).size(), 2 * 100000 - 1);
        QCOMPARE(Read_All_AirfoilTypes(file("many.dat", threeColumns)).size(), 2 * 100000);

        // A 10 MB line of numbers: refused by the file's size, before a line
        // is read.
        QString longLine = "GEN\n1.0 0.0\n0.5 0.05\n0.3 0.04\n";
        QString numbers;
        numbers.reserve(10'000'000);
        while (numbers.size() < 10'000'000)
            numbers += QStringLiteral("0.25 ");
        longLine += numbers + "\n";
        QCOMPARE(refusal(file("long.dat", longLine)),
                 QString("The file holds 9.5 MB; an airfoil file holds some kilobytes, and none of more than 4 MB is read."));
    }

    // The bound lies between the largest table of points and what is no
    // airfoil: a table of full-precision numbers just inside it is read, one
    // byte more is refused by its size, whatever it holds.
    void sizeBound()
    {
        QByteArray table = "GEN\n";
        QByteArray line = "0.5000000000000000  0.0500000000000000\n";
        table += "1.0 0.0\n0.0 0.0\n";
        while (table.size() + line.size() + 8 <= kLargestAirfoilFile)
            table += line;
        table += "1.0 0.0\n";
        table += QByteArray(kLargestAirfoilFile - table.size(), ' ');
        QCOMPARE(qint64(table.size()), kLargestAirfoilFile);
        const QString path = foilgen::writeFile(dir.path(), "bound.dat", table);
        QString why;
        QVERIFY2(Read_All_AirfoilTypes(path, &why).size() > 100000, qPrintable(why));
        table += ' ';
        foilgen::writeFile(dir.path(), "bound.dat", table);
        QVERIFY(Read_All_AirfoilTypes(path, &why).isEmpty());
        const QString told("The file holds 4.0 MB; an airfoil file holds some kilobytes, and none of more than 4 MB is read.");
        QCOMPARE(why, told);
        QVERIFY(Read_Airfoil_Bytes(table, &why).isEmpty());
        QCOMPARE(why, told);
    }

    // The contour check on points, whatever file they came from: what an
    // airfoil is (from a trailing edge round a nose and back, either way
    // round), and each way points fail to be one, with its sentence.
    void contourCheck_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<QString>("told"); // how the refusal starts; empty: an airfoil
        const QPolygonF naca = foilgen::naca4({0.02, 0.4, 0.12, false}, 41); // 81 points
        const QPolygonF reversed(naca.rbegin(), naca.rend());
        QTest::newRow("NACA 2412") << naca << "";
        QTest::newRow("clockwise") << reversed << "";
        QTest::newRow("joukowski, cusp") << foilgen::joukowski(0.1, 0.05, 81) << "";
        QTest::newRow("diamond of five") << QPolygonF({{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.06}, {1, 0}}) << "";
        QPolygonF percent;
        for (const QPointF& q : naca)
            percent << q * 100.0 + QPointF(-3, 7);
        QTest::newRow("percent, moved") << percent << "";
        QPolygonF turned; // at 10 degrees of incidence
        for (const QPointF& q : naca)
            turned << QPointF(q.x() * std::cos(0.17) + q.y() * std::sin(0.17), q.y() * std::cos(0.17) - q.x() * std::sin(0.17));
        QTest::newRow("at incidence") << turned << "";

        // Real sections of every kind: thin and thick, reflexed, cusped,
        // blunt (also as a row of points), coarse and dense, rounded,
        // digitised with a scatter of some hundredths of a percent.
        QTest::newRow("thin 2 %, 20 points") << foilgen::naca4({0.02, 0.4, 0.02, false}, 10) << "";
        QTest::newRow("thick 30 %, 19 points spaced evenly")
            << foilgen::naca4({0.04, 0.3, 0.30, true}, 10, false) << "";
        QTest::newRow("thick 30 %, 4 digits") << rounded(foilgen::naca4({0.04, 0.3, 0.30, true}, 80, false), 4) << "";
        QTest::newRow("reflexed") << reflexed(0.05, 1.6, 0.12, 61) << "";
        QTest::newRow("reflexed, thin, coarse") << reflexed(0.03, 1.8, 0.04, 12) << "";
        QTest::newRow("joukowski, cusp, 1000 points") << foilgen::joukowski(0.05, 0.08, 1000) << "";
        QTest::newRow("joukowski, cusp, 4 digits") << rounded(foilgen::joukowski(0.02, 0.03, 400), 4) << "";
        {
            const QPolygonF blunt = foilgen::naca4({0.04, 0.4, 0.15, false}, 60);
            QPolygonF row{QPointF(1, 0), QPointF(1, blunt.first().y() / 2)};
            row += blunt;
            row << QPointF(1, blunt.last().y() / 2) << QPointF(1, 0);
            QTest::newRow("blunt trailing edge as a row of points") << row << "";
            QPolygonF thick;
            for (int i = 0; i < blunt.size(); ++i)
                thick << blunt[i] + QPointF(0, (i < 60 ? 0.015 : -0.015) * blunt[i].x());
            QTest::newRow("blunt trailing edge 3 % thick") << thick << "";
        }
        QTest::newRow("100 001 points") << foilgen::naca4({0.02, 0.4, 0.12, false}, 50001) << "";
        QTest::newRow("2001 points, 4 digits") << rounded(foilgen::naca4({0.02, 0.4, 0.12, false}, 1001), 4) << "";
        QTest::newRow("2001 points, 3 digits") << rounded(foilgen::naca4({0.02, 0.4, 0.02, true}, 1001), 3) << "";
        {
            QRandomGenerator random(77);
            QPolygonF scattered = foilgen::naca4({0.04, 0.4, 0.12, false}, 61);
            for (int i = 1; i + 1 < scattered.size(); ++i)
                scattered[i] += QPointF(random.bounded(0.0006) - 0.0003, random.bounded(0.0006) - 0.0003);
            QTest::newRow("digitised, scattered by 0.03 % of the chord") << scattered << "";
        }

        {
            // A biconvex section 6 % thick whose sharp nose and trailing edge
            // lie 4 % of the chord beyond stations 1 % apart: corners, where
            // both sides run, that no curve through the points beside them
            // passes.
            QPolygonF biconvex{QPointF(1, 0)};
            for (int k = 92; k >= 0; --k)
                biconvex << QPointF(0.04 + 0.01 * k, 0.12 * (0.04 + 0.01 * k) * (0.96 - 0.01 * k));
            biconvex << QPointF(0, 0);
            for (int k = 0; k <= 92; ++k)
                biconvex << QPointF(0.04 + 0.01 * k, -0.12 * (0.04 + 0.01 * k) * (0.96 - 0.01 * k));
            biconvex << QPointF(1, 0);
            QTest::newRow("biconvex, sharp nose and trailing edge beyond coarse stations") << biconvex << "";
        }

        // Damage that keeps the points among the others: the shape refuses
        // it, naming the line.
        QPolygonF raised = naca, lowered = naca, swapped = naca;
        raised[60] += QPointF(0, 0.1);
        lowered[20] -= QPointF(0, 0.1);
        swapped[25] = QPointF(naca[25].y(), naca[25].x());
        QTest::newRow("a point raised by a tenth of the chord") << raised << "The point of line 61 (";
        QTest::newRow("a point lowered by a tenth of the chord") << lowered << "The point of line 21 (";
        QTest::newRow("x and y swapped") << swapped << "The point of line 26 (";
        QPolygonF figureEight;
        for (const QPointF& q : naca)
            figureEight << (q.x() > 0.5 ? QPointF(q.x(), -q.y()) : q);
        QTest::newRow("figure eight") << figureEight << "The contour crosses itself at ";
        // Lines written again, which run the contour back along itself: a
        // stretch back and forth once more, four points written twice, and
        // the lower side from x = 0.6 back to 0.4 and on.
        QTest::newRow("a stretch written back and forth")
            << QPolygonF(naca.mid(0, 31) + naca.mid(29, 2) + naca.mid(31)) << "The contour runs back along itself at ";
        QTest::newRow("four points written twice") << QPolygonF(naca.mid(0, 31) + naca.mid(27))
                                                   << "The contour runs back along itself at ";
        QTest::newRow("the lower side back along itself")
            << QPolygonF(naca.mid(0, 58) + QPolygonF(naca.rend() - 57, naca.rend() - 50) + naca.mid(51))
            << "The contour runs back along itself at ";
        {
            // The upper side behind x = 0.8 written back and forth 1500
            // times, the rest of 6000 points.
            const QPolygonF dense = foilgen::naca4({0.02, 0.4, 0.12, false}, 3000);
            QPolygonF tangled;
            const double from = dense.first().y(), to = 0.04;
            for (int i = 0; i < 3000; ++i)
                tangled << QPointF(i % 2 ? 0.8 : 1.0, from + (to - from) * i / 3000.0);
            for (int i = 0; i < dense.size(); ++i)
                if (dense[i].x() < 0.8 || i >= 3000)
                    tangled << dense[i];
            QTest::newRow("a side written back and forth") << tangled << "The points run back and forth along the chord";
        }

        QTest::newRow("two points") << QPolygonF({{1, 0}, {0, 0}})
                                    << "The file holds 2 airfoil points; an airfoil needs three at least.";
        QPolygonF typo = naca;
        typo[15] = QPointF(naca[15].x() * 10, naca[15].y()); // a decimal point lost
        QTest::newRow("a number ten times too large")
            << typo << QString("The point of line 16 (%1, ").arg(naca[15].x() * 10, 0, 'g', 6);
        QPolygonF line;
        for (int i = 0; i <= 50; ++i)
            line << QPointF(1.0 - i / 50.0, 0.3 * (1.0 - i / 50.0));
        QTest::newRow("a straight line") << line << "The points lie on one straight line";
        QTest::newRow("a line there and back") << QPolygonF(line + QPolygonF(line.rbegin(), line.rend()))
                                               << "The points lie on one straight line";
        QTest::newRow("one point three times") << QPolygonF({{0.5, 0.1}, {0.5, 0.1}, {0.5, 0.1}})
                                               << "The points lie on one straight line";
        QTest::newRow("from the nose") << QPolygonF(naca.mid(40) + naca.mid(1, 40))
                                       << "The points do not run from a trailing edge round a nose and back: the "
                                          "first point, line 1, lies at 0.0 % of the chord";
        QTest::newRow("to the nose") << QPolygonF(naca.mid(0, 41))
                                     << "The points do not run from a trailing edge round a nose and back: the last "
                                        "point, line 41, lies at 0.0 % of the chord";
        QTest::newRow("round twice") << QPolygonF(naca + naca)
                                     << "The points go round the nose 2 times, where an airfoil goes round it once: "
                                        "the table seems to be written more than once, the second time from line 82.";
        const QPolygonF upper(naca.mid(0, 41));
        QTest::newRow("one side there and back") << QPolygonF(upper + QPolygonF(upper.rbegin(), upper.rend()))
                                                 << "The points run to the nose and back over the same side";
    }
    void contourCheck()
    {
        QFETCH(QPolygonF, points);
        QFETCH(QString, told);
        const QString why = Airfoil_Contour_Refusal(points);
        if (told.isEmpty())
            QVERIFY2(why.isEmpty(), qPrintable(why));
        else
            QVERIFY2(why.startsWith(told), qPrintable(why));
    }

    // Every point of one section damaged in turn, as a slipped digit or a
    // swap does it: raised or lowered by a tenth of the chord, x and y
    // swapped (where that moves the point by 1 % of the chord at least: a
    // point where x and y nearly agree stays where it was). Each file is
    // refused, naming the damaged point's line. The section as xfoil saves
    // it, and the same by formula.
    void everyPointDamagedInTurn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("pointLines");
        QStringList formula;
        for (const QPointF& q : foilgen::naca4({0.04, 0.4, 0.12, false}, 80))
            formula << airfoilfiletable::pointLine(q);
        QTest::newRow("NACA 4412 by formula, 159 points") << "NACA 4412" << formula;
        airfoilfiletable::Section section;
        const QString at = dir.filePath("sweep");
        if (QDir().mkpath(at) && airfoilfiletable::makeSection(at, "4412", &section))
            QTest::newRow("NACA 4412 as xfoil saves it, 160 points") << section.name << section.pointLines;
    }
    void everyPointDamagedInTurn()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, pointLines);
        const QPolygonF points = airfoilfiletable::xfoilPoints(pointLines);
        QCOMPARE(points.size(), pointLines.size());
        int files = 0;
        for (int i = 0; i < points.size(); ++i) {
            const QPointF q = points[i];
            for (const QPointF& to : {q + QPointF(0, 0.1), q - QPointF(0, 0.1), QPointF(q.y(), q.x())}) {
                if (QLineF(q, to).length() < 0.01)
                    continue;
                QStringList lines = pointLines;
                lines[i] = airfoilfiletable::pointLine(to);
                QString why;
                const QString path = file("sweep.dat", airfoilfiletable::tableOf(name, lines));
                QVERIFY(Read_Airfoil_File(path, &why).isEmpty());
                const QString told = QStringLiteral("The point of line %1 (").arg(i + 2);
                QVERIFY2(why.startsWith(told), qPrintable(QStringLiteral("%1 -> (%2, %3): %4")
                                                              .arg(lines[i].simplified())
                                                              .arg(to.x())
                                                              .arg(to.y())
                                                              .arg(why)));
                ++files;
            }
        }
        QVERIFY(files > 2 * points.size() + points.size() / 2);
    }

    // Lines after the table: the author's notes, whatever words and figures
    // they hold; numbers far from the airfoil or of another number of
    // columns after a note are a note too.
    // The last point damaged right after the table (a number alone within
    // the chord, a letter before a point or glued to it) or bytes that are
    // no text are refused at their line; a note with points among the
    // table's after it, written wrong or not, is refused: the table goes on.
    void linesAfterTheTable_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("told"); // empty: read, the points of the table
        const QString notTwo = QStringLiteral("is not two numbers, x and y.");
        QTest::newRow("END") << "END" << "";
        QTest::newRow("a remark") << "\n# made by hand\n\n" << "";
        QTest::newRow("a remark with a number") << "160 points, smoothed" << "";
        QTest::newRow("two remarks") << "END\nsmoothed by hand 2019" << "";
        QTest::newRow("a point with a word") << "1.0 0.0 end" << "";
        QTest::newRow("a figure with its name") << "Momentenbeiwert(cm0): -0.091" << "";
        QTest::newRow("a figure with its name and unit") << QStringLiteral("W\u00f6lbungsr\u00fccklage(xf): 48.43 %") << "";
        QTest::newRow("a date") << "25/09/2007" << "";
        QTest::newRow("a figure in brackets") << "(15%)" << "";
        QTest::newRow("a figure with a thousands comma") << "400,000 and more." << "";
        QTest::newRow("an edit of a number") << "0.12048 -0.03012->030119" << "";
        QTest::newRow("an edit of a point") << "0.00000     0.00102 -> 0.00001     0.00102" << "";
        QTest::newRow("a date as numbers after a note") << "modified\n25 09 2007" << "";
        QTest::newRow("a polar after a note") << "alpha cl cd\n0.0 0.30 0.010\n2.0 0.52 0.012" << "";
        QTest::newRow("a figure alone after a note") << "thickness\n0.12" << "";
        QTest::newRow("a number alone") << "0.5" << "Line 84 (\"0.5\") " + notTwo;
        QTest::newRow("a letter before a point") << "l 0.500000 0.060000" << "Line 84 (\"l 0.500000 0.060000\") " + notTwo;
        QTest::newRow("a letter glued to a point") << "x1.000000 0.001260" << "Line 84 (\"x1.000000 0.001260\") " + notTwo;
        QTest::newRow("control bytes") << QString("END\x01\x02") << "Line 84 (\"END??\") " + notTwo;
        QTest::newRow("points after a remark") << "END\n0.5 0.0\n1.0 0.0" << "Line 84 (\"END\") " + notTwo;
        QTest::newRow("a point written wrong after a remark")
            << "END\nx0.500000 0.060000" << "Line 84 (\"END\") " + notTwo;
        QTest::newRow("points after a figure")
            << "Momentenbeiwert(cm0): -0.091\n\n0.5 0.0" << "Line 84 (\"Momentenbeiwert(cm0): -0.091\") " + notTwo;
    }
    void linesAfterTheTable()
    {
        QFETCH(QString, after);
        QFETCH(QString, told);
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 41); // lines 2 .. 82
        const QString text = foilgen::plainTable(contour) + "\n" + after + "\n";
        QString why;
        const QPolygonF p = Read_Airfoil_File(file("after.dat", text), &why);
        QCOMPARE(why, told);
        if (told.isEmpty())
            QCOMPARE(p, roundTrip(contour));
    }

    // A contour closed by writing its first point again: across a blunt
    // trailing edge the repeat is left out (the last point, or the first
    // where the file starts across the edge), and the file gives the points
    // of the open contour; a closed trailing edge is the first and the last
    // point alike and stays both.
    void closedOutline()
    {
        const QPolygonF blunt = roundTrip(foilgen::naca4({0.02, 0.4, 0.12, false}, 41));
        QPolygonF closed = blunt;
        closed << blunt.first();
        QString why;
        QCOMPARE(Read_Airfoil_File(file("closed.dat", foilgen::plainTable(closed)), &why), blunt);
        QCOMPARE(why, QString());
        QPolygonF clockwise(closed.rbegin(), closed.rend());
        QCOMPARE(Read_Airfoil_File(file("closed.dat", foilgen::plainTable(clockwise)), &why),
                 QPolygonF(blunt.rbegin(), blunt.rend()));
        const QPolygonF cusp = roundTrip(foilgen::joukowski(0.1, 0.05, 81));
        QCOMPARE(cusp.first(), cusp.last());
        QCOMPARE(Read_Airfoil_File(file("cusp.dat", foilgen::plainTable(cusp)), &why), cusp);
    }

    // The airfoil files the tests keep (the fuzzers' seeds: xfoil's files,
    // a plain table, a symmetric half, three columns, decimal commas) read.
    void keptFilesRead_data()
    {
        QTest::addColumn<QString>("path");
        const QString corpus = qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/fuzz/corpus/";
        for (const QString& folder : {QStringLiteral("airfoil"), QStringLiteral("aerolyx")})
            for (const QString& name : QDir(corpus + folder).entryList(QDir::Files))
                QTest::newRow(qPrintable(folder + "/" + name)) << corpus + folder + "/" + name;
        QVERIFY(QDir(corpus + "airfoil").exists());
    }
    void keptFilesRead()
    {
        QFETCH(QString, path);
        QString why;
        QVERIFY(Read_Airfoil_File(path, &why).size() > 20);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Published files damaged over one to five neighbouring lines, the way
    // retyped files are, at the nose, along each side and beside the
    // trailing edge, in fine tables and coarse ones (publishedtables.h):
    // every damage the reader vouches for (each damaged point moved off
    // the contour by 2 % of the chord in a fine table, 5 % in a coarse one)
    // is refused naming the first and the last damaged line; a smaller one
    // may be read (beside a thin trailing edge a side moved by a percent of
    // the chord crosses the other, and either may be named).
    void damagedPublishedTables()
    {
        // Where the check does not name the damaged lines yet (none now):
        // listed so that every other case holds, and so that one mended is
        // seen.
        const QStringList knownGaps = {};
        QStringList gapsSeen;
        const QList<publishedtables::Damaged> all = publishedtables::table(publishedtables::kept());
        QStringList wrong;
        int vouched = 0, refused = 0;
        for (const publishedtables::Damaged& d : all) {
            QString why;
            const bool read = !Read_Airfoil_Bytes(d.text.toUtf8(), &why).isEmpty();
            refused += read ? 0 : 1;
            if (d.vouched) {
                ++vouched;
                if (read || !why.contains(publishedtables::linesNamed(d.firstLine, d.lastLine))) {
                    if (knownGaps.contains(d.row)) {
                        gapsSeen << d.row;
                        continue;
                    }
                    wrong << QStringLiteral("%1 (moved %2 % of the chord): %3")
                                 .arg(d.row)
                                 .arg(d.moved * 100, 0, 'f', 1)
                                 .arg(read ? QStringLiteral("read") : why);
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        for (const QString& gap : knownGaps)
            QVERIFY2(gapsSeen.contains(gap), qPrintable(gap + QStringLiteral(": now named rightly, no gap any more")));
        QVERIFY(all.size() > 1500);
        QVERIFY(vouched > 600);
        QVERIFY(refused > vouched);
    }

    // A point moved by 0.3 % of the chord (below what the check vouches
    // for), each point of each fine kept table in turn, up and down, is read
    // unless the move makes the contour cross itself (beside a thin
    // trailing edge, at a sharp nose).
    void smallMovesRead()
    {
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            QVERIFY2(t.points.size() > 20, qPrintable(name));
            if (t.coarse())
                continue;
            for (int i = 0; i < t.points.size(); ++i)
                for (const double by : {0.003, -0.003}) {
                    const publishedtables::Damaged d =
                        publishedtables::damaged(t, i, i, publishedtables::Kind::Raised, by);
                    QString why;
                    if (Read_Airfoil_Bytes(d.text.toUtf8(), &why).isEmpty())
                        QVERIFY2(why.startsWith(QStringLiteral("The contour crosses itself at ")),
                                 qPrintable(d.row + QStringLiteral(": ") + why));
                }
        }
    }

    // Both trailing-edge points moved together: a hook up or down, and a
    // spike aft where the sides meet at an angle. Refused naming the line
    // of the first or of the last point, or both.
    void trailingEdgeMoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        for (const char* name : {"clarky.dat", "sd7037.dat", "ag18.dat", "naca0011.dat", "goe398.dat", "usa31.dat"})
            for (const double by : {0.05, 0.1, 0.15}) {
                QTest::addRow("%s, up %g", name, by) << QString(name) << 0.0 << by;
                QTest::addRow("%s, down %g", name, by) << QString(name) << 0.0 << -by;
            }
        for (const char* name : {"clarky.dat", "sd7037.dat", "goe398.dat"})
            for (const double by : {0.05, 0.1})
                QTest::addRow("%s, aft %g", name, by) << QString(name) << by << 0.0;
    }
    void trailingEdgeMoved()
    {
        QFETCH(QString, name);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const publishedtables::Table t = publishedtables::load(name);
        QVERIFY(t.points.size() > 20);
        QString why;
        QVERIFY(Read_Airfoil_Bytes(publishedtables::tailMoved(t, dx, dy).toUtf8(), &why).isEmpty());
        const int first = t.pointLine.first() + 1, last = t.pointLine.last() + 1;
        QVERIFY2(why.startsWith(QStringLiteral("The point of line %1 (").arg(first))
                     || why.startsWith(QStringLiteral("The point of line %1 (").arg(last))
                     || why.startsWith(QStringLiteral("The points of lines %1 and %2, where the contour ends at its "
                                                      "trailing edge, lie off the contour")
                                           .arg(first)
                                           .arg(last)),
                 qPrintable(why));
    }

    // The published files the tests keep are read; so is every file of the
    // published collection beside the source tree, where it lies there
    // (WL_PUBLISHED_AIRFOILS names another folder).
    void publishedFilesRead()
    {
        for (const QString& name : publishedtables::kept()) {
            QString why;
            QVERIFY2(!Read_Airfoil_File(publishedtables::folder() + name, &why).isEmpty(), qPrintable(name + ": " + why));
        }
        const QString folder = publishedCollection();
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files);
        if (files.isEmpty())
            QSKIP("The published collection is not beside the source tree.");
        QStringList refused;
        for (const QString& name : files) {
            QString why;
            if (Read_Airfoil_File(QDir(folder).filePath(name), &why).isEmpty())
                refused << name + QStringLiteral(": ") + why;
        }
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
        QVERIFY(files.size() > 100);
    }

    // Every file of the published collection beside the source tree,
    // re-sampled smoothly at 12 and 25 points a side, spaced by the cosine,
    // evenly and dense at the trailing edge only: read, each of them.
    void publishedCollectionResampled()
    {
        const QString folder = publishedCollection();
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files);
        if (files.isEmpty())
            QSKIP("The published collection is not beside the source tree.");
        QStringList refused;
        int judged = 0;
        for (const QString& name : files) {
            const QPolygonF points = Read_Airfoil_File(QDir(folder).filePath(name));
            for (const int perSide : {12, 25})
                for (const auto spacing : {publishedtables::Spacing::Cosine, publishedtables::Spacing::Even,
                                           publishedtables::Spacing::DenseAtTheEdge}) {
                    const QString why = Airfoil_Contour_Refusal(publishedtables::resampled(points, perSide, spacing));
                    ++judged;
                    if (!why.isEmpty())
                        refused << QStringLiteral("%1 at %2 a side (%3): %4").arg(name).arg(perSide).arg(int(spacing)).arg(why);
                }
        }
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
        QVERIFY(judged > 600);
    }

    // Sound sections of every kind are read: a published 33-point
    // flat-bottomed section whose blunt nose is tabled as (0.0125, 0.0415),
    // (0, 0.03), (0.0125, 0.0155), and the Clark Y's table with that nose; a
    // tab run out to the edge; smooth re-samples of the kept published
    // files at 12 to 1000 points a side, spaced by the cosine, evenly and
    // dense at the trailing edge only (publishedCollectionResampled: of the
    // whole collection); 4- and 5-digit sections 2 to 35 % thick,
    // cambered and reflexed, flapped down 10 and 20 degrees at 75 % of the
    // chord, and sharp-nosed biconvex ones, coarse and fine; tables that
    // leave a few stations out.
    void soundSectionsRead()
    {
        QStringList refused;
        const auto judge = [&refused](const QString& what, const QPolygonF& c) {
            const QString why = Airfoil_Contour_Refusal(c);
            if (!why.isEmpty())
                refused << QStringLiteral("%1 (%2 points): %3").arg(what).arg(c.size()).arg(why);
        };
        {
            const QList<double> x = {1, 0.95, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.15, 0.1, 0.075, 0.05, 0.025, 0.0125};
            QPolygonF flatBottomed;
            for (const double s : x)
                flatBottomed << QPointF(s, s == 0.0125 ? 0.0415 : 0.03 * (1 - s) + 0.1 * std::sqrt(s) * (1 - s) + 0.05 * s * (1 - s));
            flatBottomed << QPointF(0, 0.03);
            for (auto s = x.crbegin(); s != x.crend(); ++s)
                flatBottomed << QPointF(*s, *s == 0.0125 ? 0.0155 : 0.0155 * std::pow(std::max(0.0, 1 - (*s - 0.0125) / 0.05), 2));
            QCOMPARE(flatBottomed.size(), 33);
            judge(QStringLiteral("flat-bottomed, blunt nose"), flatBottomed);
            // The Clark Y's table, 17 stations a side, at 60 to 100 % of
            // its thickness, its nose tabled so.
            const QList<double> xs = {0, 1.25, 2.5, 5, 7.5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};
            const QList<double> yu = {3.50, 5.45, 6.50, 7.90, 8.85, 9.60, 10.68, 11.36, 11.70,
                                      11.40, 10.52, 9.15, 7.35, 5.22, 2.80, 1.49, 0.12};
            const QList<double> yl = {3.50, 1.93, 1.47, 0.93, 0.63, 0.42, 0.15, 0.03, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            for (const double scale : {1.0, 0.85, 0.7, 0.6}) {
                QPolygonF clarkYLike;
                for (int k = int(xs.size()) - 1; k >= 0; --k)
                    clarkYLike << (k == 0 ? QPointF(0, 0.03) : k == 1 ? QPointF(0.0125, 0.0415) : QPointF(xs[k], yu[k] * scale) / 100);
                for (int k = 1; k < xs.size(); ++k)
                    clarkYLike << (k == 1 ? QPointF(0.0125, 0.0155) : QPointF(xs[k], yl[k] * scale) / 100);
                judge(QStringLiteral("flat-bottomed, blunt nose, %1 of the Clark Y's thickness").arg(scale), clarkYLike);
            }
        }
        // A thin section whose lower side curls up into a tab, tabled ".945
        // -.00275 / .96 -.00175 / .965 -.0010" and run out straight to the
        // edge "1.0 0.0": a last step seven times the one before it, the
        // edge where the upper side runs to.
        {
            const QList<QPointF> upper = {{1.0, 0.0},    {.95, .006},    {.90, .011},    {.80, .020},  {.70, .028},
                                          {.60, .035},   {.50, .040},    {.40, .043},    {.30, .044},  {.25, .043},
                                          {.20, .041},   {.15, .037},    {.10, .031},    {.075, .027}, {.05, .022},
                                          {.025, .015},  {.0125, .010},  {0, 0}};
            const QList<QPointF> lower = {{.0125, -.008}, {.025, -.0105}, {.05, -.013},  {.075, -.014},  {.10, -.0145},
                                          {.15, -.0145},  {.20, -.014},   {.25, -.013},  {.30, -.012},   {.40, -.010},
                                          {.50, -.008},   {.60, -.0062},  {.70, -.0048}, {.80, -.0038},  {.90, -.0032},
                                          {.945, -.00275}, {.96, -.00175}, {.965, -.0010}, {1.0, 0.0}};
            judge(QStringLiteral("a tab run out to the edge"), QPolygonF(upper) + QPolygonF(lower));
        }
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            for (const int perSide : {12, 20, 30, 50, 100, 1000})
                for (const auto spacing : {publishedtables::Spacing::Cosine, publishedtables::Spacing::Even,
                                           publishedtables::Spacing::DenseAtTheEdge})
                    judge(QStringLiteral("%1 re-sampled (%2)").arg(name).arg(int(spacing)),
                          publishedtables::resampled(t.points, perSide, spacing));
        }
        // Tables that leave stations out, as some published ones do: two or
        // three in a row from beside the trailing edge to beside the nose
        // of each side of the fine kept tables and of their re-samples, one
        // or two of the coarse ones. The sides run on across the gap.
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            for (const int perSide : {0, 20, 30, 50}) {
                const QPolygonF all =
                    perSide ? publishedtables::resampled(t.points, perSide, publishedtables::Spacing::Cosine) : t.points;
                int nose = 0;
                for (int i = 1; i < all.size(); ++i)
                    if (all[i].x() < all[nose].x())
                        nose = i;
                const QList<int> lefts = all.size() <= publishedtables::kCoarsest ? QList<int>{1, 2} : QList<int>{2, 3};
                for (const double along : {0.15, 1.0 / 3, 0.5, 2.0 / 3, 0.85})
                    for (const int left : lefts)
                        for (const bool second : {false, true}) {
                            const int from = second ? nose + int(along * (all.size() - 1 - nose)) : int(along * nose);
                            QPolygonF gapped = all;
                            gapped.remove(from, left);
                            judge(QStringLiteral("%1 (%2 per side), %3 stations from point %4 left out")
                                      .arg(name)
                                      .arg(perSide)
                                      .arg(left)
                                      .arg(from),
                                  gapped);
                        }
            }
        }
        // A section of a camber line and the 4-digit thickness law, or the
        // biconvex one (sharp at the nose), the part aft of 75 % of the
        // chord turned down by flap radians about the camber line there.
        const auto section = [](auto camber, double t, int perSide, bool cosine, double flap, bool sharp) {
            QPolygonF up, lo;
            for (const double x : foilgen::stations(perSide, cosine)) {
                const double h = 1e-6, slope = (camber(std::min(1.0, x + h)) - camber(std::max(0.0, x - h))) / (2 * h);
                const double a = std::atan(slope), half = sharp ? 2 * t * x * (1 - x) : foilgen::halfThickness(x, t);
                up << QPointF(x - half * std::sin(a), camber(x) + half * std::cos(a));
                lo << QPointF(x + half * std::sin(a), camber(x) - half * std::cos(a));
            }
            const QPointF hinge(0.75, camber(0.75));
            for (QPolygonF* side : {&up, &lo})
                for (QPointF& q : *side)
                    if (flap != 0 && q.x() > hinge.x()) {
                        const QPointF d = q - hinge;
                        q = hinge + QPointF(d.x() * std::cos(flap) + d.y() * std::sin(flap),
                                            d.y() * std::cos(flap) - d.x() * std::sin(flap));
                    }
            QPolygonF c(up.rbegin(), up.rend());
            c += lo.mid(1);
            return roundTrip(c);
        };
        for (const int perSide : {12, 20, 50})
            for (const bool cosine : {true, false})
                for (const double t : {0.02, 0.06, 0.12, 0.21, 0.35}) {
                    const QString how = QStringLiteral("%1 % thick, %2").arg(t * 100).arg(cosine ? "cosine" : "even");
                    for (const double m : {0.0, 0.04, 0.09}) {
                        const auto naca = [m](double x) {
                            const double p = 0.4;
                            return x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
                        };
                        judge(QStringLiteral("4-digit, camber %1, %2").arg(m).arg(how), section(naca, t, perSide, cosine, 0, false));
                        judge(QStringLiteral("sharp nose, camber %1, %2").arg(m).arg(how), section(naca, t, perSide, cosine, 0, true));
                        if (t <= 0.12)
                            for (const double flap : {0.17, 0.35})
                                judge(QStringLiteral("4-digit, camber %1, %2, flap %3").arg(m).arg(how).arg(flap),
                                      section(naca, t, perSide, cosine, flap, false));
                    }
                    for (const auto& [r, k] : {std::pair{0.0580, 361.4}, {0.1260, 51.64}, {0.2025, 15.957}, {0.3910, 3.230}}) {
                        const auto five = [r = r, k = k](double x) {
                            return x < r ? k / 6 * (x * x * x - 3 * r * x * x + r * r * (3 - r) * x) : k * r * r * r / 6 * (1 - x);
                        };
                        if (t >= 0.06)
                            judge(QStringLiteral("5-digit, r %1, %2").arg(r).arg(how), section(five, t, perSide, cosine, 0, false));
                    }
                    const auto reflex = [](double x) { return 0.25 * x * (1 - x) * (0.7 - x); };
                    judge(QStringLiteral("reflexed, %1").arg(how), section(reflex, t, perSide, cosine, 0, false));
                }
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }

    // Published files damaged over blocks of one to sixteen neighbouring
    // lines (a digit slipped, a sign lost, x and y exchanged, raised 1 to
    // 20 % of the chord) at the nose, along each side and beside the
    // trailing edge, in the one-contour, two-block and three-column
    // layouts, fine tables and the coarse one. Each layout of each file is
    // read as written. A damage the reader vouches for (publishedtables.h)
    // is refused, its block named by its first and last line, in all but
    // few cases (as a question of the shape where the contour written so
    // does not cross itself: damagedAtEveryStart holds that): the figures
    // are what the check reaches at these places.
    void damagedBlocksOfAnyLength()
    {
        int vouched[2] = {0, 0}, named[2] = {0, 0}, read[2] = {0, 0};
        QStringList missed;
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table plain = publishedtables::load(name);
            for (const publishedtables::Table& t :
                 {plain, publishedtables::twoBlocks(plain), publishedtables::threeColumns(plain)}) {
                if (t.points.size() < 10)
                    continue;
                QString why;
                QVERIFY2(!Read_Airfoil_Bytes((t.lines.join(u'\n') + u'\n').toUtf8(), &why).isEmpty(),
                         qPrintable(t.name + QStringLiteral(": ") + why));
                for (const publishedtables::Damaged& d : publishedtables::table(t, {1, 2, 3, 4, 6, 9, 12, 16})) {
                    if (!d.vouched)
                        continue;
                    const AirfoilRead r = Read_Airfoil_From_Bytes(d.text.toUtf8());
                    const int k = t.coarse() ? 1 : 0;
                    ++vouched[k];
                    read[k] += r.refusal.isEmpty() ? 1 : 0;
                    if (r.refusal.contains(publishedtables::linesNamed(d.firstLine, d.lastLine)))
                        ++named[k];
                    else if (missed.size() < 12)
                        missed << d.row + QStringLiteral(": ") + (r.refusal.isEmpty() ? QStringLiteral("read") : r.refusal);
                }
            }
        }
        qInfo("fine: %d of %d named, %d read; coarse: %d of %d named, %d read", named[0], vouched[0], read[0], named[1],
              vouched[1], read[1]);
        QVERIFY(vouched[0] > 3000 && vouched[1] > 600);
        QVERIFY2(named[0] >= 0.978 * vouched[0] && read[0] <= 0.0003 * vouched[0], qPrintable(missed.join(u'\n')));
        QVERIFY2(named[1] >= 0.966 * vouched[1] && read[1] <= 0.001 * vouched[1], qPrintable(missed.join(u'\n')));
    }

    // Every block of one to sixteen lines at every start of each published
    // table the tests keep, fine and coarse, in the three layouts, the ends
    // of the contour and the nose among the starts, each kind of damage in
    // turn (publishedtables::everyStart). Counted by where the block lies
    // (holding an end of the contour, within three points of the nose,
    // between) in fine and coarse tables; for a damage the reader vouches
    // for: named (the block's lines and none beside them, or, where the
    // block holds more of its side than the rest up to the nose, the step
    // between the two, which may have moved either), and read. The floors
    // are what the check reaches (the README gives the figures); the
    // previous reader reached at most, of the same cases: fine 24 of 71 at
    // the ends, 21 of 196 beside the nose, 6342 of 6767 between, reading
    // 4, 153 and 199 of them; coarse 0 of 12, 6 of 82, 401 of 492, reading
    // 0, 38 and 24. No question offers to read a contour that crosses
    // itself. The question says how far the lines lie, up to the farthest:
    // where it names the block, its figure falls short of the farthest
    // line's distance from the sound contour by a fifth in a hundredth of
    // the cases at most (a digit slipped over most of a side, still told
    // as lying several percent off); the steps into and out of a block
    // alone fell short so in more than a tenth, by up to thirty times for
    // a slipped digit.
    void damagedAtEveryStart()
    {
        struct Count {
            int vouched = 0, named = 0, read = 0;
        };
        Count counts[2][3]; // fine, coarse; end, nose, between
        QStringList missed, crossingAsked, understated;
        int figured = 0;
        const QRegularExpression figure(QStringLiteral("up to ([0-9.]+) % of the chord|, ([0-9.]+) % of the chord away"));
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table plain = publishedtables::load(name);
            for (const publishedtables::Table& t :
                 {plain, publishedtables::twoBlocks(plain), publishedtables::threeColumns(plain)}) {
                for (const publishedtables::Placed& p : publishedtables::everyStart(t)) {
                    if (!p.damage.vouched)
                        continue;
                    const AirfoilRead r = Read_Airfoil_From_Bytes(p.damage.text.toUtf8());
                    if (r.askable) {
                        double xlo = 1e300, xhi = -1e300;
                        for (const QPointF& q : r.asWritten) {
                            xlo = std::min(xlo, q.x());
                            xhi = std::max(xhi, q.x());
                        }
                        if (crossesAhead(r.asWritten, xhi - 0.02 * (xhi - xlo)) && crossingAsked.size() < 10)
                            crossingAsked << p.damage.row;
                    }
                    Count& c = counts[t.coarse() ? 1 : 0][int(p.where)];
                    ++c.vouched;
                    c.read += r.refusal.isEmpty() ? 1 : 0;
                    const bool named = !r.refusal.isEmpty()
                                       && (publishedtables::namesLines(r.refusal, p.damage.firstLine, p.damage.lastLine)
                                           || (!p.step.isEmpty() && r.refusal.contains(p.step)));
                    if (named)
                        ++c.named;
                    else if (missed.size() < 12)
                        missed << p.damage.row + QStringLiteral(": ") + (r.refusal.isEmpty() ? QStringLiteral("read") : r.refusal);
                    const QRegularExpressionMatch said = figure.match(r.refusal);
                    if (!named || !r.askable || !said.hasMatch())
                        continue;
                    double farthest = 0;
                    for (qsizetype k = 0; k < r.asWritten.size(); ++k)
                        if (r.lines[k] >= p.damage.firstLine && r.lines[k] <= p.damage.lastLine)
                            farthest = std::max(farthest, foilgen::distanceTo(t.points, r.asWritten[k]) / t.chord * 100);
                    ++figured;
                    const double percent = (said.captured(1).isEmpty() ? said.captured(2) : said.captured(1)).toDouble();
                    if (percent < 0.8 * farthest)
                        understated << QStringLiteral("%1: %2 %, the farthest line %3 %")
                                           .arg(p.damage.row)
                                           .arg(percent)
                                           .arg(farthest, 0, 'f', 1);
                }
            }
        }
        qInfo("figures short of the farthest line by a fifth: %d of %d", int(understated.size()), figured);
        QVERIFY(figured > 3000);
        QVERIFY2(understated.size() <= figured / 100, qPrintable(understated.join(u'\n')));
        const char* where[3] = {"ends", "nose", "between"};
        for (int k = 0; k < 2; ++k)
            for (int w = 0; w < 3; ++w)
                qInfo("%s, %s: %d of %d named, %d read", k ? "coarse" : "fine", where[w], counts[k][w].named,
                      counts[k][w].vouched, counts[k][w].read);
        QVERIFY2(crossingAsked.isEmpty(), qPrintable(crossingAsked.join(u'\n')));
        // {named at least, read at most}, of the vouched cases.
        const double floors[2][3][2] = {{{1.0, 0.0}, {0.98, 0.0}, {0.99, 0.0}},
                                        {{0.8, 0.0}, {0.9, 0.0}, {0.98, 0.0}}};
        for (int k = 0; k < 2; ++k)
            for (int w = 0; w < 3; ++w) {
                const Count& c = counts[k][w];
                QVERIFY(c.vouched >= (k ? 10 : 70));
                QVERIFY2(c.named >= floors[k][w][0] * c.vouched && c.read <= floors[k][w][1] * c.vouched,
                         qPrintable(QStringLiteral("%1, %2: %3 of %4 named, %5 read\n%6")
                                        .arg(k ? "coarse" : "fine", where[w])
                                        .arg(c.named)
                                        .arg(c.vouched)
                                        .arg(c.read)
                                        .arg(missed.join(u'\n'))));
            }
    }

    // Lines moved from an end of the contour: from the trailing edge on
    // over 10 to 75 % of a side, raised and lowered by 1 to 5 % of the
    // chord; the last 3 to 10 lines of both sides (a hooked edge), 1 to 3 %;
    // most of a side left out. Each leaves the curve by a step between two
    // neighbours far longer than any a sound side takes there, or the side
    // stops short of the edge: refused in every fine table the tests keep,
    // naming the lines on either side of the step (the lines parted off by
    // it where they are the fewer), as a question; or, where the lines moved
    // cross the other side, for the crossing.
    void stepsFromAnEnd()
    {
        int cases = 0;
        QStringList wrong;
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            if (t.coarse())
                continue;
            const int n = int(t.points.size()), nose = t.nose();
            const auto lineOf = [&t](int k) { return t.pointLine[k] + 1; };
            const auto judged = [&](const QString& row, const QString& text, const QList<int>& steps) {
                ++cases;
                const AirfoilRead r = Read_Airfoil_From_Bytes(text.toUtf8());
                bool named = !r.refusal.isEmpty();
                for (int k = 0; named && k < steps.size(); k += 2)
                    named = r.refusal.contains(QStringLiteral("from line %1 to line %2").arg(steps[k]).arg(steps[k + 1]));
                // (A side moved across the other near a thin trailing edge
                // crosses it: refused plainly, for the crossing.)
                const bool crossing = r.refusal.startsWith(QStringLiteral("The contour crosses itself")) && !r.askable;
                if (!named && !crossing)
                    wrong << row + QStringLiteral(": ") + (r.refusal.isEmpty() ? QStringLiteral("read") : r.refusal);
            };
            for (const double along : {0.1, 0.25, 0.5, 0.75})
                for (const double by : {0.01, 0.03, 0.05, -0.01, -0.03, -0.05})
                    for (const bool start : {true, false}) {
                        // The side's point nearest where the block ends.
                        const double x = t.points[nose].x() + (1 - along) * t.chord;
                        const int at = start ? t.nearX(0, nose, x) : t.nearX(nose, n - 1, x);
                        const int first = start ? 0 : at, last = start ? at : n - 1;
                        const publishedtables::Damaged d =
                            publishedtables::damaged(t, first, last, publishedtables::Kind::Raised, by);
                        judged(d.row, d.text, start ? QList<int>{lineOf(at), lineOf(at + 1)} : QList<int>{lineOf(at - 1), lineOf(at)});
                    }
            for (const int k : {3, 5, 10})
                for (const double by : {0.01, 0.02, 0.03, -0.01, -0.03}) {
                    publishedtables::Table hooked = t;
                    hooked.lines = publishedtables::damaged(t, 0, k - 1, publishedtables::Kind::Raised, by).text.split(u'\n');
                    const publishedtables::Damaged d = publishedtables::damaged(hooked, n - k, n - 1, publishedtables::Kind::Raised, by);
                    judged(QStringLiteral("%1, the last %2 lines of both sides raised %3 %").arg(name).arg(k).arg(by * 100), d.text,
                           {lineOf(k - 1), lineOf(k), lineOf(n - k - 1), lineOf(n - k)});
                }
            // All but the first three points of the second side left out.
            QStringList lines = t.lines;
            for (int k = n - 2; k >= nose + 3; --k)
                lines.removeAt(t.pointLine[k]);
            judged(QStringLiteral("%1, the second side's points after the third left out").arg(name), lines.join(u'\n') + u'\n',
                   {lineOf(nose + 2), lineOf(nose + 3)});
        }
        QVERIFY(cases > 200);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(wrong.size()).arg(cases) + wrong.join(u'\n')));
    }

    // The second side aft of 30, 45 and 60 % of the chord lifted above the
    // first (0.5, 1 and 3 % of the chord over it there, its trailing-edge
    // point kept), in every kept table: the contour crosses itself, which is
    // certain whatever lines the check finds off it first: refused plainly,
    // never asked about.
    void sideLiftedAcrossTheOther()
    {
        int cases = 0;
        QStringList wrong;
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            const int n = int(t.points.size()), nose = t.nose();
            const QPolygonF first = publishedtables::firstSide(t);
            // The first side's y at x, along its polyline.
            const auto firstAt = [&first](double x) {
                for (int k = 1; k < first.size(); ++k)
                    if (first[k].x() >= x && first[k].x() > first[k - 1].x())
                        return first[k - 1].y()
                               + (first[k].y() - first[k - 1].y()) * (x - first[k - 1].x()) / (first[k].x() - first[k - 1].x());
                return first.last().y();
            };
            for (const double aft : {0.3, 0.45, 0.6})
                for (const double by : {0.005, 0.01, 0.03}) {
                    QStringList lines = t.lines;
                    for (int k = nose + 1; k < n - 1; ++k) {
                        const QPointF q = t.points[k];
                        if (q.x() > t.points[nose].x() + aft * t.chord)
                            lines[t.pointLine[k]] = publishedtables::pointLine(q.x(), firstAt(q.x()) + by * t.chord);
                    }
                    ++cases;
                    const AirfoilRead r = Read_Airfoil_From_Bytes((lines.join(u'\n') + u'\n').toUtf8());
                    if (r.askable || !r.refusal.contains(QStringLiteral("the contour crosses itself at "), Qt::CaseInsensitive))
                        wrong << QStringLiteral("%1, aft of %2, %3 over: %4%5")
                                     .arg(name)
                                     .arg(aft)
                                     .arg(by)
                                     .arg(r.askable ? QStringLiteral("asked: ") : QString())
                                     .arg(r.refusal.isEmpty() ? QStringLiteral("read") : r.refusal);
                }
        }
        QCOMPARE(cases, 72);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Two neighbouring lines moved together in a coarse table, away from
    // the nose and the ends, raised and lowered by the distance vouched for
    // and by 8 % of the chord: where the sound side bends between its far
    // stations (the lower side of the USA 31 running up from 20 % of the
    // chord), the curve after the first line moved runs through the second,
    // and the two are named together, not the sound lines before them.
    // Beside the trailing edge, where the side beyond them bends away from
    // its own line to the edge (the upper side of the USA 31 aft of 80 %
    // of the chord), two lines raised beyond both the curve through the
    // edge and that line are named too. The figures are what the check
    // reaches (the previous reader named 66 of the 74 and read 3).
    void twoLinesMovedInCoarseTables()
    {
        int cases = 0, named = 0, read = 0;
        QStringList missed;
        for (const QString& name : publishedtables::kept()) {
            const publishedtables::Table t = publishedtables::load(name);
            if (!t.coarse())
                continue;
            const int n = int(t.points.size()), nose = t.nose();
            for (int first = 1; first + 2 < n; ++first) {
                if (first - 3 <= nose && nose <= first + 4)
                    continue;
                for (const double by : {publishedtables::kVouchedCoarse, -publishedtables::kVouchedCoarse, 0.08, -0.08}) {
                    const publishedtables::Damaged d =
                        publishedtables::damaged(t, first, first + 1, publishedtables::Kind::Raised, by);
                    if (!d.vouched)
                        continue;
                    ++cases;
                    const AirfoilRead r = Read_Airfoil_From_Bytes(d.text.toUtf8());
                    read += r.refusal.isEmpty() ? 1 : 0;
                    if (publishedtables::namesLines(r.refusal, d.firstLine, d.lastLine))
                        ++named;
                    else
                        missed << d.row + QStringLiteral(": ") + (r.refusal.isEmpty() ? QStringLiteral("read") : r.refusal);
                }
            }
        }
        qInfo("%d of %d named, %d read", named, cases, read);
        QVERIFY(cases > 60);
        QVERIFY2(named >= 0.9 * cases && read == 0, qPrintable(missed.join(u'\n')));
        const publishedtables::Table usa31 = publishedtables::load(QStringLiteral("usa31.dat"));
        for (const double by : {0.03, 0.05, 0.08, 0.12}) {
            const publishedtables::Damaged d = publishedtables::damaged(usa31, 22, 23, publishedtables::Kind::Raised, by);
            QCOMPARE(d.firstLine, 24);
            const AirfoilRead r = Read_Airfoil_From_Bytes(d.text.toUtf8());
            QVERIFY2(r.askable && publishedtables::namesLines(r.refusal, 24, 25), qPrintable(d.row + QStringLiteral(": ") + r.refusal));
        }
        for (const double by : {0.05, 0.065, 0.08, 0.12, 0.2}) {
            const publishedtables::Damaged d = publishedtables::damaged(usa31, 1, 2, publishedtables::Kind::Raised, by);
            QCOMPARE(d.firstLine, 3);
            const AirfoilRead r = Read_Airfoil_From_Bytes(d.text.toUtf8());
            QVERIFY2(r.askable && publishedtables::namesLines(r.refusal, 3, 4), qPrintable(d.row + QStringLiteral(": ") + r.refusal));
        }
    }

    // Lines written wrong are named as the file holds them. A table of two
    // sides after their count line, parted by a blank line, whose first
    // points (the nose of each) moved aft: the counts match the blocks, and
    // the moved lines are named, not the counts refused with sides of the
    // lengths x falls back at. x and y exchanged over lines 10 to 15 of the
    // coarse GOE 398: those lines, not the sound ones before them.
    void linesNamedAsTheFileHoldsThem()
    {
        const publishedtables::Table clarky = publishedtables::load(QStringLiteral("clarky.dat"));
        QCOMPARE(clarky.points.size(), 121);
        const QPolygonF first = publishedtables::firstSide(clarky), second = publishedtables::secondSide(clarky);
        for (const int moved : {1, 2, 3}) {
            QStringList lines = {QStringLiteral("CLARK Y"), QStringLiteral("%1. %2.").arg(first.size()).arg(second.size()),
                                 QString()};
            for (const QPolygonF* side : {&first, &second}) {
                for (int k = 0; k < side->size(); ++k)
                    lines << publishedtables::pointLine((*side)[k].x() + (k < moved ? 0.02 : 0.0), (*side)[k].y());
                lines << QString();
            }
            const AirfoilRead r = Read_Airfoil_From_Bytes(lines.join(u'\n').toUtf8());
            // Lines 4 to 64 the first side, 66 to 126 the second, each from
            // its nose; the second side's nose, written as the first's, is
            // the contour's one nose.
            QVERIFY2(r.askable && !r.refusal.contains(QStringLiteral("point counts")), qPrintable(r.refusal));
            QList<int> expected;
            for (int k = 0; k < moved; ++k)
                expected << 4 + k << (k > 0 ? 66 + k : 4);
            const QList<int> told = publishedtables::linesTold(r.refusal);
            for (const int line : expected)
                QVERIFY2(told.contains(line), qPrintable(QStringLiteral("line %1: %2").arg(line).arg(r.refusal)));
            for (const int line : told)
                QVERIFY2(expected.contains(line), qPrintable(QStringLiteral("line %1: %2").arg(line).arg(r.refusal)));
        }

        const publishedtables::Table goe398 = publishedtables::load(QStringLiteral("goe398.dat"));
        QCOMPARE(goe398.points.size(), 33);
        const publishedtables::Damaged exchanged = publishedtables::damaged(goe398, 8, 13, publishedtables::Kind::Exchanged);
        QCOMPARE(exchanged.firstLine, 10);
        QCOMPARE(exchanged.lastLine, 15);
        const AirfoilRead r = Read_Airfoil_From_Bytes(exchanged.text.toUtf8());
        // (Line 15, (0.05, 0.0619) written as (0.0619, 0.05), moved by less
        // than 2 % of the chord: where the section may run between points
        // of a coarse table.)
        QVERIFY2(publishedtables::namesLines(r.refusal, 10, 15) || publishedtables::namesLines(r.refusal, 10, 14),
                 qPrintable(r.refusal));
    }

    // What the table (airfoilfiletable.h) does not hold of the figures
    // after a table and of count lines: a single pair far from the airfoil
    // after it, refused naming it and the airfoil's own extent; a count
    // line whose counts part two sides without a blank line between them
    // otherwise than x does.
    void tablesOfOtherFigures()
    {
        const publishedtables::Table e395 = publishedtables::load(QStringLiteral("e395.dat"));
        QVERIFY(e395.points.size() > 60);
        const QString table = e395.lines.join(u'\n') + u'\n';
        const int after = int(e395.lines.size()) + 1;
        QString why;
        QVERIFY(Read_Airfoil_Bytes((table + QStringLiteral("200000 0.5\n")).toUtf8(), &why).isEmpty());
        QCOMPARE(why, QStringLiteral("The point of line %1 (200000, 0.5) lies far outside the other points, which lie "
                                     "within x 0 .. 1 and y -0.0275 .. 0.1091.")
                          .arg(after));

        QStringList upper, lower;
        for (const double x : foilgen::stations(66)) {
            upper << airfoilfiletable::pointLine(QPointF(x, foilgen::halfThickness(x, 0.12)));
            lower << airfoilfiletable::pointLine(QPointF(x, -foilgen::halfThickness(x, 0.12)));
        }
        const auto sides = [&](const QString& counts, const QString& between) {
            return QStringLiteral("NACA 0012\n") + counts + QStringLiteral("\n") + upper.join(u'\n') + between
                   + lower.join(u'\n') + u'\n';
        };
        QCOMPARE(Read_Airfoil_Bytes(sides(QStringLiteral(" 66. 66."), QStringLiteral("\n\n")).toUtf8(), &why).size(), 131);
        QCOMPARE(why, QString());
        QCOMPARE(Read_Airfoil_Bytes(sides(QStringLiteral(" 66. 66."), QStringLiteral("\n")).toUtf8(), &why).size(), 131);
        QVERIFY(Read_Airfoil_Bytes(sides(QStringLiteral(" 60. 72."), QStringLiteral("\n")).toUtf8(), &why).isEmpty());
        QCOMPARE(why, QStringLiteral("Line 2 (\"60. 72.\") gives the point counts of the two sides, 60 and 72, but "
                                     "the sides below it hold 66 and 66 points."));
    }

    // Lines raised or lowered from along a side up to beside the nose: the
    // step into the nose, where the contour bends sharply, is no break of
    // the curve, yet it and the step into the lines along the side part
    // them off, and the check names them, as a question unless they cross
    // the other side (a thin section's side lowered); the sound sections
    // beside them are read. One line alone moved away from the section
    // two or three points before the nose, the lines after it sound: that
    // line is named, not the sound ones up to the nose (the curve from the
    // nose's side bends into it, so no step back breaks the contour); the
    // published NACA 0011's line 33 raised 2.5 % of the chord, and its
    // line 39 lowered so, among them. Published tables with lines moved
    // just after the nose, with it, or beside a line the table itself has
    // off its curve (so that the curve on one side bends into them, or runs
    // on into the far end of their block), each named exactly.
    void blockEndingBesideTheNose()
    {
        for (const double thickness : {0.06, 0.12})
            for (const int perSide : {40, 61})
                for (const int side : {-1, 1})
                    for (const double by : {0.03, -0.03}) {
                        const QPolygonF sound = roundTrip(foilgen::naca4({0.02, 0.4, thickness, false}, perSide));
                        QVERIFY(Airfoil_Contour_Refusal(sound).isEmpty());
                        int nose = 0;
                        for (int i = 1; i < sound.size(); ++i)
                            if (sound[i].x() < sound[nose].x())
                                nose = i;
                        // From a quarter of the chord along the side to the
                        // point before the one beside the nose.
                        int quarter = nose;
                        while (sound[quarter + side].x() < 0.25)
                            quarter += side;
                        const int from = std::min(quarter, nose + 2 * side), to = std::max(quarter, nose + 2 * side);
                        QPolygonF damaged = sound;
                        QList<int> lines;
                        for (int i = 0; i < damaged.size(); ++i) {
                            lines << 2 + i;
                            if (i >= from && i <= to)
                                damaged[i].ry() += by;
                        }
                        const ContourJudgement j = Airfoil_Contour_Judgement(damaged, lines);
                        QVERIFY2(j.byShape == !crossesAhead(damaged, 0.95)
                                     && j.refusal.contains(QStringLiteral("lines %1 to %2 ").arg(2 + from).arg(2 + to)),
                                 qPrintable(QStringLiteral("%1 % thick, %2 per side, side %3, by %4: %5")
                                                .arg(thickness * 100)
                                                .arg(perSide)
                                                .arg(side)
                                                .arg(by)
                                                .arg(j.refusal)));
                    }
        for (const double thickness : {0.12, 0.15})
            for (const int perSide : {30, 40})
                for (const int side : {-1, 1})
                    for (const int before : {2, 3}) {
                        QPolygonF points = roundTrip(foilgen::naca4({0.02, 0.4, thickness, false}, perSide));
                        const int moved = foilgen::noseIndex(points) + before * side;
                        points[moved].ry() -= side * 0.025;
                        QList<int> lines;
                        for (int i = 0; i < points.size(); ++i)
                            lines << 2 + i;
                        const ContourJudgement j = Airfoil_Contour_Judgement(points, lines);
                        QVERIFY2(j.byShape && j.refusal.startsWith(QStringLiteral("The point of line %1 (").arg(2 + moved)),
                                 qPrintable(QStringLiteral("%1 % thick, %2 per side, side %3, %4 before the nose: %5")
                                                .arg(thickness * 100)
                                                .arg(perSide)
                                                .arg(side)
                                                .arg(before)
                                                .arg(j.refusal)));
                    }
        // Published tables, lines moved by the distance vouched for up to
        // or beside the nose (the first and the last point moved, and by how
        // much of the chord): each asked about naming exactly its lines.
        struct Moved {
            const char* file;
            int first, last;
            double by;
        };
        const Moved published[] = {
            {"naca0011.dat", 31, 31, 0.025}, // a line alone beside the nose, up to which the curve bends
            {"naca0011.dat", 37, 37, -0.025},
            {"sd7037.dat", 32, 32, -0.025},  // the line just after the nose
            {"sd7037.dat", 32, 33, -0.025},  // two, the curve round the nose running on into them
            {"goe398.dat", 17, 17, -0.08},
            {"usa31.dat", 17, 17, -0.08},     // a coarse table's
            {"nacam12.dat", 17, 17, -0.08},
            {"naca0011.dat", 34, 35, -0.05},  // the nose with the line after it, turned back
            {"naca0011.dat", 34, 35, -0.08},
            {"sd7037.dat", 29, 31, 0.05},     // the lines up to the nose, turned back
            {"usa31.dat", 16, 18, -0.08},     // the nose and two after it, a jump back to the side
            {"nacam12.dat", 24, 24, -0.05},   // beside a published line that is off itself
            {"nacam12.dat", 24, 24, -0.08},
            {"usa31.dat", 19, 23, -0.08},     // up to where the lower side bends up sharply
        };
        for (const Moved& c : published) {
            const publishedtables::Table t = publishedtables::load(QString::fromLatin1(c.file));
            const publishedtables::Damaged d =
                publishedtables::damaged(t, c.first, c.last, publishedtables::Kind::Raised, c.by);
            QVERIFY2(d.vouched, qPrintable(d.row));
            const AirfoilRead r = Read_Airfoil_From_Bytes(d.text.toUtf8());
            QVERIFY2(r.askable && publishedtables::namesLines(r.refusal, d.firstLine, d.lastLine),
                     qPrintable(d.row + QStringLiteral(": ") + r.refusal));
        }
        const publishedtables::Table naca0011 = publishedtables::load(QStringLiteral("naca0011.dat"));
        QCOMPARE(publishedtables::damaged(naca0011, 31, 31, publishedtables::Kind::Raised, 0.025).firstLine, 33);
    }

    // The nose point alone raised or lowered: the contour runs out to it
    // and turns back, the side before it bending into it (its curve
    // carried on reaches the point), and the check names its line, as a
    // question unless the point lies across the other side.
    void noseSpike()
    {
        for (const double thickness : {0.06, 0.12})
            for (const int perSide : {40, 61, 100})
                for (const double by : {0.03, 0.05, -0.05}) {
                    QPolygonF points = roundTrip(foilgen::naca4({0.0, 0.4, thickness, false}, perSide));
                    int nose = 0;
                    for (int i = 1; i < points.size(); ++i)
                        if (points[i].x() < points[nose].x())
                            nose = i;
                    // Written once for each side, as a table of three
                    // columns gives it, on one line.
                    points.insert(nose, points[nose]);
                    points[nose].ry() += by;
                    QList<int> lines;
                    for (int i = 0; i < points.size(); ++i)
                        lines << 2 + i - (i > nose ? 1 : 0);
                    const ContourJudgement j = Airfoil_Contour_Judgement(points, lines);
                    QVERIFY2(j.byShape == !crossesAhead(points, 0.95)
                                 && j.refusal.startsWith(QStringLiteral("The point of line %1 (").arg(2 + nose)),
                             qPrintable(QStringLiteral("%1 % thick, %2 per side, by %3: %4")
                                            .arg(thickness * 100)
                                            .arg(perSide)
                                            .arg(by)
                                            .arg(j.refusal)));
                }
    }

    // A table of three columns, one of its sides raised from the nose row
    // up to the row before the trailing edge: the contour steps up at the
    // nose, along the way the sides turn there, and down to the trailing
    // edge; the side is named as the lines written wrong (as a question
    // unless the lower side raised crosses the upper), and the sound table
    // is read.
    void threeColumnsSideRaised()
    {
        for (const int stations : {17, 25, 40})
            for (const int column : {1, 2})
                for (const double by : {0.1, 0.2}) {
                    // (Over 17 stations a side raised by 10 % of the chord
                    // is read as the thicker section, or crosses the other.)
                    if (stations == 17 && by < 0.2)
                        continue;
                    QStringList rows;
                    const QList<double> xs = foilgen::stations(stations);
                    for (const double x : xs) {
                        const double half = foilgen::halfThickness(x, 0.12);
                        rows << QStringLiteral("%1 %2 %3").arg(x, 0, 'f', 6).arg(half, 0, 'f', 6).arg(-half, 0, 'f', 6);
                    }
                    const AirfoilRead sound = Read_Airfoil_From_Bytes((QStringLiteral("NACA 0012\n") + rows.join(u'\n')).toUtf8());
                    QVERIFY2(sound.refusal.isEmpty(), qPrintable(sound.refusal));
                    for (int k = 0; k + 1 < xs.size(); ++k) {
                        QStringList w = rows[k].split(u' ');
                        w[column] = QString::number(w[column].toDouble() + by, 'f', 6);
                        rows[k] = w.join(u' ');
                    }
                    const AirfoilRead r = Read_Airfoil_From_Bytes((QStringLiteral("NACA 0012\n") + rows.join(u'\n')).toUtf8());
                    QPolygonF written;
                    for (const QString& row : rows) {
                        const QStringList w = row.split(u' ');
                        written.prepend(QPointF(w[0].toDouble(), w[2].toDouble()));
                        written.append(QPointF(w[0].toDouble(), w[1].toDouble()));
                    }
                    QVERIFY2(r.askable == !crossesAhead(written, 0.95)
                                 && r.refusal.contains(QStringLiteral("lines 2 to %1 ").arg(xs.size())),
                             qPrintable(QStringLiteral("%1 stations, column %2, by %3: %4").arg(stations).arg(column).arg(by).arg(r.refusal)));
                }
    }

    // The check names the line of the file a point comes from.
    void contourCheckNamesTheLine()
    {
        QPolygonF points = foilgen::naca4({0.02, 0.4, 0.12, false}, 41);
        points[10] = QPointF(4415, 15);
        QList<int> lines;
        for (int i = 0; i < points.size(); ++i)
            lines << 3 + i;
        QVERIFY(Airfoil_Contour_Refusal(points, lines).startsWith("The point of line 13 (4415, 15) lies far outside"));
        // The middle of the points leaves one stray point out.
        const MiddleBox box = MiddleBox::Of(points);
        QVERIFY(box.xhi <= 1.0 && box.yhi < 0.1);
        QVERIFY(box.Far_Outside(points[10]));
        QVERIFY(!box.Far_Outside(QPointF(0, 0)) && !box.Far_Outside(QPointF(1, 0)));
    }

    void polygonSquare()
    {
        QCOMPARE(PolygonSquare(QPolygonF()), 0.0);
        QCOMPARE(PolygonSquare(QPolygonF({QPointF(1, 1)})), 0.0);
        // Unit square closed by repeating its first point: twice its area.
        const QPolygonF square({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1), QPointF(0, 0)});
        QCOMPARE(PolygonSquare(square), 2.0);
        QPolygonF reversed(square.rbegin(), square.rend());
        QCOMPARE(PolygonSquare(reversed), -2.0);
        // No closing edge: the open square gives the same sum without it.
        QCOMPARE(PolygonSquare(square.mid(0, 4)), 2.0);
        // Summed in single precision.
        const QPolygonF fine({QPointF(0.1, 0.2), QPointF(0.3, 0.7)});
        QCOMPARE(PolygonSquare(fine), double(0.1f * 0.7f - 0.2f * 0.3f));
        // An airfoil from the tables runs counter-clockwise.
        QVERIFY(PolygonSquare(foilgen::naca4({}, 31)) > 0);
        QVERIFY(PolygonSquare(foilgen::joukowski(0.08, 0.0, 61)) > 0);
    }
};

QTEST_APPLESS_MAIN(TestAirfoilFile)
#include "tst_airfoilfile.moc"
