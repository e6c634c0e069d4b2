#pragma once

// A window shown at its form's size and then at the size a maximized window
// takes on the test display (1600 x 1000): where its parts stand at each
// size. A laid-out window keeps every part inside itself and none over
// another, and its views and tables take the room a larger window gives,
// instead of keeping their place in its corner.
//   WL_SHOTS=DIR saves a picture of the window at both sizes, NAME.png and
//   NAME-max.png, to be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "tests/common/statewait.h"

namespace windowgrowth {

inline const QSize kMaximized(1600, 1000);

// Each part's rectangle in the window's coordinates.
inline QList<QRect> placesOf(const QWidget* window, const QList<QWidget*>& parts)
{
    QList<QRect> places;
    for (const QWidget* p : parts)
        places << QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return places;
}

// "" when every part lies inside the window and none over another; else
// what is wrong, by the parts' object names.
inline QString laidOutProblem(const QWidget* window, const QList<QWidget*>& parts)
{
    const QList<QRect> places = placesOf(window, parts);
    for (int i = 0; i < parts.size(); ++i) {
        if (!window->rect().contains(places[i]))
            return parts[i]->objectName() + " leaves the window";
        for (int j = i + 1; j < parts.size(); ++j)
            if (places[i].intersects(places[j]))
                return parts[i]->objectName() + " lies over " + parts[j]->objectName();
    }
    return QString();
}

inline void saveShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("WL_SHOTS");
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Shows the window at `size` (or at the least size its layout allows),
// once it is on the screen and laid out.
inline void showAt(QWidget* window, QSize size)
{
    window->resize(size);
    if (!window->isVisible())
        window->show();
    WAIT_FOR_EXPOSED(window);
    const QSize expected = size.expandedTo(window->minimumSize());
    WAIT_FOR_EQUAL(window->size(), expected);
    QCoreApplication::processEvents();
}

} // namespace windowgrowth
