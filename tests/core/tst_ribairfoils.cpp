// Rib airfoils, foil pairs, nose/top/bottom indexes, line attachment indexes
// and the order of the recompute steps.

#include "core/airfoilframe.h"
#include "tests/core/designfixture.h"
#include "tests/common/scripteduser.h"

#include <QTest>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QVector3D>

#include <cmath>

namespace {

// Collects what the core tells the user while it lives.
using NotifySpy = ScriptedUser;

// Filled by both the step trace and the two spy hooks in stepsRunInOrder, so the order of its
// entries shows where each hooked step ran relative to the traced step names; that test clears it
// before and after use.
QStringList g_calls;

// Installed as the Diagonals hook in stepsRunInOrder; it does no work on the design and only
// records that the hook ran, so the test can find its entry right after the traced
// "Generate_All_Diagonals".
void spyDiagonals(ParaStruct*) { g_calls.append(QStringLiteral("run Generate_All_Diagonals")); }
void spyLinePlan(ParaStruct*) { g_calls.append(QStringLiteral("run Place_Line_Plan")); }

// Keeps each x and multiplies each y by f, e.g. (0.5, 0.1) with f 0.7 becomes (0.5, 0.07);
// ribAirfoilsBlendTheDesignAirfoils builds the expected last-rib airfoil this way from design
// airfoil 3.
QPolygonF scaledY(const QPolygonF& p, double f)
{
    QPolygonF q;
    for (const QPointF& pt : p)
        q.append(QPointF(pt.x(), f * pt.y()));
    return q;
}

// Writes both transition ribs directly, bypassing Setup_TransitionRibs, so a test can place them
// anywhere, including reversed or out of range such as -5 and 120.
void setTransitionRibs(ParaStruct* d, int t1, int t2)
{
    d->transitionRib1 = t1;
    d->transitionRib2 = t2;
}

} // namespace

class TestRibAirfoils : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the nose index the fixture airfoil is built with and the nose
    // Set_NoseTopIndex must report; the 250 row expects 300, so a nose below 300 is not found
    // there.
    void noseTopAndBottom_data()
    {
        QTest::addColumn<int>("nose");
        QTest::addColumn<int>("expectedNose");
        QTest::newRow("nose at 500") << 500 << 500;
        QTest::newRow("nose at 520") << 520 << 520;
        QTest::newRow("nose at 250") << 250 << 300;   // the search starts at 300
    }

    void noseTopAndBottom()
    {
        QFETCH(int, nose);
        QFETCH(int, expectedNose);
        auto d = std::make_unique<ParaStruct>();
        // Slot 0's design airfoil is set because the pair lists built alongside the indexes need a
        // first design airfoil; without one the user is told to import it, as
        // missingDesignAirfoilIsReportedOnce shows.
        d->designAirfoils[0] = fixture::standardAirfoil(0.15, 0.02);
        d->ribAirfoils[4] = fixture::standardAirfoil(0.15, 0.02, nose);
        d->Set_NoseTopIndex(4);
        const QPolygonF& f = d->ribAirfoils[4];
        QCOMPARE(d->noseIndex[4], expectedNose);
        // The expected top is the highest point among indices before the nose and the bottom the
        // lowest from the nose to 999; strict comparisons keep the first of equal points.
        int top = 0, bottom = expectedNose;
        for (int i = 0; i < expectedNose; ++i)
            if (f[i].y() > f[top].y())
                top = i;
        for (int i = expectedNose; i < 1000; ++i)
            if (f[i].y() < f[bottom].y())
                bottom = i;
        QCOMPARE(d->topIndex[4], top);
        QCOMPARE(d->bottomIndex[4], bottom);
    }

    void foilPairsPairOppositePoints()
    {
        auto d = std::make_unique<ParaStruct>();
        d->designAirfoils[0] = fixture::standardAirfoil(0.15, 0.02);
        d->ribAirfoils[2] = fixture::standardAirfoil(0.16, 0.03, 510);
        d->Set_NoseTopIndex(2);
        const QPolygonF& f = d->ribAirfoils[2];
        const int n = d->noseIndex[2];
        const QList<Par12>& pairs = d->foilPairs[2];
        QCOMPARE(n, 510);
        // The list has 1000 entries; entry 0 joins point 0 with 1000 at zero thickness, and the
        // nose entry pairs the nose with itself.
        QCOMPARE(pairs.size(), 1000);
        QCOMPARE(pairs[0].up, 0);
        QCOMPARE(pairs[0].low, 1000);
        QCOMPARE(pairs[0].thickness, 0.0);
        QCOMPARE(pairs[n].up, n);
        QCOMPARE(pairs[n].low, n);
        // Before the nose an entry's up is its own index, from the nose on its low is, and its
        // thickness is the absolute y gap between its two points.
        for (int i = 1; i < 1000; ++i) {
            const Par12& p = pairs[i];
            QCOMPARE(i < n ? p.up : p.low, i);
            QCOMPARE(p.thickness, std::fabs(f[p.up].y() - f[p.low].y()));
        }
        // An upper point pairs with the lower point just ahead of it, and a
        // lower point with the upper point just behind it.
        for (int k : {40, 250, 480}) {
            // On the lower side x grows from the nose toward the trailing edge, so an upper
            // point's partner j is the last lower point still ahead of it: f[j].x below f[k].x and
            // f[j+1].x reaching it.
            const int j = pairs[k].low;
            QVERIFY(f[j].x() < f[k].x() && f[k].x() <= f[j + 1].x());
        }
        for (int m : {530, 700, 990}) {
            // On the upper side x falls from point 0 toward the nose, so a lower point's partner k
            // is the last upper point still behind it, with the next upper point already at or
            // ahead of its x.
            const int k = pairs[m].up;
            QVERIFY(f[k].x() > f[m].x() && f[k + 1].x() <= f[m].x());
        }
    }

    // A point's partner is the point before the first one, walking away from
    // the nose on the other side, that reaches its x - also where x runs
    // back and forth (a wavy or roughly digitised airfoil) or stands still.
    void foilPairsOnUnevenAirfoils_data()
    {
        // A wave of 0.004 shifts each inner x by up to 0.004 through sin(0.9 i); a flatFrom of
        // 1000 leaves every point unflattened, and 0 flattens all of them.
        QTest::addColumn<double>("wave");   // amplitude of a ripple in x
        QTest::addColumn<int>("flatFrom");  // points from here on share their x in runs of 7
        QTest::newRow("smooth") << 0.0 << 1000;
        QTest::newRow("rippled") << 0.004 << 1000;
        QTest::newRow("steps in x") << 0.0 << 0;
        QTest::newRow("rippled steps") << 0.002 << 300;
    }

    void foilPairsOnUnevenAirfoils()
    {
        QFETCH(double, wave);
        QFETCH(int, flatFrom);
        auto d = std::make_unique<ParaStruct>();
        d->designAirfoils[0] = fixture::standardAirfoil(0.15, 0.02);
        QPolygonF f = fixture::standardAirfoil(0.16, 0.03, 490);
        // The first and last points are skipped so both trailing-edge ends keep their x; i - i % 7
        // rounds down to a multiple of 7, so points 14 to 20 all take point 14's already processed
        // x.
        for (int i = 1; i + 1 < f.size(); ++i) {
            QPointF& p = f[i];
            p.setX(p.x() + wave * std::sin(i * 0.9));
            if (i >= flatFrom)
                p.setX(f[i - i % 7].x());
        }
        d->ribAirfoils[2] = f;
        d->Set_NoseTopIndex(2);
        const int n = d->noseIndex[2];
        const QList<Par12>& pairs = d->foilPairs[2];
        QCOMPARE(pairs.size(), 1000);
        // Independent reference for upper points: low stays 0 unless k's x is beyond the point
        // right after the nose; otherwise it walks forward from n + 1 while the next point is
        // still short of k's x, never past 999.
        for (int k = 1; k < n; ++k) {
            int low = 0;
            if (f[k].x() > f[n + 1].x()) {
                low = n + 1;
                while (low + 1 < 1000 && f[k].x() > f[low + 1].x())
                    ++low;
            }
            QCOMPARE(pairs[k].up, k);
            QCOMPARE(pairs[k].low, low);
        }
        for (int m = n + 1; m < 1000; ++m) {
            // Reference for lower points: up stays 0 when point 0 is not beyond m's x; otherwise
            // it walks from 0 toward the nose while the next point is still beyond m's x, stopping
            // at n - 1. Find_i1up_index must give the same answer.
            int up = 0;
            if (f[0].x() > f[m].x()) {
                while (up < n - 1 && f[up + 1].x() > f[m].x())
                    ++up;
            }
            QCOMPARE(pairs[m].low, m);
            QCOMPARE(pairs[m].up, up);
            QCOMPARE(pairs[m].up, d->Find_i1up_index(2, m));
        }
    }

    // Ribs inboard of the first transition rib share slot 0's indexes, the
    // others those of the transition rib.
    void indexesAreSharedAroundTheTransitionRib()
    {
        // With transition ribs 5 and 9, ribs 0 to 4 take slot 0's airfoil nose of 510 and ribs 5
        // on take 490; top, bottom and a sample pair entry at 300 are copied from slot 0 or rib 5
        // accordingly.
        auto d = fixture::makeWing(34, false);
        d->designAirfoils[0] = fixture::standardAirfoil(0.17, 0.03, 510);
        d->designAirfoils[1] = fixture::standardAirfoil(0.16, 0.02, 490);
        setTransitionRibs(d.get(), 5, 9);
        Refresh_Calculations(d.get());
        for (int i = 0; i <= d->lastRib; ++i) {
            QCOMPARE(d->noseIndex[i], i < 5 ? 510 : 490);
            const int from = i < 5 ? 0 : 5;
            QCOMPARE(d->topIndex[i], d->topIndex[from]);
            QCOMPARE(d->bottomIndex[i], d->bottomIndex[from]);
            QCOMPARE(d->foilPairs[i].size(), 1000);
            QCOMPARE(d->foilPairs[i][300].low, d->foilPairs[from][300].low);
        }
        // upControlIndex: the upper points opposite rib 1's attachments.
        for (int r = 0; r < 7; ++r)
            QCOMPARE(d->upControlIndex[r], d->foilPairs[1][d->lineIndex[r][1]].up);
    }

    void ribAirfoilsBlendTheDesignAirfoils_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("34") << 34;
        QTest::newRow("35") << 35;
    }

    void ribAirfoilsBlendTheDesignAirfoils()
    {
        QFETCH(int, cells);
        // The first rib carries design airfoil 0, the transition ribs 1 and 2, the rib before the
        // last 3, and the last rib airfoil 3 with its thickness scaled by 0.7; slot 0 also carries
        // airfoil 0 for both cell counts.
        auto d = fixture::makeWing(cells);
        const int t1 = d->transitionRib1, t2 = d->transitionRib2;
        const QPolygonF* A = d->designAirfoils;
        QVERIFY(d->firstRib < t1 && t1 < t2 && t2 < d->lastRib);
        QCOMPARE(d->ribAirfoils[d->firstRib], A[0]);
        QCOMPARE(d->ribAirfoils[t1], A[1]);
        QCOMPARE(d->ribAirfoils[t2], A[2]);
        QCOMPARE(d->ribAirfoils[d->lastRib - 1], A[3]);
        QCOMPARE(d->ribAirfoils[d->lastRib], scaledY(A[3], 0.7));
        // With a centre cell, slot 0 carries the first position's airfoil.
        QCOMPARE(d->ribAirfoils[0], A[0]);

        // (firstRib + t1) / 2 + 1 picks a rib strictly between the first rib and t1, which the
        // next check confirms for this wing; w is its span fraction along that stretch.
        const int mid = (d->firstRib + t1) / 2 + 1;
        QVERIFY(mid > d->firstRib && mid < t1);
        // Each point is the linear blend of the two neighbouring design airfoils by span position:
        // w 0.25 gives 0.75 of airfoil 0 plus 0.25 of airfoil 1, checked on every 37th point.
        const double w = (d->ribSpanPos[mid] - d->ribSpanPos[d->firstRib])
                         / (d->ribSpanPos[t1] - d->ribSpanPos[d->firstRib]);
        const QPolygonF& r = d->ribAirfoils[mid];
        QCOMPARE(r.size(), 1000);
        for (int i = 0; i < 1000; i += 37) {
            QVERIFY(std::fabs(r[i].x() - ((1 - w) * A[0][i].x() + w * A[1][i].x())) < 1e-12);
            QVERIFY(std::fabs(r[i].y() - ((1 - w) * A[0][i].y() + w * A[1][i].y())) < 1e-12);
        }
    }

    // With a centre cell the airfoil of slot 0 follows the design airfoils,
    // and so do the indexes the inner ribs share with it.
    void centreCellSlotFollowsNewAirfoils()
    {
        auto d = fixture::makeWing(35);
        // Changing design airfoil 0 to a nose of 515 and recomputing must carry through to slot 0
        // and to the nose index of every rib inboard of the first transition rib.
        QCOMPARE(d->noseIndex[0], 500);
        d->designAirfoils[0] = fixture::standardAirfoil(0.18, 0.03, 515);
        Refresh_Calculations(d.get());
        QCOMPARE(d->ribAirfoils[0], d->designAirfoils[0]);
        for (int i = 0; i < d->transitionRib1; ++i)
            QCOMPARE(d->noseIndex[i], 515);

        // A file whose slot 0 is empty still computes.
        auto e = fixture::makeWing(35, false);
        // The first run fills the empty slot 0; the second, starting from that filled state, must
        // still end the span positions at 1000.
        Refresh_Calculations(e.get());
        QVERIFY(!e->ribAirfoils[0].isEmpty());
        Refresh_Calculations(e.get());
        QVERIFY(std::fabs(e->ribSpanPos[e->lastRib] - 1000.0) < 1e-9);
    }

    // Without a first design airfoil the pair lists cannot be built; the user
    // hears about it once, not once per airfoil point.
    void missingDesignAirfoilIsReportedOnce()
    {
        auto d = fixture::makeWing(34);
        // Slot 0 is emptied while the first position is pointed at airfoil 1; the run reports
        // exactly one message, and the pair lists are still 1000 entries long, with up 0 in entry
        // 700.
        d->designAirfoils[0] = QPolygonF();
        d->positionAirfoilIndex[0] = 1;
        NotifySpy spy;
        Refresh_Calculations(d.get());
        QCOMPARE(spy.texts, QStringList{QStringLiteral("Airfoil not present yet - IMPORT first")});
        QCOMPARE(d->foilPairs[3].size(), 1000);
        QCOMPARE(d->foilPairs[3][700].up, 0);

        spy.texts.clear();
        // Direct calls report again, once per call rather than once per point: one message for
        // building rib 3's list and one for a single partner lookup, which returns 0.
        d->Make_ParList12(3);
        QCOMPARE(spy.texts.size(), 1);
        spy.texts.clear();
        QCOMPARE(d->Find_i1up_index(3, 700), 0);
        QCOMPARE(spy.texts.size(), 1);
    }

    void transitionRibsFromTheCellCount_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("t2");
        // The larger rows follow t1 = cells / 2 + cells % 2 - 4 and t2 = t1 + 1, e.g. 34 cells
        // give 17 - 4 = 13 and 14; below ten cells the table lists the values the setup falls back
        // to instead.
        QTest::newRow("34") << 34 << 13 << 14;
        QTest::newRow("35") << 35 << 14 << 15;
        QTest::newRow("120") << 120 << 56 << 57;
        QTest::newRow("10") << 10 << 1 << 2;
        QTest::newRow("8") << 8 << 1 << 2;     // lastRib - 4 would be the centre rib
        QTest::newRow("7") << 7 << 2 << 3;
        QTest::newRow("6") << 6 << 1 << 2;
        QTest::newRow("5") << 5 << 1 << 1;
        QTest::newRow("3") << 3 << 1 << 1;
        QTest::newRow("2") << 2 << 0 << 0;
    }

    void transitionRibsFromTheCellCount()
    {
        QFETCH(int, cells);
        auto d = std::make_unique<ParaStruct>();
        d->cells = cells;
        d->Reset_CellsNumber();
        d->Setup_TransitionRibs();
        QTEST(d->transitionRib1, "t1");
        QTEST(d->transitionRib2, "t2");
    }

    // Small wings and transition ribs anywhere in the spin boxes' range run
    // the whole pipeline inside the tables.
    void smallWingsAndTransitionLimits_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("t2");
        // For 2 to 7 cells each wing gets 0/1, 120/120 and the setup formula's pair, which goes
        // negative on these small wings, e.g. 5 cells give 3 - 4 = -1 and 0.
        for (int cells = 2; cells <= 7; ++cells) {
            const int setup = cells / 2 + cells % 2 - 4;   // what lastRib - 4 gives
            QTest::newRow(qPrintable(QString("%1 cells, 0/1").arg(cells))) << cells << 0 << 1;
            QTest::newRow(qPrintable(QString("%1 cells, 120/120").arg(cells))) << cells << 120 << 120;
            QTest::newRow(qPrintable(QString("%1 cells, %2/%3").arg(cells).arg(setup).arg(setup + 1)))
                << cells << setup << setup + 1;
        }
        QTest::newRow("34 cells, 120/1") << 34 << 120 << 1;
        QTest::newRow("34 cells, -5/65") << 34 << -5 << 65;
    }

    void smallWingsAndTransitionLimits()
    {
        QFETCH(int, cells);
        QFETCH(int, t1);
        QFETCH(int, t2);
        // Two runs, a reset of the dynamic line indexes and a third run, after which every rib's
        // tables must stay in range: nose 300 to 599, span position within 0 to 1000, and each
        // row's line index beyond the nose and at most 999.
        auto d = fixture::makeWing(cells, false);
        setTransitionRibs(d.get(), t1, t2);
        Refresh_Calculations(d.get());
        Refresh_Calculations(d.get());
        d->Reset_Dyn_LineInd();
        Refresh_Calculations(d.get());
        for (int i = 0; i <= d->lastRib; ++i) {
            QCOMPARE(d->ribAirfoils[i].size(), 1000);
            QVERIFY(d->noseIndex[i] >= 300 && d->noseIndex[i] < 600);
            QCOMPARE(d->foilPairs[i].size(), 1000);
            QVERIFY(d->ribSpanPos[i] >= 0 && d->ribSpanPos[i] <= 1000.0 + 1e-9);
            for (int r = 0; r < kLineRows; ++r)
                QVERIFY(d->resLineIndex[r][i] > d->noseIndex[i] && d->resLineIndex[r][i] <= 999);
        }
        QVERIFY(d->flatArea > 0);
    }

    void rowAtAChordPercentage()
    {
        auto d = fixture::makeWing(34);
        // Row 3 at 25 percent: on ribs 0, 7 and the last, its dynamic index is the last lower-side
        // point short of x 0.25, whose next point reaches it; the trailing-edge line index stays
        // 999.
        d->rowPercent[3] = 25;
        d->Ribs_VirtualLineInd();
        for (int i : {0, 7, d->lastRib}) {
            const QPolygonF& f = d->ribAirfoils[i];
            QCOMPARE(f[0].x(), 1.0);
            const int j = d->dynLineIndex[3][i];
            QVERIFY2(j > d->noseIndex[i] && f[j].x() < 0.25 && f[j + 1].x() >= 0.25, qPrintable(QString::number(j)));
            QCOMPARE(d->teLineIndex[i], 999);
        }
        d->Reset_Dyn_LineInd();
        // Reset_Dyn_LineInd copies the dynamic indexes into lineIndex, so the two agree
        // afterwards.
        QCOMPARE(d->lineIndex[3][7], d->dynLineIndex[3][7]);
    }

    void wingFlexMovesRowsTowardTheTrailingEdge()
    {
        auto d = fixture::makeWing(34);
        // Row centres 520 and 940 are 420 points apart; the flex shift is 0 at rib 0 and 0.3 * 420
        // = 126 at the last rib.
        d->rowCentreIndex[0] = 520;
        d->rowCentreIndex[7] = 940;
        const int n = d->lastRib;
        QCOMPARE(d->f_delta_line_index(0), 0.0);
        QVERIFY(std::fabs(d->f_delta_line_index(n) - 0.3 * 420) < 1e-12);

        // Row 4, unflexed, keeps its dynamic index on every rib, lifted to nose + 1 where it lies
        // below, as row 2 on rib 3 shows after being set to 400.
        d->dynLineIndex[2][3] = 400;   // below the nose: lifted to nose + 1
        d->CalculateResLines();
        for (int i = 0; i <= n + 1; ++i)
            QCOMPARE(d->resLineIndex[4][i], double(std::max(d->dynLineIndex[4][i], d->noseIndex[i] + 1)));
        QCOMPARE(d->resLineIndex[2][3], double(d->noseIndex[3] + 1));

        // With row 4 flexed fully, its tip index becomes the dynamic index plus 126, capped at
        // 999; Create_WingFlexLines truncates that into lineIndex and writes the whole number back
        // into resLineIndex.
        d->wingFlexPercent[4] = 100;
        d->CalculateResLines();
        const double expected = d->dynLineIndex[4][n] + 0.3 * 420;
        QVERIFY(std::fabs(d->resLineIndex[4][n] - std::min(expected, 999.0)) < 1e-9);
        d->Create_WingFlexLines(4);
        QCOMPARE(d->lineIndex[4][n], int(std::min(expected, 999.0)));
        QCOMPARE(d->resLineIndex[4][n], double(d->lineIndex[4][n]));
    }

    void shortRibAirfoilsAreRepaired()
    {
        auto d = fixture::makeWing(34);
        // Rib 3 keeps every other point, so 500 remain, and rib 6 is emptied; only rib 3 draws a
        // warning, is rebuilt to 1000 points from (1, 0), and the empty rib 6 is left as it is.
        QPolygonF shortFoil;
        for (int i = 0; i < 1000; i += 2)
            shortFoil.append(d->ribAirfoils[3][i]);
        d->ribAirfoils[3] = shortFoil;
        d->ribAirfoils[6] = QPolygonF();
        NotifySpy spy;
        d->Repair_Airfoils();
        QCOMPARE(spy.texts.size(), 1);
        QVERIFY(spy.texts[0].startsWith(QStringLiteral("warning-airfoil rib:3- has < 1000 points: 500")));
        QCOMPARE(d->ribAirfoils[3].size(), 1000);
        QCOMPARE(d->ribAirfoils[3][0], QPointF(1, 0));
        QVERIFY(d->ribAirfoils[6].isEmpty());
    }

    // The frame the row markers are stored in: the leading edge at 40, the
    // trailing edge 560 further, y downward; the two mappings undo each
    // other, and a marker placed at a chord fraction stands on the lower
    // side at that fraction.
    void airfoilFrame()
    {
        // The mapping is x' = 40 + 560 x and y' = -560 y: (0.25, 0.05) gives 40 + 140 = 180 and
        // -28, and Frame_To_Airfoil takes it back.
        QCOMPARE(Airfoil_To_Frame(QPointF(0, 0)), QPointF(40, 0));
        QCOMPARE(Airfoil_To_Frame(QPointF(1, 0)), QPointF(600, 0));
        QCOMPARE(Airfoil_To_Frame(QPointF(0.25, 0.05)), QPointF(180, -28));
        QCOMPARE(Frame_To_Airfoil(QPointF(180, -28)), QPointF(0.25, 0.05));
        const QPolygonF foil = fixture::standardAirfoil(0.15, 0.02);
        // The polygon overload maps point by point, and a round trip through both mappings stays
        // within 1e-15.
        const QPolygonF drawn = Airfoil_To_Frame(foil);
        QCOMPARE(drawn.size(), foil.size());
        for (int i = 0; i < foil.size(); i += 37) {
            QCOMPARE(drawn[i], Airfoil_To_Frame(foil[i]));
            QVERIFY((Frame_To_Airfoil(drawn[i]) - foil[i]).manhattanLength() < 1e-15);
        }

        const auto d = fixture::makeWing(34);
        const QPolygonF& rib0 = d->ribAirfoils[0];
        for (int r = 0; r < kLineRows; ++r) {
            const double x = 0.05 + 0.1 * r;
            // Near_Frame_Point with 'D' returns the lower-side point at the queried chord
            // fraction: x = 0.05 + 0.1 r comes back within 1e-12 with a negative y.
            const QPointF marker = Near_Frame_Point(Airfoil_To_Frame(QPointF(x, 0)), 'D', rib0);
            QVERIFY(std::fabs(Frame_To_Airfoil(marker).x() - x) < 1e-12);
            QVERIFY(Frame_To_Airfoil(marker).y() < 0);   // the lower side
        }
    }

    void editorPointsOnTheAirfoil()
    {
        auto d = fixture::makeWing(34);
        const QPolygonF f = d->ribAirfoils[0];
        int index = 0;
        // With 'D' the index found lies on the lower side, past 500, with x bracketing 0.3; the
        // returned point keeps the queried x and takes that index's y. With 'U' the index lies
        // before 500, where x runs the other way.
        const QPointF lower = Near_Frame_Point(QPointF(40 + 560 * 0.3, 0), 'D', f, &index);
        QVERIFY(index > 500 && f[index].x() <= 0.3 && 0.3 <= f[index + 1].x());
        QCOMPARE(lower, QPointF(40 + 560 * 0.3, -560 * f[index].y()));
        const int upper = Find_Frame_Index(QPointF(40 + 560 * 0.3, 0), 'U', f);
        QVERIFY(upper < 500 && f[upper + 1].x() <= 0.3 && 0.3 <= f[upper].x());

        // A point beyond the chord finds nothing.
        QCOMPARE(Near_Frame_Point(QPointF(40 + 560 * 1.5, 0), 'D', f, &index), QPointF(0, 0));
        // A miss sets the index out-parameter to -1 and returns (0, 0); an empty airfoil also
        // gives -1.
        QCOMPARE(index, -1);
        QCOMPARE(Find_Frame_Index(QPointF(300, 0), 'D', QPolygonF()), -1);

        // Row markers placed at chord percentages give those percentages back.
        for (int r = 0; r < kLineRows; ++r) {
            // Markers at 10, 20 and so on percent of chord; Setup_LineIndProc turns each into its
            // row percentage and a centre index equal to the 'D' lookup on rib 0's airfoil.
            const double x = (r + 1) * 0.1;
            d->rowMarkers[r] = QPointF(40 + 560 * x, 0);
        }
        d->Setup_LineIndProc();
        for (int r = 0; r < kLineRows; ++r) {
            QVERIFY(std::fabs(d->rowPercent[r] - (r + 1) * 10) < 1e-9);
            QCOMPARE(d->rowCentreIndex[r], Find_Frame_Index(d->rowMarkers[r], 'D', f));
        }
    }

    void controlsAndLinePoints()
    {
        auto d = fixture::makeWing(34);
        const int rib = 4;
        // The nose and a row attachment count as control points of rib 4, an up-control index
        // counts, and -1 does not.
        QVERIFY(d->is_Control(d->noseIndex[rib], rib));
        QVERIFY(d->is_Control(d->lineIndex[2][rib], rib));
        QVERIFY(d->is_UpDwControl(d->upControlIndex[3], rib));
        QVERIFY(!d->is_UpDwControl(-1, rib));
        QVERIFY(!d->is_diag_ctnr(3, 4));
        QVERIFY(d->isLoadedRib(rib));

        // fine_point interpolates between the two curve points around the fractional index: 10.25
        // lies a quarter of the way from (0, 0, 0) to (4, 8, -4), which is (1, 2, -1).
        d->ribCurves3D[rib][10] = QVector3D(0, 0, 0);
        d->ribCurves3D[rib][11] = QVector3D(4, 8, -4);
        d->resLineIndex[2][rib] = 10.25;
        QCOMPARE(d->fine_point(rib, 2), QVector3D(1, 2, -1));
        d->resLineIndex[2][rib] = 999;
        QCOMPARE(d->fine_point(rib, 2), QVector3D(0, 0, 0));

        // A strap of 1 m centred on P between two points 2000 plan units
        // apart (10 m span: 1 unit = 5 mm): 100 units either side.
        const QList<QVector3D> list{QVector3D(0, -1000, 0), QVector3D(0, 1000, 0)};
        QVector3D out[2];
        // out receives the strap's two ends along the line through the two list points, one on
        // each side of P.
        d->f_finePnt3(list, QVector3D(0, 0, 0), 1.0, 0, 1, out);
        QVERIFY(std::fabs(out[0].y() + 100) < 1e-3 && std::fabs(out[1].y() - 100) < 1e-3);
    }

    void airfoilArcLengths()
    {
        // Each entry is the chord times the polygon length from point 0 to point j, starting at 0
        // for point 0, checked on three ribs to within 1e-9 of the chord.
        auto d = fixture::makeWing(35);
        for (int rib : {d->firstRib, 9, d->lastRib}) {
            const QPolygonF& f = d->ribAirfoils[rib];
            double sum = 0;
            QCOMPARE(d->airfoilArcLen[0][rib], 0.0);
            for (int j = 1; j < 1000; ++j) {
                sum += std::hypot(f[j].x() - f[j - 1].x(), f[j].y() - f[j - 1].y());
                QVERIFY(std::fabs(d->airfoilArcLen[j][rib] - d->chord[rib] * sum) < 1e-9 * d->chord[rib]);
            }
        }
    }

    // The recompute runs its fifteen steps in a fixed order; the hooked
    // steps run where they are named.
    void stepsRunInOrder()
    {
        g_calls.clear();
        QStringList names;
        // The trace writes into both lists: names keeps the step order alone, while g_calls
        // interleaves it with the spies' entries.
        const RecomputeTrace previousTrace = Set_Recompute_Trace([&names](const char* step) {
            names.append(QString::fromLatin1(step));
            g_calls.append(QString::fromLatin1(step));
        });
        auto d = fixture::makeWing(34, false);
        // The hooks replaced here are kept so they can be put back before the closing run.
        const RecomputeStep previous[2] = {
            Set_Recompute_Hook(RecomputeHook::Diagonals, spyDiagonals),
            Set_Recompute_Hook(RecomputeHook::LinePlan, spyLinePlan),
        };
        Refresh_Calculations(d.get());

        // The fifteen traced steps, in the order Refresh_Calculations must run them.
        const QStringList expected{
            "WingTipGeometrySetup", "Ribs_VirtualLineInd", "CalculateResLines", "Create_FoilPairList",
            "Calculate_meta_Center", "Calculate_Areas_Aspects", "Setup_Wing_Airfoils", "Create_Space_Canopy",
            "Space_Canopy_Flat", "Space_Canopy_Inflated", "Generate_All_Diagonals", "Refresh_Cross_Port_Offsets",
            "SetPUPDW", "Fill_Airfoil_Arclen", "Place_Line_Plan"};
        QCOMPARE(names, expected);
        for (const char* hooked : {"Generate_All_Diagonals", "Place_Line_Plan"}) {
            // value() gives an empty string past the end, so a hook that never ran fails the
            // comparison instead of reading out of range.
            const int at = g_calls.indexOf(QString::fromLatin1(hooked));
            QCOMPARE(g_calls.value(at + 1), QStringLiteral("run ") + hooked);
        }

        // After the spies and the previous trace are back, a run must add nothing to g_calls,
        // since neither spy nor the test's trace is called any more.
        QVERIFY(Recompute_Hook(RecomputeHook::Diagonals) == &spyDiagonals);
        Set_Recompute_Hook(RecomputeHook::Diagonals, previous[0]);
        Set_Recompute_Hook(RecomputeHook::LinePlan, previous[1]);
        Set_Recompute_Trace(previousTrace);
        g_calls.clear();
        Refresh_Calculations(d.get());
        QVERIFY(g_calls.isEmpty());
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestRibAirfoils)
#include "tst_ribairfoils.moc"
