#pragma once

// A window on a laptop's screen. A test program made with SCREENFIT_MAIN
// opens its windows on a display of its own with one screen of 1280 x 720
// (or of the size in WL_SCREEN, "1600x1000", to look at the windows there;
// /usr/bin/Xvfb gives it), and asks
// of a window what a user of that screen needs: that it opens inside the
// screen with room for a title bar, that it can be made as small as the
// screen less a title bar, and that every button, field, slider and tab bar
// it shows lies on the screen, whole, or in a part that scrolls into sight.
//   WL_SHOTS=DIR saves a picture of each window checked, NAME.png, to be
//   looked at.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/statewait.h"
#include "widgets/screenroom.h"

namespace screenfit {

// What the window manager's title bar and a panel leave of a screen's
// height at least: a window's minimum fits 1280 x 680.
inline constexpr int kTitleBar = 40;

inline QSize screenSize()
{
    const QStringList wh = qEnvironmentVariable("WL_SCREEN").split('x');
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
        return QSize(wh[0].toInt(), wh[1].toInt());
    return QSize(1280, 720);
}

// A display of its own with one screen of `size`, for as long as it lives:
// an X server started before the application object, which then opens its
// windows there. No window manager runs on it, so a window opens at the size
// and place the program gives it, as it does where no window manager
// maximizes it.
class ScreenServer
{
public:
    ScreenServer() = default;
    ScreenServer(const ScreenServer&) = delete;
    ScreenServer& operator=(const ScreenServer&) = delete;
    ~ScreenServer()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // False when the server could not be started.
    bool start(QSize size)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24";
        pid = ::fork();
        if (pid == 0) {
            // The server goes with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
            }
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

private:
    pid_t pid = -1;
};

inline QRect room(const QWidget* window)
{
    return window->screen()->availableGeometry();
}

// "" when the window's size fits the screen; else what is wrong.
inline QString sizeProblem(const QWidget* window)
{
    const QRect r = room(window);
    QSize least = window->minimumSize();
    if (window->layout())
        least = least.expandedTo(window->layout()->totalMinimumSize());
    if (least.width() > r.width() || least.height() > r.height() - kTitleBar)
        return QStringLiteral("cannot be made smaller than %1 x %2").arg(least.width()).arg(least.height());
    const QRect frame = window->frameGeometry();
    if (!r.contains(frame))
        return QStringLiteral("opens at %1 x %2 + %3 + %4, outside the screen")
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.x())
            .arg(frame.y());
    // A maximized window opens at its normal size where no window manager
    // maximizes it, and takes that size when the user restores it.
    const bool maximized = window->windowState() & Qt::WindowMaximized;
    const QSize normal = maximized ? window->normalGeometry().size() : window->size();
    const int titleBar = window->windowFlags() & Qt::FramelessWindowHint ? 0 : kTitleBar;
    if (normal.height() > r.height() - titleBar || normal.width() > r.width())
        return QStringLiteral("%1 %2 x %3: no room for a title bar")
            .arg(maximized ? QStringLiteral("restored, stands") : QStringLiteral("opens"))
            .arg(normal.width())
            .arg(normal.height());
    return QString();
}

// What the user works with: buttons, fields, sliders, tab bars.
inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    // The text part of a spin box or a combo is the box itself.
    if (qobject_cast<const QLineEdit*>(w)
        && (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget())))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QSlider*>(w);
}

inline QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The part of the window that shows the control: the control itself, or,
// for one in a part that scrolls, that scrolling part. Null when the
// control lies in a scrolling part outside what the part can scroll to.
inline const QWidget* shownBy(const QWidget* control, const QWidget* window)
{
    const QWidget* shown = control;
    for (const QWidget* p = control->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(p);
        if (scroll && scroll->viewport()->isAncestorOf(control))
            shown = p;
    }
    return shown;
}

// "" when each control the window shows lies whole on the screen (or in a
// part that scrolls, which does); else the controls that do not.
inline QString controlProblems(const QWidget* window)
{
    const QRect screen = window->screen()->geometry();
    QStringList out;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (const QWidget* c : widgets) {
        if (c->window() != window || !c->isVisible() || !isControl(c))
            continue;
        const QWidget* shown = shownBy(c, window);
        const QRect whole = globalRect(shown);
        QRect seen = whole;
        for (const QWidget* p = shown->parentWidget(); p; p = p->parentWidget()) {
            seen &= globalRect(p);
            if (p == window)
                break;
        }
        if (seen != whole || !screen.contains(whole)) {
            QString name = c->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(c->metaObject()->className());
            const QAbstractButton* b = qobject_cast<const QAbstractButton*>(c);
            if (b && !b->text().isEmpty())
                name += " \"" + b->text() + "\"";
            if (shown != c)
                name += " (in " + shown->objectName() + ")";
            out << QStringLiteral("%1 at %2,%3 %4x%5 %6").arg(name).arg(whole.x()).arg(whole.y())
                       .arg(whole.width()).arg(whole.height())
                       .arg(seen != whole ? QStringLiteral("is cut") : QStringLiteral("lies off the screen"));
        }
    }
    return out.join("; ");
}

// With WL_SHOTS set: the window as it stands, NAME.png, and grown to its
// screen's room as a maximized window would be, NAME-max.png.
inline void saveShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("WL_SHOTS");
    if (dir.isEmpty())
        return;
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    const QSize shown = window->size();
    window->resize(window->screen()->availableGeometry().size().boundedTo(window->maximumSize()));
    QCoreApplication::processEvents();
    window->grab().save(QDir(dir).filePath(name + QStringLiteral("-max.png")));
    window->resize(shown);
    QCoreApplication::processEvents();
}

// The problems of the window as it stands, and on each page of each of its
// tab widgets in turn (a page can ask for more room than the first one);
// the pages shown before are shown again.
inline QStringList windowProblems(QWidget* window, const QString& name)
{
    QStringList out;
    auto check = [&](const QString& where) {
        QCoreApplication::processEvents();
        const QString size = sizeProblem(window);
        if (!size.isEmpty())
            out << where + ": " + size;
        const QString controls = controlProblems(window);
        if (!controls.isEmpty())
            out << where + ": " + controls;
    };
    check(name);
    saveShot(window, name);
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    for (QTabWidget* t : tabs) {
        if (t->window() != window || !t->isVisible())
            continue;
        const int shownPage = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == shownPage || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            const QString page = name + " / " + t->tabText(i).simplified();
            check(page);
            saveShot(window, QString(page).replace(QRegularExpression("[^A-Za-z0-9]+"), "_"));
        }
        t->setCurrentIndex(shownPage);
    }
    QCoreApplication::processEvents();
    return out;
}

// The two ways a companion program's main window opens: as the program
// opens it, and at its form's size, which it takes where nothing maximizes
// it and when the user restores it. Rows of the column "asProgram".
inline void addOpeningRows()
{
    QTest::addColumn<bool>("asProgram");
    QTest::newRow("as the program opens it") << true;
    QTest::newRow("at its form's size") << false;
}

// Shows the window as its row opens it, waits until it is on the screen and
// returns its problems, named after the program and the row.
inline QStringList openedWindowProblems(QWidget* window, bool asProgram, const QString& program)
{
    if (asProgram)
        Show_Maximized_In_Screen(window);
    else
        window->show();
    statewait::waitUntil([window] { return statewait::windowExposed(window); }, "the window on the screen",
                         __FILE__, __LINE__);
    return windowProblems(window, program + QLatin1Char(' ') + QTest::currentDataTag());
}

} // namespace screenfit

// A test program on the screen screenfit::screenSize() gives.
#define SCREENFIT_MAIN(TestObject)                                                                 \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        screenfit::ScreenServer screen;                                                            \
        if (!screen.start(screenfit::screenSize())) {                                              \
            std::fprintf(stderr, "the test's own X server (/usr/bin/Xvfb) did not start\n");      \
            return 1;                                                                              \
        }                                                                                          \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
