// The polar window: its table for a fixture design against a golden text,
// the six chart buttons, the fields and what they store, an empty polar that
// says why (once), and printing the table.

#include "aero/apameres.h"
#include "aero/polar.h"
#include "aero/ui/grafclass.h"
#include "aero/ui/wpolar.h"
#include "tests/aero/polarfixture.h"

#include "core/calcul3d.h"
#include "core/parastruct.h"
#include "tests/common/overlap.h"
#include "core/chartlabels.h"
#include "tests/common/printtopdf.h"
#include "core/openfile.h"
#include "shell/model/installhooks.h"
#include "tests/common/scripteduser.h"
#include "tests/common/typednumbers.h"
#include "tests/core/designfixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include "tests/common/statewait.h"
#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QWheelEvent>

#include <cmath>
#include <memory>

using namespace polarfixture;

namespace {

QString goldenPath()
{
    return qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/aero/data/polar_table.txt";
}

// The live design as the fixture wing, named and set up for the head block.
void useFixtureWing()
{
    ParaStruct* d = GetDataStruct();
    *d = *rectangularWing();
    d->projectName = QStringLiteral("fixture.prg");
    d->smoothModel = true;
    d->maxTwistAngle = 2.5;
    d->profileAlignment = 20;
    d->ropesMomentFactor = 0.3;
    d->projectedAspectRatio = 3.52;
    d->pilotShiftPercent = 30; // 0.75 m behind the leading edge of the 2.5 m centre chord
    *GetApameClass() = syntheticResults();
    GetApameClass()->source = Analysis_Source_Of(*d); // results of this design
}

void chartWheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The bounding box of the pure red pixels: the curve (the optimum text is
// red too, and moves with it).
QRect redArea(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    QRect area;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

// A picture of the window into $WL_SHOTS/<name>.png, for looking at.
void keepPicture(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("WL_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestPolarWindow : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    QStringList warnings;

private slots:
    void initTestCase()
    {
        Install_Recompute_Hooks();
        user.onWarning = [this](const QString&, const QString& text) { warnings.append(text); };
    }

    void init()
    {
        warnings.clear();
        useFixtureWing();
    }

    void form()
    {
        WPolar w;
        QCOMPARE(w.windowTitle(), QStringLiteral("aerodynamics - flow analysis"));
        QCOMPARE(w.windowModality(), Qt::WindowModal);
        QCOMPARE(w.size(), QSize(1076, 660));
        QCOMPARE(w.baseTable->minimumHeight(), 420);
        QVERIFY(w.baseTable->isReadOnly());
        QCOMPARE(w.modelEdit->text(), QStringLiteral("SMOOTH"));
        QCOMPARE(w.filenamelabel->text(), QStringLiteral("fixture.prg"));
        QCOMPARE(w.pilotCdEdit->text(), QStringLiteral("0.78"));
        QCOMPARE(w.ropesCdEdit->text(), QStringLiteral("1.00"));
        QCOMPARE(w.oswaldEdit->text(), QStringLiteral("1.00"));
        QCOMPARE(w.pilotfaceEdit->text(), QStringLiteral("0.45"));
        QCOMPARE(w.totaPilotlweightEdit->text(), QStringLiteral("100.00"));
        QCOMPARE(w.pullforceEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(w.sumropeslenEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(w.pilotshiftprocEdit->text(), QStringLiteral("30.00"));
        QVERIFY(warnings.isEmpty());
        // The labels name the values as the rest of the program does, and
        // say what becomes of the displacement: the analysis keeps it in the
        // design, whose lines then hang from it.
        QCOMPARE(w.label_7->text(), QStringLiteral("Total weight [kg]:"));
        QCOMPARE(w.label_8->text(), QStringLiteral("Tow force [kg]:"));
        QCOMPARE(w.label->text().simplified(),
                 QStringLiteral("the design and its lines take the pilot displacement when the CFD analysis closes. "
                                "Pilot displacement [%]:"));
    }

    // The window is laid out: at the form's size its parts stand side by
    // side inside it, none over another; maximized, the chart and the table
    // grow with it and the window's content fills it instead of keeping to
    // its corner.
    void growsWithTheWindow()
    {
        WPolar w;
        w.resize(1076, 660);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        QWidget* parts[] = {w.topWidget, w.grafclasswidget, w.baseTable, w.groupBox, w.groupBox_4, w.bottomWidget};
        auto laidOut = [&]() {
            const QRect window = w.rect();
            for (QWidget* a : parts) {
                if (!window.contains(a->geometry()))
                    return a->objectName() + " leaves the window";
                for (QWidget* b : parts)
                    if (a != b && a->geometry().intersects(b->geometry()))
                        return a->objectName() + " lies over " + b->objectName();
            }
            return QString();
        };
        QString problem = laidOut();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The labels the window names its values by show their whole text.
        for (QLabel* label : {w.label, w.label_7, w.label_8})
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        const QSize chart = w.grafclasswidget->size();
        const QSize table = w.baseTable->size();
        w.resize(1600, 1000);
        WAIT_FOR_EQUAL(w.width(), 1600);
        WAIT_FOR_EQUAL(w.bottomWidget->geometry().bottom() > 950, true);
        problem = laidOut();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(w.grafclasswidget->width() > chart.width() + 150);
        // the curve is drawn over the grown chart, not in its old corner
        QVERIFY(redArea(w.grafclasswidget->grab().toImage()).right() > chart.width() + 100);
        QVERIFY(w.grafclasswidget->height() > chart.height() + 150);
        QVERIFY(w.baseTable->height() > table.height() + 150);
        QVERIFY(w.baseTable->geometry().right() > 1550);
        w.close();
    }

    // The whole table of the fixture: head block, headings, every row and
    // the best one in red.
    void tableText()
    {
        WPolar w;
        const QString text = w.baseTable->toPlainText();
        if (qEnvironmentVariableIsSet("WL_WRITE_GOLDEN")) {
            QFile out(goldenPath());
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toUtf8());
        }
        QFile golden(goldenPath());
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));

        // The best row, and only it, in red.
        const int best = get_opt_gama(w.rows());
        QTextDocument* doc = w.baseTable->document();
        int red = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains("1:") && b.begin() != b.end()) {
                const QColor first = b.begin().fragment().charFormat().foreground().color();
                if (first == QColor(255, 0, 0)) {
                    ++red;
                    QVERIFY(b.text().contains(QStringLiteral("\t%1 ").arg(w.rows()[best].alfa, 7, 'f', 2)));
                }
            }
        }
        QCOMPARE(red, 1);
        QCOMPARE(w.baseTable->textCursor().position(), 0);
    }

    void chartButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("points");
        QTest::newRow("Cd") << "cdButton" << 1 << "Cd" << 11;
        QTest::newRow("Cl") << "clButton" << 2 << "LIFT Cl" << 11;
        QTest::newRow("finesse(alpha)") << "cindButton" << 3 << "Finesse(alpha)" << 11;
        QTest::newRow("finesse(calage)") << "cd_clButton" << 4 << "Finesse(calage)  " << 13;
        QTest::newRow("Cm") << "cmButton" << 5 << "MOMENT GRAPH Cm(alpha) " << 11;
        QTest::newRow("(Vy,Vx)") << "VyVxButton" << 7 << "Velocity polar" << -1;
    }
    void chartButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, points);
        // A new window starts with the speed polar whatever was chosen before.
        GetApameClass()->chartKind = 2;
        WPolar w;
        QCOMPARE(GetApameClass()->chartKind, 7);
        QCOMPARE(w.grafclasswidget->chartTitle(), QStringLiteral("Velocity polar"));
        w.findChild<QPushButton*>(button)->click();
        QCOMPARE(GetApameClass()->chartKind, kind);
        QCOMPARE(w.grafclasswidget->chartTitle(), title);
        const int expected = points < 0 ? int(w.rows().size()) - 2 : points;
        QCOMPARE(int(w.grafclasswidget->chartPoints().size()), expected);
        QCOMPARE(w.grafclasswidget->finesse(), kind == 4);
        QCOMPARE(w.grafclasswidget->velocity(), kind == 7);
    }

    // The speed polar: the tangent from the origin at the flattest glide.
    void speedPolarTangent()
    {
        WPolar w;
        const grafClass* chart = w.grafclasswidget;
        QVERIFY(chart->velocity());
        const QPointF touch = chart->chartPoints().at(chart->optimumIndex());
        // The flattest glide of the rows is where vy / vx is smallest.
        double best = 1e9;
        for (const QPointF& p : chart->chartPoints())
            best = std::min(best, p.y() / p.x());
        QVERIFY(std::fabs(touch.y() / touch.x() - best) < 0.002);
        QCOMPARE(chart->getOptimumVString(), QString::number(std::hypot(touch.x(), touch.y()) * 3.6, 'f', 2));
    }

    // Without pilot drag the fixture wing glides best at the first row of
    // the sweep (the fastest): that is an end of the computed range, so no
    // row is marked, the table says where the least glide angle lies, and
    // the speed polar draws no tangent and says so in its title.
    void bestGlideAtAnEndIsNotMarked()
    {
        GetDataStruct()->pilotArea = 0;
        WPolar w;
        QVERIFY(w.rows().size() > 2);
        QCOMPARE(get_opt_gama(w.rows()), 0);
        const QString text = w.baseTable->toPlainText();
        QVERIFY(text.contains(QLatin1String("The least glide angle lies at the first (fastest) row of this table")));
        QTextDocument* doc = w.baseTable->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.begin() != b.end())
                QVERIFY2(b.begin().fragment().charFormat().foreground().color() != QColor(255, 0, 0),
                         qPrintable(b.text()));
        const grafClass* chart = w.grafclasswidget;
        QVERIFY(chart->velocity());
        QCOMPARE(chart->optimumIndex(), -1);
        QVERIFY(chart->screenTangent().isNull());
        QCOMPARE(chart->getOptimumVString(), QStringLiteral("XXX"));
        QCOMPARE(chart->chartTitle(), QStringLiteral("Velocity polar - best glide not in range"));
    }

    // Asked to count the lines of a design that has none (the fixture wing
    // has no line plan), the window says so once, under its title, and in
    // the table beside the line total of 0.
    void missingLinesAreTold()
    {
        WPolar w(nullptr, true);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(user.asked.last().title, QStringLiteral("aerodynamics - flow analysis"));
        QVERIFY(warnings[0].startsWith(QLatin1String("The design has no suspension lines")));
        QVERIFY(w.baseTable->toPlainText().contains(warnings[0]));
        QCOMPARE(w.sumropeslenEdit->text(), QStringLiteral("0.00"));
        w.recalculatetableButton->click();
        QCOMPARE(warnings.size(), 1);
        warnings.clear();
    }

    // The title and the best-glide note stand where neither the curve nor
    // the tangent runs through them, apart and inside the chart: every
    // chart, at the window's size and at a larger one.
    void chartTextsStandClear_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        for (const char* button : {"VyVxButton", "cdButton", "clButton", "cindButton", "cd_clButton", "cmButton"})
            for (const QSize size : {QSize(1076, 660), QSize(1500, 950)})
                QTest::addRow("%s, %d x %d", button, size.width(), size.height()) << QString(button) << size;
    }

    void chartTextsStandClear()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        WPolar w;
        w.resize(size);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        w.findChild<QPushButton*>(button)->click();
        const grafClass* chart = w.grafclasswidget;
        const ChartTextBoxes texts = chart->textBoxes();
        const QLineF tangent = chart->screenTangent();
        QCOMPARE(texts.note.isNull(), tangent.isNull());
        QCOMPARE(tangent.isNull(), button != "VyVxButton");
        const QRectF frame(0, 0, chart->width(), chart->height());
        QVERIFY(!texts.xCaption.isNull() && !texts.yCaption.isNull());
        const QList<QRectF> boxes{texts.title, texts.note, texts.xCaption, texts.yCaption};
        for (const QRectF& box : boxes) {
            if (box.isNull())
                continue;
            QVERIFY(frame.contains(box));
            QVERIFY(!Polyline_Crosses(chart->screenCurve(), box));
            QVERIFY(!Polyline_Crosses(QPolygonF({tangent.p1(), tangent.p2()}), box));
        }
        QVERIFY(!Labels_Overlap(boxes));
    }

    // A chart is there to show where its curve turns (the least glide
    // angle, the best glide): its start view holds every point of it inside
    // the chart, clear of the edges, at the window's opening size and
    // maximized, and a left click after a zoom and a pan brings that view
    // back.
    void chartHoldsItsData_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        for (const char* button : {"VyVxButton", "cdButton", "clButton", "cindButton", "cd_clButton", "cmButton"})
            for (const QSize size : {QSize(1076, 660), QSize(1600, 1000)})
                QTest::addRow("%s, %d x %d", button, size.width(), size.height()) << QString(button) << size;
    }
    void chartHoldsItsData()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        WPolar w;
        w.resize(size);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        w.findChild<QPushButton*>(button)->click();
        grafClass* chart = w.grafclasswidget;
        const int margin = 4;
        auto outside = [&]() {
            const QRectF inner = QRectF(chart->rect()).adjusted(margin, margin, -margin, -margin);
            const QPolygonF curve = chart->screenCurve();
            if (curve.size() != chart->chartPoints().size())
                return QStringLiteral("%1 of %2 points drawn").arg(curve.size()).arg(chart->chartPoints().size());
            for (int i = 0; i < curve.size(); ++i)
                if (!inner.contains(curve[i]))
                    return QStringLiteral("point %1 (%2, %3) at (%4, %5) outside %6 x %7")
                        .arg(i)
                        .arg(chart->chartPoints()[i].x())
                        .arg(chart->chartPoints()[i].y())
                        .arg(curve[i].x())
                        .arg(curve[i].y())
                        .arg(chart->width())
                        .arg(chart->height());
            return QString();
        };
        keepPicture(&w, QStringLiteral("polar-%1-%2").arg(button).arg(size.width()));
        QString problem = outside();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (int k = 0; k < 8; ++k)
            chartWheel(chart, 120);
        QTest::mousePress(chart, Qt::MiddleButton, {}, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), chart->mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::MiddleButton, {}, QPoint(300, 200));
        QVERIFY(!outside().isEmpty());
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(50, 50));
        problem = outside();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The calage chart is read by its x values: at the place of every point
    // the values of the grid lines, read between the two lines around it,
    // give the pilot displacement the table gives for that angle of attack
    // (the table's rows at whole degrees are the chart's points), at the
    // window's size, maximized and zoomed in.
    void calageChartReadsTheTable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("notches");
        QTest::newRow("opening size") << QSize(1076, 660) << 0;
        QTest::newRow("1600 x 1000") << QSize(1600, 1000) << 0;
        QTest::newRow("zoomed in") << QSize(1600, 1000) << 2;
    }
    void calageChartReadsTheTable()
    {
        QFETCH(QSize, size);
        QFETCH(int, notches);
        WPolar w;
        w.resize(size);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        w.cd_clButton->click();
        grafClass* chart = w.grafclasswidget;
        QVERIFY(chart->finesse());
        for (int k = 0; k < notches; ++k)
            chartWheel(chart, 120);
        // The table's rows at whole degrees: glide angle and displacement.
        QList<QPair<double, double>> table;
        for (const QString& line : w.baseTable->toPlainText().split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 6 || !f[2].startsWith(QLatin1String("1:")))
                continue;
            const double alfa = f[4].toDouble();
            if (alfa == std::round(alfa))
                table.append({f[3].toDouble(), f[5].toDouble()});
        }
        QVERIFY(table.size() >= 8);
        const QList<grafClass::AxisValue> values = chart->xAxisValues();
        QVERIFY(values.size() >= 4);
        const QPolygonF curve = chart->screenCurve();
        const QPolygonF points = chart->chartPoints();
        int checked = 0;
        for (const auto& [gama, displacement] : table) {
            // The point of the row: the one with its glide angle (v = -gama).
            int nearest = 0;
            for (int i = 1; i < points.size(); ++i)
                if (std::fabs(points[i].y() + gama) < std::fabs(points[nearest].y() + gama))
                    nearest = i;
            QVERIFY2(std::fabs(points[nearest].y() + gama) < 0.006, qPrintable(QString::number(gama)));
            const double px = curve[nearest].x();
            for (int j = 0; j + 1 < values.size(); ++j) {
                const grafClass::AxisValue& a = values[j];
                const grafClass::AxisValue& b = values[j + 1];
                // (the last point stands on the last line)
                if (px < a.x - 1e-6 || px > b.x + 1e-6)
                    continue;
                const double read =
                    a.text.toDouble() + (b.text.toDouble() - a.text.toDouble()) * (px - a.x) / (b.x - a.x);
                // The values are written with one decimal, the table with two.
                QVERIFY2(std::fabs(read - displacement) < 0.06,
                         qPrintable(QStringLiteral("a glide angle of %1 deg reads %2 %, the table says %3 %")
                                        .arg(gama)
                                        .arg(read, 0, 'f', 2)
                                        .arg(displacement)));
                ++checked;
                break;
            }
        }
        QVERIFY(checked >= (notches == 0 ? int(table.size()) : 2));
        keepPicture(&w, QStringLiteral("polar-calage-%1-%2").arg(size.width()).arg(notches));
    }

    // The curve and the best-glide tangent run over the plot, never through
    // the grid values around it, nor do the title and the captions stand on
    // them: at the start view and zoomed in with the chart moved about.
    void linesKeepOffTheGridValues_data() { chartHoldsItsData_data(); }
    void linesKeepOffTheGridValues()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        WPolar w;
        w.resize(size);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        w.findChild<QPushButton*>(button)->click();
        grafClass* chart = w.grafclasswidget;
        auto problem = [&]() {
            const QList<QRectF> values = chart->tickLabelBoxes();
            if (values.size() < 4)
                return QStringLiteral("%1 grid values").arg(values.size());
            const QRectF frame(0, 0, chart->width(), chart->height());
            const QLineF tangent = chart->screenTangent();
            const ChartTextBoxes texts = chart->textBoxes();
            for (const QRectF& value : values) {
                if (!frame.contains(value))
                    return QStringLiteral("a grid value leaves the chart");
                if (!tangent.isNull() && Polyline_Crosses(QPolygonF({tangent.p1(), tangent.p2()}), value))
                    return QStringLiteral("the tangent runs through a grid value");
                if (value.intersects(chart->plotArea()))
                    return QStringLiteral("a grid value stands on the plot");
                for (const QRectF& text : {texts.title, texts.xCaption, texts.yCaption, texts.note})
                    if (!text.isNull() && text.intersects(value))
                        return QStringLiteral("a text stands on a grid value");
            }
            return QString();
        };
        QString found = problem();
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // a third larger, as a touch pad's part of a notch zooms
        chartWheel(chart, 150);
        QTest::mousePress(chart, Qt::MiddleButton, {}, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 160), chart->mapToGlobal(QPointF(40, 160)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::MiddleButton, {}, QPoint(40, 160));
        found = problem();
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The wheel zooms by the one rule (three notches double the zoom), a
    // middle drag moves the chart by the pointer's way, a left click brings
    // the start view back; the curve is drawn in red and moves with the view.
    void chartZoomAndPan()
    {
        WPolar w;
        grafClass* chart = w.grafclasswidget;
        const QRect first = redArea(chart->grab().toImage());
        const double x0 = chart->viewOffsetX();
        const double y0 = chart->viewOffsetY();
        QCOMPARE(chart->viewZoom(), 1.0);
        QVERIFY(first.isValid());

        for (int delta : {120, 120, -120, -120})
            chartWheel(chart, delta);
        QVERIFY(std::fabs(chart->viewZoom() - 1.0) < 1e-12);
        chartWheel(chart, 360);
        QVERIFY(std::fabs(chart->viewZoom() - 2.0) < 1e-12);

        const double x1 = chart->viewOffsetX();
        const double y1 = chart->viewOffsetY();
        QTest::mousePress(chart, Qt::MiddleButton, {}, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(130, 80), chart->mapToGlobal(QPointF(130, 80)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::MiddleButton, {}, QPoint(130, 80));
        QCOMPARE(chart->viewOffsetX(), x1 + 30);
        QCOMPARE(chart->viewOffsetY(), y1 - 20);
        // Only the middle button pans.
        QMouseEvent free(QEvent::MouseMove, QPointF(10, 10), chart->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &free);
        QCOMPARE(chart->viewOffsetX(), x1 + 30);
        QVERIFY(redArea(chart->grab().toImage()) != first);

        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(chart->viewZoom(), 1.0);
        QCOMPARE(chart->viewOffsetX(), x0);
        QCOMPARE(chart->viewOffsetY(), y0);
        QCOMPARE(redArea(chart->grab().toImage()), first);
    }

    // No results: head, headings and separators, no row, the reason, no
    // chart; the warning comes once however often the window refreshes.
    void emptyPolar()
    {
        *GetApameClass() = ApameRes();
        WPolar w;
        QVERIFY(w.rows().isEmpty());
        const QString text = w.baseTable->toPlainText();
        QVERIFY(text.contains(QLatin1String("P O L A R")));
        QVERIFY(text.contains(QLatin1String("displacement")));
        QVERIFY(!text.contains(QLatin1String("\t1:")));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(text.contains(warnings.first()));
        QVERIFY(warnings.first().contains(QLatin1String("13")));
        QVERIFY(w.grafclasswidget->chartPoints().isEmpty());
        QVERIFY(!redArea(w.grafclasswidget->grab().toImage()).isValid());
        w.recalculatetableButton->click();
        // No chart of tables no results filled, whichever is asked for.
        for (QPushButton* chart : {w.cdButton, w.clButton, w.cindButton, w.cd_clButton, w.cmButton, w.VyVxButton}) {
            chart->click();
            QVERIFY(w.grafclasswidget->chartPoints().isEmpty());
        }
        QCOMPARE(warnings.size(), 1);
        warnings.clear();
    }

    // Results of another state of the design give no polar: the head block
    // of the design as it stands, the reason where the rows would be, no
    // chart of the case tables an earlier polar filled; told once.
    void resultsOfAnotherDesign_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("twist") << "twist" << "twist 2.50 deg, now 6.00 deg";
        QTest::newRow("alignment") << "alignment" << "profile alignment 20.00 %, now 30.00 %";
        QTest::newRow("model") << "model" << "smooth model, now inflated";
        QTest::newRow("wing edited") << "edit" << "the wing has been changed since";
        QTest::newRow("design not known") << "unknown" << "are not known to belong to the design shown";
    }
    void resultsOfAnotherDesign()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        ParaStruct* d = GetDataStruct();
        auto w = std::make_unique<WPolar>();
        QVERIFY(!w->rows().isEmpty());
        w->cdButton->click();
        QVERIFY(!w->grafclasswidget->chartPoints().isEmpty());

        if (change == "twist")
            d->maxTwistAngle = 6;
        else if (change == "alignment")
            d->profileAlignment = 30;
        else if (change == "model")
            d->smoothModel = false;
        else if (change == "edit")
            d->geometryChanged.raise();
        else
            GetApameClass()->source = AnalysisSource();
        for (QPushButton* chart : {w->cdButton, w->clButton, w->cindButton, w->cd_clButton, w->cmButton, w->VyVxButton}) {
            chart->click();
            QVERIFY(w->rows().isEmpty());
            QVERIFY(w->grafclasswidget->chartPoints().isEmpty());
        }
        const QString text = w->baseTable->toPlainText();
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Current twist[deg]: %1").arg(d->maxTwistAngle, 0, 'f', 2)));
        QVERIFY(!text.contains(QLatin1String("\t1:")));
        QCOMPARE(w->shownPolar().polarRowCount, 0);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(reason));
        warnings.clear();
        w.reset();

        // A new window says so as well.
        WPolar again;
        QVERIFY(again.rows().isEmpty());
        QCOMPARE(warnings.size(), 1);
        warnings.clear();
    }

    void print()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("polar.pdf");
        WPolar w;
        // Cancelled: nothing printed.
        w.printbutton->click();
        QCOMPARE(user.count("print"), 1);
        QVERIFY(!QFile::exists(pdf));
        printToPdf(user, pdf);
        w.printbutton->click();
        user.onPrint = nullptr;
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page "));
        // A4 portrait.
        QVERIFY(bytes.contains("/MediaBox [0 0 595.000000 842.000000]"));
    }

    // Each field takes the values of its number, read as the other number
    // fields read them (a decimal comma too). Any other text is refused when
    // the table is computed again (the Oswald factor and the displacement
    // when their field is left), with a message that names the range; the
    // field shows the design's value again and the design is as it was.
    void typedTextsPerField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("kept");
        struct Field {
            const char* name;
            const char* range;
            const char* kept;
            QStringList outside;
            const char* comma;
            double commaValue;
        };
        const Field fields[] = {
            {"weight", "from 0.1 to 1000 kg", "100.00", {"0", "-80", "1001"}, "95,5", 95.5},
            {"tow", "from 0 to 1000 kg", "0.00", {"-5", "1500"}, "25,5", 25.5},
            {"pilot area", "from 0 to 10 m²", "0.45", {"-1", "12"}, "0,6", 0.6},
            {"lines Cd", "from 0 to 3", "1.00", {"-1", "3.5"}, "1,2", 1.2},
            {"pilot Cd", "from 0 to 3", "0.78", {"-0.1", "4"}, "0,9", 0.9},
            {"Oswald", "from 0.9 to 1.4", "1.00", {"1.8", "0,5"}, "1,3", 1.3},
            {"displacement", "from -50 to 150 %", "30.00", {"-60", "200"}, "35,5", 35.5},
        };
        int k = 0;
        for (const Field& f : fields) {
            auto row = [&](const QString& what, const QString& text, bool taken, double value) {
                QTest::addRow("%s: %s", f.name, qPrintable(what))
                    << text << taken << value << k << QString(f.range) << QString(f.kept);
            };
            for (const auto& [name, text] : noFieldNumbers())
                row(name, text, false, 0.0);
            for (const QString& text : f.outside)
                row(text, text, false, 0.0);
            row("decimal comma", f.comma, true, f.commaValue);
            ++k;
        }
    }
    void typedTextsPerField()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QFETCH(int, field);
        QFETCH(QString, range);
        QFETCH(QString, kept);
        ParaStruct* d = GetDataStruct();
        WPolar w;
        QLineEdit* const edits[] = {w.totaPilotlweightEdit, w.pullforceEdit, w.pilotfaceEdit, w.ropesCdEdit,
                                    w.pilotCdEdit, w.oswaldEdit, w.pilotshiftprocEdit};
        const double* const values[] = {&d->totalWeight, &d->towForce, &d->pilotArea, &d->ropesCd,
                                        &d->pilotCd, &d->oswaldFactor, &d->pilotShiftPercent};
        QLineEdit* edit = edits[field];
        // The design as a file holds it: the computed polar is no part of it.
        const QByteArray before = Project_File_Bytes(*d);
        user.texts.clear();
        edit->setText(text);
        const QString typed = edit->text();
        if (field >= 5)
            emit edit->editingFinished();
        else
            w.recalculatetableButton->click();
        if (taken) {
            QVERIFY2(user.texts.isEmpty(), qPrintable(user.texts.join('\n')));
            QCOMPARE(*values[field], value);
            return;
        }
        const QString problem = refusalProblem(user, range, typed, kept);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        warnings.clear();
        QCOMPARE(edit->text().trimmed(), kept);
        QVERIFY(Project_File_Bytes(*d) == before);
    }

    // A field that shows the design's value, rounded to two decimals, and
    // is typed so again (with a decimal point or comma) stores nothing: the
    // design keeps its own value to the last bit.
    void shownValueTypedAgainStoresNothing_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("decimal point") << ".";
        QTest::newRow("decimal comma") << ",";
    }
    void shownValueTypedAgainStoresNothing()
    {
        QFETCH(QString, separator);
        ParaStruct* d = GetDataStruct();
        double* const values[] = {&d->totalWeight, &d->towForce, &d->pilotArea, &d->ropesCd,
                                  &d->pilotCd, &d->oswaldFactor, &d->pilotShiftPercent};
        const double held[] = {85.125, 12.345, 0.455, 1.005, 0.785, 1.005, 31.347962382445};
        for (int k = 0; k < 7; ++k)
            *values[k] = held[k];
        const QByteArray before = Project_File_Bytes(*d);
        WPolar w;
        int edits = 0;
        connect(&w, &WPolar::edited, this, [&edits] { ++edits; });
        for (QLineEdit* edit : {w.totaPilotlweightEdit, w.pullforceEdit, w.pilotfaceEdit, w.ropesCdEdit,
                                w.pilotCdEdit, w.oswaldEdit, w.pilotshiftprocEdit}) {
            const QString shown = edit->text();
            edit->setFocus();
            typeKeyByKeyTurning(edit, QString(shown).replace('.', separator));
            emit edit->editingFinished();
            QCOMPARE(edit->text(), shown);
        }
        w.recalculatetableButton->click();
        QCOMPARE(edits, 0);
        for (int k = 0; k < 7; ++k)
            QVERIFY2(*values[k] == held[k], qPrintable(QString::number(k)));
        QVERIFY(Project_File_Bytes(*d) == before);
    }

    void fields()
    {
        ParaStruct* d = GetDataStruct();
        WPolar w;
        // A refresh stores the fields as they are (a decimal comma too).
        w.oswaldEdit->setText("1.3");
        w.pilotCdEdit->setText("0,9");
        w.pullforceEdit->setText("25");
        w.recalculatetableButton->click();
        QCOMPARE(d->oswaldFactor, 1.3);
        QCOMPARE(d->pilotCd, 0.9);
        QCOMPARE(d->towForce, 25.0);
        QVERIFY(w.baseTable->toPlainText().contains(QLatin1String("Vup")));
        // The standard values on request.
        w.defaultsButton->click();
        QCOMPARE(d->pilotArea, 0.45);
        QCOMPARE(d->towForce, 0.0);
        QCOMPARE(d->pilotCd, 0.78);
        QCOMPARE(d->ropesCd, 1.0);
        QCOMPARE(d->oswaldFactor, 1.0);
        QCOMPARE(w.pullforceEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(w.modelEdit->text(), QStringLiteral("SMOOTH"));
        QVERIFY(w.baseTable->toPlainText().contains(QLatin1String("finesse")));
    }

    void pulledModel()
    {
        GetDataStruct()->towForce = 20;
        GetDataStruct()->smoothModel = false;
        GetApameClass()->source = Analysis_Source_Of(*GetDataStruct()); // results of the inflated model
        WPolar w;
        QCOMPARE(w.modelEdit->text(), QStringLiteral("PULLED-INFLATED"));
    }

    // The displacement field sets the pilot position and recomputes.
    void pilotDisplacement()
    {
        ParaStruct* d = GetDataStruct();
        *d = *fixture::makeWing(9);
        d->totalWeight = 100;
        GetApameClass()->source = Analysis_Source_Of(*d);
        WPolar w;
        int recomputes = 0;
        const RecomputeTrace before = Set_Recompute_Trace([&recomputes](const char* step) {
            recomputes += QByteArray(step) == "WingTipGeometrySetup";
        });
        d->linesOutdated = false;
        w.pilotshiftprocEdit->setText("30");
        emit w.pilotshiftprocEdit->editingFinished();
        Set_Recompute_Trace(before);
        QCOMPARE(recomputes, 1);
        QCOMPARE(d->pilotShiftPercent, 30.0);
        QVERIFY(std::fabs(d->legaX - d->R_X(d->chord[d->firstRib]) * 0.3) < 1e-12);
        QVERIFY(d->linesOutdated);
        QCOMPARE(w.pilotshiftprocEdit->text(), QStringLiteral("30.00"));
    }

    // The lines hang from the pilot's new place, so a view that built the
    // design before (the 3-D view keeps the revision it built) must see a
    // new one; the canopy the solver saw is the same, so its results stay
    // the design's results.
    void pilotDisplacementRebuildsTheViewsKeepingResults()
    {
        ParaStruct* d = GetDataStruct();
        *d = *fixture::makeWing(9);
        d->totalWeight = 100;
        ApameRes* res = GetApameClass();
        const ApameRes before = *res;
        res->caseNum = kResultCases;
        res->source = Analysis_Source_Of(*d);
        QCOMPARE(Results_Design_Mismatch(*res, *d), QString());
        WPolar w;
        const unsigned long long built = d->geometryChanged.revision();
        w.pilotshiftprocEdit->setText("30");
        emit w.pilotshiftprocEdit->editingFinished();
        QVERIFY(d->geometryChanged.revision() != built);
        QCOMPARE(Results_Design_Mismatch(*res, *d), QString());
        *res = before;
    }

    void noWing()
    {
        GetDataStruct()->flatArea = 0;
        WPolar w;
        QVERIFY(!w.isUsable());
        QVERIFY(warnings.contains(QStringLiteral("Check your paraglider flat shape geometry data...the polar window will close")));
        warnings.clear();
    }

    void cleanup() { QCOMPARE(warnings, QStringList()); }
};

QTEST_MAIN(TestPolarWindow)
#include "tst_polarwindow.moc"
