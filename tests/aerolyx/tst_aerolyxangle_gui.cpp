// The angle of incidence typed into the analyser's window key by key, as a
// user types it: the angle typed is the angle analysed and shown, the first
// time, wherever the slider stood; the slider follows to the angle's tenth
// of a degree.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "tests/common/foilgen.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/common/typednumbers.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QObject>
#include <QSlider>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using namespace aerolyx;

class TestAerolyxAngle : public QObject {
    Q_OBJECT
    ScriptedUser user;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> w;

    // Each key on its own, the event loop turning between them, then Return.
    void Type(const QString& text)
    {
        typeKeyByKeyTurning(w->attangleEdit, text);
        QTest::keyClick(w->attangleEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString path = foilgen::writeFile(dir.path(), "naca4412.dat",
                                                foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.12, true}, 61)));
        w = std::make_unique<MainWindow>();
        QString why;
        QVERIFY2(w->Open_Airfoil(path, &why), qPrintable(why));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanupTestCase() { w.reset(); }

    void typedAngle_data()
    {
        QTest::addColumn<int>("sliderBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slider");
        QTest::newRow("3.19 with the slider at 0") << 0 << "3.19" << 31;
        QTest::newRow("-3.19 with the slider at 0") << 0 << "-3.19" << -31;
        QTest::newRow("7.04 with the slider at 120") << 120 << "7.04" << 70;
        QTest::newRow("3.19 with the slider already at 31") << 31 << "3.19" << 31;
    }

    void typedAngle()
    {
        QFETCH(int, sliderBefore);
        QFETCH(QString, typed);
        QFETCH(int, slider);
        w->angleSlider->setValue(sliderBefore);
        user.texts.clear();
        const double angle = double(typed.toFloat());
        for (int time = 1; time <= 2; ++time) {
            Type(typed);
            QCOMPARE(user.texts, QStringList());
            QCOMPARE(GetMyData()->attackAngle, angle);
            QCOMPARE(w->attangleEdit->text(), typed);
            QCOMPARE(w->angleSlider->value(), slider);
            // What the window shows follows from the angle typed: the
            // circulation, and the results a record at that angle has.
            QCOMPARE(w->circulationEdit->text(), QString("%1").arg(-Circulation(GetMyData()), 0, 'f', 4));
            myData fresh(*GetMyData());
            fresh.attackAngle = 0;
            Set_Attack_Angle(&fresh, angle);
            QVERIFY2(std::memcmp(&fresh.pressure, &GetMyData()->pressure, sizeof fresh.pressure) == 0,
                     qPrintable(QString("typed the %1. time").arg(time)));
        }
    }
};

QTEST_MAIN(TestAerolyxAngle)
#include "tst_aerolyxangle_gui.moc"
