// Where a sheet puts its pieces: from their extents and one gap alone, no
// two boxes nearer than the gap, tables and columns in the order asked, and
// a piece's extent as the file holds it.

#include <QTest>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "geom/sheet.h"
#include "patterns/piecelabels.h"
#include "patterns/piecelayout.h"

namespace {

// Distance between two boxes (0 when they meet).
double apart(const QRectF& a, const QRectF& b)
{
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

// Pieces of many sizes and places, as a wing's pieces come: some far larger
// than others, some standing far from the origin, some on each other.
QList<QRectF> mixedExtents()
{
    return {QRectF(0, 0, 100, 20),      QRectF(-50, 300, 12, 400),   QRectF(1e4, -2e4, 800, 60),
            QRectF(5, 5, 0.5, 0.5),     QRectF(0, 0, 100, 20),       QRectF(-3e3, 40, 250, 250),
            QRectF(20, 10, 60, 1200),   QRectF(0.25, 0.75, 3, 2),    QRectF(-7, -7, 14, 14)};
}

void checkApart(const QList<QRectF>& extents, const QList<QPointF>& offsets, double gap)
{
    QCOMPARE(offsets.size(), extents.size());
    for (int i = 0; i < extents.size(); ++i)
        for (int j = i + 1; j < extents.size(); ++j) {
            const double d = apart(extents.at(i).translated(offsets.at(i)), extents.at(j).translated(offsets.at(j)));
            QVERIFY2(d >= gap - 1e-9, qPrintable(QStringLiteral("pieces %1 and %2: %3 apart").arg(i).arg(j).arg(d)));
        }
}

} // namespace

class TestPieceLayout : public QObject
{
    Q_OBJECT

private slots:
    // One row: side by side in order, a gap between neighbours, tops in line.
    void aRow()
    {
        const QList<QRectF> extents = mixedExtents();
        const double gap = 7.5;
        const QList<QPointF> offsets = Lay_Out_Row(extents, gap);
        checkApart(extents, offsets, gap);
        double right = -gap;
        for (int i = 0; i < extents.size(); ++i) {
            const QRectF placed = extents.at(i).translated(offsets.at(i));
            QVERIFY(std::abs(placed.top()) < 1e-9);
            QVERIFY(std::abs(placed.left() - (right + gap)) < 1e-9);
            right = placed.right();
        }
    }

    // A table: pieces of one column share their left side, of one row their
    // top; a column is as wide as its widest piece; rows and columns keep
    // their order; an index left out takes no room.
    void aTable()
    {
        const QList<QRectF> e = mixedExtents();
        QList<PieceSlot> places;
        for (int i = 0; i < e.size(); ++i)
            places.append(PieceSlot{3 * (i % 4), 10 + 2 * (i / 4), e.at(i)});
        const double gap = 2.0;
        const QList<QPointF> offsets = Lay_Out_Grid(places, gap);
        checkApart(e, offsets, gap);
        double widest0 = 0;
        for (int i = 0; i < places.size(); ++i) {
            const QRectF a = e.at(i).translated(offsets.at(i));
            if (places.at(i).column == 0) {
                QVERIFY(std::abs(a.left()) < 1e-9);
                widest0 = std::max(widest0, a.width());
            }
            if (places.at(i).row == 10)
                QVERIFY(std::abs(a.top()) < 1e-9);
            for (int j = 0; j < places.size(); ++j) {
                const QRectF b = e.at(j).translated(offsets.at(j));
                if (places.at(i).column == places.at(j).column)
                    QVERIFY(std::abs(a.left() - b.left()) < 1e-9);
                if (places.at(i).row == places.at(j).row)
                    QVERIFY(std::abs(a.top() - b.top()) < 1e-9);
                if (places.at(i).column < places.at(j).column)
                    QVERIFY(a.left() < b.left());
                if (places.at(i).row < places.at(j).row)
                    QVERIFY(a.top() < b.top());
            }
        }
        // column 3 (the second used) starts one gap beyond the widest of column 0
        for (int i = 0; i < places.size(); ++i)
            if (places.at(i).column == 3)
                QVERIFY(std::abs(e.at(i).translated(offsets.at(i)).left() - (widest0 + gap)) < 1e-9);
    }

    // Columns: the pieces of a column keep their order along y and their own
    // height where the one before leaves room, and move only as far as the
    // gap asks; pieces well apart stay where they are.
    void columns()
    {
        const double gap = 10;
        const QList<PieceSlot> places{
            {0, 0, QRectF(0, 0, 50, 100)},   // first of column 0
            {0, 0, QRectF(5, 80, 40, 100)},  // overlaps the first: pushed to 110
            {0, 0, QRectF(0, 500, 50, 10)},  // far below: stays
            {1, 0, QRectF(300, -40, 30, 30)},
            {1, 0, QRectF(290, -35, 60, 5)}, // overlaps: pushed to 0
        };
        QList<QRectF> e;
        for (const PieceSlot& s : places)
            e << s.extent;
        const QList<QPointF> offsets = Lay_Out_Columns(places, gap);
        checkApart(e, offsets, gap);
        auto placed = [&](int i) { return e.at(i).translated(offsets.at(i)); };
        QVERIFY(std::abs(placed(0).top() - 0) < 1e-9);
        QVERIFY(std::abs(placed(1).top() - 110) < 1e-9);
        QVERIFY(std::abs(placed(2).top() - 500) < 1e-9);
        QVERIFY(std::abs(placed(3).top() + 40) < 1e-9);
        QVERIFY(std::abs(placed(4).top() + 0) < 1e-9);
        for (int i : {0, 1, 2})
            QVERIFY(std::abs(placed(i).left()) < 1e-9);
        for (int i : {3, 4})
            QVERIFY(std::abs(placed(i).left() - 60) < 1e-9);
    }

    // The gap is a width on the cloth: the same in millimetres at any scale,
    // wider with wide spacing.
    void gapOnTheCloth()
    {
        QVERIFY(std::abs(Piece_Gap(2.0, false) * 2.0 - Piece_Gap(0.5, false) * 0.5) < 1e-12);
        QVERIFY(Piece_Gap(1.0, false) >= 5.0);
        QVERIFY(Piece_Gap(1.0, true) > Piece_Gap(1.0, false));
    }

    // A piece's extent: its lines, its marks at their cut size (not the
    // preview's), its labels' boxes; nothing for an empty piece.
    void extentOfAPiece()
    {
        PieceSheet piece(2.0);
        QVERIFY(Piece_Extent(piece).isNull());
        piece.polyline(QPolygonF{QPointF(0, 0), QPointF(100, 0), QPointF(100, 50)}, QStringLiteral("P"), 1);
        piece.mark(QPointF(100, 25), 3.0, 30.0, 12, QStringLiteral("P"));
        QCOMPARE(Piece_Extent(piece), QRectF(0, 0, 103, 50));
        // a label written far to the left and up: its whole box counts
        piece.text(QPointF(-40, 70), QStringLiteral("P"), 0, QStringLiteral("abc"), QFont(), 10);
        const QRectF box = Label_Box(QPointF(-40, 70), 0, 10, QStringLiteral("abc"), 2.0).boundingRect();
        QCOMPARE(Piece_Extent(piece), QRectF(0, 0, 103, 50).united(box));
    }
};

QTEST_MAIN(TestPieceLayout)
#include "tst_piecelayout.moc"
