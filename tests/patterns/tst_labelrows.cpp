// The rows a piece is cut into for its labels never refuse a place where a
// box fits: every box that lies inside the outline and touches no shape
// (asked corner by corner and edge by edge of plain polygons, as the label
// search asks) is said to be possible, at any turn, over concave outlines,
// holes, marks, seams drawn there and back, outlines with corners and
// level edges on the rows, and a box a hair from the outline. And they do
// refuse: a box over a hole or out of the piece, a size wider than the
// piece anywhere.

#include <QTest>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRandomGenerator>

#include "patterns/labelrows.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Case {
    QPolygonF outline;
    QList<QPolygonF> shapes;
    int angle = 0;
    double scale = 1;
};

// A plan point from the labels' frame (mm).
QPointF planOf(const Case& c, double u, double v)
{
    const double a = c.angle * kPi / 180.0;
    return QPointF(u * std::cos(a) - v * std::sin(a), u * std::sin(a) + v * std::cos(a)) / c.scale;
}

QPolygonF boxOf(const Case& c, double u0, double u1, double v0, double v1)
{
    return QPolygonF{planOf(c, u0, v0), planOf(c, u1, v0), planOf(c, u1, v1), planOf(c, u0, v1), planOf(c, u0, v0)};
}

bool edgesCross(const QPolygonF& a, const QPolygonF& b)
{
    auto edge = [](const QPolygonF& p, int i) { return QLineF(p.at(i), p.at((i + 1) % p.size())); };
    for (int i = 0; i < a.size(); ++i)
        for (int j = 0; j < b.size(); ++j)
            if (edge(a, i).intersects(edge(b, j), nullptr) == QLineF::BoundedIntersection)
                return true;
    return false;
}

// Whether the box lies inside the outline and off every shape that has
// width and height (a shape of none is never met by a place's box).
bool fits(const Case& c, const QPolygonF& box)
{
    for (int k = 0; k < 4; ++k)
        if (!c.outline.containsPoint(box.at(k), Qt::OddEvenFill))
            return false;
    if (edgesCross(c.outline, box))
        return false;
    for (const QPolygonF& s : c.shapes) {
        const QRectF r = s.boundingRect();
        if (!(r.width() > 0 && r.height() > 0))
            continue;
        for (int k = 0; k < 4; ++k)
            if (s.containsPoint(box.at(k), Qt::OddEvenFill))
                return false;
        if (box.containsPoint(s.first(), Qt::OddEvenFill) || edgesCross(s, box))
            return false;
    }
    return true;
}

QPolygonF circle(QPointF c, double r, int sides)
{
    QPolygonF p;
    for (int k = 0; k < sides; ++k)
        p << c + r * QPointF(std::cos(2 * kPi * k / sides), std::sin(2 * kPi * k / sides));
    p << p.first();
    return p;
}

// A seam drawn along a piece: an open line, kept off as there and back.
QPolygonF thereAndBack(const QPolygonF& line)
{
    QPolygonF p = line;
    for (int i = int(line.size()) - 2; i >= 0; --i)
        p << line.at(i);
    return p;
}

// A panel-like outline: a long curved strip, narrower at one end.
QPolygonF strip()
{
    QPolygonF p;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        p << QPointF(400 * t, 30 * std::sin(kPi * t) + 2 * std::sin(7 * t));
    }
    for (int i = 60; i >= 0; --i) {
        const double t = i / 60.0;
        p << QPointF(400 * t, 30 * std::sin(kPi * t) - 40 + 25 * t);
    }
    p << p.first();
    return p;
}

LabelRows rowsOf(const Case& c, double step)
{
    std::vector<const QPolygonF*> shapes;
    for (const QPolygonF& s : c.shapes)
        shapes.push_back(&s);
    return LabelRows(c.outline, shapes, c.angle, c.scale, step);
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestLabelRows : public QObject
{
    Q_OBJECT

private slots:
    void fittingBoxesAreNeverRefused_data()
    {
        QTest::addColumn<Case>("piece");
        QTest::addColumn<double>("step");
        const QPolygonF ell{QPointF(0, 0), QPointF(100, 0), QPointF(100, 30), QPointF(30, 30), QPointF(30, 90),
                            QPointF(0, 90), QPointF(0, 0)};
        for (int angle : {0, 30, -54, 90})
            QTest::addRow("concave, turned %d", angle) << Case{ell, {}, angle, 1.0} << 4.0;
        const QList<QPolygonF> marks{circle(QPointF(60, 15), 3, 8), circle(QPointF(15, 60), 6, 16),
                                     thereAndBack({QPointF(5, 5), QPointF(25, 20), QPointF(20, 80)}),
                                     QPolygonF{QPointF(80, 2), QPointF(80, 28)}};
        for (int angle : {0, 17, -70})
            QTest::addRow("holes, marks and a seam, turned %d", angle) << Case{ell, marks, angle, 1.0} << 2.5;
        const QList<QPolygonF> seams{thereAndBack({QPointF(20, -20), QPointF(200, 10), QPointF(380, -5)}),
                                     circle(QPointF(100, -10), 2.5, 8), circle(QPointF(300, 5), 2.5, 8)};
        for (int angle : {0, -12, 85})
            QTest::addRow("strip at scale 0.5, turned %d", angle) << Case{strip(), seams, angle, 0.5} << 3.0;
        // Rows at 0.5, 1.5, ...: the corners and the level edges lie on them.
        const QPolygonF steps{QPointF(0, 0),    QPointF(40, 0),  QPointF(40, 10.5), QPointF(20, 10.5),
                              QPointF(20, 5.5), QPointF(0, 5.5), QPointF(0, 0)};
        QTest::addRow("corners on the rows") << Case{steps, {circle(QPointF(30, 3.5), 1, 4)}, 0, 1.0} << 1.0;
    }
    void fittingBoxesAreNeverRefused()
    {
        QFETCH(Case, piece);
        QFETCH(double, step);
        const LabelRows rows = rowsOf(piece, step);
        double uLow = INFINITY, uHigh = -INFINITY, vLow = INFINITY, vHigh = -INFINITY;
        for (const QPointF& p : piece.outline) {
            const QPointF f = rows.frameOf(p);
            uLow = std::min(uLow, f.x());
            uHigh = std::max(uHigh, f.x());
            vLow = std::min(vLow, f.y());
            vHigh = std::max(vHigh, f.y());
        }
        QRandomGenerator random(2024);
        int fitting = 0, refused = 0;
        for (int k = 0; k < 4000; ++k) {
            const double w = 1 + random.generateDouble() * (uHigh - uLow) / 3;
            const double h = step * (1 + random.generateDouble() * 6);
            const double u0 = uLow + random.generateDouble() * (uHigh - uLow - w);
            const double v0 = vLow + random.generateDouble() * (vHigh - vLow - h);
            const bool may = rows.mayHold(u0, u0 + w, v0, v0 + h);
            if (fits(piece, boxOf(piece, u0, u0 + w, v0, v0 + h))) {
                ++fitting;
                QVERIFY2(may, qPrintable(QStringLiteral("a box that fits is refused: u %1..%2, v %3..%4")
                                             .arg(u0).arg(u0 + w).arg(v0).arg(v0 + h)));
                QVERIFY(rows.mayHoldSomewhere(w, h));
            } else if (!may) {
                ++refused;
            }
        }
        // Neither side empty: the boxes asked both fit and do not.
        QVERIFY(fitting > 0);
        QVERIFY(refused > 0);
    }

    // A box a hair inside the outline's edge, and one a hair off a hole,
    // at a turn that makes every coordinate inexact.
    void boxesAHairInsideAreHeld_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<double>("gap");
        for (int angle : {0, 23, -61})
            for (double gap : {1e-6, 1e-9, 1e-12})
                QTest::addRow("turned %d, gap %g", angle, gap) << angle << gap;
    }
    void boxesAHairInsideAreHeld()
    {
        QFETCH(int, angle);
        QFETCH(double, gap);
        // The outline and the hole drawn in the labels' frame, then turned.
        Case c{{}, {}, angle, 1.0};
        auto framed = [&](const QList<QPointF>& points) {
            QPolygonF p;
            for (const QPointF& q : points)
                p << planOf(c, q.x(), q.y());
            return p;
        };
        c.outline = framed({{0, 0}, {50, 0}, {50, 20}, {0, 20}, {0, 0}});
        c.shapes = {framed({{30, 5}, {40, 5}, {40, 15}, {30, 15}, {30, 5}})};
        const LabelRows rows = rowsOf(c, 2.0);
        // left of the hole, a gap from the outline's left edge and from the hole
        const double u0 = gap, u1 = 30 - gap, v0 = gap, v1 = 20 - gap;
        QVERIFY(fits(c, boxOf(c, u0, u1, v0, v1)));
        QVERIFY(rows.mayHold(u0, u1, v0, v1));
        QVERIFY(rows.mayHoldSomewhere(u1 - u0, v1 - v0));
        // over the hole, or out of the piece: refused
        QVERIFY(!rows.mayHold(25, 45, 2, 18));
        QVERIFY(!rows.mayHold(-5, 10, 2, 18));
        // no run of rows holds a box wider than the room beside the hole
        // for the whole height
        QVERIFY(!rows.mayHoldSomewhere(31, 19));
        QVERIFY(rows.mayHoldSomewhere(49, 4));
    }
};

QTEST_GUILESS_MAIN(TestLabelRows)
#include "tst_labelrows.moc"
