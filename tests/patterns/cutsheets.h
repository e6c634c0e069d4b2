#pragma once

// "Export all" of the template tool's wings as a workshop gets them: the
// files written into a scratch project folder, their bytes, and the cut
// sheets read back by ezdxf (dxfsheet.h), for the checks of the cut-sheet
// tests. A test exports each design once and runs all its checks on that one
// export (the checked build needs some thirty seconds for 120 cells).
//
// Pieces are told apart by their layers: a writer draws each piece on a
// layer of its name ("RIB.5", "Up.3.0", "Strap.3.C", "Dia.4.6"), and what
// lies on it on layers that add a word ("RIB.5.milar", "RIB.5.rod_1",
// "Up.3.0.midline"); pieceOf() gives the piece a layer belongs to.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "core/calcul3d.h"
#include "core/parastruct.h"
#include "patterns/patternsheet.h"
#include "tests/patterns/dxfsheet.h"
#include "tests/patterns/patternfixture.h"
#include "tools/template/defaultdesign.h"

namespace cutsheets {

// The cell counts every cut-sheet test covers: the smallest wing the sheets
// take, small and odd ones, the shipped design and a large one.
inline QList<int> cellCounts()
{
    return {3, 8, 20, 21, 34, 120};
}

// The template tool's design of `cells` cells (wl_template --cells N writes
// it), built once per test program.
inline const ParaStruct* design(int cells)
{
    static std::map<int, std::unique_ptr<ParaStruct>> built;
    std::unique_ptr<ParaStruct>& d = built[cells];
    if (!d)
        d = Build_Default_Design(cells);
    return d.get();
}

// The file names of the cut sheets (every pattern file but the 3-D drawing).
inline QStringList cutSheetFiles()
{
    QStringList names;
    for (const PatternWriter& w : Pattern_Writers())
        if (w.kind != Drawing3D && w.draw)
            names << w.fileName;
    return names;
}

struct Export {
    bool ok = false;
    ExportReport report;
    QMap<QString, QByteArray> bytes;       // every file written, by name (the 3-D drawing too)
    QMap<QString, dxfsheet::Sheet> sheets; // the cut sheets as ezdxf reads them, by file name
};

// Exports every pattern of the design with the dialog's choices into a
// scratch folder and reads the cut sheets back.
inline Export exportAll(const ParaStruct* d, const PatternOptions& options = {})
{
    Export e;
    QTemporaryDir dir;
    if (!dir.isValid())
        return e;
    const QString before = GetGlobClass()->dxfDir;
    GetGlobClass()->dxfDir = dir.path();
    PatternSheet sheet = patternfixture::sheetOf(d);
    sheet.options = options;
    e.report = Export_All_Patterns(sheet);
    GetGlobClass()->dxfDir = before;
    e.ok = e.report.allWritten();
    const QStringList cut = cutSheetFiles();
    for (const ExportedFile& f : std::as_const(e.report.files)) {
        if (!f.written)
            continue;
        QFile file(QDir(dir.path()).filePath(f.fileName));
        if (file.open(QIODevice::ReadOnly))
            e.bytes.insert(f.fileName, file.readAll());
        if (cut.contains(f.fileName))
            e.sheets.insert(f.fileName, dxfsheet::read(QDir(dir.path()).filePath(f.fileName)));
    }
    return e;
}

// The piece a layer belongs to: its name up to the first word that is not a
// number or a line-row letter ("RIB.5.rod_1" -> "RIB.5", "Strap.3.C" ->
// "Strap.3.C", "Up.3.0.midline" -> "Up.3.0").
inline QString pieceOf(const QString& layer)
{
    const QStringList parts = layer.split(QLatin1Char('.'));
    QStringList kept{parts.value(0)};
    for (int i = 1; i < parts.size(); ++i) {
        const QString& p = parts.at(i);
        bool number = false;
        p.toInt(&number);
        const bool rowLetter = p.size() == 1 && p.at(0).isUpper();
        if (!number && !rowLetter)
            break;
        kept << p;
    }
    return kept.join(QLatin1Char('.'));
}

// Everything drawn of one piece in a file: its lines joined into chains
// (dxfsheet::chains, per layer and colour), its labels.
struct Piece {
    QString name;
    QList<QPolygonF> chains;
    QList<QPolygonF> closedChains;
    QList<dxfsheet::Text> labels;
    QRectF bounds; // of its lines
};

// The pieces of a sheet in the order they first appear.
inline QList<Piece> piecesOf(const dxfsheet::Sheet& sheet)
{
    QMap<QString, int> at;
    QList<Piece> pieces;
    auto pieceFor = [&](const QString& layer) -> Piece& {
        const QString name = pieceOf(layer);
        if (!at.contains(name)) {
            at.insert(name, int(pieces.size()));
            pieces.append(Piece{name, {}, {}, {}, QRectF()});
        }
        return pieces[at.value(name)];
    };
    // Lines of one layer and colour, in file order, chained.
    QMap<QPair<QString, int>, QList<dxfsheet::Line>> groups;
    QList<QPair<QString, int>> order;
    for (const dxfsheet::Line& l : sheet.lines) {
        const QPair<QString, int> key(l.layer, l.colour);
        if (!groups.contains(key))
            order.append(key);
        groups[key].append(l);
    }
    for (const auto& key : std::as_const(order)) {
        Piece& p = pieceFor(key.first);
        for (const QPolygonF& c : dxfsheet::chains(groups.value(key))) {
            p.chains.append(c);
            if (dxfsheet::closed(c))
                p.closedChains.append(c);
            p.bounds = p.bounds.isNull() ? c.boundingRect() : p.bounds.united(c.boundingRect());
        }
    }
    for (const dxfsheet::Text& t : sheet.texts)
        pieceFor(t.layer).labels.append(t);
    return pieces;
}

} // namespace cutsheets
