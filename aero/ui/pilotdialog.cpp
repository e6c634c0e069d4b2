#include "aero/ui/pilotdialog.h"

#include "aero/apameres.h"
#include "aero/polar.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"

#include <QSignalBlocker>

PilotDialog::PilotDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    move(0, 0);
    design = GetDataStruct();
    new AppliedEditHold(this);
}

void PilotDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    // Showing the displacement (rounded to the field's two decimals) is no
    // move of the pilot.
    const QSignalBlocker quiet(pilotdisplacementEdit);
    pilotdisplacementEdit->setText(shownShift());
    settled = {designvalue::kPilotShift.at(*design), design->legaX};
}

QString PilotDialog::shownShift() const
{
    return QStringLiteral("%1").arg(calculate_shift_from_legaX(design), 4, 'f', 2);
}

// Every keystroke that leaves a displacement in the field moves the pilot.
// Half-typed text ("", "-", "1e") and a number out of range hang him where
// he was before the typing: "1", "10", "100" on the way to "100000" are no
// places the user chose. The end of the editing puts the field back too and
// says why.
void PilotDialog::on_pilotdisplacementEdit_textChanged(const QString& text)
{
    const std::optional<double> percent = Input_From_Text(designvalue::kPilotShift.input, text);
    if (!percent) {
        hangBack();
        return;
    }
    designvalue::kPilotShift.at(*design) = *percent;
    calculate_legaX_from_shift(design, *percent);
    moved();
}

void PilotDialog::moved()
{
    // The pilot hangs elsewhere; the canopy the solver saw is the same, and
    // the polar takes the new position when it is next computed.
    Apply_Edit_Keeping_Results(design, GetApameClass(), DesignEdit::Wing);
    repaint();
}

void PilotDialog::hangBack()
{
    if (designvalue::kPilotShift.at(*design) == settled.percent && design->legaX == settled.legaX)
        return;
    designvalue::kPilotShift.at(*design) = settled.percent;
    design->legaX = settled.legaX;
    moved();
}

bool PilotDialog::settle()
{
    if (Input_From_Text(designvalue::kPilotShift.input, pilotdisplacementEdit->text())) {
        settled = {designvalue::kPilotShift.at(*design), design->legaX};
        return true;
    }
    hangBack();
    Settle_Input(pilotdisplacementEdit, designvalue::kPilotShift.input, shownShift());
    return false;
}

void PilotDialog::on_pilotdisplacementEdit_editingFinished()
{
    settle();
}

void PilotDialog::on_exitButton_pressed()
{
    reject();
}

void PilotDialog::reject()
{
    // Each displacement typed was applied as it was typed: closing commits
    // nothing more.
    settle();
    QDialog::reject();
}
