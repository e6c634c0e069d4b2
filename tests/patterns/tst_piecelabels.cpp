// The labels of a piece: kept where they fit, moved and shrunk only as far
// as they must, against the room a rectangle leaves them (a formula).

#include <QTest>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "patterns/piecelabels.h"
#include "tests/patterns/outlinecheck.h"

namespace {

QPolygonF rectangle(double w, double h)
{
    return QPolygonF{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h), QPointF(0, 0)};
}

bool inside(const QPolygonF& box, const QPolygonF& piece)
{
    for (const QPointF& p : box)
        if (!piece.containsPoint(p, Qt::OddEvenFill))
            return false;
    for (int i = 0; i + 1 < box.size(); ++i)
        for (int j = 0; j + 1 < piece.size(); ++j)
            if (outlinecheck::properCrossing(box.at(i), box.at(i + 1), piece.at(j), piece.at(j + 1)))
                return false;
    return true;
}

// How far apart two closed polygons stand, as regions: 0 where they meet
// or one holds the other.
double gapBetween(const QPolygonF& a, const QPolygonF& b)
{
    for (const QPointF& p : a)
        if (b.containsPoint(p, Qt::OddEvenFill))
            return 0;
    for (const QPointF& p : b)
        if (a.containsPoint(p, Qt::OddEvenFill))
            return 0;
    double gap = 1e300;
    for (int i = 0; i + 1 < a.size(); ++i)
        for (int j = 0; j + 1 < b.size(); ++j) {
            if (outlinecheck::properCrossing(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1)))
                return 0;
            gap = std::min({gap, outlinecheck::pointSegment(a.at(i), b.at(j), b.at(j + 1)),
                            outlinecheck::pointSegment(b.at(j), a.at(i), a.at(i + 1))});
        }
    return gap;
}

bool apart(const QPolygonF& a, const QPolygonF& b)
{
    for (const QPointF& p : a)
        if (b.containsPoint(p, Qt::OddEvenFill))
            return false;
    for (const QPointF& p : b)
        if (a.containsPoint(p, Qt::OddEvenFill))
            return false;
    for (int i = 0; i + 1 < a.size(); ++i)
        for (int j = 0; j + 1 < b.size(); ++j)
            if (outlinecheck::properCrossing(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1)))
                return false;
    return true;
}

} // namespace

class TestPieceLabels : public QObject
{
    Q_OBJECT

private slots:
    // The box as the file has it: the insertion point moved by the letter
    // count and 1.3 heights down (mm at scale 2: half that in plan units),
    // as long as the height per letter, a third of the height below the
    // base line; turned about the insertion point.
    void boxOfALabel()
    {
        const QPolygonF b = Label_Box(QPointF(10, 20), 0, 6, QStringLiteral("abcd"), 2.0);
        // insertion (2 * 10 + 4, 2 * 20 - 7.8) mm = (12, 16.1) plan units
        QCOMPARE(b.size(), 5);
        QVERIFY(QLineF(b.at(0), QPointF(12, 16.1 - 1.0)).length() < 1e-9);
        QVERIFY(QLineF(b.at(2), QPointF(12 + 12, 16.1 + 3)).length() < 1e-9);
        const QPolygonF up = Label_Box(QPointF(10, 20), 90, 6, QStringLiteral("abcd"), 2.0);
        QVERIFY(QLineF(up.at(1), QPointF(12 + 1.0, 16.1 + 12)).length() < 1e-9);
    }

    // A label that fits where it is wished keeps its place and height.
    void aLabelThatFitsStays()
    {
        const QPolygonF piece = rectangle(300, 100);
        const LabelWish w{QStringLiteral("Up.3.1"), QPointF(20, 60), 0, QPointF(150, 50)};
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, {}, {w}, 10, 1.0);
        QCOMPARE(p.size(), 1);
        QVERIFY(p.first().fits);
        QCOMPARE(p.first().at, w.at);
        QCOMPARE(p.first().align, Qt::AlignLeft);
        QCOMPARE(p.first().height, 10);
        QCOMPARE(p.first().angle, 0);
    }

    // A strip too low for the label: it shrinks to fit the strip, by no
    // more than a step of the heights tried below the largest that fits
    // (n h + 2 mm long, 4/3 h + 2 mm high, 1 mm clear all round).
    void aLabelShrinksToItsStrip_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("a strap") << 360.0 << 30.0;
        QTest::newRow("a narrow strap") << 360.0 << 9.0;
        QTest::newRow("a short piece") << 60.0 << 200.0;
    }
    void aLabelShrinksToItsStrip()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        const QString text = QStringLiteral("Strap.3.C");
        const QPolygonF piece = rectangle(width, height);
        const LabelWish w{text, QPointF(-50, -50), 0, QPointF(width / 2, height / 2)};
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, {}, {w}, 29, 1.0);
        QCOMPARE(p.size(), 1);
        QVERIFY(p.first().fits);
        QVERIFY(inside(p.first().box, piece));
        const double largest = std::min({29.0, (width - 2) / text.size(), (height - 2) * 3 / 4});
        const double h = p.first().height;
        // a piece taller than long turns the label along it when that is larger
        if (p.first().angle == 0) {
            QVERIFY2(h <= largest && h >= std::floor(0.85 * largest) - 1, qPrintable(QString::number(h)));
        } else {
            QCOMPARE(p.first().angle, 90);
            QVERIFY(h > largest);
        }
    }

    // A label is never shrunk below 3 mm, which a pen's letters on cloth
    // need to be read: on a strip only a smaller one would fit (4/3 h + 2 mm
    // high) it stands beside the piece at its wished height, said not to
    // fit. One wished smaller than that keeps its own height.
    void noLabelShrinksBelowLegible_data()
    {
        QTest::addColumn<double>("stripHeight");
        QTest::addColumn<int>("wished");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("height");
        QTest::newRow("room for 3 mm") << 6.5 << 29 << true << 3;
        QTest::newRow("room for 2 mm only") << 5.0 << 29 << false << 29;
        QTest::newRow("room for 1 mm only") << 3.5 << 29 << false << 29;
        QTest::newRow("wished 2 mm, room for it") << 5.0 << 2 << true << 2;
        QTest::newRow("wished 2 mm, room for 1 mm only") << 3.5 << 2 << false << 2;
    }
    void noLabelShrinksBelowLegible()
    {
        QFETCH(double, stripHeight);
        QFETCH(int, wished);
        QFETCH(bool, fits);
        QFETCH(int, height);
        const QPolygonF piece = rectangle(360, stripHeight);
        const LabelWish w{QStringLiteral("Strap.59.A"), QPointF(-50, -50), 0,
                          QPointF(180, stripHeight / 2)};
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, {}, {w}, wished, 1.0);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().fits, fits);
        QCOMPARE(p.first().height, height);
        if (fits)
            QVERIFY(inside(p.first().box, piece));
        else
            QVERIFY(apart(p.first().box, piece));
    }

    // Several labels of one piece: one height, none over another or over a
    // hole, each inside.
    void labelsKeepApartAndOffHoles()
    {
        const QPolygonF piece = rectangle(400, 40);
        const QPolygonF hole{QPointF(180, 5), QPointF(220, 5), QPointF(220, 35), QPointF(180, 35), QPointF(180, 5)};
        const QList<LabelWish> wishes{
            {QStringLiteral("to center"), QPointF(), 0, QPointF(0, 20)},
            {QStringLiteral("to nose"), QPointF(), 0, QPointF(320, 0)},
            {QStringLiteral("Strap.0.A"), QPointF(), 0, QPointF(200, 20)},
        };
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, {hole}, wishes, 29, 1.0);
        QCOMPARE(p.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(p.at(i).fits);
            QCOMPARE(p.at(i).height, p.first().height);
            QVERIFY(inside(p.at(i).box, piece));
            QVERIFY(apart(p.at(i).box, hole));
            for (int j = 0; j < i; ++j)
                QVERIFY(apart(p.at(i).box, p.at(j).box));
        }
        // each on its side: "to center" left of "to nose"
        QVERIFY(p.at(0).box.boundingRect().center().x() < p.at(1).box.boundingRect().center().x());
    }

    // No room on the piece: the labels stand beside it and its holes, a
    // clearance (1 mm) off them and apart from each other, upright at the
    // wished height, said not to fit. A piece holding a value that is not a
    // number: as wished, said not to fit.
    void noRoom()
    {
        const QPolygonF piece = rectangle(1, 1);
        const QPolygonF hole{QPointF(0.2, -3), QPointF(0.8, -3), QPointF(0.8, 0.5), QPointF(0.2, -3)};
        const LabelWish w{QStringLiteral("RIB.3"), QPointF(5, 5), -90, QPointF(0, 0)};
        const LabelWish v{QStringLiteral("to nose"), QPointF(5, 5), -90, QPointF(0, 0)};
        const QList<PlacedLabel> tiny = Place_Piece_Labels(piece, {hole}, {w, v}, 29, 1.0);
        QCOMPARE(tiny.size(), 2);
        for (const PlacedLabel& p : tiny) {
            QVERIFY(!p.fits);
            QCOMPARE(p.height, 29);
            QCOMPARE(p.angle, 0);
            QVERIFY(apart(p.box, piece));
            QVERIFY(apart(p.box, hole));
            // the box is where the file puts it
            QCOMPARE(p.box, Label_Box(p.at, p.angle, p.height, p.text, 1.0));
            const double off = std::min(gapBetween(p.box, piece), gapBetween(p.box, hole));
            QVERIFY2(std::abs(off - 1.0) < 1e-9, qPrintable(QString::number(off)));
        }
        QVERIFY(apart(tiny.at(0).box, tiny.at(1).box));
        QPolygonF broken = rectangle(100, 100);
        broken[2] = QPointF(std::nan(""), 3);
        const QList<PlacedLabel> nan = Place_Piece_Labels(broken, {}, {w, w}, 29, 1.0);
        QCOMPARE(nan.size(), 2);
        QVERIFY(!nan.first().fits && !nan.last().fits);
    }

    // Labels without room stand beside their piece as it is cut: a clearance
    // (1 mm) off the nearest of its cut line, its outline and what it holds
    // (up to sqrt(2) of it where the nearest edge runs aslant past a corner
    // of the box), however the piece lies in its bounding box (a thin band
    // aslant leaves the box's corners far from its cloth), and off each
    // other. Each
    // stands on the side its wish lies towards, or else nearest it: a
    // strap's "to center" beyond the end on the rib towards the wing
    // centre, "to nose" along the nose-side edge, its name in the middle of
    // a long side. A CAD font's words take less than the box: they keep to
    // the end of the box towards the piece (the right end of a label left
    // of it; below or above it, the end of the half where the piece comes
    // nearest), so that in a narrow font of half a height per letter they
    // too stand by the piece (or what it holds), within two clearances of
    // it (sqrt(2) of that aslant).
    void besideThePiece_data()
    {
        QTest::addColumn<QPolygonF>("piece");
        QTest::addColumn<QPolygonF>("cut");
        QTest::addColumn<QPolygonF>("hole");
        QTest::addColumn<double>("scale");
        // "to center", "to nose", the name: which way each box lies from
        // the bounds of the piece as cut (L, R, B(elow), A(bove)), '?' for
        // any side
        QTest::addColumn<QString>("sides");
        // and the end of its box each keeps its words to: L(eft), R(ight),
        // '?' either
        QTest::addColumn<QString>("aligns");
        const QPolygonF strip = rectangle(200, 2);
        const QPolygonF aslant{QPointF(0, 0), QPointF(3, 0), QPointF(303, 300), QPointF(300, 300), QPointF(0, 0)};
        // a strap's cut line: its ends moved out by the seam allowance
        auto cutOf = [](const QPolygonF& p) {
            const QRectF r = p.boundingRect().adjusted(-10, 0, 10, 0);
            return QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()};
        };
        const QPolygonF mark{QPointF(95, -4), QPointF(105, -4), QPointF(105, 6), QPointF(95, 6), QPointF(95, -4)};
        // a strip whose lower edge falls 10 mm towards its right end
        const QPolygonF falling{QPointF(0, 0), QPointF(200, -10), QPointF(200, 2), QPointF(0, 2), QPointF(0, 0)};
        QTest::newRow("thin strip") << strip << QPolygonF() << QPolygonF() << 1.0 << "LBA" << "RLL";
        QTest::newRow("strip, its cut line beyond its ends")
            << strip << cutOf(strip) << QPolygonF() << 1.0 << "LBA" << "RLL";
        QTest::newRow("strip, a mark across it") << strip << QPolygonF() << mark << 1.0 << "LBA" << "RLL";
        QTest::newRow("strip at 5 mm per plan unit")
            << rectangle(200, 1) << cutOf(rectangle(200, 1)) << mark << 5.0 << "LB?" << "RL?";
        QTest::newRow("thin band aslant") << aslant << QPolygonF() << QPolygonF() << 1.0 << "???" << "???";
        QTest::newRow("strip nearest at its right end below")
            << falling << QPolygonF() << QPolygonF() << 1.0 << "LB?" << "RR?";
    }
    void besideThePiece()
    {
        QFETCH(QPolygonF, piece);
        QFETCH(QPolygonF, cut);
        QFETCH(QPolygonF, hole);
        QFETCH(double, scale);
        QFETCH(QString, sides);
        QFETCH(QString, aligns);
        const QRectF b = piece.boundingRect();
        const QList<LabelWish> wishes{
            {QStringLiteral("to center"), QPointF(), 0, QPointF(b.left(), b.center().y())},
            {QStringLiteral("to nose"), QPointF(), 0, QPointF(b.left() + 0.8 * b.width(), b.top())},
            {QStringLiteral("Strap.59.A"), QPointF(), 0, b.center()},
        };
        QList<QPolygonF> holes;
        if (!hole.isEmpty())
            holes << hole;
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, holes, wishes, 29, scale, cut);
        QCOMPARE(p.size(), 3);
        const double clearance = 1.0 / scale;
        const QRectF taken = cut.isEmpty() ? b : b.united(cut.boundingRect());
        for (int i = 0; i < p.size(); ++i) {
            const PlacedLabel& l = p.at(i);
            QVERIFY(!l.fits);
            QCOMPARE(l.height, 29);
            QCOMPARE(l.angle, 0);
            QCOMPARE(l.box, Label_Box(l.at, l.angle, l.height, l.text, scale));
            double off = gapBetween(l.box, piece);
            if (!cut.isEmpty())
                off = std::min(off, gapBetween(l.box, cut));
            if (!hole.isEmpty())
                off = std::min(off, gapBetween(l.box, hole));
            QVERIFY2(off > clearance * (1 - 1e-9) && off < std::sqrt(2.0) * clearance * (1 + 1e-9),
                     qPrintable(QStringLiteral("%1: %2 off its piece").arg(l.text).arg(off)));
            for (int j = 0; j < i; ++j)
                QVERIFY(gapBetween(l.box, p.at(j).box) >= clearance - 1e-9);
            const QRectF box = l.box.boundingRect();
            const QChar side = sides.at(i);
            const bool on = side == QLatin1Char('?') || (side == QLatin1Char('L') && box.right() < taken.left())
                            || (side == QLatin1Char('R') && box.left() > taken.right())
                            || (side == QLatin1Char('B') && box.bottom() < taken.top())
                            || (side == QLatin1Char('A') && box.top() > taken.bottom());
            QVERIFY2(on, qPrintable(QStringLiteral("%1 is not on side %2").arg(l.text, side)));
            const QChar align = aligns.at(i);
            QVERIFY2(align == QLatin1Char('?') || (align == QLatin1Char('L')) == (l.align == Qt::AlignLeft),
                     qPrintable(QStringLiteral("%1 keeps its words to the other end").arg(l.text)));
            QVERIFY(l.align == Qt::AlignLeft || l.align == Qt::AlignRight);
            // The words in a narrow font: half the box, at its aligned end.
            const double half = 0.5 * box.width();
            const QRectF words = l.align == Qt::AlignRight ? box.adjusted(half, 0, 0, 0) : box.adjusted(0, 0, -half, 0);
            double wordsOff = gapBetween(QPolygonF(words), piece);
            if (!cut.isEmpty())
                wordsOff = std::min(wordsOff, gapBetween(QPolygonF(words), cut));
            if (!hole.isEmpty())
                wordsOff = std::min(wordsOff, gapBetween(QPolygonF(words), hole));
            QVERIFY2(wordsOff < 2 * std::sqrt(2.0) * clearance,
                     qPrintable(QStringLiteral("%1: its words %2 off its piece").arg(l.text).arg(wordsOff)));
        }
    }

    // Labels read upright: one wished past a quarter turn either way is
    // written half a turn round over the same box (it fits there as wished);
    // one within a quarter turn stays as wished.
    void labelsReadUpright_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("written");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("90") << 90 << 90;
        QTest::newRow("-90") << -90 << -90;
        QTest::newRow("91") << 91 << -89;
        QTest::newRow("180") << 180 << 0;
        QTest::newRow("-175") << -175 << 5;
        QTest::newRow("-91") << -91 << 89;
        QTest::newRow("270") << 270 << -90;
        QTest::newRow("-300") << -300 << 60;
    }
    void labelsReadUpright()
    {
        QFETCH(int, angle);
        QFETCH(int, written);
        const QPolygonF piece = rectangle(400, 400);
        const QString text = QStringLiteral("Dia.10.11");
        const QPointF at(200, 200);
        const LabelWish w{text, at, angle, QPointF(200, 200)};
        const QList<PlacedLabel> p = Place_Piece_Labels(piece, {}, {w}, 10, 2.0);
        QCOMPARE(p.size(), 1);
        QVERIFY(p.first().fits);
        QCOMPARE(p.first().angle, written);
        QCOMPARE(p.first().height, 10);
        // the same box: its corners the wished box's, in another order
        const QPolygonF wished = Label_Box(at, angle, 10, text, 2.0);
        const QPolygonF got = Label_Box(p.first().at, p.first().angle, 10, text, 2.0);
        QCOMPARE(got, p.first().box);
        for (int k = 0; k < 4; ++k) {
            double nearest = 1e9;
            for (int j = 0; j < 4; ++j)
                nearest = std::min(nearest, QLineF(got.at(k), wished.at(j)).length());
            QVERIFY2(nearest < 1e-9, qPrintable(QString::number(nearest)));
        }
    }
};

QTEST_MAIN(TestPieceLabels)
#include "tst_piecelabels.moc"
