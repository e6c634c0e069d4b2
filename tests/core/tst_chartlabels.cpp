// Chart labels: the nice-number tick rule against hand-worked axes, the
// placing of free labels so that none covers another, and segments clipped
// to a rectangle.

#include <QTest>

#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "core/chartlabels.h"

#include <cmath>
#include <limits>

class TestChartLabels : public QObject
{
    Q_OBJECT

private slots:
    void niceStep_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("step");
        QTest::newRow("exact 1") << 1.0 << 1.0;
        QTest::newRow("exact 0.2 (stored above)") << 0.1 + 0.1 << 0.2;
        QTest::newRow("1.01 -> 2") << 1.01 << 2.0;
        QTest::newRow("2.5 -> 5") << 2.5 << 5.0;
        QTest::newRow("5.01 -> 10") << 5.01 << 10.0;
        QTest::newRow("7 -> 10") << 7.0 << 10.0;
        QTest::newRow("0.031 -> 0.05") << 0.031 << 0.05;
        QTest::newRow("0.0007 -> 0.001") << 0.0007 << 0.001;
        QTest::newRow("1234 -> 2000") << 1234.0 << 2000.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negative") << -3.0 << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
        QTest::newRow("nan") << std::nan("") << 0.0;
    }
    void niceStep()
    {
        QFETCH(double, minimum);
        QFETCH(double, step);
        const double got = Nice_Step(minimum);
        QVERIFY2(std::abs(got - step) <= 1e-12 * std::max(1.0, step), qPrintable(QString::number(got, 'g', 17)));
    }

    void stepsAndTexts()
    {
        QCOMPARE(Next_Nice_Step(1.0), 2.0);
        QCOMPARE(Next_Nice_Step(2.0), 5.0);
        QCOMPARE(Next_Nice_Step(5.0), 10.0);
        QVERIFY(std::abs(Next_Nice_Step(0.05) - 0.1) < 1e-15);
        QCOMPARE(Step_Decimals(10.0), 0);
        QCOMPARE(Step_Decimals(1.0), 0);
        QCOMPARE(Step_Decimals(0.5), 1);
        QCOMPARE(Step_Decimals(0.1), 1);
        QCOMPARE(Step_Decimals(0.05), 2);
        QCOMPARE(Step_Decimals(0.01), 2);
        QCOMPARE(Tick_Text(-0.0, 1), QStringLiteral("0.0"));
        QCOMPARE(Tick_Text(-0.04, 1), QStringLiteral("0.0"));
        QCOMPARE(Tick_Text(-14.0, 0), QStringLiteral("-14"));
        QCOMPARE(Tick_Text(0.30000000000000004, 1), QStringLiteral("0.3"));
    }

    // Axes worked by hand: every label is taken as a fixed number of pixels
    // per character, and the step must leave a label plus the gap between
    // neighbours, no less and not one nice step more than needed.
    void axisTicks_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("charWidth");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("step");
        QTest::addColumn<QStringList>("texts");
        // -15..15 over 300 px: 10 px a degree; "-10" is 21 px + 6 gap -> 27 px -> step 5
        QTest::newRow("angles narrow") << -15.0 << 15.0 << 300.0 << 7.0 << 6.0 << 5.0
                                       << QStringList{"-15", "-10", "-5", "0", "5", "10", "15"};
        // the same over 900 px: 30 px a degree; "-15" needs 27 px -> step 1
        QTest::newRow("angles wide") << -15.0 << 15.0 << 900.0 << 7.0 << 6.0 << 1.0 << QStringList{};
        // 0..45 over 200 px: 4.44 px a unit; "40" needs 14 + 6 = 20 px -> 4.5 units -> step 5
        QTest::newRow("speeds") << 0.0 << 45.0 << 200.0 << 7.0 << 6.0 << 5.0
                                << QStringList{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"};
        // 0..1.2 over 100 px: "0.0" etc. 21 + 4 = 25 px -> 0.3 units -> step 0.5
        QTest::newRow("coefficients") << 0.0 << 1.2 << 100.0 << 7.0 << 4.0 << 0.5
                                      << QStringList{"0.0", "0.5", "1.0"};
        // a range given upside down is the same range
        QTest::newRow("reversed") << 1.2 << 0.0 << 100.0 << 7.0 << 4.0 << 0.5 << QStringList{"0.0", "0.5", "1.0"};
        // -0.1..0.1 over 400 px, 2000 px a unit: "-0.10" needs 35 + 4 px -> 0.0195 units -> step 0.02
        QTest::newRow("moments") << -0.1 << 0.1 << 400.0 << 7.0 << 4.0 << 0.02
                                 << QStringList{"-0.10", "-0.08", "-0.06", "-0.04", "-0.02", "0.00",
                                                "0.02", "0.04", "0.06", "0.08", "0.10"};
    }
    void axisTicks()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, length);
        QFETCH(double, charWidth);
        QFETCH(double, gap);
        QFETCH(double, step);
        QFETCH(QStringList, texts);
        const auto width = [charWidth](const QString& s) { return charWidth * s.size(); };
        const AxisTicks t = Axis_Ticks(lo, hi, length, gap, width);
        QVERIFY2(std::abs(t.step - step) < 1e-12, qPrintable(QString::number(t.step)));
        if (!texts.isEmpty())
            QCOMPARE(t.texts, texts);
        // the oracle of the rule itself: neighbouring label centres stand a
        // label and a gap apart, and half the step would not
        const double perUnit = length / std::abs(hi - lo);
        double widest = 0;
        for (const QString& s : t.texts)
            widest = std::max(widest, width(s));
        QVERIFY(t.step * perUnit >= widest + gap);
        QVERIFY(t.values.size() >= 2);
        for (int i = 1; i < t.values.size(); ++i)
            QVERIFY(std::abs(t.values[i] - t.values[i - 1] - t.step) < 1e-9);
    }

    void axisTicksWithoutRoom()
    {
        // no length, no range, no room for more than the cap
        QCOMPARE(Axis_Ticks(0, 1, 0, 5).values.size(), 0);
        QCOMPARE(Axis_Ticks(3, 3, 100, 5).values.size(), 0);
        QCOMPARE(Axis_Ticks(0, std::nan(""), 100, 5).values.size(), 0);
        // a million pixels for 0..1 would give 0.0001 steps; the cap of ten
        // ticks widens the step to 0.2 (six ticks)
        const AxisTicks capped = Axis_Ticks(0, 1, 1e6, 4, {}, 10);
        QVERIFY(std::abs(capped.step - 0.2) < 1e-12);
        QCOMPARE(capped.values.size(), 6);
    }

    // Labels meant for the same spot: each finds a place of its own, or is
    // left out, and none covers another.
    void placeLabels()
    {
        const QRectF box(100, 100, 40, 12);
        const QList<QRectF> wanted{box, box, box, box, box.translated(200, 0)};
        const QList<QRectF> placed = Place_Labels(wanted, Label_Moves(3));
        QCOMPARE(placed.size(), wanted.size());
        QCOMPARE(placed[0], box);
        QCOMPARE(placed[1], box.translated(0, 12));
        QCOMPARE(placed[2], box.translated(0, -12));
        QCOMPARE(placed[3], box.translated(0, 24));
        QCOMPARE(placed[4], wanted[4]);
        QVERIFY(!Labels_Overlap(placed));
        QVERIFY(Labels_Overlap(wanted));

        // a mark in the way: the label moves off it too
        const QList<QRectF> offMark = Place_Labels({box}, Label_Moves(3), QRectF(), {QRectF(110, 104, 6, 6)});
        QCOMPARE(offMark[0], box.translated(0, 12));

        // inside bounds only; a label with no free place is left out
        const QRectF bounds(90, 95, 60, 30);
        const QList<QRectF> crowded = Place_Labels({box, box, box, box}, Label_Moves(3), bounds);
        QCOMPARE(crowded[0], box);
        QVERIFY(!crowded[1].isNull());
        QVERIFY(bounds.contains(crowded[1]));
        int left = 0;
        for (const QRectF& r : crowded)
            left += r.isNull();
        QVERIFY(left >= 1);
        QVERIFY(!Labels_Overlap(crowded));
    }

    // A plot's dashed line keeps only what lies inside the plot; a bridle
    // label is refused by a line that touches it. Worked by hand on the
    // rectangle (0,0)-(10,10).
    void clipToRect_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QLineF>("inside");   // null: nothing inside
        QTest::addColumn<bool>("meets");
        QTest::newRow("crosses") << QLineF(-5, 5, 15, 5) << QLineF(0, 5, 10, 5) << true;
        QTest::newRow("diagonal") << QLineF(-5, -5, 15, 15) << QLineF(0, 0, 10, 10) << true;
        QTest::newRow("enters") << QLineF(5, 5, 5, 20) << QLineF(5, 5, 5, 10) << true;
        QTest::newRow("inside") << QLineF(2, 3, 4, 5) << QLineF(2, 3, 4, 5) << true;
        QTest::newRow("beside") << QLineF(12, 0, 12, 10) << QLineF() << false;
        QTest::newRow("passes a corner") << QLineF(8, -5, 15, 2) << QLineF() << false;
        QTest::newRow("along the border") << QLineF(-5, 10, 15, 10) << QLineF(0, 10, 10, 10) << true;
        QTest::newRow("touches a corner") << QLineF(5, -5, 15, 5) << QLineF() << true;
        QTest::newRow("ends on the border") << QLineF(5, -5, 5, 0) << QLineF() << true;
        QTest::newRow("a point inside") << QLineF(3, 3, 3, 3) << QLineF() << true;
    }
    void clipToRect()
    {
        QFETCH(QLineF, line);
        QFETCH(QLineF, inside);
        QFETCH(bool, meets);
        const QRectF rect(0, 0, 10, 10);
        const QLineF clipped = Clip_To_Rect(line, rect);
        QCOMPARE(clipped.isNull(), inside.isNull());
        if (!inside.isNull()) {
            QVERIFY(QLineF(clipped.p1(), inside.p1()).length() < 1e-12);
            QVERIFY(QLineF(clipped.p2(), inside.p2()).length() < 1e-12);
        }
        QCOMPARE(Segment_Meets_Rect(line.p1(), line.p2(), rect), meets);
        // the same whichever end the segment starts from
        QCOMPARE(Segment_Meets_Rect(line.p2(), line.p1(), rect), meets);
        QCOMPARE(Clip_To_Rect(QLineF(line.p2(), line.p1()), rect).isNull(), inside.isNull());
    }
};

QTEST_MAIN(TestChartLabels)
#include "tst_chartlabels.moc"
