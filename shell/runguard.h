#ifndef RUNGUARD_H
#define RUNGUARD_H

#include <QString>

// Keeps a second copy of the program from running under the same key. The
// running copy holds an advisory lock (flock) on a file named after the key
// in the home folder. The system lets go of the lock when the copy's process
// ends, however it ends (closed, killed, crashed, its home removed), so a
// copy that is gone never blocks a start and nothing is left behind to be
// cleaned up.
class RunGuard
{
public:
    explicit RunGuard(const QString& key);
    ~RunGuard();

    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Whether another copy holds the lock (this one's own does not count).
    bool isAnotherRunning();
    // Takes the lock: false only when another copy holds it. When the lock
    // file cannot be made or locked at all (problem() says why) the copy
    // runs unguarded: a start is never refused for want of a lock file.
    bool tryToRun();
    // Lets go of the lock; a later start runs.
    void release();

    // The lock file, and why it could not be locked (empty when it was).
    QString lockPath() const { return path; }
    QString problem() const { return failure; }

private:
    const QString path;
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

#endif
