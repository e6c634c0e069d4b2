#pragma once

// The pattern writers and how they run: one table of the pattern kinds in
// the order "Export all" writes them, each with its preview tab; the
// preview of one kind and the export of all.
//
// Every writer builds a sheet (sheet.h) from a design it only reads: the
// preview draws that sheet, the export writes it into the project's output
// directory. The design must be current (recomputed after its last edit);
// neither the preview nor the export changes it.

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <functional>

class CellStrips;
class ParaStruct;
class PieceSheet;

// The choices of the preview and export dialog, which belong to the sheets
// and never to the design: wide spacing sets the cells twice as far apart,
// spreads the pieces of a cell and draws the seam lines of ribs and
// mini-ribs; line segments cuts a design line straight across a cell
// (otherwise along its curve).
struct PatternOptions {
    bool wideSpacing = false;
    bool lineSegments = true;
};

// What a writer draws on: the design, the dialog's choices, and the preview
// view's font (label fonts start from a copy; the file takes their height
// from the sheet's scale alone). Nothing of the window that shows a sheet
// comes into it: each sheet lays its pieces out by their own extents
// (piecelayout.h).
struct PatternSheet {
    const ParaStruct* design = nullptr;
    PatternOptions options;
    QFont font;
    // Where a writer says which pieces it could not draw and why (the sheet
    // goes on without them); nothing is said when null.
    QStringList* notes = nullptr;
    // Where a writer names the labels that found no room on their piece and
    // stand beside it (piecelabels.h); nothing is said when null.
    QStringList* labelsBeside = nullptr;
    // The cells' developed strips, shared by the writers of one export (the
    // panels and both mini-rib sheets are cut from them); a writer develops
    // its own when null.
    CellStrips* strips = nullptr;
};

// Tells the user of the sheet (through sheet.notes) about a piece left out.
void Sheet_Note(const PatternSheet& sheet, const QString& text);

// The pattern kinds, in the order of the preview's tabs: a kind's tab
// comes before those of the kinds after it. Where its file is written
// among the others is its row's place in the table of writers.
enum PatternKind {
    PanelPatterns = 0,
    RibPatterns = 1,
    DiagonalPatterns = 2,
    RearMiniRibPatterns = 3,
    FrontMiniRibPatterns = 4,
    StrapPatterns = 5,
    Drawing3D = 6,
};

// Builds the sheet of one kind.
using PatternSheetFn = PieceSheet (*)(const PatternSheet& sheet);

// A kind of piece as the preview and the export know it: a new kind is one
// more row, and brings its file, its tab and the words of its empty sheet.
struct PatternWriter {
    PatternKind kind;
    QString fileName;
    PatternSheetFn draw; // nullptr: the kind cannot be drawn yet
    // The title of the kind's tab in the preview; a kind without one is
    // written by the export only, never previewed.
    QString tabTitle;
    // What the preview says of a sheet without pieces: that the design has
    // none of them.
    QString emptySheetText;

    bool previewed() const { return !tabTitle.isEmpty(); }
};

// The writers in export order: diagonal ribs, rear mini-ribs, front
// mini-ribs, straps, ribs, panels, 3-D drawing.
const QList<PatternWriter>& Pattern_Writers();
// The row of a kind; null for a number that is no kind.
const PatternWriter* Pattern_Writer_Row(int kind);
PatternSheetFn Pattern_Writer_Of(int kind);
// The rows of the kinds the preview shows, in the order of its tabs.
QList<const PatternWriter*> Previewed_Writers();
// What an empty sheet of a previewed kind says ("no straps in this
// design"); empty for any other kind.
QString Empty_Sheet_Text(int kind);

// Why no patterns can be drawn of the design (no airfoils, too few cells for
// the sheets' layout); empty when they can.
QString Patterns_Refusal(const ParaStruct* design);

// The sheet of one kind as the preview shows it and the export writes it:
// empty for any other kind, for a kind without writer and for a refused
// design, whose reason goes to *refusal when given; what the writer has to
// say goes to sheet.notes.
PieceSheet Pattern_Sheet(const PatternSheet& sheet, int kind, QString* refusal = nullptr);
// Its preview; empty for a kind that is not previewed (the 3-D drawing).
QPainterPath Preview_Pattern(const PatternSheet& sheet, int kind, QString* refusal = nullptr);

struct ExportedFile {
    QString fileName;
    bool available = false; // the kind has a writer
    bool written = false;
    int error = 0;          // the system's error number when the write failed
    QString problem;        // why the sheet was not put into a file (Sheet_File_Problem)
    bool olderInFolder = false; // not written, and a file of its name from before is in the folder
    // The pieces of the sheet whose cut line crosses itself
    // (Sheet_Crossing_Pieces): written as drawn, and named to the user.
    QStringList crossing;
};

struct ExportReport {
    QString refusal;          // why nothing was written; empty when the export ran
    QString directory;        // where the files went
    QList<ExportedFile> files; // in export order
    QStringList notes;        // pieces the writers left out, and why
    QStringList labelsBeside; // labels with no room on their piece, written beside it
    // The files go into the folder as one set: when one of them cannot be
    // written none is, and every file in the folder is as it was (unless
    // notRestored, from FileSaveResult, says otherwise).
    QString notRestored;

    bool allWritten() const;
    // The pieces written whose cut line crosses itself.
    bool crossingWritten() const;
    // What the user is told: the files written and those that were not, and
    // why, the older files of those names still in the folder, then the
    // pieces written whose cut line crosses itself, the pieces left out of
    // the files written and the labels written beside their piece.
    QString text() const;
};

// Why no pattern file can be written into the project's output directory:
// there is none (no project), it is not there and cannot be made (the
// folder, the system's reason and advice), or files of the set there are
// read-only (named, with what to do). Makes the folder when it is missing;
// empty when the files can be written there.
QString Export_Folder_Refusal();

// Writes every pattern file into the project's output directory, in export
// order, reporting progress (0 .. 100) after each step, as one set: the old
// files are replaced only when every new one was written. With a project
// (GlobClass::prgPath) the set marks the folder as that project's
// (outputfolder.h); whether another project's folder may be written is
// asked before. A sheet holding a value that is not a finite number is left
// out (its file is not written; the report says which piece). A piece whose
// cut line crosses itself is written as drawn, and the report names it:
// the user sees it in the file, and it is the user's to mend (its airfoil,
// taken as written, or its shape); the file's other pieces are sound. Refused,
// writing nothing, while no project output directory is set, when the
// design cannot have patterns or when a file of the set is read-only.
ExportReport Export_All_Patterns(const PatternSheet& sheet, const std::function<void(int)>& progress = {});
