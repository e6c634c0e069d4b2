// The analysis of a wing whose rib sections cross themselves: refused
// before anything is written or solved, naming each such rib, for designs
// whose airfoil was taken as written though it was damaged; none refused of
// the template tool's wings or of the published sections. Which sections
// cross is found here edge against edge (outlinecheck.h).

#include <QTest>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "aero/apameinput.h"
#include "aero/apamemesh.h"
#include "core/airfoil.h"
#include "core/parastruct.h"
#include "tests/aero/aerofixture.h"
#include "tests/common/damagedsections.h"
#include "tests/patterns/outlinecheck.h"
#include "tools/template/defaultdesign.h"

namespace {

QList<int> ribsOf(const QList<CrossingSection>& sections)
{
    QList<int> ribs;
    for (const CrossingSection& s : sections)
        ribs << s.rib;
    return ribs;
}

QString problemOf(const ParaStruct* d)
{
    int stations[kChordStations];
    const int J = f_CreateIndJ(d, stations);
    return Mesh_Input_Problem(d, true, J, stations);
}

} // namespace

class TestCrossingSections : public QObject
{
    Q_OBJECT

private slots:
    void damagedSections_data()
    {
        QTest::addColumn<QPolygonF>("contour");
        for (const damagedsections::Damaged& d : damagedsections::onClarkY())
            QTest::newRow(qPrintable(d.name)) << d.contour;
    }

    // The ribs whose section crosses itself are named, and nothing of the
    // run is written: no solver input, so the solver cannot start on it.
    void damagedSections()
    {
        QFETCH(QPolygonF, contour);
        std::unique_ptr<ParaStruct> d = damagedsections::designWith(contour, 4);
        QVERIFY(d);
        QList<int> crossing;
        for (int r = d->firstRib; r <= d->lastRib; ++r)
            if (outlinecheck::crossesBeyond(d->ribAirfoils[r], 0))
                crossing << r;
        QCOMPARE(ribsOf(Crossing_Rib_Sections(d.get())), crossing);

        const QString problem = problemOf(d.get());
        QCOMPARE(problem.isEmpty(), crossing.isEmpty());
        QTemporaryDir dir;
        GlobClass glob;
        glob.dxfDir = dir.path();
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        QString why;
        const bool written = CreateApameInputFile(d.get(), &glob, kApameVelOrder, true, J, stations, &why);
        QCOMPARE(written, crossing.isEmpty());
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("wings.inp"))), crossing.isEmpty());
        if (crossing.isEmpty())
            return;
        QCOMPARE(why, problem);
        // Every rib of the wing takes the same airfoil: all of them cross.
        QCOMPARE(crossing.size(), d->lastRib - d->firstRib + 1);
        QVERIFY2(problem.startsWith(QStringLiteral("The sections of ribs %1 to %2 cross themselves")
                                        .arg(d->firstRib)
                                        .arg(d->lastRib)),
                 qPrintable(problem));
        QVERIFY2(problem.contains(QStringLiteral("The analysis does not run")), qPrintable(problem));
    }

    // How the ribs are named: one, a run of them, and ribs apart.
    void ribsNamed_data()
    {
        QTest::addColumn<QList<int>>("ribs");
        QTest::addColumn<QString>("told");
        QTest::newRow("one") << QList<int>{3} << QStringLiteral("The section of rib 3 crosses itself at 45 % of its chord: ");
        QTest::newRow("two") << QList<int>{3, 4}
                             << QStringLiteral("The sections of ribs 3 and 4 cross themselves (rib 3 at 45 % of its chord): ");
        QTest::newRow("a run") << QList<int>{2, 3, 4, 5}
                               << QStringLiteral("The sections of ribs 2 to 5 cross themselves (rib 2 at 45 % of its "
                                                 "chord): ");
        QTest::newRow("apart") << QList<int>{0, 2, 3, 4, 6, 7}
                               << QStringLiteral("The sections of ribs 0, 2 to 4, 6 and 7 cross themselves (rib 0 at "
                                                 "45 % of its chord): ");
    }

    void ribsNamed()
    {
        QFETCH(QList<int>, ribs);
        QFETCH(QString, told);
        auto d = aerofixture::archedWing(14);
        QVERIFY(problemOf(d.get()).isEmpty());
        for (int r : ribs)
            d->ribAirfoils[r] = damagedsections::figureEight(d->ribAirfoils[r], 0.45);
        const QList<CrossingSection> found = Crossing_Rib_Sections(d.get());
        QCOMPARE(ribsOf(found), ribs);
        QVERIFY(std::abs(found.first().x - 0.45) < 0.01);
        const QString problem = problemOf(d.get());
        QVERIFY2(problem.startsWith(told), qPrintable(problem));
    }

    // The template tool's wings, and the published sections as the import
    // makes them: no section crosses itself.
    void soundSections_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("airfoil");
        for (int cells : {3, 20, 120})
            QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(cells))) << cells << QString();
        const QString folder = qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/tests/airfoils/data/published");
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files))
            QTest::newRow(qPrintable(name)) << 4 << name;
    }

    void soundSections()
    {
        QFETCH(int, cells);
        QFETCH(QString, airfoil);
        std::unique_ptr<ParaStruct> d = airfoil.isEmpty()
                                            ? Build_Default_Design(cells)
                                            : damagedsections::designWith(damagedsections::published(airfoil), cells);
        QVERIFY(d);
        QCOMPARE(ribsOf(Crossing_Rib_Sections(d.get())), QList<int>());
        QCOMPARE(problemOf(d.get()), QString());
    }
};

QTEST_APPLESS_MAIN(TestCrossingSections)
#include "tst_crossingsections.moc"
