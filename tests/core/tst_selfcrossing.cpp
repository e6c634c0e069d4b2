// Where a polyline meets itself: shapes whose meeting is known by hand, the
// grid's answer against every pair tested one by one on random lines, and
// the loops too small to count.

#include <QTest>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <utility>

#include "core/selfcrossing.h"

namespace {

QPolygonF circle(int n, double r, QPointF c = QPointF(), double from = 0, double to = 2 * M_PI)
{
    QPolygonF p;
    for (int i = 0; i < n; ++i) {
        const double t = from + (to - from) * i / n;
        p.append(c + QPointF(r * std::cos(t), r * std::sin(t)));
    }
    return p;
}

// The oracle: every pair of stretches that are not neighbours, tested
// whether they cross, and every two neighbours whether the second turns
// straight back; the first such pair along the line. Random points never
// lie on another stretch, so a crossing is a change of side for both.
std::pair<int, int> firstMeetingOneByOne(const QPolygonF& p, bool closed)
{
    const int n = int(p.size());
    const int stretches = closed ? n : n - 1;
    auto side = [](QPointF a, QPointF b, QPointF c) {
        return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    };
    for (int a = 0; a < stretches; ++a) {
        for (int b = a + 1; b < stretches; ++b) {
            const QPointF p1 = p[a], p2 = p[(a + 1) % n], q1 = p[b], q2 = p[(b + 1) % n];
            if (b == a + 1 || (closed && a == 0 && b == stretches - 1)) {
                const bool wrap = b != a + 1;
                const QPointF u = wrap ? q1 : p1, v = wrap ? p1 : p2, w = wrap ? p2 : q2;
                if (side(u, v, w) == 0 && QPointF::dotProduct(v - u, w - v) < 0)
                    return {a, b};
                continue;
            }
            if (side(p1, p2, q1) * side(p1, p2, q2) < 0 && side(q1, q2, p1) * side(q1, q2, p2) < 0)
                return {a, b};
        }
    }
    return {-1, -1};
}

} // namespace

class TestSelfCrossing : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QPointF>("at");
        const QPointF none;

        const QPolygonF square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        QTest::newRow("square") << square << true << -1 << -1 << none;
        QTest::newRow("square closed by its first point again") << QPolygonF(QPolygonF(square) << QPointF(0, 0)) << false
                                                                << -1 << -1 << none;
        QTest::newRow("square, points written twice")
            << QPolygonF{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}} << false << -1 << -1 << none;
        QTest::newRow("three sides of a square, open") << square << false << -1 << -1 << none;
        // The stretch from (0, 0) to (2, 2) and the one from (2, 0) to (0, 2).
        QTest::newRow("figure eight") << QPolygonF{{0, 0}, {2, 2}, {2, 0}, {0, 2}} << true << 0 << 2 << QPointF(1, 1);
        QTest::newRow("figure eight, a point written twice")
            << QPolygonF{{0, 0}, {0, 0}, {2, 2}, {2, 0}, {0, 2}} << true << 0 << 3 << QPointF(1, 1);
        QTest::newRow("figure eight, open") << QPolygonF{{0, 0}, {2, 2}, {2, 0}, {0, 2}} << false << 0 << 2
                                            << QPointF(1, 1);
        // An open line that curls back through its first stretch.
        QTest::newRow("a six") << QPolygonF{{0, 0}, {0, 2}, {2, 2}, {2, 1}, {-1, 1}} << false << 0 << 3
                               << QPointF(0, 1);
        // A contour through one point twice: it touches itself there.
        QTest::newRow("pinched") << QPolygonF{{0, 0}, {2, 1}, {4, 0}, {4, 2}, {2, 1}, {0, 2}} << true << 0 << 3
                                 << QPointF(2, 1);
        // A corner of the contour on one of its sides.
        QTest::newRow("corner on a side") << QPolygonF{{0, 0}, {4, 0}, {4, 3}, {2, 3}, {2, 0}, {1, -1}} << true << 0
                                          << 3 << QPointF(2, 0);
        // Back along the stretch before, as far as the shorter of the two.
        QTest::newRow("runs back") << QPolygonF{{0, 0}, {2, 0}, {1, 0}} << false << 0 << 1 << QPointF(1, 0);
        // The closing stretch back along the first, past its end.
        QTest::newRow("closes back along its first stretch")
            << QPolygonF{{0, 0}, {1, 0}, {2, -2}, {4, -2}, {3, 0}} << true << 0 << 4 << QPointF(1, 0);
        QTest::newRow("there and back") << QPolygonF{{0, 0}, {1, 0}} << true << 0 << 1 << QPointF(0, 0);
        QTest::newRow("one stretch") << QPolygonF{{0, 0}, {1, 0}} << false << -1 << -1 << none;
        QTest::newRow("one point") << QPolygonF{{0, 0}} << true << -1 << -1 << none;
        QTest::newRow("no point") << QPolygonF() << true << -1 << -1 << none;
        QTest::newRow("one point not a number")
            << QPolygonF{{0, 0}, {2, 2}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0, 2}} << true << -1 << -1
            << none;
        // The grid sorts the stretches of longer lines; the same shapes
        // there. Along x, up, back and down through the line.
        QPolygonF hook;
        for (int i = 0; i < 100; ++i)
            hook << QPointF(i, 0);
        QTest::newRow("a long open line") << hook << false << -1 << -1 << none;
        hook << QPointF(99, 10) << QPointF(50.5, 10) << QPointF(50.5, -5);
        QTest::newRow("a hook through a long line") << hook << false << 50 << 101 << QPointF(50.5, 0);
        QPolygonF flat = hook.mid(0, 100);
        flat << QPointF(50.5, 0);
        QTest::newRow("a straight line, back along itself") << flat << false << 50 << 99 << QPointF(50.5, 0);
    }

    void shapes()
    {
        QFETCH(QPolygonF, points);
        QFETCH(bool, closed);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QPointF, at);
        const SelfCrossing met = Polyline_Self_Crossing(points, closed);
        QCOMPARE(met.found(), first >= 0);
        QCOMPARE(met.first, first);
        QCOMPARE(met.second, second);
        if (met.found()) {
            QVERIFY2(std::hypot(met.at.x() - at.x(), met.at.y() - at.y()) < 1e-9,
                     qPrintable(QStringLiteral("at (%1, %2)").arg(met.at.x()).arg(met.at.y())));
        }
    }

    // Random lines of every kind, from a few stretches (tested pair by
    // pair) to many (sorted into the grid): wandering ones that cross
    // often, circles that cross once where a point was moved, long thin
    // ones, and points drawn at random in a square, whose long stretches
    // cross everywhere. The first meeting is the one the oracle finds.
    void asEveryPairTells()
    {
        QRandomGenerator random(97);
        int met = 0, clean = 0;
        for (int round = 0; round < 400; ++round) {
            const int kind = round % 4;
            if (kind == 3) {
                QPolygonF p;
                for (int i = 0, n = 3 + int(random.bounded(80)); i < n; ++i)
                    p << QPointF(random.generateDouble(), random.generateDouble());
                const std::pair<int, int> expected = firstMeetingOneByOne(p, round % 8 == 3);
                const SelfCrossing found = Polyline_Self_Crossing(p, round % 8 == 3);
                QCOMPARE(std::make_pair(found.first, found.second), expected);
                continue;
            }
            const int n = 5 + int(random.bounded(kind == 0 ? 60 : 300));
            QPolygonF p;
            if (kind == 0) {
                QPointF at;
                for (int i = 0; i < n; ++i) {
                    at += QPointF(random.generateDouble() - 0.5, random.generateDouble() - 0.5);
                    p << at;
                }
            } else if (kind == 1) {
                p = circle(n, 50);
                if (round % 2) {
                    const int k = int(random.bounded(n));
                    p[k] = QPointF(100 * random.generateDouble() - 50, 100 * random.generateDouble() - 50);
                }
            } else {
                // A thin strip: along x and back, 0.5 apart, with a little
                // noise that crosses the two sides now and then.
                for (int i = 0; i < n; ++i)
                    p << QPointF(i + 0.3 * random.generateDouble(), 0.2 * random.generateDouble());
                for (int i = n - 1; i >= 0; --i)
                    p << QPointF(i + 0.3 * random.generateDouble(), 0.5 - 0.31 * random.generateDouble());
            }
            const bool closed = (round / 4) % 2 == 0;
            const std::pair<int, int> expected = firstMeetingOneByOne(p, closed);
            const SelfCrossing found = Polyline_Self_Crossing(p, closed);
            QCOMPARE(std::make_pair(found.first, found.second), expected);
            (found.found() ? met : clean)++;
        }
        // Both answers were given often.
        QVERIFY(met > 60);
        QVERIFY(clean > 60);
    }

    // A loop that reaches no farther than `least` from where it closes does
    // not count: a wrinkle of an offset line, a step back by a hair; a curl
    // or a lobe larger than that does. On a closed line both loops must
    // reach beyond it.
    void smallLoops_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<double>("least");
        QTest::addColumn<bool>("counts");

        // A square of side 100 whose bottom edge steps back by a hundredth
        // and crosses itself there: an X a hundredth across.
        QPolygonF wrinkled;
        for (int i = 0; i <= 51; ++i)
            wrinkled << QPointF(i, 0);
        wrinkled << QPointF(50.99, 0.001) << QPointF(51.5, -0.5);
        for (int i = 52; i <= 100; ++i)
            wrinkled << QPointF(i, 0);
        wrinkled << QPointF(100, 100) << QPointF(0, 100);
        QTest::newRow("wrinkle") << wrinkled << 0.5 << false;
        QTest::newRow("wrinkle, nothing passed over") << wrinkled << 0.0 << true;
        // A curl of radius 2 in the middle of a long edge.
        QPolygonF curled;
        for (int i = 0; i <= 100; ++i)
            curled << QPointF(i, 0);
        curled << circle(40, 2, QPointF(100, 2), -M_PI / 2, 3 * M_PI / 2) << QPointF(101, 0);
        for (int i = 102; i <= 200; ++i)
            curled << QPointF(i, 0);
        curled << QPointF(200, 50) << QPointF(0, 50);
        QTest::newRow("curl") << curled << 0.5 << true;
        QTest::newRow("curl larger than the least") << curled << 4.5 << false;
        // A figure eight with a small lobe and one with two large ones.
        QTest::newRow("small lobe") << QPolygonF{{0, 0}, {100, 0.2}, {100, 0}, {0, 100}} << 0.5 << false;
        QTest::newRow("large lobes") << QPolygonF{{0, 0}, {100, 100}, {100, 0}, {0, 100}} << 0.5 << true;
        // A spike back along the edge, as long as the least or longer.
        QTest::newRow("short spike") << QPolygonF{{0, 0}, {10, 0}, {10.4, 0}, {10.1, 0}, {20, 0}, {20, 10}} << 0.5
                                     << false;
        QTest::newRow("long spike") << QPolygonF{{0, 0}, {10, 0}, {12, 0}, {10.1, 0}, {20, 0}, {20, 10}} << 0.5
                                    << true;
    }

    void smallLoops()
    {
        QFETCH(QPolygonF, points);
        QFETCH(double, least);
        QFETCH(bool, counts);
        QCOMPARE(Polyline_Self_Crossing(points, true, least).found(), counts);
    }

    // A line of many points is sorted once: a circle of 50 000 points,
    // then the same with its lowest point moved up out through its top, a
    // spike whose two sides cross the two stretches there.
    void manyPoints()
    {
        QPolygonF p = circle(50000, 1000);
        QVERIFY(!Polyline_Self_Crossing(p, true).found());
        p[37500] = QPointF(0, 1500);
        const SelfCrossing met = Polyline_Self_Crossing(p, true);
        QCOMPARE(met.first, 12499);
        QCOMPARE(met.second, 37500);
        QVERIFY(std::abs(met.at.y() - 1000) < 1e-3);
    }
};

QTEST_APPLESS_MAIN(TestSelfCrossing)
#include "tst_selfcrossing.moc"
