#include "lines/ui/midlinedialog.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "lines/linetree.h"
#include "widgets/editsession.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QResizeEvent>
#include <QStyle>
#include <QTextDocumentFragment>

MidLineDialog::MidLineDialog(QWidget* parent)
    : QDialog(parent), design(GetDataStruct()), session(new EditSession(this))
{
    setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(exitButton);
    connect(exitButton, &QPushButton::pressed, this, &MidLineDialog::just_quit);
    initDialog();
}

void MidLineDialog::initDialog()
{
    lineseq_checkBox->setChecked(false);
    abcdpos_widget->Set_LineSequence(false);
}

void MidLineDialog::on_lineseq_checkBox_clicked()
{
    abcdpos_widget->Set_LineSequence(lineseq_checkBox->isChecked());
}

void MidLineDialog::fitHeader()
{
    // The two lines over the view show whole at the form's width too: their
    // font shrinks to the room the window gives.
    const int room = groupBox_2->width() - label->x() - 6;
    QFont bold = font();
    bold.setBold(true);
    Fit_Caption(label, bold, QTextDocumentFragment::fromHtml(label->text()).toPlainText(), room);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 4;
    Fit_Caption(lineseq_checkBox, font(), lineseq_checkBox->text(), room, box);
    // And each takes that room, no more: the box it stands in ends there.
    label->resize(room, label->height());
    lineseq_checkBox->resize(room, lineseq_checkBox->height());
}

void MidLineDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitHeader();
}

void MidLineDialog::showEvent(QShowEvent* event)
{
    // The view shows the markers on airfoil vertices and keeps them there
    // until one is moved: showing the rows writes nothing.
    QDialog::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    initDialog();
}

void MidLineDialog::on_acceptButton_pressed()
{
    // The lines follow their new attachment points; groups still without
    // lines get their frame nodes.
    if (session->apply(DesignEdit::Wing))
        Recalculate_Line_Plan(design);
    accept();
}

// The exit button, like Escape and the window's close button: the session
// drops the edit.
void MidLineDialog::just_quit()
{
    reject();
}
