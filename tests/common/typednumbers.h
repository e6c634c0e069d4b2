#pragma once

// What a user types into the number fields of the editors, for their tables
// of typed texts: the texts no field takes, and what the user must be told
// when a field refuses one.

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/common/scripteduser.h"

// Texts that are no number of any design field: no number at all, or one no
// field's range holds (1e300, a row of 5000 nines).
inline QList<QPair<const char*, QString>> noFieldNumbers()
{
    return {
        {"nan", QStringLiteral("nan")},
        {"inf", QStringLiteral("inf")},
        {"-inf", QStringLiteral("-inf")},
        {"1e300", QStringLiteral("1e300")},
        {"5000 nines", QString(5000, QLatin1Char('9'))},
        {"empty", QString()},
        {"letters", QStringLiteral("abc")},
        {"two commas", QStringLiteral("0,1,2")},
    };
}

// Texts that end as no number of any design field, though the keys typed
// on the way form numbers many fields take ("1", "10", "100", "1e3", "12").
inline QList<QPair<const char*, QString>> numbersOnTheWay()
{
    return {
        {"100000", QStringLiteral("100000")},
        {"1e300", QStringLiteral("1e300")},
        {"12abc", QStringLiteral("12abc")},
    };
}

// Types the text into the field key by key, as a user does: the field's
// text is selected first, so the first key replaces it.
inline void typeKeyByKey(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Keeps a field's editing going while another program's window takes the
// keyboard. The suite's programs share one X display, and a window another
// test shows takes the keyboard from this one: the field would end its
// editing halfway through the text, as it does when the user leaves the
// window, which a user typing in one window never does.
class KeepsEditingWhileTyping : public QObject
{
public:
    explicit KeepsEditingWhileTyping(QWidget* field) : field(field) { field->installEventFilter(this); }
    ~KeepsEditingWhileTyping() override { field->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    }

private:
    QWidget* field;
};

// Types the text key by key as a user does, the event loop turning after
// every key: what a key sets off (a timer, a window raised) happens before
// the next key comes, as it does for a user. The field's text is selected
// first where it has one.
inline void typeKeyByKeyTurning(QWidget* field, const QString& text)
{
    const KeepsEditingWhileTyping typing(field);
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClick(field, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// Adds those texts as rows of a table whose first three columns are
// (QString text, bool taken, double value).
inline void addNoFieldNumberRows()
{
    for (const auto& [name, text] : noFieldNumbers())
        QTest::newRow(name) << text << false << 0.0;
}

// Empty when the user was told exactly once that `typed` is no value of
// the field: the message names the range as `range` writes it, quotes the
// text (its start and its length, when long) and the value kept; otherwise
// what is wrong.
inline QString refusalProblem(const ScriptedUser& user, const QString& range, const QString& typed,
                              const QString& kept)
{
    if (user.texts.size() != 1)
        return QStringLiteral("%1 messages: %2").arg(user.texts.size()).arg(user.texts.join(QLatin1String(" | ")));
    const QString text = user.texts.first();
    const QString t = typed.trimmed();
    const QString quoted = t.isEmpty()      ? QStringLiteral("empty")
                         : t.size() > 40    ? QStringLiteral("(%1 characters)").arg(t.size())
                                            : QLatin1Char('"') + t + QLatin1Char('"');
    QStringList missing;
    for (const QString& part : {range, quoted, QStringLiteral("keeps ") + kept.trimmed()})
        if (!text.contains(part))
            missing << part;
    if (text.size() > 400)
        missing << QStringLiteral("a message of readable size");
    return missing.isEmpty() ? QString() : QStringLiteral("\"%1\" lacks %2").arg(text, missing.join(QLatin1String(", ")));
}
