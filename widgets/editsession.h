#pragma once

// The editing protocol of a modal editor dialog. While the dialog is shown
// the session holds a copy of the design as it was when the dialog opened;
// edits go to the live design, which no other editor can change meanwhile
// (the editors that are not modal edit a draft instead:
// widgets/draftsession.h). A session ends in one of two ways:
//
//   kept      the editor's OK (and the one button of an editor that has no
//             Cancel) calls keep() or apply(): the edit stays and is
//             applied through Apply_Edit, so that the derived data, the
//             views and the project's state follow it;
//   dropped   every other way the dialog is hidden (Cancel, Escape wherever
//             the focus is, the window's close button, the program closing
//             it) writes the copy back: the design is as the editor found it,
//             byte for byte, and nothing is recomputed; the views draw it
//             again (where the editor had applied an edit while open, they
//             build what they drew before anew) under the wait cursor
//             (UserWait, core/userinteraction.h) until they have drawn it,
//             as after OK.
//
// So an editor cannot leave the design holding an edit that was neither
// applied nor undone. What the editor applies to the design while it is open
// (a preview, a count accepted) is only shown (a DesignEditHold,
// core/designedit.h): the drafts of the editors open beside it
// (widgets/draftsession.h) take the edit once, when it is kept, and never
// when it is dropped. The copy holds the design's inputs (about 1 MB); the
// tables the recompute derives are shared with the live design until it is
// recomputed (core/derivedtable.h), so dropping brings back exactly what was
// shown.
//
// The session follows the dialog's show and hide events itself. A window
// minimised to the task bar and restored is the same session.

#include "core/designspline.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class DesignEditHold;
class ParaStruct;
class QWidget;
class TypingDrop;
enum class DesignEdit;

// Moves the keyboard focus out of the dialog's fields: with `store`, as the
// user leaving the field would (its text is stored or refused), else
// dropping what is being typed (Drop_Dialog_Typing, widgets/typingdrop.h),
// so that nothing is stored.
void Leave_Dialog_Field(QWidget* dialog, bool store);

class EditSession : public QObject
{
public:
    // A session on the live design (GetDataStruct) or on the given record.
    explicit EditSession(QWidget* dialog, ParaStruct* design = nullptr);
    ~EditSession() override;

    // Ends the session dropping the edit: writes the copy back into the
    // design; nothing outside a session. A text still being typed in a field
    // of the dialog is dropped with the rest of the edit, unstored.
    void revert();

    // Stores what is being typed in a field of the dialog, as leaving the
    // field would; an editor whose OK reads its fields calls it first.
    void takeTyping();

    // Ends the session keeping the edit: what is being typed is stored, the
    // copy dropped. Returns whether the design now holds values for the
    // project's files (the project file and its design lines) other than
    // those it held when the session began; its caller then applies the
    // edit. Without such a change the copy is written back, so that the
    // design is the one the editor found, to the byte: an editor closed with
    // OK and nothing changed commits nothing, since the views and the
    // analysis results would count it as a new design. False outside a
    // session.
    bool keep();

    // keep(), then Apply_Edit(design, what) when the design changed.
    // Returns whether it changed.
    bool apply(DesignEdit what);

    // Whether the design differs from the copy, as keep() tells it, without
    // ending the session.
    bool changed() const;

    bool isOpen() const { return saved != nullptr; }
    // The design as it was when the dialog opened (nullptr outside a session).
    const ParaStruct* backup() const { return saved.get(); }

    // Taking the copy, for dialogs that show parts of themselves before their
    // own show event (the event filter takes it otherwise).
    void begin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool finish(std::optional<DesignEdit> what);
    // Ends the session, the hold with it (core/designedit.h).
    void end(bool kept);

    QWidget* dialog;
    ParaStruct* design;
    std::unique_ptr<ParaStruct> saved;
    std::unique_ptr<DesignEditHold> hold;
    // What is being typed as the dialog hides with the session open is
    // dropped with the edit.
    std::unique_ptr<TypingDrop> typing;
};

// The protocol of a modal editor that applies each change to the design as
// the user makes it and keeps whatever it applied however it is closed
// (Pilot position, which has no Cancel). While the dialog is shown what it
// applies is only shown (a DesignEditHold, core/designedit.h); when it is
// hidden, a design whose project files would now differ from those it had
// when the dialog was shown is announced as kept, once. Shown and closed
// with the design as it was (a value typed and erased, or typed back),
// nothing is kept, and the riser flag (core/designedit.h) is as the dialog
// found it: the lines hang where they hung.
class AppliedEditHold : public QObject
{
public:
    explicit AppliedEditHold(QWidget* dialog, ParaStruct* design = nullptr);
    ~AppliedEditHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialog;
    ParaStruct* design;
    std::unique_ptr<DesignEditHold> hold;
    QByteArray foundFile;
    QList<Spline> foundLines;
    bool foundLinesOutdated = false;
};
