#ifndef RUNGUARD_H
#define RUNGUARD_H

#include <QString>
#include <QStringList>

// Keeps a second copy of the program from running under the same key. The
// running copy holds an advisory lock (flock) on a file named after the key:
// in the home folder's cache, and where no lock can be taken there (a
// read-only cache without the program's folder, a cache that is a file) in
// the user's runtime folder. The system lets go of the lock when the copy's
// process ends, however it ends (closed, killed, crashed, its home removed),
// so a copy that is gone never blocks a start and nothing is left behind to
// be cleaned up.
class RunGuard
{
public:
    explicit RunGuard(const QString& key);
    ~RunGuard();

    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Whether another copy holds the lock in any of the places (this one's
    // own does not count).
    bool isAnotherRunning();
    // Takes the lock in the first place where it can be taken: false only
    // when another copy holds it there or in a later place. When it can be
    // taken nowhere (problem() says why) the copy runs unguarded: a start
    // is never refused for want of a lock file.
    bool tryToRun();
    // Lets go of the lock; a later start runs.
    void release();

    // The lock files in the order they are tried.
    QStringList lockPaths() const { return places; }
    // The file whose lock this copy holds; empty while it holds none.
    QString lockPath() const { return held; }
    // Why no lock could be taken: each place with its reason; empty when a
    // lock was taken.
    QString problem() const { return failure; }

private:
    const QStringList places;
    QString held;
    int fd = -1;
    QString failure;
};

// 40-character lower-case hexadecimal SHA-1 of the UTF-8 bytes of key + salt.
QString generateKeyHash(const QString& key, const QString& salt);

// The program's key made the key of this user and home folder: a copy that
// another user (or the same user with another home) starts is no second
// copy.
QString userInstanceKey(const QString& key);

// The lock file of a key: in the home folder's cache, named after the key
// and the machine, so each home (and each machine sharing a home over the
// network) has its own.
QString Run_Lock_Path(const QString& key);

// The lock file of a key where the cache takes none: in the user's runtime
// folder (XDG_RUNTIME_DIR), else in the temporary folder, named after the
// program, the machine and the key, so that another home (whose key
// differs) still gets a copy of its own.
QString Runtime_Lock_Path(const QString& key);

#endif
