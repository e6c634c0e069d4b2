/*
 * Holds the table of pattern writers and the two ways they run: a preview draws one kind's sheet,
 * and an export draws every kind and writes them all into the project's output folder as one file
 * set. Pattern_Writers builds the table once, and the lookups by kind, the preview's tab list and
 * the empty-sheet words all read it. Pattern_Sheet and Export_All_Patterns both check
 * Patterns_Refusal before any writer runs. The export first checks the folder with
 * Export_Folder_Refusal, then shares one CellStrips and the report's note lists with every writer.
 * ExportReport turns the outcome into the text shown to the user.
 */
#include "patterns/patternsheet.h"

#include "core/calcul3d.h"
#include "core/filesave.h"
#include "core/outputfolder.h"
#include "core/parastruct.h"
#include "patterns/cellstrip.h"
#include "patterns/diagsheet.h"
#include "patterns/drawing3d.h"
#include "patterns/minisheet.h"
#include "patterns/panelsheet.h"
#include "patterns/ribsheet.h"
#include "geom/sheet.h"
#include "patterns/straps.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Sheets place cells by the spacing of the first cells and number pieces by
// their neighbours: below three cells there is nothing to lay out.
constexpr int kMinimumCells = 3;

// Rows are written and reported in this order. Each row here names a writer, so none is reported
// as not available.
QList<PatternWriter> makeWriters()
{
    // Writers of the kinds not drawn yet join this table as they are built.
    return {
        {DiagonalPatterns, QStringLiteral("diagon.dxf"), &Diagonal_Sheet, QStringLiteral("Diagonals"),
         QStringLiteral("no diagonal ribs in this design")},
        {RearMiniRibPatterns, QStringLiteral("rearmini.dxf"), &RearMiniRib_Sheet, QStringLiteral("Rear m. ribs"),
         QStringLiteral("no rear mini-ribs in this design")},
        {FrontMiniRibPatterns, QStringLiteral("frontmini.dxf"), &FrontMiniRib_Sheet, QStringLiteral("Front m. ribs"),
         QStringLiteral("no front mini-ribs in this design")},
        {StrapPatterns, QStringLiteral("straps.dxf"), &Strap_Sheet, QStringLiteral("Straps"),
         QStringLiteral("no straps in this design")},
        {RibPatterns, QStringLiteral("ribs.dxf"), &Rib_Sheet, QStringLiteral("Ribs"),
         QStringLiteral("no ribs in this design")},
        {PanelPatterns, QStringLiteral("longpatt.dxf"), &Panel_Sheet, QStringLiteral("Patterns"),
         QStringLiteral("no panels in this design")},
        // A drawing to look at the whole wing by, not pieces to cut.
        {Drawing3D, QStringLiteral("Wl9_3D.dxf"), &Drawing3D_Sheet, QString(), QString()},
    };
}

} // namespace

void Sheet_Note(const PatternSheet& sheet, const QString& text)
{
    // With no notes list the text is dropped.
    if (sheet.notes)
        sheet.notes->append(text);
}

const QList<PatternWriter>& Pattern_Writers()
{
    // The table is built on the first call and kept for the program's life; C++ makes that first
    // construction thread-safe. The returned reference and the row pointers taken from it stay
    // valid.
    static const QList<PatternWriter> writers = makeWriters();
    return writers;
}

const PatternWriter* Pattern_Writer_Row(int kind)
{
    // A linear search: the first row of a kind wins, and a kind not in the table gives null.
    for (const PatternWriter& w : Pattern_Writers())
        if (w.kind == kind)
            return &w;
    return nullptr;
}

PatternSheetFn Pattern_Writer_Of(int kind)
{
    const PatternWriter* row = Pattern_Writer_Row(kind);
    return row ? row->draw : nullptr;
}

QList<const PatternWriter*> Previewed_Writers()
{
    QList<const PatternWriter*> rows;
    for (const PatternWriter& w : Pattern_Writers())
        if (w.previewed())
            rows << &w;
    // Sorting by kind puts the tabs in enum order (panels, ribs, diagonals, rear and front
    // mini-ribs, straps), whatever the table's export order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PatternWriter* a, const PatternWriter* b) { return a->kind < b->kind; });
    return rows;
}

QString Empty_Sheet_Text(int kind)
{
    const PatternWriter* row = Pattern_Writer_Row(kind);
    // The result is empty both for an unknown kind and for the 3-D drawing, which is not
    // previewed.
    return row && row->previewed() ? row->emptySheetText : QString();
}

QString Patterns_Refusal(const ParaStruct* design)
{
    // A null design counts as having no airfoil.
    if (!design || design->ribAirfoils[0].isEmpty())
        return QStringLiteral("Airfoil not present yet - IMPORT first");
    // The design needs at least 3 cells and a lastRib from 2 to kMaxLastRib. For example, a design
    // with 2 cells is refused whatever its lastRib.
    if (design->cells < kMinimumCells || design->lastRib < 2 || design->lastRib > kMaxLastRib)
        return QStringLiteral("Sewing patterns need a wing of at least %1 cells.").arg(kMinimumCells);
    return QString();
}

PieceSheet Pattern_Sheet(const PatternSheet& sheet, int kind, QString* refusal)
{
    // The reason is cleared first, so a stale one never survives a sheet that gets drawn.
    if (refusal)
        refusal->clear();
    const PatternSheetFn draw = Pattern_Writer_Of(kind);
    // An unknown kind gives an empty sheet and no reason. The scale falls back to 1.0 when there
    // is no design.
    if (!draw)
        return PieceSheet(sheet.design ? sheet.design->dxfScale : 1.0);
    const QString why = Patterns_Refusal(sheet.design);
    if (!why.isEmpty()) {
        if (refusal)
            *refusal = why;
        return PieceSheet(sheet.design ? sheet.design->dxfScale : 1.0);
    }
    return draw(sheet);
}

QPainterPath Preview_Pattern(const PatternSheet& sheet, int kind, QString* refusal)
{
    const PatternWriter* row = Pattern_Writer_Row(kind);
    if (!row || !row->previewed()) {
        if (refusal)
            refusal->clear();
        return QPainterPath();
    }
    // Pattern_Sheet sets or clears *refusal here.
    return Sheet_Preview(Pattern_Sheet(sheet, kind, refusal));
}

bool ExportReport::allWritten() const
{
    // This is true with no files at all, as long as nothing was refused.
    if (!refusal.isEmpty())
        return false;
    for (const ExportedFile& f : files)
        if (!f.written)
            return false;
    return true;
}

bool ExportReport::crossingWritten() const
{
    for (const ExportedFile& f : files)
        if (f.written && !f.crossing.isEmpty())
            return true;
    return false;
}

QString ExportReport::text() const
{
    if (!refusal.isEmpty())
        return QStringLiteral("Nothing was exported. ") + refusal;
    const QString folder = QDir::toNativeSeparators(directory);
    QStringList written, missing, older, advice;
    const ExportedFile* failed = nullptr;
    // failed is the first file with an error. A file is listed as missing when it has a problem or
    // no writer. An available file that was neither written nor given a problem, such as one
    // skipped after the set failed, is in neither list.
    for (const ExportedFile& f : files) {
        if (f.error && !failed)
            failed = &f;
        if (f.written)
            written << QStringLiteral("    ") + f.fileName;
        else if (!f.problem.isEmpty())
            missing << QStringLiteral("    %1 (%2)").arg(f.fileName, f.problem);
        else if (!f.available)
            missing << QStringLiteral("    %1 (this pattern is not available yet)").arg(f.fileName);
        // Any file not written whose older copy is still in the folder is collected here, whether
        // or not the set failed.
        if (!f.written && f.olderInFolder)
            older << f.fileName;
    }
    QString text;
    // Paragraphs are separated by one blank line.
    auto paragraph = [&text](const QString& more) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += more;
    };
    // When a file failed, the written and missing lists are not shown: the user is told only of
    // the error and of the old files.
    if (failed) {
        // One file that cannot be written stops the set: none is written.
        paragraph(QStringLiteral("Nothing was written into %1: %2 could not be written: %3.\n%4")
                      .arg(folder, failed->fileName, File_Error_Reason(failed->error),
                           File_Error_Advice(failed->error)));
        if (!notRestored.isEmpty())
            paragraph(QStringLiteral("Not every old file could be put back: %1.").arg(notRestored));
        else if (!older.isEmpty())
            paragraph(QStringLiteral("The files of an earlier export in that folder are as they were: %1.")
                          .arg(older.join(QStringLiteral(", "))));
    } else {
        if (!written.isEmpty())
            paragraph(QStringLiteral("Written into %1:\n").arg(folder) + written.join(QLatin1Char('\n')));
        if (!missing.isEmpty())
            paragraph(QStringLiteral("Not written into %1:\n").arg(folder) + missing.join(QLatin1Char('\n')));
        if (!older.isEmpty())
            paragraph((older.size() == 1 ? QStringLiteral("The file %1 in that folder is from an earlier export: it "
                                                          "does not belong to the files written now.")
                                         : QStringLiteral("The files %1 in that folder are from an earlier export: "
                                                          "they do not belong to the files written now."))
                          .arg(older.join(QStringLiteral(", "))));
    }
    // A piece's name is kept whole where a line of names breaks (a box
    // breaks "Rear.6.7" after a point before a figure): a word joiner,
    // which shows nothing, after each of its points.
    QStringList crossing;
    // Each point of a name becomes the point followed by U+2060.
    const QString point = QStringLiteral(".") + QChar(0x2060);
    for (const ExportedFile& f : files)
        if (f.written && !f.crossing.isEmpty())
            crossing << QStringLiteral("    %1: %2").arg(
                f.fileName, QString(f.crossing.join(QStringLiteral(", "))).replace(QLatin1Char('.'), point));
    if (!crossing.isEmpty())
        paragraph(QStringLiteral("Written with a cut line that crosses itself, so that the piece cannot be cut as "
                                 "drawn (its airfoil or its shape is damaged: mend it and export again):\n")
                  + crossing.join(QLatin1Char('\n')));
    if (!notes.isEmpty())
        paragraph(QStringLiteral("Left out:\n    ") + notes.join(QStringLiteral("\n    ")));
    if (!labelsBeside.isEmpty())
        paragraph(QStringLiteral("No room on the piece for its label, written beside the piece:\n    ")
                  + labelsBeside.join(QStringLiteral("\n    ")));
    return text;
}

QString Export_Folder_Refusal()
{
    const QString dir = GetGlobClass()->dxfDir;
    if (dir.isEmpty())
        return QStringLiteral("No project output directory: make or open a project first.");
    // Make_Folder's result is taken as an error number, 0 for success, and is passed to the reason
    // and advice texts.
    const int code = Make_Folder(dir);
    if (code != 0)
        return QStringLiteral("The project output folder could not be made:\n%1\n%2. %3")
            .arg(QDir::toNativeSeparators(dir), File_Error_Reason(code), File_Error_Advice(code));
    // A file the user made read-only is kept: the set is not written at
    // all, which is known before any sheet is drawn.
    QStringList readOnly;
    QStringList targets;
    for (const PatternWriter& w : Pattern_Writers())
        targets << w.fileName;
    // The stamp file counts as one of the set only with a project path, as in Export_All_Patterns.
    if (!GetGlobClass()->prgPath.isEmpty())
        targets << QFileInfo(Output_Folder_Stamp_Path(dir)).fileName();
    for (const QString& name : std::as_const(targets))
        if (Is_Read_Only_File(QDir(dir).filePath(name)))
            readOnly << name;
    if (readOnly.isEmpty())
        return QString();
    const bool one = readOnly.size() == 1;
    // The names are joined as a list: one name alone, two as "a and b", and three as "diagon.dxf,
    // ribs.dxf and longpatt.dxf".
    const QString names = one ? readOnly.first()
                              : readOnly.mid(0, readOnly.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
                                    + readOnly.last();
    return QStringLiteral("%1 in the output folder\n%2\n%3 read-only. A read-only file is kept as it is, and the "
                          "files of an export are written together, so none was written: every file in the folder "
                          "is as it was.\n\nMake %4 writable (chmod u+w) or move %4 out of that folder, then "
                          "export again.")
        .arg(names, QDir::toNativeSeparators(dir), one ? QStringLiteral("is") : QStringLiteral("are"),
             one ? QStringLiteral("it") : QStringLiteral("them"));
}

ExportReport Export_All_Patterns(const PatternSheet& sheet, const std::function<void(int)>& progress)
{
    auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    ExportReport result;
    result.directory = GetGlobClass()->dxfDir;
    // Without a project there is no output directory; nothing is written
    // anywhere else.
    result.refusal = Export_Folder_Refusal();
    if (!result.refusal.isEmpty())
        return result;
    result.refusal = Patterns_Refusal(sheet.design);
    if (!result.refusal.isEmpty())
        return result;

    const QList<PatternWriter>& writers = Pattern_Writers();
    // writing is a copy whose note lists point into result and whose strips are shared by every
    // writer of this export, so each cell is developed once; it must not outlive result or strips.
    PatternSheet writing = sheet;
    writing.notes = &result.notes;
    writing.labelsBeside = &result.labelsBeside;
    CellStrips strips(*sheet.design);
    writing.strips = &strips;
    FileSet set;
    // The folder is marked as this project's with the files, in the same
    // set: a mark never names a project whose files are not there.
    const QString project = GetGlobClass()->prgPath;
    const QString stampPath = Output_Folder_Stamp_Path(result.directory);
    // This replaces any reason, drops the file list and returns a copy of the report, so a failed
    // mark reads as a refused export.
    auto stampFailed = [&result, &stampPath](const FileSaveResult& failed) {
        result.refusal = QStringLiteral("The mark %1, which names the project that the folder's files belong "
                                        "to, could not be written: %2. %3")
                             .arg(QDir::toNativeSeparators(stampPath), failed.reason(), failed.advice());
        if (!failed.notRestored.isEmpty())
            result.refusal += QStringLiteral(" Not every old file could be put back: %1.").arg(failed.notRestored);
        result.files.clear();
        return result;
    };
    if (!project.isEmpty()) {
        // The mark is the first entry of the set, so it commits or fails together with the sheet
        // files.
        const FileSaveResult stamped = set.add(stampPath, [&project](const FilePiece& put) {
            const QByteArray stamp = Output_Folder_Stamp(project);
            return put(stamp.constData(), stamp.size());
        });
        if (!stamped.ok())
            return stampFailed(stamped);
    }
    // Progress is 0 here, then 10, 20 … 60 after the first six writers, 70 and 80 just before the
    // last one, and 100 after it. These figures hold for the table's seven rows.
    report(0);
    for (int i = 0; i < writers.size(); ++i) {
        const PatternWriter& w = writers.at(i);
        const bool last = i + 1 == writers.size();
        if (last) {
            report(70);
            report(80);
        }
        ExportedFile file;
        file.fileName = w.fileName;
        file.available = w.draw != nullptr;
        // Once an add fails, the set is failed and later writers are not run at all: their files
        // stay unwritten, with no problem and no error.
        if (file.available && !set.failed()) {
            // One sheet at a time, written beside its file at once: the 3-D
            // drawing alone is some twenty megabytes.
            // A sheet whose numbers are not all finite is left out whole:
            // a cutter given "nan" cuts garbage or stops.
            const PieceSheet drawn = w.draw(writing);
            // A sheet with a problem is never added to the set, so its old file stays as it is.
            file.problem = Sheet_File_Problem(drawn);
            if (file.problem.isEmpty()) {
                file.crossing = Sheet_Crossing_Pieces(drawn);
                const FileSaveResult added =
                    set.add(QDir(result.directory).filePath(w.fileName),
                            [&drawn](const FilePiece& put) { return Sheet_Dxf_Write(drawn, put); });
                file.error = added.code;
                file.written = added.ok();
            }
        }
        result.files.append(file);
        report(last ? 100 : 10 * (i + 1));
    }
    // Nothing reaches the folder before the commit.
    const FileSaveResult saved = set.commit();
    // When the commit failed on the mark itself, the whole export reads as refused.
    if (!saved.ok() && saved.path == stampPath)
        return stampFailed(saved);
    if (!saved.ok()) {
        result.notRestored = saved.notRestored;
        // After a failed commit every file counts as unwritten. The file named by the failing path
        // gets the commit's code unless its add already had one, so text() reports it as the
        // failed file.
        for (ExportedFile& f : result.files) {
            f.written = false;
            if (!saved.path.isEmpty() && QFileInfo(saved.path).fileName() == f.fileName && !f.error)
                f.error = saved.code;
        }
    }
    // This is checked after the commit, so it sees the folder as it is once old files were kept or
    // put back.
    for (ExportedFile& f : result.files)
        f.olderInFolder = !f.written && QFileInfo(QDir(result.directory).filePath(f.fileName)).isFile();
    return result;
}
