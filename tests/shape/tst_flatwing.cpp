/*
 * Drives the flat-shape dialog on a live 34-cell wing from the shape fixture, one new dialog per
 * test. init points the DXF folder at a temporary directory and routes every question, warning and
 * print request through the ScriptedUser callbacks, which record the texts and reply with the
 * answer flag. The mouse and wheel helpers build events and hand them straight to the FlatWing
 * widget, so the widget's state can be read on the next line with no event loop. cleanup destroys
 * the dialog and drops the print hook before the next init builds both again.
 */
#include <QTest>
#include <QSize>
#include <QRectF>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIODevice>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QWheelEvent>

#include <QJsonArray>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QPrinter>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "tests/common/dxfcheck.h"
#include "tests/common/overlap.h"
#include "core/curves.h"
#include "shape/ui/flatwing.h"
#include "tests/shape/shapefixture.h"
#include "tests/common/statewait.h"
#include "core/transf.h"

// The flat-shape editor on a realistic test wing: picking, dragging, wheel,
// keys, sliders, Cancel, and the DXF export with its printout.
class TestFlatWing : public QObject
{
    Q_OBJECT
    std::unique_ptr<FlatWingDialog> dialog;
    // The design the dialog edits; each init replaces it with a fresh fixture wing.
    ParaStruct* live = nullptr;
    // One directory lives as long as the test object, so files stay between tests; init deletes
    // the exported DXF so every test starts without it.
    QTemporaryDir dir;
    // Its hooks are set by lambdas in init, and by some tests in place of those.
    ScriptedUser user;
    // Texts of every question asked, in order, for tests that check the wording.
    QStringList questions;
    bool answer = true;
    // Texts of every warning shown, for the export error tests.
    QStringList warnings;

    // Valid only between init and cleanup, while the dialog exists.
    FlatWing* w() { return dialog->flatWing(); }

    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The local and global positions must agree, so the global one is mapped from the widget.
        QMouseEvent e(type, QPointF(pos), w()->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w(), &e);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, p, b, b); }
    // Moves report no button of their own; the buttons held go in the buttons mask.
    void move(QPoint p, Qt::MouseButtons b = Qt::LeftButton) { send(QEvent::MouseMove, p, Qt::NoButton, b); }
    // After a release no button is held any more.
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    void wheel(int delta)
    {
        // The wheel sits at (200, 200) and turns by a vertical angle delta; 120 is one notch.
        QWheelEvent e(QPointF(200, 200), w()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w(), &e);
    }
    QPoint screenOf(int i)
    {
        // toView maps plan coordinates to widget pixels, and toPoint rounds to the nearest pixel,
        // well inside the ten-pixel pick radius.
        return w()->toView(w()->controlPoints[i]).toPoint();
    }

private slots:
    void init()
    {
        // Each test gets a fresh 34-cell wing, so edits made by one test never reach the next.
        live = shapefixture::liveWing(34);
        live->projectName = QStringLiteral("alpha");
        GetGlobClass()->dxfDir = dir.path();
        // The export tests check whether this file exists, so no earlier test may leave it behind.
        QFile::remove(dir.filePath(QStringLiteral("flatwingshape.dxf")));
        questions.clear();
        warnings.clear();
        answer = true;
        user.onQuestion = [this](const QString& text, const QString&) {
            questions << text;
            return answer;
        };
        user.onWarning = [this](const QString&, const QString& text) { warnings << text; };
        // By default the print dialog is declined, so tests that click print write no output
        // unless they set their own hook.
        user.onPrint = [](QPrinter*) { return false; };
        dialog = std::make_unique<FlatWingDialog>();
        dialog->resize(1400, 1000);
        dialog->show();
        // Zoom, offset and fitted view are computed only once the window is shown at its size, and
        // the tests read them at once.
        WAIT_FOR_EXPOSED(dialog.get());
    }

    void cleanup()
    {
        // The dialog goes first because w() and the print hooks refer to it.
        dialog.reset();
        // The export test's hook captures locals by reference that are gone once that test
        // returns.
        user.onPrint = nullptr;
    }

    // The view draws the plan with point 4 at its origin; the design keeps
    // the points where they are (moved there, the whole wing would move by
    // a distance of the screen's size).
    void showLeavesThePlanWhereItIs()
    {
        // Show set the view up exactly once.
        QCOMPARE(w()->setupCount(), 1);
        // A freshly built wing is the reference for the points as the design had them before the
        // show.
        const std::unique_ptr<ParaStruct> built = fixture::makeWing(34);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(live->planControlPoints[i], built->planControlPoints[i]);
        QCOMPARE(w()->controlPoints[4], live->planControlPoints[4]);
        // The rib spin box starts at rib 0.
        QCOMPARE(dialog->currentRib(), 0);
    }

    void pressPicksTheFirstPointWithinTenPixels()
    {
        // Eight points spaced 100 apart on the x axis; point 2 is moved to 108, within ten of
        // point 1's test position as well.
        QPointF pts[8];
        for (int i = 0; i < 8; ++i)
            pts[i] = QPointF(100 * i, 0);
        pts[2] = QPointF(108, 0);
        // At (104, 0) points 1 and 2 both lie 4 away; the first in index order wins.
        QCOMPARE(set_selected_button(QPoint(104, 0), 1.0, QPointF(), pts), 1);
        QCOMPARE(set_selected_button(QPoint(300, 9), 1.0, QPointF(), pts), 3);
        // At a distance of exactly 10 nothing is picked, so the radius is strictly below ten.
        QCOMPARE(set_selected_button(QPoint(300, 10), 1.0, QPointF(), pts), -1);
        // At zoom 2 with offset (50, 0), point 3 at x 300 lands on 2 * 300 + 50 = 650.
        QCOMPARE(set_selected_button(QPoint(650, 0), 2.0, QPointF(50, 0), pts), 3);

        press(screenOf(5));
        QCOMPARE(w()->selected(), 5);
        release(screenOf(5));
        // A press near the corner, far from every point, clears the selection.
        press(QPoint(5, 5));
        QCOMPARE(w()->selected(), -1);
    }

    void dragRules_data()
    {
        // Which axes each point may move along; point 4 is fixed on both because the view's origin
        // sits on it.
        QTest::addColumn<int>("point");
        QTest::addColumn<bool>("xMoves");
        QTest::addColumn<bool>("yMoves");
        QTest::newRow("leading-edge centre") << 0 << false << true;
        QTest::newRow("control point") << 1 << true << true;
        QTest::newRow("leading-edge tip") << 3 << false << true;
        QTest::newRow("trailing-edge centre") << 4 << false << false;
        QTest::newRow("trailing-edge control") << 6 << true << true;
        QTest::newRow("trailing-edge tip") << 7 << false << true;
    }

    void dragRules()
    {
        QFETCH(int, point);
        QFETCH(bool, xMoves);
        QFETCH(bool, yMoves);
        const QPointF before = w()->controlPoints[point];
        const QPoint start = screenOf(point);
        press(start);
        QCOMPARE(w()->selected(), point);
        // only every third move is handled, with the whole delta
        move(start + QPoint(3, 2));
        move(start + QPoint(6, 4));
        // Two moves have been ignored so far, so the point has not moved.
        QCOMPARE(w()->controlPoints[point], before);
        move(start + QPoint(9, 6));
        release(start + QPoint(9, 6));
        const QPointF after = w()->controlPoints[point];
        // The 9 by 6 pixel delta reaches the point as it is, not divided by the zoom.
        QCOMPARE(after.x(), before.x() + (xMoves ? 9 : 0));
        QCOMPARE(after.y(), before.y() + (yMoves ? 6 : 0));
        // the next paint stores the points into the design
        w()->repaint();
        QCOMPARE(live->planControlPoints[point], after);
    }

    void dragOffAllPointsMovesNothing()
    {
        // Snapshot of all eight points, to compare after the drag.
        QPointF before[8];
        std::copy(w()->controlPoints, w()->controlPoints + 8, before);
        // (3, 3) lies far from every point, so the press selects nothing and no move may act.
        press(QPoint(3, 3));
        for (int k = 1; k <= 6; ++k)
            move(QPoint(3 + 10 * k, 3));
        release(QPoint(63, 3));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w()->controlPoints[i], before[i]);
    }

    // At the form's size and at the screen's the plan, its labels and the
    // block of figures ("FLAT area" first) show whole below the header
    // lines and fill the view (not 60 % of a maximized window); the right
    // button fits it again after zoom and pan.
    void planFitsTheView()
    {
        // The last size is the one init used, so the fitted zoom read after the loop belongs to
        // 1400 by 1000.
        for (const QSize size : {QSize(844, 608), QSize(1600, 1000), QSize(1400, 1000)}) {
            dialog->resize(size);
            QCoreApplication::processEvents();
            const QRectF drawing = w()->drawingExtent();
            QVERIFY(!drawing.isEmpty());
            const QRectF shown = w()->toView(drawing);
            // The 59-pixel top margin keeps the drawing clear of the header lines.
            QVERIFY2(QRectF(w()->rect()).adjusted(7, 59, -7, -7).contains(shown),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                    .arg(w()->width()).arg(w()->height())));
            const QRectF area = QRectF(w()->rect()).adjusted(8, 60, -8, -8);
            // Either width or height above 95 % of the free area will do, since the plan keeps its
            // aspect ratio.
            QVERIFY2(shown.width() > 0.95 * area.width() || shown.height() > 0.95 * area.height(),
                     qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                    .arg(shown.width()).arg(shown.height()).arg(area.width()).arg(area.height())));
        }
        const double fitted = w()->zoom();
        const QPointF at = w()->offset();
        // Four notches out, then a middle-button pan: both zoom and offset now differ from the
        // fitted view.
        wheel(-480);
        press(QPoint(300, 300), Qt::MiddleButton);
        for (int k = 1; k <= 3; ++k)
            move(QPoint(300, 300 + 10 * k), Qt::MiddleButton);
        release(QPoint(300, 330), Qt::MiddleButton);
        QVERIFY(w()->zoom() < fitted);
        press(QPoint(10, 10), Qt::RightButton);
        release(QPoint(10, 10), Qt::RightButton);
        // The right click restores the fitted values exactly, not just roughly.
        QCOMPARE(w()->zoom(), fitted);
        QCOMPARE(w()->offset(), at);
    }

    // The ribs' numbers, the cells' widths and the chords stand apart: none
    // touches another (the number 10 touched the width 34.55 below it),
    // none lies under a control point or its number (rib 14's chord did),
    // each number stays under its rib and each width between its ribs.
    void ribFiguresStandApart()
    {
        const QList<PlanFigure> figures = w()->ribFigures();
        const int ribs = live->lastRib - std::max(live->firstRib, 0) + 1;
        // Numbers and cell widths one per cell, chords one per rib; with first rib 0 and last rib
        // 17 there are 18 ribs, giving 17 + 17 + 18 = 52 figures.
        QCOMPARE(figures.size(), (ribs - 1) + (ribs - 1) + ribs);
        QList<QRectF> points;
        // A 20 by 20 square around each control point stands for the point and its number.
        for (const QPointF& p : w()->controlPoints)
            points << QRectF(p.x() - 10, p.y() - 10, 20, 20);
        for (int i = 0; i < figures.size(); ++i) {
            const PlanFigure& f = figures[i];
            QVERIFY2(!f.box.isNull(), qPrintable(f.text));
            for (int o = 0; o < i; ++o)
                QVERIFY2(!f.box.adjusted(-1, -1, 1, 1).intersects(figures[o].box),
                         qPrintable(f.text + " touches " + figures[o].text));
            for (const QRectF& p : points)
                QVERIFY2(!f.box.intersects(p), qPrintable(f.text + " under a control point"));
        }
        // Numbers first, one a rib from rib 1, centred under it; then the
        // widths, each between the ribs of its cell.
        for (int k = 0; k < ribs - 1; ++k) {
            // Rib 0, when present, gets no number, so numbers start at rib 1 or at the first rib
            // if that is higher.
            const int r = std::max(live->firstRib, 1) + k;
            QCOMPARE(figures[k].text, QString::number(r));
            QVERIFY(std::fabs(figures[k].box.center().x() - live->ribSpanPos[r]) < 1.0);
            // A number's box starts at or beyond its rib's trailing edge.
            QVERIFY(figures[k].box.top() >= live->trailingEdgeX[r]);
            const PlanFigure& cell = figures[ribs - 1 + k];
            // Cells count from rib 0, or from the first rib when that is higher.
            const int c = std::max(live->firstRib, 0) + k;
            QVERIFY(cell.box.center().x() > live->ribSpanPos[c] && cell.box.center().x() < live->ribSpanPos[c + 1]);
        }
        // Pictures to look at, when asked for.
        if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty())
            for (const QSize size : {QSize(844, 608), QSize(1600, 1000)}) {
                dialog->resize(size);
                QCoreApplication::processEvents();
                // Written only when WL_SHOTS names a folder; they are not checked.
                dialog->grab().save(QStringLiteral("%1/flatshape-%2.png").arg(shots).arg(size.width()));
            }
    }

    // The wing's figures stand off the plan: no rib, no edge of the plan
    // and no row of line attachments runs through them, and they show
    // whole in the view, at the form's size and larger.
    void figuresStandOffThePlan()
    {
        for (const QSize size : {QSize(844, 608), QSize(1600, 1000)}) {
            dialog->resize(size);
            QCoreApplication::processEvents();
            const QRectF block = w()->summaryBlock();
            QVERIFY(!block.isEmpty());
            // The edges are drawn from the same control points the widget holds, as two four-point
            // Bezier curves.
            const QPointF* P = w()->controlPoints;
            QList<QPolygonF> drawn = {Bezier_FourPoints(P[0], P[1], P[2], P[3]),
                                      Bezier_FourPoints(P[4], P[5], P[6], P[7])};
            for (int r = live->firstRib; r <= live->lastRib; ++r)
                drawn << QPolygonF({QPointF(live->ribSpanPos[r], live->leadingEdgeX[r]),
                                    QPointF(live->ribSpanPos[r], live->trailingEdgeX[r])});
            for (const QPolygonF& line : drawn)
                QVERIFY2(!Polyline_Crosses(line, block), qPrintable(QString::number(line.first().x())));
            // Below the trailing edge stand the ribs' numbers and cell
            // widths: the figures keep three lines of them free.
            for (int r = live->firstRib; r <= live->lastRib; ++r)
                QVERIFY(block.top() > live->trailingEdgeX[r] + 3 * 13);
            const QRectF shown = w()->toView(block);
            // The block shows whole in the widget, in view pixels.
            QVERIFY(QRectF(w()->rect()).contains(shown));
        }
    }

    void wheelKeysAndRightButton()
    {
        const double fitted = w()->zoom();
        const QPointF fittedPan = w()->offset();
        for (int k = 0; k < 30; ++k)
            wheel(120);
        // Thirty notches in stop at a zoom of 2.0 and sixty out stop at 0.25.
        QCOMPARE(w()->zoom(), 2.0);
        for (int k = 0; k < 60; ++k)
            wheel(-120);
        QCOMPARE(w()->zoom(), 0.25);
        wheel(120);
        // From 0.25, one notch multiplies by the cube root of 2, so three notches double the zoom.
        QVERIFY(qAbs(w()->zoom() - 0.25 * std::cbrt(2.0)) < 1e-12);

        // a middle-button drag pans by the pointer's way
        const QPointF beforeDrag = w()->offset();
        press(QPoint(300, 300), Qt::MiddleButton);
        for (int k = 1; k <= 3; ++k)
            move(QPoint(300 + 5 * k, 300 + 10 * k), Qt::MiddleButton);
        release(QPoint(315, 330), Qt::MiddleButton);
        // Three moves of (5, 10) each: the offset follows the pointer's whole path of (15, 30).
        QCOMPARE(w()->offset(), beforeDrag + QPointF(15, 30));

        // the right button resets zoom and pan to the fitted view
        press(QPoint(10, 10), Qt::RightButton);
        release(QPoint(10, 10), Qt::RightButton);
        QCOMPARE(w()->zoom(), fitted);
        QCOMPARE(w()->offset(), fittedPan);

        const QPointF p2 = w()->controlPoints[2];
        // Press and release select point 2 for the keys without moving it.
        press(screenOf(2));
        release(screenOf(2));
        QTest::keyClick(w(), Qt::Key_Left);
        QTest::keyClick(w(), Qt::Key_Down);
        QTest::keyClick(w(), Qt::Key_Down);
        // Each arrow key moves the selected point one unit; y grows downward, so two Down presses
        // add 2.
        QCOMPARE(w()->controlPoints[2], p2 + QPointF(-1, 2));
        const QPointF p4 = w()->controlPoints[4];
        press(screenOf(4));
        release(screenOf(4));
        QTest::keyClick(w(), Qt::Key_Up);
        // Point 4 is fixed, so keys do not move it either.
        QCOMPARE(w()->controlPoints[4], p4);
    }

    void offsetSliderActsOnInnerRibsOnly()
    {
        // The parts are looked up by object name; a renamed widget gives a null pointer here.
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("ribspinBox"));
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("ribshiftSlider"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("ribshiftlabel"));
        QCOMPARE(spin->maximum(), live->lastRib);
        const int last = live->lastRib;
        // The centre ribs 0 and 1 and the tip rib refuse an offset: it stays 0 and the label shows
        // 0.
        for (int rib : {0, 1, last}) {
            spin->setValue(rib);
            // Invoking the signal stands in for a user drag; the slider's value itself is not set.
            QMetaObject::invokeMethod(slider, "sliderMoved", Q_ARG(int, 40));
            QCOMPARE(live->ribShift[rib], 0.0);
            QCOMPARE(label->text(), QStringLiteral("0"));
        }
        spin->setValue(5);
        QMetaObject::invokeMethod(slider, "sliderMoved", Q_ARG(int, -30));
        // An inner rib takes the value as it is, -30 stored and shown.
        QCOMPARE(live->ribShift[5], -30.0);
        QCOMPARE(label->text(), QStringLiteral("-30"));
    }

    void resetAskedAndCancelled()
    {
        auto* cells = dialog->findChild<QSlider*>(QStringLiteral("cellwidthSlider"));
        cells->setValue(40);
        // The slider writes the step into the design at once, not only at OK.
        QCOMPARE(live->cellWidthStep, 40);
        answer = false;
        // Declined, the reset leaves both the design and the slider at 40.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("resetButton")), Qt::LeftButton);
        QCOMPARE(questions, QStringList{QStringLiteral("resetting value")});
        QCOMPARE(live->cellWidthStep, 40);
        QCOMPARE(cells->value(), 40);
        answer = true;
        // Accepted, it sets both back to 0.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("resetButton")), Qt::LeftButton);
        QCOMPARE(live->cellWidthStep, 0);
        QCOMPARE(cells->value(), 0);
    }

    void cancelRestoresTheDesignAsBeforeTheShow()
    {
        // The copy is taken while the dialog is hidden, so it holds the design as the next show
        // finds it.
        dialog->hide();
        auto saved = std::make_unique<ParaStruct>(*live);
        dialog->show();
        // edits: a point, the cell widths and a rib offset
        const QPoint start = screenOf(1);
        press(start);
        for (int k = 1; k <= 3; ++k)
            move(start + QPoint(0, 10 * k));
        release(start + QPoint(0, 30));
        // The dragged point reaches the design only when painted.
        w()->repaint();
        dialog->findChild<QSlider*>(QStringLiteral("cellwidthSlider"))->setValue(55);
        dialog->findChild<QSpinBox*>(QStringLiteral("ribspinBox"))->setValue(4);
        QMetaObject::invokeMethod(dialog->findChild<QSlider*>(QStringLiteral("ribshiftSlider")), "sliderMoved",
                                  Q_ARG(int, 25));
        // The offset must really land, otherwise the restore check below proves nothing.
        QVERIFY(live->ribShift[4] != 0.0);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(live->planControlPoints[i], saved->planControlPoints[i]);
        QCOMPARE(live->cellWidthStep, saved->cellWidthStep);
        for (int r = 0; r < kRibSlots; ++r)
            QCOMPARE(live->ribShift[r], saved->ribShift[r]);
        // Rib positions follow from the cell widths, so they come back as well.
        QCOMPARE(live->ribSpanPos[3], saved->ribSpanPos[3]);
    }

    void closingTheWindowRestoresToo()
    {
        dialog->hide();
        const QPointF p6 = live->planControlPoints[6];
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        // The value seen after the show, to prove that the drag changed the design.
        const QPointF shown6 = live->planControlPoints[6];
        const QPoint start = screenOf(6);
        press(start);
        QCOMPARE(w()->selected(), 6);
        for (int k = 1; k <= 3; ++k)
            move(start + QPoint(5 * k, 5 * k));
        release(start);
        w()->grab(); // a paint stores the points
        QVERIFY(live->planControlPoints[6] != shown6);
        dialog->close();
        // Closing the window restores the value from before the show, as Cancel does.
        QCOMPARE(live->planControlPoints[6], p6);
    }

    // OK after a change recomputes and raises the flags; OK without one
    // commits nothing.
    void okRecomputesAndRaisesTheFlags_data()
    {
        // Only a real edit counts: OK with none leaves the revision and the flag untouched.
        QTest::addColumn<bool>("changed");
        QTest::newRow("a cell width step") << true;
        QTest::newRow("nothing") << false;
    }
    void okRecomputesAndRaisesTheFlags()
    {
        QFETCH(bool, changed);
        live->linesOutdated = false;
        const unsigned long long revision = live->geometryChanged.revision();
        if (changed)
            dialog->findChild<QSlider*>("cellwidthSlider")->setValue(live->cellWidthStep + 7);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // The flag is lowered first, so its value here comes from OK alone.
        QCOMPARE(live->linesOutdated, changed);
        QCOMPARE(live->geometryChanged.revision() != revision, changed);
    }

    void dxfExportWritesTheFlatShape()
    {
        bool chordGraphWhilePrinting = true;
        QString pdf = dir.filePath(QStringLiteral("flat.pdf"));
        user.onPrint = [&](QPrinter* printer) {
            // Read at print time, to check that the chord graph is hidden in the printout.
            chordGraphWhilePrinting = w()->showChordGraph;
            printer->setOutputFormat(QPrinter::PdfFormat);
            // The printout goes to a PDF file in the temporary folder, then is read back.
            printer->setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("printButton")), Qt::LeftButton);
        // The print button asks this question first; with answer true the DXF is written as well.
        QCOMPARE(questions, QStringList{QStringLiteral(" Export to DXF ?")});
        QVERIFY(warnings.isEmpty());
        QVERIFY(!chordGraphWhilePrinting);
        // Once printing is over, the chord graph shows again.
        QVERIFY(w()->showChordGraph);
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // A PDF file starts with these four bytes.
        QVERIFY(printed.read(4) == "%PDF");

        const QString path = dir.filePath(QStringLiteral("flatwingshape.dxf"));
        // ezdxf reads the file back and reports it as JSON: an ok flag, an error text, audit
        // counts, texts and lines.
        const QJsonObject r = ReadDxfWithEzdxf(path);
        QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("error")).toString()));
        QCOMPARE(r.value(QStringLiteral("audit_errors")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("audit_fixes")).toInt(), 0);

        // header strings at point size 60, rib numbers at 30
        QStringList header;
        for (const QJsonValue& v : r.value(QStringLiteral("texts")).toArray()) {
            const QJsonArray t = v.toArray();
            const bool head = t.at(0).toString() == QLatin1String("head_text");
            // Each text entry holds the layer at 0, the string at 1 and the height at 4.
            QCOMPARE(t.at(4).toDouble(), head ? 60.0 : 30.0);
            if (head)
                header << t.at(1).toString();
        }
        // Eight header strings; the odd ones hold the figures checked here, each to two decimals.
        QCOMPARE(header.size(), 8);
        QCOMPARE(header.at(0), QStringLiteral("Flat area [m2]: %1 ").arg(live->flatArea, 5, 'f', 2));
        QCOMPARE(header.at(1), QStringLiteral("Flat aspect ratio: %1 ").arg(live->flatAspectRatio, 4, 'f', 2));
        QCOMPARE(header.at(3), QStringLiteral("proj.  aspect ratio: %1 ").arg(live->projectedAspectRatio, 4, 'f', 2));
        QCOMPARE(header.at(5), QStringLiteral("Total span [m]: %1").arg(live->span, 4, 'f', 2));
        QCOMPARE(header.at(7), QStringLiteral("Aver. wing depth [m]: %1").arg(live->meanChord, 4, 'f', 2));

        // the leading and trailing edge lie on the planform's curves (0.1 mm)
        const double s = live->dxfScale;
        QVERIFY(s > 0);
        const QPointF* P = live->planControlPoints;
        const QPolygonF le = Bezier_FourPoints(P[0], P[1], P[2], P[3]);
        const QPolygonF te = Bezier_FourPoints(P[4], P[5], P[6], P[7]);
        // Nearest distance to the polyline: each segment's projection parameter is clamped to [0,
        // 1], and a zero-length segment uses its start.
        auto distance = [](const QPolygonF& curve, QPointF q) {
            double best = 1e30;
            for (int i = 0; i + 1 < curve.size(); ++i) {
                const QPointF a = curve.at(i), b = curve.at(i + 1);
                const QPointF ab = b - a;
                const double len2 = QPointF::dotProduct(ab, ab);
                const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
                best = std::min(best, Dist2(q, a + t * ab));
            }
            return best;
        };
        int edgePoints = 0;
        for (const QJsonValue& v : r.value(QStringLiteral("lines")).toArray()) {
            const QJsonArray l = v.toArray();
            const QString layer = l.at(0).toString();
            if (layer != QLatin1String("Uy") && layer != QLatin1String("Dy"))
                continue;
            for (int end : {2, 5}) {
                // Line entries hold the layer at 0 and the two ends at 2-3 and 5-6; dividing by
                // the scale and flipping about 500 maps them back onto the plan.
                const QPointF q(l.at(end).toDouble() / s, 500 - l.at(end + 1).toDouble() / s);
                // Layer Uy is checked against the leading edge, Dy against the trailing edge.
                const double mm = s * distance(layer == QLatin1String("Uy") ? le : te, q);
                QVERIFY2(mm < 0.1, qPrintable(QStringLiteral("%1 %2 mm").arg(layer).arg(mm)));
                ++edgePoints;
            }
        }
        // One line per edge and cell, two ends each: with ribs 0 to 17 that makes 4 * 17 = 68 end
        // points.
        QCOMPARE(edgePoints, 4 * live->lastRib - 4 * live->firstRib);
    }

    void declinedExportPrintsWithoutWriting()
    {
        // The export is declined, yet the print dialog is still offered.
        answer = false;
        bool printed = false;
        user.onPrint = [&](QPrinter*) {
            printed = true;
            return false;
        };
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("printButton")), Qt::LeftButton);
        QVERIFY(printed);
        // A declined export leaves no DXF in the folder.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("flatwingshape.dxf"))));
    }

    void exportWithoutProjectIsReported()
    {
        // With no DXF folder the export stops at one warning and writes nothing at the filesystem
        // root.
        GetGlobClass()->dxfDir.clear();
        w()->FlatWingShape_DXF();
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QLatin1String("No project is open")));
        QVERIFY(!QFile::exists(QStringLiteral("/flatwingshape.dxf")));

        // A folder that does not exist: the warning names the full path it tried.
        GetGlobClass()->dxfDir = dir.filePath(QStringLiteral("gone"));
        w()->FlatWingShape_DXF();
        QCOMPARE(warnings.size(), 2);
        QVERIFY(warnings.last().contains(QLatin1String("gone/flatwingshape.dxf")));
    }
};

QTEST_MAIN(TestFlatWing)
#include "tst_flatwing.moc"
