// The import of airfoil files (Import_Airfoil_File, what Airfoils > Import
// airfoil makes of a file) against Debian's xfoil: the airfoil imported is
// the file's airfoil. xfoil makes the sections (NACA 2412, 4412, 0012 and
// the thin cambered 4406, with its blunt trailing edge and closed), loads
// each file and the airfoil table of its import alike (LOAD, PANE) and
// analyses both inviscid; their zero-lift angles agree within 0.05 degrees,
// and the imported points lie on the file's contour, its trailing edge
// whole. Without xfoil the test skips.

#include "core/airfoil.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/foilgen.h"
#include "tests/common/xfoilrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The farthest any point of a lies from the polyline b.
double farthestFrom(const QPolygonF& a, const QPolygonF& b)
{
    double worst = 0;
    for (const QPointF& q : a)
        worst = std::max(worst, foilgen::distanceTo(b, q));
    return worst;
}

QString table(const QString& name, const QPolygonF& points)
{
    QString text = name + u'\n';
    for (const QPointF& p : points)
        text += QString::asprintf("%.7f  %.7f\n", p.x(), p.y());
    return text;
}

} // namespace

class TestImportXfoil : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QMap<QString, QString> files;     // by section, trailing edge and points: "2412 blunt 160"
    QMap<QString, QPolygonF> points;  // the same files' points

    // xfoil's zero-lift angle of an airfoil file in dir, loaded and panelled
    // anew (degrees); NaN when xfoil made no polar.
    double zeroLiftOf(const QString& file)
    {
        const QString polar = QFileInfo(file).completeBaseName() + QStringLiteral(".pol");
        QString log;
        if (!xfoilrun::runFile(dir.path(), QFileInfo(file).fileName(), polar, {0.0, 4.0}, &log))
            return std::nan("");
        return xfoilrun::zeroLiftAngle(xfoilrun::readPolar(dir.filePath(polar)));
    }

private slots:
    void initTestCase()
    {
        if (xfoilrun::program().isEmpty())
            QSKIP("xfoil is not installed");
        QVERIFY(dir.isValid());
        for (const char* naca : {"2412", "4412", "0012", "4406"})
            for (bool closed : {false, true}) {
                xfoilrun::Session s;
                s.naca = naca;
                s.closedTe = closed;
                s.named = true;
                s.points = {35, 160};
                QString log;
                QVERIFY2(xfoilrun::run(dir.path(), s, &log), qPrintable(log.right(2000)));
                for (int n : s.points) {
                    const QString key = QStringLiteral("%1 %2 %3").arg(naca, closed ? "closed" : "blunt").arg(n);
                    files[key] = dir.filePath(xfoilrun::fileName(s, n));
                    QFile f(files[key]);
                    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
                    points[key] = airfoilfiletable::xfoilPoints(QString::fromLatin1(f.readAll()).split(u'\n'));
                    QCOMPARE(points[key].size(), n);
                }
            }
        // The blunt sections' trailing edges are open, the closed ones' shut.
        QVERIFY(points["2412 blunt 160"].first().y() > 0.001 && points["2412 blunt 160"].last().y() < -0.001);
        QVERIFY(std::abs(points["2412 closed 160"].first().y() - points["2412 closed 160"].last().y()) < 1e-5);
    }

    // Each section as xfoil saves it, the same points written the other way
    // round (from the lower side) or in millimetres away from the origin,
    // and sections of few points.
    void importedIsTheFileAirfoil_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPolygonF>("contour"); // the file's points in unit chord
        QTest::addColumn<QPolygonF>("section"); // the section in 160 points
        for (const char* naca : {"2412", "4412", "0012", "4406"})
            for (const char* te : {"blunt", "closed"}) {
                const QString key = QStringLiteral("%1 %2 160").arg(naca, te);
                QTest::newRow(qPrintable(key)) << files[key] << points[key] << points[key];
            }
        for (const QString& key : {QStringLiteral("2412 blunt 160"), QStringLiteral("4406 closed 160")}) {
            const QString stem = QString(key).replace(u' ', u'_');
            QPolygonF reversed = points[key];
            std::reverse(reversed.begin(), reversed.end());
            QTest::newRow(qPrintable(key + " from the lower side"))
                << foilgen::writeFile(dir.path(), stem + "_reversed.dat", table("NACA " + key.left(4), reversed).toLatin1())
                << points[key] << points[key];
            QPolygonF millimetres;
            for (const QPointF& p : points[key])
                millimetres.append(p * 250.0 + QPointF(-40.0, 12.5));
            QTest::newRow(qPrintable(key + " in millimetres"))
                << foilgen::writeFile(dir.path(), stem + "_mm.dat", table("NACA " + key.left(4), millimetres).toLatin1())
                << points[key] << points[key];
        }
        for (const char* key : {"2412 blunt 35", "4412 closed 35", "4406 blunt 35"})
            QTest::newRow(key) << files[key] << points[key] << points[QString(key).replace("35", "160")];
    }

    void importedIsTheFileAirfoil()
    {
        QFETCH(QString, file);
        QFETCH(QPolygonF, contour);
        QFETCH(QPolygonF, section);
        QString why;
        const QPolygonF foil = Import_Airfoil_File(file, &why);
        QVERIFY2(!foil.isEmpty(), qPrintable(why));

        // The standard airfoil: 1000 points from the trailing edge (1, 0)
        // over the upper side round the nose and back, as assigned.
        QCOMPARE(foil.size(), kStandardFoilPoints);
        QCOMPARE(foil.first(), QPointF(1, 0));
        QCOMPARE(foil.last(), QPointF(1, 0));
        QVERIFY(PolygonSquare(foil) > 0);
        QPolygonF assigned = foil;
        QCOMPARE(setStandFoil(&assigned), foil);

        // Normalised on the file's own trailing edge and nose: the sections
        // lie in unit chord, the midpoint of their trailing edge at (1, 0)
        // and their nose at x = 0, and so does the import.
        const QPointF te = (contour.first() + contour.last()) / 2.0;
        QVERIFY(std::abs(te.x() - 1.0) < 1e-6 && std::abs(te.y()) < 1e-6);
        const auto nose = std::min_element(foil.begin(), foil.end(),
                                           [](QPointF a, QPointF b) { return a.x() < b.x(); });
        QVERIFY2(std::abs(nose->x()) < 1e-9, qPrintable(QString::number(nose->x())));

        // The imported points lie on the section (its outline closed over
        // the edge of a blunt trailing edge), and the file's points on the
        // imported airfoil: nothing moved, nothing cut off. 2e-4 of the
        // chord is what straight steps of a thousandth of the contour leave
        // off the nose of the thin section; 35 points give the nose within
        // 1e-3. The two points of the trailing edge meet at its midpoint, no
        // farther from the import than half the gap.
        const QPolygonF outline = QPolygonF(section) << section.first();
        const double off = farthestFrom(foil, outline);
        const double missed = farthestFrom(contour.mid(1, contour.size() - 2), foil);
        const QPointF gap = contour.first() - contour.last();
        const double edge = std::max(foilgen::distanceTo(foil, contour.first()), foilgen::distanceTo(foil, contour.last()));
        QVERIFY2(off < (contour.size() < section.size() ? 1e-3 : 2e-4) && missed < 2e-4
                     && edge <= std::hypot(gap.x(), gap.y()) / 2 + 1e-4,
                 qPrintable(QString("%1 off the section, file points %2 and its trailing edge %3 from the import")
                                .arg(off).arg(missed).arg(edge)));

        // xfoil analyses the airfoil table the dialog saves of the import
        // as it analyses the file.
        const QString imported = QFileInfo(file).completeBaseName() + "_imported.txt";
        QVERIFY(!foilgen::writeFile(dir.path(), imported, Airfoil_Table_Text("imported", foil).toLatin1()).isEmpty());
        const double fromFile = zeroLiftOf(file), fromImport = zeroLiftOf(dir.filePath(imported));
        QVERIFY2(std::isfinite(fromFile) && std::abs(fromImport - fromFile) < 0.05,
                 qPrintable(QString("zero lift imported %1, file %2").arg(fromImport).arg(fromFile)));
    }
};

QTEST_GUILESS_MAIN(TestImportXfoil)
#include "tst_importxfoil.moc"
