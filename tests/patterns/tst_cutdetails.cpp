// What a workshop reads off the cut sheets besides the outlines, on template
// wings of 3 to 120 cells, each exported once with wide spacing (so that ribs
// and mini-ribs carry their sewing lines) and read back by ezdxf:
//
// - a mini-rib's label stands inside its sewing line: the band outside it
//   goes into the seam;
// - every panel notch along the tip cell's ribs stands straight across from
//   the rib point it marks, the tip rib's tight bend round the nose
//   included: taken in across the cut line by the seam allowance, as the
//   sewer does, it comes within 1 mm of that point on the panel's sewing
//   line, and the notches stand as far apart along it as the rib's along
//   the rib's sewing line;
// - no label is written smaller than 3 mm, below which a pen's letters on
//   cloth cannot be read; one without room on its piece stands off it and
//   the export's report names it.
//
// Lengths come from the files. The only thing taken from the program is
// where the panel's sewing line lies: the tip cell's developed edges, with
// each piece put back where it lies in them.

#include <QTest>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/parastruct.h"
#include "patterns/cellstrip.h"
#include "tests/patterns/cutsheets.h"
#include "tests/patterns/outlinecheck.h"
#include "tests/patterns/panelcells.h"
#include "tests/patterns/sewingcheck.h"

namespace {

constexpr double kNotchLimitMm = 1.0;
constexpr double kLegibleMm = 3.0;
// Chords over which the sewer sees which way the cut line runs at a notch.
constexpr double kChordMm = 2.0;

// The box of a label as the file has it: from the insertion point along its
// rotation, as long as its height per letter, from a third of its height
// below the base line to its height above it; closed.
QPolygonF labelBox(const dxfsheet::Text& t)
{
    const double a = t.rotation * M_PI / 180.0;
    const QPointF u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
    const double w = t.text.size() * t.height, lo = -t.height / 3.0, hi = t.height;
    const QPointF o = t.at;
    const QPointF p0 = o + lo * v, p1 = o + w * u + lo * v, p2 = o + w * u + hi * v, p3 = o + hi * v;
    return QPolygonF{p0, p1, p2, p3, p0};
}

QPolygonF closedOf(QPolygonF p)
{
    if (p.size() > 2 && QLineF(p.first(), p.last()).length() > 1e-3)
        p.append(p.first());
    return p;
}

bool inside(const QPolygonF& box, const QPolygonF& region)
{
    for (const QPointF& p : box)
        if (!region.containsPoint(p, Qt::OddEvenFill))
            return false;
    for (int i = 0; i + 1 < box.size(); ++i)
        for (int j = 0; j + 1 < region.size(); ++j)
            if (outlinecheck::properCrossing(box.at(i), box.at(i + 1), region.at(j), region.at(j + 1)))
                return false;
    return true;
}

bool namedBeside(const ExportReport& report, const QString& layer)
{
    for (const QString& b : report.labelsBeside)
        if (b == layer || b.startsWith(layer + QStringLiteral(": ")))
            return true;
    return false;
}

// The position along a polyline (fractional vertex index) of its point
// nearest to p, and how far p is from it.
double nearestOn(const QPolygonF& line, QPointF p, double* away)
{
    double best = std::numeric_limits<double>::max(), at = 0;
    for (int j = 0; j + 1 < line.size(); ++j) {
        const QPointF a = line.at(j), u = line.at(j + 1) - a;
        const double len2 = QPointF::dotProduct(u, u);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, u) / len2, 0.0, 1.0) : 0.0;
        const double d = QLineF(p, a + t * u).length();
        if (d < best) {
            best = d;
            at = j + t;
        }
    }
    *away = best;
    return at;
}

// The length of a polyline between two fractional vertex indexes.
double lengthBetween(const QPolygonF& line, double a, double b)
{
    if (a > b)
        std::swap(a, b);
    auto at = [&](double x) {
        const int j = std::clamp(int(std::floor(x)), 0, int(line.size()) - 2);
        return line.at(j) + (x - j) * (line.at(j + 1) - line.at(j));
    };
    QPointF p = at(a);
    double sum = 0;
    for (int j = int(std::floor(a)) + 1; j < b; ++j) {
        sum += QLineF(p, line.at(j)).length();
        p = line.at(j);
    }
    return sum + QLineF(p, at(b)).length();
}

// The point of a closed polyline at arc length s (taken round the end).
QPointF pointAlong(const QPolygonF& closed, double s)
{
    const double total = dxfsheet::length(closed);
    s = std::fmod(std::fmod(s, total) + total, total);
    for (int j = 0; j + 1 < closed.size(); ++j) {
        const double len = QLineF(closed.at(j), closed.at(j + 1)).length();
        if (s <= len && len > 0)
            return closed.at(j) + s / len * (closed.at(j + 1) - closed.at(j));
        s -= len;
    }
    return closed.last();
}

// Where the sewer takes a notch of a panel: one on the cut line straight in
// across it by the allowance, across the cut line's chord from kChordMm
// before the notch to kChordMm after it; one at a corner (where the cut
// line turns by more than kCornerDegrees over the chord) or beside it, off
// the cut line (by more than 0.1 mm: the cut line was trimmed to the
// corner), straight onto the sewing line. `sewing` tells which way is in.
QPointF takenIn(QPointF notch, const QPolygonF& cut, double allowance, const QPolygonF& sewing)
{
    constexpr double kCornerDegrees = 25;
    double off = 0;
    const double at = nearestOn(cut, notch, &off);
    const double s = lengthBetween(cut, 0, at);
    const QPointF before = pointAlong(cut, s) - pointAlong(cut, s - kChordMm);
    const QPointF after = pointAlong(cut, s + kChordMm) - pointAlong(cut, s);
    const double turn = std::atan2(before.x() * after.y() - before.y() * after.x(),
                                   before.x() * after.x() + before.y() * after.y());
    if (off > 0.1 || std::abs(turn) > kCornerDegrees * M_PI / 180) {
        double away = 0;
        const double x = nearestOn(sewing, notch, &away);
        const int j = std::clamp(int(std::floor(x)), 0, int(sewing.size()) - 2);
        return sewing.at(j) + (x - j) * (sewing.at(j + 1) - sewing.at(j));
    }
    const QPointF chord = before + after;
    const QPointF normal = QPointF(-chord.y(), chord.x()) / std::hypot(chord.x(), chord.y());
    double one = 0, other = 0;
    nearestOn(sewing, notch + allowance * normal, &one);
    nearestOn(sewing, notch - allowance * normal, &other);
    return one < other ? notch + allowance * normal : notch - allowance * normal;
}

} // namespace

class TestCutDetails : public QObject
{
    Q_OBJECT

private slots:
    void details_data()
    {
        QTest::addColumn<int>("cells");
        for (int n : {3, 8, 20, 34, 47, 97, 120})
            QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(n))) << n;
    }

    void details()
    {
        QFETCH(int, cells);
        const ParaStruct* d = cutsheets::design(cells);
        QVERIFY(d);
        PatternOptions wide;
        wide.wideSpacing = true;
        const cutsheets::Export e = cutsheets::exportAll(d, wide);
        QVERIFY2(e.ok, qPrintable(e.report.text()));
        for (const QString& f : cutsheets::cutSheetFiles()) {
            QVERIFY2(e.sheets.contains(f), qPrintable(f));
            QVERIFY2(e.sheets.value(f).ok, qPrintable(e.sheets.value(f).error));
        }
        QStringList failures;

        // ---- mini-rib labels inside their sewing lines
        int miniLabels = 0;
        for (const QString& file : {QStringLiteral("frontmini.dxf"), QStringLiteral("rearmini.dxf")}) {
            const dxfsheet::Sheet& sheet = e.sheets[file];
            for (const dxfsheet::Text& t : sheet.texts) {
                if (namedBeside(e.report, t.layer))
                    continue;
                const QList<QPolygonF> seams = dxfsheet::chains(sheet.on(t.layer, 3));
                if (seams.size() != 1) {
                    failures << QStringLiteral("%1 %2: %3 sewing lines").arg(file, t.layer).arg(seams.size());
                    continue;
                }
                ++miniLabels;
                if (!inside(labelBox(t), closedOf(seams.first())))
                    failures << QStringLiteral("%1 \"%2\" is not inside its sewing line").arg(file, t.text);
            }
        }

        // ---- no label too small to read; one off its strap is named
        int labels = 0;
        for (const QString& file : cutsheets::cutSheetFiles())
            for (const dxfsheet::Text& t : e.sheets[file].texts) {
                ++labels;
                if (t.height < kLegibleMm - 1e-9)
                    failures << QStringLiteral("%1 %2 \"%3\" is %4 mm high")
                                    .arg(file, t.layer, t.text).arg(t.height);
            }
        const dxfsheet::Sheet& straps = e.sheets["straps.dxf"];
        for (const dxfsheet::Text& t : straps.texts) {
            QPolygonF cut;
            for (const QPolygonF& c : dxfsheet::chains(straps.on(t.layer, 1)))
                if (dxfsheet::closed(c))
                    cut = c;
            if (!cut.isEmpty() && !inside(labelBox(t), cut) && !namedBeside(e.report, t.layer))
                failures << QStringLiteral("straps.dxf %1 \"%2\" is off its strap and not named").arg(t.layer, t.text);
        }

        // ---- the tip cell's notches against its ribs
        const int cell = d->lastRib - 1;
        const double mm = d->dxfScale;
        const double allowance = d->seamAllowance[0];
        QMap<QString, sewingcheck::Layer> panels;
        const QRegularExpression tipPiece(QStringLiteral("^(Up\\.%1\\.\\d+|VN\\.%1|Lw\\.%1\\.\\d+)$").arg(cell));
        for (const dxfsheet::Line& l : e.sheets["longpatt.dxf"].lines)
            if (tipPiece.match(l.layer).hasMatch())
                panels[l.layer].lines << sewingcheck::Line{l.a, l.b, l.colour};
        QVERIFY2(!panels.isEmpty(), qPrintable(QString::number(cell)));
        panelcells::backIntoCells(&panels, d, wide.lineSegments, 0.0, cell);
        UnFolder strip;
        Unfold_ZERO_Longpattern(*d, cell, &strip);
        QPolygonF edges[2];
        for (int side = 0; side < 2; ++side)
            for (const PntPart& p : (side == 0 ? strip.left : strip.right))
                edges[side] << QPointF(mm * p.point.x(), mm * (500 - p.point.y()));
        QMap<double, int> onEdge[2]; // position along the edge -> the rib point it marks
        double worst = 0;
        int notches = 0;
        for (auto it = panels.cbegin(); it != panels.cend(); ++it) {
            const QPolygonF cut = sewingcheck::chain(it.value(), 1);
            QVERIFY2(dxfsheet::closed(cut), qPrintable(it.key()));
            for (const sewingcheck::Mark& m : sewingcheck::marksOf(it.value())) {
                if (m.sides != 16 && m.sides != 3)
                    continue; // a cut's notch, not a rib's
                double away[2];
                for (int side = 0; side < 2; ++side)
                    nearestOn(edges[side], m.centre, &away[side]);
                const int side = away[0] < away[1] ? 0 : 1;
                const int rib = cell + side;
                const QPointF foot = takenIn(m.centre, cut, allowance, edges[side]);
                double off = 0;
                const double x = nearestOn(edges[side], foot, &off);
                const double across = QLineF(m.centre, foot).length();
                if (std::abs(across - allowance) > kNotchLimitMm)
                    failures << QStringLiteral("%1: a notch %2 mm off the sewing line of rib %3")
                                    .arg(it.key()).arg(across, 0, 'f', 2).arg(rib);
                int j = -1;
                for (int i = int(std::floor(x)) - 3; i <= int(std::ceil(x)) + 3; ++i)
                    if (i >= 0 && i < kAirfoilPoints && d->is_Control(i, rib) && (j < 0 || std::abs(i - x) < std::abs(j - x)))
                        j = i;
                ++notches;
                if (j < 0 || off > kNotchLimitMm) {
                    failures << QStringLiteral("%1: a notch %2 mm off rib %3 at its point %4, where it has none")
                                    .arg(it.key()).arg(off, 0, 'f', 2).arg(rib).arg(x, 0, 'f', 1);
                    continue;
                }
                const double along = lengthBetween(edges[side], j, x);
                worst = std::max(worst, along);
                if (along > kNotchLimitMm)
                    failures << QStringLiteral("%1: the notch of rib %2 point %3 stands %4 mm along the edge from it")
                                    .arg(it.key()).arg(rib).arg(j).arg(along, 0, 'f', 2);
                onEdge[side].insert(x, j);
            }
        }
        // notch to notch as on the rib's sewing line
        const dxfsheet::Sheet& ribs = e.sheets["ribs.dxf"];
        int stretches = 0;
        for (int side = 0; side < 2; ++side) {
            const int rib = cell + side;
            const QList<QPolygonF> saw = dxfsheet::chains(ribs.on(QStringLiteral("RIB.%1.saw").arg(rib), 3));
            if (saw.size() != 1 || saw.first().size() < kAirfoilPoints) {
                failures << QStringLiteral("rib %1: no sewing line of a point per rib point").arg(rib);
                continue;
            }
            const QList<double> at = onEdge[side].keys();
            for (int k = 0; k + 1 < at.size(); ++k) {
                const int a = onEdge[side].value(at.at(k)), b = onEdge[side].value(at.at(k + 1));
                if (a == b)
                    continue; // the notch of one point on two pieces
                ++stretches;
                const double panel = lengthBetween(edges[side], at.at(k), at.at(k + 1));
                const double onRib = lengthBetween(saw.first(), a, b);
                if (std::abs(panel - onRib) > kNotchLimitMm)
                    failures << QStringLiteral("cell %1, rib %2 points %3 .. %4: %5 mm between the notches, the rib %6 mm")
                                    .arg(cell).arg(rib).arg(a).arg(b).arg(panel, 0, 'f', 2).arg(onRib, 0, 'f', 2);
            }
        }

        qInfo("%d cells: %d mini-rib labels, %d labels, %d notches of the tip cell (worst %.2f mm along the edge), "
              "%d stretches",
              cells, miniLabels, labels, notches, worst, stretches);
        QVERIFY(miniLabels > 0 || cells < 8);
        QVERIFY(notches > 20 && stretches > 10);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(failures.size())
                                                + failures.mid(0, 40).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCutDetails)
#include "tst_cutdetails.moc"
