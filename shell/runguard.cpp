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

QString Run_Lock_Path(const QString& key)
{
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    return QDir::homePath() + QStringLiteral("/.cache/wingloft/") + host + QLatin1Char('-')
           + generateKeyHash(key, QStringLiteral("_runLock")) + QStringLiteral(".lock");
}

RunGuard::RunGuard(const QString& key) : path(Run_Lock_Path(key)) {}

RunGuard::~RunGuard()
{
    release();
}

bool RunGuard::isAnotherRunning()
{
    if (fd >= 0)
        return false;
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (probe < 0)
        return false;   // no lock file: no copy has run in this home yet
    const bool held = lockFile(probe, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(probe);     // and with it the probe's own lock
    return held;
}

bool RunGuard::tryToRun()
{
    if (fd >= 0)
        return true;
    failure.clear();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("its folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return true;
    }
    // Not handed on to the programs this one starts: a companion still open
    // when this copy ends must not keep the lock.
    int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file there already that may not be written (a read-only cache
    // folder, a read-only disk) still takes the lock: flock needs no write
    // permission, and without it both copies would run.
    if (file < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        failure = systemReason(errno);
        return true;
    }
    if (lockFile(file, LOCK_EX | LOCK_NB) == 0) {
        fd = file;
        return true;
    }
    const int error = errno;
    ::close(file);
    if (error == EWOULDBLOCK)
        return false;
    failure = systemReason(error);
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
}
