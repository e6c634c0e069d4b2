#include "widgets/draftsession.h"

#include "core/designedit.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"

#include <QEvent>
#include <QWidget>

DraftSession::DraftSession(QWidget* dialog, Merge merge, std::function<void(ParaStruct*)> setDesign,
                           ParaStruct* live)
    : QObject(dialog)
    , dialog(dialog)
    , live(live ? live : GetDataStruct())
    , merge(std::move(merge))
    , setDesign(std::move(setDesign))
{
    dialog->installEventFilter(this);
    // Edits kept elsewhere reach the draft while the editor is open; the
    // editor's own announcements of its draft are its views' business.
    watch = std::make_unique<DesignChangeWatch>([this](const ParaStruct* changed) {
        if (changed == this->live && isOpen())
            follow();
    });
    this->setDesign(this->live);
}

DraftSession::~DraftSession() = default;

ParaStruct* DraftSession::design() const
{
    return draftRecord ? draftRecord.get() : live;
}

void DraftSession::begin()
{
    // Showing the dialog again while it is open (restored from the task bar,
    // raised) is not a new session.
    if (draftRecord)
        return;
    draftRecord = std::make_unique<ParaStruct>(*live);
    baseRecord = std::make_unique<ParaStruct>(*live);
    setDesign(draftRecord.get());
}

void DraftSession::end()
{
    setDesign(live);
    draftRecord.reset();
    baseRecord.reset();
}

void DraftSession::follow()
{
    // A field being typed in was left when another window took the keyboard
    // (a field stores what it holds then): the draft holds what was typed.
    auto followed = std::make_unique<ParaStruct>(*live);
    const bool merged = merge(followed.get(), *draftRecord, *baseRecord);
    // The record the editor's views hold stays the same: the merged design
    // is written into it.
    *draftRecord = merged ? *followed : *live;
    *baseRecord = *live;
    Announce_Design_Change(draftRecord.get());
    emit this->followed();
}

bool DraftSession::keep(const Commit& commit)
{
    if (!draftRecord)
        return false;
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
    // Whatever a field would store once the dialog is gone would land in a
    // draft no longer there: the field is left now, storing nothing.
    Leave_Dialog_Field(dialog, false);
    end();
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
