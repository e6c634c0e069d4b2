// The flow analyser on airfoil files as Debian's xfoil writes them (PSAV:
// blunt trailing edge unless closed, numbers in E-notation, no name line),
// against xfoil's own inviscid polars of the same sections. The files and
// polars are made by xfoil in the test run; without xfoil the test skips.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "core/airfoil.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/foilgen.h"
#include "tests/common/xfoilrun.h"

#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

using namespace aerolyx;

namespace {

double Degrees(double radians) { return radians * 180.0 / M_PI; }

// Lift and moment about the quarter chord at the angle of incidence alpha
// (degrees), as the polar views ask for them.
double Lift(const myData* d, double alpha) { return f_Clift(d, alpha - Degrees(d->zeroLiftAngle)); }
double Moment(const myData* d, double alpha) { return f_Moment(d, alpha * M_PI / 180 - d->zeroLiftAngle, 0.25); }

QPolygonF Points(const QString& path)
{
    QPolygonF p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return p;
    while (!f.atEnd()) {
        const QStringList v = QString::fromLatin1(f.readLine()).simplified().split(u' ');
        bool okX = false, okY = false;
        const double x = v.value(0).toDouble(&okX), y = v.value(1).toDouble(&okY);
        if (v.size() == 2 && okX && okY)
            p.append(QPointF(x, y));
    }
    return p;
}

} // namespace

class TestAerolyxXfoil : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QMap<QString, QList<xfoilrun::PolarPoint>> polars; // by section and trailing edge, "2412 blunt"
    QMap<QString, QString> files;                        // by section, trailing edge and points, "2412 blunt 160"

    static QString Key(const QString& naca, bool closed) { return naca + (closed ? " closed" : " blunt"); }

    // Loads the file and checks what every analysis of a section must meet
    // against xfoil's polar of it: lift within 3 % (0.02 near zero lift),
    // moment within 0.01, the zero-lift angle, the iteration count.
    void Check_Against_Polar(const QString& path, const QList<xfoilrun::PolarPoint>& polar, bool symmetric)
    {
        auto d = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil(d.get(), path, &why), qPrintable(why));
        QVERIFY2(d->iterationCount < 100, qPrintable(QString("%1 iterations").arg(d->iterationCount)));
        QCOMPARE(polar.size(), 3);
        const double zeroLift = Degrees(d->zeroLiftAngle);
        if (symmetric) {
            QVERIFY2(std::fabs(zeroLift) < 0.01, qPrintable(QString("zero-lift angle %1").arg(zeroLift)));
        } else {
            const double reference = xfoilrun::zeroLiftAngle(polar);
            QVERIFY2(zeroLift * reference > 0 && std::fabs(zeroLift - reference) < 0.15,
                     qPrintable(QString("zero-lift angle %1, xfoil %2").arg(zeroLift).arg(reference)));
        }
        for (const xfoilrun::PolarPoint& p : polar) {
            const double cl = Lift(d.get(), p.alpha);
            const double tolerance = std::fabs(p.cl) < 0.2 ? 0.02 : 0.03 * std::fabs(p.cl);
            QVERIFY2(std::fabs(cl - p.cl) <= tolerance,
                     qPrintable(QString("CL %1, xfoil %2 at %3").arg(cl).arg(p.cl).arg(p.alpha)));
            const double cm = Moment(d.get(), p.alpha);
            QVERIFY2(std::fabs(cm - p.cm) <= 0.01,
                     qPrintable(QString("Cm %1, xfoil %2 at %3").arg(cm).arg(p.cm).arg(p.alpha)));
        }
        // The thickness shown is the vertical extent of the file's outline.
        const double thickness = aerolyx::FindThickness(d->workFoil).toDouble();
        const double extent = airfoilfiletable::extentPercent(Points(path));
        QVERIFY2(std::fabs(thickness - extent) < 0.1, qPrintable(QString("thickness %1, file %2").arg(thickness).arg(extent)));
    }

private slots:
    void initTestCase()
    {
        if (xfoilrun::program().isEmpty())
            QSKIP("xfoil is not installed");
        QVERIFY(dir.isValid());
        const QList<int> counts{35, 61, 100, 101, 161, 250, 400, 160};
        struct Made {
            QString naca;
            bool closed;
            QList<int> points;
        };
        const QList<Made> sessions{{"0012", false, counts}, {"0012", true, counts}, {"2412", false, counts},
                                   {"2412", true, counts},  {"4415", false, {160}}, {"23012", false, {160}}};
        for (const Made& m : sessions) {
            xfoilrun::Session s;
            s.naca = m.naca;
            s.closedTe = m.closed;
            s.points = m.points;
            QString log;
            QVERIFY2(xfoilrun::run(dir.path(), s, &log), qPrintable(log.right(2000)));
            polars[Key(m.naca, m.closed)] = xfoilrun::readPolar(dir.filePath(xfoilrun::polarName(s)));
            for (int n : m.points) {
                const QString path = dir.filePath(xfoilrun::fileName(s, n));
                files[Key(m.naca, m.closed) + QString(" %1").arg(n)] = path;
                // With a name line, as airfoil collections write them.
                QFile plain(path);
                QVERIFY(plain.open(QIODevice::ReadOnly));
                QFile named(QString(path).replace(".dat", "_named.dat"));
                QVERIFY(named.open(QIODevice::WriteOnly));
                named.write("NACA " + m.naca.toLatin1() + "\n" + plain.readAll());
            }
        }
        // What the files look like: E-notation, a blunt trailing edge.
        const QPolygonF blunt = Points(files["2412 blunt 160"]);
        QCOMPARE(blunt.size(), 160);
        QVERIFY(blunt.first().y() > 0.001 && blunt.last().y() < -0.001);
    }

    void sectionsAsXfoilSavesThem_data()
    {
        QTest::addColumn<QString>("naca");
        for (const char* naca : {"0012", "2412", "4415", "23012"})
            QTest::newRow(naca) << QString(naca);
    }

    void sectionsAsXfoilSavesThem()
    {
        QFETCH(QString, naca);
        Check_Against_Polar(files[Key(naca, false) + " 160"], polars[Key(naca, false)], naca == "0012");
    }

    // The point count and the trailing edge of a file, and whether it has a
    // name line, change nothing of substance.
    void pointCountsAndTrailingEdges_data()
    {
        QTest::addColumn<QString>("naca");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("named");
        for (const char* naca : {"0012", "2412"})
            for (bool closed : {false, true})
                for (int n : {35, 61, 100, 101, 160, 161, 250, 400})
                    for (bool named : {false, true})
                        QTest::addRow("%s %s %d%s", naca, closed ? "closed" : "blunt", n, named ? " named" : "")
                            << QString(naca) << closed << n << named;
    }

    void pointCountsAndTrailingEdges()
    {
        QFETCH(QString, naca);
        QFETCH(bool, closed);
        QFETCH(int, points);
        QFETCH(bool, named);
        QString path = files[Key(naca, closed) + QString(" %1").arg(points)];
        if (named)
            path.replace(".dat", "_named.dat");
        Check_Against_Polar(path, polars[Key(naca, closed)], naca == "0012");
    }

    // A section imported into the main program (what its airfoil dialog
    // shows) and saved as its airfoil table: the analyser reads the table as
    // the airfoil the dialog showed, within 0.05 degrees of zero lift. A
    // table of every tenth point turned the blunt 2412 by 0.7 degrees.
    void airfoilTableOfAnImportReadsBack_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* key : {"2412 blunt 160", "2412 closed 61", "4415 blunt 160", "23012 blunt 160"})
            QTest::newRow(key) << QString(key);
    }

    void airfoilTableOfAnImportReadsBack()
    {
        QFETCH(QString, file);
        QString why;
        const QPolygonF shown = Import_Airfoil_File(files[file], &why);
        QVERIFY2(!shown.isEmpty(), qPrintable(why));
        auto fromDialog = std::make_unique<myData>();
        AnalysisWorkspace work;
        QVERIFY2(Load_Airfoil_Points(fromDialog.get(), shown, "shown", &why, work), qPrintable(why));

        const QString table = dir.filePath("table.txt");
        QFile out(table);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(Airfoil_Table_Text(table, shown).toLatin1());
        out.close();
        auto fromTable = std::make_unique<myData>();
        QVERIFY2(Load_Airfoil(fromTable.get(), table, &why), qPrintable(why));
        const double shownAngle = Degrees(fromDialog->zeroLiftAngle), tableAngle = Degrees(fromTable->zeroLiftAngle);
        QVERIFY2(std::fabs(tableAngle - shownAngle) < 0.05,
                 qPrintable(QString("table %1, shown %2").arg(tableAngle).arg(shownAngle)));
    }

    // The points of a section listed as other files list them: the other
    // way round (from the lower trailing edge), in percent of the chord,
    // moved, every point written twice, closed by the first point written
    // again. Each is analysed as the airfoil the points describe: the
    // zero-lift angle and the lift as the file in xfoil's order gives them,
    // and xfoil's polar. So is a section whose lower side ends at x = 0.98,
    // listed from either end. (The other way round, the lower side was
    // analysed as the upper one: the 2412 lifted 0.200 at 0 degrees.)
    void listingsOfOneSection_data()
    {
        QTest::addColumn<QString>("listing");
        for (const char* listing : {"clockwise", "percent", "moved", "every point twice", "closed",
                                    "lower side to 0.98, clockwise"})
            QTest::newRow(listing) << QString(listing);
    }

    void listingsOfOneSection()
    {
        QFETCH(QString, listing);
        const QString xfoilsOrder = files["2412 blunt 160"];
        QPolygonF points = Points(xfoilsOrder);
        QCOMPARE(points.size(), 160);
        const auto write = [this](const QString& name, const QPolygonF& p) {
            QString text = "NACA 2412\n";
            for (const QPointF& q : p)
                text += QString::number(q.x(), 'g', 17) + "  " + QString::number(q.y(), 'g', 17) + "\n";
            const QString path = dir.filePath(name);
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toLatin1()) == text.size() ? path
                                                                                                                : QString();
        };
        QString reference = xfoilsOrder;
        QPolygonF listed;
        if (listing == "lower side to 0.98, clockwise") {
            QPolygonF shorter;
            for (int i = 0; i < points.size(); ++i)
                if (i < points.size() / 2 || points[i].x() <= 0.98)
                    shorter << points[i];
            reference = write("shorter.dat", shorter);
            listed = QPolygonF(shorter.rbegin(), shorter.rend());
        } else if (listing == "clockwise") {
            listed = QPolygonF(points.rbegin(), points.rend());
        } else if (listing == "percent") {
            for (const QPointF& q : points)
                listed << q * 100.0;
        } else if (listing == "moved") {
            for (const QPointF& q : points)
                listed << q + QPointF(3.0, -2.0);
        } else if (listing == "every point twice") {
            for (const QPointF& q : points)
                listed << q << q;
        } else if (listing == "closed") {
            listed = points;
            listed << points.first();
        }
        const QString path = write("listed.dat", listed);
        auto inOrder = std::make_unique<myData>(), other = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil(inOrder.get(), reference, &why), qPrintable(why));
        QVERIFY2(Load_Airfoil(other.get(), path, &why), qPrintable(why));
        // The same numbers in another order give the same analysis to the
        // bit; another unit or place rounds the mapping's iterations
        // otherwise, far below what the window shows.
        const bool sameNumbers = listing != "percent" && listing != "moved";
        const double zeroLift = Degrees(inOrder->zeroLiftAngle);
        QVERIFY2(sameNumbers ? Degrees(other->zeroLiftAngle) == zeroLift
                             : std::fabs(Degrees(other->zeroLiftAngle) - zeroLift) < 1e-9,
                 qPrintable(QString("zero-lift angle %1, in xfoil's order %2")
                                .arg(Degrees(other->zeroLiftAngle), 0, 'g', 12)
                                .arg(zeroLift, 0, 'g', 12)));
        for (const double alpha : {0.0, 4.0, 8.0}) {
            const double cl = Lift(other.get(), alpha), reference = Lift(inOrder.get(), alpha);
            QVERIFY2(sameNumbers ? cl == reference : std::fabs(cl - reference) < 1e-5,
                     qPrintable(QString("CL %1 at %2, in xfoil's order %3").arg(cl, 0, 'g', 12).arg(alpha).arg(reference, 0, 'g', 12)));
        }
        QCOMPARE(other->iterationCount, inOrder->iterationCount);
        if (reference == xfoilsOrder)
            Check_Against_Polar(path, polars[Key("2412", false)], false);
    }

    // Strongly cambered, thick, wedged and blunt sections made by formula,
    // against xfoil's inviscid lift of the same points, listed as they are
    // and panelled anew: at 0 and 4 degrees, wherever xfoil's two solutions
    // agree within 0.01, the lift is within 0.02 of xfoil's; a section with
    // its trailing edge open by a percent of the chord or more is told so
    // with its analysis (whose lift may then lie a few hundredths from
    // xfoil's of the open outline), and a figure the notice states for how
    // far its lift may stray reaches xfoil's. Before the mapping
    // took its zero-lift angle from the map, the high-lift section lifted
    // 0.28 more than xfoil, the wedged one 0.16 more.
    void formulaSectionsAgainstXfoil_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<bool>("told");
        const QPolygonF highLift = foilgen::aftCambered(0.15, 2, 0.21, 101);
        QTest::newRow("NACA 6412") << foilgen::naca4({0.06, 0.4, 0.12, true}, 81) << false;
        QTest::newRow("NACA 9412") << foilgen::naca4({0.09, 0.4, 0.12, true}, 81) << false;
        QTest::newRow("high lift: 21 % thick, 15 % camber aft") << highLift << false;
        QTest::newRow("wedge of 90 degrees at the trailing edge, 45 points") << foilgen::karmanTrefftz(90, 0.12, 0.1, 45) << false;
        QTest::newRow("NACA 4415 open by 1 % of the chord")
            << foilgen::opened(foilgen::naca4({0.04, 0.4, 0.15, true}, 81), 0.01) << true;
        QTest::newRow("high lift cut off at 95 % of the chord") << foilgen::cutOff(highLift, 0.95) << true;
    }

    void formulaSectionsAgainstXfoil()
    {
        QFETCH(QPolygonF, points);
        QFETCH(bool, told);
        const QString file = "formula.dat";
        QVERIFY(!foilgen::writeFile(dir.path(), file, foilgen::plainTable(points)).isEmpty());
        QString log;
        QVERIFY2(xfoilrun::runFileAsListed(dir.path(), file, "listed.pol", {0.0, 4.0}, &log), qPrintable(log.right(2000)));
        QVERIFY2(xfoilrun::runFile(dir.path(), file, "panelled.pol", {0.0, 4.0}, &log), qPrintable(log.right(2000)));
        const QList<xfoilrun::PolarPoint> listed = xfoilrun::readPolar(dir.filePath("listed.pol"));
        const QList<xfoilrun::PolarPoint> panelled = xfoilrun::readPolar(dir.filePath("panelled.pol"));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(panelled.size(), 2);

        auto d = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil(d.get(), dir.filePath(file), &why), qPrintable(why));
        QCOMPARE(!d->notice.isEmpty(), told);
        int sound = 0;
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(listed[k].cl - panelled[k].cl) > 0.01)
                continue;
            ++sound;
            const double cl = Lift(d.get(), panelled[k].alpha);
            const double off = std::min(std::fabs(cl - listed[k].cl), std::fabs(cl - panelled[k].cl));
            QVERIFY2(off <= 0.02 || (told && (std::isnan(d->liftUncertainty) || off <= d->liftUncertainty)),
                     qPrintable(QString("CL %1 at %2, xfoil %3 and %4").arg(cl).arg(panelled[k].alpha)
                                    .arg(listed[k].cl).arg(panelled[k].cl)));
        }
        QVERIFY2(sound > 0, "xfoil's own solution is not settled at either angle");
    }

    // xfoil that cannot reach the display at its first plot has begun the
    // polar and ends there: the polar a comparison gets is xfoil's whole
    // one, run again on a display of its own, not that heading without a
    // point (which a comparison would take for a section xfoil does not
    // settle, or fail on).
    void xfoilCutOffByItsDisplayIsRunAgain()
    {
        const QString file = "cutoff.dat";
        QVERIFY(!foilgen::writeFile(dir.path(), file, foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.12, true}, 81)))
                     .isEmpty());
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":9999"); // no server listens there
        QString log;
        const bool ran = xfoilrun::runFile(dir.path(), file, "cutoff.pol", {0.0, 4.0}, &log);
        qputenv("DISPLAY", display);
        QVERIFY2(ran, qPrintable(log.right(2000)));
        QVERIFY2(log.contains("Cannot open display"), qPrintable(log.right(2000)));
        QCOMPARE(xfoilrun::readPolar(dir.filePath("cutoff.pol")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAerolyxXfoil)
#include "tst_aerolyxxfoil.moc"
