// An editor's backup shares the recompute's tables (grids, rib curves,
// oversizes) with the live design until one of them writes. Code that only
// reads the design must leave them shared: a read through a record it may
// change copies a table (megabytes, on every paint of a view), and the
// backup then no longer holds what the design had.

#include <QtTest>

#include "aero/apameinput.h"
#include "core/billowarc.h"
#include "core/canopy.h"
#include "core/parastruct.h"
#include "core/skintension.h"
#include "structure/diagonals.h"
#include "tools/template/defaultdesign.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Reader {
    const char* name;
    std::function<void(ParaStruct*)> read;
};

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> table = {
        {"cloth oversize of every rib",
         [](ParaStruct* d) {
             std::vector<double> out(std::size_t(d->lastRib + 1) * kAirfoilPoints);
             Skin_Norma_Tension_Rows(d, d->lastRib + 1, reinterpret_cast<double(*)[kAirfoilPoints]>(out.data()));
         }},
        {"cloth cap heights",
         [](ParaStruct* d) {
             for (int j = 0; j < kAirfoilPoints; j += 7)
                 Real_Kapica(d, 2, j);
         }},
        {"pattern oversize",
         [](ParaStruct* d) {
             for (int j = 0; j < kAirfoilPoints; j += 7)
                 f_uberPatt(d, 2, j);
         }},
        {"inflated rib section", [](ParaStruct* d) { skint_dinamic(d, 1, 'D', 1.0, d->ribAirfoils[1]); }},
        {"rib point lists",
         [](ParaStruct* d) {
             create_listup(d, 3, 100, 300);
             create_listdw(d, 3, 900, 700);
         }},
        {"solver input of both models",
         [](ParaStruct* d) {
             for (const bool smooth : {true, false})
                 QVERIFY(!Apame_Input_Bytes(d, kApameVelOrder, smooth, d->chordStationCount, d->chordStations)
                              .isEmpty());
         }},
    };
    return table;
}

} // namespace

class TestSharedTables : public QObject
{
    Q_OBJECT

private slots:
    void readersLeaveTheTablesShared_data()
    {
        QTest::addColumn<int>("reader");
        for (int i = 0; i < int(readers().size()); ++i)
            QTest::newRow(readers()[i].name) << i;
    }

    void readersLeaveTheTablesShared()
    {
        QFETCH(int, reader);
        const std::unique_ptr<ParaStruct> design = Build_Default_Design(12);
        ParaStruct* live = design.get();
        const auto backup = std::make_unique<ParaStruct>(*live);
        QVERIFY(live->inflatedGrid.sharedWith(backup->inflatedGrid));

        readers()[std::size_t(reader)].read(live);

        QVERIFY(live->airfoilArcLen.sharedWith(backup->airfoilArcLen));
        QVERIFY(live->ribCurves3D.sharedWith(backup->ribCurves3D));
        QVERIFY(live->flatGrid.sharedWith(backup->flatGrid));
        QVERIFY(live->inflatedGrid.sharedWith(backup->inflatedGrid));
        QVERIFY(live->patternOversize.sharedWith(backup->patternOversize));
        QVERIFY(live->clothHalfOversize.sharedWith(backup->clothHalfOversize));
    }
};

QTEST_MAIN(TestSharedTables)
#include "tst_sharedtables.moc"
