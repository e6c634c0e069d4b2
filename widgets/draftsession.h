#pragma once

// The editing protocol of an editor that stays open beside the main window
// and the other editors (the bridle manager and the CFD analysis are not
// modal): while it is open, another editor may keep or drop an edit, and the
// project may be saved, exported or scaled. Such an editor does not edit the
// live design, as an EditSession does (widgets/editsession.h): it edits a
// draft, a copy of the design of its own, and its views draw the draft. What
// of the design is the editor's own is named once, as the table of its part
// (core/designpart.h: lines/bridlepart.h, aero/analysispart.h). The live
// design holds only what the editor kept, so
//
//   - what the main window shows, and every writer (Save, Export all, a
//     scaled copy, another editor's OK), knows no edit of it that is not
//     kept. An edit pending in the editor (a value of its part the draft
//     holds other than the design) is unsaved work all the same: the status
//     line says so, and leaving the project asks first whether to keep it,
//     drop it or stay (nothing closes before the answer);
//   - dropping the edit (Cancel, Escape, the close button) undoes nothing
//     another editor kept meanwhile: the draft is thrown away;
//   - keeping it (OK, or every close of an editor without Cancel) writes
//     into the live design only the values of the editor's part, and
//     applies them (Apply_Edit).
//
// When another editor keeps an edit while the editor is open (its OK, or
// every close of an editor that keeps its edit however it closes, a project
// opened), the draft follows it: it becomes the live design again, which
// the recompute has brought up to date already, with the values of the
// editor's part that the user changed in the draft since it last followed;
// only when one of those values derives something is it derived again
// (DesignPart::derive), on the wing as it now is. It follows what is kept,
// not what another editor only shows while it is open: General data's new
// cell count, Scale's preview, Billow compensation and Pilot position apply
// their edit to the live design while open (core/designedit.h,
// DesignEditHold), and reach the draft once, when their edit is kept; their
// Cancel reaches it not at all. A value both the draft and the other editor
// changed follows one rule:
//
//   the value kept stands. The draft changed it first and held it pending;
//   the other editor's OK kept it later, so the draft takes the kept value,
//   shows it, and the editor tells the user, naming each value, what it
//   held and what was kept (Replaced_Values_Text), once no window but its
//   own is modal (the notice takes the keyboard from none being typed in).
//   A value changed in the draft after another editor kept it is the
//   draft's, which its keeping writes.
//
// So the editor's OK never brings back what another edit changed or removed.
// Between two follows the live design is the one the draft last took (every
// change of it kept is announced, and an edit dropped writes back what was
// kept), so keeping writes the part as the draft holds it.
//
// The session follows the dialog's show and hide events: the draft is taken
// when the dialog is shown (a window restored from the task bar is the same
// session) and ends with the hide, or when the editor ends it. The windows
// the editor opens on its draft (the polar window) live inside the session:
// they close when it ends, before the draft goes (holdWindow). Windows that
// stay (the bridle manager's 2-D and 3-D windows) show, as the editor's
// views do, the design setDesign gives them: the draft while a session is
// open, the live design otherwise. The editor's destructor ends the session
// while the editor is whole.

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class DesignChangeWatch;
struct DesignPart;
class ParaStruct;
class QWidget;
class QWindow;
class TypingDrop;

class DraftSession : public QObject
{
    Q_OBJECT

public:
    // Writes the editor's part from `draft` into `live` and applies it;
    // returns whether the live design changed.
    using Commit = std::function<bool(ParaStruct* live, const ParaStruct& draft, const ParaStruct& base)>;

    // A session of `dialog`, whose part of the design is `part`, on the live
    // design (GetDataStruct) or the given record. `setDesign` points the
    // editor and its views at the design they are to show: the draft while a
    // session is open, the live design otherwise; it is called once here
    // with the live design.
    DraftSession(QWidget* dialog, const DesignPart& part, std::function<void(ParaStruct*)> setDesign,
                 ParaStruct* live = nullptr);
    ~DraftSession() override;

    bool isOpen() const { return draftRecord != nullptr; }
    // The design the editor shows and edits: the draft while the session is
    // open, else the live design.
    ParaStruct* design() const;
    ParaStruct* liveDesign() const { return live; }
    // The live design's inputs as the draft last took it (nullptr outside a
    // session); it holds no tables of the wing.
    const ParaStruct* base() const { return baseRecord.get(); }
    const DesignPart& designPart() const { return part; }
    // The editor as the user knows it (its window's title).
    QString editorName() const;

    // Whether the draft holds a value of the part other than the design
    // does: an edit pending, unsaved work of the project.
    bool pending() const;
    // The names of those values.
    QStringList pendingValues() const;

    // Ends the session keeping the edit: the windows it holds close, what is
    // being typed is stored in the draft, then `commit` writes it into the
    // live design. Returns what commit returned (false outside a session).
    bool keep(const Commit& commit);
    // Ends the session dropping the edit: a field still being typed in
    // stores nothing; the live design is as it is.
    void drop();

    // How the editor keeps its edit and closes, as its OK (the CFD
    // analysis's Exit) does; leaving the project runs it when the user
    // chose to keep the edit.
    void setKeepAndClose(std::function<void()> ok) { keepAndCloseFn = std::move(ok); }
    void keepAndClose();
    // Drops the edit and closes the editor.
    void dropAndClose();

    // A window the editor opened on the draft: closed when the session ends.
    void holdWindow(QWidget* window);

    // Taking the draft, for dialogs that show parts of themselves before
    // their own show event (the event filter takes it otherwise).
    void begin();

    // Tells the user something that following an edit kept elsewhere
    // brought about (a notice of the editor's or of a window it holds): at
    // once when no window but the editor's own is modal, else once none is.
    // A box raised over another window that is modal (the editor whose OK
    // is still running, a question, a file chooser) would take the keyboard
    // from the window the user is typing in. Nothing once `context` is gone.
    void tellWhenFree(QObject* context, std::function<void()> notice);

public slots:
    // The editor wrote into its draft: whether an edit is pending may have
    // changed.
    void noteEdit();

signals:
    // The draft followed a change of the live design: the editor shows it
    // as it now is.
    void followed();
    // Whether an edit is pending may have changed (the session began or
    // ended, the draft was edited or followed).
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    // Tells the user of the values replaced since the last telling.
    void tellReplaced();
    QWindow* blockingWindow() const;
    void closeHeldWindows(bool store);
    void end();

    QWidget* dialog;
    const DesignPart& part;
    ParaStruct* live;
    std::function<void(ParaStruct*)> setDesign;
    std::function<void()> keepAndCloseFn;
    std::unique_ptr<ParaStruct> draftRecord;
    std::unique_ptr<ParaStruct> baseRecord;
    std::unique_ptr<DesignChangeWatch> watch;
    QList<QPointer<QWidget>> heldWindows;
    // What is being typed as the dialog hides with the session open is
    // dropped with the draft (widgets/typingdrop.h).
    std::unique_ptr<TypingDrop> typing;
    // The holds open on the live design when the draft last took it
    // (core/designedit.h).
    int heldWhenTaken = 0;
    // Values kept elsewhere that replaced pending ones, not told yet: each
    // value's name and what the draft held.
    QList<QPair<QString, QString>> replacedUntold;
};
