#include <QTest>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>

#include "core/airfoil.h"
#include "core/filesave.h"
#include "core/chartlabels.h"
#include "apps/splinora/editspline.h"
#include "apps/splinora/foilroutines.h"
#include "apps/splinora/mainwindow.h"
#include "widgets/screenroom.h"
#include "tests/common/paintcounter.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/damagedairfoils.h"
#include "tests/common/statewait.h"
#include "tests/common/xfoilrun.h"
#include "tests/common/scripteduser.h"
#include "tests/common/askedairfoil.h"
#include "tests/common/typednumbers.h"

using namespace splinora;

namespace {

// Symmetric 12 % airfoil with its maximum at 30 %, from the trailing edge
// over the upper side and back, written as a plain coordinate file.
void writeBackgroundFoil(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    out << "TEST12 generated section\n";
    for (int i = 0; i <= 60; ++i) {
        const double t = M_PI * i / 60.0;
        const double x = 0.5 * (1 + std::cos(t));
        const double y = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x
                                + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
        out << QString::number(x, 'f', 6) << " " << QString::number(y, 'f', 6) << "\n";
    }
    for (int i = 59; i >= 0; --i) {
        const double t = M_PI * i / 60.0;
        const double x = 0.5 * (1 + std::cos(t));
        const double y = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x
                                + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
        out << QString::number(x, 'f', 6) << " " << QString::number(-y, 'f', 6) << "\n";
    }
}

// The curve of a spline as the editor samples it (t from 0.001 in steps of
// 0.001 added up, below 1), in the spline's own frame, by Cox-de Boor
// written out here: each point the basis-weighted sum of the control points
// over the sum of the weights (the knot vector is not clamped).
double basis(const double* knot, int i, int d, double t)
{
    if (d == 0)
        return knot[i] <= t && t < knot[i + 1] ? 1.0 : 0.0;
    double v = 0;
    if (knot[i + d] > knot[i])
        v += (t - knot[i]) / (knot[i + d] - knot[i]) * basis(knot, i, d - 1, t);
    if (knot[i + d + 1] > knot[i + 1])
        v += (knot[i + d + 1] - t) / (knot[i + d + 1] - knot[i + 1]) * basis(knot, i + 1, d - 1, t);
    return v;
}
QPolygonF curveOf(const SplineFoil& s)
{
    QPolygonF curve;
    for (double t = 0.001; t < 1.0; t += 0.001) {
        QPointF sum;
        double weight = 0;
        for (int i = 0; i < s.num_pnt; ++i) {
            const double b = basis(s.b_knots, i, s.degree, t);
            sum += b * s.CP[i];
            weight += b;
        }
        curve << (weight > 0 ? sum / weight : QPointF());
    }
    return curve;
}
double extentOf(const QPolygonF& curve)
{
    double lo = 1e300, hi = -1e300;
    for (const QPointF& q : curve) {
        lo = std::min(lo, q.x());
        hi = std::max(hi, q.x());
    }
    return hi - lo;
}
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
SplineFoil splineIn(const QString& path)
{
    SplineFoil s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !Read_Spline_Device(&f, &s))
        s.num_pnt = -1;
    return s;
}

} // namespace

class TestEditorGui : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir home;
    ScriptedUser user;

    // The file chooser of the next command answers with path.
    void chooseFile(const QString& path) { user.chooseFile(path); }
    // The file chooser of the next command is cancelled; *seenDir gets the
    // folder it was to start in.
    void cancelDialog(QString* seenDir)
    {
        user.onOpenFile = [seenDir](const QString&, const QString& dir, const QString&) {
            *seenDir = QDir(dir).absolutePath();
            return QString();
        };
    }
    QString airfoils;
    MainWindow* win = nullptr;
    EditSpline* area = nullptr;
    ParaStruct* p = nullptr;

    // Control point i in airfoil coordinates (the spline is in chords, y
    // down), on the area's drawing, and on the screen.
    QPointF foilOf(int i) const
    {
        const QPointF cp = p->spline.CP[i];
        return QPointF(cp.x(), -cp.y());
    }
    QPointF drawnOf(int i) const
    {
        const QPointF cp = p->spline.CP[i];
        const EditSpline::ChartFrame f = area->Frame();
        return QPointF(f.xc + cp.x() * f.L_T, f.yc + cp.y() * f.L_T);
    }
    QPoint screenOf(int i) const
    {
        return area->toView(drawnOf(i)).toPoint();
    }
    // A point of the screen in the spline's chords, through the view's zoom
    // and pan and the chord laid out on the drawing.
    QPointF chordsOf(QPointF screen) const
    {
        const QPointF drawn = (screen - area->offset()) / area->zoom();
        const EditSpline::ChartFrame f = area->Frame();
        return QPointF((drawn.x() - f.xc) / f.L_T, (drawn.y() - f.yc) / f.L_T);
    }
    // Every edit ends with the spline settled on the chord: turned into
    // itself by a scaling about the trailing edge (1, 0). The factor of
    // that scaling from point `from` (as before the settling) to where it
    // is now, and whether every point of before took the same.
    bool settledFrom(const QList<QPointF>& before, double* factor) const
    {
        const QPointF te(1, 0);
        int far = 0;
        for (int i = 1; i < before.size(); ++i)
            if (QLineF(before[i], te).length() > QLineF(before[far], te).length())
                far = i;
        const double f = QLineF(p->spline.CP[far], te).length() / QLineF(before[far], te).length();
        *factor = f;
        for (int i = 0; i < before.size(); ++i)
            if (QLineF(p->spline.CP[i], te + f * (before[i] - te)).length() > 1e-9)
                return false;
        return true;
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent ev(type, QPointF(pos), area->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &ev);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button)
    {
        mouse(QEvent::MouseButtonPress, from, button, button);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    void wheel(int notches, QPointF at = QPointF(100, 100))
    {
        QWheelEvent ev(at, area->mapToGlobal(at), QPoint(),
                       QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &ev);
    }
    void select(int i)
    {
        mouse(QEvent::MouseButtonPress, screenOf(i), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, screenOf(i), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(area->pnt_selected, i);
    }
    void startSpline()
    {
        area->Reset_view();
        win->symetriclButton->click();
        area->repaint();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        airfoils = home.path() + "/Desktop/WL9work/Airfoils";
        QVERIFY(QDir().mkpath(airfoils));
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        win = new MainWindow(nullptr);
        win->showMaximized();
        WAIT_FOR_EXPOSED(win);
        area = win->spline_widget;
        p = GetDataStruct();
    }
    void cleanupTestCase()
    {
        delete win;
    }

    void startsEmpty()
    {
        QVERIFY(win->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(win->isMaximized());
        QCOMPARE(win->windowTitle(), QString("Splinora"));
        QCOMPARE(p->spline.num_pnt, 0);
        QVERIFY(win->tableEdit->toPlainText().isEmpty());
        QCOMPARE(win->O1Edit->text(), QString("0.00"));
        QCOMPARE(win->O2Edit->text(), QString("0.00"));
        const EditSpline::ChartFrame f = area->Frame();
        QCOMPARE(area->rect(), f.rect);
        QCOMPARE(f.xc, int(f.wr * 0.1));
        QCOMPARE(f.L_T, f.wr - 2 * f.xc);
    }

    void symmetricStartingSpline()
    {
        startSpline();
        QCOMPARE(p->spline.num_pnt, 10);
        QCOMPARE(p->spline.num_knt, 13);
        const double tol = 2e-3;
        QVERIFY(QLineF(foilOf(0), QPointF(1, 0)).length() < 1e-6);
        QVERIFY(QLineF(foilOf(9), QPointF(1, 0)).length() < tol);
        QVERIFY(QLineF(foilOf(4), QPointF(0, -0.01)).length() < tol);
        QVERIFY(QLineF(foilOf(5), QPointF(0, 0.01)).length() < tol);
        QCOMPARE(p->workAirfoil.size(), 999);
    }

    void dragFollowsTheMouse()
    {
        startSpline();
        const QPointF before = drawnOf(2);
        const QPoint to = screenOf(2) + QPoint(6, 20);
        drag(screenOf(2), to, Qt::LeftButton);
        QVERIFY(QLineF(drawnOf(2), QPointF(to)).length() < 1e-6);
        QVERIFY(QLineF(drawnOf(2), before).length() > 15);

        // Zoomed 2x and panned: the point lands under the mouse.
        wheel(3);
        QVERIFY(std::fabs(area->zoom() - 2.0) < 1e-9);
        const QPointF panned = area->offset();
        const QPoint start(200, 200);
        drag(start, start + QPoint(-150, -90), Qt::MiddleButton);
        QCOMPARE(area->offset(), panned + QPointF(-150, -90));
        const QPoint s = screenOf(2);
        drag(s, s + QPoint(10, 30), Qt::LeftButton);
        QVERIFY(QLineF(drawnOf(2), (QPointF(s + QPoint(10, 30)) - area->offset()) / 2.0).length() < 1e-6);
        QCOMPARE(p->spline.num_pnt, 10);
    }

    void endPointsCannotBeSelected()
    {
        startSpline();
        mouse(QEvent::MouseButtonPress, screenOf(9) + QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, screenOf(9), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(area->pnt_selected, -1);
        select(3);
        mouse(QEvent::MouseButtonPress, screenOf(3) + QPoint(9, 0), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, screenOf(3) + QPoint(9, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(area->pnt_selected, -1);
    }

    void zoomAndPan()
    {
        startSpline();
        // A notch zooms by the cube root of two about the pointer: the
        // control point under it stays there, where the chart draws it.
        const QPointF pointer = area->toView(drawnOf(3));
        wheel(1, pointer);
        QVERIFY(std::fabs(area->zoom() - std::cbrt(2.0)) < 1e-9);
        QVERIFY(QLineF(area->toView(drawnOf(3)), pointer).length() < 1e-9);
        QCOMPARE(area->pnt_selected, -1);
        select(3);
        wheel(2);
        QVERIFY(std::fabs(area->zoom() - 2.0) < 1e-9);
        wheel(100);
        QCOMPARE(area->zoom(), 4.0);
        wheel(-300);
        QCOMPARE(area->zoom(), 0.5);
        const QPointF before = area->offset();
        drag(QPoint(300, 300), QPoint(340, 280), Qt::MiddleButton);
        QCOMPARE(area->offset(), before + QPointF(40, -20));
        // Double click restores the view.
        mouse(QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(area->zoom(), 1.0);
        QCOMPARE(area->offset(), QPointF(0, 0));
    }

    void appendAndInsertWhereClicked()
    {
        startSpline();
        wheel(3);
        drag(QPoint(400, 400), QPoint(300, 350), Qt::MiddleButton);
        const QPointF pan = area->offset();
        const double f = area->zoom();

        QCOMPARE(area->offset(), pan);
        QCOMPARE(area->zoom(), f);

        // Append with nothing selected: under the mouse, even zoomed and
        // panned, then settled with the rest.
        const QPoint click(500, 420);
        QList<QPointF> before(p->spline.CP, p->spline.CP + 10);
        before << chordsOf(QPointF(click));
        area->Action_From_Menu(click, 2);
        QCOMPARE(p->spline.num_pnt, 11);
        QCOMPARE(p->spline.num_knt, 14);
        double factor = 0;
        QVERIFY(settledFrom(before, &factor));

        // Insert after point 3: midway between the click and point 4.
        select(3);
        const QPoint at = screenOf(3) + QPoint(40, -30);
        mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        before = QList<QPointF>(p->spline.CP, p->spline.CP + 11);
        before.insert(4, 0.5 * (chordsOf(QPointF(at)) + before[4]));
        area->Action_From_Menu(at, 3);
        QCOMPARE(p->spline.num_pnt, 12);
        QVERIFY(settledFrom(before, &factor));
        QCOMPARE(area->pnt_selected, 3);

        // Append does nothing while a point other than the first is selected.
        area->Action_From_Menu(click, 2);
        QCOMPARE(p->spline.num_pnt, 12);
    }

    void capacityOfThirtyPoints()
    {
        startSpline();
        for (int i = 0; i < 25; ++i)
            area->Action_From_Menu(QPoint(300 + i, 300), 2);
        QCOMPARE(p->spline.num_pnt, MAXNUMPOINTS);
        area->repaint();
        select(5);
        area->Action_From_Menu(QPoint(350, 350), 3);
        area->pnt_selected = -1;
        area->Action_From_Menu(QPoint(350, 350), 2);
        QCOMPARE(p->spline.num_pnt, MAXNUMPOINTS);
        QCOMPARE(p->spline.num_knt, MAXNUMPOINTS + 3);

        // The menu offers neither command at the capacity.
        select(5);
        QStringList enabled;
        user.onMenu = [&enabled](const QList<QAction*>& actions) -> QAction* {
            for (QAction* a : actions)
                if (a->isEnabled())
                    enabled << a->text();
            return nullptr;
        };
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(350, 350), area->mapToGlobal(QPoint(350, 350)));
        QApplication::sendEvent(area, &ev);
        user.onMenu = nullptr;
        QVERIFY(enabled.contains("Remove selected point"));
        QVERIFY(!enabled.contains("Append point to spline"));
        QVERIFY(!enabled.contains("Insert point after selected point"));
    }

    void contextMenuRunsTheChosenEntry()
    {
        startSpline();
        select(4);
        user.onMenu = [](const QList<QAction*>& actions) { return actions.at(4); };
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(300, 300), area->mapToGlobal(QPoint(300, 300)));
        QApplication::sendEvent(area, &ev);
        user.onMenu = nullptr;
        QCOMPARE(p->spline.num_pnt, 9);
        QCOMPARE(area->pnt_selected, -1);
        // The next press is not swallowed after the menu.
        QCOMPARE(area->mousepressed, false);
    }

    void hullMakesTheCurvePassThroughThePoint()
    {
        startSpline();
        // In pixels of the drawing.
        auto distance = [this](int i) {
            double best = 1e9;
            for (const QPointF& q : area->Drawn_Foils().at(1))
                best = std::min(best, QLineF(q, drawnOf(i)).length());
            return best;
        };
        double knots[MAXNUMKNOTS];
        std::copy(p->spline.b_knots, p->spline.b_knots + MAXNUMKNOTS, knots);
        select(1);
        area->Toggle_Conic_Control();
        QVERIFY(std::equal(knots, knots + MAXNUMKNOTS, p->spline.b_knots));

        select(3);
        const double before = distance(3);
        QVERIFY(before > 5.0);
        area->Action_From_Menu(QPoint(0, 0), 6);
        QCOMPARE(p->spline.b_knots[5], p->spline.b_knots[4] + 0.0001);
        area->repaint();
        QVERIFY(distance(3) < 0.05 * before);

        // "Refresh knots" makes the knots uniform again.
        win->refreshButton->click();
        for (int i = 0; i < p->spline.num_knt; ++i)
            QCOMPARE(p->spline.b_knots[i], double(i) / (p->spline.num_knt - 1));
    }

    void keysMoveDeleteAndEscape()
    {
        startSpline();
        select(2);
        const QPointF cp = drawnOf(2);
        QTest::keyClick(area, Qt::Key_Right);
        QTest::keyClick(area, Qt::Key_Up);
        QVERIFY(QLineF(drawnOf(2), cp + QPointF(1, -1)).length() < 1e-6);
        QTest::keyClick(area, Qt::Key_Escape);
        QVERIFY(area->isVisible());
        QCOMPARE(area->pnt_selected, -1);
        select(2);
        QTest::keyClick(area, Qt::Key_Delete);
        QCOMPARE(p->spline.num_pnt, 9);
        QCOMPARE(area->pnt_selected, -1);
    }

    void scaleAndRotateButtons()
    {
        startSpline();
        const double y3 = foilOf(3).y();
        QTest::mousePress(win->plusButton, Qt::LeftButton);
        QTest::mouseRelease(win->plusButton, Qt::LeftButton);
        QTest::mousePress(win->plusButton, Qt::LeftButton);
        QTest::mouseRelease(win->plusButton, Qt::LeftButton);
        area->repaint();
        QVERIFY(std::fabs(foilOf(3).y() - y3 * 1.02 * 1.02) < 1e-3 * std::fabs(y3));

        startSpline();
        area->repaint();
        QPointF before[10];
        for (int i = 0; i < 10; ++i)
            before[i] = foilOf(i);
        win->rotplusButton->click();
        QVERIFY(QLineF(foilOf(5), before[5]).length() > 1e-3);
        win->rotminusButton->click();
        area->repaint();
        for (int i = 0; i < 10; ++i)
            QVERIFY(QLineF(foilOf(i), before[i]).length() < 1e-6);
    }

    // Each opening field reads its text as every number field of the
    // programs reads (a decimal comma will do) and gives its own opening;
    // a text that is no number leaves both openings as they were, the kept
    // one shown again in the field, and the user is told.
    void openingFieldsTakeNumbers_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        for (const bool second : {false, true}) {
            const char* field = second ? "O2Edit" : "O1Edit";
            for (const auto& [name, text] : noFieldNumbers())
                if (QString(name) != "1e300")
                    QTest::addRow("%s: %s", field, name) << second << text << false << 0.0 << QString();
            QTest::addRow("%s: 12abc", field) << second << "12abc" << false << 0.0 << QString();
            QTest::addRow("%s: decimal comma", field) << second << "12,5" << true << 12.5 << "12,5";
            QTest::addRow("%s: point", field) << second << " 40.25 " << true << 40.25 << " 40.25 ";
            QTest::addRow("%s: beyond the chord", field) << second << "-5" << true << -5.0 << "-5";
        }
    }

    void openingFieldsTakeNumbers()
    {
        QFETCH(bool, second);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QFETCH(QString, shown);
        // Both openings set, as a file opened gives them.
        p->spline.startVent = 10.0;
        p->spline.endVent = 30.0;
        win->setupEditO1_O2();
        QLineEdit* field = second ? win->O2Edit : win->O1Edit;
        QLineEdit* other = second ? win->O1Edit : win->O2Edit;
        double& opening = second ? p->spline.endVent : p->spline.startVent;
        const double otherBefore = second ? 10.0 : 30.0;
        const double& otherOpening = second ? p->spline.startVent : p->spline.endVent;
        const QString kept = second ? QStringLiteral("30.00") : QStringLiteral("10.00");
        user.texts.clear();
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(otherOpening, otherBefore);
        QCOMPARE(other->text(), second ? QStringLiteral("10.00") : QStringLiteral("30.00"));
        if (taken) {
            QCOMPARE(user.texts.size(), 0);
            QCOMPARE(opening, value);
            QCOMPARE(field->text(), shown);
            return;
        }
        const QString problem = refusalProblem(user, QStringLiteral("any finite number"), text, kept);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(opening, second ? 30.0 : 10.0);
        QCOMPARE(field->text(), kept);
    }

    // A field shows the opening it keeps: with two decimals, or all the
    // digits of a value two would change.
    void openingTexts()
    {
        QCOMPARE(Opening_Text(0), QStringLiteral("0.00"));
        QCOMPARE(Opening_Text(12.5), QStringLiteral("12.50"));
        QCOMPARE(Opening_Text(12.345), QStringLiteral("12.345"));
        QCOMPARE(Opening_Text(-5), QStringLiteral("-5.00"));
        QCOMPARE(Opening_Text(1e300), QStringLiteral("1e+300"));
    }

    // The mouse and the figures take the chart as the area lays it out for
    // its size now, whether a paint followed or not: in an area resized and
    // never drawn a press on a control point selects it, and the lines of
    // figures and the scales are there to read.
    void areaNeverDrawnMapsTheMouse()
    {
        startSpline();
        const SplineFoil kept = p->spline;
        const QPolygonF keptCurve = p->workAirfoil;
        EditSpline fresh; // (which starts empty)
        p->spline = kept;
        p->workAirfoil = keptCurve;
        PaintCounter painted;
        fresh.installEventFilter(&painted);
        fresh.resize(1100, 700);
        const EditSpline::ChartFrame f = fresh.Frame();
        QCOMPARE(f.xc, 109);
        QCOMPARE(f.L_T, 1099 - 2 * 109);
        QCOMPARE(fresh.Info_Lines().size(), 4);
        QVERIFY(fresh.Info_Lines()[2].startsWith("Spline"));
        QCOMPARE(fresh.Scale_Label_Boxes().size(), 19);
        for (const int k : {3, 6}) {
            const QPoint at = fresh.toView(fresh.Drawing_Point(p->spline.CP[k])).toPoint();
            QTest::mousePress(&fresh, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(fresh.pnt_selected, k);
            QTest::mouseRelease(&fresh, Qt::LeftButton, Qt::NoModifier, at);
        }
        QCOMPARE(painted.paints, 0);
        // Drawn twice, the same picture.
        const QImage once = fresh.grab().toImage();
        QCOMPARE(fresh.grab().toImage(), once);
        fresh.removeEventFilter(&painted);
    }

    void resizeKeepsTheSpline()
    {
        startSpline();
        area->repaint();
        QPointF before[10];
        for (int i = 0; i < 10; ++i)
            before[i] = foilOf(i);
        const int oldChord = area->Frame().L_T;
        const QSize oldSize = win->size();
        win->showNormal();
        win->resize(900, 700);
        WAIT_FOR_STATE(area->Frame().L_T != oldChord);
        area->repaint();
        QCOMPARE(p->spline.num_pnt, 10);
        for (int i = 0; i < 10; ++i)
            QVERIFY(QLineF(foilOf(i), before[i]).length() < 1e-6);
        win->resize(oldSize);
        WAIT_FOR_EQUAL(area->Frame().L_T, oldChord);
    }

    void splineFileThroughTheMenus()
    {
        startSpline();
        p->spline.startVent = 10.0;
        p->spline.endVent = 30.0;
        const QString path = airfoils + "/sym.spl";
        chooseFile(path);
        win->actionSave_as_spline_file->trigger();
        QCOMPARE(QFileInfo(path).size(), qint64(3404 + 2 * path.size()));
        QCOMPARE(p->spline.airfoilName, path);

        // Cancel keeps the spline; the dialog starts in the airfoil folder.
        area->Action_From_Menu(QPoint(600, 400), 2);
        QCOMPARE(p->spline.num_pnt, 11);
        QString seen;
        cancelDialog(&seen);
        win->actionOpen_foil_spline->trigger();
        QCOMPARE(seen, QDir(airfoils).absolutePath());
        QCOMPARE(p->spline.num_pnt, 11);

        // A spline file is known by what it holds, not by its name: a file
        // of another kind under a spline's name is refused and the spline
        // stays; a spline under a name in capitals opens.
        const QString notSpline = airfoils + "/table.spl";
        {
            QFile f(notSpline);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1.0 0.0\n0.5 0.1\n0.0 0.0\n");
        }
        user.texts.clear();
        chooseFile(notSpline);
        win->actionOpen_foil_spline->trigger();
        QCOMPARE(p->spline.num_pnt, 11);
        QCOMPARE(user.texts.size(), 1);
        QVERIFY2(user.texts.first().contains("not a spline file"), qPrintable(user.texts.first()));
        QFile::copy(path, airfoils + "/CAPS.SPL");
        chooseFile(airfoils + "/CAPS.SPL");
        win->actionOpen_foil_spline->trigger();
        QCOMPARE(p->spline.num_pnt, 10);

        // Opening replaces the spline and resets the view; the opening
        // edits show the file's values.
        win->O1Edit->setText("0.00");
        win->O2Edit->setText("0.00");
        p->spline.startVent = p->spline.endVent = 0.0;
        area->setView(ViewFit{3.0, QPointF(-40, 25)});
        chooseFile(path);
        win->actionOpen_foil_spline->trigger();
        QCOMPARE(p->spline.num_pnt, 10);
        QCOMPARE(area->zoom(), 1.0);
        QCOMPARE(area->offset(), QPointF(0, 0));
        QCOMPARE(area->pnt_selected, -1);
        QCOMPARE(p->spline.startVent, 10.0);
        QCOMPARE(win->O1Edit->text(), QString("10.00"));
        QCOMPARE(win->O2Edit->text(), QString("30.00"));
    }

    void airfoilTableImportsIntoTheLibrary()
    {
        startSpline();
        area->repaint();
        const QString path = airfoils + "/sym.dat";
        chooseFile(path);
        win->actionSave_as_table->trigger();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith(path + " \t\n1.00000   0.00000 \t\n"));
        QVERIFY(text.endsWith("\n1.00000   0.00000 \t\n "));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 1 + 1 + 92 + 1 + 1); // path, TE, curve, TE, the blank
        // Upper surface first: the first curve point lies above the chord.
        QVERIFY(lines[2].split(' ', Qt::SkipEmptyParts).at(1).toDouble() > 0);

        // The main program's reader gets the same contour back.
        const QPolygonF read = Read_All_AirfoilTypes(path);
        QCOMPARE(read.size(), 94);
        const QPolygonF curve = p->workAirfoil;
        QVERIFY(PolygonSquare(curve) < 0);
        QList<QPointF> expected;
        expected << QPointF(1, 0);
        for (int i = curve.size() - 1; i > 0; i -= 9)
            if (curve[i].x() < 0.99999)
                expected << curve[i];
        expected << QPointF(1, 0);
        QCOMPARE(read.size(), expected.size());
        for (int i = 0; i < read.size(); ++i)
            QVERIFY2(QLineF(read[i], expected[i]).length() < 1e-3, qPrintable(QString::number(i)));
    }

    // What the saves write is the spline as the edits left it: the same
    // bytes whether the area was never drawn or drawn at the form's size
    // and maximized. The spline file holds the spline settled on the chord
    // (its first point on the trailing edge, its curve one chord long), and
    // the table that spline's curve, evaluated here. Made by the window's
    // commands, and read from a spline file an earlier version saved in the
    // pixels of its window (the same shape, in chords).
    void savesDoNotDependOnTheDrawing_data()
    {
        QTest::addColumn<QString>("from"); // empty: buttons "S", "+" and "R+"
        QTest::newRow("the window's commands") << QString();
        QTest::newRow("a spline file in pixels")
            << qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/fuzz/corpus/spl/nine-points.spl";
    }
    void savesDoNotDependOnTheDrawing()
    {
        QFETCH(QString, from);
        QTemporaryDir folder;
        const QString tablePath = folder.filePath("t.dat");
        const QString splinePath = folder.filePath("s.spl");
        auto save = [&](MainWindow* w) {
            user.answerQuestions(true);
            chooseFile(tablePath);
            w->actionSave_as_table->trigger();
            chooseFile(splinePath);
            w->actionSave_as_spline_file->trigger();
            user.onQuestion = nullptr;
            return QList<QByteArray>{fileBytes(tablePath), fileBytes(splinePath)};
        };

        PaintCounter painted;
        area->installEventFilter(&painted);
        QList<QByteArray> unpainted;
        {
            MainWindow hidden; // never shown: its area is never drawn
            hidden.spline_widget->installEventFilter(&painted);
            if (from.isEmpty()) {
                hidden.symetriclButton->click();
                hidden.plusButton->click();
                hidden.rotplusButton->click();
            } else {
                chooseFile(from);
                hidden.actionOpen_foil_spline->trigger();
            }
            unpainted = save(&hidden);
        }
        QCOMPARE(painted.paints, 0);
        QVERIFY(!unpainted[0].isEmpty() && !unpainted[1].isEmpty());

        // The form's size, then as large as the screen leaves it.
        QList<QSize> drawnAt;
        for (const bool maximized : {false, true}) {
            win->showNormal();
            if (maximized)
                Show_Maximized_In_Screen(win);
            else
                win->resize(800, 600);
            WAIT_FOR_STATE(area->isVisible()
                           && (maximized ? area->width() > drawnAt.first().width() : win->width() == 800));
            const int before = painted.paints;
            area->repaint();
            QVERIFY(painted.paints > before);
            drawnAt << area->size();
            QCOMPARE(save(win), unpainted);
        }
        area->removeEventFilter(&painted);
        QVERIFY(drawnAt[1].width() > drawnAt[0].width() + 200);
        win->showMaximized();

        // The spline saved, settled on the chord.
        const SplineFoil saved = splineIn(splinePath);
        QCOMPARE(saved.num_pnt, from.isEmpty() ? 10 : 9);
        QCOMPARE(saved.CP[0], QPointF(1, 0));
        const QPolygonF curve = curveOf(saved);
        QCOMPARE(curve.size(), 999);
        QVERIFY2(std::fabs(extentOf(curve) - 1) < 1e-9, qPrintable(QString::number(extentOf(curve), 'g', 17)));
        if (!from.isEmpty()) {
            // The file's spline scaled about its first point to the chord.
            const SplineFoil read = splineIn(from);
            const double extent = extentOf(curveOf(read));
            for (int i = 0; i < read.num_pnt; ++i)
                QVERIFY2(QLineF(saved.CP[i], QPointF(1, 0) + (read.CP[i] - read.CP[0]) / extent).length() < 1e-12,
                         qPrintable(QString::number(i)));
        }

        // The table: the trailing edge, every ninth point of that curve (y
        // up) from the upper side on, not on the trailing edge, and the
        // trailing edge again.
        QPolygonF foil;
        for (const QPointF& q : curve)
            foil << QPointF(q.x(), -q.y());
        double area2 = 0;
        for (int i = 0; i < foil.size(); ++i) {
            const QPointF a = foil[i], b = foil[(i + 1) % foil.size()];
            area2 += a.x() * b.y() - b.x() * a.y();
        }
        QList<QPointF> expected{QPointF(1, 0)};
        if (area2 > 0) {
            for (int i = 1; i < foil.size(); i += 9)
                if (foil[i].x() < 0.99999)
                    expected << foil[i];
        } else {
            for (int i = foil.size() - 1; i > 0; i -= 9)
                if (foil[i].x() < 0.99999)
                    expected << foil[i];
        }
        expected << QPointF(1, 0);
        const QStringList lines = QString::fromUtf8(unpainted[0]).split('\n');
        QCOMPARE(lines.first(), tablePath + " \t");
        QCOMPARE(lines.last(), QString(" "));
        const QStringList rows = lines.mid(1, lines.size() - 2);
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList xy = rows[i].split(' ', Qt::SkipEmptyParts);
            QVERIFY2(xy.size() == 3 && std::fabs(xy[0].toDouble() - expected[i].x()) < 6e-6
                         && std::fabs(xy[1].toDouble() - expected[i].y()) < 6e-6,
                     qPrintable(rows[i]));
        }
    }

    // Both choosers give their ending (".txt" for a table, ".spl" for a
    // spline) to a bare name only: a name typed with an ending keeps it.
    // The file written, when it is there already, is asked about by its
    // name (the chooser asks nothing), and Cancel leaves it as it was; a
    // file of the bare name is not asked about, since it is not written.
    void saveChoosersAskAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written");    // empty: nothing written
        QTest::addColumn<QString>("askedAbout"); // empty: nothing asked
        for (const char* what : {"table", "spline"}) {
            const QString ending = QString(what) == "table" ? ".txt" : ".spl";
            QTest::addRow("%s: bare name of a file there, Cancel", what) << what << "kept" << false << "" << "kept" + ending;
            QTest::addRow("%s: bare name of a file there, OK", what)
                << what << "kept" << true << "kept" + ending << "kept" + ending;
            QTest::addRow("%s: bare name of a new file", what) << what << "fresh" << false << "fresh" + ending << "";
            QTest::addRow("%s: full name of a file there, Cancel", what)
                << what << "kept" + ending << false << "" << "kept" + ending;
            QTest::addRow("%s: bare name of a file there of another kind", what)
                << what << "zz" << false << "zz" + ending << "";
        }
        QTest::newRow("table: the other ending of the filter, Cancel") << "table" << "kept.dat" << false << "" << "kept.dat";
        QTest::newRow("table: the other ending of the filter, OK")
            << "table" << "kept.dat" << true << "kept.dat" << "kept.dat";
        QTest::newRow("table: an ending of its own") << "table" << "t3.csv" << false << "t3.csv" << "";
        QTest::newRow("spline: an ending that is not the spline's") << "spline" << "wing.v2" << false << "wing.v2" << "";
        QTest::newRow("spline: the table's ending") << "spline" << "myspline.txt" << false << "myspline.txt" << "";
        QTest::newRow("spline: another ending, of a file there, Cancel")
            << "spline" << "kept.txt" << false << "" << "kept.txt";
        QTest::newRow("spline: another ending, of a file there, OK")
            << "spline" << "kept.txt" << true << "kept.txt" << "kept.txt";
    }
    void saveChoosersAskAboutTheFileWritten()
    {
        QFETCH(QString, what);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, askedAbout);
        startSpline();
        area->repaint();
        const QByteArray users = "a file of the user's";
        QTemporaryDir folder;
        const QStringList users_files = {"kept.txt", "kept.dat", "kept.spl", "zz"};
        for (const QString& name : users_files) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        user.asked.clear();
        chooseFile(folder.filePath(typed));
        user.answerQuestions(replace);
        (what == "table" ? win->actionSave_as_table : win->actionSave_as_spline_file)->trigger();
        user.onQuestion = nullptr;

        QCOMPARE(user.count("question"), askedAbout.isEmpty() ? 0 : 1);
        if (!askedAbout.isEmpty())
            QVERIFY2(user.all("question").startsWith(askedAbout + " "), qPrintable(user.all("question")));
        QCOMPARE(user.count("warning"), 0);
        QStringList there = users_files;
        if (!written.isEmpty() && !there.contains(written))
            there << written;
        there.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), there);
        for (const QString& name : there) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            if (name == written)
                QVERIFY2(!bytes.isEmpty() && bytes != users, qPrintable(name));
            else
                QCOMPARE(bytes, users);
        }
        // A spline saved opens again, whatever the ending of its name.
        if (what == "spline" && !written.isEmpty()) {
            p->spline.num_pnt = 0;
            chooseFile(folder.filePath(written));
            win->actionOpen_foil_spline->trigger();
            QCOMPARE(p->spline.num_pnt, 10);
        }
    }

    // A save that fails says why, in the system's words, and leaves the file
    // there as it was and no file beside it: a folder that may not be
    // written, a full disk, a replace that fails after the new file was
    // written whole. A spline not saved keeps the name it had.
    void failedSavesAreTold_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        for (const char* what : {"table", "spline"}) {
            QTest::addRow("%s: read-only folder", what) << what << EACCES << int(FileSaveStep::Write);
            QTest::addRow("%s: full disk", what) << what << ENOSPC << int(FileSaveStep::Write);
            QTest::addRow("%s: replace fails", what) << what << EIO << int(FileSaveStep::Replace);
        }
    }
    void failedSavesAreTold()
    {
        QFETCH(QString, what);
        QFETCH(int, code);
        QFETCH(int, step);
        startSpline();
        area->repaint();
        p->spline.airfoilName = "before.spl";
        QTemporaryDir folder;
        const QString name = what == "table" ? "kept.txt" : "kept.spl";
        const QString path = folder.filePath(name);
        const QByteArray users = "a file of the user's";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        user.texts.clear();
        chooseFile(path);
        user.answerQuestions(true);
        Set_File_Save_Fault([&](FileSaveStep s, const QString&) { return int(s) == step ? code : 0; });
        (what == "table" ? win->actionSave_as_table : win->actionSave_as_spline_file)->trigger();
        Set_File_Save_Fault(nullptr);
        user.onQuestion = nullptr;

        QCOMPARE(user.texts.size(), 1);
        const QString text = user.texts.first();
        const QString subject = what == "table" ? "The airfoil table" : "The spline";
        QVERIFY2(text.startsWith(subject + " could not be saved: " + name + " could not be written.\n" + path),
                 qPrintable(text));
        QVERIFY2(text.contains(File_Error_Reason(code) + ". " + File_Error_Advice(code)), qPrintable(text));
        QVERIFY2(text.endsWith("Nothing was written: a file of that name is as it was."), qPrintable(text));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), users);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{name});
        QCOMPARE(p->spline.airfoilName, QString("before.spl"));
    }

    // Files that are no airfoil, or only part of one, chosen as the
    // background: each is refused with one message naming the file, the
    // line and what is wrong, and the airfoil shown before stays, with its
    // table. A file as xfoil saves it is shown.
    void backgroundRefusedKeepsTheAirfoilShown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("told"); // empty: shown
        for (const damagedairfoils::Damaged& d : damagedairfoils::files(home.path()))
            QTest::newRow(d.row) << d.path << d.told;
        xfoilrun::Session s;
        s.points = {120};
        if (!xfoilrun::program().isEmpty() && xfoilrun::run(home.path(), s))
            QTest::newRow("as xfoil saves it") << QDir(home.path()).filePath(xfoilrun::fileName(s, 120)) << "";
    }
    void backgroundRefusedKeepsTheAirfoilShown()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        const QString shown = airfoils + "/test12.dat";
        writeBackgroundFoil(shown);
        chooseFile(shown);
        win->actionOpen_backround_template->trigger();
        const QPolygonF before = p->baseAirfoil;
        const QString table = win->tableEdit->toPlainText();
        QCOMPARE(before.size(), 121);

        user.texts.clear();
        chooseFile(path);
        win->actionOpen_backround_template->trigger();
        if (told.isEmpty()) {
            QCOMPARE(user.texts.size(), 0);
            QCOMPARE(p->baseAirfoilName, path);
            // xfoil's 2412 of 120 panels: its points within the chord.
            QVERIFY2(p->baseAirfoil.size() > 100, qPrintable(QString::number(p->baseAirfoil.size())));
            double lo = 1, hi = -1;
            for (const QPointF& q : p->baseAirfoil) {
                lo = std::min(lo, q.y());
                hi = std::max(hi, q.y());
            }
            QVERIFY2(hi - lo > 0.115 && hi - lo < 0.125, qPrintable(QString::number(hi - lo)));
            return;
        }
        QCOMPARE(user.texts.size(), 1);
        const QString text = user.texts.first();
        QVERIFY2(text.startsWith(QString("The airfoil \"%1\" cannot be shown.\n").arg(QFileInfo(path).fileName())),
                 qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        QCOMPARE(p->baseAirfoilName, shown);
        QCOMPARE(p->baseAirfoil, before);
        QCOMPARE(win->tableEdit->toPlainText(), table);
    }

    // The files every program reads alike (airfoilfiletable.h), as the
    // background airfoil: a read one shown with the section's thickness, a
    // refused one told naming the file, in the reader's words, and the
    // airfoil shown before kept.
    void airfoilFileTable_data()
    {
        QVERIFY(airfoilfiletable::addTestData(home.filePath("table")));
    }
    void airfoilFileTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(double, thickness);
        const QString shown = airfoils + "/test12.dat";
        writeBackgroundFoil(shown);
        chooseFile(shown);
        win->actionOpen_backround_template->trigger();
        const QPolygonF before = p->baseAirfoil;
        user.texts.clear();
        user.asked.clear();
        chooseFile(path);
        win->actionOpen_backround_template->trigger();
        if (!told.isEmpty()) {
            const QString heading = QString("The airfoil \"%1\" cannot be shown.\n").arg(QFileInfo(path).fileName());
            const QString said = askedairfoil::toldInWindow(user.asked, user.texts, path, heading);
            QVERIFY2(airfoilfiletable::Told(said, told), qPrintable(said + " | " + user.texts.join('|')));
            QCOMPARE(p->baseAirfoilName, shown);
            QCOMPARE(p->baseAirfoil, before);
            return;
        }
        QCOMPARE(user.texts, QStringList());
        QCOMPARE(p->baseAirfoilName, path);
        const double extent = airfoilfiletable::extentPercent(p->baseAirfoil);
        QVERIFY2(std::fabs(extent - thickness) < 0.05, qPrintable(QString("%1, file %2").arg(extent).arg(thickness)));
    }

    // A file the check refuses by its points' shape alone (one point
    // raised 2 % of the chord) is put as a question that names the line and
    // how far it leaves the curve, titled as the command's other boxes:
    // Cancel, the default, and Escape keep the airfoil shown and tell
    // nothing more; OK shows the file as written, the raised point and all.
    void unusualFileIsAskedAbout_data()
    {
        QTest::addColumn<QString>("answer");
        for (const char* answer : {"Cancel", "Escape", "OK"})
            QTest::newRow(answer) << QString(answer);
    }
    void unusualFileIsAskedAbout()
    {
        QFETCH(QString, answer);
        const bool ok = answer == "OK";
        const askedairfoil::Unusual file = askedairfoil::unusualFile(airfoils);
        QVERIFY(!file.path.isEmpty());
        QVERIFY2(Read_Airfoil(file.path).askable, qPrintable(Read_Airfoil(file.path).refusal));
        const QString shown = airfoils + "/test12.dat";
        writeBackgroundFoil(shown);
        chooseFile(shown);
        win->actionOpen_backround_template->trigger();
        const QPolygonF before = p->baseAirfoil;
        user.texts.clear();
        user.asked.clear();
        user.onQuestion = askedairfoil::answer(answer);
        chooseFile(file.path);
        win->actionOpen_backround_template->trigger();
        user.onQuestion = nullptr;
        const QStringList put = askedairfoil::questions(user.asked);
        QCOMPARE(put.size(), 1);
        QVERIFY2(put[0].contains("raised-clarky.dat") && put[0].contains(file.line) && put[0].contains("% of the chord"),
                 qPrintable(put[0]));
        QCOMPARE(user.texts, QStringList());
        // Titled as the command's other boxes: the warning of a file it
        // refuses outright.
        const int told = int(user.asked.size());
        const QString junk = foilgen::writeFile(airfoils, "junk.dat", QString("no airfoil here\n"));
        chooseFile(junk);
        win->actionOpen_backround_template->trigger();
        QCOMPARE(user.asked.size(), told + 2); // the chooser, the warning
        QCOMPARE(user.asked.last().kind, QString("warning"));
        QCOMPARE(askedairfoil::questionTitles(user.asked), QStringList{user.asked.last().title});
        QCOMPARE(user.asked.last().title, QString("Show background airfoil"));
        user.texts.clear();
        if (!ok) {
            QCOMPARE(p->baseAirfoilName, shown);
            QCOMPARE(p->baseAirfoil, before);
            return;
        }
        QCOMPARE(p->baseAirfoilName, file.path);
        const double extent = airfoilfiletable::extentPercent(p->baseAirfoil);
        QVERIFY2(std::fabs(extent - file.thickness) < 0.05, qPrintable(QString("%1, file %2").arg(extent).arg(file.thickness)));
        // Without a window the same file stays refused.
        QString why;
        QVERIFY(splinora::airfoil_Read(file.path, &why).isEmpty());
        QVERIFY(why.contains(file.line));
    }

    // An airfoil table chosen where a spline file is asked for is told as
    // an airfoil table, with the command that shows one; the spline stays.
    void airfoilTableOpenedAsSpline()
    {
        startSpline();
        const int points = p->spline.num_pnt;
        const QString table = airfoils + "/test12.dat";
        writeBackgroundFoil(table);
        user.texts.clear();
        chooseFile(table);
        win->actionOpen_foil_spline->trigger();
        QCOMPARE(p->spline.num_pnt, points);
        QCOMPARE(user.texts, QStringList{"\"test12.dat\" is an airfoil table, not a spline file. An airfoil table is "
                                         "shown behind the spline with " + win->menuFiles->title() + " > "
                                         + win->actionOpen_backround_template->text() + "."});
    }

    void backgroundAirfoilAndScreenshot()
    {
        const QString path = airfoils + "/test12.dat";
        writeBackgroundFoil(path);
        chooseFile(path);
        win->actionOpen_backround_template->trigger();
        QCOMPARE(p->baseAirfoilName, path);
        QCOMPARE(p->baseAirfoil.size(), 121);
        const QStringList rows = win->tableEdit->toPlainText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.at(0), QString(" airfoil table \t"));
        QCOMPARE(rows.at(2), QString("1.00000   0.00000 \t"));
        QCOMPARE(rows.last(), QString("1.00000   0.00000 \t"));

        startSpline();
        win->O1Edit->setText("10");
        QTest::keyClick(win->O1Edit, Qt::Key_Return);
        win->O2Edit->setText("30");
        QTest::keyClick(win->O2Edit, Qt::Key_Return);
        area->repaint();
        const QImage shot = win->grab().toImage();
        shot.save(QDir::tempPath() + "/splinora_editor.png");
        const QImage img = area->grab().toImage();
        // The opening at 10 % is a dark blue line below the chord.
        const EditSpline::ChartFrame f = area->Frame();
        const int x = f.xc + f.L_T / 10;
        const QColor c = img.pixelColor(x, f.yc + (f.H - f.yc) / 2);
        QCOMPARE(c, QColor(Qt::darkBlue));
    }

    // The lines of figures and the chart keep off the fields over the
    // area: the four lines stand whole inside the area, under the fields and
    // apart; the chart, its chord line and the background airfoil lie below
    // them; at the window's form size and maximized.
    void figuresAndChartKeepOffTheFields_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("form size") << false;
        QTest::newRow("maximized") << true;
    }

    void figuresAndChartKeepOffTheFields()
    {
        QFETCH(bool, maximized);
        const QString path = airfoils + "/test12.dat";
        writeBackgroundFoil(path);
        chooseFile(path);
        win->actionOpen_backround_template->trigger();
        startSpline();
        if (maximized) {
            win->showMaximized();
        } else {
            win->showNormal();
            win->resize(800, 600);
        }
        WAIT_FOR_STATE(area->isVisible() && (maximized ? win->isMaximized() : win->width() == 800));
        area->repaint();

        QList<QRectF> fields;
        for (const QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            fields << QRectF(child->geometry());
        QVERIFY(fields.size() >= 5);
        const QStringList lines = area->Info_Lines();
        const QList<QRectF> boxes = area->Info_Line_Boxes();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(boxes.size(), 4);
        QVERIFY2(lines[0].contains("test12") && lines[1].contains("Bottom: at "), qPrintable(lines.join('|')));
        QVERIFY2(lines[3].contains("Bottom: at "), qPrintable(lines.join('|')));
        QVERIFY(!Labels_Overlap(boxes));
        const QRectF chart(area->Chart_Area());
        for (const QRectF& b : boxes) {
            QVERIFY2(QRectF(area->rect()).contains(b), qPrintable(QString::number(b.right())));
            QVERIFY(!b.intersects(chart));
            for (const QRectF& f : fields)
                QVERIFY(!b.intersects(f));
        }
        for (const QRectF& f : fields)
            QVERIFY(!f.intersects(chart));
        // The chord line and the airfoil on it, whole in the chart.
        const EditSpline::ChartFrame f = area->Frame();
        QVERIFY(chart.contains(QPointF(f.xc, f.yc)) && chart.contains(QPointF(f.TE.x(), f.yc)));
        for (const QPointF& q : p->baseAirfoil)
            QVERIFY(chart.contains(QPointF(f.xc + q.x() * f.L_T, f.yc - q.y() * f.L_T)));

        // The scales' figures: eleven along the chord, eight up and down,
        // none over another nor over a point of either airfoil.
        const QList<ScaleLabel> scale = area->Scale_Label_Boxes();
        QCOMPARE(scale.size(), 19);
        QList<QRectF> scaleBoxes;
        for (const ScaleLabel& l : scale)
            scaleBoxes << l.box;
        QVERIFY(!Labels_Overlap(scaleBoxes));
        QCOMPARE(scale.first().text, QString("0.0"));
        const QList<QPolygonF> foils = area->Drawn_Foils();
        QVERIFY(foils.size() == 2 && foils[0].size() > 10 && foils[1].size() > 10);
        for (const ScaleLabel& l : scale)
            for (const QPolygonF& foil : foils)
                for (const QPointF& q : foil)
                    QVERIFY2(!l.box.contains(q), qPrintable(l.text));

        // With WL_SHOTS naming a folder, the picture, to look at.
        if (qEnvironmentVariableIsSet("WL_SHOTS"))
            win->grab().save(QDir(qEnvironmentVariable("WL_SHOTS"))
                                 .filePath(maximized ? "splinora-max.png" : "splinora.png"));

        // The fields' names are whole.
        for (const QLabel* label : win->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                         qPrintable(label->text()));
        win->showMaximized();
    }
};

QTEST_MAIN(TestEditorGui)
#include "tst_editor_gui.moc"
