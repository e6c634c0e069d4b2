// The analyser's window: form, start-up state, the angle of incidence from
// the slider and the edit, loading, printing through the print dialog seam.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "core/filesave.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/askedairfoil.h"
#include "tests/common/damagedairfoils.h"
#include "tests/common/foilgen.h"
#include "tests/common/paintcounter.h"
#include "tests/common/publishedtables.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "tests/common/scripteduser.h"
#include "tests/common/xfoilrun.h"
#include "tests/common/statewait.h"
#include "tests/common/typednumbers.h"
#include "tests/common/waitcursorlog.h"
#include "widgets/screenroom.h"
#include "apps/aerolyx/ui/mapviews.h"
#include "apps/aerolyx/ui/cpview.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <QAction>
#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>
#include <QLineEdit>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPolygonF>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace aerolyx;

class TestWindow : public QObject {
    Q_OBJECT
    ScriptedUser user;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> w;
    QString foil;

    QString Circulation_Text() const { return QString("%1").arg(-Circulation(GetMyData()), 0, 'f', 4); }
    // A copy for a person to look at, when asked for.
    static void Keep(const QString& path)
    {
        const QString shots = qEnvironmentVariable("AEROLYX_SHOTS");
        if (!shots.isEmpty())
            QFile::copy(path, shots + "/" + QFileInfo(path).fileName());
    }
    void Type_Angle(const QString& text)
    {
        w->attangleEdit->setText(text);
        emit w->attangleEdit->editingFinished();
    }
    // What analysing the file at path afresh gives the window's record as
    // it is now.
    static std::unique_ptr<myData> Fresh_Analysis(const QString& path)
    {
        auto d = std::make_unique<myData>(*GetMyData());
        QString why;
        if (!Load_Airfoil(d.get(), path, &why))
            qWarning() << path << why;
        return d;
    }
    // The analysis of a and b to the last bit: the airfoil, the map, the
    // angle and what follows at it.
    static bool Same_Analysis(const myData& a, const myData& b)
    {
        const auto same = [](const void* x, const void* y, size_t n) { return std::memcmp(x, y, n) == 0; };
        return a.foilName == b.foilName && a.workFoil == b.workFoil && a.zeroFoil == b.zeroFoil
               && a.iterationCount == b.iterationCount && same(a.mapCoefA, b.mapCoefA, sizeof a.mapCoefA)
               && same(a.mapCoefB, b.mapCoefB, sizeof a.mapCoefB) && same(&a.mapScale, &b.mapScale, sizeof a.mapScale)
               && same(&a.zeroLiftAngle, &b.zeroLiftAngle, sizeof a.zeroLiftAngle) && a.attackAngle == b.attackAngle
               && a.attackOutline == b.attackOutline && a.cpPoints == b.cpPoints
               && same(a.stationCp, b.stationCp, sizeof a.stationCp) && same(&a.pressure, &b.pressure, sizeof a.pressure);
    }
    // The pressure results at the record's angle, computed from its map
    // afresh (without the table the analysis made).
    static PressureResults Fresh_Results(double angle)
    {
        myData d(*GetMyData());
        d.stations = MapStations();
        d.attackAngle = angle;
        return Pressure_Results(&d);
    }

private slots:
    void initTestCase()
    {
        foil = foilgen::writeFile(dir.path(), "naca2412.dat",
                                              foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.12, true}, 81)));
        w = std::make_unique<MainWindow>();
        w->resize(1000, 800);
    }

    void startUpState()
    {
        QCOMPARE(w->currentFileLabel->text(), QString("empty"));
        QCOMPARE(w->thicknessEdit->text(), QString("0.0"));
        QCOMPARE(w->nonliftangleEdit->text(), QString("0.0"));
        QCOMPARE(w->attangleEdit->text(), QString("0.00"));
        QCOMPARE(w->circulationEdit->text(), QString("0.0000"));
        QCOMPARE(GetMyData()->gridDensity, 2.5);
        QCOMPARE(w->Load_Count(), 0);
        QVERIFY(w->windowTitle().startsWith("Aerolyx "));
        QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(w->angleSlider->minimum(), -200);
        QCOMPARE(w->angleSlider->maximum(), 200);
        for (QLineEdit* e : {w->thicknessEdit, w->nonliftangleEdit, w->circulationEdit, w->attangleEdit})
            QCOMPARE(e->maxLength(), 12);
        QVERIFY(!w->attangleEdit->isReadOnly() && w->circulationEdit->isReadOnly());

        const QStringList titles{"C. map", "Pressure", "stream lines", "V polar", "C p polar", "CL,Cm polars", "Map functions"};
        QCOMPARE(w->tabWidget->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(w->tabWidget->tabText(i), titles[i]);
        QCOMPARE(w->tabWidget->currentIndex(), 0);
        QCOMPARE(w->menuMenu->title(), QString("Files"));
        QCOMPARE(w->menuAbout->title(), QString("About"));
        QCOMPARE(w->menuPrint->title(), QString("Save"));
        QCOMPARE(w->actionSave_aifroil_table->text(), QString("save airfoil table"));
    }

    // The panel's texts sit in boxes of fixed size, measured for Times New
    // Roman: it or the face with its metrics is used, and every text fits
    // its box whole.
    void panelTextsFit()
    {
        const QStringList metricTwins{"Times New Roman", "Liberation Serif"};
        for (QLabel* label : w->frame->findChildren<QLabel*>()) {
            if (label == w->currentFileLabel)
                continue;
            QVERIFY2(metricTwins.contains(QFontInfo(label->font()).family()), qPrintable(QFontInfo(label->font()).family()));
            const QFontMetrics m(label->font());
            const QRect box = label->contentsRect();
            const QRect needed = label->wordWrap() ? m.boundingRect(box, Qt::TextWordWrap, label->text())
                                                   : m.boundingRect(label->text());
            QVERIFY2(needed.width() <= box.width() && m.height() <= box.height()
                         && (!label->wordWrap() || needed.height() <= box.height()),
                     qPrintable(QString("\"%1\" needs %2 x %3, has %4 x %5").arg(label->text()).arg(needed.width())
                                    .arg(needed.height()).arg(box.width()).arg(box.height())));
        }
        for (QPushButton* button : w->frame->findChildren<QPushButton*>()) {
            const QFontMetrics m(button->font());
            QVERIFY2(m.horizontalAdvance(button->text()) + 8 <= button->width(), qPrintable(button->text()));
        }
    }

    // The panel says it paints every pixel of itself, so that the toolkit
    // draws nothing beneath a field of it that changes: drawn over two
    // backgrounds, it leaves nothing of either; and beneath a field alone it
    // draws what it draws there whole.
    void panelPaintsAllOfItself()
    {
        w->show();
        WAIT_FOR_EXPOSED(w.get());
        QImage over[2];
        const QColor beneath[2] = {Qt::magenta, Qt::green};
        for (int k = 0; k < 2; ++k) {
            over[k] = QImage(w->frame->size(), QImage::Format_RGB32);
            over[k].fill(beneath[k]);
            w->frame->render(&over[k], QPoint(), QRegion(), QWidget::RenderFlags());
        }
        // Where a field of it is drawn again, the panel beneath it is drawn
        // as it is drawn whole.
        for (QWidget* field : w->frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QImage part(w->frame->size(), QImage::Format_RGB32);
            part.fill(Qt::magenta);
            // (the region is drawn at the point given)
            w->frame->render(&part, field->pos(), QRegion(field->geometry()), QWidget::RenderFlags());
            QVERIFY2(part.copy(field->geometry()) == over[0].copy(field->geometry()), qPrintable(field->objectName()));
        }
        w->hide();
        QVERIFY(w->frame->testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(over[0] == over[1]);
    }

    void nothingToRecalculateBeforeALoad()
    {
        QTest::mousePress(w->conmapButton, Qt::LeftButton);
        QVERIFY(GetMyData()->zeroFoil.isEmpty());
        QCOMPARE(GetMyData()->iterationCount, 0);
        QTest::mouseRelease(w->conmapButton, Qt::LeftButton);
    }

    // The field reads an angle as every number field of the programs reads
    // (a decimal comma will do) and refuses a text that is no angle of the
    // slider's range: the angle analysed stays, shown again in the field,
    // and the user is told the range, the text and the angle kept.
    void angleFromTheEdit_data()
    {
        QTest::addColumn<int>("sliderBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slider");
        QTest::newRow("above the range") << 0 << "25" << false << 0.0 << "0.00" << 0;
        QTest::newRow("above the range, slider elsewhere") << 40 << "25" << false << 4.0 << "4.00" << 40;
        QTest::newRow("below the range") << 40 << "-30" << false << 4.0 << "4.00" << 40;
        QTest::newRow("letters") << 40 << "abc" << false << 4.0 << "4.00" << 40;
        QTest::newRow("letters, slider at 0") << 0 << "abc" << false << 0.0 << "0.00" << 0;
        QTest::newRow("empty") << 40 << "" << false << 4.0 << "4.00" << 40;
        QTest::newRow("number and letters") << 40 << "12abc" << false << 4.0 << "4.00" << 40;
        QTest::newRow("two commas") << 40 << "1,2,3" << false << 4.0 << "4.00" << 40;
        QTest::newRow("nan") << 40 << "nan" << false << 4.0 << "4.00" << 40;
        // The angle taken is the angle typed, kept in the field as typed;
        // the slider goes to its tenth of a degree (cut).
        QTest::newRow("decimal comma") << 0 << "12,5" << true << 12.5 << "12,5" << 125;
        QTest::newRow("decimal comma, slider already there") << 125 << " 12,5 " << true << 12.5 << " 12,5 " << 125;
        QTest::newRow("highest") << 0 << "20" << true << 20.0 << "20" << 200;
        QTest::newRow("lowest") << 0 << "-20" << true << -20.0 << "-20" << -200;
        QTest::newRow("slider moves") << 10 << "5.55" << true << double(5.55f) << "5.55" << 55;
        QTest::newRow("slider already there") << 55 << "5.55" << true << double(5.55f) << "5.55" << 55;
        QTest::newRow("truncates toward zero") << 0 << "-0.05" << true << double(-0.05f) << "-0.05" << 0;
    }

    void angleFromTheEdit()
    {
        QFETCH(int, sliderBefore);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(double, angle);
        QFETCH(QString, text);
        QFETCH(int, slider);
        w->angleSlider->setValue(sliderBefore);
        user.texts.clear();
        Type_Angle(typed);
        QCOMPARE(w->Incidence(), angle);
        QCOMPARE(GetMyData()->attackAngle, angle);
        QCOMPARE(w->attangleEdit->text(), text);
        QCOMPARE(w->angleSlider->value(), slider);
        QCOMPARE(w->circulationEdit->text(), Circulation_Text());
        if (taken) {
            QCOMPARE(user.texts.size(), 0);
            return;
        }
        const QString problem = refusalProblem(user, QStringLiteral("from -20 to 20 degrees"), typed, text);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void angleFromTheSlider_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("lowest") << -200 << "-20.00";
        QTest::newRow("one step") << 1 << "0.10";
        QTest::newRow("highest") << 200 << "20.00";
    }

    void angleFromTheSlider()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        w->angleSlider->setValue(0);
        w->angleSlider->setValue(value);
        QCOMPARE(w->attangleEdit->text(), text);
        QCOMPARE(GetMyData()->attackAngle, value / 10.0);
        QCOMPARE(w->circulationEdit->text(), Circulation_Text());
    }

    void failedLoadKeepsEverything()
    {
        QString why;
        QVERIFY(!w->Open_Airfoil(dir.filePath("missing.dat"), &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(w->currentFileLabel->text(), QString("empty"));
        QCOMPARE(w->Current_File(), QString("empty"));
        QCOMPARE(w->Load_Count(), 0);
        QVERIFY(GetMyData()->zeroFoil.isEmpty());
    }

    void load()
    {
        w->angleSlider->setValue(30);
        QVERIFY(w->Open_Airfoil(foil));
        const myData* d = GetMyData();
        QCOMPARE(w->Load_Count(), 1);
        QCOMPARE(w->currentFileLabel->text(), QString("naca2412.dat"));
        QCOMPARE(d->foilName, QString("naca2412.dat"));
        QCOMPARE(d->workFoil.size(), 128);
        // The window keeps the 128 points that went into the record.
        QCOMPARE(w->Foil_Poly(), d->workFoil);
        QCOMPARE(w->Resampled_Poly(), d->workFoil);
        // A load does not change the angle; the circulation follows the new
        // zero-lift angle.
        QCOMPARE(d->attackAngle, 3.0);
        QCOMPARE(w->circulationEdit->text(), Circulation_Text());
        QCOMPARE(w->nonliftangleEdit->text(), QString("%1").arg(180 * d->zeroLiftAngle / M_PI, 4, 'f', 3));
        QVERIFY(d->zeroLiftAngle < 0); // positive camber lifts at zero incidence
        QVERIFY2(w->thicknessEdit->text().toDouble() > 11.5 && w->thicknessEdit->text().toDouble() < 12.5,
                 qPrintable(w->thicknessEdit->text()));

        QTest::mousePress(w->conmapButton, Qt::LeftButton);
        QTest::mouseRelease(w->conmapButton, Qt::LeftButton);
        QVERIFY(d->iterationCount >= 1 && d->iterationCount <= 1001);
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    }

    // An angle typed is analysed as typed, whether it moves the slider or
    // not: the results are those of the angle the window then shows.
    void typedAngleIsAnalysed()
    {
        QVERIFY(!GetMyData()->zeroFoil.isEmpty());
        w->angleSlider->setValue(10);
        Type_Angle("5.55");
        QCOMPARE(GetMyData()->attackAngle, double(5.55f));
        QCOMPARE(w->angleSlider->value(), 55);
        const PressureResults expected = Fresh_Results(double(5.55f));
        QVERIFY(std::memcmp(&GetMyData()->pressure, &expected, sizeof expected) == 0);
        // The same angle typed again changes nothing.
        Type_Angle("5.55");
        QVERIFY(std::memcmp(&GetMyData()->pressure, &expected, sizeof expected) == 0);
        Type_Angle("3");
    }

    // A file is read at every Open. Opened again unchanged it gives the
    // analysis it gave, also after the map was run again ("recalculate");
    // changed, the analysis of what it holds now; the same bytes under
    // another name, an analysis under that name.
    void openingAgain()
    {
        const QString path = dir.filePath("again.dat");
        QVERIFY(QFile::copy(foil, path));
        Type_Angle("4.5");
        const int loads = w->Load_Count();
        for (int pass = 0; pass < 2; ++pass) {
            const std::unique_ptr<myData> expected = Fresh_Analysis(path);
            QVERIFY(w->Open_Airfoil(path));
            QVERIFY(Same_Analysis(*GetMyData(), *expected));
        }
        QCOMPARE(w->Load_Count(), loads + 2);
        QCOMPARE(w->Current_File(), QString("again.dat"));

        QTest::mousePress(w->conmapButton, Qt::LeftButton);
        QTest::mouseRelease(w->conmapButton, Qt::LeftButton);
        Type_Angle("-2.5");
        std::unique_ptr<myData> expected = Fresh_Analysis(path);
        QVERIFY(w->Open_Airfoil(path));
        QVERIFY(Same_Analysis(*GetMyData(), *expected));

        const QPolygonF before = GetMyData()->workFoil;
        foilgen::writeFile(dir.path(), "again.dat", foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.15, true}, 81)));
        expected = Fresh_Analysis(path);
        QVERIFY(w->Open_Airfoil(path));
        QVERIFY(Same_Analysis(*GetMyData(), *expected));
        QVERIFY(GetMyData()->workFoil != before);
        QCOMPARE(w->thicknessEdit->text(), aerolyx::FindThickness(expected->workFoil));

        const QString renamed = dir.filePath("renamed.dat");
        QVERIFY(QFile::copy(path, renamed));
        expected = Fresh_Analysis(renamed);
        QVERIFY(w->Open_Airfoil(renamed));
        QVERIFY(Same_Analysis(*GetMyData(), *expected));
        QCOMPARE(GetMyData()->foilName, QString("renamed.dat"));

        Type_Angle("3");
        QVERIFY(w->Open_Airfoil(foil));
    }

    // The "Map functions" chart takes its tab: at the size the window opens
    // with and maximized it lies inside the tab; its frame (angles 0 to 2 pi,
    // values from 0 to 1 and as far as the curves go) lies inside the chart,
    // and every point of its curves inside the frame, the circle's y, which
    // swings below zero, among them.
    void mapFunctionsFitTheirTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("opening size") << QSize(849, 660);
        QTest::newRow("as large as the screen takes") << QSize();
    }
    void mapFunctionsFitTheirTab()
    {
        QFETCH(QSize, size);
        if (size.isEmpty())
            size = Largest_Window_Size(w.get());
        QVERIFY(!GetMyData()->workFoil.isEmpty());
        const QSize before = w->size();
        w->resize(size);
        w->tabWidget->setCurrentIndex(6);
        w->show();
        WAIT_FOR_EXPOSED(w.get());
        WAIT_FOR_EQUAL(w->size(), size);
        xxtWidget* chart = w->findChild<xxtWidget*>();
        QVERIFY(chart && chart->isVisible());
        QWidget* tab = chart->parentWidget();
        QVERIFY2(tab->rect().contains(chart->geometry()),
                 qPrintable(QString("chart %1 x %2 at %3, %4 in a tab of %5 x %6")
                                .arg(chart->width()).arg(chart->height()).arg(chart->x()).arg(chart->y())
                                .arg(tab->width()).arg(tab->height())));
        // It uses the tab, not a corner of it.
        QVERIFY(chart->width() > tab->width() - 40 && chart->height() > tab->height() - 40);
        const QRectF frame = chart->Frame();
        QVERIFY(QRectF(chart->rect()).contains(frame));
        QVERIFY(frame.width() > 0.8 * chart->width() && frame.height() > 0.7 * chart->height());
        double least = 0;
        for (const QPolygonF& curve : chart->Curves())
            for (const QPointF& p : curve) {
                least = std::min(least, p.y());
                const QPointF s = chart->To_Screen(p);
                QVERIFY2(frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(s),
                         qPrintable(QString("(%1, %2) at (%3, %4), frame %5, %6 to %7, %8")
                                        .arg(p.x()).arg(p.y()).arg(s.x()).arg(s.y())
                                        .arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom())));
            }
        QVERIFY(least < 0); // the case the frame widens for
        // The frame's ends are 0 and 2 pi across, 0 and 1 stand on their
        // lines inside it.
        QCOMPARE(chart->To_Screen(QPointF(0, 0)).x(), frame.left());
        QCOMPARE(chart->To_Screen(QPointF(2 * M_PI, 0)).x(), frame.right());
        QVERIFY(chart->To_Screen(QPointF(0, 1)).y() < chart->To_Screen(QPointF(0, 0)).y());
        const QString shots = qEnvironmentVariable("AEROLYX_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(QString("%1/mapfunctions-%2.png").arg(shots).arg(size.width()));
        w->hide();
        w->tabWidget->setCurrentIndex(0);
        w->resize(before);
    }

    // Open repaints the view shown and the fields whose texts change, not
    // the whole window: a button it leaves alone is not drawn again.
    void openRepaintsWhatChanged()
    {
        w->tabWidget->setCurrentIndex(4);
        w->show();
        WAIT_FOR_EXPOSED(w.get());
        PaintCounter button, chart;
        w->conmapButton->installEventFilter(&button);
        w->cpwidget->installEventFilter(&chart);
        // Whatever waited to be drawn is drawn with the chart.
        w->cpwidget->update();
        WAIT_FOR_STATE(chart.paints > 0);
        button.paints = chart.paints = 0;
        const QString other = foilgen::writeFile(dir.path(), "repaint.dat",
                                                 foilgen::plainTable(foilgen::naca4({0.03, 0.3, 0.10, true}, 81)));
        QVERIFY(w->Open_Airfoil(other));
        WAIT_FOR_STATE(chart.paints > 0);
        QCOMPARE(button.paints, 0);
        w->conmapButton->removeEventFilter(&button);
        w->cpwidget->removeEventFilter(&chart);
        w->hide();
        w->tabWidget->setCurrentIndex(0);
        QVERIFY(w->Open_Airfoil(foil));
    }

    // Reading, mapping and drawing a file is a wait the user sees: the wait
    // cursor stands from Open until the view shown has drawn the analysis.
    void openWaitsUntilDrawn()
    {
        w->tabWidget->setCurrentWidget(w->cpwidget->parentWidget());
        w->show();
        WAIT_FOR_EXPOSED(w.get());
        PaintCounter chart;
        w->cpwidget->installEventFilter(&chart);
        w->cpwidget->update();
        WAIT_FOR_STATE(chart.paints > 0);
        w->cpwidget->removeEventFilter(&chart);
        const QString other = foilgen::writeFile(dir.path(), "waited.dat",
                                                 foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.14, true}, 81)));
        ProgramWaits waits;
        WaitCursorLog log;
        waits.onOpenFile = [&](const QString&, const QString&, const QString&) {
            log.noteNextTurn("the event loop's first turn after the file was chosen");
            return other;
        };
        log.shows = [this](const QWidget* painted) { return painted == w->cpwidget; };
        log.start();
        w->actionOpen->trigger();
        WAIT_FOR_STATE(log.done() && !Wait_Cursor_Shown());
        log.stop();
        QCOMPARE(w->Current_File(), QString("waited.dat"));
        QVERIFY2(log.fault().isEmpty(), qPrintable(log.fault()));
        w->hide();
        w->tabWidget->setCurrentIndex(0);
        QVERIFY(w->Open_Airfoil(foil));
    }

    // Once on the screen and waiting for its user, the window makes what
    // the first analysis would make and that depends on nothing the user
    // chooses (the analysis' tables, the pressure chart's grid). The first
    // file opened then gives the record of a load that found nothing made
    // ahead, and the chart draws what a chart drawn afresh draws.
    void firstAnalysisAfterThePreparation()
    {
        MainWindow window;
        window.resize(1000, 800);
        window.tabWidget->setCurrentWidget(window.cpwidget->parentWidget());
        QVERIFY(!window.Prepared_Ahead());
        window.show();
        WAIT_FOR_EXPOSED(&window);
        WAIT_FOR_STATE(window.Prepared_Ahead());
        QVERIFY(window.Open_Airfoil(foil));
        myData fresh;
        QString why;
        QVERIFY(Load_Airfoil(&fresh, foil, &why));
        const myData* kept = GetMyData();
        QCOMPARE(kept->workFoil, fresh.workFoil);
        QVERIFY(std::equal(kept->mapCoefA, kept->mapCoefA + kMapCoefs, fresh.mapCoefA));
        QVERIFY(std::equal(kept->mapCoefB, kept->mapCoefB + kMapCoefs, fresh.mapCoefB));
        QCOMPARE(kept->mapScale, fresh.mapScale);
        cpCoef afresh(window.cpwidget->parentWidget());
        afresh.resize(window.cpwidget->size());
        QVERIFY(window.cpwidget->grab().toImage() == afresh.grab().toImage());
        window.hide();
        QVERIFY(w->Open_Airfoil(foil));
    }

    // A symmetric airfoil does not lift at zero incidence: its zero-lift
    // angle reads 0.000 whichever side of zero the last digit of the
    // computation falls on, never -0.000; the files as a formula writes
    // them and as xfoil saves them.
    void symmetricAirfoilReadsZero_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("closed trailing edge")
            << foilgen::writeFile(dir.path(), "sym_closed.dat",
                                  foilgen::plainTable(foilgen::naca4({0.0, 0.0, 0.12, true}, 81)));
        QTest::newRow("blunt trailing edge")
            << foilgen::writeFile(dir.path(), "sym_blunt.dat",
                                  foilgen::plainTable(foilgen::naca4({0.0, 0.0, 0.12, false}, 61)));
        xfoilrun::Session s;
        s.naca = "0012";
        s.points = {160, 99};
        if (!xfoilrun::program().isEmpty() && xfoilrun::run(dir.path(), s)) {
            QTest::newRow("xfoil, 160 points") << dir.filePath(xfoilrun::fileName(s, 160));
            QTest::newRow("xfoil, 99 points") << dir.filePath(xfoilrun::fileName(s, 99));
        }
    }

    void symmetricAirfoilReadsZero()
    {
        QFETCH(QString, file);
        QVERIFY(w->Open_Airfoil(file));
        QVERIFY2(std::abs(GetMyData()->zeroLiftAngle) < 1e-6, qPrintable(w->nonliftangleEdit->text()));
        QCOMPARE(w->nonliftangleEdit->text(), QString("0.000"));
        QTest::mousePress(w->conmapButton, Qt::LeftButton);
        QTest::mouseRelease(w->conmapButton, Qt::LeftButton);
        QCOMPARE(w->nonliftangleEdit->text(), QString("0.000"));
        QVERIFY(w->Open_Airfoil(foil));
    }

    // A file the analyser cannot take leaves the window and the record with
    // the airfoil before it, and says why.
    void refusedFileKeepsTheAirfoil_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two points") << "GEN\n1.0 0.0\n0.0 0.0\n" << "needs three at least";
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 61);
        QTest::newRow("separate sides, counts off")
            << foilgen::separateSidesTable(foilgen::upperSide(contour), foilgen::lowerSide(contour))
                   .replace("61.  61.", "61.  60.")
            << "Line 2 (\"61. 60.\") gives the point counts of the two sides, 61 and 60, but 122 points follow.";
    }

    void refusedFileKeepsTheAirfoil()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const myData before = *GetMyData();
        const QStringList panel{w->currentFileLabel->text(), w->thicknessEdit->text(), w->nonliftangleEdit->text(),
                                w->circulationEdit->text()};
        const int loads = w->Load_Count();
        QString why;
        QVERIFY(!w->Open_Airfoil(foilgen::writeFile(dir.path(), "refused.dat", text), &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(w->Load_Count(), loads);
        QCOMPARE((QStringList{w->currentFileLabel->text(), w->thicknessEdit->text(), w->nonliftangleEdit->text(),
                              w->circulationEdit->text()}),
                 panel);
        const myData* d = GetMyData();
        QCOMPARE(d->foilName, before.foilName);
        QCOMPARE(d->workFoil, before.workFoil);
        QCOMPARE(d->mapScale, before.mapScale);
        QCOMPARE(d->zeroLiftAngle, before.zeroLiftAngle);
    }

    // An airfoil whose analysis comes with a word (its trailing edge open
    // wider than the mapping takes as it is) is analysed and the word told
    // once, after the analysis, naming the file; one without is analysed
    // without a word.
    void noticeThroughTheMenu()
    {
        const QPolygonF closed = foilgen::naca4({0.04, 0.4, 0.12, true}, 81);
        const QString open = foilgen::writeFile(dir.path(), "open.dat", foilgen::plainTable(foilgen::opened(closed, 0.01)));
        const QString shut = foilgen::writeFile(dir.path(), "shut.dat", foilgen::plainTable(closed));
        user.asked.clear();
        user.texts.clear();
        user.chooseFile(open);
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileLabel->text(), QString("open.dat"));
        QCOMPARE(user.count("information"), 1);
        QCOMPARE(user.texts, QStringList());
        // Named after what the user did, as the program's other boxes are.
        QCOMPARE(user.asked.last().title, QString("Open airfoil"));
        const QString told = user.asked.last().text;
        QVERIFY2(told.startsWith("The airfoil \"open.dat\" is analysed.\n") && told.contains(GetMyData()->notice)
                     && told.contains("open by 1.00 % of the chord"),
                 qPrintable(told));
        user.chooseFile(shut);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        QCOMPARE(w->currentFileLabel->text(), QString("shut.dat"));
        QCOMPARE(user.count("information"), 1);
        QCOMPARE(GetMyData()->notice, QString());
    }

    // Files that are no airfoil, or only part of one, chosen through the
    // menu: each is refused with one message naming the file, the line and
    // what is wrong, and the airfoil analysed before stays.
    void damagedFilesThroughTheMenu_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("told");
        for (const damagedairfoils::Damaged& d : damagedairfoils::files(dir.path()))
            QTest::newRow(d.row) << d.path << d.told;
    }
    void damagedFilesThroughTheMenu()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QVERIFY(w->Open_Airfoil(foil));
        const myData before = *GetMyData();
        const QStringList panel{w->currentFileLabel->text(), w->thicknessEdit->text(), w->nonliftangleEdit->text()};
        user.texts.clear();
        user.chooseFile(path);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        QCOMPARE(user.texts.size(), 1);
        QCOMPARE(user.asked.last().kind, QString("warning"));
        QCOMPARE(user.asked.last().title, QString("Open airfoil"));
        const QString text = user.texts.first();
        QVERIFY2(text.startsWith(QString("The airfoil \"%1\" cannot be analysed.\n").arg(QFileInfo(path).fileName())),
                 qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        QCOMPARE((QStringList{w->currentFileLabel->text(), w->thicknessEdit->text(), w->nonliftangleEdit->text()}),
                 panel);
        QCOMPARE(GetMyData()->workFoil, before.workFoil);
        QCOMPARE(GetMyData()->foilName, before.foilName);
    }

    // A file the check refuses by its points' shape alone (one point
    // raised 2 % of the chord) and that the analysis takes as written is put
    // as a question that names the line and how far it leaves the curve,
    // titled as Open's other boxes: Cancel, the default, and Escape keep the
    // airfoil analysed before and tell nothing more; OK shows the analysis of
    // the file as written, the raised point and all, made before the question
    // was put.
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
        const askedairfoil::Unusual file = askedairfoil::unusualFile(dir.path());
        QVERIFY(!file.path.isEmpty());
        QVERIFY2(Read_Airfoil(file.path).askable, qPrintable(Read_Airfoil(file.path).refusal));
        QVERIFY(w->Open_Airfoil(foil));
        const myData before = *GetMyData();
        user.texts.clear();
        user.asked.clear();
        user.onQuestion = askedairfoil::answer(answer);
        user.chooseFile(file.path);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        user.onQuestion = nullptr;
        const QStringList put = askedairfoil::questions(user.asked);
        QCOMPARE(put.size(), 1);
        QVERIFY2(put[0].contains("raised-clarky.dat") && put[0].contains(file.line) && put[0].contains("% of the chord"),
                 qPrintable(put[0]));
        QCOMPARE(user.texts, QStringList());
        // Titled as Open's other boxes: the warning of a file it refuses
        // outright.
        const int told = int(user.asked.size());
        const QString junk = foilgen::writeFile(dir.path(), "junk.dat", QString("no airfoil here\n"));
        user.chooseFile(junk);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        QCOMPARE(user.asked.size(), told + 2); // the chooser, the warning
        QCOMPARE(user.asked.last().kind, QString("warning"));
        QCOMPARE(askedairfoil::questionTitles(user.asked), QStringList{user.asked.last().title});
        QCOMPARE(user.asked.last().title, QString("Open airfoil"));
        user.texts.clear();
        if (!ok) {
            QCOMPARE(GetMyData()->workFoil, before.workFoil);
            QCOMPARE(w->currentFileLabel->text(), QString("naca2412.dat"));
            return;
        }
        QCOMPARE(w->currentFileLabel->text(), QString("raised-clarky.dat"));
        {
            const QByteArray bytes = [&] {
                QFile f(file.path);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            myData asWritten(before);
            QString why;
            QVERIFY2(Load_Airfoil_As_Written(&asWritten, Read_Airfoil_From_Bytes(bytes), bytes, "raised-clarky.dat", &why,
                                             *std::make_unique<AnalysisWorkspace>()),
                     qPrintable(why));
            QVERIFY(Same_Analysis(*GetMyData(), asWritten));
        }
        const double shown = w->thicknessEdit->text().toDouble();
        QVERIFY2(std::fabs(shown - file.thickness) < 0.1, qPrintable(QString("%1, file %2").arg(shown).arg(file.thickness)));
        // Opened again, the file is asked about again: the answer was given
        // for one Open.
        user.asked.clear();
        user.chooseFile(file.path);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        QCOMPARE(askedairfoil::questions(user.asked).size(), 1);
        QCOMPARE(user.texts, QStringList()); // Cancel: the analysis read on OK stays
        // Without a window the same file stays refused.
        auto record = std::make_unique<myData>();
        QString why;
        QVERIFY(!Load_Airfoil(record.get(), file.path, &why));
        QVERIFY(why.contains(file.line));
    }

    // A file the check would ask about that the analysis cannot take as
    // written (Clark Y with lines 20 to 25 raised 8 % of the chord: the
    // mapping does not settle on it) is refused plainly, with no question:
    // one warning that gives the check's refusal, naming the damaged lines
    // as the check does, and says that the analysis cannot take the file as
    // written either, naming no line of its own; the airfoil analysed before
    // stays. (It was asked about, and OK met a second box that named a line
    // outside the damage.)
    void unanalysableAskableFileIsRefused()
    {
        const publishedtables::Table t = publishedtables::load("clarky.dat");
        int first = -1, last = -1;
        for (int k = 0; k < t.points.size(); ++k)
            if (t.pointLine[k] + 1 >= 20 && t.pointLine[k] + 1 <= 25) {
                first = first < 0 ? k : first;
                last = k;
            }
        QVERIFY(first >= 0);
        const publishedtables::Damaged d = publishedtables::damaged(t, first, last, publishedtables::Kind::Raised, 0.08);
        QCOMPARE(d.firstLine, 20);
        QCOMPARE(d.lastLine, 25);
        const QString path = foilgen::writeFile(dir.path(), "lines20to25raised.dat", d.text);
        const AirfoilRead read = Read_Airfoil(path);
        QVERIFY2(read.askable, qPrintable(read.refusal));
        QVERIFY2(read.refusal.contains(publishedtables::linesNamed(20, 25)), qPrintable(read.refusal));
        QVERIFY(w->Open_Airfoil(foil));
        const myData before = *GetMyData();
        user.texts.clear();
        user.asked.clear();
        user.answerQuestions(true);
        user.chooseFile(path);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        user.onQuestion = nullptr;
        QCOMPARE(askedairfoil::questions(user.asked), QStringList());
        QCOMPARE(user.texts.size(), 1);
        QCOMPARE(user.asked.last().kind, QString("warning"));
        const QString told = user.texts.first();
        QVERIFY2(told.startsWith("The airfoil \"lines20to25raised.dat\" cannot be analysed.\n" + read.refusal + "\n"),
                 qPrintable(told));
        const QString after = told.mid(told.indexOf(read.refusal) + read.refusal.size());
        QVERIFY2(after.contains("cannot be analysed either") && after.contains("conformal mapping"), qPrintable(after));
        QVERIFY2(!after.contains(QRegularExpression("line \\d")), qPrintable(after));
        QCOMPARE(GetMyData()->workFoil, before.workFoil);
        QCOMPARE(w->currentFileLabel->text(), QString("naca2412.dat"));
    }

    // The files every program reads alike (airfoilfiletable.h), through
    // Files > Open: a read one analysed with the section's thickness and
    // xfoil's zero-lift angle, a refused one told naming the file, in the
    // reader's words, and the airfoil analysed before kept.
    void airfoilFileTable_data()
    {
        QVERIFY(airfoilfiletable::addTestData(dir.filePath("table")));
    }
    void airfoilFileTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(double, thickness);
        QFETCH(double, zeroLift);
        QVERIFY(w->Open_Airfoil(foil));
        const myData before = *GetMyData();
        user.texts.clear();
        user.asked.clear();
        user.chooseFile(path);
        w->actionOpen->trigger();
        user.chooseFile(QString());
        const QString name = QFileInfo(path).fileName();
        if (!told.isEmpty()) {
            const QString heading = QString("The airfoil \"%1\" cannot be analysed.\n").arg(name);
            QString said = askedairfoil::toldInWindow(user.asked, user.texts, path, heading);
            // (a file the check would ask about that the analysis cannot
            // take as written is refused plainly: the check's refusal, then
            // why the analysis cannot take it)
            const QString cannot = "\nRead as it is written, it cannot be analysed either. ";
            if (said.isEmpty() && Read_Airfoil(path).askable && askedairfoil::questions(user.asked).isEmpty()
                && user.texts.size() == 1 && user.texts[0].startsWith(heading) && user.texts[0].contains(cannot))
                said = user.texts[0].mid(heading.size()).section(cannot, 0, 0);
            QVERIFY2(airfoilfiletable::Told(said, told), qPrintable(said + " | " + user.texts.join('|')));
            QCOMPARE(GetMyData()->workFoil, before.workFoil);
            QCOMPARE(w->currentFileLabel->text(), QString("naca2412.dat"));
            return;
        }
        QCOMPARE(user.texts, QStringList());
        QCOMPARE(w->currentFileLabel->text(), name);
        // The analysis closes a blunt trailing edge at its middle: the
        // thickness shown is over the chord from the nose to there, which is
        // shorter than the points' extent where one side ends short.
        const QPolygonF points = Read_Airfoil_File(path);
        double xlo = 1e300, xhi = -1e300;
        for (const QPointF& q : points) {
            xlo = std::min(xlo, q.x());
            xhi = std::max(xhi, q.x());
        }
        const double chord = (points.first().x() + points.last().x()) / 2 - xlo;
        const double shown = w->thicknessEdit->text().toDouble(), expected = thickness * (xhi - xlo) / chord;
        QVERIFY2(std::fabs(shown - expected) < 0.1, qPrintable(QString("%1, file %2").arg(shown).arg(expected)));
        const double angle = GetMyData()->zeroLiftAngle * 180 / M_PI;
        if (std::isfinite(zeroLift))
            QVERIFY2(std::fabs(angle - zeroLift) < 0.15, qPrintable(QString("%1, xfoil %2").arg(angle).arg(zeroLift)));
    }

    void printMenuEntries()
    {
        std::unique_ptr<QMenu> menu(w->Build_Print_Menu());
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"print Conformal map", "print Stream lines", "print V polar", "print Cp polar"}));
    }

    void printToPdf()
    {
        const QString pdf = dir.filePath("velocity.pdf");
        bool landscape = false, grey = false, a4 = false;
        user.onPrint = [&](QPrinter* printer) {
            landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
            grey = printer->colorMode() == QPrinter::GrayScale;
            a4 = printer->pageLayout().pageSize().id() == QPageSize::A4;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        w->PrintSelectedPage(2);
        QVERIFY(landscape && grey && a4);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 2000);
        Keep(pdf);
    }

    void cancelledPrintWritesNothing()
    {
        const QString pdf = dir.filePath("cancelled.pdf");
        user.onPrint = [&](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return false;
        };
        w->PrintSelectedPage(0);
        w->Print_airfoil_table();
        QVERIFY(!QFile::exists(pdf));
    }

    void printAirfoilTable()
    {
        const QString pdf = dir.filePath("table.pdf");
        user.onPrint = [&](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        w->Print_airfoil_table();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        Keep(pdf);
    }

    // A table saved under a bare name gets its ".dat"; a name typed with an
    // ending keeps it. The file written, when it is there already, is asked
    // about by its name (the chooser asks nothing), and Cancel leaves it as
    // it was; a file of the bare name is not asked about, since it is not
    // written.
    void airfoilTableAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written");    // empty: nothing written
        QTest::addColumn<QString>("askedAbout"); // empty: nothing asked
        QTest::newRow("bare name of a table there, Cancel") << "kept" << false << "" << "kept.dat";
        QTest::newRow("bare name of a table there, OK") << "kept" << true << "kept.dat" << "kept.dat";
        QTest::newRow("bare name of a new table") << "fresh" << false << "fresh.dat" << "";
        QTest::newRow("full name of a table there, Cancel") << "kept.dat" << false << "" << "kept.dat";
        QTest::newRow("name with another ending") << "tbl.txt" << false << "tbl.txt" << "";
        QTest::newRow("bare name of a file there that is no table") << "zz" << false << "zz.dat" << "";
    }
    void airfoilTableAsksAboutTheFileWritten()
    {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, askedAbout);
        QVERIFY(w->Load_Count() > 0);
        const QByteArray users = "an airfoil of the user's";
        QTemporaryDir folder;
        for (const char* name : {"kept.dat", "zz"}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        user.asked.clear();
        user.chooseFile(folder.filePath(typed));
        user.answerQuestions(replace);
        w->actionSave_aifroil_table->trigger();
        user.chooseFile(QString());
        user.onQuestion = nullptr;

        QCOMPARE(user.count("question"), askedAbout.isEmpty() ? 0 : 1);
        if (!askedAbout.isEmpty())
            QVERIFY2(user.all("question").startsWith(askedAbout + " "), qPrintable(user.all("question")));
        QCOMPARE(user.count("warning"), 0);
        const auto bytesOf = [&folder](const QString& name) {
            QFile f(folder.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QStringList there{"kept.dat", "zz"};
        if (!written.isEmpty() && !there.contains(written))
            there << written;
        there.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), there);
        for (const QString& name : there) {
            if (name == written)
                QVERIFY2(bytesOf(name).startsWith((folder.filePath(name) + " \t\n").toUtf8()),
                         bytesOf(name).left(80).constData());
            else
                QCOMPARE(bytesOf(name), users);
        }
    }

    // A save that fails says why, in the system's words, and leaves the
    // table there as it was and no file beside it: a folder that may not be
    // written, a full disk, a replace that fails after the new table was
    // written whole.
    void failedTableSaveIsTold_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        QTest::newRow("read-only folder") << EACCES << int(FileSaveStep::Write);
        QTest::newRow("full disk") << ENOSPC << int(FileSaveStep::Write);
        QTest::newRow("replace fails") << EIO << int(FileSaveStep::Replace);
    }
    void failedTableSaveIsTold()
    {
        QFETCH(int, code);
        QFETCH(int, step);
        QVERIFY(w->Load_Count() > 0);
        QTemporaryDir folder;
        const QString path = folder.filePath("kept.dat");
        const QByteArray users = "an airfoil of the user's";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        user.texts.clear();
        user.chooseFile(path);
        user.answerQuestions(true);
        Set_File_Save_Fault([&](FileSaveStep s, const QString&) { return int(s) == step ? code : 0; });
        w->actionSave_aifroil_table->trigger();
        Set_File_Save_Fault(nullptr);
        user.chooseFile(QString());
        user.onQuestion = nullptr;

        QCOMPARE(user.texts.size(), 1);
        const QString text = user.texts.first();
        QVERIFY2(text.startsWith("The airfoil table could not be saved: kept.dat could not be written.\n" + path),
                 qPrintable(text));
        QVERIFY2(text.contains(File_Error_Reason(code) + ". " + File_Error_Advice(code)), qPrintable(text));
        QVERIFY2(text.endsWith("Nothing was written: a file of that name is as it was."), qPrintable(text));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), users);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"kept.dat"});
    }
};

QTEST_MAIN(TestWindow)
#include "tst_aerolyxwindow.moc"
