#include "core/savefailure.h"

#include <QDir>
#include <QFileInfo>

QString Save_Failure_Text(const QString& what, const FileSaveResult& result)
{
    QString text = QStringLiteral("%1 could not be saved: %2 could not be written.\n%3\n\n%4. %5")
                       .arg(what, QFileInfo(result.path).fileName(), QDir::toNativeSeparators(result.path),
                            result.reason(), result.advice());
    if (result.notRestored.isEmpty())
        text += QStringLiteral("\n\nNothing was written: a file of that name is as it was.");
    else
        text += QStringLiteral("\n\nNot every old file could be put back: %1.").arg(result.notRestored);
    return text;
}
