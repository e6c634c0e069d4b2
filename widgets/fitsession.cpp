#include "widgets/fitsession.h"

#include <QEvent>
#include <QShowEvent>
#include <QWidget>

#include <utility>

FitSession::FitSession(QWidget* v, std::function<bool()> f) : view(v), fit(std::move(f))
{
    if (view)
        view->installEventFilter(this);
}

FitSession::FitSession(std::function<bool()> f) : fit(std::move(f)) {}

bool FitSession::fitNow()
{
    if (!fit || !fit())
        return false;
    owed = false;
    following = true;
    return true;
}

void FitSession::shown(const QWidget*, const QShowEvent* event)
{
    // A window restored from the task bar keeps its view. A tab shown again
    // takes the size its window got meanwhile, unless the user moved it.
    if (event && event->spontaneous())
        return;
    if (owed || following)
        fitNow();
}

void FitSession::hidden(const QWidget* v)
{
    // A tab page hidden behind another, or a window sent to the task bar,
    // leaves its window shown: the session goes on.
    if (v && !v->window()->isVisible())
        owed = true;
}

bool FitSession::resized(const QWidget* v)
{
    if (!v || !v->isVisible())
        return false;
    return (owed || following) && fitNow();
}

void FitSession::drawingReady(const QWidget* v)
{
    if (v && v->isVisible() && (owed || following))
        fitNow();
}

void FitSession::drawingReady()
{
    drawingReady(view);
}

bool FitSession::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view) {
        switch (event->type()) {
        case QEvent::Show: shown(view, static_cast<QShowEvent*>(event)); break;
        case QEvent::Hide: hidden(view); break;
        case QEvent::Resize: resized(view); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
