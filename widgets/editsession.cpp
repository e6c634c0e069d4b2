#include "widgets/editsession.h"

#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"
#include "widgets/typingdrop.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <iterator>

EditSession::EditSession(QWidget* dialog, ParaStruct* design)
    : QObject(dialog), dialog(dialog), design(design ? design : GetDataStruct()), typing(std::make_unique<TypingDrop>(dialog))
{
    dialog->installEventFilter(this);
}

EditSession::~EditSession() = default;

void EditSession::begin()
{
    // Showing the dialog again while it is open (restored from the task bar,
    // raised) is not a new session.
    if (saved)
        return;
    saved = std::make_unique<ParaStruct>(*design);
    // What the editor applies while it is open is only shown until it is
    // kept.
    hold = std::make_unique<DesignEditHold>(design);
    typing->start();
}

void EditSession::end(bool kept)
{
    typing->stop();
    saved.reset();
    if (hold)
        hold->end(kept);
    hold.reset();
}

void Leave_Dialog_Field(QWidget* dialog, bool store)
{
    if (!store) {
        Drop_Dialog_Typing(dialog);
        return;
    }
    if (QWidget* field = dialog->focusWidget())
        field->clearFocus();
}

void EditSession::takeTyping()
{
    if (saved)
        Leave_Dialog_Field(dialog, true);
}

void EditSession::revert()
{
    if (!saved)
        return;
    // The design written back is announced, and the views draw it again:
    // over an edit the editor applied while open (a cell count accepted, a
    // preview) they build it anew, and even a value only typed has the 3-D
    // view of a large wing drawn again, each a wait as long as an edit's.
    // It is shown as the edit's is, from the key or the click until the
    // windows have drawn it.
    const UserWait wait;
    // Whatever a field would store once the dialog is gone would land in the
    // design after the copy: the field is left now, storing nothing.
    Leave_Dialog_Field(dialog, false);
    // The design as it was when the dialog opened is a change for the views
    // that drew the edits made since; the drafts took it as it is now.
    *design = *saved;
    end(false);
}

namespace {

bool sameLine(const Spline& a, const Spline& b)
{
    return a.pointCount == b.pointCount && a.bsplineCount == b.bsplineCount && a.knotCount == b.knotCount
        && a.degree == b.degree && a.order == b.order && std::equal(std::begin(a.knots), std::end(a.knots), b.knots)
        && std::equal(std::begin(a.points), std::end(a.points), b.points)
        && std::equal(std::begin(a.bsplinePoints), std::end(a.bsplinePoints), b.bsplinePoints)
        && a.curve == b.curve && a.uvCurve == b.uvCurve && a.reserved == b.reserved && a.side == b.side;
}

bool sameLines(const QList<Spline>& a, const QList<Spline>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLine);
}

} // namespace

bool EditSession::changed() const
{
    return saved
        && (Project_File_Bytes(*design) != Project_File_Bytes(*saved)
            || !sameLines(design->designSplines, saved->designSplines));
}

// ---------------------------------------------------------------- applied edit

AppliedEditHold::AppliedEditHold(QWidget* dialog, ParaStruct* design)
    : QObject(dialog), dialog(dialog), design(design ? design : GetDataStruct())
{
    dialog->installEventFilter(this);
}

AppliedEditHold::~AppliedEditHold() = default;

bool AppliedEditHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog && !event->spontaneous()) {
        if (event->type() == QEvent::Show && !hold) {
            // What the project's files would hold, not a copy of the
            // record: a copy would share the derived tables, which the
            // first edit applied would then have to copy.
            foundFile = Project_File_Bytes(*design);
            foundLines = design->designSplines;
            foundLinesOutdated = design->linesOutdated;
            hold = std::make_unique<DesignEditHold>(design);
        } else if (event->type() == QEvent::Hide && hold) {
            const bool changed =
                Project_File_Bytes(*design) != foundFile || !sameLines(design->designSplines, foundLines);
            foundFile.clear();
            foundLines.clear();
            // Each change applied raised the riser flag; the design back as
            // the dialog found it, the lines hang where they hung when the
            // risers were last hung from them, or not.
            if (!changed)
                design->linesOutdated = foundLinesOutdated;
            std::exchange(hold, nullptr)->end(changed);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EditSession::keep()
{
    return finish(std::nullopt);
}

bool EditSession::apply(DesignEdit what)
{
    return finish(what);
}

bool EditSession::finish(std::optional<DesignEdit> what)
{
    if (!saved)
        return false;
    // From the OK to the windows drawn.
    const UserWait wait;
    takeTyping();
    // Nothing to keep: the design the editor found, to the byte (what the
    // editor derived or stored on the way included).
    if (!changed()) {
        revert();
        return false;
    }
    // The copy goes before the edit is applied: a recompute then writes
    // tables the design no longer shares with it.
    saved.reset();
    if (what)
        Apply_Edit(design, *what);
    // Announced kept once, what the editor applied while open included.
    end(true);
    return true;
}

bool EditSession::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            begin();
        } else if (event->type() == QEvent::Hide && saved) {
            // Hidden without being kept: Cancel, Escape, the window's close
            // button, or the program closing it.
            revert();
        }
    }
    return QObject::eventFilter(watched, event);
}
