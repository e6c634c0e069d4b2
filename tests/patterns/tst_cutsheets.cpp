// The cut sheets of "Export all" as a cutter runs them, on template wings of
// 3 to 120 cells, with and without wide spacing, each exported once and read
// back by ezdxf:
//
// - no two pieces of a sheet lie on each other: their cut lines neither
//   cross nor does one stand inside the other (what is cut from a rib's
//   sheet on the rib itself, its mylar and rods, belongs to the rib);
// - no cut line crosses itself (a loop no wider than the seam allowance, a
//   wrinkle of the offset, aside), and the report names none;
// - every label reads upright: its text runs within a quarter turn of left
//   to right;
// - no label stands over a control mark of its piece;
// - a label stands inside its piece's cut line, unless the export's report
//   names it.
//
// Every figure comes from the files; a label's box is its TEXT entity's:
// from the insertion point along its rotation, as long as its height per
// letter, from a third of its height below the base line to its height
// above it.

#include <QTest>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/parastruct.h"
#include "tests/patterns/cutsheets.h"
#include "tests/patterns/outlinecheck.h"

namespace {

// A closed chain of n segments in the marks' colour: a control mark.
bool isMark(const QPolygonF& chain)
{
    const int n = int(chain.size()) - 1;
    return dxfsheet::closed(chain) && (n == 3 || n == 8 || n == 12 || n == 16);
}

double boxArea(const QRectF& r)
{
    return r.width() * r.height();
}

// The lines of a sheet by layer, in file order.
QHash<QString, QList<dxfsheet::Line>> byLayer(const dxfsheet::Sheet& sheet)
{
    QHash<QString, QList<dxfsheet::Line>> lines;
    for (const dxfsheet::Line& l : sheet.lines)
        lines[l.layer].append(l);
    return lines;
}

// The cut line of a piece: its largest closed chain on its own layer (what
// lies on it, holes, marks and the parts cut on it, stands inside).
QPolygonF cutLineOf(const QHash<QString, QList<dxfsheet::Line>>& lines, const QString& piece)
{
    QPolygonF best;
    for (const QPolygonF& c : dxfsheet::chains(lines.value(piece)))
        if (dxfsheet::closed(c) && boxArea(c.boundingRect()) > boxArea(best.boundingRect()))
            best = c;
    return best;
}

// The control marks of every piece, on any of its layers.
QHash<QString, QList<QPolygonF>> marksOf(const QHash<QString, QList<dxfsheet::Line>>& lines)
{
    QHash<QString, QList<QPolygonF>> marks;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        QList<dxfsheet::Line> colour4;
        for (const dxfsheet::Line& l : it.value())
            if (l.colour == 4)
                colour4 << l;
        for (const QPolygonF& c : dxfsheet::chains(colour4))
            if (isMark(c))
                marks[cutsheets::pieceOf(it.key())] << c;
    }
    return marks;
}

bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const double d1 = outlinecheck::cross(c, d, a), d2 = outlinecheck::cross(c, d, b);
    const double d3 = outlinecheck::cross(a, b, c), d4 = outlinecheck::cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool linesCross(const QPolygonF& a, const QPolygonF& b)
{
    const QRectF common = a.boundingRect().intersected(b.boundingRect());
    for (int i = 0; i + 1 < a.size(); ++i) {
        if (!QRectF(a.at(i), a.at(i + 1)).normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(common))
            continue;
        for (int j = 0; j + 1 < b.size(); ++j)
            if (segmentsCross(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1)))
                return true;
    }
    return false;
}

// Cut lines that cross, or one inside the other.
bool onEachOther(const QPolygonF& a, const QPolygonF& b)
{
    if (!a.boundingRect().intersects(b.boundingRect()))
        return false;
    return linesCross(a, b) || a.containsPoint(b.first(), Qt::OddEvenFill)
           || b.containsPoint(a.first(), Qt::OddEvenFill);
}

// The box of a label as the file has it, closed.
QPolygonF labelBox(const dxfsheet::Text& t)
{
    const double a = t.rotation * M_PI / 180.0;
    const QPointF u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
    const double w = t.text.size() * t.height, lo = -t.height / 3.0, hi = t.height;
    const QPointF o = t.at;
    const QPointF p0 = o + lo * v, p1 = o + w * u + lo * v, p2 = o + w * u + hi * v, p3 = o + hi * v;
    return QPolygonF{p0, p1, p2, p3, p0};
}

bool overlaps(const QPolygonF& box, const QPolygonF& shape)
{
    for (const QPointF& p : box)
        if (shape.containsPoint(p, Qt::OddEvenFill))
            return true;
    for (const QPointF& p : shape)
        if (box.containsPoint(p, Qt::OddEvenFill))
            return true;
    return linesCross(box, shape);
}

bool inside(const QPolygonF& box, const QPolygonF& region)
{
    for (const QPointF& p : box)
        if (!region.containsPoint(p, Qt::OddEvenFill))
            return false;
    return !linesCross(box, region);
}

} // namespace

class TestCutSheets : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("wide");
        for (int n : cutsheets::cellCounts())
            for (bool wide : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 cells%2").arg(n).arg(wide ? ", wide spacing" : "")))
                    << n << wide;
    }

    void sheets()
    {
        QFETCH(int, cells);
        QFETCH(bool, wide);
        const ParaStruct* d = cutsheets::design(cells);
        QVERIFY(d);
        PatternOptions options;
        options.wideSpacing = wide;
        const cutsheets::Export e = cutsheets::exportAll(d, options);
        QVERIFY2(e.ok, qPrintable(e.report.text()));
        const QString told = e.report.text();
        QVERIFY2(!e.report.crossingWritten(), qPrintable(told));
        QStringList failures;
        int pieces = 0, labels = 0, pairs = 0;
        for (const QString& file : cutsheets::cutSheetFiles()) {
            QVERIFY2(e.sheets.contains(file), qPrintable(file));
            const dxfsheet::Sheet& sheet = e.sheets[file];
            QVERIFY2(sheet.ok, qPrintable(file + QStringLiteral(": ") + sheet.error));
            const QList<cutsheets::Piece> all = cutsheets::piecesOf(sheet);
            const QHash<QString, QList<dxfsheet::Line>> lines = byLayer(sheet);
            const QHash<QString, QList<QPolygonF>> marksByPiece = marksOf(lines);
            QList<QPolygonF> cuts;
            for (const cutsheets::Piece& p : all) {
                const QPolygonF cut = cutLineOf(lines, p.name);
                if (cut.isEmpty())
                    failures << QStringLiteral("%1 %2: no closed cut line").arg(file, p.name);
                cuts << cut;
            }
            pieces += int(all.size());

            // ---- pieces apart
            for (int i = 0; i < all.size(); ++i)
                for (int j = i + 1; j < all.size(); ++j)
                    if (!cuts.at(i).isEmpty() && !cuts.at(j).isEmpty() && onEachOther(cuts.at(i), cuts.at(j))) {
                        ++pairs;
                        if (pairs <= 12)
                            failures << QStringLiteral("%1: %2 and %3 lie on each other")
                                            .arg(file, all.at(i).name, all.at(j).name);
                    }

            // ---- no cut line crosses itself: no loop of one reaches out
            // farther than the narrowest seam allowance, and the report
            // names none
            const double allowance = *std::min_element(std::begin(d->seamAllowance), std::end(d->seamAllowance));
            for (int i = 0; i < all.size(); ++i)
                if (!cuts.at(i).isEmpty() && outlinecheck::crossesBeyond(cuts.at(i), allowance))
                    failures << QStringLiteral("%1 %2: the cut line crosses itself").arg(file, all.at(i).name);

            // ---- labels upright, off the marks, on their piece
            for (int i = 0; i < all.size(); ++i) {
                const cutsheets::Piece& p = all.at(i);
                const QList<QPolygonF> marks = marksByPiece.value(p.name);
                for (const dxfsheet::Text& t : p.labels) {
                    ++labels;
                    const QString what = QStringLiteral("%1 %2 \"%3\"").arg(file, t.layer, t.text);
                    if (std::cos(t.rotation * M_PI / 180.0) < -1e-9)
                        failures << QStringLiteral("%1 reads upside down (%2 degrees)").arg(what).arg(t.rotation);
                    const QPolygonF box = labelBox(t);
                    int over = 0;
                    for (const QPolygonF& m : marks)
                        over += overlaps(box, m) ? 1 : 0;
                    if (over > 0)
                        failures << QStringLiteral("%1 stands over %2 marks").arg(what).arg(over);
                    if (!cuts.at(i).isEmpty() && !inside(box, cuts.at(i)) && !told.contains(t.layer))
                        failures << QStringLiteral("%1 is off its piece, and the report does not say so").arg(what);
                }
            }
        }
        if (pairs > 12)
            failures << QStringLiteral("%1 pairs of pieces on each other in all").arg(pairs);
        qInfo("%d cells%s: %d pieces, %d labels", cells, wide ? " (wide spacing)" : "", pieces, labels);
        QVERIFY(pieces >= cells);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(failures.size())
                                                + failures.mid(0, 60).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCutSheets)
#include "tst_cutsheets.moc"
