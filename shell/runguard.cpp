#include "shell/runguard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// flock, tried again when a signal came in between.
int lockFile(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

QString generateKeyHash(const QString& key, const QString& salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString userInstanceKey(const QString& key)
{
    return key + QStringLiteral(" uid %1 home %2").arg(::getuid()).arg(QDir::homePath());
}

namespace {

// The machine's name as a file name takes it.
QString hostPart()
{
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    return host;
}

QString lockName(const QString& key)
{
    return hostPart() + QLatin1Char('-') + generateKeyHash(key, QStringLiteral("_runLock")) + QStringLiteral(".lock");
}

// A lock file of another user's (one laid in the shared temporary folder
// under this user's name) is not this user's lock: neither taken nor
// believed.
bool ownFile(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

enum class Lock { Taken, Held, Failed };

// Takes the lock on path: its descriptor in *fd when taken; the reason in
// *why when it could not be tried.
Lock lockAt(const QString& path, bool makeFolder, int* fd, QString* why)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (makeFolder && !QDir().mkpath(folder)) {
        *why = QStringLiteral("its folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return Lock::Failed;
    }
    const QByteArray name = QFile::encodeName(path);
    // Not handed on to the programs this one starts: a companion still open
    // when this copy ends must not keep the lock.
    int file = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file there already that may not be written (a read-only cache
    // folder, a read-only disk) still takes the lock: flock needs no write
    // permission, and without it both copies would run.
    if (file < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        file = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) {
        *why = systemReason(errno);
        return Lock::Failed;
    }
    if (!ownFile(file)) {
        ::close(file);
        *why = QStringLiteral("the file is not this user's");
        return Lock::Failed;
    }
    if (lockFile(file, LOCK_EX | LOCK_NB) == 0) {
        *fd = file;
        return Lock::Taken;
    }
    const int error = errno;
    ::close(file);
    if (error == EWOULDBLOCK)
        return Lock::Held;
    *why = systemReason(error);
    return Lock::Failed;
}

// Whether another process holds the lock on path; no file is made.
bool heldAt(const QString& path)
{
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (probe < 0)
        return false;   // no lock file: no copy has locked there
    const bool held = ownFile(probe) && lockFile(probe, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(probe);     // and with it the probe's own lock
    return held;
}

} // namespace

QString Run_Lock_Path(const QString& key)
{
    return QDir::homePath() + QStringLiteral("/.cache/wingloft/") + lockName(key);
}

QString Runtime_Lock_Path(const QString& key)
{
    // The runtime folder is the user's own and lives as long as the
    // session; the temporary folder is there on every system.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = runtime;
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) {
        folder = QDir::tempPath();
        // (empty for a TMPDIR that is not there: the lock is then tried
        // there, and the reason it fails names it)
        if (folder.isEmpty())
            folder = qEnvironmentVariable("TMPDIR");
    }
    return QDir(folder).filePath(QStringLiteral("wingloft-") + lockName(key));
}

RunGuard::RunGuard(const QString& key) : places{Run_Lock_Path(key), Runtime_Lock_Path(key)} {}

RunGuard::~RunGuard()
{
    release();
}

bool RunGuard::isAnotherRunning()
{
    if (fd >= 0)
        return false;
    for (const QString& place : places)
        if (heldAt(place))
            return true;
    return false;
}

bool RunGuard::tryToRun()
{
    if (fd >= 0)
        return true;
    failure.clear();
    QStringList reasons;
    for (int k = 0; k < places.size(); ++k) {
        QString why;
        // Only the cache's folder is made: the runtime and the temporary
        // folder are the system's.
        const Lock lock = lockAt(places[k], k == 0, &fd, &why);
        if (lock == Lock::Held)
            return false;
        if (lock == Lock::Failed) {
            reasons << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(places[k]), why);
            continue;
        }
        held = places[k];
        // A copy that started while this place could not be locked holds a
        // later one.
        for (int later = k + 1; later < places.size(); ++later)
            if (heldAt(places[later])) {
                release();
                return false;
            }
        return true;
    }
    failure = reasons.join(QStringLiteral(", nor "));
    return true;
}

void RunGuard::release()
{
    if (fd < 0)
        return;
    // Closing lets go as the end of the process does. The file stays:
    // removing it could take it from under a start that has just opened it,
    // and two copies would lock two files.
    ::close(fd);
    fd = -1;
    held.clear();
}
