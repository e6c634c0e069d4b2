#pragma once

// What every program tells the user when a save failed, in one wording: what
// was not saved, the file, the system's own reason with advice that fits it,
// and what is on disk now. Save_File leaves no part of a failed save behind,
// so the message can say that the file is as it was.

#include "core/filesave.h"

#include <QString>

// "<what> could not be saved: <name> could not be written." with the path,
// the reason and the advice, and whether the file on disk is as it was.
// `what` is the subject in the user's words: "The airfoil table".
QString Save_Failure_Text(const QString& what, const FileSaveResult& result);
