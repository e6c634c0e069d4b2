#pragma once

// What is being typed in a field of an editor when its edit is dropped
// (Cancel, Escape, the window's close button, the program closing it) goes
// with the edit: it is not stored, not checked, nothing it would set off is
// computed, and the user is told nothing about it. A field takes its text in
// as it loses the keyboard focus (a table cell through its delegate), and
// two ways of dropping the edit would take the focus from it before the
// session that drops the edit (widgets/editsession.h,
// widgets/draftsession.h) hears of it:
//
//   - a click on Cancel, as the button goes down: the buttons that drop
//     the edit take the focus from Tab only (Set_Drop_Button), so that the
//     field keeps it through the click;
//   - hiding the dialog, which takes the focus from its field before the
//     dialog's hide event reaches the session: while an edit is open, a
//     field that loses the focus to its dialog's hide drops its text
//     (TypingDrop). Keeping an edit ends its session before the dialog
//     hides, so a hide with the session still open always drops.
//
// Escape in a table cell being typed in is the cell's own, as in every
// table: it drops that typing, the cell showing its value again, and the
// next Escape drops the edit.

#include <QObject>

class QAbstractButton;
class QWidget;

// Drops what is being typed in the dialog: a table cell being edited closes
// showing its value again, and the field that has the keyboard focus loses
// it with every signal of the dialog held, so that nothing is stored.
void Drop_Dialog_Typing(QWidget* dialog);

// The button drops the editor's edit (its Cancel): a click on it leaves the
// keyboard focus where it is; Tab still reaches it.
void Set_Drop_Button(QAbstractButton* button);

// Watches, from start() to stop(), for a field of the dialog losing the
// keyboard focus as the dialog is hidden, and drops its text then. Owned by
// the session, which lives as long as the dialog.
class TypingDrop : public QObject
{
public:
    explicit TypingDrop(QWidget* dialog);
    ~TypingDrop() override;

    // An edit of the dialog is open / has ended.
    void start();
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialog;
    bool watching = false;
    bool delivering = false;
};
