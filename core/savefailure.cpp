/*
 * Builds the text a user sees when a save fails, using a FileSaveResult: the file's name and
 * native path, the result's reason and advice, then a closing sentence on what is left on disk.
 * Save_Failure_Text is for one file. Project_Save_Failure_Text is for a project's set of files and
 * checks for read-only files first.
 */
#include "core/savefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString Save_Failure_Text(const QString& what, const FileSaveResult& result)
{
    QString text = QStringLiteral("%1 could not be saved: %2 could not be written.\n%3\n\n%4. %5")
                       .arg(what, QFileInfo(result.path).fileName(), QDir::toNativeSeparators(result.path),
                            result.reason(), result.advice());
    // A partial restore is reported ahead of fileWasThere, even when a file of that name existed.
    if (!result.notRestored.isEmpty())
        text += QStringLiteral("\n\nNot every old file could be put back: %1.").arg(result.notRestored);
    else if (result.fileWasThere)
        text += QStringLiteral("\n\nNothing was written: a file of that name is as it was.");
    else
        text += QStringLiteral("\n\nNothing was written, and no file of that name was made.");
    return text;
}

QString Project_Save_Failure_Text(const ProjectSaveWords& words, const FileSaveResult& result)
{
    // A non-empty readOnly list returns here, so result.path, reason and advice go unused.
    if (!result.readOnly.isEmpty()) {
        // With one file, the sentence reads "is" and names it again; with two or more, it reads
        // "are" and "them".
        const bool one = result.readOnly.size() == 1;
        const QString names = File_Names_Text(result.readOnly);
        QStringList paths;
        for (const QString& p : result.readOnly)
            paths << QDir::toNativeSeparators(p);
        return QStringLiteral("%1: %2 %3 read-only.\n%4\n\nA read-only file is kept as it is, and the files of a "
                              "project are written together, so nothing was written: every file on disk is as it "
                              "was.\n\n%5, or make %6 writable (chmod u+w) and %7.")
            .arg(words.notDone, names, one ? QStringLiteral("is") : QStringLiteral("are"),
                 paths.join(QLatin1Char('\n')), words.otherName, one ? names : QStringLiteral("them"), words.again);
    }
    QString text = QStringLiteral("%1: %2 could not be written.\n%3\n\n%4. %5")
                       .arg(words.notDone, QFileInfo(result.path).fileName(), QDir::toNativeSeparators(result.path),
                            result.reason(), result.advice());
    // Unlike the single-file text, this does not check fileWasThere.
    if (result.notRestored.isEmpty())
        text += QStringLiteral("\n\nEvery file on disk is as it was.");
    else
        text += QStringLiteral("\n\nNot every old file could be put back: %1.").arg(result.notRestored);
    return text;
}
