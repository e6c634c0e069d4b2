/*
 * Tests the front-view dialog's base-line editor on a 34-cell wing built by shapefixture, driving
 * it by real mouse drags, key clicks and wheel events. Each test reads the editor's nodes, arc and
 * handle lines through the FaceWidget and checks them against the fields of the record it edits.
 * Every test gets a fresh wing and dialog from init, and cleanup destroys the dialog. Several
 * tests hide and reshow the dialog so that the opening happens at a new size, or after the record
 * has been changed or copied.
 */
#include <QTest>

#include "tests/common/statewait.h"
#include <QMessageLogContext>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QWidget>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "shape/ui/frontviewdialog.h"
#include "shape/frontview.h"
#include "core/chartlabels.h"
#include "core/curves.h"
#include "tests/common/overlap.h"
#include <QLineF>
#include <QSizeF>
#include <QWheelEvent>
#include <QCoreApplication>
#include "tests/shape/shapefixture.h"
#include "tests/common/statewait.h"
#include "tests/common/viewdrag.h"

// The base-line editor on a realistic test wing: the pinned centre node,
// dragging, keys, zoom limits, the handle lines, Cancel and accept.
class TestFrontView : public QObject
{
    Q_OBJECT
    std::unique_ptr<FrontViewDialog> dialog;
    // Record under edit, taken from shapefixture::liveWing; tests read and overwrite its fields
    // directly to check what the editor wrote back.
    ParaStruct* live = nullptr;

    FaceWidget* view() { return dialog->faceWidget(); }

    // Converts the node's scene position and the target scene point to viewport pixels, then drags
    // between them. It uses scenePos rather than pos, so the press lands on the node wherever its
    // parent sits.
    void drag(int node, QPointF toScene)
    {
        dragInViewport(view()->viewport(), view()->mapFromScene(view()->node(node)->scenePos()),
                       view()->mapFromScene(toScene));
    }

private slots:
    // Each test starts from a new 34-cell wing and a new 1200x1000 dialog. Waiting for exposure
    // lets the view settle its size and transform before any scene-to-viewport mapping is used.
    void init()
    {
        live = shapefixture::liveWing(34);
        dialog = std::make_unique<FrontViewDialog>();
        dialog->resize(1200, 1000);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
    }

    // Destroys the dialog between tests, so no zoom, selection or size carries over.
    void cleanup() { dialog.reset(); }

    // The arc item sits at the scene origin, so its points share coordinates with the nodes' pos
    // values.
    void showPlacesTheNodesFromTheDesign()
    {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(view()->node(i)->pos(), live->frontControlPoints[i]);
        QCOMPARE(view()->arc()->pos(), QPointF(0, 0));
        QCOMPARE(view()->arc()->arcLength, live->frontArcLength);
    }

    // Node 0 stays at (0,100) in both the view and the record, whether it is dragged to (300,400)
    // or moved with setPos. The pin holds for moves made in code, not only for mouse drags.
    void centreNodeStaysPinned()
    {
        drag(0, QPointF(300, 400));
        QCOMPARE(view()->node(0)->pos(), QPointF(0, 100));
        QCOMPARE(live->frontControlPoints[0], QPointF(0, 100));
        view()->node(0)->setPos(-50, 20);
        QCOMPARE(view()->node(0)->pos(), QPointF(0, 100));
    }

    // Pulling the tip by (-80,120) must change the stored arc length by more than one unit. The
    // arc item's length and fourth point must follow the node and the record.
    void draggingTheTipChangesTheArc()
    {
        const double before = live->frontArcLength;
        const QPointF tip = view()->node(3)->scenePos();
        drag(3, tip + QPointF(-80, 120));
        QVERIFY(view()->node(3)->pos() != tip);
        QCOMPARE(live->frontControlPoints[3], view()->node(3)->pos());
        QVERIFY(qAbs(live->frontArcLength - before) > 1.0);
        QCOMPARE(view()->arc()->arcLength, live->frontArcLength);
        QCOMPARE(view()->arc()->points[3], view()->node(3)->pos());
    }

    // Right then Down moves each selected, unpinned node one unit per key: node 2 ends at
    // p2+(1,1). Node 0 is selected too, but the pin keeps it at (0,100).
    void arrowKeysMoveSelectedNodes()
    {
        const QPointF p2 = view()->node(2)->pos();
        view()->node(2)->setSelected(true);
        view()->node(0)->setSelected(true);
        QTest::keyClick(view(), Qt::Key_Right);
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(view()->node(2)->pos(), p2 + QPointF(1, 1));
        QCOMPARE(view()->node(0)->pos(), QPointF(0, 100));
        QCOMPARE(live->frontControlPoints[2], p2 + QPointF(1, 1));
    }

    // The width of a mapped unit square is the view's scale. One Plus followed by one Minus must
    // return it to the start within 1e-12. A hundred Plus presses stop at 100, and two hundred
    // steps of 1/1.2 stop at 0.05.
    void zoomStopsAtItsLimits()
    {
        auto unit = [this] { return view()->transform().mapRect(QRectF(0, 0, 1, 1)).width(); };
        const double start = unit();
        QTest::keyClick(view(), Qt::Key_Plus);
        QTest::keyClick(view(), Qt::Key_Minus);
        QVERIFY(qAbs(unit() - start) < 1e-12);
        for (int k = 0; k < 100; ++k)
            QTest::keyClick(view(), Qt::Key_Plus);
        QVERIFY(qAbs(unit() - 100) < 1e-9);
        for (int k = 0; k < 200; ++k)
            view()->scaleView(1 / 1.2);
        QVERIFY(qAbs(unit() - 0.05) < 1e-12);
    }

    // The wheel zooms as in every view: three notches double the scale,
    // about the pointer (to the scroll bars' whole pixels).
    void wheelZoomsAboutThePointer()
    {
        // m11 is the horizontal scale of the view's transform.
        auto unit = [this] { return view()->transform().m11(); };
        const double start = unit();
        // The pointer is offset from the centre so that zooming about it differs from zooming
        // about the middle of the pane.
        const QPointF at = QRectF(view()->viewport()->rect()).center() + QPointF(40, 30);
        const QPointF under = view()->mapToScene(at.toPoint());
        // An angle delta of 360 is three 120-unit notches. The event carries no pixel delta, no
        // buttons, no modifiers and no scroll phase.
        QWheelEvent e(at, view()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view()->viewport(), &e);
        QVERIFY(qAbs(unit() - 2 * start) < 1e-12);
        // The scene point that was under the pointer must come back within 1.5 pixels, since the
        // scroll bars only take whole pixels.
        QVERIFY(QLineF(QPointF(view()->mapFromScene(under)), at).length() <= 1.5);
    }

    // The editor opens with the arc, its nodes and the figures whole in the
    // view and filling it, at the form's size and maximized, not scrolled
    // to the middle of the scene; the user's zoom survives a resize, and
    // the next opening fits again.
    void opensFitted_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("form's size") << QSize(665, 542);
        QTest::newRow("maximized") << QSize(1600, 1000);
    }
    // The dialog is hidden, resized and shown again so that it opens at the size given by the data
    // row.
    void opensFitted()
    {
        QFETCH(QSize, window);
        dialog->hide();
        dialog->resize(window);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        // Returns an empty string when the drawing fits; otherwise it returns a message naming the
        // first check that failed.
        auto shownWhole = [this]() {
            const QRectF drawing = view()->drawingExtent();
            // The figures block and every node are part of it.
            if (!drawing.contains(QRectF(0, 218, 400, 245)))
                return QStringLiteral("the figures are not in the drawing");
            for (int i = 0; i < 4; ++i)
                if (!drawing.contains(view()->node(i)->scenePos()))
                    return QStringLiteral("node %1 is not in the drawing").arg(i);
            // Maps the drawing's scene rectangle into viewport pixels as a polygon, then takes its
            // bounding box.
            const QRectF shown = view()->mapFromScene(drawing).boundingRect();
            const QRectF pane = view()->viewport()->rect();
            if (!pane.contains(shown))
                return QStringLiteral("%1,%2 %3x%4 leaves the pane %5x%6")
                    .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                    .arg(pane.width()).arg(pane.height());
            // The drawing counts as filling the pane when either its width or its height reaches
            // 80% of the pane's; it fails only when both fall short.
            if (shown.width() < 0.8 * pane.width() && shown.height() < 0.8 * pane.height())
                return QStringLiteral("%1x%2 is small in %3x%4")
                    .arg(shown.width()).arg(shown.height()).arg(pane.width()).arg(pane.height());
            return QString();
        };
        QString problem = shownWhole();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        auto unit = [this] { return view()->transform().mapRect(QRectF(0, 0, 1, 1)).width(); };
        // One Plus zooms the view in. After the window grows by 100x50, the scale must be
        // unchanged, which shows that a user's zoom is kept through a resize.
        QTest::keyClick(view(), Qt::Key_Plus);
        const double zoomed = unit();
        dialog->resize(window + QSize(100, 50));
        // Resizing is asynchronous, so the test waits until the new width has taken effect before
        // reading the scale.
        WAIT_FOR_EQUAL(dialog->width(), window.width() + 100);
        QCOMPARE(unit(), zoomed);
        dialog->hide();
        // Hiding and reopening at the original size must fit the drawing again, discarding the
        // earlier zoom.
        dialog->resize(window);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        problem = shownWhole();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Opened at the form's size and then maximized (or made smaller again),
    // the editor that the user has not zoomed shows the drawing whole in
    // the new pane and filling it, not at the old size in a corner.
    void followsTheWindowAfterOpening()
    {
        dialog->hide();
        dialog->resize(665, 542);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        // The view is never zoomed here, so each resize, first larger and then smaller, must refit
        // the drawing.
        for (const QSize window : {QSize(1600, 1000), QSize(700, 560)}) {
            dialog->resize(window);
            WAIT_FOR_EQUAL(dialog->size(), window);
            const QRectF shown = view()->mapFromScene(view()->drawingExtent()).boundingRect();
            const QRectF pane = view()->viewport()->rect();
            const QString where = QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                      .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                      .arg(pane.width()).arg(pane.height());
            // When WL_SHOTS names a directory, a grab of the dialog is saved there as
            // baseline-<width>.png for inspection; otherwise nothing is written.
            if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty())
                dialog->grab().save(QStringLiteral("%1/baseline-%2.png").arg(shots).arg(window.width()));
            QVERIFY2(pane.contains(shown), qPrintable(where));
            QVERIFY2(shown.width() >= 0.8 * pane.width() || shown.height() >= 0.8 * pane.height(), qPrintable(where));
            // Centred: as much room on either side.
            QVERIFY2(std::fabs(shown.center().x() - pane.center().x()) < 0.1 * pane.width() &&
                         std::fabs(shown.center().y() - pane.center().y()) < 0.1 * pane.height(),
                     qPrintable(where));
        }
    }

    void shortHandleLinesAreNotDrawn()
    {
        // The test expects a handle line to be trimmed by 10 units at each end. With node 1 at
        // (20,100), 20 units from the pinned node 0, nothing is left and the endpoints coincide.
        // At 20.5 the endpoints become (10,100) and (10.5,100).
        fEdge* e = view()->edge(0);
        view()->node(1)->setPos(20, 100);
        QCOMPARE(e->sourcePoint, e->destPoint);
        view()->node(1)->setPos(20.5, 100);
        QCOMPARE(e->sourcePoint, QPointF(10, 100));
        QCOMPARE(e->destPoint, QPointF(10.5, 100));
    }

    void cancelRestoresTheDesignExactly()
    {
        // The copy of the record is taken while the dialog is hidden, and the dialog is then shown
        // again before the edits.
        dialog->hide();
        auto saved = std::make_unique<ParaStruct>(*live);
        dialog->show();
        drag(3, view()->node(3)->scenePos() + QPointF(-100, 50));
        drag(1, view()->node(1)->scenePos() + QPointF(30, 40));
        QVERIFY(live->frontControlPoints[3] != saved->frontControlPoints[3]);
        // Cancel must close the dialog and restore the front points, the plan points, the arc
        // length and the per-rib frontY, frontZ and ribAngle values.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(live->frontControlPoints[i], saved->frontControlPoints[i]);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(live->planControlPoints[i], saved->planControlPoints[i]);
        QCOMPARE(live->frontArcLength, saved->frontArcLength);
        for (int r = 0; r < kRibSlots; ++r) {
            QCOMPARE(live->frontY[r], saved->frontY[r]);
            QCOMPARE(live->frontZ[r], saved->frontZ[r]);
            QCOMPARE(live->ribAngle[r], saved->ribAngle[r]);
        }
        // Reopening after Cancel must show the nodes at the restored points.
        dialog->show();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(view()->node(i)->pos(), saved->frontControlPoints[i]);
    }

    // The window's close button and Escape (the drawing has the focus) drop
    // the edit as cancel does.
    void closingTheWindowDropsTheEdit_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close button") << false;
        QTest::newRow("Escape") << true;
    }
    // Both the close button and Escape must restore the tip and the arc length. The
    // geometryChanged revision must not move either, so no change is announced.
    void closingTheWindowDropsTheEdit()
    {
        QFETCH(bool, escape);
        const QPointF found = live->frontControlPoints[3];
        const double arc = live->frontArcLength;
        const unsigned long long revision = live->geometryChanged.revision();
        drag(3, view()->node(3)->scenePos() + QPointF(-60, 40));
        QVERIFY(live->frontControlPoints[3] != found);
        if (escape)
            QTest::keyClick(view(), Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(live->frontControlPoints[3], found);
        QCOMPARE(live->frontArcLength, arc);
        QCOMPARE(live->geometryChanged.revision(), revision);
    }

    // linesOutdated is cleared first, so finding it true after Accept shows that Accept raised it.
    // Accept must also advance the geometryChanged revision.
    void acceptRecomputesAndRaisesTheFlags()
    {
        const unsigned long long revision = live->geometryChanged.revision();
        live->linesOutdated = false;
        drag(2, view()->node(2)->scenePos() + QPointF(20, 20));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("acceptButton")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(live->geometryChanged.revision() != revision);
        QVERIFY(live->linesOutdated);
    }

    // Only the four-cell wing that has a hang height is expected to draw the cyan reference curve.
    void figuresOfTinyOrFlatWings_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<double>("hang");
        QTest::addColumn<bool>("circle");
        QTest::newRow("two cells") << 2 << 7.0 << false;
        QTest::newRow("no hang height") << 34 << 0.0 << false;
        QTest::newRow("four cells") << 4 << 7.0 << true;
    }

    void figuresOfTinyOrFlatWings()
    {
        QFETCH(int, cells);
        QFETCH(double, hang);
        QFETCH(bool, circle);
        // no reference circle for a wing without side cells or a pilot height:
        // drawing the figures must neither divide by zero nor hang
        dialog->hide();
        live = shapefixture::liveWing(cells);
        live->hangHeight = hang;
        dialog->show();
        QImage img(800, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QStringList warnings;
        // The handler lambda cannot capture anything, so it reaches the list through a static
        // pointer. The previous handler is reinstalled right after rendering, so only messages
        // from the render are collected.
        static QStringList* sink;
        sink = &warnings;
        auto old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { *sink << m; });
        view()->scene()->render(&p);
        qInstallMessageHandler(old);
        p.end();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY(std::isfinite(live->flatArea));
        // the cyan reference curve comes with the reference circle
        int cyan = 0;
        // Counts pure cyan pixels in the render. The mask ignores the top byte, so only the colour
        // channels are compared.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                cyan += (img.pixel(x, y) & 0xffffff) == 0x00ffff;
        QCOMPARE(cyan > 0, circle);
    }

    // Painting only draws: figures left stale in the record stay so while
    // the view paints; showing the dialog and moving the base line bring
    // them up to date (the flat area does not depend on the base line).
    void paintingLeavesTheFiguresToTheEdits()
    {
        // The area computed at opening is kept for comparison, and -1 marks both figures as stale.
        const double area = live->flatArea;
        QVERIFY(area > 0);
        live->flatArea = -1;
        live->projectedArea = -1;
        QImage img(400, 400, QImage::Format_RGB32);
        QPainter p(&img);
        view()->scene()->render(&p);
        p.end();
        // Rendering must leave the -1 markers untouched, which shows that painting does not
        // recompute the figures.
        QCOMPARE(live->flatArea, -1.0);
        QCOMPARE(live->projectedArea, -1.0);

        dialog->hide();
        live->flatArea = -1;
        dialog->show();
        // Showing the dialog must recompute the flat area, matching the original within a relative
        // 1e-9.
        QVERIFY(qAbs(live->flatArea - area) < 1e-9 * area);

        live->flatArea = -1;
        live->projectedArea = -1;
        // A base-line drag must recompute both figures. The flat area comes back unchanged, and
        // the projected area must be positive and smaller than it.
        drag(2, view()->node(2)->scenePos() + QPointF(15, 25));
        QVERIFY(qAbs(live->flatArea - area) < 1e-9 * area);
        QVERIFY(live->projectedArea > 0 && live->projectedArea < live->flatArea);
    }

    // The ribs' numbers stand beside their rings, off the arc, the reference
    // circle and curve, and apart: with the base line as the design has it
    // and with its tip pulled out, which lays the arc over the circle.
    void ribNumbersKeepOffTheLines_data()
    {
        QTest::addColumn<QPointF>("tipPull");
        QTest::newRow("as designed") << QPointF(0, 0);
        QTest::newRow("tip pulled out") << QPointF(60, -40);
    }

    void ribNumbersKeepOffTheLines()
    {
        QFETCH(QPointF, tipPull);
        // The tip is pulled by (60,-40) only in the second data row.
        if (!tipPull.isNull())
            drag(3, view()->node(3)->scenePos() + tipPull);
        // The figures are rebuilt from the record, and the arc polyline comes from the view's four
        // arc points, so both reflect any drag.
        const FrontViewFigures f = Front_View_Figures(*live);
        QVERIFY(f.ribs.size() > 10);
        const QPointF* p = view()->arc()->points;
        const QList<QPolygonF> lines{Bezier_FourPoints(p[0], p[1], p[2], p[3]), f.circle, f.reference};
        QList<QSizeF> sizes;
        // The first ten boxes are 7 wide and the rest 14 wide, all 12 high.
        for (int r = 0; r < f.ribs.size(); ++r)
            sizes << QSizeF(r < 10 ? 7 : 14, 12);
        // Rib_Number_Boxes is expected to return one box per rib, with a null box for each rib it
        // could not place.
        const QList<QRectF> boxes = Rib_Number_Boxes(f.ribs, sizes, lines, 5);
        QCOMPARE(boxes.size(), f.ribs.size());
        int placed = 0;
        for (int r = 0; r < boxes.size(); ++r) {
            if (boxes[r].isNull())
                continue;
            ++placed;
            QCOMPARE(boxes[r].size(), sizes[r]);
            for (const QPolygonF& line : lines)
                QVERIFY2(!Polyline_Crosses(line, boxes[r]), qPrintable(QString::number(r)));
            // Each box must also keep clear of a 10x10 square centred on every rib, not only its
            // own.
            for (const QPointF& rib : f.ribs)
                QVERIFY(!boxes[r].intersects(QRectF(rib - QPointF(5, 5), QSizeF(10, 10))));
            // near its own rib
            QVERIFY(QLineF(boxes[r].center(), f.ribs[r]).length() < 30);
        }
        // Ribs 0 and 1 crowd the centre node: every other one is numbered.
        QVERIFY2(placed >= boxes.size() - 2, qPrintable(QString::number(placed)));
        QVERIFY(!Labels_Overlap(boxes));
    }
};

// QTEST_MAIN creates the application and runs each private slot between init and cleanup. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrontView)
#include "tst_frontview.moc"
