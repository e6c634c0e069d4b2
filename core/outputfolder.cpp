/*
 * Decides which project an output folder belongs to by reading a one-line stamp file in it, and
 * asks the user before a project writes into a folder stamped for another project or whose stamp
 * cannot be parsed. Output_Folder_Owner finds the stamp through Output_Folder_Stamp_Path, checks
 * its size and shape, and compares the path it names with the asking project through
 * Same_Project_File. Output_Folder_Agreed turns the resulting kind into an immediate yes or a
 * question to the user. Output_Folder_Stamp writes the form the parser accepts: an absolute path
 * in UTF-8 followed by a newline.
 */
#include "core/outputfolder.h"

#include "core/userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A path takes a few hundred bytes; a file far larger is no stamp of ours.
constexpr qint64 kStampLimit = 64 * 1024;

OutputFolderOwner unreadable(const QString& why)
{
    OutputFolderOwner owner;
    owner.kind = OutputFolderOwner::Unreadable;
    owner.problem = why;
    return owner;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// An empty path never matches anything, not even another empty path.
bool Same_Project_File(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a), second(b);
    // Cleaned absolute paths compare even when neither file exists, so "/p/./des3.prg" matches
    // "/p/des3.prg".
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    // The same file reached through a link or another spelling of its folder.
    const QString ca = first.canonicalFilePath(), cb = second.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so the emptiness test keeps two missing files
    // from matching as two empty strings.
    return !ca.isEmpty() && ca == cb;
}

QString Output_Folder_Stamp_Path(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral(".wingloft-project"));
}

QByteArray Output_Folder_Stamp(const QString& project)
{
    return QFileInfo(project).absoluteFilePath().toUtf8() + '\n';
}

OutputFolderOwner Output_Folder_Owner(const QString& dir, const QString& project)
{
    const QString path = Output_Folder_Stamp_Path(dir);
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink makes a broken link
    // count as a stamp; opening it then fails, and the folder is reported as Unreadable.
    if (!info.exists() && !info.isSymLink())
        return OutputFolderOwner();
    if (info.isDir())
        return unreadable(QStringLiteral("a folder stands where the mark should be"));
    // The size is checked before anything is read, so a huge file is rejected without loading it.
    if (info.size() > kStampLimit)
        return unreadable(QStringLiteral("it is far larger than a project's path"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    // Reading one byte past the limit bounds the read even if the file grew after the size check.
    const QByteArray bytes = file.read(kStampLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    // One line, the path of a project: anything else was not written here.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // Only one trailing newline is dropped: "a\n\n" leaves "a\n", which the embedded-newline test
    // below rejects.
    const QString named = text.chopped(text.endsWith(QLatin1Char('\n')) ? 1 : 0);
    if (utf8.hasError() || !text.endsWith(QLatin1Char('\n')) || named.isEmpty() || named.contains(QLatin1Char('\n'))
        || named.contains(QChar(0)) || QDir::isRelativePath(named))
        return unreadable(QStringLiteral("it does not hold the path of a project"));
    OutputFolderOwner owner;
    owner.project = named;
    owner.kind = Same_Project_File(named, project) ? OutputFolderOwner::ThisProject : OutputFolderOwner::OtherProject;
    return owner;
}

bool Output_Folder_Agreed(const QString& dir, const QString& project, const QString& what)
{
    // Without a project or a folder there is nothing to compare, so the write goes ahead without
    // asking.
    if (project.isEmpty() || dir.isEmpty())
        return true;
    const OutputFolderOwner owner = Output_Folder_Owner(dir, project);
    const QString ending = QStringLiteral("The project open,\n%1\nwrites its %2 into the same folder (the folder "
                                          "is named after the part of the file name before the first \".\") and "
                                          "would replace the files of the same names there.\n\nOK writes them and "
                                          "marks the folder as this project's; Cancel writes nothing.")
                               .arg(native(project), what);
    switch (owner.kind) {
    case OutputFolderOwner::Unstamped:
    case OutputFolderOwner::ThisProject:
        return true;
    case OutputFolderOwner::OtherProject: {
        // The stamp may name a project file that has since been moved or deleted; the message says
        // so.
        const QString gone = QFileInfo::exists(owner.project)
                                 ? QString()
                                 : QStringLiteral(" (no file of that name is there any more)");
        return User().question(QStringLiteral("Write into the output folder of another project?"),
                               QStringLiteral("The output folder\n%1\nholds the files of the project\n%2%3\n\n")
                                       .arg(native(dir), native(owner.project), gone)
                                   + ending);
    }
    case OutputFolderOwner::Unreadable:
        return User().question(QStringLiteral("Write into an output folder that may be another project's?"),
                               QStringLiteral("The output folder\n%1\nis marked with the project it belongs to, "
                                              "but the mark\n%2\ncannot be read: %3.\n\n")
                                       .arg(native(dir), native(Output_Folder_Stamp_Path(dir)), owner.problem)
                                   + ending);
    }
    // Reached only when kind holds a value outside the enumeration.
    return true;
}
