#pragma once

// The "CFD analysis" window: the canopy's panels coloured by pressure
// coefficient with the colour legend, the centre rib with the chordwise mesh
// stations, the settings of a run (smooth or inflated model, twist, twist
// axis, line drag), RECALCULATE, which meshes the canopy, writes the
// solver's input, runs the solver and reads its results, the case slider
// (angle of attack 0 to 12 degrees) and the glide polar.
//
// Created once by the main window and shown, modeless, from its "CFD
// analysis" action; Exit hides it. It edits a draft of the design
// (widgets/draftsession.h), which its views and its polar window show:
// showing it takes the design's values as they are (the pilot and line
// constants of the polar included) and reads the last results of the
// project. Every way of closing it keeps what it set of its own part of the
// design (aero/analysispart.h): the run's settings and the polar's
// constants; an edit another editor kept meanwhile is no edit of its own.
// The twist and the alignment typed are taken into the draft when their
// field is left, as RECALCULATE takes them. The polar window lives inside
// its session: it closes, storing its fields, when the dialog closes. When
// the draft follows an edit kept elsewhere, the fields, the views and the
// polar window show it as it now is.

#include "aero/ui/wpolar.h"

#include "ui_apamedialog.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class ApameRes;
class DraftSession;
class GlobClass;
class ParaStruct;

class ApameDialog : public QDialog, public Ui::ApameDialog
{
    Q_OBJECT

public:
    explicit ApameDialog(QWidget* parent = nullptr);

    // Where the solver program lies; the current directory (the application
    // directory) unless set.
    void setSolverDir(const QString& dir) { solverDir = dir; }
    // The polar window opened last, while it is open.
    WPolar* polarWindow() const { return polar; }
    // Whether the polar counts the lines' drag.
    bool countsLines() const { return withBridleData; }
    ~ApameDialog() override;

    // The design the window shows and edits: its draft while it is open,
    // else the live design.
    ParaStruct* editedDesign() const { return design; }
    // The session of its draft: whether an edit is pending in it.
    DraftSession* draftSession() const { return session; }

    void initApamedialog();
    void ShowCurrentModel();
    // Keeps what a run or a field changed of the window's own part of the
    // design (nothing when nothing changed), then hides the dialog.
    void quit();
    // Escape and the window's close button end the session as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_apameButton_pressed();
    void on_exitButton_pressed();
    void on_attackangleSlider_valueChanged(int value);
    void on_polarButton_pressed();
    void on_maxtwistangleEdit_editingFinished();
    void on_profilealignmentEdit_editingFinished();
    void on_bridle_checkBox_toggled(bool checked);

private:
    // Points the window and its views at `shown`.
    void showDesign(ParaStruct* shown);
    // The run's settings as the design holds them.
    void showSettings();
    // The twist and the alignment fields into the design, or their refusal
    // (false); a field showing the design's value leaves it as it is.
    bool takeTwist();
    bool takeAlignment();

    ParaStruct* design = nullptr;
    // The draft the window edits: Exit commits an edit only when a run or a
    // field changed the window's part of it.
    DraftSession* session = nullptr;
    GlobClass* glob;
    ApameRes* results;
    QPointer<WPolar> polar;
    QString solverDir;
    // Whether the polar counts the lines' drag (the line-data box).
    bool withBridleData = true;
};
