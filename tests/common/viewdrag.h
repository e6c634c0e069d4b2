#pragma once

// A drag with the left mouse button across a view, as a user makes it: a
// press, four moves and a release, sent straight to the view's viewport, so
// that no window needs the pointer.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

inline void dragInViewport(QWidget* viewport, QPoint from, QPoint to)
{
    auto send = [viewport](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, QPointF(p), viewport->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
