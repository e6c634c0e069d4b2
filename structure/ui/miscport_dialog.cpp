/*
 * Edits the miniribs (mylar spline, rear and front ribs, rear-rib cavity) and the two rods on the
 * live design, shown by the CrossEdit widget in the form. Each control writes its design field at
 * once and asks the editor to rebuild its points or curves and repaint. An EditSession copies the
 * design when the dialog turns visible; OK commits the session as a parts edit and Cancel rejects.
 * The order is fixed: setVisible() begins the session, then showEvent() fills the controls,
 * rebuilds the rib flags and updates the editor.
 */
#include "structure/ui/miscport_dialog.h"

#include "ui_miscportdialog.h"

#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "widgets/numberfield.h"
#include "widgets/uihelpers.h"
#include "structure/diagtables.h"
#include "structure/ui/miscport_edit.h"
#include "structure/untwistedwing.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QShowEvent>

#include <algorithm>

MiscPortDialog::MiscPortDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::miscportdialog>()), design(GetDataStruct())
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->btnCancel);
    // Parented to the dialog, so Qt deletes it with the dialog.
    session = new EditSession(this);
    connect(ui->btnOK, &QPushButton::pressed, this, &MiscPortDialog::quit);
    connect(ui->btnCancel, &QPushButton::pressed, this, &MiscPortDialog::quit_cancel);
}

MiscPortDialog::~MiscPortDialog() = default;

CrossEdit* MiscPortDialog::editor() const
{
    return ui->crossport_widget;
}

void MiscPortDialog::setVisible(bool visible)
{
    // The copy for Cancel is taken before anything is shown: the view sets
    // itself up as it appears, before the dialog's own show. The untwisted
    // wing the view unfolds from is built anew for each session.
    if (visible != isVisible())
        editor()->flatWing().forget();
    // Begins only on the switch from hidden to visible, so a repeated show does not take the copy
    // again.
    if (visible && !isVisible())
        session->begin();
    QDialog::setVisible(visible);
}

void MiscPortDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is no new session: the controls
    // keep what the user has set.
    if (event->spontaneous())
        return;
    // Controls first, then the flags from their texts, then the editor's rebuild, which reads the
    // flags.
    initDialog();
    setupCrossPortData();
    editor()->Update_Miniribs();
    editor()->Update_Reinforcements();
    editor()->repaint();
}

void MiscPortDialog::initDialog()
{
    const QList<QObject*> controls = {ui->startmilarSlider, ui->endmilarSlider, ui->rearribposSlider,
                                      ui->startfrontSlider, ui->endfrontSlider, ui->upSlider,
                                      ui->dwSlider,         ui->leftSlider,    ui->rightSlider,
                                      ui->rearribsEdit,     ui->frontribsEdit, ui->rearrib_cavityEdit};
    // The sliders show what they can of the record: a value beyond a
    // slider's range stays in the design until the user moves the slider.
    for (QObject* c : controls)
        c->blockSignals(true);
    const MiniribData& m = design->minirib;
    ui->startmilarSlider->setValue(m.mylarStart);
    ui->endmilarSlider->setValue(m.mylarEnd);
    ui->rearribposSlider->setValue(int(m.rearRibPosition));
    ui->startfrontSlider->setValue(m.frontRibStart);
    ui->endfrontSlider->setValue(m.frontRibEnd);
    ui->upSlider->setValue(design->rod1.index[0]);
    ui->dwSlider->setValue(design->rod1.index[1]);
    ui->leftSlider->setValue(design->rod2.index[0]);
    ui->rightSlider->setValue(design->rod2.index[1]);
    // The labels show the slider's clamped value, not the design's.
    ui->upLabel->setText(QString::number(ui->upSlider->value()));
    ui->dwLabel->setText(QString::number(ui->dwSlider->value()));
    ui->leftLabel->setText(QString::number(ui->leftSlider->value()));
    ui->rightLabel->setText(QString::number(ui->rightSlider->value()));
    ui->rearribsEdit->setText(Bfield_To_Edit(design, design->rearRibEnabled));
    ui->frontribsEdit->setText(Bfield_To_Edit(design, design->frontRibEnabled));
    const DesignValue& cavity = designvalue::kRearRibCavity;
    ui->rearrib_cavityEdit->setText(QString::number(cavity.at(*design), 'f', 2));
    // The baseline that a half-typed or out-of-range cavity falls back to.
    settledCavity = cavity.at(*design);
    for (QObject* c : controls)
        c->blockSignals(false);
}

void MiscPortDialog::setupCrossPortData()
{
    // The flags are rebuilt from the texts just written, so they hold exactly what the fields
    // show.
    Edit_To_Bfield(design, ui->rearribsEdit->text(), design->rearRibEnabled);
    Edit_To_Bfield(design, ui->frontribsEdit->text(), design->frontRibEnabled);
}

void MiscPortDialog::on_tabWidget_currentChanged(int index)
{
    Tab_Select(index, font(), ui->tabWidget);
    editor()->repaint();
}

void MiscPortDialog::on_startmilarSlider_valueChanged(int v)
{
    design->minirib.mylarStart = v;
    editor()->Setup_MylarPoints();
    // The curve index follows the control group: 0 for the mylar sliders, 1 for rod 1, 2 for rod
    // 2.
    editor()->Store_Curve(0);
    editor()->repaint();
}

void MiscPortDialog::on_endmilarSlider_valueChanged(int v)
{
    design->minirib.mylarEnd = v;
    editor()->Setup_MylarPoints();
    editor()->Store_Curve(0);
    editor()->repaint();
}

void MiscPortDialog::on_resetmilarButton_pressed()
{
    if (Break_Question(QStringLiteral(" reset mylar in-spline ?"), QStringLiteral("OK resets it; Cancel keeps it.")))
        editor()->resetMylar();
}

void MiscPortDialog::on_rearribposSlider_valueChanged(int v)
{
    design->minirib.rearRibPosition = v;
    editor()->Update_Miniribs();
    editor()->repaint();
}

void MiscPortDialog::on_rearribsEdit_textChanged(const QString& text)
{
    Edit_To_Bfield(design, text, design->rearRibEnabled);
}

void MiscPortDialog::selectAllCells(bool* flags)
{
    // Every rib up to lastRib is enabled except the last: with lastRib 10, flags 0–9 are true and
    // flag 10 is false. lastRib is capped at the final slot; a negative lastRib writes nothing.
    const int last = std::min(design->lastRib, kStructSlots - 1);
    for (int r = 0; r <= last; ++r)
        flags[r] = r < last;
}

void MiscPortDialog::on_resetrearButton_pressed()
{
    if (!Break_Question(QStringLiteral("resetting value"), QStringLiteral("are you going to do this ?")))
        return;
    selectAllCells(design->rearRibEnabled);
    // Only the rear reset also sets the position back to 0.
    design->minirib.rearRibPosition = 0;
    // setText() fires textChanged, whose slot parses the flags again from this text.
    ui->rearribsEdit->setText(Bfield_To_Edit(design, design->rearRibEnabled));
    editor()->Update_Miniribs();
    editor()->repaint();
}

// The cavity follows the field as it is typed; a text that is no cavity
// (half typed, or outside its range) shows the one from before the typing
// until the editing ends, which puts that one back in the field too and says
// why: "0.4" on the way to "0.45e3" is no cavity the user chose.
void MiscPortDialog::on_rearrib_cavityEdit_textChanged(const QString& text)
{
    // An unreadable or out-of-range text yields no value, and the settled cavity is shaped
    // instead.
    const std::optional<double> cavity = Input_From_Text(designvalue::kRearRibCavity.input, text);
    shapeCavity(cavity ? *cavity : settledCavity);
}

void MiscPortDialog::shapeCavity(double cavity)
{
    double& shaped = designvalue::kRearRibCavity.at(*design);
    // An unchanged value skips the rebuild, so keystrokes that leave the cavity as it was cost
    // nothing.
    if (shaped == cavity)
        return;
    shaped = cavity;
    editor()->Update_Miniribs();
    editor()->repaint();
}

bool MiscPortDialog::settleCavity()
{
    const DesignValue& cavity = designvalue::kRearRibCavity;
    // The value in the design is already the typed one, set by textChanged, so it becomes the new
    // baseline.
    if (Input_From_Text(cavity.input, ui->rearrib_cavityEdit->text())) {
        settledCavity = cavity.at(*design);
        return true;
    }
    // The design goes back to the baseline before Settle_Input() puts that value into the field.
    shapeCavity(settledCavity);
    return Settle_Input(ui->rearrib_cavityEdit, cavity.input, QString::number(settledCavity, 'f', 2));
}

void MiscPortDialog::on_rearrib_cavityEdit_editingFinished()
{
    settleCavity();
}

void MiscPortDialog::on_startfrontSlider_valueChanged(int v)
{
    design->minirib.frontRibStart = v;
    editor()->Update_Miniribs();
    editor()->repaint();
}

void MiscPortDialog::on_endfrontSlider_valueChanged(int v)
{
    design->minirib.frontRibEnd = v;
    editor()->Update_Miniribs();
    editor()->repaint();
}

void MiscPortDialog::on_frontribsEdit_textChanged(const QString& text)
{
    Edit_To_Bfield(design, text, design->frontRibEnabled);
}

void MiscPortDialog::on_resetfrontButton_pressed()
{
    if (!Break_Question(QStringLiteral("resetting value"), QStringLiteral("are you going to do this ?")))
        return;
    selectAllCells(design->frontRibEnabled);
    ui->frontribsEdit->setText(Bfield_To_Edit(design, design->frontRibEnabled));
    editor()->repaint();
}

void MiscPortDialog::on_upSlider_valueChanged(int v)
{
    design->rod1.index[0] = v;
    ui->upLabel->setText(QString::number(v));
    editor()->Setup_RodPoints();
    editor()->Store_Curve(1);
    editor()->repaint();
}

void MiscPortDialog::on_dwSlider_valueChanged(int v)
{
    design->rod1.index[1] = v;
    ui->dwLabel->setText(QString::number(v));
    editor()->Setup_RodPoints();
    editor()->Store_Curve(1);
    editor()->repaint();
}

void MiscPortDialog::on_resetrodsButton_pressed()
{
    if (Break_Question(QStringLiteral("reset rod position"), QStringLiteral("OK resets it; Cancel keeps it.")))
        editor()->resetRods();
}

void MiscPortDialog::on_leftSlider_valueChanged(int v)
{
    design->rod2.index[0] = v;
    ui->leftLabel->setText(QString::number(v));
    editor()->Setup_Rod2Point();
    editor()->Store_Curve(2);
    editor()->repaint();
}

void MiscPortDialog::on_rightSlider_valueChanged(int v)
{
    design->rod2.index[1] = v;
    ui->rightLabel->setText(QString::number(v));
    editor()->Setup_Rod2Point();
    editor()->Store_Curve(2);
    editor()->repaint();
}

void MiscPortDialog::on_resetrodsButton_2_pressed()
{
    if (Break_Question(QStringLiteral("reset rod position"), QStringLiteral("OK resets it; Cancel keeps it.")))
        editor()->resetRod2();
}

void MiscPortDialog::quit()
{
    session->takeTyping();
    // Settling before apply() keeps a half-typed cavity out of the committed edit.
    settleCavity();
    session->apply(DesignEdit::Parts);
    // The main view is told only after the dialog has accepted.
    accept();
    emit toglwidget();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit.
void MiscPortDialog::quit_cancel()
{
    reject();
}
