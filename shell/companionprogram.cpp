#include "shell/companionprogram.h"

#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

QString Run_Companion_Program(const QString& path, const QString& dir)
{
    const QFileInfo program(path);
    if (!program.exists())
        return QStringLiteral("There is no such file.");
    if (!program.isExecutable())
        return QStringLiteral("The file may not be run.");
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(dir);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return process.errorString() + '.';
    // Its end is seen through a descriptor of the process, which is no child
    // of this one. One that ended already is not waited for.
    const int ended = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (ended < 0)
        return {};
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    {
        QEventLoop waiting;
        QSocketNotifier notifier(ended, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &waiting, &QEventLoop::quit);
        // Ends at once when this program is ending already.
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QGuiApplication::restoreOverrideCursor();
    ::close(ended);
    return {};
}
