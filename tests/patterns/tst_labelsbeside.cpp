// Every label stands by its own piece. A cutter sorts the pieces off the
// sheet by the words written on them; a label that found no room on its
// piece is written beside it, and must be taken for that piece's and no
// other's. On the template tool's wings of 3 to 120 cells, with and without
// wide spacing, every label of every cut sheet is nearer its own piece's cut
// line than any other piece's, with room to tell them apart: a label beside
// its piece stands within a gap's width of it, every other piece further
// off than that.
//
// Each wing's sheets are built once, as the export builds them (one set of
// developed cells shared by the writers), and every check runs on those
// values: a label's box is the one its TEXT gets in the file, from the
// insertion point along its rotation, as long as its height per letter,
// from a third of its height below the base line to its height above it;
// a piece's cut line is the largest line it draws into the file on its own
// layer (what lies on it, holes, marks and the parts cut on it, stands
// inside). That the file says the same is read once, by ezdxf, off one
// wing's export.
//
// The box is the room a label is given; a CAD reader draws the words in it
// by the TEXT's alignment, and its font's letters take less than a height
// each. So the words are laid out as ezdxf lays them out of the file
// (insertion or alignment point, alignment, height, width factor) in a
// font of a height per letter and in one of half that, narrower than the
// CAD fonts. The words grow from their anchor with the font's advance: as
// wide as the box they are the box, which every other piece stands a gap
// off; narrower they lie inside it and stand further from their own piece,
// which they must still stand within a gap of. The file's TEXT entities are
// read off a file of the sheet's labels alone (the same bytes as in the
// export, which the one wing's export shows). The preview draws each
// label's letters where a CAD reader draws them: inside the box the file
// gives it (but for a font's ascenders, which rise a little above its
// capitals), kept to the end the file aligns the words to.

#include <QTest>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QTemporaryDir>

#include "core/parastruct.h"
#include "geom/sheet.h"
#include "tests/common/dxfcheck.h"
#include "patterns/cellstrip.h"
#include "patterns/patternsheet.h"
#include "tests/patterns/cutsheets.h"
#include "tests/patterns/outlinecheck.h"
#include "tests/patterns/patternfixture.h"

namespace {

// The gap the layout keeps between two pieces on the cloth, mm: a label
// beside its piece stands nearer to it than that, every other piece at least
// that far from it.
constexpr double kGapMm = 20.0;
constexpr double kWideGapMm = 60.0;

// The box of a label as the file holds it (mm), closed: at the TEXT's
// insertion point, turned by its rotation (degrees).
QPolygonF textBox(QPointF insertion, double height, double rotation, int letters, double top = 1.0)
{
    const double a = rotation * M_PI / 180.0;
    const QPointF u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
    const double w = letters * height, lo = -height / 3.0, hi = top * height;
    const QPointF p0 = insertion + lo * v, p1 = insertion + w * u + lo * v, p2 = insertion + w * u + hi * v,
                  p3 = insertion + hi * v;
    return QPolygonF{p0, p1, p2, p3, p0};
}

QPolygonF closedOf(QPolygonF p)
{
    if (p.size() > 2 && p.first() != p.last())
        p.append(p.first());
    return p;
}

double boxArea(const QRectF& r)
{
    return r.width() * r.height();
}

// Distance between two boxes (0 when they meet).
double boxesApart(const QRectF& a, const QRectF& b)
{
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const double d1 = outlinecheck::cross(c, d, a), d2 = outlinecheck::cross(c, d, b);
    const double d3 = outlinecheck::cross(a, b, c), d4 = outlinecheck::cross(a, b, d);
    return ((d1 >= 0 && d2 <= 0) || (d1 <= 0 && d2 >= 0)) && ((d3 >= 0 && d4 <= 0) || (d3 <= 0 && d4 >= 0));
}

// The distance between a label's box and a piece's closed cut line as
// regions: 0 where they meet or one holds the other, else the shortest
// distance between their edges.
double regionsApart(const QPolygonF& box, const QPolygonF& cut)
{
    for (const QPointF& p : box)
        if (cut.containsPoint(p, Qt::OddEvenFill))
            return 0.0;
    if (box.containsPoint(cut.first(), Qt::OddEvenFill))
        return 0.0;
    double best = std::numeric_limits<double>::infinity();
    const QRectF near = box.boundingRect();
    for (int j = 0; j + 1 < cut.size(); ++j) {
        const QPointF c = cut.at(j), d = cut.at(j + 1);
        // An edge further from the box's bounds than the best so far cannot
        // come nearer.
        if (boxesApart(near, QRectF(c, d).normalized()) >= best)
            continue;
        for (int i = 0; i + 1 < box.size(); ++i) {
            const QPointF a = box.at(i), b = box.at(i + 1);
            if (segmentsCross(a, b, c, d))
                return 0.0;
            best = std::min({best, outlinecheck::pointSegment(a, c, d), outlinecheck::pointSegment(c, a, b),
                             outlinecheck::pointSegment(d, a, b)});
        }
    }
    return best;
}

struct Label {
    QString piece;
    QString text;
    QPolygonF box; // mm, closed
};

// A sheet as the cutter takes it: every piece's cut line and every label,
// in millimetres.
struct CutSheet {
    QMap<QString, QPolygonF> cuts; // by piece
    QList<Label> labels;
};

// The cut sheet of a sheet value.
CutSheet cutSheetOf(const PieceSheet& sheet)
{
    CutSheet out;
    const double s = sheet.scale();
    const QStringList& layers = sheet.layers();
    for (const PieceSheet::Item& item : sheet.items()) {
        if (item.kind == PieceSheet::Kind::Polyline) {
            const PieceSheet::Polyline& line = sheet.polylineAt(item.index);
            const QString& layer = layers.at(line.layer);
            if (!line.inFile || cutsheets::pieceOf(layer) != layer || line.points.size() < 3)
                continue;
            QPolygonF mm;
            for (const QPointF& p : line.points)
                mm << s * p;
            mm = closedOf(mm);
            QPolygonF& cut = out.cuts[layer];
            if (boxArea(mm.boundingRect()) > boxArea(cut.boundingRect()))
                cut = mm;
        } else if (item.kind == PieceSheet::Kind::Text) {
            const PieceSheet::Text& t = sheet.textAt(item.index);
            // Where the file puts the TEXT (geom/sheet.h).
            const QPointF insertion(s * t.at.x() + t.text.size(), s * t.at.y() - 1.3 * t.height);
            out.labels.append(Label{cutsheets::pieceOf(layers.at(t.layer)), t.text,
                                    textBox(insertion, t.height, t.angle, int(t.text.size()))});
        }
    }
    return out;
}

// The same read off the file.
CutSheet cutSheetOf(const dxfsheet::Sheet& sheet)
{
    CutSheet out;
    QHash<QString, QList<dxfsheet::Line>> byLayer;
    for (const dxfsheet::Line& l : sheet.lines)
        byLayer[l.layer].append(l);
    for (auto it = byLayer.cbegin(); it != byLayer.cend(); ++it) {
        if (cutsheets::pieceOf(it.key()) != it.key())
            continue;
        for (const QPolygonF& c : dxfsheet::chains(it.value())) {
            QPolygonF& cut = out.cuts[it.key()];
            if (c.size() > 2 && boxArea(c.boundingRect()) > boxArea(cut.boundingRect()))
                cut = closedOf(c);
        }
    }
    for (const dxfsheet::Text& t : sheet.texts)
        out.labels.append(Label{cutsheets::pieceOf(t.layer), t.text,
                                textBox(t.at, t.height, t.rotation, int(t.text.size()))});
    return out;
}

// How far a label stands from its own piece and from the nearest other.
struct Standing {
    double own = std::numeric_limits<double>::infinity();
    double other = std::numeric_limits<double>::infinity();
    QString otherPiece;
};

Standing standingOf(const Label& label, const CutSheet& sheet)
{
    Standing s;
    if (sheet.cuts.contains(label.piece))
        s.own = regionsApart(label.box, sheet.cuts.value(label.piece));
    const QRectF bounds = label.box.boundingRect();
    for (auto it = sheet.cuts.cbegin(); it != sheet.cuts.cend(); ++it) {
        if (it.key() == label.piece || boxesApart(bounds, it.value().boundingRect()) >= s.other)
            continue;
        const double d = regionsApart(label.box, it.value());
        if (d < s.other) {
            s.other = d;
            s.otherPiece = it.key();
        }
    }
    return s;
}

// The cut sheets of a wing as "Export all" builds them.
struct Built {
    QMap<QString, PieceSheet> sheets; // by file name
    QStringList beside;               // the labels the export names as standing beside their piece
};

Built buildSheets(const ParaStruct* d, const PatternOptions& options)
{
    Built b;
    PatternSheet sheet = patternfixture::sheetOf(d);
    sheet.options = options;
    sheet.labelsBeside = &b.beside;
    CellStrips strips(*d);
    sheet.strips = &strips;
    for (const QString& file : cutsheets::cutSheetFiles())
        for (const PatternWriter& w : Pattern_Writers())
            if (w.fileName == file)
                b.sheets.insert(file, Pattern_Sheet(sheet, w.kind));
    return b;
}

// As the export names a label beside its piece (piecelabels.h).
QString named(const Label& l, const QString& layer)
{
    return l.text == layer ? layer : QStringLiteral("%1: \"%2\"").arg(layer, l.text);
}

QString mm(double v)
{
    return std::isfinite(v) ? QString::number(v, 'f', 1) : QStringLiteral("-");
}

// The advances per letter, in heights, the words are laid out with: a
// narrow font, and the box's own.
constexpr double kNarrowAdvance = 0.5;
constexpr double kBoxAdvance = 1.0;

// Each TEXT of every DXF file in a folder, by file name, as ezdxf reads and
// lays it out: its layer and
// text, its alignment (72), the point the words are placed by (the
// insertion point, or the alignment point of aligned words), its height and
// rotation, and the corners of the words (ezdxf's text line at the
// entity's alignment, rotation and width factor, from its descender a third
// of its height down to its cap height) in a monospaced font of
// `kNarrowAdvance` and of `kBoxAdvance` heights per letter.
QJsonObject readWordsWithEzdxf(const QString& folder)
{
    static const QByteArray script = QByteArray(R"PY(
import json, math, os, sys
out = {"ok": False, "error": ""}
try:
    import ezdxf
    from ezdxf.tools.fonts import MonospaceFont
    from ezdxf.tools.text import TextLine
    files = {}
    for name in sorted(os.listdir(sys.argv[1])):
        texts = files[name] = []
        doc = ezdxf.readfile(os.path.join(sys.argv[1], name))
        for e in doc.modelspace().query("TEXT"):
            align, p1, p2 = e.get_placement()
            h = e.dxf.height
            halign, valign = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
            words = []
            for advance in ()PY") + QByteArray::number(kNarrowAdvance) + ", "
                                         + QByteArray::number(kBoxAdvance) + QByteArray(R"PY():
                font = MonospaceFont(h, e.dxf.width * advance, descender_factor=1.0 / 3.0)
                line = TextLine(e.dxf.text, font)
                corners = line.corner_vertices(p1, halign, valign, math.radians(e.dxf.rotation))
                words.append([[c.x, c.y] for c in corners])
            texts.append([e.dxf.layer, e.dxf.text, halign, p1.x, p1.y, h, e.dxf.rotation, words])
    out.update(files=files, ok=True)
except Exception as exc:
    out["error"] = repr(exc)
print(json.dumps(out))
)PY");
    return RunDxfScript(script.constData(), folder);
}

// A label as the file lays it out.
struct FileLabel {
    QString layer;
    QString text;
    int halign = 0;
    QPolygonF box;                // mm, closed: from the anchor back by the alignment's share of its length
    QPolygonF shown;              // the box with room above it for a font's ascenders (a tenth of the height)
    QPolygonF narrow, wide;       // the words, mm, closed
    QPointF anchor, along;        // the point the words are placed by, and the base line's direction
    double height = 0;
};

QPolygonF quadOf(const QJsonArray& corners)
{
    QPolygonF q;
    for (const QJsonValue& c : corners)
        q << QPointF(c.toArray().at(0).toDouble(), c.toArray().at(1).toDouble());
    return closedOf(q);
}

// The sheet's labels alone, in order.
PieceSheet labelsOf(const PieceSheet& sheet)
{
    PieceSheet labels(sheet.scale());
    for (const PieceSheet::Item& item : sheet.items()) {
        if (item.kind != PieceSheet::Kind::Text)
            continue;
        const PieceSheet::Text& t = sheet.textAt(item.index);
        labels.text(t.at, sheet.layers().at(t.layer), t.angle, t.text, t.font, t.height, t.align);
    }
    return labels;
}

// The labels of each sheet (by file name) as ezdxf reads them off a file of
// them alone; one reader for all.
QMap<QString, QList<FileLabel>> fileLabelsOf(const QMap<QString, PieceSheet>& sheets, QString* error)
{
    QMap<QString, QList<FileLabel>> out;
    QTemporaryDir dir;
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it) {
        if (Write_Sheet(labelsOf(it.value()), dir.path(), it.key()) != 0) {
            *error = QStringLiteral("the labels of %1 could not be written").arg(it.key());
            return out;
        }
    }
    const QJsonObject o = readWordsWithEzdxf(dir.path());
    if (!o.value(QStringLiteral("ok")).toBool()) {
        *error = o.value(QStringLiteral("error")).toString();
        return out;
    }
    const QJsonObject files = o.value(QStringLiteral("files")).toObject();
    for (auto f = files.constBegin(); f != files.constEnd(); ++f) {
        QList<FileLabel>& labels = out[f.key()];
        for (const QJsonValue& v : f.value().toArray()) {
            const QJsonArray a = v.toArray();
            FileLabel l;
            l.layer = a.at(0).toString();
            l.text = a.at(1).toString();
            l.halign = a.at(2).toInt();
            l.anchor = QPointF(a.at(3).toDouble(), a.at(4).toDouble());
            l.height = a.at(5).toDouble();
            const double turn = a.at(6).toDouble() * M_PI / 180.0;
            l.along = QPointF(std::cos(turn), std::sin(turn));
            const QPointF start = l.anchor - 0.5 * l.halign * l.text.size() * l.height * l.along;
            l.box = textBox(start, l.height, a.at(6).toDouble(), int(l.text.size()));
            l.shown = textBox(start, l.height, a.at(6).toDouble(), int(l.text.size()), 1.1);
            l.narrow = quadOf(a.at(7).toArray().at(0).toArray());
            l.wide = quadOf(a.at(7).toArray().at(1).toArray());
            labels.append(l);
        }
    }
    return out;
}

// The TEXT entities of a DXF file's bytes, in order.
QList<QByteArray> textEntities(const QByteArray& bytes)
{
    QList<QByteArray> out;
    const QByteArray start("0\r\nTEXT\r\n");
    for (qsizetype at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 1)) {
        // up to the next entity (a group code 0 at the start of a pair)
        qsizetype end = at + start.size();
        for (int line = 0;; ++line) {
            const qsizetype next = bytes.indexOf("\r\n", end);
            if (next < 0 || (line % 2 == 0 && bytes.mid(end, next - end) == "0"))
                break;
            end = next + 2;
        }
        out.append(bytes.mid(at, end - at));
    }
    return out;
}

// What the words and the preview's letters of a sheet's labels come to.
struct WordsFound {
    int labels = 0;
    int aligned = 0;                  // words kept to the far end or the middle of their box
    double furthestWords = 0;         // the narrow words furthest from their own piece, mm
    qint64 letterPoints = 0, letterPointsIn = 0; // the preview's outline points, and those in the file's box
};

// The words of every label of the sheet, as ezdxf lays them out of the file,
// by their own piece within the gap and every other piece at least the gap
// off; the preview's letters of each inside the file's box, kept to its
// aligned end. Faults go to *failures, named by `what`.
void checkWords(const PieceSheet& value, const CutSheet& sheet, const QList<FileLabel>& file, double gap,
                const QString& what, QStringList* failures, WordsFound* found)
{
    if (file.size() != sheet.labels.size()) {
        *failures << QStringLiteral("%1: ezdxf read %2 labels of %3").arg(what).arg(file.size()).arg(sheet.labels.size());
        return;
    }
    int i = 0;
    for (const PieceSheet::Item& item : value.items()) {
        if (item.kind != PieceSheet::Kind::Text)
            continue;
        const Label& l = sheet.labels.at(i);
        const FileLabel& f = file.at(i);
        ++i;
        ++found->labels;
        const QString named = QStringLiteral("%1 %2 \"%3\"").arg(what, l.piece, l.text);
        if (f.text != l.text || cutsheets::pieceOf(f.layer) != l.piece) {
            *failures << QStringLiteral("%1: the file has %2 \"%3\"").arg(named, f.layer, f.text);
            continue;
        }
        // The file's box, read from where the words are placed, is the
        // box the layout gave the label.
        double moved = 0;
        for (int k = 0; k < l.box.size(); ++k)
            moved = std::max(moved, QLineF(l.box.at(k), f.box.at(k)).length());
        if (moved > 1e-3)
            *failures << QStringLiteral("%1: the file places the words %2 mm off the label's box").arg(named).arg(moved);
        if (f.halign != 0)
            ++found->aligned;
        // The words as wide as the box are the box, which the layout keeps
        // every other piece a gap off (checked above); in a narrow font they
        // lie inside it, so as far off the others, and must still stand
        // within the gap of their own piece.
        double wideOff = 0, narrowOut = 0;
        for (int k = 0; k < l.box.size(); ++k)
            wideOff = std::max(wideOff, QLineF(l.box.at(k), f.wide.at(k)).length());
        for (const QPointF& p : f.narrow)
            narrowOut = std::max(narrowOut, f.box.containsPoint(p, Qt::OddEvenFill)
                                                ? 0.0
                                                : outlinecheck::distanceToOutline(p, f.box));
        if (wideOff > 1e-3)
            *failures << QStringLiteral("%1: its words as wide as its box stand %2 mm off the box").arg(named).arg(wideOff);
        if (narrowOut > 1e-3)
            *failures << QStringLiteral("%1: its words in a narrow font stand %2 mm out of its box").arg(named).arg(narrowOut);
        const double own = sheet.cuts.contains(l.piece) ? regionsApart(f.narrow, sheet.cuts.value(l.piece))
                                                        : std::numeric_limits<double>::infinity();
        if (!(own < gap))
            *failures << QStringLiteral("%1: its words in a narrow font %2 mm from its piece").arg(named, mm(own));
        found->furthestWords = std::max(found->furthestWords, own);
        // The preview's letters, in the file's millimetres (the screen's y
        // runs down the file).
        const QPainterPath letters = Sheet_Label_Preview(value, item.index);
        int in = 0;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int k = 0; k < letters.elementCount(); ++k) {
            const QPointF p = value.scale() * QPointF(letters.elementAt(k).x, -letters.elementAt(k).y);
            in += f.shown.containsPoint(p, Qt::OddEvenFill);
            const double along = QPointF::dotProduct(p - f.anchor, f.along);
            lo = std::min(lo, along);
            hi = std::max(hi, along);
        }
        found->letterPoints += letters.elementCount();
        found->letterPointsIn += in;
        if (letters.elementCount() == 0 || in < letters.elementCount())
            *failures << QStringLiteral("%1: %2 of the preview's %3 outline points outside the file's box")
                             .arg(named).arg(letters.elementCount() - in).arg(letters.elementCount());
        // Kept to the end the file aligns the words to: within a side
        // bearing of it, or centred on it.
        const double bearing = 0.2 * f.height;
        const bool kept = f.halign == 0   ? lo >= -1e-6 && lo < bearing
                          : f.halign == 2 ? hi <= 1e-6 && hi > -bearing
                                          : std::abs(lo + hi) < bearing;
        if (!kept)
            *failures << QStringLiteral("%1: the preview's letters run %2 .. %3 mm from the file's anchor (aligned %4)")
                             .arg(named, mm(lo), mm(hi)).arg(f.halign);
    }
}

} // namespace

class TestLabelsBeside : public QObject
{
    Q_OBJECT

private slots:
    // Every label within a gap of its own piece (on it: 0), every other
    // piece at least a gap from it; those off their piece named by the
    // export, and only those. Its words as a CAD reader draws them the
    // same, in a narrow font and in one as wide as the box; the preview's
    // letters in the file's box, at the end the file keeps the words to.
    void byItsPiece_data()
    {
        QTest::addColumn<int>("cells");
        // The smallest wings, the shipped one and its odd neighbour, and
        // the large ones whose tip straps are too narrow for their labels.
        for (int n : {3, 4, 5, 8, 13, 20, 21, 34, 47, 75, 97, 104, 110, 120})
            QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(n))) << n;
    }

    void byItsPiece()
    {
        QFETCH(int, cells);
        const ParaStruct* d = cutsheets::design(cells);
        QVERIFY(d);
        QStringList failures;
        int labels = 0, beside = 0;
        double furthest = 0, nearestOther = std::numeric_limits<double>::infinity();
        WordsFound words;
        for (bool wide : {false, true}) {
            PatternOptions options;
            options.wideSpacing = wide;
            const double gap = wide ? kWideGapMm : kGapMm;
            const Built built = buildSheets(d, options);
            QString error;
            const QMap<QString, QList<FileLabel>> read = fileLabelsOf(built.sheets, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QStringList unnamed = built.beside;
            for (auto it = built.sheets.cbegin(); it != built.sheets.cend(); ++it) {
                const CutSheet sheet = cutSheetOf(it.value());
                for (const Label& l : sheet.labels) {
                    ++labels;
                    const Standing s = standingOf(l, sheet);
                    const QString what = QStringLiteral("%1%2 %3 \"%4\"")
                                             .arg(it.key(), wide ? " (wide spacing)" : "", l.piece, l.text);
                    if (!(s.own < gap) || !(s.other >= gap - 1e-6))
                        failures << QStringLiteral("%1: %2 mm from its piece, %3 mm from %4")
                                        .arg(what, mm(s.own), mm(s.other), s.otherPiece);
                    if (s.own > 0) {
                        ++beside;
                        furthest = std::max(furthest, s.own);
                        nearestOther = std::min(nearestOther, s.other);
                        if (!unnamed.removeOne(named(l, l.piece)))
                            failures << QStringLiteral("%1 stands off its piece, and the export does not say so")
                                            .arg(what);
                    }
                }
                checkWords(it.value(), sheet, read.value(it.key()), gap, it.key() + (wide ? " (wide spacing)" : ""),
                           &failures, &words);
            }
            for (const QString& n : std::as_const(unnamed))
                failures << QStringLiteral("%1: the export names %2 as beside its piece, which it is not")
                                .arg(wide ? "wide spacing" : "normal spacing", n);
        }
        qInfo("%d cells: %d labels, %d beside their piece, the furthest %s mm from it, the nearest other piece %s "
              "mm from one",
              cells, labels, beside, qPrintable(mm(furthest)), qPrintable(mm(nearestOther)));
        qInfo("%d cells: the words of %d labels read back, %d kept to the far end or the middle of their box; in a "
              "narrow font the furthest %s mm from their piece; %lld of the preview's %lld letter outline points in "
              "the file's boxes",
              cells, words.labels, words.aligned, qPrintable(mm(words.furthestWords)), words.letterPointsIn,
              words.letterPoints);
        QVERIFY(labels > 0);
        QCOMPARE(words.labels, labels);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(failures.size())
                                                + failures.mid(0, 40).join(QLatin1Char('\n'))));
    }

    // The file says what the sheet value says: ezdxf reads the same labels
    // in the same places off the export of the largest wing, and finds each
    // as far from its piece and from the nearest other.
    void fileSaysTheSame()
    {
        const ParaStruct* d = cutsheets::design(120);
        QVERIFY(d);
        const cutsheets::Export e = cutsheets::exportAll(d);
        QVERIFY2(e.ok, qPrintable(e.report.text()));
        const Built built = buildSheets(d, PatternOptions());
        QCOMPARE(e.report.labelsBeside, built.beside);
        QStringList failures;
        int beside = 0;
        for (auto it = built.sheets.cbegin(); it != built.sheets.cend(); ++it) {
            QVERIFY2(e.sheets.contains(it.key()) && e.sheets.value(it.key()).ok, qPrintable(it.key()));
            // The export's TEXT entities are those of the sheet's labels
            // alone, byte for byte, which the words are read off.
            const QList<QByteArray> exported = textEntities(e.bytes.value(it.key()));
            const QList<QByteArray> alone = textEntities(Sheet_Dxf_Bytes(labelsOf(it.value())));
            QVERIFY(!exported.isEmpty());
            QCOMPARE(exported.size(), alone.size());
            for (int i = 0; i < exported.size(); ++i)
                QCOMPARE(exported.at(i), alone.at(i));
            const CutSheet value = cutSheetOf(it.value());
            const CutSheet file = cutSheetOf(e.sheets.value(it.key()));
            QCOMPARE(file.labels.size(), value.labels.size());
            QCOMPARE(file.cuts.keys(), value.cuts.keys());
            for (int i = 0; i < value.labels.size(); ++i) {
                const Label& v = value.labels.at(i);
                const Label& f = file.labels.at(i);
                double moved = 0;
                for (int k = 0; k < v.box.size(); ++k)
                    moved = std::max(moved, QLineF(v.box.at(k), f.box.at(k)).length());
                if (f.piece != v.piece || f.text != v.text || moved > 1e-3) {
                    failures << QStringLiteral("%1 %2 \"%3\": the file has %4 \"%5\", %6 mm off")
                                    .arg(it.key(), v.piece, v.text, f.piece, f.text).arg(moved);
                    continue;
                }
                const Standing sv = standingOf(v, value);
                if (sv.own == 0)
                    continue;
                ++beside;
                const Standing sf = standingOf(f, file);
                if (std::abs(sf.own - sv.own) > 1e-2 || std::abs(sf.other - sv.other) > 1e-2
                    || sf.otherPiece != sv.otherPiece)
                    failures << QStringLiteral("%1 %2 \"%3\": %4 mm from its piece and %5 mm from %6 in the file, "
                                               "%7 and %8 from %9 in the sheet")
                                    .arg(it.key(), v.piece, v.text, mm(sf.own), mm(sf.other), sf.otherPiece,
                                         mm(sv.own), mm(sv.other), sv.otherPiece);
            }
        }
        qInfo("120 cells: %d labels beside their piece read back", beside);
        QVERIFY(beside > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 40).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLabelsBeside)
#include "tst_labelsbeside.moc"
