// The four OpenGL views (the main 3-D view, the pressure view, the textured
// preview and the bridle's 3-D window) take the mouse by one rule: the wheel
// zooms each by the same factor, three notches doubling or halving the zoom,
// within the view's own bounds, in double precision, and says so; every
// mouse move of a right-button drag turns each by the same angles, and every
// move of a middle-button drag pans each by the share of the view the
// pointer crossed (the pressure view up and down only, faster).

#include <QTest>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSignalSpy>
#include <QString>
#include <QWheelEvent>

#include "aero/ui/glapamewidget.h"
#include "core/calcul3d.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "graphics/ui/nurbswidget.h"
#include "lines/ui/brwidget.h"
#include "shell/glwidget.h"
#include "tests/common/statewait.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<CameraView> makeView(const QString& which)
{
    std::unique_ptr<CameraView> view;
    if (which == QLatin1String("main"))
        view = std::make_unique<glWidget>();
    else if (which == QLatin1String("pressure"))
        view = std::make_unique<GLApameWidget>();
    else if (which == QLatin1String("preview"))
        view = std::make_unique<NurbsWidget>();
    else
        view = std::make_unique<BrWidget>();
    view->resize(600, 400);
    return view;
}

void wheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void press(QWidget* w, Qt::MouseButton button, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void moveTo(QWidget* w, Qt::MouseButton button, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(QPointF(at)), Qt::NoButton, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void release(QWidget* w, Qt::MouseButton button, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(QPointF(at)), button, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Far below single precision (a relative 6e-8), so that a zoom rounded to
// a float shows.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::abs(b);
}

} // namespace

class TestCameraViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The default design the build puts beside the programs.
        QVERIFY(myOpenFile().ReadParaStream(qEnvironmentVariable("WL_APP_DIR") + "/template.ini",
                                            GetDataStruct()));
        Refresh_Calculations(GetDataStruct());
    }

    void wheel_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("to");
        // A notch is an eighth turn of 120; the zoom goes by 2^(delta / 360).
        const double notch = std::cbrt(2.0);
        // Within the bounds of every view (the pressure view's 0.5 .. 2/3
        // among them) a turn of the wheel gives the same zoom in each.
        for (const char* view : {"main", "pressure", "preview", "bridle"}) {
            const QString v = QString::fromLatin1(view);
            QTest::newRow(qPrintable(v + ": a notch in")) << v << 0.52 << 120 << 0.52 * notch;
            QTest::newRow(qPrintable(v + ": a notch out")) << v << 0.65 << -120 << 0.65 / notch;
            QTest::newRow(qPrintable(v + ": a third of a notch in")) << v << 0.55 << 40 << 0.55 * std::pow(2.0, 1.0 / 9);
            QTest::newRow(qPrintable(v + ": a third of a notch out")) << v << 0.6 << -40 << 0.6 / std::cbrt(notch);
        }
        for (const char* view : {"main", "preview", "bridle"}) {
            const QString v = QString::fromLatin1(view);
            QTest::newRow(qPrintable(v + ": three notches in double")) << v << 0.45 << 360 << 0.9;
            QTest::newRow(qPrintable(v + ": three notches out halve")) << v << 0.45 << -360 << 0.225;
            QTest::newRow(qPrintable(v + ": a notch in from 1")) << v << 1.0 << 120 << notch;
            QTest::newRow(qPrintable(v + ": no further out than 0.1")) << v << 0.15 << -360 << 0.1;
            QTest::newRow(qPrintable(v + ": no further in than 10")) << v << 8.0 << 360 << 10.0;
        }
        // The pressure view keeps to 0.5 .. 2/3; it starts below them.
        QTest::newRow("pressure: a notch in from 0.5") << "pressure" << 0.5 << 120 << 0.5 * notch;
        QTest::newRow("pressure: no further in than 2/3") << "pressure" << 0.6 << 120 << 2.0 / 3.0;
        QTest::newRow("pressure: the start lifted to 0.5") << "pressure" << 0.45 << -120 << 0.5;
    }
    void wheel()
    {
        QFETCH(QString, view);
        QFETCH(double, from);
        QFETCH(int, delta);
        QFETCH(double, to);
        const std::unique_ptr<CameraView> v = makeView(view);
        v->setScale(from);
        QCOMPARE(v->scale(), from);
        QSignalSpy said(v.get(), &CameraView::ScaleChanged);
        ::wheel(v.get(), delta);
        QVERIFY2(near(v->scale(), to),
                 qPrintable(QStringLiteral("%1 instead of %2").arg(v->scale(), 0, 'g', 17).arg(to, 0, 'g', 17)));
        QCOMPARE(said.size(), 1);
        QVERIFY(near(said.at(0).at(0).toDouble(), to));
    }

    void drags_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QPointF>("panRate");
        QTest::addColumn<int>("moves");
        for (const int moves : {1, 2, 3, 5}) {
            const QString n = QStringLiteral(": %1 moves").arg(moves);
            for (const char* view : {"main", "preview", "bridle"})
                QTest::newRow(qPrintable(QString::fromLatin1(view) + n))
                    << QString::fromLatin1(view) << QPointF(1.0, 1.0) << moves;
            QTest::newRow(qPrintable("pressure" + n)) << QStringLiteral("pressure") << QPointF(0.0, 1.75) << moves;
        }
    }
    void drags()
    {
        QFETCH(QString, view);
        QFETCH(QPointF, panRate);
        QFETCH(int, moves);
        const std::unique_ptr<CameraView> v = makeView(view);
        v->show();
        WAIT_FOR_EXPOSED(v.get());
        const ViewCamera before = v->camera();
        const QPoint from(100, 100);

        // Every move turns the view at once, by three sixteenths of a degree
        // about x per pixel down and two about z per pixel to the left: the
        // drag so far, whatever the number of moves.
        const QPoint turnStep(2, 4);
        QSignalSpy turned(v.get(), &CameraView::xRotationChanged);
        press(v.get(), Qt::RightButton, from);
        for (int k = 1; k <= moves; ++k) {
            moveTo(v.get(), Qt::RightButton, from + k * turnStep);
            QCOMPARE(v->xRotation(), Normalize_Rotation(before.xRot + 3 * 4 * k));
            QCOMPARE(v->zRotation(), Normalize_Rotation(before.zRot - 2 * 2 * k));
            QCOMPARE(turned.size(), k);
        }
        release(v.get(), Qt::RightButton, from + moves * turnStep);
        QCOMPARE(v->yRotation(), before.yRot);
        QCOMPARE(v->scale(), before.scale);
        QCOMPARE(v->xTranslation(), before.xPan);
        QCOMPARE(v->yTranslation(), before.yPan);

        // Every move pans it by the share of the view crossed so far.
        const QPoint panStep(12, 8);
        press(v.get(), Qt::MiddleButton, from);
        for (int k = 1; k <= moves; ++k) {
            moveTo(v.get(), Qt::MiddleButton, from + k * panStep);
            QVERIFY(std::abs(v->xTranslation() - (before.xPan + panRate.x() * 12 * k / v->width())) < 1e-9);
            QVERIFY(std::abs(v->yTranslation() - (before.yPan - panRate.y() * 8 * k / v->height())) < 1e-9);
        }
        release(v.get(), Qt::MiddleButton, from + moves * panStep);
        QCOMPARE(v->scale(), before.scale);
        // The pressure and bridle views' cursor while panning is gone again.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestCameraViews)
#include "tst_cameraviews_gui.moc"
