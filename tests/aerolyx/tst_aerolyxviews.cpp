// The analyser's views: zoom and pan, pens, what each view draws before and
// after an airfoil is loaded, the stream lines leaving the trailing edge, the
// chord labels of the pressure-coefficient chart and the polar tables.

#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/ui/cpview.h"
#include "apps/aerolyx/calc/flow.h"
#include "tests/common/foilgen.h"
#include "tests/common/overlap.h"
#include "tests/common/paintcounter.h"
#include "tests/common/statewait.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "apps/aerolyx/ui/mapviews.h"
#include "apps/aerolyx/ui/plotframe.h"
#include "apps/aerolyx/ui/polarviews.h"
#include "apps/aerolyx/ui/pressureview.h"
#include "apps/aerolyx/ui/streamview.h"
#include "apps/aerolyx/ui/velocityview.h"
#include "core/chartlabels.h"
#include "core/contrast.h"

#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMouseEvent>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QPaintEvent>
#include <QLatin1String>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace aerolyx;

namespace {

int Colour_Count(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

void Wheel(QWidget* view, int delta)
{
    QWheelEvent e(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
}

void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &e);
}

} // namespace

class TestViews : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> w;
    myData* d = nullptr;

    void Set_Angle(double degrees)
    {
        w->attangleEdit->setText(QString::number(degrees));
        emit w->attangleEdit->editingFinished();
    }

private slots:
    void initTestCase()
    {
        w = std::make_unique<MainWindow>();
        w->resize(1200, 850);
        w->show();
        d = GetMyData();
    }

    void viewsStayBlankBeforeALoad()
    {
        // Analysis views draw nothing of the analysis: one colour only.
        for (QWidget* view : std::initializer_list<QWidget*>{w->velocitywidget, w->cpwidget, w->cliftwidget_2,
                                                              w->momentumwidget, w->streamwidget, w->potwidget}) {
            view->resize(600, 400);
            QCOMPARE(Colour_Count(view->grab().toImage()), 1);
        }
        // The pressure view keeps no results yet.
        QVERIFY(std::isnan(w->potwidget->CpPosition()));
        QVERIFY(w->widget->Curves().isEmpty());
    }

    void zoomAndPan()
    {
        velocity view;
        view.resize(400, 300);
        Wheel(&view, 120);
        QVERIFY(std::fabs(view.ScaleFactor() - std::cbrt(2.0)) < 1e-12);
        for (int i = 0; i < 40; ++i)
            Wheel(&view, 120);
        QCOMPARE(view.ScaleFactor(), kMaxScale);
        for (int i = 0; i < 80; ++i)
            Wheel(&view, -120);
        QCOMPARE(view.ScaleFactor(), kMinScale);
        view.grab(); // painting changes nothing
        QCOMPARE(view.ScaleFactor(), kMinScale);

        const double x = view.XTrans();
        const double y = view.YTrans();
        Mouse(&view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
        Mouse(&view, QEvent::MouseMove, QPoint(110, 100), Qt::NoButton, Qt::MiddleButton);
        QCOMPARE(view.XTrans(), x + 10);
        QCOMPARE(view.YTrans(), y);
        // A right click changes nothing; a left click restores the view.
        Mouse(&view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
        QCOMPARE(view.XTrans(), x + 10);
        QCOMPARE(view.ScaleFactor(), kMinScale);
        Mouse(&view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(view.ScaleFactor(), 1.0);
        QCOMPARE(view.XTrans(), 0.0);
        QCOMPARE(view.YTrans(), 0.0);
    }

    void penColours()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter p(&image);
        const QPen before(Qt::darkGreen, 7);
        for (int index : {0, 15, -1}) {
            p.setPen(before);
            SetPenColor(&p, index);
            QCOMPARE(p.pen(), before);
        }
        SetPenColor(&p, 9);
        QCOMPARE(p.pen().color(), QColor(Qt::darkBlue));
        QCOMPARE(p.pen().widthF(), 2.0);
        SetPenColor(&p, 3);
        QCOMPARE(p.pen().color(), QColor(Qt::cyan));
        QCOMPARE(p.pen().widthF(), 1.0);
        SetPenColor(&p, 13);
        QCOMPARE(p.pen().color(), QColor(Qt::green));
        QCOMPARE(p.pen().capStyle(), Qt::SquareCap);
        QCOMPARE(p.pen().joinStyle(), Qt::BevelJoin);
    }

    void load()
    {
        const QString foil = foilgen::writeFile(dir.path(), "naca4412.dat",
                                              foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.12, true}, 81)));
        QVERIFY(w->Open_Airfoil(foil));
        Set_Angle(5);
    }

    void everyTabShowsItsPlot()
    {
        const QByteArray shots = qgetenv("AEROLYX_SHOTS");
        for (int i = 0; i < w->tabWidget->count(); ++i) {
            w->tabWidget->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QImage image = w->tabWidget->currentWidget()->grab().toImage();
            if (!shots.isEmpty())
                image.save(QString("%1/tab%2.png").arg(QString::fromLocal8Bit(shots)).arg(i));
            QVERIFY2(Colour_Count(image) > 2, qPrintable(w->tabWidget->tabText(i)));
            // No tab without a name.
            QVERIFY2(!w->tabWidget->tabText(i).trimmed().isEmpty(), qPrintable(QString::number(i)));
        }
        if (!shots.isEmpty())
            w->grab().save(QString::fromLocal8Bit(shots) + "/window.png");
    }

    void conformalMapView()
    {
        // 40 by 14 circle-plane grid points, less those inside the circle.
        const QPolygonF grid = w->fftwidget->Mapped_Grid();
        QVERIFY(grid.size() > 400 && grid.size() < 560);
        const QPolygonF camber = SkeletonPoly(d, d->inputFoil);
        QCOMPARE(camber.size(), 64);
        // NACA 4412: the camber line peaks near 4 % at 40 % chord.
        double top = 0;
        for (const QPointF& p : camber)
            top = std::max(top, p.y());
        QVERIFY2(top > 0.03 && top < 0.05, qPrintable(QString::number(top)));
        const QList<QPolygonF> curves = w->widget->Curves();
        QCOMPARE(curves.size(), 8);
        for (const QPolygonF& c : curves)
            QCOMPARE(c.size(), 128);
        QCOMPARE(curves[7].last().y(), 1.0); // theta runs to a full turn
    }

    void velocityCurves()
    {
        const QPolygonF upper = w->velocitywidget->Upper_Curve();
        const QPolygonF lower = w->velocitywidget->Lower_Curve();
        QCOMPARE(upper.size(), 65);
        QCOMPARE(lower.size(), 64);
        QCOMPARE(upper.last(), lower.first());
        QCOMPARE(w->velocitywidget->Sketch().size(), 129);
    }

    void pressureCoefficientChart()
    {
        // (what the chart shows, whether it was drawn or not)
        w->tabWidget->setCurrentIndex(4);
        QCOMPARE(w->cpwidget->Upper_Curve().size(), 50);
        QCOMPARE(w->cpwidget->Lower_Curve().size(), 48);
        QCOMPARE(w->cpwidget->Outline().size(), 129);
        const int nose = f_nose_index(w->cpwidget->Outline());
        QVERIFY(nose > 50 && nose < 80);
        QVERIFY(w->cpwidget->Difference_Curve().size() <= nose - 2);
        QVERIFY(!d->cpPoints.isEmpty());
        // Lift: the lower side pushes harder than the upper side over most of
        // the chord.
        int positive = 0;
        for (const QPointF& p : d->cpPoints)
            positive += p.y() > 0;
        QVERIFY(positive > d->cpPoints.size() * 3 / 4);
    }

    // The chart copies its background and grid from a drawing it keeps for
    // its size, zoom and style. Resized, zoomed and panned, restyled and at
    // another angle it draws, pixel for pixel, what a chart drawn for the
    // first time in that state draws.
    void chartDrawsAsDrawnAfresh()
    {
        w->tabWidget->setCurrentIndex(4);
        cpCoef* chart = w->cpwidget;
        const QSize size = chart->size();
        chart->grab();
        QImage drawn;
        auto drawsAsFresh = [&] {
            cpCoef fresh(chart->parentWidget());
            fresh.resize(chart->size());
            fresh.setView(chart->view());
            fresh.setStyleSheet(chart->styleSheet());
            drawn = chart->grab().toImage();
            return drawn == fresh.grab().toImage();
        };
        chart->resize(700, 420);
        QVERIFY2(drawsAsFresh(), "resized");
        chart->resize(1100, 600);
        QVERIFY2(drawsAsFresh(), "resized again");
        chart->setView(ViewFit{1.5, QPointF(-40, 25)});
        QVERIFY2(drawsAsFresh(), "zoomed and panned");
        Set_Angle(9);
        QVERIFY2(drawsAsFresh(), "at another angle");
        chart->setStyleSheet("background-color: rgb(230, 230, 210);");
        QVERIFY2(drawsAsFresh(), "restyled");
        QCOMPARE(drawn.pixelColor(3, drawn.height() / 2), QColor(230, 230, 210));
        chart->setStyleSheet(QString());
        QVERIFY2(drawsAsFresh(), "its style again");
        chart->setView(ViewFit());
        chart->resize(size);
        Set_Angle(5);
    }

    // At another angle the chart is drawn again only where its last
    // drawing stood and where the new one stands. What
    // the window shows is then, pixel for pixel, what it shows when the
    // chart is drawn whole (shown again after another tab): at other
    // angles, for another airfoil, zoomed and panned, after another tab
    // stood in its place, after the window was resized.
    void chartOnScreenAsDrawnWhole()
    {
        w->tabWidget->setCurrentIndex(4);
        WAIT_FOR_EXPOSED(w.get());
        cpCoef* chart = w->cpwidget;
        const QSize before = w->size();
        PaintCounter paints;
        chart->installEventFilter(&paints);
        const QString other = foilgen::writeFile(dir.path(), "naca2415.dat",
                                                 foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.15, true}, 81)));
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"at 3 degrees", [&] { Set_Angle(3); }},
            {"at 11 degrees", [&] { Set_Angle(11); }},
            {"at -4 degrees", [&] { Set_Angle(-4); }},
            {"another airfoil", [&] { QVERIFY(w->Open_Airfoil(other)); }},
            {"zoomed and panned", [&] { chart->setView(ViewFit{1.5, QPointF(-40, 25)}); }},
            {"zoomed, at 8 degrees", [&] { Set_Angle(8); }},
            {"zoomed back", [&] { chart->setView(ViewFit()); }},
            {"after another tab",
             [&] {
                 w->tabWidget->setCurrentIndex(2);
                 QCoreApplication::processEvents();
                 Set_Angle(1);
                 w->tabWidget->setCurrentIndex(4);
             }},
            {"at 1.5 degrees after another tab", [&] { Set_Angle(1.5); }},
            {"resized", [&] { w->resize(1000, 700); }},
            {"resized, at 6 degrees", [&] { Set_Angle(6); }},
        };
        // What the window shows where the chart stands, once the chart has
        // drawn what `change` changed.
        const auto shown = [&](const std::function<void()>& change) {
            paints.paints = 0;
            change();
            statewait::waitUntil([&] { return paints.paints > 0; }, "the chart drawn", __FILE__, __LINE__);
            const QPoint at = chart->mapTo(w.get(), QPoint(0, 0));
            return w->screen()->grabWindow(w->winId(), at.x(), at.y(), chart->width(), chart->height()).toImage();
        };
        const auto drawnWhole = [&] {
            w->tabWidget->setCurrentIndex(2);
            w->tabWidget->setCurrentIndex(4);
        };
        for (const auto& [what, step] : steps) {
            const QImage drawn = shown(step);
            QVERIFY2(shown(drawnWhole) == drawn, what);
        }
        chart->removeEventFilter(&paints);
        w->resize(before);
        QVERIFY(w->Open_Airfoil(dir.filePath("naca4412.dat")));
        Set_Angle(5);
    }

    // A new angle or airfoil draws the chart again only where it changed:
    // every pixel in which the chart drawn whole differs from the one drawn
    // whole before lies in the region the chart paints, and that region is
    // a part of the view only (at 16 degrees the curves run into the title
    // and the legend, which are drawn again where they are reached).
    void chartDrawnAgainWhereItChanged()
    {
        w->tabWidget->setCurrentIndex(4);
        WAIT_FOR_EXPOSED(w.get());
        cpCoef* chart = w->cpwidget;
        struct Regions : QObject {
            QRegion painted;
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) {
                    painted += static_cast<QPaintEvent*>(e)->region();
                    ++paints;
                }
                return false;
            }
        } regions;
        const QString other = foilgen::writeFile(dir.path(), "naca6409.dat",
                                                 foilgen::plainTable(foilgen::naca4({0.06, 0.4, 0.09, true}, 81)));
        // (the tab shown and the angle set are drawn first, whole, apart
        // from the steps)
        chart->installEventFilter(&regions);
        Set_Angle(2);
        statewait::waitUntil([&] { return regions.paints > 0; }, "the chart drawn", __FILE__, __LINE__);
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"at 3 degrees", [&] { Set_Angle(3); }},
            {"at -6 degrees", [&] { Set_Angle(-6); }},
            {"at 16 degrees", [&] { Set_Angle(16); }},
            {"another airfoil", [&] { QVERIFY(w->Open_Airfoil(other)); }},
            {"at 0 degrees", [&] { Set_Angle(0); }},
        };
        for (const auto& [what, step] : steps) {
            statewait::waitUntil([&] { return chart->isVisible(); }, "the chart shown", __FILE__, __LINE__);
            const QImage before = chart->grab().toImage();
            regions.painted = QRegion();
            regions.paints = 0;
            step();
            statewait::waitUntil([&] { return regions.paints > 0; }, "the chart drawn", __FILE__, __LINE__);
            // (a grab paints the whole view too: the region is taken before)
            const QRegion changed = regions.painted;
            const QImage after = chart->grab().toImage();
            QVERIFY2(!changed.isEmpty() && changed != QRegion(chart->rect()), what);
            int differing = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y)) {
                        ++differing;
                        QVERIFY2(changed.contains(QPoint(x, y)), qPrintable(QString("%1: (%2, %3) changed, not drawn")
                                                                                   .arg(what)
                                                                                   .arg(x)
                                                                                   .arg(y)));
                    }
            QVERIFY2(differing > 0, what);
        }
        chart->removeEventFilter(&regions);
        QVERIFY(w->Open_Airfoil(dir.filePath("naca4412.dat")));
        Set_Angle(5);
    }

    void chordLabelsRunOverTheChord()
    {
        QCOMPARE(cpCoef::Chord_Label(0), QString("0.00"));
        QCOMPARE(cpCoef::Chord_Label(15), QString("1.00"));
        for (int i = 1; i <= 15; ++i)
            QVERIFY(cpCoef::Chord_Label(i).toDouble() > cpCoef::Chord_Label(i - 1).toDouble());
    }

    // The chord labels stand apart from what the chart explains: off the
    // Cp = 0 line, the airfoil drawn on it and the three curves, at small
    // and large incidence and at the sizes the window gives the chart.
    void chordLabelsStandClearOfTheCurves_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QSize>("size");
        for (double angle : {0.0, 5.0, 12.0})
            for (const QSize size : {QSize(800, 470), QSize(1560, 720)})
                QTest::addRow("%g degrees, %d x %d", angle, size.width(), size.height()) << angle << size;
    }

    void chordLabelsStandClearOfTheCurves()
    {
        QFETCH(double, angle);
        QFETCH(QSize, size);
        Set_Angle(angle);
        w->tabWidget->setCurrentIndex(4);
        cpCoef* chart = w->cpwidget;
        chart->resize(size);
        const QList<QPolygonF> curves = {chart->Outline(), chart->Upper_Curve(), chart->Lower_Curve(),
                                         chart->Difference_Curve()};
        const QList<QRectF> boxes = chart->Chord_Label_Boxes();
        QCOMPARE(boxes.size(), 16);
        QVERIFY(!Labels_Overlap(boxes));
        const double zeroLine = 0.5 * (size.height() - 1);
        for (int i = 0; i < boxes.size(); ++i) {
            const QRectF& b = boxes[i];
            const QString which = cpCoef::Chord_Label(i);
            QVERIFY2(QRectF(0, 0, size.width(), size.height()).contains(b), qPrintable(which));
            QVERIFY2(b.top() > zeroLine || b.bottom() < zeroLine, qPrintable(which));
            for (const QPolygonF& curve : curves)
                QVERIFY2(!Polyline_Crosses(curve, b), qPrintable(which));
        }
        // The title, the Cp axis' name and the legend, too: off the curves,
        // the chord labels and each other, inside the view.
        const QList<QRectF> texts = chart->Text_Boxes();
        QCOMPARE(texts.size(), 3);
        for (const QRectF& t : texts) {
            QVERIFY(QRectF(0, 0, size.width(), size.height()).contains(t));
            for (const QPolygonF& curve : curves)
                QVERIFY(!Polyline_Crosses(curve, t));
        }
        QVERIFY(!Labels_Overlap(texts + boxes));
        Set_Angle(5);
    }

    // The V polar's chord labels 0.0 .. 1.0 stand clear of the airfoil
    // sketch drawn along the chord axis, whole inside the view, at small,
    // large and negative incidence and at the sizes the window gives the
    // chart.
    void velocityChordLabelsClearOfTheAirfoil_data() { chordLabelsStandClearOfTheCurves_data(); }
    void velocityChordLabelsClearOfTheAirfoil()
    {
        QFETCH(double, angle);
        QFETCH(QSize, size);
        for (double incidence : {angle, -angle}) {
            Set_Angle(incidence);
            w->tabWidget->setCurrentIndex(3);
            velocity* chart = w->velocitywidget;
            chart->resize(size);
            const QImage image = chart->grab().toImage();
            const QByteArray shots = qgetenv("AEROLYX_SHOTS");
            if (!shots.isEmpty())
                image.save(QString("%1/vpolar-%2-%3.png").arg(QString::fromLocal8Bit(shots)).arg(incidence).arg(size.width()));
            const QList<velocity::AxisText> labels = chart->Chord_Labels();
            QCOMPARE(labels.size(), 11);
            const QPolygonF sketch = chart->Sketch();
            QCOMPARE(sketch.size(), 129);
            for (const velocity::AxisText& label : labels) {
                QVERIFY2(QRectF(0, 0, size.width(), size.height()).contains(label.box), qPrintable(label.text));
                QVERIFY2(!Polyline_Crosses(sketch, label.box),
                         qPrintable(QString("%1 at %2 degrees").arg(label.text).arg(incidence)));
            }
        }
        Set_Angle(5);
    }

    void streamLines()
    {
        const QList<double> values = Stream_Values();
        QCOMPARE(values.size(), 19);
        QCOMPARE(values.first(), 0.0);
        QVERIFY(values.last() <= 3.0);
        QVERIFY(values.last() + 0.03 * std::pow(1.15, 19) > 3.0);
        const QList<QPolygonF> lines = w->streamwidget->Stream_Lines();
        QCOMPARE(lines.size(), 37);
        for (const QPolygonF& line : lines)
            QVERIFY(line.size() > 20);
        QCOMPARE(w->streamwidget->Airfoil().size(), 128);
    }

    void streamLinesLeaveTheTrailingEdge_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("0 degrees") << 0.0;
        QTest::newRow("5 degrees") << 5.0;
        QTest::newRow("-8 degrees") << -8.0;
    }

    void streamLinesLeaveTheTrailingEdge()
    {
        // The rear stagnation point of the circle flow, where the stream
        // function's radial slope vanishes on the circle, must map onto the
        // trailing edge: then the dividing stream line leaves the airfoil
        // there, as the circulation demands.
        QFETCH(double, angle);
        Set_Angle(angle);
        const StreamTracer tracer(d, 1.0);
        const double k = Circulation(d);
        const double rear = std::asin(k / 2);
        const QPointF stagnation = tracer.New_Point(1.0, rear);
        const QPointF edge = f_conform(d, kMapCoefs, 1.0, 0.0, d->mapShiftX, d->mapShiftY, d->mapScale, d->mapCoefA,
                                       d->mapCoefB);
        QVERIFY2(QLineF(stagnation, QPointF(edge.x(), -edge.y())).length() < 1e-9,
                 qPrintable(QString("%1 %2").arg(stagnation.x()).arg(stagnation.y())));
        // ... and the surface speed there is zero in the flow quantities too.
        QVERIFY(std::fabs(f_V_Pot(d, kMapCoefs, 1.0, 1e-9, Effective_Angle(d))) < 1e-3);
        Set_Angle(5);
    }

    void pressureView()
    {
        w->tabWidget->setCurrentIndex(1);
        w->potwidget->grab();
        const double ac = w->potwidget->AcPosition();
        const double j = (ac - 0.2) / 0.0015;
        QVERIFY(std::fabs(j - std::round(j)) < 1e-6 && j >= 0 && j <= 66);
        QCOMPARE(w->potwidget->EffAngle(), Effective_Angle(d));
        QVERIFY(w->potwidget->CpPosition() > 0 && w->potwidget->CpPosition() < 1);
        QVERIFY(w->potwidget->NormalForce() != 0);
        const QPolygonF contour = w->potwidget->Contour();
        QCOMPARE(contour.size(), 128);
        const int nose = noseIndex(128, contour.constData());
        QVERIFY(nose >= 32 && nose < 96);
    }

    void pressureShapes()
    {
        QCOMPARE(f_arrow(1.0)[4], QPointF(0, -22));
        QCOMPARE(f_arrow(0.0)[4], QPointF(0, 22));
        QCOMPARE(f_cross(10).size(), 9);
        // Normals of a counter-clockwise square point inward on the screen.
        const QPointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        QPointF normals[4];
        calculate_airfoil_normal(4, square, normals);
        QVERIFY(QLineF(normals[0], QPointF(0, -1)).length() < 1e-12);
        QCOMPARE(normals[1], normals[0]);
        QCOMPARE(normals[3], normals[2]);
    }

    void polarTables_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("lift") << 0 << " alpha           Cl"
                              << QStringList{"3.0000", "2.5000", "2.0000", "1.5000", "1.0000", "0.5000", "0.0000",
                                             "0.0000", "-0.5000", "-1.0000", "-1.5000", "-2.0000", "-2.5000",
                                             "-3.0000"};
        // The 4412's moment reaches beyond 0.1: the range is 0.2.
        QTest::newRow("moment") << 1 << " alpha           Cm"
                                << QStringList{"0.2000", "0.1000", "0.0000", "0.0000", "-0.1000", "-0.2000"};
    }

    void polarTables()
    {
        QFETCH(int, which);
        QFETCH(QString, header);
        QFETCH(QStringList, labels);
        PolarView* view = which == 0 ? static_cast<PolarView*>(w->cliftwidget_2) : w->momentumwidget;
        const QStringList rows = view->Table_Rows();
        QCOMPARE(rows.size(), 22);
        QCOMPARE(rows[0], header);
        for (int n = 0; n < 21; ++n) {
            const int alpha = n - 10;
            const double c = which == 0 ? f_Clift(d, alpha - d->zeroLiftAngle * 180 / M_PI)
                                        : f_Moment(d, alpha * M_PI / 180 - d->zeroLiftAngle, 0.25);
            QCOMPARE(rows[n + 1], QString::asprintf("%7.2f         %7.4f", double(alpha), c));
        }
        QCOMPARE(view->Grid_Labels(), labels);
        QCOMPARE(view->Curve().size(), 21);
    }

    // The angle axis of both polar charts at the sizes the window gives
    // them: round angles, none running into the next, none cut at the
    // view's edge, the zero among them; the texts read on the light lift
    // chart and on the dark moment chart alike.
    void polarAxisLabelsCanBeRead()
    {
        for (PolarView* view : {static_cast<PolarView*>(w->cliftwidget_2), static_cast<PolarView*>(w->momentumwidget)}) {
            for (const int width : {400, 560, 1100}) {
                view->resize(width, 470);
                const QList<PolarView::AxisLabel> labels = view->Angle_Labels();
                QVERIFY2(labels.size() >= 5, qPrintable(QString::number(labels.size())));
                QList<QRectF> boxes;
                bool zero = false;
                for (const PolarView::AxisLabel& l : labels) {
                    boxes << l.box.adjusted(-2, 0, 2, 0); // and a little air between them
                    QVERIFY2(l.box.left() >= 0 && l.box.right() <= width - 1, qPrintable(l.text));
                    bool ok = false;
                    const double v = l.text.toDouble(&ok);
                    QVERIFY(ok && std::abs(v) <= 15 && v == std::round(v));
                    zero = zero || l.text == QLatin1String("0");
                }
                QVERIFY(zero);
                QVERIFY2(!Labels_Overlap(boxes), qPrintable(QString::number(width)));
            }
            const QColor ground = view->palette().color(view->backgroundRole());
            QVERIFY2(Contrast_Ratio(view->Text_Colour(), ground) >= 4.5, qPrintable(ground.name()));
        }
    }

    // The charts' value ranges hold the whole sweep: a cambered airfoil's
    // moment (about -0.12 for the 4415, xfoil gives -0.11 to -0.13) stays
    // inside the moment chart, whose range grows to 0.2; where the values
    // fit, the ranges stay 0.1 and 3.
    void polarRangesHoldTheSweep_data()
    {
        QTest::addColumn<double>("camber");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<QString>("liftTop");
        QTest::addColumn<QString>("momentTop");
        QTest::newRow("0012") << 0.0 << 0.12 << "3.0000" << "0.1000";
        QTest::newRow("2412") << 0.02 << 0.12 << "3.0000" << "0.1000";
        QTest::newRow("4415") << 0.04 << 0.15 << "3.0000" << "0.2000";
        QTest::newRow("6409") << 0.06 << 0.09 << "3.0000" << "0.2000";
    }

    void polarRangesHoldTheSweep()
    {
        QFETCH(double, camber);
        QFETCH(double, thickness);
        QFETCH(QString, liftTop);
        QFETCH(QString, momentTop);
        const QString foil = foilgen::writeFile(dir.path(), "range.dat",
                                                foilgen::plainTable(foilgen::naca4({camber, 0.4, thickness, true}, 81)));
        QVERIFY(w->Open_Airfoil(foil));
        for (PolarView* view : {static_cast<PolarView*>(w->cliftwidget_2), static_cast<PolarView*>(w->momentumwidget)}) {
            view->resize(560, 470);
            const QStringList labels = view->Grid_Labels();
            QCOMPARE(labels.first(), view == w->momentumwidget ? momentTop : liftTop);
            double largest = 0;
            for (int alpha = -10; alpha <= 10; ++alpha)
                largest = std::max(largest, std::abs(view->Coefficient(alpha)));
            QVERIFY2(labels.first().toDouble() >= largest, qPrintable(QString::number(largest)));
            QCOMPARE(labels.last(), "-" + labels.first());
            // Every point on the grid, which spans a quarter of the height
            // above and below the origin.
            const int h = view->height() - 1;
            for (const QPointF& p : view->Curve())
                QVERIFY2(p.y() >= 0 && p.y() <= h / 2, qPrintable(QString::number(p.y())));

            // The grid's values: every one written once, none where the
            // curve or its points run, none over another or an angle,
            // whole inside the chart.
            for (const int width : {400, 560, 1100}) {
                view->resize(width, 470);
                const QList<PolarView::AxisLabel> values = view->Value_Labels();
                QStringList texts;
                QList<QRectF> boxes;
                for (const PolarView::AxisLabel& l : values) {
                    texts << l.text;
                    boxes << l.box;
                    QVERIFY2(!Polyline_Crosses(view->Curve(), l.box), qPrintable(l.text));
                    for (const QPointF& p : view->Curve())
                        QVERIFY2(!l.box.intersects(QRectF(p - QPointF(3, 3), QSizeF(6, 6))), qPrintable(l.text));
                    QVERIFY2(QRectF(0, 0, width, 470).contains(l.box), qPrintable(l.text));
                }
                QStringList expected = labels;
                expected.removeOne(QStringLiteral("0.0000")); // (the zero row is written once)
                QCOMPARE(texts.size(), expected.size());
                for (const QString& t : expected)
                    QVERIFY2(texts.contains(t), qPrintable(t));
                // The angles keep off the curve and the points' rings too
                // (the lift curve crosses the axis near the zero-lift
                // angle, a ring stood on the "-6").
                for (const PolarView::AxisLabel& a : view->Angle_Labels()) {
                    boxes << a.box;
                    QVERIFY2(!Polyline_Crosses(view->Curve(), a.box), qPrintable(a.text));
                    for (const QPointF& p : view->Curve())
                        QVERIFY2(!a.box.intersects(QRectF(p - QPointF(3, 3), QSizeF(6, 6))),
                                 qPrintable(QStringLiteral("%1 at %2 x 470").arg(a.text).arg(width)));
                }
                QVERIFY(!Labels_Overlap(boxes));
            }
            view->resize(560, 470);
        }
        QVERIFY(w->Open_Airfoil(dir.filePath("naca4412.dat")));
        Set_Angle(5);
    }

    void liftGrowsWithIncidence()
    {
        const QPolygonF curve = w->cliftwidget_2->Curve();
        // Higher lift lies higher on the screen.
        for (int i = 1; i < curve.size(); ++i)
            QVERIFY(curve[i].y() < curve[i - 1].y());
        const double perDegree = (w->cliftwidget_2->Coefficient(5) - w->cliftwidget_2->Coefficient(-5)) / 10;
        QVERIFY2(perDegree > 0.09 && perDegree < 0.14, qPrintable(QString::number(perDegree)));
    }

    // Behind another tab the pressure chart and the polars take what they
    // draw before they are next drawn, not at each change, and never in
    // their paint. Grabbed from there (as the print menu grabs its page)
    // after an angle and an airfoil changed, each is the view drawn whole
    // in that state: the chart what a chart made afresh draws, a polar
    // what it shows once its tab is brought up.
    void hiddenViewsGrabbedAsShown()
    {
        cpCoef* chart = w->cpwidget;
        PolarView* const polars[2] = {w->cliftwidget_2, w->momentumwidget};
        w->tabWidget->setCurrentIndex(0);
        WAIT_FOR_EXPOSED(w.get());
        QVERIFY(!chart->isVisible() && !polars[0]->isVisible());
        Set_Angle(7);
        const QImage atSeven = chart->grab().toImage();
        const QString other = foilgen::writeFile(dir.path(), "naca2418.dat",
                                                 foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.18, true}, 81)));
        QVERIFY(w->Open_Airfoil(other));
        Set_Angle(-3);
        const QImage hidden = chart->grab().toImage();
        QVERIFY(hidden != atSeven);
        QVERIFY(Colour_Count(hidden) > 3);
        {
            cpCoef fresh(chart->parentWidget());
            fresh.resize(chart->size());
            QVERIFY(hidden == fresh.grab().toImage());
        }
        QImage hiddenPolars[2];
        for (int k = 0; k < 2; ++k) {
            hiddenPolars[k] = polars[k]->grab().toImage();
            QVERIFY(Colour_Count(hiddenPolars[k]) > 2);
        }
        // (a polar at the size it had behind its tab: the page may be laid
        // out anew as it comes up)
        const QSize polarSizes[2] = {polars[0]->size(), polars[1]->size()};
        w->tabWidget->setCurrentWidget(polars[0]->parentWidget());
        WAIT_FOR_EXPOSED(w.get());
        for (int k = 0; k < 2; ++k) {
            polars[k]->resize(polarSizes[k]);
            QVERIFY(polars[k]->grab().toImage() == hiddenPolars[k]);
        }
        load();
    }
};

QTEST_MAIN(TestViews)
#include "tst_aerolyxviews.moc"
