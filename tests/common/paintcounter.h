#pragma once

// Counts the paints of the widgets it watches (installed as their event
// filter), so that a test can tell a save made before any drawing from one
// made after.

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
