#include "structure/ui/stripesdialog.h"

#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "core/transf.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QSignalBlocker>

namespace {

constexpr int kFirstStrapRow = 2;   // "A"

} // namespace

StripesDialog::StripesDialog(QWidget* parent)
    : QDialog(parent), design(GetDataStruct()), session(new EditSession(this))
{
    setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(btnCancel);
    Set_Input_Range(stripewSpinBox, designvalue::kStrapWidth.input);
    connect(btnOK, &QPushButton::pressed, this, &StripesDialog::quit);
    connect(btnCancel, &QPushButton::pressed, this, &StripesDialog::quit_cancel);
    connect(this, &StripesDialog::toshowEditBox, this, &StripesDialog::showStrapsEditBox);
    connect(this, &StripesDialog::toshowInfoBox, this, &StripesDialog::showStrapInfo);
    // The main window rebuilds its 3-D view on this; the dialog does not
    // know the window's class, only the slot's name.
    if (parent && parent->metaObject()->indexOfSlot("SetUpOpenglParam()") >= 0)
        connect(this, SIGNAL(toglwidget()), parent, SLOT(SetUpOpenglParam()));
}

void StripesDialog::selectRow(int row)
{
    currentRow = row;
    emit toshowInfoBox();
    emit toshowEditBox();
}

void StripesDialog::on_radioButtonA_clicked() { selectRow(2); }
void StripesDialog::on_radioButtonB_clicked() { selectRow(3); }
void StripesDialog::on_radioButtonC_clicked() { selectRow(4); }
void StripesDialog::on_radioButtonD_clicked() { selectRow(5); }
void StripesDialog::on_radioButtonE_clicked() { selectRow(6); }
void StripesDialog::on_radioButtonF_clicked() { selectRow(7); }
void StripesDialog::on_radioButtonG_clicked() { selectRow(8); }

QRadioButton* StripesDialog::rowButton(int row) const
{
    return findChild<QRadioButton*>(QStringLiteral("radioButton") + LineLetter(row));
}

QLabel* StripesDialog::rowLabel(int row) const
{
    return findChild<QLabel*>(QStringLiteral("wlabel") + LineLetter(row));
}

void StripesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    stripes_widget->init_LineRibs();
    // The row that is current (A until another is chosen) is named, with its
    // width, from the start.
    showStrapInfo();
    showStrapsEditBox();
}

void StripesDialog::showStrapsEditBox()
{
    // Showing a width writes nothing back: a stored width outside the box's
    // range stays as it is until the user sets one.
    {
        const QSignalBlocker blocker(stripewSpinBox);
        stripewSpinBox->setValue(designvalue::kStrapWidth.at(*design, currentRow - kFirstStrapRow));
    }
    const bool fixed = design->strapFixed[currentRow];
    fixButton->setChecked(fixed);
    varButton->setChecked(!fixed);
    lineLetterLabel->setText(LineLetter(currentRow));
}

void StripesDialog::showStrapInfo()
{
    for (int row = kFirstStrapRow; row < kLineRows; ++row)
        rowLabel(row)->setText(QStringLiteral(" width [mm]: %1     %2 ")
                                   .arg(designvalue::kStrapWidth.at(*design, row - kFirstStrapRow))
                                   .arg(design->strapFixed[row] ? QStringLiteral(" Fixed ")
                                                                : QStringLiteral(" Proport.")));
}

void StripesDialog::on_fixButton_clicked()
{
    design->strapFixed[currentRow] = true;
    emit toshowInfoBox();
}

void StripesDialog::on_varButton_clicked()
{
    design->strapFixed[currentRow] = false;
    emit toshowInfoBox();
}

void StripesDialog::on_stripewSpinBox_valueChanged(int value)
{
    designvalue::kStrapWidth.at(*design, currentRow - kFirstStrapRow) = value;
    emit toshowInfoBox();
}

void StripesDialog::on_selectLineStripsButton_pressed()
{
    stripes_widget->ToggleLineStrip(currentRow);
}

void StripesDialog::on_clearLineStripsButton_pressed()
{
    stripes_widget->ClearAllLineStrips();
}

void StripesDialog::quit()
{
    session->apply(DesignEdit::Marks);
    accept();
    emit toglwidget();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit.
void StripesDialog::quit_cancel()
{
    reject();
}
