#include <QTest>
#include <QDir>
#include <QLatin1String>
#include <QList>
#include <QPolygonF>
#include <QStringList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringLiteral>
#include <QWidget>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QToolTip>

#include "apps/driftline/mainwindow.h"
#include "apps/driftline/wsuit.h"
#include "core/chartlabels.h"
#include "tests/common/paintcounter.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/common/typednumbers.h"

#include <cmath>
#include <memory>

namespace {

const QString Sample250Tip = QStringLiteral(
    "time:3.6 sec \n U:123.0 km/h \n angle:79.2 \n U-x:23.1 \n"
    " U-y:120.8 \n [dX:  9; dY: 62] \n Att[deg]:0.0 \n Acc/g:0.89");

// Whole-pixel position of a sample in a view of the given size: the flight
// plane starts 10 % in from the left and top, 1000 m span the drawing extent.
QPoint pixelOf(const Flight &f, int width, int height)
{
    const double w = width - 1, h = height - 1;
    return QPoint(int(0.1 * w + w * f.dX / 1000), int(0.1 * h + h * f.dY / 1000));
}

// First sample within 5 pixels (Manhattan) of the click, or -1.
int sampleNear(const QList<Flight> &flights, QPoint click, int width, int height)
{
    for (int i = 0; i < flights.size(); ++i)
        if ((pixelOf(flights[i], width, height) - click).manhattanLength() <= 5)
            return i;
    return -1;
}

// A view size in which sample k of the glide is the first sample near
// some pixel, and that pixel.
bool sizeWithSampleAt(const GlideSimulation& g, int k, QSize* size, QPoint* click)
{
    for (int h = 500; h <= 800; ++h) {
        const QPoint p = pixelOf(g.flights[k], 700, h);
        for (int dy = 0; dy <= 5; ++dy)
            for (int dx = 0; dx <= 5 - dy; ++dx)
                if (sampleNear(g.flights, p + QPoint(dx, dy), 700, h) == k) {
                    *size = QSize(700, h);
                    *click = p + QPoint(dx, dy);
                    return true;
                }
    }
    return false;
}

int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

void setDefaultGlide(GlideSimulation &g)
{
    g.set_M(90);
    g.set_S(2.2);
    g.set_V0(1);
    g.set_imp_mode(false);
}

void replaceText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestDriftlineGui : public QObject
{
    Q_OBJECT
private:
    ScriptedUser user;
    // The window the typed texts go into, one for the whole table.
    std::unique_ptr<MainWindow> typing;

    template <typename T> T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no %s", name);
        return c;
    }

private slots:
    void cleanupTestCase() { typing.reset(); }

    void windowStartsWithTheDefaults()
    {
        MainWindow w;
        w.show();
        WAIT_FOR_EXPOSED(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Driftline"));
        // The wing's area and the impulse's group as the user reads them.
        QCOMPARE(child<QLabel>(w, "label_3")->text(), QStringLiteral("Area [m2]"));
        QCOMPARE(child<QGroupBox>(w, "groupBox")->title(), QStringLiteral("impulse"));
        QCOMPARE(child<QLineEdit>(w, "M_Edit")->text(), QStringLiteral("90"));
        QCOMPARE(child<QLineEdit>(w, "S_Edit")->text(), QStringLiteral("2.2"));
        QCOMPARE(child<QLineEdit>(w, "V0_Edit")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(w, "imp_V_Edit")->text(), QStringLiteral("245"));
        QCOMPARE(child<QLineEdit>(w, "imp_tw_Edit")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(w, "imp_maxatt_Edit")->text(), QStringLiteral("25"));
        QCOMPARE(child<QLineEdit>(w, "attEdit")->text(), QStringLiteral("0"));
        QVERIFY(!child<QCheckBox>(w, "imp_checkBox")->isChecked());

        WSuit *view = child<WSuit>(w, "ws_widget");
        QCOMPARE(view->M, 90.0);
        QCOMPARE(view->S, 2.2);
        QCOMPARE(view->V0, 1.0);
        QCOMPARE(view->imp_V, 245.0);
        QCOMPARE(view->imp_tw, 10.0);
        QCOMPARE(view->imp_maxatt, 25.0);
        QVERIFY(!view->imp_mode);
        // The inputs sit on the view, over its drawing.
        QCOMPARE(child<QSlider>(w, "attSlider")->parentWidget(), view);
        QCOMPARE(child<QLineEdit>(w, "imp_V_Edit")->parentWidget(), child<QGroupBox>(w, "groupBox"));
        QVERIFY(!view->flights.isEmpty());

        child<QAction>(w, "actionExit")->trigger();
        QVERIFY(!w.isVisible());
    }

    // No status bar and no connections of its own; Quit closes like "exit".
    void noStatusBarAndQuitCloses()
    {
        MainWindow w;
        w.createStatusBar();
        w.Set_Connections();
        QVERIFY(!w.findChild<QStatusBar *>());
        w.show();
        WAIT_FOR_EXPOSED(&w);
        QVERIFY(QMetaObject::invokeMethod(&w, "Quit"));
        QVERIFY(!w.isVisible());
    }

    void fieldsReachTheView()
    {
        MainWindow w;
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");

        replaceText(child<QLineEdit>(w, "S_Edit"), QStringLiteral("1.8"));
        QCOMPARE(view->S, 1.8);
        replaceText(child<QLineEdit>(w, "imp_tw_Edit"), QStringLiteral("7.5"));
        QCOMPARE(view->imp_tw, 7.5);
        // A decimal comma will do for the point, as in every number field.
        replaceText(child<QLineEdit>(w, "V0_Edit"), QStringLiteral("2,5"));
        QCOMPARE(view->V0, 2.5);

        QCheckBox *box = child<QCheckBox>(w, "imp_checkBox");
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(view->imp_mode);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(!view->imp_mode);
    }

    // What a user types into the six fields. A glide needs a mass and a wing
    // area above 0, and every number a finite one: a text that is no such
    // number is refused with one message naming what the field takes, and
    // the field and the glide keep the value from before the typing. Every
    // other number is taken as typed.
    void typedTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("takes"); // what the message says the field takes
        const struct {
            const char *field;
            QString takes;
            bool positive;
        } fields[] = {
            {"M_Edit", "a number above 0 kg", true},
            {"S_Edit", "a number above 0 m²", true},
            {"V0_Edit", "any finite number", false},
            {"imp_V_Edit", "any finite number", false},
            {"imp_tw_Edit", "any finite number", false},
            {"imp_maxatt_Edit", "any finite number", false},
        };
        for (const auto &f : fields) {
            for (const auto &[name, text] : noFieldNumbers())
                if (QString(name) != "1e300")
                    QTest::addRow("%s: %s", f.field, name) << f.field << text << false << 0.0 << f.takes;
            QTest::addRow("%s: 12abc", f.field) << f.field << "12abc" << false << 0.0 << f.takes;
            QTest::addRow("%s: 1e400", f.field) << f.field << "1e400" << false << 0.0 << f.takes;
            QTest::addRow("%s: 1e300", f.field) << f.field << "1e300" << true << 1e300 << f.takes;
            QTest::addRow("%s: decimal comma", f.field) << f.field << " 0,5 " << true << 0.5 << f.takes;
            QTest::addRow("%s: tiny", f.field) << f.field << "1e-300" << true << 1e-300 << f.takes;
            QTest::addRow("%s: 0", f.field) << f.field << "0" << !f.positive << 0.0 << f.takes;
            QTest::addRow("%s: -1", f.field) << f.field << "-1" << !f.positive << -1.0 << f.takes;
            QTest::addRow("%s: -0", f.field) << f.field << "-0" << !f.positive << 0.0 << f.takes;
        }
    }
    void typedTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QFETCH(QString, takes);
        if (!typing) {
            typing = std::make_unique<MainWindow>();
            typing->show();
            WAIT_FOR_EXPOSED(typing.get());
        }
        WSuit *view = child<WSuit>(*typing, "ws_widget");
        QLineEdit *edit = child<QLineEdit>(*typing, field.toLatin1().constData());
        const auto valueOf = [&]() -> double {
            if (field == "M_Edit")
                return view->M;
            if (field == "S_Edit")
                return view->S;
            if (field == "V0_Edit")
                return view->V0;
            if (field == "imp_V_Edit")
                return view->imp_V;
            if (field == "imp_tw_Edit")
                return view->imp_tw;
            return view->imp_maxatt;
        };
        replaceText(edit, QStringLiteral("7"));
        QCOMPARE(valueOf(), 7.0);
        user.texts.clear();
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        if (taken) {
            QCOMPARE(user.texts.size(), 0);
            QCOMPARE(valueOf(), value);
            QCOMPARE(edit->text(), text);
            return;
        }
        const QString problem = refusalProblem(user, takes, text, QStringLiteral("7"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(valueOf(), 7.0);
        QCOMPARE(edit->text(), QStringLiteral("7"));
    }

    void showingAgainKeepsWhatWasTyped()
    {
        MainWindow w;
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        QLineEdit *mass = child<QLineEdit>(w, "M_Edit");
        QLineEdit *trigger = child<QLineEdit>(w, "imp_V_Edit");
        replaceText(mass, QStringLiteral("75"));
        replaceText(trigger, QStringLiteral("180"));
        QCheckBox *box = child<QCheckBox>(w, "imp_checkBox");
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());

        w.hide();
        w.show();
        WAIT_FOR_EXPOSED(&w);
        QCOMPARE(mass->text(), QStringLiteral("75"));
        QCOMPARE(trigger->text(), QStringLiteral("180"));
        QVERIFY(box->isChecked());
        QCOMPARE(view->M, 75.0);
        QCOMPARE(view->imp_V, 180.0);
        QVERIFY(view->imp_mode);
    }

    void sliderTurnsThePilotAtOnce()
    {
        MainWindow w;
        w.resize(1000, 700);
        QSlider *slider = child<QSlider>(w, "attSlider");
        // Start at 35 degrees, where the glide ends inside the view.
        slider->setValue(70);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        QCOMPARE(child<QLineEdit>(w, "attEdit")->text(), QStringLiteral("35"));
        const QList<Flight> before = view->flights;
        const QImage pictureBefore = view->grab().toImage();

        slider->setFocus();
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(slider->value(), 50);
        QCOMPARE(child<QLineEdit>(w, "attEdit")->text(), QStringLiteral("25"));
        QCOMPARE(view->att_angle, 25.0);
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(child<QLineEdit>(w, "attEdit")->text(), QStringLiteral("24.5"));

        // The path stays until the next animation; only the figure turns.
        QCOMPARE(view->flights.size(), before.size());
        QCOMPARE(view->flights.last().dX, before.last().dX);
        const QImage pictureAfter = view->grab().toImage();
        QCOMPARE(pictureAfter.size(), pictureBefore.size());
        const QPoint end = pixelOf(before.last(), view->width(), view->height());
        QRect changed;
        for (int y = 0; y < pictureAfter.height(); ++y)
            for (int x = 0; x < pictureAfter.width(); ++x)
                if (pictureAfter.pixel(x, y) != pictureBefore.pixel(x, y)
                    && !view->childrenRect().contains(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY(!changed.isEmpty());
        // Only the figure at the end of the path (35 pixels long) changes.
        QVERIFY(QRect(end - QPoint(40, 40), QSize(81, 81)).contains(changed));
        QCOMPARE(slider->maximum(), 90);
        slider->setValue(90);
        QCOMPARE(child<QLineEdit>(w, "attEdit")->text(), QStringLiteral("45"));
    }

    void rightClickShowsTheSampleUnderTheMouse()
    {
        GlideSimulation g;
        setDefaultGlide(g);
        QVERIFY(g.calculate_flight(5));
        QSize size;
        QPoint click;
        QVERIFY(sizeWithSampleAt(g, 250, &size, &click));

        WSuit view;
        setDefaultGlide(view);
        view.resize(size);
        view.show();
        WAIT_FOR_EXPOSED(&view);
        view.repaint();

        // The tip shows while the button is held; releasing it hides the tip.
        // Away from the path the first sample is taken: no tip.
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(size.width() - 10, size.height() - 10));
        QCOMPARE(view.flight.time, view.flights.first().time);
        QVERIFY(!QToolTip::isVisible());
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(size.width() - 10, size.height() - 10));

        QTest::mousePress(&view, Qt::RightButton, {}, click);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), Sample250Tip);
        QCOMPARE(view.flight.time, view.flights[250].time);
        QTest::mouseRelease(&view, Qt::RightButton, {}, click);
        QVERIFY(!QToolTip::isVisible());

        // An early sample becomes the current one but shows no tip.
        const QPoint start = pixelOf(view.flights[0], size.width(), size.height());
        QTest::mousePress(&view, Qt::RightButton, {}, start);
        QCOMPARE(view.flight.time, view.flights[0].time);
        QVERIFY(!QToolTip::isVisible());
        QTest::mouseRelease(&view, Qt::RightButton, {}, start);
    }

    // The view maps the pointer for its size now, drawn at that size or
    // not, and drawing changes nothing: in a view resized and never drawn a
    // right click takes the sample under the pointer, as it does once
    // drawn, and the sample taken stays the current one however often the
    // view is drawn after.
    void rightClickBeforeAnyPaint()
    {
        GlideSimulation g;
        setDefaultGlide(g);
        QVERIFY(g.calculate_flight(5));
        QSize size;
        QPoint click;
        // (a size other than the one a view starts with)
        QVERIFY(sizeWithSampleAt(g, 250, &size, &click));

        WSuit view;
        QVERIFY(view.size() != size);
        setDefaultGlide(view);
        QVERIFY(view.calculate_flight(5));
        PaintCounter paints;
        view.installEventFilter(&paints);
        view.resize(size);
        QTest::mousePress(&view, Qt::RightButton, {}, click);
        QCOMPARE(view.flight.time, view.flights[250].time);
        QTest::mouseRelease(&view, Qt::RightButton, {}, click);
        QCOMPARE(paints.paints, 0);
        QVERIFY(!view.netLabels().isEmpty());

        view.show();
        WAIT_FOR_EXPOSED(&view);
        QTest::mousePress(&view, Qt::RightButton, {}, click);
        QTest::mouseRelease(&view, Qt::RightButton, {}, click);
        QCOMPARE(view.flight.time, view.flights[250].time);
        const QImage once = view.grab().toImage();
        QCOMPARE(view.grab().toImage(), once);
        QCOMPARE(view.flight.time, view.flights[250].time);
        view.removeEventFilter(&paints);
    }

    void leftClickReplaysTheGlide()
    {
        WSuit view;
        setDefaultGlide(view);
        view.resize(400, 300);
        view.show();
        WAIT_FOR_EXPOSED(&view);
        const int before = view.flights.size();

        view.set_S(3.0);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
        GlideSimulation g;
        setDefaultGlide(g);
        g.set_S(3.0);
        g.animate_flight();
        QVERIFY(view.flights.size() != before);
        QCOMPARE(view.flights.size(), g.flights.size());
        QCOMPARE(view.flights.last().dY, g.flights.last().dY);
        QCOMPARE(view.anim_T, g.anim_T);
    }

    // The texts over the view sit in boxes of fixed size: in the face with
    // Arial's metrics every one fits whole.
    void labelsFitTheirBoxes()
    {
        MainWindow w;
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        QCOMPARE(QFontInfo(view->font()).family(), QString("Liberation Sans"));
        const QList<QLabel *> labels = view->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 7);
        for (QLabel *label : labels) {
            QCOMPARE(QFontInfo(label->font()).family(), QString("Liberation Sans"));
            const QFontMetrics m(label->font());
            const QRect box = label->contentsRect();
            const QRect needed = label->wordWrap() ? m.boundingRect(box, Qt::TextWordWrap, label->text())
                                                   : m.boundingRect(label->text());
            QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
                     qPrintable(QString("\"%1\" needs %2 x %3, has %4 x %5").arg(label->text()).arg(needed.width())
                                    .arg(needed.height()).arg(box.width()).arg(box.height())));
        }
        QCheckBox *box = child<QCheckBox>(w, "imp_checkBox");
        QVERIFY(box->sizeHint().width() <= box->width());
    }

    // The polar chart stands clear of the input fields at the form's size
    // and at the screen's; none of its labels covers another or a field,
    // all stay in the view, and the angle axis shows round angles.
    void chartLabelsCanBeRead()
    {
        MainWindow w;
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        QList<QRectF> fields;
        for (QWidget *f : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                fields << QRectF(f->geometry());
        QVERIFY(fields.size() >= 8);
        for (const QSize size : {QSize(832, 660), QSize(1600, 1000), QSize(700, 560)}) {
            w.resize(size);
            view->repaint();
            if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty())
                w.grab().save(QStringLiteral("%1/driftline-%2.png").arg(shots).arg(size.width()));
            const PolarChart c = view->polarChart();
            QVERIFY(c.angleLabels.size() >= 3 && c.liftLabels.size() >= 3 && c.ratioLabels.size() >= 3);
            QList<QRectF> all{c.frame};
            for (const QList<ChartLabel> *labels : {&c.angleLabels, &c.liftLabels, &c.ratioLabels})
                for (const ChartLabel &l : *labels) {
                    all << l.box;
                    QVERIFY2(QRectF(view->rect()).contains(l.box), qPrintable(l.text));
                }
            QVERIFY(!Labels_Overlap(all.mid(1)));
            // The chart's values stand on its white plate, which the flight
            // plane's grid runs under, and the plate keeps off the fields.
            for (const QRectF &r : all)
                QVERIFY2(c.plate.contains(r), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
            QVERIFY(QRectF(view->rect()).contains(c.plate));
            all << c.plate;
            for (const QRectF &f : fields)
                for (const QRectF &r : all)
                    QVERIFY2(!f.intersects(r), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
            for (const ChartLabel &l : c.angleLabels) {
                const double v = l.text.toDouble();
                QVERIFY2(std::fmod(v, 5.0) == 0.0 || std::fmod(v, 2.0) == 0.0, qPrintable(l.text));
            }
        }
    }

    // Nothing stands over what it explains: the chart and its labels keep
    // off the glide's path, the grid's labels off the input fields, the
    // path and the chart; every height and all but the origin's distance
    // are labelled. Glides that level off low and high, at the form's size,
    // the screen's and a small one.
    void chartAndLabelsKeepOffThePath_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<QSize>("size");
        for (const int slider : {0, 40, 70})
            for (const QSize size : {QSize(832, 660), QSize(1600, 1000), QSize(700, 560)})
                QTest::addRow("%g degrees, %d x %d", slider / 2.0, size.width(), size.height()) << slider << size;
    }

    void chartAndLabelsKeepOffThePath()
    {
        QFETCH(int, slider);
        QFETCH(QSize, size);
        MainWindow w;
        w.resize(size);
        child<QSlider>(w, "attSlider")->setValue(slider);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        view->repaint();
        QPolygonF path;
        for (const Flight &f : view->flights)
            path << view->planePoint(f);
        QVERIFY(path.size() > 100);
        QList<QRectF> fields;
        for (QWidget *f : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                fields << QRectF(f->geometry());

        const PolarChart c = view->polarChart();
        QList<QRectF> chart{c.frame};
        for (const QList<ChartLabel> *labels : {&c.angleLabels, &c.liftLabels, &c.ratioLabels})
            for (const ChartLabel &l : *labels)
                chart << l.box;
        for (const QRectF &r : chart)
            for (const QPointF &p : path)
                QVERIFY2(!r.contains(p), qPrintable(QStringLiteral("the path at %1, %2").arg(p.x()).arg(p.y())));

        const QList<NetLabel> grid = view->netLabels();
        QStringList texts;
        for (const NetLabel &l : grid) {
            if (QRectF(view->rect()).intersects(l.box))
                texts << l.text;
            for (const QRectF &f : fields + chart)
                QVERIFY2(!f.intersects(l.box), qPrintable(l.text));
            for (const QPointF &p : path)
                QVERIFY2(!l.box.contains(p), qPrintable(l.text));
        }
        // The glide's time labels: every one of a point well inside the
        // view written, whole in the view, off the path and off all else
        // that is written there.
        const QList<QRectF> times = view->timeLabels();
        QCOMPARE(times.size(), (view->flights.size() - 1) / 250);
        for (int k = 0; k < times.size(); ++k) {
            const QRectF &t = times[k];
            const QPointF at = view->planePoint(view->flights[250 * (k + 1)]);
            if (QRectF(view->rect()).adjusted(60, 0, -60, -60).contains(at))
                QVERIFY2(!t.isNull(), qPrintable(QString::number(k)));
            if (t.isNull())
                continue;
            QVERIFY2(QRectF(view->rect()).contains(t), qPrintable(QString::number(k)));
            for (const QPointF &p : path)
                QVERIFY2(!t.contains(p), qPrintable(QStringLiteral("label %1, path at %2, %3").arg(k).arg(p.x()).arg(p.y())));
            for (const QRectF &f : fields + chart)
                QVERIFY2(!f.intersects(t), qPrintable(QString::number(k)));
            for (const NetLabel &l : grid)
                QVERIFY2(!l.box.intersects(t), qPrintable(l.text));
            for (int j = 0; j < k; ++j)
                QVERIFY(!times[j].intersects(t));
        }
        // The heights read as one scale: one column, every box starting (or,
        // left of the line, ending) where the others do; none stands apart.
        // (Not in the small window: there the fields cover the left of the
        // plane down to 600 m, and a glide of 20 degrees and more crosses
        // the 100 m line over its whole width, so no column holds them all.)
        QList<QRectF> heights;
        for (const NetLabel &l : grid)
            if (l.height && QRectF(view->rect()).intersects(l.box))
                heights << l.box;
        QVERIFY(heights.size() >= 8);
        bool lefts = true, rights = true;
        for (const QRectF &h : heights) {
            lefts = lefts && std::fabs(h.left() - heights.first().left()) < 0.5;
            rights = rights && std::fabs(h.right() - heights.first().right()) < 0.5;
        }
        QStringList where;
        for (const QRectF &h : heights)
            where << QStringLiteral("%1-%2").arg(h.left()).arg(h.right());
        if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty())
            w.grab().save(QStringLiteral("%1/driftline-%2-%3.png").arg(shots).arg(slider).arg(size.width()));
        if (size.width() >= 832)
            QVERIFY2(lefts || rights, qPrintable(where.join(' ')));
        // (900 m of distance lie at the right edge, 1000 m beyond both.)
        for (int m = 100; m <= 800; m += 100)
            QVERIFY2(texts.count(QString::number(m) + ".0") == 2, qPrintable(texts.join(' ')));
        QVERIFY2(texts.contains("900.0"), qPrintable(texts.join(' ')));
    }

    void pictureShowsPathPilotAndChart()
    {
        MainWindow w;
        w.resize(1400, 900);
        child<QSlider>(w, "attSlider")->setValue(80);
        w.show();
        WAIT_FOR_EXPOSED(&w);
        WSuit *view = child<WSuit>(w, "ws_widget");
        QVERIFY(view->flights.last().dX < 900);  // the glide ends in view
        const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        picture.save(QDir::temp().filePath(QStringLiteral("driftline_window.png")));

        QVERIFY(countColour(picture, qRgb(255, 0, 0)) > 1000);   // path and drag
        QVERIFY(countColour(picture, qRgb(0, 0, 255)) > 200);    // lift and grid
        QVERIFY(countColour(picture, qRgb(0, 255, 255)) > 200);  // lift / drag
        QVERIFY(countColour(picture, qRgb(255, 255, 0)) > 3);    // the pilot
    }
};

QTEST_MAIN(TestDriftlineGui)
#include "tst_driftline_gui.moc"
