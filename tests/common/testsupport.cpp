// Compiled into every test program. At the creation of the application
// object it installs
// - a scripted user that answers like a user who cancels, so that nothing in
//   a test ever opens a real message box or file dialog (tests that need
//   answers install their own ScriptedUser on top of it);
// - with a GUI application, a watchdog: a modal window that blocks the test
//   (shown while an event loop runs inside the test, as a dialog's exec()
//   does) is named, with its class and title, once a minute while it stays.
//   It fails nothing, since a solver's progress window rightly stays while
//   the solver works, however long a busy machine takes; a dialog nobody
//   answers is a hang that the test runner's time-out ends, and the log then
//   says which dialog it was. A dialog the test only shows, and works on, is
//   not watched;
// - the system's software GL driver held in memory until the process ends.
//   Qt unloads it when the last GL context goes, and LeakSanitizer then
//   cannot name the driver in its report of the driver's own leaks, so the
//   suppressions (tests/lsan.supp) could not match them.
// Before the application object, a program that opens its windows on an X
// display (the one Xvfb the whole suite shares) waits until that display
// takes a connection of its own, and holds it until the process ends. An X
// server resets when its last client leaves, and drops a client whose
// connection it is still setting up: a test starting as another ends would
// find no display, and Qt ends a program without one by abort(). A
// connection dropped so is made again while the server still listens (the
// wait is named once a minute, as every wait of the tests is); held, it
// keeps the display from resetting under the test and the programs it
// starts.

#include "tests/common/scripteduser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include "tests/common/statewait.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The outermost object above the focus: the dialog widget itself, whose
// class name says what kind of dialog it is.
QObject* dialogObject(QWindow* window)
{
    QObject* focus = QGuiApplication::focusObject();
    QObject* top = nullptr;
    for (QObject* o = focus; o; o = o->parent())
        top = o;
    return top ? top : window;
}

class DialogWatchdog : public QObject
{
public:
    DialogWatchdog() : QObject(qApp)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { check(); });
        timer->start(250);
    }

private:
    void check()
    {
        QWindow* modal = QGuiApplication::modalWindow();
        // Test functions run outside any event loop; a blocking dialog runs
        // one of its own.
        if (!modal || !modal->isVisible() || QThread::currentThread()->loopLevel() < 1) {
            watched = nullptr;
            return;
        }
        if (modal != watched) {
            watched = modal;
            nextNotice.setRemainingTime(60000);
            return;
        }
        if (!nextNotice.hasExpired())
            return;
        QObject* dialog = dialogObject(modal);
        qWarning("a dialog blocks the test and nobody has answered it yet: %s \"%s\"",
                 dialog->metaObject()->className(), qPrintable(modal->title()));
        nextNotice.setRemainingTime(60000);
    }

    QPointer<QWindow> watched;
    QDeadlineTimer nextNotice;
};

void keepGlDriverLoaded()
{
    for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        const QByteArray path = QByteArray("/usr/lib/x86_64-linux-gnu/dri/") + driver;
        dlopen(path.constData(), RTLD_LAZY | RTLD_NODELETE);
    }
}

void installTestSupport()
{
    static ScriptedUser cancellingUser;
    keepGlDriverLoaded();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        new DialogWatchdog;
}

// Whether an X server listens on the display of this machine that
// `display` names (":99", ":99.0", "unix:99"): its socket takes a
// connection. False for a display elsewhere, which is not waited for.
bool localServerListens(const char* display)
{
    const char* number = std::strncmp(display, "unix:", 5) == 0 ? display + 5 : display[0] == ':' ? display + 1 : nullptr;
    if (!number || !*number)
        return false;
    const std::string socketPath = "/tmp/.X11-unix/X" + std::string(number, std::strcspn(number, "."));
    // The server's socket in the file system, and in the abstract namespace.
    for (bool abstract : {false, true}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), socketPath.c_str(), socketPath.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + socketPath.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
        ::close(fd);
        if (taken)
            return true;
    }
    return false;
}

// The X display this program opens its windows on, connected to and held
// (see above); nothing where the platform is another or no display is set.
xcb_connection_t* holdDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(';').first().split(':').first().trimmed();
    const char* display = std::getenv("DISPLAY");
    if ((!platform.isEmpty() && platform != "xcb") || !display || !*display)
        return nullptr;
    statewait::LongWaitNotice notice("the X display to take a connection", __FILE__, __LINE__);
    while (true) {
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(connection) == 0)
            return connection;
        xcb_disconnect(connection);
        // No server there: Qt says so itself.
        if (!localServerListens(display))
            return nullptr;
        notice.tick();
        QThread::msleep(10);
    }
}

class HeldDisplay
{
public:
    HeldDisplay() : connection(holdDisplay()) {}
    ~HeldDisplay()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

private:
    xcb_connection_t* connection;
};

// Let go after main, once the application and its windows are gone.
const HeldDisplay heldDisplay;

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTestSupport)
