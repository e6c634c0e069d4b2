#pragma once

// What every program tells the user when a save failed, in one wording: what
// was not saved, the file, the system's own reason with advice that fits it,
// and what is on disk now. Save_File leaves no part of a failed save behind,
// so the message can say that the file is as it was, or that none was made
// where there was none.

#include "core/filesave.h"

#include <QString>

// "<what> could not be saved: <name> could not be written." with the path,
// the reason and the advice, and whether the file on disk is as it was.
// `what` is the subject in the user's words: "The airfoil table".
QString Save_Failure_Text(const QString& what, const FileSaveResult& result);

// The words of one writer of a project's files (its project file, design
// lines and coloured pieces, saved as one set) for a failed save.
struct ProjectSaveWords {
    QString notDone;   // what did not happen: "The project was not saved"
    QString otherName; // the way round a read-only file: "Choose another name for the new project"
    QString again;     // how the user tries again: "save again"
};

// What File > Save and Save as, File > New and the scaled model tell of a
// failed save of a project's set, in one wording: a refusal names every
// read-only file of the set, so that making them writable lets the next
// try through; any other failure names the file that could not be written,
// with the system's reason and advice.
QString Project_Save_Failure_Text(const ProjectSaveWords& words, const FileSaveResult& result);
