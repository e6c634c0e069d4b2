#pragma once

// The wait cursor as the user sees it over a piece of work. Started just
// before the click or the key that starts the work, the log notes every
// paint of a widget, and whatever else a test notes (a 3-D view's frame,
// the work under way), with whether the wait cursor stood then. A wait is
// signed when the cursor stands from the click's own handling (the work
// under way, the event loop's first turn after it) without a break until
// the windows show the work done.
//
// The waits behave as the programs' windows show them (ProgramWaits: the
// cursor stands until the windows have drawn what the work changed,
// widgets/widgetinteraction.h), not as a scripted user's, whose cursor goes
// with the work.

#include "tests/common/scripteduser.h"
#include "widgets/widgetinteraction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// A scripted user whose waits (UserWait) the program's windows show.
struct ProgramWaits : ScriptedUser {
    WidgetInteraction windows;
    void waitBegins() override
    {
        ++waitsShown;
        ++waitsStanding;
        windows.waitBegins();
    }
    void waitEnds() override
    {
        --waitsStanding;
        windows.waitEnds();
    }
};

inline bool Wait_Cursor_Shown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

class WaitCursorLog : public QObject
{
public:
    struct Seen {
        QString what;
        bool waiting;
        bool done; // shows the work done
        bool work; // a sight of the work under way
    };
    QList<Seen> seen;
    // Whether the paint of this widget shows the work done (none: no paint
    // does; the test notes it).
    std::function<bool(const QWidget* painted)> shows;

    ~WaitCursorLog() override { stop(); }

    void start()
    {
        seen.clear();
        QCoreApplication::instance()->installEventFilter(this);
    }
    void stop() { QCoreApplication::instance()->removeEventFilter(this); }

    // A sight of the work: done, or under way.
    void note(const QString& what, bool done) { seen.append({what, Wait_Cursor_Shown(), done, false}); }
    void noteWork(const QString& what) { seen.append({what, Wait_Cursor_Shown(), false, true}); }
    // The event loop's first turn from now (called in the click's own
    // handling, as a file is chosen): the work is under way or done.
    void noteNextTurn(const QString& what)
    {
        QTimer::singleShot(0, this, [this, what] { noteWork(what); });
    }

    // The work shows.
    bool done() const
    {
        for (const Seen& s : seen)
            if (s.done)
                return true;
        return false;
    }

    // Empty when the wait was signed: every sight of the work under way and
    // of the work done, and everything drawn from the wait cursor's first
    // sight to the work done, came under the wait cursor. (What the click
    // draws of itself before its handling begins the wait, a button going
    // down, comes under the arrow.) Else what the user saw under the arrow.
    QString fault() const
    {
        QStringList arrow;
        bool waitSeen = false, shown = false;
        for (const Seen& s : seen) {
            waitSeen = waitSeen || s.waiting;
            if (!s.waiting && (waitSeen || s.work || s.done))
                arrow << s.what + (s.done ? " (the work done)" : "");
            if ((shown = s.done))
                break;
        }
        if (!shown)
            return "the work was not seen done";
        return arrow.isEmpty() ? QString() : "under the arrow: " + arrow.join(", ");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            note(QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName() + " drawn",
                 shows && shows(widget));
        }
        return false;
    }
};
