#include "aero/ui/pilotdialog.h"

#include "aero/apameres.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"

#include <QSignalBlocker>

namespace {

// The field's text of a displacement: two decimals.
QString shown(double percent)
{
    return QStringLiteral("%1").arg(percent, 4, 'f', 2);
}

} // namespace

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
    settled = found = designvalue::kPilotShift.at(*design);
}

QString PilotDialog::shownShift() const
{
    return shown(designvalue::kPilotShift.at(*design));
}

// Every keystroke that leaves a displacement in the field moves the pilot.
// Half-typed text ("", "-", "1e") and a number out of range hang him where
// he was before the typing: "1", "10", "100" on the way to "100000" are no
// places the user chose. The end of the editing puts the field back too and
// says why. The displacement he hung at, as the field shows it (two
// decimals), is where he hung, not a place rounded to it.
// The design's own displacement when the dialog was shown, typed back as
// the field showed it, is that displacement too, also after another was
// kept in between: the design keeps its own value, and nothing is kept.
void PilotDialog::on_pilotdisplacementEdit_textChanged(const QString& text)
{
    const std::optional<double> percent =
        Input_From_Shown_Text(designvalue::kPilotShift.input, text, {settled, found}, shown);
    if (!percent) {
        hangBack();
        return;
    }
    if (designvalue::kPilotShift.at(*design) == *percent)
        return;
    designvalue::kPilotShift.at(*design) = *percent;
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
    if (designvalue::kPilotShift.at(*design) == settled)
        return;
    designvalue::kPilotShift.at(*design) = settled;
    moved();
}

bool PilotDialog::settle()
{
    if (Input_From_Text(designvalue::kPilotShift.input, pilotdisplacementEdit->text())) {
        settled = designvalue::kPilotShift.at(*design);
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
