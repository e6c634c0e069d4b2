#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QIODevice>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringLiteral>
#include <QWheelEvent>

#include <cmath>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

#include "tests/shape/shapefixture.h"
#include "tests/common/statewait.h"
#include "shape/ui/skintdialog.h"
#include "core/transf.h"
#include "core/billowarc.h"
#include "shape/billow.h"
#include "tools/template/defaultdesign.h"

// The billow-compensation editor on a realistic test wing: marker limits,
// wheel steps, selection, the log lines written at OK, Cancel, and the nose
// billow line.
class TestSkint : public QObject
{
    Q_OBJECT
    std::unique_ptr<SkintDialog> dialog;
    ParaStruct* live = nullptr;
    QTemporaryDir dir;

    SkintEdit* e() { return dialog->editor(); }

    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent ev(type, pos, e()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(e(), &ev);
    }
    void dragMarker(int i, double toX)
    {
        const QPointF from = e()->markerPosition(i);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPointF(toX, from.y()), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(toX, from.y()), Qt::LeftButton, Qt::NoButton);
    }
    void wheel(int delta)
    {
        QWheelEvent ev(QPointF(100, 100), e()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(e(), &ev);
    }
    void showOn(int cells)
    {
        live = shapefixture::liveWing(cells);
        GetGlobClass()->dxfDir = dir.path();
        QFile::remove(dir.filePath(QStringLiteral("wingloft.log")));
        dialog = std::make_unique<SkintDialog>();
        dialog->resize(1200, 800);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
    }

private slots:
    void init() { showOn(34); }
    void cleanup() { dialog.reset(); }

    // The picture of the inflated rib stands between the controls and the
    // marker strip: below the sliders, above every marker's label and the
    // billow line's cut mark, at the size the window opens with and
    // maximized.
    void ribPictureClearOfControlsAndLabels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("opening size") << QSize(912, 660);
        QTest::newRow("maximized") << QSize(1600, 1000);
    }
    void ribPictureClearOfControlsAndLabels()
    {
        QFETCH(QSize, size);
        dialog->resize(size);
        WAIT_FOR_EQUAL(dialog->size(), size);
        e()->repaint();
        const InflatedRibPicture picture = e()->ribPicture();
        QVERIFY(picture.foil.size() > 100);
        const QRectF shown = picture.bounds;
        // Below every control on the strip.
        for (QWidget* control : e()->findChildren<QWidget*>())
            QVERIFY2(shown.top() > control->geometry().bottom(), qPrintable(control->objectName()));
        // Above the highest marker label (the cut mark's, 20 pixels above the
        // others, its text reaching a line's height above that) and the marks.
        const double labels = e()->stripCentre() - 2 * e()->stripHalfHeight() - 20 - 12;
        QVERIFY2(shown.bottom() < labels, qPrintable(QStringLiteral("%1 over %2").arg(shown.bottom()).arg(labels)));
        QVERIFY(QRectF(e()->rect()).contains(shown));
        // As large as the room lets it be: it fills the band one way.
        const QRectF band = e()->pictureBand();
        QVERIFY(shown.width() > 0.9 * band.width() || shown.height() > 0.9 * band.height());
        const QString shots = qEnvironmentVariable("WL_SHOTS");
        if (!shots.isEmpty())
            dialog->grab().save(QStringLiteral("%1/billow-%2.png").arg(shots).arg(size.width()));
    }

    // The default design of few and of many cells: the rib and its inflated
    // outline drawn true (one scale for both, neither folded over itself,
    // the cloth outside the rib), in their band clear of the controls and
    // of the marker labels, and the tension curves inside the pane, at the
    // size the window opens with and maximized.
    void billowPictureAtEveryCellCount_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QSize>("size");
        for (int cells : {3, 5, 8, 34, 120})
            for (const QSize& size : {QSize(912, 660), QSize(1600, 1000)})
                QTest::addRow("%d cells, %dx%d", cells, size.width(), size.height()) << cells << size;
    }
    void billowPictureAtEveryCellCount()
    {
        QFETCH(int, cells);
        QFETCH(QSize, size);
        dialog.reset();
        live = GetDataStruct();
        *live = *Build_Default_Design(cells);
        dialog = std::make_unique<SkintDialog>();
        dialog->resize(size);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        WAIT_FOR_EQUAL(dialog->size(), size);
        e()->repaint();

        const InflatedRibPicture picture = e()->ribPicture();
        QCOMPARE(picture.foil.size(), live->ribAirfoils[1].size());
        QCOMPARE(picture.inflated.size(), picture.foil.size());
        QVERIFY(!Crosses_Itself(picture.foil));
        QVERIFY(!Crosses_Itself(picture.inflated));
        QVERIFY(!e()->ribFolds());
        // Drawn at one scale: the rib keeps its chord-to-thickness ratio.
        const QRectF foilBox = picture.foil.boundingRect();
        const QRectF ribBox = Inflated_Rib(live).rib.boundingRect();
        QVERIFY(qAbs(foilBox.width() / foilBox.height() - ribBox.width() / ribBox.height())
                < 1e-9 * ribBox.width() / ribBox.height());
        // The cloth bulges outward: the inflated outline holds the rib.
        QVERIFY(picture.inflated.boundingRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(foilBox));
        const QRectF band = e()->pictureBand();
        QVERIFY2(band.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(picture.bounds),
                 qPrintable(QStringLiteral("picture %1,%2 %3x%4 outside its band %5,%6 %7x%8")
                                .arg(picture.bounds.x()).arg(picture.bounds.y())
                                .arg(picture.bounds.width()).arg(picture.bounds.height())
                                .arg(band.x()).arg(band.y()).arg(band.width()).arg(band.height())));
        for (QWidget* control : e()->findChildren<QWidget*>())
            QVERIFY2(picture.bounds.top() > control->geometry().bottom(), qPrintable(control->objectName()));
        // As large as the band lets it be.
        QVERIFY(picture.bounds.width() > 0.99 * band.width() || picture.bounds.height() > 0.99 * band.height());

        const QRectF pane(e()->rect());
        const QList<QPolygonF> curves = e()->tensionCurves();
        QCOMPARE(curves.size(), 3);
        for (const QPolygonF& curve : curves) {
            QCOMPARE(curve.size(), kAirfoilPoints);
            QVERIFY2(pane.contains(curve.boundingRect()),
                     qPrintable(QStringLiteral("a tension curve reaches %1 .. %2 in a pane %3 high")
                                    .arg(curve.boundingRect().top()).arg(curve.boundingRect().bottom())
                                    .arg(pane.height())));
        }
        const QString shots = qEnvironmentVariable("WL_SHOTS");
        if (!shots.isEmpty())
            dialog->grab().save(QStringLiteral("%1/billow-%2cells-%3.png").arg(shots).arg(cells).arg(size.width()));
    }

    // A file keeps the marker positions it was saved with, whatever window
    // they came from: the editor places each marker by its airfoil point, and
    // stores a position only for a marker the user moves, the same at every
    // size of the window.
    void storedMarkerPositionsAreKept()
    {
        dialog->hide();
        const QPointF stored[6] = {{}, {5000, -3}, {12.5, 800}, {-40, 2}, {0, 0}, {977.25, 455.5}};
        std::copy(std::begin(stored), std::end(stored), live->skinControlMarkers);
        dialog->resize(912, 660);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        dialog->grab();
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(e()->markerPosition(i).x(), e()->pos(live->skinControlIndex[i]));
            QCOMPARE(live->skinControlMarkers[i], stored[i]);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("acceptButton")), Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(live->skinControlMarkers[i], stored[i]);

        // Marker 5 moved to one point at two sizes of the window stores one
        // position.
        QPointF moved[2];
        for (int k = 0; k < 2; ++k) {
            std::copy(std::begin(stored), std::end(stored), live->skinControlMarkers);
            const int index = live->skinControlIndex[5];
            dialog->resize(k == 0 ? QSize(912, 660) : QSize(1600, 1000));
            dialog->show();
            WAIT_FOR_EXPOSED(dialog.get());
            dialog->grab();
            dragMarker(5, e()->pos(index + 40));
            QCOMPARE(live->skinControlIndex[5], index + 40);
            moved[k] = live->skinControlMarkers[5];
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
            QCOMPARE(live->skinControlIndex[5], index);
        }
        QCOMPARE(moved[0], moved[1]);
        QCOMPARE(moved[0], Stored_Skin_Marker(5, live->skinControlIndex[5] + 40));
    }

    void markersStopAtTheirLimits()
    {
        dragMarker(4, e()->width());
        QCOMPARE(live->skinControlIndex[4], 3);
        QCOMPARE(e()->markerPosition(4).x(), e()->pos(3));
        QCOMPARE(live->skinControlMarkers[4], Stored_Skin_Marker(4, 3));
        dragMarker(5, -50);
        QCOMPARE(live->skinControlIndex[5], 997);
        dragMarker(1, e()->width());
        QCOMPARE(live->skinControlIndex[1], live->topIndex[1] + 3);
        dragMarker(3, 0);
        QCOMPARE(live->skinControlIndex[3], live->noseIndex[1] - 3);
        dragMarker(2, 0);
        QCOMPARE(live->skinControlIndex[2], live->bottomIndex[1] - 3);
    }

    // The wheel scales the tension curves as it zooms a view: three notches
    // double or halve them, never below their own size; a new opening
    // starts at 7 again.
    void wheelSteps()
    {
        QCOMPARE(e()->wheelScale, 7.0);
        const double down[] = {3.5, 1.75, 1.0, 1.0};
        for (double expected : down) {
            wheel(-360);
            QVERIFY2(qAbs(e()->wheelScale - expected) < 1e-12, qPrintable(QString::number(e()->wheelScale)));
        }
        dialog->hide();
        dialog->show();
        QCOMPARE(e()->wheelScale, 7.0);
        wheel(120);
        QVERIFY(qAbs(e()->wheelScale - 7.0 * std::cbrt(2.0)) < 1e-12);
        wheel(240);
        QVERIFY(qAbs(e()->wheelScale - 14.0) < 1e-12);
    }

    void clickAwayClearsTheSelection()
    {
        const QPointF m2 = e()->markerPosition(2);
        send(QEvent::MouseButtonPress, m2, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, m2, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(e()->selectedMarker, 2);
        const int index = live->skinControlIndex[2];
        QTest::keyClick(e(), Qt::Key_Left);
        QVERIFY(live->skinControlIndex[2] > index);
        const int moved = live->skinControlIndex[2];
        send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(e()->selectedMarker, 0);
        QTest::keyClick(e(), Qt::Key_Left);
        QCOMPARE(live->skinControlIndex[2], moved);
    }

    void okWritesOneLogLinePerRib_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("centre rib") << 34;
        QTest::newRow("centre cell") << 35;
    }

    void okWritesOneLogLinePerRib()
    {
        QFETCH(int, cells);
        dialog.reset();
        showOn(cells);
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("ribspinBox"));
        QCOMPARE(spin->minimum(), live->firstRib);
        QCOMPARE(spin->maximum(), live->lastRib - 1);
        // Nothing changed: OK commits no edit.
        const unsigned long long revision = live->geometryChanged.revision();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("acceptButton")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(live->geometryChanged.revision(), revision);
        QString expected;
        for (int r = live->firstRib; r <= live->lastRib; ++r)
            expected += QStringLiteral(" \n f_BCR:%1       rib:%2").arg(live->billowReduction[r], 0, 'f', 3).arg(r);
        QFile log(dir.filePath(QStringLiteral("wingloft.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()), expected);
    }

    void reductionsAreClampedAtShow()
    {
        dialog->hide();
        live->billowReductionUp = 120;
        live->billowReductionDown = -5;
        dialog->show();
        QCOMPARE(live->billowReductionUp, 99.0);
        QCOMPARE(live->billowReductionDown, 0.0);
        QCOMPARE(dialog->findChild<QSlider*>(QStringLiteral("reduct_slider_up_Box"))->value(), 99);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("up_pos"))->text(), QStringLiteral("99"));
    }

    void cancelRestoresTheMarkers()
    {
        dialog->hide();
        int index[6];
        std::copy(live->skinControlIndex, live->skinControlIndex + 6, index);
        dialog->show();
        dragMarker(4, e()->width() / 2.0);
        dragMarker(5, 10);
        QVERIFY(live->skinControlIndex[5] != index[5]);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(live->skinControlIndex[i], index[i]);
    }

    void noseBillowLineFollowsMarkerThree_data()
    {
        QTest::addColumn<bool>("rearHalf");
        QTest::newRow("marker 3 near the nose") << false;
        QTest::newRow("marker 3 in the rear half") << true;
    }

    void noseBillowLineFollowsMarkerThree()
    {
        QFETCH(bool, rearHalf);
        const int N = live->noseIndex[live->firstRib];
        // a stored marker may lie behind the highest point of the upper side
        const int I = rearHalf ? N / 2 - 40 : N - 60;
        live->skinControlIndex[3] = I;
        e()->Billow_Compensation();
        QCOMPARE(live->billowLineIndex, I);
        // The rib at its size on the plan, inflated outward (y downward: the
        // left of the way from the upper trailing edge over the nose).
        QPolygonF F;
        for (const QPointF& p : live->ribAirfoils[1])
            F << QPointF(p.x(), -p.y()) * live->chord[1];
        const QPolygonF D = skint_dinamic(live, 1, 'D', 1.0, F);
        double a = 0, b = 0;
        for (int j = N; j >= I; --j) {
            a += Dist2(F.at(j + 1), F.at(j));
            b += Dist2(D.at(j + 1), D.at(j));
        }
        QVERIFY(std::isfinite(live->billowLineOffset));
        QVERIFY2(b > a, "the inflated cloth runs the longer way");
        QVERIFY(qAbs(live->billowLineOffset - 0.5 * std::fabs(a - b)) < 1e-9 * (1 + b));
    }

    // Painting only draws: the billow line is computed when a marker or the
    // skin tension changes, not when the strip paints.
    void billowLineFollowsTheEditsNotThePainting()
    {
        live->billowLineIndex = 3;
        live->billowLineOffset = 42;
        e()->repaint();
        dialog->grab();
        QCOMPARE(live->billowLineIndex, 3);
        QCOMPARE(live->billowLineOffset, 42.0);

        dragMarker(3, e()->markerPosition(3).x() + 12);
        QCOMPARE(live->billowLineIndex, live->skinControlIndex[3]);
        const NoseBillow expected = Design_Nose_Billow(live);
        QCOMPARE(live->billowLineOffset, expected.lineOffset);
        QCOMPARE(e()->noseBillow().lineIndex, expected.lineIndex);

        live->billowLineOffset = 42;
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("reduct_slider_up_Box"));
        QVERIFY(slider);
        emit slider->sliderMoved(40);
        QCOMPARE(live->billowReductionUp, 40.0);
        QCOMPARE(live->billowLineOffset, Design_Nose_Billow(live).lineOffset);
        QVERIFY(live->billowLineOffset != 42.0);
    }
};

QTEST_MAIN(TestSkint)
#include "tst_skint.moc"
