// The four OpenGL views (the main 3-D view, the pressure view, the textured
// preview and the bridle's 3-D window) take the mouse alike: the wheel zooms
// each by the one rule of every view, three notches doubling or halving the
// zoom, within the view's own bounds, and says so; a drag of the right button
// turns each by the same angles, one of the middle button pans each by the
// share of the view the pointer crossed (the pressure view up and down only,
// faster).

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

// A press, two moves (half way, then the rest) and a release of `button`.
void drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(QPointF(from)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    for (const QPoint at : {(from + to) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(QPointF(at)), Qt::NoButton, button, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(QPointF(to)), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Within the precision of the two views that hold their zoom in single
// precision.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::abs(b);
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
        const double notch = std::cbrt(2.0);
        for (const char* view : {"main", "preview", "bridle"}) {
            const QString v = QString::fromLatin1(view);
            QTest::newRow(qPrintable(v + ": three notches in double")) << v << 0.45 << 360 << 0.9;
            QTest::newRow(qPrintable(v + ": three notches out halve")) << v << 0.45 << -360 << 0.225;
            QTest::newRow(qPrintable(v + ": a notch in")) << v << 1.0 << 120 << notch;
            QTest::newRow(qPrintable(v + ": no further out than 0.1")) << v << 0.15 << -360 << 0.1;
            QTest::newRow(qPrintable(v + ": no further in than 10")) << v << 8.0 << 360 << 10.0;
        }
        // The pressure view keeps to 0.5 .. 2/3; it starts below them.
        QTest::newRow("pressure: a notch in") << "pressure" << 0.5 << 120 << 0.5 * notch;
        QTest::newRow("pressure: a third of a notch out") << "pressure" << 0.6 << -40 << 0.6 / std::cbrt(notch);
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
        QSignalSpy said(v.get(), &CameraView::ScaleChanged);
        ::wheel(v.get(), delta);
        QVERIFY2(near(v->scale(), to), qPrintable(QStringLiteral("%1 instead of %2").arg(v->scale()).arg(to)));
        QCOMPARE(said.size(), 1);
        QVERIFY(near(said.at(0).at(0).toDouble(), to));
    }

    void drags_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QPointF>("panRate");
        for (const char* view : {"main", "preview", "bridle"})
            QTest::newRow(view) << QString::fromLatin1(view) << QPointF(1.0, 1.0);
        QTest::newRow("pressure") << QStringLiteral("pressure") << QPointF(0.0, 1.75);
    }
    void drags()
    {
        QFETCH(QString, view);
        QFETCH(QPointF, panRate);
        const std::unique_ptr<CameraView> v = makeView(view);
        v->show();
        WAIT_FOR_EXPOSED(v.get());
        const ViewCamera before = v->camera();
        // Three sixteenths of a degree about x per pixel down, two about z
        // per pixel to the left.
        drag(v.get(), Qt::RightButton, QPoint(100, 100), QPoint(110, 120));
        QCOMPARE(v->xRotation(), Normalize_Rotation(before.xRot + 60));
        QCOMPARE(v->zRotation(), Normalize_Rotation(before.zRot - 20));
        QCOMPARE(v->yRotation(), before.yRot);
        QCOMPARE(v->scale(), before.scale);
        QCOMPARE(v->xTranslation(), before.xPan);
        QCOMPARE(v->yTranslation(), before.yPan);

        drag(v.get(), Qt::MiddleButton, QPoint(100, 100), QPoint(160, 140));
        QVERIFY(std::abs(v->xTranslation() - (before.xPan + panRate.x() * 60 / v->width())) < 1e-9);
        QVERIFY(std::abs(v->yTranslation() - (before.yPan - panRate.y() * 40 / v->height())) < 1e-9);
        QCOMPARE(v->scale(), before.scale);
        // The pressure and bridle views' cursor while panning is gone again.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestCameraViews)
#include "tst_cameraviews_gui.moc"
