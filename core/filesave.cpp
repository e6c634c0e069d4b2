#include "core/filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileSaveFault& fault()
{
    static FileSaveFault hook;
    return hook;
}

int injected(FileSaveStep step, const QString& path)
{
    return fault() ? fault()(step, path) : 0;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The longest name, in bytes, the folder at `dir` takes.
long folderNameMax(const QByteArray& dir)
{
    const long most = ::pathconf(dir.isEmpty() ? "." : dir.constData(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

// A name beside `path` that no file has yet, hidden from file choosers:
// ".NAME.new-1a2b3c4d". It only has to be unique, which the random part
// sees to, so the part taken from the file's name is cut short where the
// whole would be longer than the folder takes (or the path longer than the
// system takes): every name the folder takes can be saved.
QString sideName(const QString& path, const char* kind)
{
    const QFileInfo info(path);
    const QString dir = info.path();
    const QString tail = QLatin1Char('.') + QLatin1String(kind)
                       + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QByteArray nativeDir = native(dir);
    const qsizetype room = std::min<qsizetype>(folderNameMax(nativeDir), PATH_MAX - 1 - nativeDir.size() - 1)
                         - 1 - native(tail).size();
    QString part = info.fileName();
    while (!part.isEmpty() && native(part).size() > room) {
        // A character outside the basic plane is two QChars: both go.
        const qsizetype n = part.size();
        part.chop(n >= 2 && part.at(n - 1).isLowSurrogate() && part.at(n - 2).isHighSurrogate() ? 2 : 1);
    }
    return dir + QStringLiteral("/.") + part + tail;
}

FileWriter whole(const QByteArray& bytes)
{
    return [bytes](const FilePiece& put) { return put(bytes.constData(), bytes.size()); };
}

// Creates a new file beside `path` (permissions as the system gives a new
// file, or those of `mode` when given) and writes the content into it,
// flushed to the disk. Returns 0 or the error number; *created is the file's
// name once it exists.
int writeNew(const QString& path, const char* kind, const FileWriter& content, const mode_t* mode, QString* created)
{
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const QString name = sideName(path, kind);
        fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            *created = name;
        else if (errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int error = 0;
    if (mode && ::fchmod(fd, *mode & 07777) != 0)
        error = errno;
    auto put = [fd](const char* data, qsizetype left) {
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            if (n < 0) {
                if (errno != EINTR)
                    return errno;
                continue;
            }
            data += n;
            left -= n;
        }
        return 0;
    };
    if (!error)
        error = content(put);
    // Data the disk has not taken yet can still fail here: the rename must
    // not come before it is there.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

struct Entry {
    QString path;       // the file replaced (a link's target, not the link)
    bool hadOld = false;
    mode_t mode = 0;
    QString temporary;  // the new content, until it is renamed
    QString kept;       // the old content, until the save is done
    bool replaced = false;
};

// Keeps the old file under a second name: a hard link costs no space; a
// filesystem without links gets a copy.
int keepOld(Entry& e)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = sideName(e.path, "old");
        if (::link(native(e.path).constData(), native(name).constData()) == 0) {
            e.kept = name;
            return 0;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV && errno != ENOSYS)
            return errno;
        break;
    }
    QFile old(e.path);
    if (!old.open(QIODevice::ReadOnly))
        return EACCES;
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return EIO;
    return writeNew(e.path, "old", whole(bytes), &e.mode, &e.kept);
}

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(native(path).constData());
}

void syncFolder(const QString& path)
{
    const int fd = ::open(native(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void Set_File_Save_Fault(FileSaveFault hook)
{
    fault() = std::move(hook);
}

struct FileSet::Data {
    QList<Entry> entries;
    FileSaveResult failed; // the first failure; the set is then dropped
    bool done = false;     // committed, or dropped after a failure
};

FileSet::FileSet() : d(std::make_unique<Data>()) {}

FileSet::~FileSet()
{
    if (!d->done)
        drop();
}

bool FileSet::failed() const
{
    return !d->failed.ok();
}

void FileSet::drop()
{
    for (Entry& e : d->entries) {
        removeFile(e.temporary);
        removeFile(e.kept);
        e.temporary.clear();
        e.kept.clear();
    }
    d->done = true;
}

FileSaveResult FileSet::add(const QString& path, const FileWriter& write)
{
    if (d->done)
        return d->failed.ok() ? FileSaveResult{path, EINVAL, QString()} : d->failed;
    auto fail = [this](const QString& at, int code, bool wasThere, bool readOnly = false) {
        d->failed.path = at;
        d->failed.code = code;
        d->failed.fileWasThere = wasThere;
        d->failed.readOnly = readOnly ? QStringList{at} : QStringList();
        drop();
        return d->failed;
    };
    if (path.isEmpty())
        return fail(QString(), ENOENT, false);
    Entry e;
    e.path = Saved_File_Path(path);
    struct stat st {};
    if (::stat(native(e.path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(path, EISDIR, false);
        if (!(st.st_mode & S_IWUSR))
            return fail(path, EACCES, true, true);
        e.hadOld = true;
        e.mode = st.st_mode;
    } else if (errno != ENOENT) {
        // A name longer than the folder takes, a folder that may not be
        // searched: the rename would fail the same way, once the whole
        // content had been written for nothing.
        return fail(path, errno, false);
    }
    // The new content whole on the disk; nothing replaced yet.
    int code = injected(FileSaveStep::Write, e.path);
    if (!code)
        code = writeNew(e.path, "new", write, e.hadOld ? &e.mode : nullptr, &e.temporary);
    d->entries.append(e);
    if (code)
        return fail(e.path, code, e.hadOld);
    return FileSaveResult();
}

FileSaveResult FileSet::commit()
{
    if (d->done)
        return d->failed.ok() ? FileSaveResult{QString(), EINVAL, QString()} : d->failed;
    FileSaveResult result;
    QList<Entry>& entries = d->entries;
    auto fail = [&result](const Entry& e, int code) {
        result.path = e.path;
        result.code = code;
        result.fileWasThere = e.hadOld;
    };
    // The old files kept aside, still in place.
    for (Entry& e : entries) {
        if (!e.hadOld)
            continue;
        if (const int code = keepOld(e)) {
            fail(e, code);
            d->failed = result;
            drop();
            return result;
        }
    }
    // The new files take the old ones' places; a failure puts back those
    // already replaced, newest first.
    for (int k = 0; k < entries.size(); ++k) {
        Entry& e = entries[k];
        int code = injected(FileSaveStep::Replace, e.path);
        if (!code && ::rename(native(e.temporary).constData(), native(e.path).constData()) != 0)
            code = errno;
        if (!code) {
            e.replaced = true;
            e.temporary.clear();
            continue;
        }
        fail(e, code);
        // What could not be undone is told file by file, with where the old
        // content is, and the files that are as they were beside it: the
        // user has to put the set together by hand.
        QStringList stuck;
        for (int j = k - 1; j >= 0; --j) {
            Entry& done = entries[j];
            if (!done.replaced)
                continue;
            int undo = injected(FileSaveStep::Restore, done.path);
            if (!done.hadOld) {
                if (!undo && ::unlink(native(done.path).constData()) != 0)
                    undo = errno;
                if (undo) {
                    stuck << QStringLiteral("%1 holds the new content and could not be removed (%2); there was "
                                            "no such file before")
                                 .arg(done.path, File_Error_Reason(undo));
                } else {
                    done.replaced = false;
                }
                continue;
            }
            if (!undo && ::rename(native(done.kept).constData(), native(done.path).constData()) != 0)
                undo = errno;
            if (undo) {
                stuck << QStringLiteral("%1 holds the new content and could not be put back (%2); its old "
                                        "content is kept as %3")
                             .arg(done.path, File_Error_Reason(undo), done.kept);
                done.kept.clear(); // kept for the user, not removed below
            } else {
                done.kept.clear();
                done.replaced = false;
            }
        }
        if (!stuck.isEmpty()) {
            QStringList asBefore;
            for (const Entry& other : std::as_const(entries))
                if (!other.replaced)
                    asBefore << other.path;
            result.notRestored = stuck.join(QStringLiteral("; "));
            if (!asBefore.isEmpty())
                result.notRestored += QStringLiteral("; as they were: ") + asBefore.join(QStringLiteral(", "));
        }
        d->failed = result;
        drop();
        return result;
    }
    for (Entry& e : entries) {
        removeFile(e.kept);
        e.kept.clear();
        syncFolder(e.path);
    }
    d->done = true;
    return result;
}

namespace {

struct Source {
    QString path;
    FileWriter content;
};

FileSaveResult saveAll(const QList<Source>& files)
{
    // A read-only file refuses the save before any content is made; every
    // one of them is named.
    FileSaveResult refused;
    for (const Source& f : files)
        if (Is_Read_Only_File(f.path))
            refused.readOnly << f.path;
    if (!refused.readOnly.isEmpty()) {
        refused.path = refused.readOnly.first();
        refused.code = EACCES;
        refused.fileWasThere = true;
        return refused;
    }
    FileSet set;
    for (const Source& f : files) {
        const FileSaveResult written = set.add(f.path, f.content);
        if (!written.ok())
            return written;
    }
    return set.commit();
}

} // namespace

FileSaveResult Save_Files(const QList<FileContent>& files)
{
    QList<Source> sources;
    sources.reserve(files.size());
    for (const FileContent& f : files)
        sources.append({f.path, whole(f.bytes)});
    return saveAll(sources);
}

FileSaveResult Save_File(const QString& path, const QByteArray& bytes)
{
    return saveAll({{path, whole(bytes)}});
}

FileSaveResult Save_File(const QString& path, const FileWriter& write)
{
    return saveAll({{path, write}});
}

QString Saved_File_Path(const QString& path)
{
    // A link is followed: the file it points to gets the new content.
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return path;
}

bool Is_Read_Only_File(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(native(path).constData(), &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

int Make_Folder(const QString& path)
{
    if (path.isEmpty())
        return ENOENT;
    if (::mkdir(native(path).constData(), 0777) == 0)
        return 0;
    const int code = errno;
    struct stat st {};
    if (code == EEXIST && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    return code;
}

QString File_Names_Text(const QStringList& paths)
{
    QStringList names;
    for (const QString& p : paths)
        names << QFileInfo(p).fileName();
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString FileSaveResult::reason() const
{
    if (readOnly.size() == 1)
        return QStringLiteral("The file is read-only");
    if (!readOnly.isEmpty())
        return QStringLiteral("The files %1 are read-only").arg(File_Names_Text(readOnly));
    return File_Error_Reason(code);
}

QString FileSaveResult::advice() const
{
    if (readOnly.size() == 1)
        return QStringLiteral("To replace it, make it writable (chmod u+w) and try again.");
    if (!readOnly.isEmpty())
        return QStringLiteral("To replace them, make them writable (chmod u+w) and try again.");
    return File_Error_Advice(code, path);
}

QString File_Error_Reason(int code)
{
    if (code == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(code));
}

namespace {

// " (134 characters: ...)" when the name's bytes are not its characters.
QString bytesAreNotCharacters(const QString& name, qsizetype bytes)
{
    if (bytes == name.size())
        return QString();
    return QStringLiteral(" (%1 characters: a letter outside English takes two bytes or more)").arg(name.size());
}

// Which of the two causes of ENAMETOOLONG it was for this path: a name in
// it longer than its folder takes (the last one, the file's own, or a
// folder's), or the whole path longer than the system takes. Empty when
// neither shows (a link's target, say).
QString nameTooLongAdvice(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList names = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Each name is held to the limit of the folder it would be in; a folder
    // that is not there is on the disk of the nearest one above it that is.
    QString folder = QStringLiteral("/");
    long most = folderNameMax("/");
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString& name = names.at(k);
        const qsizetype bytes = native(name).size();
        if (bytes > most) {
            if (k == names.size() - 1)
                return QStringLiteral("The file's name has %1 bytes%2, and this folder takes names of at most %3 "
                                      "bytes: choose a shorter name.")
                    .arg(bytes)
                    .arg(bytesAreNotCharacters(name, bytes))
                    .arg(most);
            return QStringLiteral("One of the folders in the path has a name of %1 bytes%2, and a name there may "
                                  "have at most %3 bytes: choose another folder.")
                .arg(bytes)
                .arg(bytesAreNotCharacters(name, bytes))
                .arg(most);
        }
        folder += (k ? QStringLiteral("/") : QString()) + name;
        struct stat st {};
        if (::stat(native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            most = folderNameMax(native(folder));
    }
    const qsizetype bytes = native(absolute).size();
    if (bytes > PATH_MAX - 1)
        return QStringLiteral("The whole path has %1 bytes, more than the %2 bytes the system takes: choose a "
                              "folder nearer the top, or a shorter name.")
            .arg(bytes)
            .arg(PATH_MAX - 1);
    return QString();
}

} // namespace

QString File_Error_Advice(int code, const QString& path)
{
    if (code == ENAMETOOLONG && !path.isEmpty()) {
        if (const QString advice = nameTooLongAdvice(path); !advice.isEmpty())
            return advice;
    }
    switch (code) {
    case ENOSPC:
        return QStringLiteral("Free some space on that disk, or choose a folder on another disk.");
    case EDQUOT:
        return QStringLiteral("Your share of that disk is used up: free some of it, or choose a folder on "
                              "another disk.");
    case EACCES:
    case EPERM:
        return QStringLiteral("You may not write there: change the permissions of the folder or the file, or "
                              "choose a folder you may write in.");
    case EROFS:
        return QStringLiteral("That disk is mounted read-only: choose a folder on another disk.");
    case ENOENT:
        return QStringLiteral("The folder is not there (any more): make it again, or choose another folder.");
    case ENOTDIR:
        return QStringLiteral("A file stands where the path needs a folder: move it away, or choose another "
                              "folder.");
    case EEXIST:
        return QStringLiteral("A file of that name stands where the folder should be: move or rename it.");
    case EISDIR:
        return QStringLiteral("A folder stands where the file should be: move it away, or choose another name.");
    case EFBIG:
        return QStringLiteral("The file is larger than this system lets the program write: choose a folder on "
                              "another disk, or raise the file size limit.");
    case ENAMETOOLONG:
        return QStringLiteral("A name in the path is longer than its folder takes (255 bytes on most disks), or "
                              "the whole path is longer than the system takes (%1 bytes): choose a shorter name, "
                              "or a folder nearer the top if the path is that long.")
            .arg(PATH_MAX - 1);
    case EIO:
        return QStringLiteral("The disk reported a fault: check the disk and its connection.");
    default:
        return QStringLiteral("Check the folder and the disk, then try again.");
    }
}
