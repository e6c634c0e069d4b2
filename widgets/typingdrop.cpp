#include "widgets/typingdrop.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <vector>

namespace {

// Runs `what` with the signals of every object of the dialog held (those
// held already stay so): a field stores its text through its signals, a
// table's cell editor through its delegate's.
template <typename What>
void withSignalsHeld(QWidget* dialog, What what)
{
    std::vector<QObject*> held;
    for (QObject* o : dialog->findChildren<QObject*>())
        if (!o->signalsBlocked()) {
            o->blockSignals(true);
            held.push_back(o);
        }
    what();
    for (QObject* o : held)
        o->blockSignals(false);
}

// A table cell being typed in closes as Escape in it closes it: the typing
// dropped, the cell showing its value again, nothing committed. Else the
// editor would stay open in the table, its text with it, for the next time
// the dialog is shown.
void closeCellEditor(QWidget* field)
{
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(p);
        if (!view)
            continue;
        const QModelIndex current = view->currentIndex();
        QWidget* editor = view->indexWidget(current);
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(current);
        if (editor && delegate && (editor == field || editor->isAncestorOf(field)))
            emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
    }
}

} // namespace

void Drop_Dialog_Typing(QWidget* dialog)
{
    QWidget* field = dialog->focusWidget();
    if (!field)
        return;
    closeCellEditor(field);
    // The cell editor gave the focus back to its table.
    if (QWidget* now = dialog->focusWidget())
        withSignalsHeld(dialog, [now] { now->clearFocus(); });
}

void Set_Drop_Button(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::TabFocus);
    // A click on a widget that does not take the focus from it gives the
    // focus to the nearest of its containers that does (a button box may):
    // none of the button's does.
    for (QWidget* p = button->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (p->focusPolicy() & Qt::ClickFocus)
            p->setFocusPolicy(Qt::FocusPolicy(p->focusPolicy() & ~Qt::ClickFocus));
}

TypingDrop::TypingDrop(QWidget* dialog) : dialog(dialog) {}

TypingDrop::~TypingDrop()
{
    stop();
}

void TypingDrop::start()
{
    if (watching)
        return;
    // The focus leaves the field in the application's handling of the
    // window going, before any event reaches the dialog.
    QCoreApplication::instance()->installEventFilter(this);
    watching = true;
}

void TypingDrop::stop()
{
    if (!watching)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    watching = false;
}

bool TypingDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut || delivering || !dialog->isHidden() || !watched->isWidgetType())
        return false;
    auto* field = static_cast<QWidget*>(watched);
    if (!dialog->isAncestorOf(field))
        return false;
    closeCellEditor(field);
    // The field hears that it lost the focus (it stops its cursor, ends its
    // editing), with nothing of the dialog let to store.
    delivering = true;
    withSignalsHeld(dialog, [field, event] { QCoreApplication::sendEvent(field, event); });
    delivering = false;
    return true;
}
