/*
 * Tests the morph of an airfoil (thickness scale, moved top points, factors for the lower zones
 * between the opening rows), the flap, the symmetric airfoil, and EditAirFoilDialog with its view
 * EditAirFoilArea. Before each test, the live design is overwritten with a fresh fixture wing, and
 * foil is a copy of its first design airfoil, so nothing one test changes reaches the next. A
 * recompute trace installed once records every step name into steps; the exit test reads it to
 * show that nothing was recomputed. The dialog tests move widgets and read the to_workfoil signal
 * and the view's getters.
 */
#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "tests/core/designfixture.h"
#include "core/airfoil.h"
#include "core/calcul3d.h"
#include "airfoils/ui/editairfoildialog.h"
#include "core/mygsllib.h"
#include "core/parastruct.h"

namespace {

// Thickness in percent as the view writes it: " Thickness = 15.00  at  30.00 %".
double thicknessOf(const QPolygonF& p)
{
    // The number is cut from the text: section('=', 1) leaves " 15.00  at  30.00 %", and
    // section("at", 0, 0) leaves " 15.00  ", which trims to 15. Text that does not parse gives 0.
    const QString t = FindThickness(p);
    return t.section('=', 1).section("at", 0, 0).trimmed().toDouble();
}

// An empty polygon counts as finite. The loop stops at the first NaN or infinite coordinate.
bool allFinite(const QPolygonF& p)
{
    for (const QPointF& q : p)
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return false;
    return true;
}

} // namespace

// The morph formulas, the flap, the symmetric airfoil and the dialog with its
// view, on the airfoils of the test wing.
class TestMorphing : public QObject
{
    Q_OBJECT
    ParaStruct* live = nullptr;
    // A copy taken in init; the tests morph this copy, never the design's own airfoil.
    QPolygonF foil;
    // Step names the trace has recorded since the last clear.
    QStringList steps;

    // One wheel event at the widget point (50, 50) with a vertical angle delta; 120 is one notch.
    void wheel(QWidget* w, int delta)
    {
        QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run; the lambda keeps this, and the test object lives until
        // the run ends.
        Set_Recompute_Trace([this](const char* step) { steps << step; });
    }

    void init()
    {
        // Assigning the fixture wing replaces the whole live struct, so opening rows and flags set
        // by an earlier test are reset.
        live = GetDataStruct();
        *live = *fixture::makeWing(34);
        foil = live->designAirfoils[0];
        steps.clear();
    }

    void neutralMorphKeepsTheAirfoil()
    {
        // Scale 1, no top moves and lower factors 1 must give back the same points exactly.
        const QPolygonF m = MorphAirfoil(live, 1.0, 0.0, 0.0, 1.0, 1.0, foil);
        QCOMPARE(m, foil);
    }

    void scaleSetsTheThickness_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("flat") << 0.0;
        QTest::newRow("double") << 2.0;
        QTest::newRow("fourfold") << 4.0;
        QTest::newRow("upside down") << -1.0;
    }

    void scaleSetsTheThickness()
    {
        QFETCH(double, scale);
        const QPolygonF m = MorphAirfoil(live, scale, 0.0, 0.0, 1.0, 1.0, foil);
        QCOMPARE(m.size(), foil.size());
        // The thickness is |scale| times the original within 1 % of it plus 0.01: a 12 % section
        // doubled must read 24 within 0.13, and scale −1 flips it without changing the thickness.
        QVERIFY(std::abs(thicknessOf(m) - std::abs(scale) * thicknessOf(foil)) <= 0.01 * thicknessOf(foil) + 0.01);
        const int top = 250; // a point of the upper side
        // The exact comparison shows this y is only multiplied by the scale.
        QCOMPARE(m[top].y(), foil[top].y() * scale);
    }

    void movingTheTopPointsKeepsNoseAndTrailingEdge()
    {
        const QPolygonF m = MorphAirfoil(live, 1.0, 0.5, -0.3, 1.0, 1.0, foil);
        // The nose keeps its x; only the two sides between nose and trailing edge move.
        const int nose = get_nose_index(&foil);
        QCOMPARE(m.first(), foil.first());
        QCOMPARE(m.last(), foil.last());
        QCOMPARE(m[nose].x(), foil[nose].x());
        // x^1.5 moves the upper points forward, x^0.7 the lower ones back.
        QVERIFY(m[200].x() < foil[200].x());
        QVERIFY(m[800].x() > foil[800].x());
        // The top move changes x only.
        QCOMPARE(m[200].y(), foil[200].y());
    }

    // The rear blending zone ends at the last point when "O2" sits there.
    void openingRowOnTheLastPointGivesNoNaN_data()
    {
        QTest::addColumn<int>("o1");
        QTest::addColumn<int>("o2");
        QTest::newRow("O2 on the last point") << 600 << 999;
        QTest::newRow("O2 beyond the airfoil") << 600 << 1200;
        QTest::newRow("O1 equal to O2") << 700 << 700;
    }

    void openingRowOnTheLastPointGivesNoNaN()
    {
        QFETCH(int, o1);
        QFETCH(int, o2);
        // The opening rows O1 and O2 that the morph reads, set to the row's values.
        live->lineIndex[0][1] = o1;
        live->lineIndex[1][1] = o2;
        const QPolygonF m = MorphAirfoil(live, 1.5, 0.0, 0.0, 0.8, 1.2, foil);
        QVERIFY(allFinite(m));
        // The last point stays on the chord, y exactly 0, even with scale 1.5.
        QCOMPARE(m.last().y(), 0.0);
    }

    void lowerZonesBlendBetweenTheOpeningRows()
    {
        live->lineIndex[0][1] = 600;
        live->lineIndex[1][1] = 700;
        // Factor 0.5 ahead of O1 and 1.5 from O2 on. The factor is blended linearly between the
        // rows: at 650, halfway from 600 to 700, it is (0.5 + 1.5) / 2 = 1.0. The last point and
        // the upper side stay as they were.
        const QPolygonF m = MorphAirfoil(live, 1.0, 0.0, 0.0, 0.5, 1.5, foil);
        QCOMPARE(m[550].y(), foil[550].y() * 0.5);
        QCOMPARE(m[650].y(), foil[650].y() * 1.0);
        QCOMPARE(m[700].y(), foil[700].y() * 1.5);
        QCOMPARE(m[999].y(), foil[999].y());
        QCOMPARE(m[100].y(), foil[100].y());
    }

    void flapBendsTheRearPart()
    {
        // No deflection, no change.
        QCOMPARE(make_flaps_poly(25, 0, foil), foil);
        // Hinge at 100 % of the chord: no point lies behind it.
        QCOMPARE(make_flaps_poly(0, 40, foil), foil);

        const QPolygonF f = make_flaps_poly(25, 40, foil);
        // Deflection 40 gives d = 0.04, so each trailing-edge end rises by 0.04 / √2 ≈ 0.0283.
        const double d = 40 / 1000.0;
        QCOMPARE(f.first().y(), foil.first().y() + d / std::sqrt(2.0));
        QCOMPARE(f.last().y(), foil.last().y() + d / std::sqrt(2.0));
        const int b = find_B_index(1000, 25, foil);
        QVERIFY(b > 800 && b < 1000);
        int a = 0;
        // a ends as the last upper index before the first point at or ahead of x = 0.75, the hinge
        // at 25 % of the chord from the trailing edge.
        while (foil[a + 1].x() > 0.75)
            ++a;
        // The lower hinge index mirrors the upper one: 1000 − a.
        QCOMPARE(b, 1000 - a);
        QCOMPARE(f[a], foil[a]); // the hinge stays
        QCOMPARE(f[500], foil[500]);
        // A hinge ahead of the nose gives the point count, 1000, as its index.
        QCOMPARE(find_B_index(1000, 200, foil), 1000); // hinge ahead of the nose
    }

    void symmetricAirfoilKeepsTheThickness()
    {
        const QPolygonF s = CreateSymetricAirfoil(1000, foil);
        QCOMPARE(s.size(), 1000);
        QVERIFY(allFinite(s));
        double ymax = -1, ymin = 1;
        for (const QPointF& q : s) {
            ymax = std::max(ymax, q.y());
            ymin = std::min(ymin, q.y());
        }
        // Highest and lowest y cancel within 0.002, so the section is symmetric about the chord.
        QVERIFY(std::abs(ymax + ymin) < 0.002);
        QVERIFY(std::abs(thicknessOf(s) - thicknessOf(foil)) < 0.05 * thicknessOf(foil));
        // An empty airfoil gives an empty result.
        QCOMPARE(CreateSymetricAirfoil(1000, QPolygonF()), QPolygonF());
    }

    void dialogWithoutAnAirfoilDoesNothing()
    {
        EditAirFoilDialog d;
        QSignalSpy handed(&d, &EditAirFoilDialog::to_workfoil);
        QCOMPARE(d.windowTitle(), QString("Morphing airfoil shape"));
        d.show();
        d.verticalSlider->setValue(100);
        d.topupSlider->setValue(20);
        d.symetricButton->click();
        // grab paints the view, with no airfoil to draw.
        d.morphwidget->grab();
        // Without an airfoil the slider changes leave the label at 0 and hand nothing over.
        QCOMPARE(d.FactorLabel->text(), QString("0"));
        QVERIFY(d.morphwidget->morphedAirfoil().isEmpty());
        QCOMPARE(handed.count(), 0);
    }

    // Every result goes to the airfoil dialog as it is made.
    void slidersMorphAndHandTheResultOver()
    {
        EditAirFoilDialog d;
        QSignalSpy handed(&d, &EditAirFoilDialog::to_workfoil);
        // The polygon of the latest to_workfoil emission.
        auto last = [&handed] { return handed.last().at(0).value<QPolygonF>(); };
        d.Transfer_WorkingFoil(foil);
        d.show();
        d.resize(1100, 800);
        QCOMPARE(d.morphwidget->name(), QString(" morphing work-airfoil "));
        // Transferring and showing already hands over the unmorphed airfoil.
        QCOMPARE(last(), foil); // sliders at 0

        d.verticalSlider->setValue(100);
        QCOMPARE(d.FactorLabel->text(), QString("100"));
        // The factor is 1 + value / 100: 100 gives 2 and 300 gives 4.
        QCOMPARE(d.morphwidget->factor(), 2.0);
        QVERIFY(std::abs(thicknessOf(last()) / thicknessOf(foil) - 2.0) < 0.02);

        d.verticalSlider->setValue(300);
        QVERIFY(std::abs(thicknessOf(last()) / thicknessOf(foil) - 4.0) < 0.04);

        d.topupSlider->setValue(-40);
        QCOMPARE(d.topupLabel->text(), QString("-40"));
        // The top sliders are read as value / 100.
        QCOMPARE(d.morphwidget->topUp(), -0.4);
        d.topdownSlider->setValue(30);
        QCOMPARE(d.morphwidget->topDown(), 0.3);
        // The view's result matches a direct call with its current values and both lower factors
        // at 1.
        QCOMPARE(d.morphwidget->morphedAirfoil(), MorphAirfoil(live, 4.0, -0.4, 0.3, 1, 1, foil));
        QCOMPARE(last(), d.morphwidget->morphedAirfoil());

        // Showing again starts from neutral sliders.
        d.hide();
        d.show();
        QCOMPARE(d.verticalSlider->value(), 0);
        QCOMPARE(d.topupSlider->value(), 0);
        // The flap spin box returns to 25 as well.
        QCOMPARE(d.flapspinBox->value(), 25);
        QCOMPARE(d.morphwidget->morphedAirfoil(), foil);
    }

    void flapFollowsTheCheckBoxAtTheNextChange()
    {
        EditAirFoilDialog d;
        d.Transfer_WorkingFoil(foil);
        d.show();
        d.flapSlider->setValue(50);
        QCOMPARE(d.flapsliderLabel->text(), QString("50"));
        // Moving the flap slider alone adds no flap.
        QCOMPARE(d.morphwidget->morphedAirfoil(), foil); // no flap yet
        d.hasflapcheckBox->click();
        // The check box takes effect only at the next change; here the spin box set to 30 applies
        // a flap of 30 with deflection 50.
        QCOMPARE(d.morphwidget->morphedAirfoil(), foil); // still none
        d.flapspinBox->setValue(30);
        QCOMPARE(d.morphwidget->morphedAirfoil(), make_flaps_poly(30, 50, foil));
    }

    void symmetricButtonStartsFromTheTransferredAirfoil()
    {
        EditAirFoilDialog d;
        d.Transfer_WorkingFoil(foil);
        d.show();
        d.symetricButton->click();
        const QPolygonF once = d.morphwidget->workingAirfoil();
        d.symetricButton->click();
        // The symmetric section is built from the transferred airfoil, not the current working
        // one, so a second click gives the same polygon.
        QCOMPARE(d.morphwidget->workingAirfoil(), once);
        QCOMPARE(once, FourierInterpolationAirfoil(CreateSymetricAirfoil(1000, foil)));
        QCOMPARE(d.morphwidget->morphedAirfoil(), once);
    }

    void viewZoomAndRestore()
    {
        EditAirFoilDialog d;
        d.Transfer_WorkingFoil(foil);
        d.show();
        EditAirFoilArea* v = d.morphwidget;
        wheel(v, 120);
        // One notch multiplies the zoom by the cube root of 2; three notches double it.
        QVERIFY(std::fabs(v->zoom() - std::cbrt(2.0)) < 1e-12);
        for (int i = 0; i < 40; ++i)
            wheel(v, 120);
        // 41 notches would give 2^(41/3), far above 8, so the zoom stops at 8.
        QCOMPARE(v->zoom(), 8.0);
        for (int i = 0; i < 80; ++i)
            wheel(v, -120);
        // 80 notches down stop at the lower limit, 0.5.
        QCOMPARE(v->zoom(), 0.5);
        const QPointF before = v->pan();
        QTest::mousePress(v, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
        // The move carries the middle button as held, so the view pans while dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(130, 90), v->mapToGlobal(QPointF(130, 90)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &move);
        QTest::mouseRelease(v, Qt::MiddleButton, Qt::NoModifier, QPoint(130, 90));
        // A drag from (100, 100) to (130, 90) pans by (30, −10) in pixels.
        QCOMPARE(v->pan(), before + QPointF(30, -10));
        QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        // The right button resets zoom and pan on press, before it is released.
        QCOMPARE(v->zoom(), 1.0);
        QCOMPARE(v->pan(), QPointF(0, 0));
        QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    }

    // The morphed airfoil goes to the airfoil dialog; applying it is that
    // dialog's step: exit recomputes nothing and raises no flag.
    void exitLeavesTheDesign()
    {
        EditAirFoilDialog d;
        d.Transfer_WorkingFoil(foil);
        d.show();
        // The flag is cleared and the revision recorded, so any change by exit would show.
        live->linesOutdated = false;
        const unsigned long long revision = live->geometryChanged.revision();
        const QPolygonF before = live->designAirfoils[0];
        d.verticalSlider->setValue(50);
        // Cleared after the slider move, so only steps run by exit are counted.
        steps.clear();
        emit d.exitButton->pressed();
        QVERIFY(!d.isVisible());
        QVERIFY(steps.isEmpty());
        QVERIFY(!live->linesOutdated);
        QCOMPARE(live->geometryChanged.revision(), revision);
        QCOMPARE(live->designAirfoils[0], before);
    }
};

// QTEST_MAIN, since the dialog tests create widgets.
QTEST_MAIN(TestMorphing)
#include "tst_morphing.moc"
