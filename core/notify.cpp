/*
 * Shows each message as a warning through User(), with an empty title unless one is given.
 */
#include "core/notify.h"

#include "core/userinteraction.h"

void Notify_User(const QString& text)
{
    User().warning(QString(), text);
}

void Notify_User(const QString& title, const QString& text)
{
    User().warning(title, text);
}
