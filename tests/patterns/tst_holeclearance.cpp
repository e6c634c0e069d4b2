// Vent holes kept clear of the sewing line and the marks: measured against
// a square piece, where the distance of a point from the sewing line is its
// distance from the nearest side.

#include <QTest>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "patterns/holeclearance.h"

namespace {

QPolygonF circle(QPointF c, double r, int n = 48)
{
    QPolygonF p;
    for (int i = 0; i < n; ++i)
        p.append(c + r * QPointF(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)));
    return p;
}

const QPolygonF kSquare{QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100), QPointF(0, 0)};

double fromSides(QPointF p)
{
    return std::min({p.x(), 100 - p.x(), p.y(), 100 - p.y()});
}

QPointF middleOf(const QPolygonF& p)
{
    QPointF m;
    for (const QPointF& q : p)
        m += q;
    return m / double(p.size());
}

} // namespace

class TestHoleClearance : public QObject
{
    Q_OBJECT

private slots:
    void holes_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("mark"); // a mark of radius 2 there; none at (-1, -1)
        QTest::addColumn<double>("scale"); // the hole's scale as cut; 0: left out
        QTest::newRow("well inside") << QPointF(50, 50) << 10.0 << QPointF(-1, -1) << 1.0;
        QTest::newRow("exactly clear") << QPointF(12.5, 50) << 10.0 << QPointF(-1, -1) << 1.0;
        QTest::newRow("near the seam") << QPointF(12.2, 50) << 10.0 << QPointF(-1, -1) << 0.95;
        QTest::newRow("through the seam") << QPointF(8.2, 50) << 10.0 << QPointF(-1, -1) << 0.55;
        QTest::newRow("too near to shrink") << QPointF(6, 50) << 10.0 << QPointF(-1, -1) << 0.0;
        QTest::newRow("outside") << QPointF(-20, 50) << 10.0 << QPointF(-1, -1) << 0.0;
        QTest::newRow("on a mark") << QPointF(50, 50) << 10.0 << QPointF(50, 60.8) << 0.7;
        QTest::newRow("mark in the hole") << QPointF(50, 50) << 10.0 << QPointF(50, 50) << 0.0;
        QTest::newRow("mark aside") << QPointF(50, 50) << 10.0 << QPointF(50, 64) << 1.0;
    }

    void holes()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        QFETCH(QPointF, mark);
        QFETCH(double, scale);
        const QList<QPolygonF> marks = mark.x() < 0 ? QList<QPolygonF>() : QList<QPolygonF>{circle(mark, 2, 12)};
        const QPolygonF hole = circle(centre, radius);
        const QList<QPolygonF> cut = Holes_Clear_Of_Seams({hole}, kSquare, marks, 2.5, 1.5);
        if (scale == 0) {
            QVERIFY(cut.isEmpty());
            return;
        }
        QCOMPARE(cut.size(), 1);
        const QPolygonF& h = cut.first();
        QCOMPARE(h.size(), hole.size());
        QVERIFY(QLineF(middleOf(h), centre).length() < 1e-9);
        // the largest scale of the steps (5 % each) that keeps clear
        QVERIFY2(std::abs(QLineF(h.first(), centre).length() - scale * radius) < 1e-6,
                 qPrintable(QString::number(QLineF(h.first(), centre).length() / radius)));
        for (const QPointF& p : h) {
            QVERIFY(fromSides(p) >= 2.5 - 1e-9);
            if (!marks.isEmpty())
                QVERIFY(QLineF(p, mark).length() >= 2 + 1.5 - 0.1); // the 12-gon's sides lie within 0.1 of its circle
        }
    }

    // A notch in the sewing line pointing at the hole: the nearest cloth is
    // between the notch's tip (where two seam edges meet) and the hole.
    void notchTowardsTheHole_data()
    {
        QTest::addColumn<double>("tip"); // x of the tip, the hole's side at x = 40
        QTest::addColumn<double>("scale");
        QTest::newRow("clear of the tip") << 37.3 << 1.0;
        QTest::newRow("near the tip") << 37.8 << 0.95;
        QTest::newRow("tip almost in the hole") << 39.9 << 0.75;
    }

    void notchTowardsTheHole()
    {
        QFETCH(double, tip);
        QFETCH(double, scale);
        const QPolygonF seam{QPointF(0, 0),  QPointF(100, 0), QPointF(100, 100), QPointF(0, 100),
                             QPointF(0, 52), QPointF(tip, 50), QPointF(0, 48),   QPointF(0, 0)};
        const QList<QPolygonF> cut = Holes_Clear_Of_Seams({circle(QPointF(50, 50), 10)}, seam, {}, 2.5, 1.5);
        QCOMPARE(cut.size(), 1);
        QVERIFY2(std::abs(QLineF(cut.first().first(), QPointF(50, 50)).length() - scale * 10) < 1e-6,
                 qPrintable(QString::number(QLineF(cut.first().first(), QPointF(50, 50)).length() / 10)));
    }

    // The distance between polylines: along a side, from a corner of one to
    // a side of the other (where two edges meet, asked from both), crossing.
    void polylineDistance_data()
    {
        QTest::addColumn<QPolygonF>("a");
        QTest::addColumn<QPolygonF>("b");
        QTest::addColumn<double>("distance");
        QTest::newRow("parallel") << QPolygonF{{0, 0}, {10, 0}} << QPolygonF{{0, 3}, {10, 3}} << 3.0;
        QTest::newRow("corner of b at a side of a")
            << QPolygonF{{0, 0}, {10, 0}} << QPolygonF{{2, 9}, {5, 1.5}, {8, 9}} << 1.5;
        QTest::newRow("end of b at a side of a") << QPolygonF{{0, 0}, {10, 0}} << QPolygonF{{0, 9}, {5, 1.5}} << 1.5;
        QTest::newRow("corner of a at a side of b")
            << QPolygonF{{2, -9}, {5, -1.25}, {8, -9}} << QPolygonF{{-4, 0}, {0, 0}, {10, 0}, {14, 0}} << 1.25;
        QTest::newRow("corner to corner") << QPolygonF{{0, 0}, {3, 4}, {6, 0}} << QPolygonF{{0, 9}, {3, 6}, {6, 9}}
                                          << 2.0;
        QTest::newRow("crossing") << QPolygonF{{0, 0}, {10, 10}} << QPolygonF{{0, 10}, {4, 7}, {10, 0}} << 0.0;
    }

    void polylineDistance()
    {
        QFETCH(QPolygonF, a);
        QFETCH(QPolygonF, b);
        QFETCH(double, distance);
        QVERIFY(std::abs(Polyline_Distance(a, b) - distance) < 1e-12);
        QVERIFY(std::abs(Polyline_Distance(b, a) - distance) < 1e-12);
    }

    // Two holes: each on its own, in their order; an empty hole is dropped.
    void severalHoles()
    {
        const QList<QPolygonF> cut = Holes_Clear_Of_Seams(
            {circle(QPointF(30, 30), 5), QPolygonF(), circle(QPointF(6.2, 70), 5), circle(QPointF(70, 70), 5)}, kSquare,
            {}, 2.5, 1.5);
        QCOMPARE(cut.size(), 3);
        QVERIFY(QLineF(middleOf(cut.at(0)), QPointF(30, 30)).length() < 1e-9);
        QVERIFY(QLineF(middleOf(cut.at(1)), QPointF(6.2, 70)).length() < 1e-9);
        QVERIFY(QLineF(cut.at(1).first(), QPointF(6.2, 70)).length() <= 3.5 + 1e-9);
        QVERIFY(QLineF(middleOf(cut.at(2)), QPointF(70, 70)).length() < 1e-9);
    }
};

QTEST_MAIN(TestHoleClearance)
#include "tst_holeclearance.moc"
