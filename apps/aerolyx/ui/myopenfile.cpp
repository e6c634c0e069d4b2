/*
 * Asks the user for a text or project file to open in a given directory through the shared
 * interaction layer, or for a project file to save through Choose_Save_File.
 */
#include "apps/aerolyx/ui/myopenfile.h"

#include "core/userinteraction.h"

namespace aerolyx {

QString myOpenFile::DialogReadFromTextFile(const QString& dir)
{
    return User().openFileName(QStringLiteral("Open File in work directory"), dir, tr("Files (*.txt)"));
}

QString myOpenFile::DialogReadFromFile(const QString& dir)
{
    return User().openFileName(QStringLiteral("Open File in work directory"), dir, tr("Files (*.prg)"));
}

QString myOpenFile::DialogWriteToFile()
{
    // The save dialog gets no starting directory and adds the ".prg" ending.
    return Choose_Save_File(QStringLiteral("Save File"), QString(), tr("Files (*.prg)"), ".prg");
}

} // namespace aerolyx
