#include "widgets/screenroom.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Follows the show events of one window.
class ScreenKeeper : public QObject
{
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window || event->type() != QEvent::Show || event->spontaneous())
            return false;
        // The first time the window opens at the size its form or its
        // program gives it; from then on it comes back as it was left.
        // Seen before the window's own show handling, so a dialog that
        // places itself over its parent does so at the size it opens at.
        if (shownBefore)
            Bring_Inside_Screen(window);
        shownBefore = true;
        return false;
    }

private:
    QWidget* window;
    bool shownBefore = false;
};

// Where `from` of length `length` starts when it has to lie within
// [low, high); a part longer than the range keeps its start at `low`.
int keptWithin(int from, int length, int low, int high)
{
    return std::max(low, std::min(from, high - length));
}

} // namespace

QRect Screen_Room(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins Window_Frame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins drawn(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
    // Before the first show Qt knows no frame; one that has no title bar
    // (a frameless window aside) is not the one the window will have either.
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return drawn;
    return QMargins(drawn.left(), std::max(drawn.top(), kTitleBarRoom - drawn.bottom()), drawn.right(),
                    drawn.bottom());
}

QSize Largest_Window_Size(const QWidget* window)
{
    const QRect room = Screen_Room(window);
    if (room.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return room.marginsRemoved(Window_Frame(window)).size();
}

void Bring_Inside_Screen(QWidget* window)
{
    if (!window->isWindow())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect room = Screen_Room(window);
    if (room.isEmpty())
        return;
    const QSize size = window->size().boundedTo(Largest_Window_Size(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // A window nobody placed is placed by Qt (a dialog over its parent) or
    // by the window manager, inside the screen.
    if (!window->testAttribute(Qt::WA_Moved))
        return;
    const QMargins frame = Window_Frame(window);
    const QSize outer = size.grownBy(frame);
    const QPoint at = window->pos();
    const QPoint inside(keptWithin(at.x(), outer.width(), room.left(), room.right() + 1),
                        keptWithin(at.y(), outer.height(), room.top(), room.bottom() + 1));
    if (inside != at)
        window->move(inside);
}

void Keep_Inside_Screen(QWidget* window)
{
    new ScreenKeeper(window);
}

void Show_Maximized_In_Screen(QWidget* window)
{
    const QRect room = Screen_Room(window);
    if (!room.isEmpty())
        window->setGeometry(room.marginsRemoved(Window_Frame(window)));
    window->showMaximized();
}
