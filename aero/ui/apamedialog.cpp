#include "aero/ui/apamedialog.h"

#include "aero/analysispart.h"
#include "aero/apameinput.h"
#include "aero/apamemesh.h"
#include "aero/apameres.h"
#include "aero/apamerun.h"
#include "aero/ui/apameprogress.h"
#include "aero/ui/wpolar.h"

#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/draftsession.h"
#include "widgets/numberfield.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QWindow>
#include <QSignalBlocker>
#include <QTime>

#include <algorithm>

ApameDialog::ApameDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Place_View_If_OpenGL(apamewidget);
    Keep_Inside_Screen(this);
    glob = GetGlobClass();
    results = GetApameClass();
    // The draft follows an edit kept elsewhere with the run's settings and
    // the polar's constants set here, on the wing as it now is.
    session = new DraftSession(this, Analysis_Part(), [this](ParaStruct* shown) { showDesign(shown); });
    session->setKeepAndClose([this] { quit(); });
    connect(session, &DraftSession::followed, this, [this] {
        showSettings();
        ShowCurrentModel();
        apamewidget->refreshIfStale();
        midline_view->update();
        if (polar)
            polar->showDesign();
    });
    // A cleared start time shows nothing rather than a stray ":00:00".
    starttimeEdit->setSpecialValueText(QStringLiteral(" "));
    // The design may be edited in other windows while this one stays open:
    // coming back from them, the pressure view checks that its results
    // still belong to the design.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (isVisible())
            apamewidget->refreshIfStale();
    });
}

ApameDialog::~ApameDialog()
{
    // Ended while the window is whole: its polar window goes, and the draft
    // with what it held (the program is ending).
    session->drop();
}

void ApameDialog::showDesign(ParaStruct* shown)
{
    design = shown;
    apamewidget->setDesign(shown);
    midline_view->setDesign(shown);
}

void ApameDialog::showSettings()
{
    maxtwistangleEdit->setText(QString::number(designvalue::kTwist.at(*design), 'f', 2));
    profilealignmentEdit->setText(QString::number(designvalue::kProfileAlignment.at(*design), 'f', 2));
}

void ApameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    initApamedialog();
    update();
}

void ApameDialog::initApamedialog()
{
    bridle_checkBox->setChecked(true);
    withBridleData = true;
    filenamelabel->setText(glob->prgPath);
    showSettings();
    // The pilot and line constants stay as the design holds them: they are
    // part of the project.

    // The case shown is the one shown last.
    const int shown = std::clamp(apamewidget->shownCase(), 0, attackangleSlider->maximum());
    {
        const QSignalBlocker quiet(attackangleSlider);
        attackangleSlider->setValue(shown);
    }
    apamewidget->setCase(shown);
    attackanglelabel->setText(QString::number(shown));

    // Results of an earlier session are taken as this design's only when
    // the input they were solved from is the input the design gives now
    // (its derived data are current after every edit).
    if (!glob->dxfDir.isEmpty() && ReadToApameClass(design, glob, results)) {
        ShowCurrentModel();
        Adopt_Results_Of_Input(design, glob, results);
    }
    starttimeEdit->setTime(starttimeEdit->minimumTime());
    endtimeEdit->clear();
    apamewidget->reinitialize();
}

void ApameDialog::ShowCurrentModel()
{
    modelEdit->setText(design->smoothModel ? QStringLiteral("Smooth") : QStringLiteral("Inflated"));
}

void ApameDialog::on_apameButton_pressed()
{
    // The run opens its progress window while the button is held.
    apameButton->setDown(false);
    // The run takes the twist and the alignment the fields show; a field
    // holding no such value gets the design's back, the user is told, and
    // nothing runs.
    const double twistFound = designvalue::kTwist.at(*design);
    const double alignmentFound = designvalue::kProfileAlignment.at(*design);
    const bool twist = takeTwist();
    const bool alignment = takeAlignment();
    if (!twist || !alignment)
        return;
    apameButton->setText(QStringLiteral("...Calculating..."));
    setCursor(Qt::WaitCursor);

    design->smoothModel = !inflatedmodelRadio->isChecked();
    ShowCurrentModel();
    // The solver meshes the wing of the twist and alignment just taken: the
    // whole recompute runs on them, so that whatever hangs from the canopy
    // (the lines the drag counts among them) follows it too. Results name
    // the twist they were solved at: the revision stays, so that results of
    // this twist are its results again when the user comes back to it.
    if (designvalue::kTwist.at(*design) != twistFound || designvalue::kProfileAlignment.at(*design) != alignmentFound)
        Apply_Edit(design, DesignEdit::Nothing);

    starttimeEdit->setTime(QTime::currentTime());
    endtimeEdit->setText(QStringLiteral(" started... "));
    starttimeEdit->repaint();
    endtimeEdit->repaint();
    QElapsedTimer clock;
    clock.start();

    // The solver's failures are reported on the way; the results of the
    // last good run stay in place, and the view says so when they belong to
    // the design as it was before this run's settings.
    const ApameOutcome outcome = Run_Apame_Analysis(this, design, glob, results, design->smoothModel, solverDir);
    apamewidget->reinitialize();
    if (outcome.solved()) {
        endtimeEdit->setText(Elapsed_Time_Text(clock.elapsed()));
    } else {
        endtimeEdit->setText(outcome.kind == ApameOutcome::Cancelled ? QStringLiteral(" cancelled ")
                                                                      : QStringLiteral(" failed "));
    }
    midline_view->update();

    apameButton->setText(QStringLiteral("RECALCULATE"));
    unsetCursor();
    update();
    session->noteEdit();
}

void ApameDialog::on_exitButton_pressed()
{
    quit();
}

void ApameDialog::quit()
{
    // A run at another twist, alignment or model, or a constant of the polar,
    // changed the window's part of the design: the views rebuild, and
    // results that were the results of the design shown here stay so. Shown
    // and left without such a change, the design stays exactly as it was.
    session->keep([this](ParaStruct* live, const ParaStruct& draft, const ParaStruct& base) {
        if (Merge_Part(Analysis_Part(), live, draft, base).taken == 0)
            return false;
        Apply_Edit_Keeping_Results(live, draft, results, DesignEdit::Wing);
        return true;
    });
    QDialog::reject();
}

void ApameDialog::reject()
{
    quit();
}

void ApameDialog::on_attackangleSlider_valueChanged(int value)
{
    apamewidget->setCase(value);
    attackanglelabel->setText(QString::number(value));
    apamewidget->reinitialize();
}

void ApameDialog::on_polarButton_pressed()
{
    polarButton->setDown(false);
    // It shows the draft, reached through this window: the design this
    // window shows whenever it is asked.
    auto* window = new WPolar(this, withBridleData, [this] { return editedDesign(); });
    polar = window;
    // Its fields set the polar's constants in the draft; it closes with the
    // session.
    session->holdWindow(window);
    connect(window, &WPolar::edited, session, &DraftSession::noteEdit);
    // What it tells when the draft followed an edit kept in another window
    // waits until that window has closed.
    window->tellBy([this, window](const QString& title, const QString& text) {
        session->tellWhenFree(window, [title, text] { Show_Warning(title, text); });
    });
    // A window that gave up while it was built (no wing to compute) is gone.
    if (window->isUsable())
        window->show();
    else
        window->deleteLater();
}

namespace {

// Takes a field's value into the design, unless the field still shows the
// design's own value: shown rounded to two decimals, it is no value the user
// set.
bool takeUnlessShown(QLineEdit* field, const DesignValue& number, ParaStruct* design)
{
    double& value = number.at(*design);
    const QString shown = QString::number(value, 'f', 2);
    if (field->text() == shown)
        return true;
    return Take_Input(field, number.input, &value, shown);
}

} // namespace

bool ApameDialog::takeTwist()
{
    return takeUnlessShown(maxtwistangleEdit, designvalue::kTwist, design);
}

bool ApameDialog::takeAlignment()
{
    return takeUnlessShown(profilealignmentEdit, designvalue::kProfileAlignment, design);
}

void ApameDialog::on_maxtwistangleEdit_editingFinished()
{
    const double before = designvalue::kTwist.at(*design);
    if (!takeTwist())
        return;
    // The wing of the new twist: the press of RECALCULATE that moves the
    // focus out of the field finds the twist taken, and meshes the wing it
    // names.
    if (designvalue::kTwist.at(*design) != before) {
        Apply_Edit(design, DesignEdit::Nothing);
        session->noteEdit();
    }
    maxtwistangleEdit->setText(QString::number(designvalue::kTwist.at(*design), 'f', 2));
    // Results of another twist are no results of this design.
    apamewidget->reinitialize();
}

void ApameDialog::on_profilealignmentEdit_editingFinished()
{
    // As the twist: the wing of the alignment typed, kept when the window
    // closes however it closes.
    const double before = designvalue::kProfileAlignment.at(*design);
    if (!takeAlignment())
        return;
    if (designvalue::kProfileAlignment.at(*design) != before) {
        Apply_Edit(design, DesignEdit::Nothing);
        session->noteEdit();
    }
    profilealignmentEdit->setText(QString::number(designvalue::kProfileAlignment.at(*design), 'f', 2));
    apamewidget->reinitialize();
}

void ApameDialog::on_bridle_checkBox_toggled(bool checked)
{
    withBridleData = checked;
}
