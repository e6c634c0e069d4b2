#include "widgets/draftsession.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designpart.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"
#include "widgets/editsession.h"
#include "widgets/typingdrop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>

DraftSession::DraftSession(QWidget* dialog, const DesignPart& part, std::function<void(ParaStruct*)> setDesign,
                           ParaStruct* live)
    : QObject(dialog)
    , dialog(dialog)
    , part(part)
    , live(live ? live : GetDataStruct())
    , setDesign(std::move(setDesign))
    , typing(std::make_unique<TypingDrop>(dialog))
{
    dialog->installEventFilter(this);
    // Edits kept elsewhere reach the draft while the editor is open; the
    // editor's own announcements of its draft are its views' business. An
    // edit another editor only shows (applied while it is open, which it may
    // still take back) does not reach it: the draft takes it once kept. A
    // draft taken while such an edit was shown takes the design again when
    // that editor has closed, however it closed.
    watch = std::make_unique<DesignChangeWatch>([this](const ParaStruct* changed, DesignChange how) {
        if (changed == this->live && isOpen()
            && (how == DesignChange::Kept || Design_Edit_Holds(this->live) < heldWhenTaken))
            follow();
    });
    this->setDesign(this->live);
}

DraftSession::~DraftSession() = default;

ParaStruct* DraftSession::design() const
{
    return draftRecord ? draftRecord.get() : live;
}

QString DraftSession::editorName() const
{
    return dialog->windowTitle();
}

bool DraftSession::pending() const
{
    return isOpen() && !Pending_Values(part, *draftRecord, *baseRecord).isEmpty();
}

QStringList DraftSession::pendingValues() const
{
    return isOpen() ? Pending_Values(part, *draftRecord, *baseRecord) : QStringList();
}

void DraftSession::begin()
{
    // Showing the dialog again while it is open (restored from the task bar,
    // raised) is not a new session.
    if (draftRecord)
        return;
    draftRecord = std::make_unique<ParaStruct>(*live);
    baseRecord = std::make_unique<ParaStruct>(*live);
    Drop_Wing(baseRecord.get());
    heldWhenTaken = Design_Edit_Holds(live);
    setDesign(draftRecord.get());
    typing->start();
    emit stateChanged();
}

void DraftSession::end()
{
    typing->stop();
    setDesign(live);
    draftRecord.reset();
    baseRecord.reset();
    emit stateChanged();
}

void DraftSession::noteEdit()
{
    emit stateChanged();
}

void DraftSession::holdWindow(QWidget* window)
{
    heldWindows.removeAll(nullptr);
    heldWindows.append(window);
}

void DraftSession::closeHeldWindows(bool store)
{
    const QList<QPointer<QWidget>> windows = std::exchange(heldWindows, {});
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        if (store) {
            // Closed as its user closes it: it stores what it holds.
            w->close();
            continue;
        }
        // Dropped: the field being typed in is left storing nothing, and the
        // window goes without storing anything on the way out.
        Leave_Dialog_Field(w, false);
        w->hide();
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            w->deleteLater();
    }
}

void DraftSession::follow()
{
    // A field being typed in was left when another window took the keyboard
    // (a field stores what it holds then): the draft holds what was typed.
    const UserWait wait;
    PartMerge merged;
    if (Pending_Values(part, *draftRecord, *baseRecord).isEmpty()) {
        // Nothing of the editor's own to bring along: the draft is the live
        // design as the recompute left it, its derived tables shared.
        *draftRecord = *live;
    } else {
        auto next = std::make_unique<ParaStruct>(*live);
        merged = Merge_Part(part, next.get(), *draftRecord, *baseRecord);
        // The record the editor's views hold stays the same: the merged
        // design is written into it.
        if (merged.derive && part.derivesWing) {
            // A wing of the draft's own (its twist), derived again in the
            // draft's tables, which no other record shares.
            Assign_Keeping_Wing(draftRecord.get(), *next);
            part.derive(draftRecord.get());
        } else {
            if (merged.derive)
                part.derive(next.get());
            *draftRecord = *next;
        }
    }
    *baseRecord = *live;
    Drop_Wing(baseRecord.get());
    heldWhenTaken = Design_Edit_Holds(live);
    Announce_Design_Change(draftRecord.get());
    emit followed();
    emit stateChanged();
    if (merged.replaced.isEmpty())
        return;
    // Told once the edit kept elsewhere is done and its editor closed,
    // beside the editor that shows it now.
    const bool queued = !replacedUntold.isEmpty();
    for (const ReplacedValue& r : merged.replaced)
        replacedUntold.append({r.name, r.pending});
    if (!queued)
        QTimer::singleShot(0, this, [this] { tellWhenFree(this, [this] { tellReplaced(); }); });
}

QWindow* DraftSession::blockingWindow() const
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return nullptr;
    // The editor's own windows (the polar window is modal to the analysis)
    // show the values the notice names.
    auto own = [modal](const QWidget* w) { return w && w->window()->windowHandle() == modal; };
    if (own(dialog))
        return nullptr;
    for (const QPointer<QWidget>& w : heldWindows)
        if (own(w.data()))
            return nullptr;
    return modal;
}

void DraftSession::tellWhenFree(QObject* context, std::function<void()> notice)
{
    QWindow* modal = blockingWindow();
    if (!modal) {
        notice();
        return;
    }
    // Looked at again once that window has gone (another may stand under
    // it): once, whether it was hidden, destroyed or both.
    const QPointer<DraftSession> self(this);
    const QPointer<QObject> guard(context);
    auto waiting = std::make_shared<bool>(true);
    auto later = [self, guard, notice, waiting] {
        if (!std::exchange(*waiting, false) || !self)
            return;
        QTimer::singleShot(0, self, [self, guard, notice] {
            if (self && guard)
                self->tellWhenFree(guard, notice);
        });
    };
    connect(modal, &QWindow::visibleChanged, context, later, Qt::SingleShotConnection);
    connect(modal, &QObject::destroyed, context, later, Qt::SingleShotConnection);
}

void DraftSession::tellReplaced()
{
    QList<ReplacedValue> replaced;
    for (const auto& [name, pending] : std::exchange(replacedUntold, {}))
        for (const PartValue& v : part.values)
            if (v.name == name)
                replaced.append({name, pending, v.text(*design())});
    if (replaced.isEmpty())
        return;
    User().information(editorName(),
                       QStringLiteral("Values changed here and not yet kept were changed and kept in another window "
                                      "afterwards. The values kept there stand, and this window shows them:\n\n")
                           + Replaced_Values_Text(replaced));
}

bool DraftSession::keep(const Commit& commit)
{
    if (!draftRecord)
        return false;
    // The windows on the draft store what they hold into it as they close.
    closeHeldWindows(true);
    Leave_Dialog_Field(dialog, true);
    // Ended first: the apply announces the live design, which an open
    // session would follow.
    std::unique_ptr<ParaStruct> draft = std::move(draftRecord);
    std::unique_ptr<ParaStruct> base = std::move(baseRecord);
    end();
    return commit(live, *draft, *base);
}

void DraftSession::drop()
{
    if (!draftRecord)
        return;
    closeHeldWindows(false);
    // Whatever a field would store once the dialog is gone would land in a
    // draft no longer there: the field is left now, storing nothing.
    Leave_Dialog_Field(dialog, false);
    end();
}

void DraftSession::keepAndClose()
{
    if (keepAndCloseFn)
        keepAndCloseFn();
    else
        drop();
    dialog->hide();
}

void DraftSession::dropAndClose()
{
    drop();
    dialog->hide();
}

bool DraftSession::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            begin();
        else if (event->type() == QEvent::Hide && draftRecord)
            // Hidden without being kept: Cancel, Escape, the window's close
            // button, or the program closing it.
            drop();
    }
    return QObject::eventFilter(watched, event);
}
