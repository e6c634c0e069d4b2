#pragma once

// The editing protocol of an editor that stays open beside the main window
// and the other editors (the bridle manager and the CFD analysis are not
// modal): while it is open, another editor may keep or drop an edit, and the
// project may be saved, exported or scaled. Such an editor does not edit the
// live design, as an EditSession does (widgets/editsession.h): it edits a
// draft, a copy of the design of its own, and its views draw the draft. The
// live design holds only what the editor kept, so
//
//   - what the main window shows, and every writer (Save, Export all, a
//     scaled copy, another editor's OK), knows no edit of it that is not
//     kept: an edit pending in the editor is no unsaved work of the project,
//     in the status line as at quit (leaving the project closes the editor
//     as its close button does);
//   - dropping the edit (Cancel, Escape, the close button) undoes nothing
//     another editor kept meanwhile: the draft is thrown away;
//   - keeping it (OK, or every close of an editor without Cancel) writes
//     into the live design only the values of the part of the design that
//     the editor owns, and applies them (Apply_Edit).
//
// When the live design changes under the open editor (another editor's OK,
// a new cell count), the draft follows it: it becomes the live design again,
// merged with the values of the editor's own part that the user changed in
// the draft since it last followed. The part's merge derives what those
// values need on the wing as it now is, and drops, telling the user, what no
// longer fits it; so the editor's OK never brings back what another edit
// removed. The editor then shows the draft anew (followed()).
//
// The session follows the dialog's show and hide events: the draft is taken
// when the dialog is shown (a window restored from the task bar is the same
// session) and ends with the hide. While no session is open, the editor and
// its views show the live design (setDesign), and there is no draft.

#include <QObject>

#include <functional>
#include <memory>

class DesignChangeWatch;
class ParaStruct;
class QWidget;

class DraftSession : public QObject
{
    Q_OBJECT

public:
    // The editor's part of the design: brings into `design`, the live design
    // as it now is, the values of the part that `draft` changed since
    // `base`, with what they derive, and says whether it brought any.
    using Merge = std::function<bool(ParaStruct* design, const ParaStruct& draft, const ParaStruct& base)>;
    // Writes the editor's part from `draft` into `live` and applies it;
    // returns whether the live design changed.
    using Commit = std::function<bool(ParaStruct* live, const ParaStruct& draft, const ParaStruct& base)>;

    // A session of `dialog` on the live design (GetDataStruct) or the given
    // record. `setDesign` points the editor and its views at the design they
    // are to show: the draft while a session is open, the live design
    // otherwise; it is called once here with the live design.
    DraftSession(QWidget* dialog, Merge merge, std::function<void(ParaStruct*)> setDesign,
                 ParaStruct* live = nullptr);
    ~DraftSession() override;

    bool isOpen() const { return draftRecord != nullptr; }
    // The design the editor shows and edits: the draft while the session is
    // open, else the live design.
    ParaStruct* design() const;
    ParaStruct* liveDesign() const { return live; }
    // The live design as the draft last took it (nullptr outside a session).
    const ParaStruct* base() const { return baseRecord.get(); }

    // Ends the session keeping the edit: what is being typed is stored in
    // the draft, then `commit` writes it into the live design. Returns what
    // commit returned (false outside a session).
    bool keep(const Commit& commit);
    // Ends the session dropping the edit: a field still being typed in
    // stores nothing; the live design is as it is.
    void drop();

    // Taking the draft, for dialogs that show parts of themselves before
    // their own show event (the event filter takes it otherwise).
    void begin();

signals:
    // The draft followed a change of the live design: the editor shows it
    // as it now is.
    void followed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void end();

    QWidget* dialog;
    ParaStruct* live;
    Merge merge;
    std::function<void(ParaStruct*)> setDesign;
    std::unique_ptr<ParaStruct> draftRecord;
    std::unique_ptr<ParaStruct> baseRecord;
    std::unique_ptr<DesignChangeWatch> watch;
};
