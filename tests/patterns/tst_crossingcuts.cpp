// "Export all" of designs whose airfoil was taken as written though it was
// damaged: the pieces whose cut line crosses itself are written as drawn and
// named in the report, under their file, each one the files show crossing
// and no other. What crosses is read from the files (ezdxf), each cut line
// tested edge against edge.

#include <QTest>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "core/parastruct.h"
#include "patterns/patternsheet.h"
#include "tests/common/damagedsections.h"
#include "tests/common/dxfcheck.h"
#include "tests/patterns/dxfsheet.h"
#include "tests/patterns/outlinecheck.h"
#include "tests/patterns/patternfixture.h"

namespace {

// Every seam allowance of the designs one width (millimetres): the loops
// the files may show without a word are those of one width then.
constexpr double kAllowanceMm = 10;

// The cut colours' lines of each file, audited: one run of the reader for
// every file. {"path": {"ok", "error", "audit_errors", "lines": [[layer,
// colour, x1, y1, x2, y2], ...]}, ...}
const char* const kCutLines = R"PY(
import json, sys
out = {}
for path in sys.argv[1:]:
    o = {"ok": False, "error": ""}
    try:
        import ezdxf
        doc = ezdxf.readfile(path)
        o["audit_errors"] = len(doc.audit().errors)
        lines = []
        for e in doc.modelspace().query("LINE"):
            if e.dxf.color in (1, 2):
                s, d = e.dxf.start, e.dxf.end
                lines.append([e.dxf.layer, e.dxf.color, s.x, s.y, d.x, d.y])
        o.update(lines=lines, ok=True)
    except Exception as exc:
        o["error"] = repr(exc)
    out[path] = o
print(json.dumps(out))
)PY";

// The pieces of a cut sheet whose cut line (the largest closed chain of
// the piece's own layer in its cut colour: its holes and what is cut on it
// lie inside) crosses itself with loops wider than the allowance.
QStringList crossingInFile(const QJsonArray& all, int colour)
{
    QHash<QString, QList<dxfsheet::Line>> lines;
    QStringList order;
    for (const QJsonValue& v : all) {
        const QJsonArray a = v.toArray();
        if (a.at(1).toInt() != colour)
            continue;
        dxfsheet::Line l;
        l.layer = a.at(0).toString();
        l.colour = colour;
        l.a = QPointF(a.at(2).toDouble(), a.at(3).toDouble());
        l.b = QPointF(a.at(4).toDouble(), a.at(5).toDouble());
        if (!lines.contains(l.layer))
            order << l.layer;
        lines[l.layer] << l;
    }
    QStringList crossing;
    for (const QString& layer : std::as_const(order)) {
        QPolygonF cut;
        double area = -1;
        for (const QPolygonF& c : dxfsheet::chains(lines.value(layer))) {
            const QRectF box = c.boundingRect();
            if (dxfsheet::closed(c) && box.width() * box.height() > area) {
                area = box.width() * box.height();
                cut = c;
            }
        }
        if (!cut.isEmpty() && outlinecheck::crossesBeyond(cut, kAllowanceMm))
            crossing << layer;
    }
    return crossing;
}

struct Exported {
    std::unique_ptr<QTemporaryDir> folder;
    int ribs = 0; // the ribs the sheet draws: first .. last
    int firstRib = 0;
    ExportReport report;
};

} // namespace

class TestCrossingCuts : public QObject
{
    Q_OBJECT

    std::map<QString, Exported> exported; // by damage
    QJsonObject read;                 // the cut files as ezdxf reads them, by path

private slots:
    // Each damaged design exported once, its cut files read in one go.
    void initTestCase()
    {
        QStringList paths;
        for (const damagedsections::Damaged& damage : damagedsections::onClarkY()) {
            std::unique_ptr<ParaStruct> d = damagedsections::designWith(damage.contour, 4);
            QVERIFY2(d, qPrintable(damage.name));
            for (double& s : d->seamAllowance)
                s = kAllowanceMm;
            Exported e;
            e.folder = std::make_unique<QTemporaryDir>();
            GetGlobClass()->dxfDir = e.folder->path();
            e.report = Export_All_Patterns(patternfixture::sheetOf(d.get()));
            GetGlobClass()->dxfDir.clear();
            e.firstRib = d->centreRib ? 0 : d->firstRib;
            e.ribs = d->lastRib;
            for (const PatternWriter& w : Pattern_Writers())
                if (w.kind != Drawing3D)
                    paths << QDir(e.folder->path()).filePath(w.fileName);
            exported.emplace(damage.name, std::move(e));
        }
        read = RunDxfScriptOnFiles(kCutLines, paths);
        QVERIFY2(!read.contains(QStringLiteral("error")), qPrintable(read.value(QStringLiteral("error")).toString()));
    }

    void namedAsTheFilesShow_data()
    {
        QTest::addColumn<QString>("damage");
        for (const damagedsections::Damaged& d : damagedsections::onClarkY())
            QTest::newRow(qPrintable(d.name)) << d.name;
    }

    void namedAsTheFilesShow()
    {
        QFETCH(QString, damage);
        const Exported& e = exported[damage];
        // Every file is written, the crossing pieces in it.
        QVERIFY2(e.report.allWritten(), qPrintable(e.report.text()));
        QVERIFY(e.report.crossingWritten());
        // What the box shows: the word joiners that keep each name whole
        // show nothing.
        const QString text = e.report.text().remove(QChar(0x2060));
        QVERIFY2(text.contains(QStringLiteral("Written with a cut line that crosses itself")), qPrintable(text));
        QSet<QString> named;
        for (const ExportedFile& f : e.report.files) {
            if (f.fileName == QLatin1String("Wl9_3D.dxf")) {
                QVERIFY(f.crossing.isEmpty());
                continue;
            }
            const QJsonObject file = read.value(QDir(e.folder->path()).filePath(f.fileName)).toObject();
            QVERIFY2(file.value(QStringLiteral("ok")).toBool(), qPrintable(file.value(QStringLiteral("error")).toString()));
            QCOMPARE(file.value(QStringLiteral("audit_errors")).toInt(-1), 0);
            // The diagonals are cut along their colour 2 line.
            const int colour = f.fileName == QLatin1String("diagon.dxf") ? 2 : 1;
            QCOMPARE(f.crossing, crossingInFile(file.value(QStringLiteral("lines")).toArray(), colour));
            if (!f.crossing.isEmpty())
                QVERIFY2(text.contains(QStringLiteral("\n    %1: %2").arg(f.fileName, f.crossing.join(QStringLiteral(", ")))),
                         qPrintable(text));
            for (const QString& piece : f.crossing)
                named << piece;
        }
        QVERIFY(!named.isEmpty());
        // Where the section itself crosses, so does every rib's cut line.
        if (damage == QLatin1String("figure eight"))
            for (int r = e.firstRib; r <= e.ribs; ++r)
                QVERIFY2(named.contains(QStringLiteral("RIB.%1").arg(r)), qPrintable(QString::number(r)));
    }
};

QTEST_MAIN(TestCrossingCuts)
#include "tst_crossingcuts.moc"
