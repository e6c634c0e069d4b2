#pragma once

// Which project an output folder belongs to.
//
// A project writes its cut files and the solver's input and results into an
// output folder named after the part of its file name before the first '.'
// (users' folders and scripts depend on that name), so projects whose names
// share that part ("des3.prg", "des3.PRG.prg", "des3.v2.prg", or a
// "des3.prg" in another folder) share one output folder. Every export set
// and every solver input is written together with a stamp naming the
// project it came from, and a project that is about to write into a folder
// stamped for another asks the user first: one project never replaces
// another's files unasked. A folder without a stamp (written by an earlier
// version, or new) is taken as it is and gets one with the next write.

#include <QByteArray>
#include <QString>

// The stamp of an output folder: a hidden file, so that the file choosers of
// cutters and CAD programs show the cut files alone.
QString Output_Folder_Stamp_Path(const QString& dir);

// The stamp's content for a project: its full path in UTF-8 and a newline.
QByteArray Output_Folder_Stamp(const QString& project);

struct OutputFolderOwner {
    enum Kind {
        Unstamped,    // no stamp: the folder is taken as the project's
        ThisProject,  // stamped for the project asking
        OtherProject, // stamped for another project, named in `project`
        Unreadable,   // a stamp is there but names no project; `problem` says why
    };
    Kind kind = Unstamped;
    QString project;
    QString problem;
};

// Whether two paths name the same project file (through a link, too).
bool Same_Project_File(const QString& a, const QString& b);

// Whose folder dir is, seen from the project at path `project`.
OutputFolderOwner Output_Folder_Owner(const QString& dir, const QString& project);

// Asks the user before `what` of the project (a plural noun: "cut files",
// "solver input and results") goes into dir when the folder is stamped for
// another project or its stamp cannot be read; true when the write may go
// on: OK, or a folder of the project's own or without a stamp (nothing is
// asked then). Without a project path nothing is asked either.
bool Output_Folder_Agreed(const QString& dir, const QString& project, const QString& what);
