#pragma once

// How computations tell the user something: a message with one OK button,
// shown through the installed user interaction (core/userinteraction.h).

#include <QString>

void Notify_User(const QString& text);
// The same under a title that says what the message is about ("Open").
void Notify_User(const QString& title, const QString& text);
