#pragma once

// The project file ".prg": the design record as a Qt data stream (version 12,
// big-endian, doubles), its writer and reader, the project file dialogs and
// the append-only log file of the project's output directory.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/filesave.h"

class QDataStream;
class QIODevice;
class GlobClass;
class ParaStruct;
struct DesignInput;

// Writes the project file fields of the design, all forty steps.
QDataStream& operator<<(QDataStream& stream, const ParaStruct& design);

// Reads the project file fields into the design. A version tag other than
// "7.0.0.0" (compared as a version), a file cut short, a number that is not
// finite, or stored values that do not fit the record leave the stream's
// status other than Ok; the design then holds whatever was read up to that
// point, so read into a record of its own.
QDataStream& operator>>(QDataStream& stream, ParaStruct& design);

// Writes the design to the device as one project file; false when the stream
// reports an error.
bool Write_Project(QIODevice* device, const ParaStruct& design);

// The bytes of the project file of the design; empty when the stream fails.
QByteArray Project_File_Bytes(const ParaStruct& design);

// The bytes of the project file of the design, read back as Open reads it
// (the same steps, ranges and checks). Empty when Open would refuse them;
// *refusal (when given) then says why, naming the field.
QByteArray Checked_Project_File_Bytes(const ParaStruct& design, QString* refusal);
// The bytes a save of the design as the project at prg writes, checked as
// above: the file holds the name of the project it is (Project_Name(prg)),
// whatever name the record carries, however the project was made.
QByteArray Checked_Project_File_Bytes(const ParaStruct& design, const QString& prg, QString* refusal);

// Whether a version tag names a later version of the project file than the
// one this program reads and writes ("8.0.0.0", "17.0.0.0"); false for an
// earlier one and for a tag that is not a version number ("WL 8.0").
bool Version_Tag_Is_Newer(const QString& tag);

// A number of the user's that an earlier version wrote outside the range
// this version takes, and that Open brought into it (core/designinputs.h).
struct BroughtIntoRange {
    QString field; // as the reader names it ("strapWidth[8]")
    QString was;   // the value in the file
    QString now;   // the nearest value of the range
    const DesignInput* input;
    double inFile = 0.0; // the value in the file, as a number
};

// Reads one project file from the device into a fresh record and checks it;
// only an accepted file replaces *into. On refusal *into is untouched and
// *reason (when given) says why. *changed (when given) lists the values
// brought into their ranges, in the order of the file.
bool Read_Project(QIODevice* device, ParaStruct* into, QString* reason = nullptr,
                  QList<BroughtIntoRange>* changed = nullptr);

// The values brought into their ranges, a line each for the user: field,
// value in the file, value now, and the range; fields of one kind changed
// alike share a line.
QString Brought_Into_Range_Text(const QList<BroughtIntoRange>& changed);

class myOpenFile : public QObject
{
public:
    // NotAProject: the file does not begin as a project file begins (a text,
    // other bytes). NotFinite: a field holds NaN or an infinity; OutOfRange:
    // a number far outside what any wing has; the reason names the field.
    // TooManyRibs: the wing has more ribs on a side than the record holds.
    enum ReadStatus { ReadOk, EmptyPath, FileMissing, CannotOpen, WrongVersion, Corrupt, NotFinite, OutOfRange,
                      TooManyRibs, NotAProject };

    explicit myOpenFile(QObject* parent = nullptr);
    ~myOpenFile() override;

    // Writes the live design (GetDataStruct) or the given one to path. A
    // design that Open would refuse is not written at all; otherwise the old
    // file is replaced only when the whole new file was written. A failure
    // is told to the user with its reason; lastSaveFailure() keeps it (and
    // lastSaveError() the system's reason of a failed write).
    bool WriteParaStream(const QString& path);
    bool WriteParaStream(const QString& path, const ParaStruct& design);
    // The same, telling nobody: the caller tells the failure in its own
    // words, with lastSaveFailure(), so that one failure is one
    // message.
    enum class Report { Silently };
    bool WriteParaStream(const QString& path, const ParaStruct& design, Report);

    // Reads the project file at path into *into (the live design, or a record
    // of the caller's own). A missing file gives false silently; any other
    // refusal tells the user the path and the reason and leaves *into as it was.
    bool ReadParaStream(const QString& path, ParaStruct* into);
    // The same, telling nobody: the caller explains a refusal in its own
    // words.
    bool ReadParaStream(const QString& path, ParaStruct* into, Report);

    ReadStatus lastReadStatus() const { return readStatus; }
    // The version tag of the file last read (also of a refused one).
    QString lastVersionTag() const { return versionTag; }
    // The bytes after the last part of the file last read: this program
    // does not read them, and a save does not write them.
    qint64 lastUnreadBytes() const { return unreadBytes; }
    // The values of the file last read that an earlier version wrote
    // outside their ranges, as the design now holds them.
    const QList<BroughtIntoRange>& lastBroughtIntoRange() const { return broughtIntoRange; }
    const FileSaveResult& lastSaveError() const { return saveError; }
    // Why the last save failed, in words, with advice where there is some.
    QString lastSaveFailure() const;
    QString lastError() const { return error; }

    // The choosers of a project file in dir: the path chosen, or an empty
    // string when cancelled. A name to write comes with its ".prg", and a
    // project it would replace has been agreed to (Choose_Save_File); a name
    // too long to be saved in its folder is refused with the reason and the
    // longest name the folder takes, and gives an empty string.
    static QString DialogReadFromFile(const QString& dir);
    // `openProject` is the project file of the project open now (empty
    // when none is), which a refusal names as such (Project_Name_Refusal);
    // `mayWrite` refuses names before any question, as Choose_Save_File
    // says.
    static QString DialogWriteToFile(const QString& dir, const QString& openProject = QString(),
                                     const std::function<bool(const QString& path)>& mayWrite = {});
    static QString DialogNewFile(const QString& dir, const QString& openProject = QString());

private:
    ReadStatus readStatus = ReadOk;
    QString versionTag;
    qint64 unreadBytes = 0;
    QList<BroughtIntoRange> broughtIntoRange;
    FileSaveResult saveError;
    QString saveRefusal;
    QString error;
    QString message;
};

// The path of a file of the project beside its project file: the project
// file's path with its ending ".prg" replaced by `ending` (".dsg", ".cnp").
// The ending is the project file's in any case: "D3.PRG" gives "D3.dsg", as
// the choosers take "D3.PRG" as a project file's name. A path without that
// ending gets `ending` added.
QString Project_Companion_Path(const QString& prg, const QString& ending);

// The name the project file at prg holds, and the window shows: its file
// name ("d3.prg").
QString Project_Name(const QString& prg);

// The files of the project at glob's paths: its project file, design lines
// and coloured pieces.
QStringList Project_Files(const GlobClass& glob);

// The files a project written at prg writes: its project file, design lines
// and coloured pieces, in that order.
QStringList Project_Written_Files(const QString& prg);

// A save of the project at prg as one set (Save_Files), its files named by
// Project_Written_Files: the design lines, the coloured pieces where given,
// and the project file last, whose rename makes the saved design the
// project's.
QList<FileContent> Project_Save_Set(const QString& prg, const QByteArray& record, const QByteArray& lines,
                                    const std::optional<QByteArray>& pieces = std::nullopt);

// The file of the project at `openFiles` (the open project's project file,
// design lines and coloured pieces) that a project written at prg would
// replace with one of its own files, the project file named first; an empty
// string when it would replace none. "D3.PRG" shares "D3.dsg" and "D3.cnp"
// with "D3.prg", and a link is the file it leads to; another name of the
// same file (a hard link) is not, since a save renames its new file onto
// the name it writes (Saved_File_Path, core/filesave.h).
QString Shared_Project_File(const QString& prg, const QStringList& openFiles);

// Why no project may be written at prg: the title and the words for the
// user, both empty when one may (a file of its own it replaces is asked
// about).
//
// A name is refused where the files its save writes, as the save writes
// them, would leave another project reading files that are not its own:
// "d3.PRG" writes d3.dsg and d3.cnp, the design lines and coloured pieces
// of "d3.prg", which would then open with lines and pieces not its own. A
// project is any file of a folder whose ending is ".prg" in any letters,
// with the design lines and coloured pieces of its name beside it, also
// where it is a link to a project file elsewhere (a link with neither beside
// it is only a way to the project it leads to); it reads each of its files
// through the links it passes. A save replaces the file a link leads to, and
// under any other name renames its new file onto that name: another name of
// the same file (a hard link) keeps its content, and writes nothing of
// another project. A project that reads exactly what the save writes is the
// name's own, reached by whatever path. Each project is named once however
// many paths reach it, the one at `openProject` (the project file of the
// project open now, when one is) as the project open now.
struct ProjectNameRefusal {
    QString title;
    QString text;
};
ProjectNameRefusal Project_Name_Refusal(const QString& prg, const QString& openProject = QString());

// Appends " \n" and the text to "wingloft.log" in the project's output
// directory (GlobClass::dxfDir), writing the log whole (Save_File). Nothing
// happens when it cannot be read or written.
void WriteLogFile(const QString& text);
