// The seams of "Export all" as a workshop sews them, on template wings of
// 3 to 120 cells, each exported once (wide spacing on, so that ribs and
// mini-ribs carry their sewing lines) and read back by ezdxf:
//
// - every mini-rib is as long as the panel's mid-line it is sewn to between
//   every two neighbouring notches (12-gons on both), within 1 mm, and a
//   rear one is as high across its open front end as the ribs beside it;
// - every vent hole lies at least 2 mm inside its piece's sewing line (a
//   diagonal, which has no sewing line drawn, the seam allowance and 2 mm
//   inside its cut line) and at least 1 mm from every control mark;
// - a rib's cut line stands the full seam allowance off its trailing edge.
//
// All lengths come from the files. The only thing taken from the program is
// which airfoil point a point of a panel's mid-line is: the developed cell's
// mid-line, matched by position within the piece.

#include <QTest>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/parastruct.h"
#include "patterns/cellstrip.h"
#include "tests/patterns/cutsheets.h"

namespace {

constexpr double kStretchLimitMm = 1.0;
constexpr double kHoleSeamMm = 2.0;
constexpr double kHoleMarkMm = 1.0;

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF u = b - a;
    const double len2 = QPointF::dotProduct(u, u);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, u) / len2, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * u).length();
}

// Shortest distance between two polylines, vertex to edge both ways (the
// shapes checked are finely divided; a crossing shows as a vertex near an
// edge of the other); `reach` when they are farther apart than that.
double distance(const QPolygonF& a, const QPolygonF& b, double reach = 1e9)
{
    const QRectF box = a.boundingRect().adjusted(-reach, -reach, reach, reach);
    double best = reach;
    for (int j = 0; j + 1 < b.size(); ++j) {
        if (!QRectF(b.at(j), b.at(j + 1)).normalized().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).intersects(box))
            continue;
        for (int i = 0; i < a.size(); ++i)
            best = std::min(best, segmentDistance(a.at(i), b.at(j), b.at(j + 1)));
    }
    for (int i = 0; i < b.size(); ++i) {
        if (!box.contains(b.at(i)))
            continue;
        for (int j = 0; j + 1 < a.size(); ++j)
            best = std::min(best, segmentDistance(b.at(i), a.at(j), a.at(j + 1)));
    }
    return best;
}

bool inside(const QPolygonF& region, const QPolygonF& shape)
{
    for (const QPointF& p : shape)
        if (!region.containsPoint(p, Qt::OddEvenFill))
            return false;
    return true;
}

QPointF centre(const QPolygonF& closedChain)
{
    QPointF c;
    const int n = int(closedChain.size()) - 1;
    for (int i = 0; i < n; ++i)
        c += closedChain.at(i);
    return n > 0 ? c / n : c;
}

double area(const QRectF& r)
{
    return r.width() * r.height();
}

// A closed chain of n segments: a control mark drawn as an n-gon.
bool isMark(const QPolygonF& chain)
{
    const int n = int(chain.size()) - 1;
    return dxfsheet::closed(chain) && (n == 3 || n == 8 || n == 12 || n == 16);
}

// Everything of one piece by colour, as closed chains or chains.
struct Drawn {
    QList<QPolygonF> chains;
    QList<QPolygonF> closed;
};

Drawn drawn(const dxfsheet::Sheet& sheet, const QString& layer, int colour)
{
    Drawn d;
    for (const QPolygonF& c : dxfsheet::chains(sheet.on(layer, colour))) {
        d.chains << c;
        if (dxfsheet::closed(c))
            d.closed << c;
    }
    return d;
}

// The largest closed chain (the cut line) and the others (holes).
QPolygonF largest(const QList<QPolygonF>& closed, QList<QPolygonF>* others = nullptr)
{
    int at = -1;
    for (int i = 0; i < closed.size(); ++i)
        if (at < 0 || area(closed.at(i).boundingRect()) > area(closed.at(at).boundingRect()))
            at = i;
    if (others)
        for (int i = 0; i < closed.size(); ++i)
            if (i != at)
                *others << closed.at(i);
    return at >= 0 ? closed.at(at) : QPolygonF();
}

// Arc-length position of the point of the chain nearest to p.
double positionOn(const QPolygonF& chain, QPointF p, double* off = nullptr)
{
    double best = std::numeric_limits<double>::max(), at = 0, run = 0;
    for (int j = 0; j + 1 < chain.size(); ++j) {
        const QPointF a = chain.at(j), u = chain.at(j + 1) - a;
        const double len = std::hypot(u.x(), u.y());
        const double t = len > 0 ? std::clamp(QPointF::dotProduct(p - a, u) / (len * len), 0.0, 1.0) : 0.0;
        const double dd = QLineF(p, a + t * u).length();
        if (dd < best) {
            best = dd;
            at = run + t * len;
        }
        run += len;
    }
    if (off)
        *off = best;
    return at;
}

// A cell's panel as the panel sheet has it: per airfoil index the length of
// the mid-line step to the next index (measured on a piece holding both),
// and the notches of the mini-ribs on it (their indexes).
struct PanelLine {
    QMap<int, double> step;
    QList<int> notches;
    QStringList problems;

    double length(int a, int b, bool* complete) const
    {
        double sum = 0;
        for (int k = a; k < b; ++k) {
            if (!step.contains(k))
                *complete = false;
            sum += step.value(k);
        }
        return sum;
    }
};

PanelLine panelLine(const dxfsheet::Sheet& panels, const ParaStruct* d, int cell)
{
    PanelLine line;
    UnFolder strip;
    Unfold_ZERO_Longpattern(*d, cell, &strip);
    const double mm = d->dxfScale;
    // the mid-line as the sheet draws it before moving the piece: turned over
    QPolygonF mid;
    for (const QPointF& p : std::as_const(strip.midLine))
        mid << QPointF(p.x(), 500.0 - p.y()) * mm;
    if (mid.size() < kAirfoilPoints) {
        line.problems << QStringLiteral("cell %1: no developed mid-line").arg(cell);
        return line;
    }
    const QRegularExpression pieceName(QStringLiteral("^(Up\\.%1\\.\\d+|VN\\.%1|Lw\\.%1\\.\\d+)$").arg(cell));
    QSet<int> notches;
    for (const QString& layer : panels.layers()) {
        if (!pieceName.match(layer).hasMatch())
            continue;
        const Drawn seams = drawn(panels, layer, 3);
        // where the piece was moved to: a step of a seam that matches a step
        // of the mid-line
        QPointF shift;
        bool placed = false;
        for (const QPolygonF& c : seams.chains) {
            for (int k = 0; k + 1 < kAirfoilPoints && !placed && c.size() >= 3; ++k) {
                const QPointF s = c.at(0) - mid.at(k);
                if (QLineF(c.at(1) - s, mid.at(k + 1)).length() < 2e-3
                    && (k + 2 >= kAirfoilPoints || QLineF(c.at(2) - s, mid.at(k + 2)).length() < 2e-3)) {
                    shift = s;
                    placed = true;
                }
            }
        }
        if (!placed)
            continue; // no mini-rib seam on this piece
        // the index of a point (looked for after `hint` first)
        auto indexOf = [&](QPointF p, double tol, int hint) {
            for (int t = 0; t < kAirfoilPoints; ++t) {
                const int k = (hint + t) % kAirfoilPoints;
                if (QLineF(p - shift, mid.at(k)).length() < tol)
                    return k;
            }
            return -1;
        };
        for (const QPolygonF& c : seams.chains) {
            int before = -1;
            for (int i = 0; i < c.size(); ++i) {
                const int k = indexOf(c.at(i), 2e-3, before + 1);
                if (k < 0)
                    break; // not a line along this mid-line
                if (before >= 0 && k == before + 1)
                    line.step.insert(before, QLineF(c.at(i - 1), c.at(i)).length());
                before = k;
            }
        }
        for (const QPolygonF& m : drawn(panels, layer, 4).closed) {
            if (int(m.size()) - 1 != 12)
                continue;
            const int k = indexOf(centre(m), 0.01, 0);
            if (k < 0)
                line.problems << QStringLiteral("%1: a 12-gon off the mid-line").arg(layer);
            else
                notches.insert(k);
        }
    }
    line.notches = notches.values();
    std::sort(line.notches.begin(), line.notches.end());
    return line;
}

// A mini-rib's sewing line read from its sheet and its notches by their
// place along it.
struct MiniLine {
    QPolygonF seam;
    QList<double> notches; // arc-length positions, sorted
    QStringList problems;
};

MiniLine miniLine(const dxfsheet::Sheet& sheet, const QString& layer)
{
    MiniLine m;
    const QList<QPolygonF> seams = drawn(sheet, layer, 3).chains;
    if (seams.size() != 1) {
        m.problems << QStringLiteral("%1: %2 sewing lines").arg(layer).arg(seams.size());
        return m;
    }
    m.seam = seams.first();
    for (const QPolygonF& mark : drawn(sheet, layer, 4).closed) {
        double off = 0;
        const double at = positionOn(m.seam, centre(mark), &off);
        if (off > 0.01)
            m.problems << QStringLiteral("%1: a notch %2 mm off the sewing line").arg(layer).arg(off);
        m.notches << at;
    }
    std::sort(m.notches.begin(), m.notches.end());
    return m;
}

} // namespace

class TestSeamMatch : public QObject
{
    Q_OBJECT

private slots:
    void seams_data()
    {
        QTest::addColumn<int>("cells");
        for (int n : cutsheets::cellCounts())
            QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(n))) << n;
    }

    void seams()
    {
        QFETCH(int, cells);
        const ParaStruct* d = cutsheets::design(cells);
        QVERIFY(d);
        PatternOptions wide;
        wide.wideSpacing = true;
        const cutsheets::Export e = cutsheets::exportAll(d, wide);
        QVERIFY2(e.ok, qPrintable(e.report.text()));
        for (const QString& f : {QStringLiteral("longpatt.dxf"), QStringLiteral("rearmini.dxf"),
                                 QStringLiteral("frontmini.dxf"), QStringLiteral("ribs.dxf"),
                                 QStringLiteral("diagon.dxf")}) {
            QVERIFY2(e.sheets.contains(f), qPrintable(f));
            QVERIFY2(e.sheets.value(f).ok, qPrintable(e.sheets.value(f).error));
        }
        const dxfsheet::Sheet& panels = e.sheets["longpatt.dxf"];
        QStringList failures;
        int rearSeen = 0, frontSeen = 0, holesSeen = 0, ribsSeen = 0;
        double worstRear = 0, worstFront = 0, worstShape = 1;

        // ---- mini-ribs against their panels, notch to notch
        for (int cell = 1; cell < d->lastRib; ++cell) {
            const bool rear = d->rearRibEnabled[cell] && cell < d->lastRib - 1;
            const bool front = d->frontRibEnabled[cell];
            if (!rear && !front)
                continue;
            const PanelLine panel = panelLine(panels, d, cell);
            failures << panel.problems;
            const int nose = d->noseIndex[cell];
            const int from = nose - 5 * d->minirib.frontRibStart, to = nose + 5 * d->minirib.frontRibEnd - 1;
            if (rear) {
                const QString layer = QStringLiteral("Rear.%1.%2").arg(cell).arg(cell + 1);
                const MiniLine mini = miniLine(e.sheets["rearmini.dxf"], layer);
                failures << mini.problems;
                QList<int> up, low;
                for (int k : panel.notches)
                    if (k < from || k > to)
                        (k < nose ? up : low) << k;
                if (up.size() + low.size() != mini.notches.size() || up.size() < 2 || low.size() < 1) {
                    failures << QStringLiteral("%1: %2 notches, the panel %3 + %4")
                                    .arg(layer).arg(mini.notches.size()).arg(up.size()).arg(low.size());
                } else {
                    // the stretches: between the upper notches, between the
                    // lower ones, and from the last lower one to the trailing
                    // edge (the mini-rib's sewing line closes there)
                    QList<QPair<double, double>> panelStretches, miniStretches;
                    bool complete = true;
                    for (int i = 0; i + 1 < up.size(); ++i) {
                        panelStretches << qMakePair(panel.length(up.at(i), up.at(i + 1), &complete), 0.0);
                        miniStretches << qMakePair(mini.notches.at(i + 1) - mini.notches.at(i), 0.0);
                    }
                    const int u = int(up.size());
                    for (int i = 0; i + 1 < low.size(); ++i) {
                        panelStretches << qMakePair(panel.length(low.at(i), low.at(i + 1), &complete), 0.0);
                        miniStretches << qMakePair(mini.notches.at(u + i + 1) - mini.notches.at(u + i), 0.0);
                    }
                    panelStretches << qMakePair(panel.length(low.last(), kAirfoilPoints - 1, &complete), 0.0);
                    miniStretches << qMakePair(dxfsheet::length(mini.seam) - mini.notches.last()
                                                   + QLineF(mini.seam.last(), mini.seam.first()).length(),
                                               0.0);
                    if (!complete)
                        failures << QStringLiteral("%1: the panel's mid-line is not whole").arg(layer);
                    // the section it fills: across its open front end (from
                    // the last upper notch to the first lower one) as high
                    // as the two ribs beside it there (their sewing lines,
                    // one point per airfoil point)
                    auto at = [&](double pos) {
                        double run = 0;
                        for (int j = 0; j + 1 < mini.seam.size(); ++j) {
                            const double len = QLineF(mini.seam.at(j), mini.seam.at(j + 1)).length();
                            if (run + len >= pos)
                                return mini.seam.at(j) + (pos - run) / std::max(len, 1e-12)
                                                             * (mini.seam.at(j + 1) - mini.seam.at(j));
                            run += len;
                        }
                        return mini.seam.last();
                    };
                    const double opening = QLineF(at(mini.notches.at(u - 1)), at(mini.notches.at(u))).length();
                    double ribs = 0;
                    int counted = 0;
                    for (int r : {cell, cell + 1}) {
                        const QList<QPolygonF> saw =
                            drawn(e.sheets["ribs.dxf"], QStringLiteral("RIB.%1.saw").arg(r), 3).chains;
                        if (saw.size() == 1 && saw.first().size() > low.first()) {
                            ribs += QLineF(saw.first().at(up.last()), saw.first().at(low.first())).length();
                            ++counted;
                        }
                    }
                    if (counted == 0) {
                        failures << QStringLiteral("%1: no rib beside it").arg(layer);
                    } else {
                        const double ratio = opening / (ribs / counted);
                        worstShape = std::max(worstShape, std::max(ratio, 1 / ratio));
                        if (ratio > 1.4 || ratio < 0.7)
                            failures << QStringLiteral("%1: %2 mm high at its front end, its ribs %3 mm")
                                            .arg(layer).arg(opening, 0, 'f', 1).arg(ribs / counted, 0, 'f', 1);
                    }
                    for (int i = 0; i < panelStretches.size(); ++i) {
                        const double diff = miniStretches.at(i).first - panelStretches.at(i).first;
                        worstRear = std::max(worstRear, std::abs(diff));
                        if (std::abs(diff) > kStretchLimitMm)
                            failures << QStringLiteral("%1 stretch %2: %3 mm against the panel's %4 mm")
                                            .arg(layer).arg(i).arg(miniStretches.at(i).first, 0, 'f', 2)
                                            .arg(panelStretches.at(i).first, 0, 'f', 2);
                    }
                    ++rearSeen;
                }
            }
            if (front) {
                const QString layer = QStringLiteral("frontf.%1.%2").arg(cell).arg(cell + 1);
                const MiniLine mini = miniLine(e.sheets["frontmini.dxf"], layer);
                failures << mini.problems;
                QList<int> notches;
                for (int k : panel.notches)
                    if (k >= from && k <= to)
                        notches << k;
                const int n = int(std::min(notches.size(), mini.notches.size()));
                if (n < 2 || std::abs(int(notches.size()) - int(mini.notches.size())) > 1) {
                    failures << QStringLiteral("%1: %2 notches, the panel %3").arg(layer).arg(mini.notches.size())
                                    .arg(notches.size());
                } else {
                    for (int i = 0; i + 1 < n; ++i) {
                        bool complete = true;
                        const double p = panel.length(notches.at(i), notches.at(i + 1), &complete);
                        const double m = mini.notches.at(i + 1) - mini.notches.at(i);
                        if (!complete)
                            failures << QStringLiteral("%1: the panel's mid-line is not whole").arg(layer);
                        worstFront = std::max(worstFront, std::abs(m - p));
                        if (std::abs(m - p) > kStretchLimitMm)
                            failures << QStringLiteral("%1 stretch %2: %3 mm against the panel's %4 mm")
                                            .arg(layer).arg(i).arg(m, 0, 'f', 2).arg(p, 0, 'f', 2);
                    }
                    ++frontSeen;
                }
            }
        }

        // ---- holes inside the sewing lines and off the marks
        auto checkHoles = [&](const QString& piece, const QPolygonF& seam, double clearance,
                              const QList<QPolygonF>& holes, const QList<QPolygonF>& marks) {
            for (const QPolygonF& h : holes) {
                ++holesSeen;
                const double away = distance(h, seam, 3 * clearance);
                if (!inside(seam, h) || away < clearance - 1e-3)
                    failures << QStringLiteral("%1: a hole %2 mm from the line it must keep %3 mm inside")
                                    .arg(piece).arg(inside(seam, h) ? away : -away, 0, 'f', 2).arg(clearance);
                for (const QPolygonF& m : marks) {
                    const double gap = distance(h, m, 3 * kHoleMarkMm);
                    if (gap < kHoleMarkMm || h.containsPoint(centre(m), Qt::OddEvenFill))
                        failures << QStringLiteral("%1: a mark %2 mm from a hole").arg(piece).arg(gap, 0, 'f', 2);
                }
            }
        };
        auto marksOf = [](const Drawn& lines) {
            QList<QPolygonF> marks;
            for (const QPolygonF& c : lines.closed)
                if (isMark(c))
                    marks << c;
            return marks;
        };
        const double side = d->seamAllowance[0];
        const dxfsheet::Sheet& ribs = e.sheets["ribs.dxf"];
        const QRegularExpression ribName(QStringLiteral("^RIB\\.(\\d+)$"));
        for (const QString& layer : ribs.layers()) {
            if (!ribName.match(layer).hasMatch())
                continue;
            QList<QPolygonF> holes;
            const QPolygonF cut = largest(drawn(ribs, layer, 1).closed, &holes);
            const QList<QPolygonF> saw = drawn(ribs, layer + QStringLiteral(".saw"), 3).chains;
            if (cut.isEmpty() || saw.size() != 1) {
                failures << QStringLiteral("%1: no cut line or sewing line").arg(layer);
                continue;
            }
            ++ribsSeen;
            checkHoles(layer, saw.first(), kHoleSeamMm, holes, marksOf(drawn(ribs, layer, 4)));
            // the trailing edge (the sewing line's first point) the full
            // allowance inside the cut line
            const double te = distance(QPolygonF{saw.first().first()}, cut, 3 * side);
            if (te < side - 0.05)
                failures << QStringLiteral("%1: %2 mm of allowance at the trailing edge, not %3")
                                .arg(layer).arg(te, 0, 'f', 2).arg(side);
        }
        for (const QString& file : {QStringLiteral("rearmini.dxf"), QStringLiteral("frontmini.dxf")}) {
            const dxfsheet::Sheet& minis = e.sheets[file];
            for (const QString& layer : minis.layers()) {
                const QList<QPolygonF> seam = drawn(minis, layer, 3).chains;
                if (seam.size() != 1)
                    continue;
                QList<QPolygonF> holes;
                largest(drawn(minis, layer, 1).closed, &holes);
                QPolygonF sewn = seam.first();
                sewn << sewn.first();
                checkHoles(layer, sewn, kHoleSeamMm, holes, marksOf(drawn(minis, layer, 4)));
            }
        }
        const dxfsheet::Sheet& diagonals = e.sheets["diagon.dxf"];
        for (const QString& layer : diagonals.layers()) {
            const QPolygonF cut = largest(drawn(diagonals, layer, 2).closed);
            if (cut.isEmpty())
                continue;
            checkHoles(layer, cut, d->seamAllowance[3] + kHoleSeamMm, drawn(diagonals, layer, 3).closed,
                       marksOf(drawn(diagonals, layer, 4)));
        }

        qInfo("%d cells: %d rear and %d front mini-ribs (worst stretch %.2f and %.2f mm, rear opening off its "
              "ribs' by a factor up to %.2f), %d ribs, %d holes",
              cells, rearSeen, frontSeen, worstRear, worstFront, worstShape, ribsSeen, holesSeen);
        QVERIFY(ribsSeen > 0 && holesSeen > 0);
        QVERIFY(rearSeen > 0 || cells < 8);
        QVERIFY(frontSeen > 0 || cells < 8);
        failures.removeDuplicates();
        // a few of each kind of piece
        QStringList shown;
        QMap<QString, int> perKind;
        for (const QString& f : std::as_const(failures))
            if (++perKind[f.left(3)] <= 8)
                shown << f;
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(failures.size())
                                                + shown.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSeamMatch)
#include "tst_seammatch.moc"
