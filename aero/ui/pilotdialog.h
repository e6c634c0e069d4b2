#pragma once

// The "Pilot position" dialog: the pilot's displacement from the leading edge
// in percent of the centre chord, and a side view of the centre rib with the
// line rows, the aerodynamic centre and the pilot on his lines. It works on
// the live design: every change of the field that leaves a displacement in
// it sets the pilot position and recomputes the design at once; there is
// nothing to cancel. A text that is no displacement, or the one he hung at
// before the typing began as the field shows it, puts the pilot back there
// (the field's two decimals are not stored over the design's displacement),
// and when the editing ends the field too. The displacement the design held
// when the dialog was shown, typed back as shown, is that one, however the
// field was left in between.
// Exit, Escape and the window's close button all end the editing so.

#include "ui_pilotdialog.h"

#include <QDialog>

class ParaStruct;

class PilotDialog : public QDialog, public Ui::PilotDialog
{
    Q_OBJECT

public:
    explicit PilotDialog(QWidget* parent = nullptr);

    // Every way of closing keeps what was typed, as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pilotdisplacementEdit_textChanged(const QString& text);
    void on_pilotdisplacementEdit_editingFinished();
    void on_exitButton_pressed();

private:
    // The field's text of the design's displacement.
    QString shownShift() const;
    // The design recomputed for the pilot's new place.
    void moved();
    // The pilot back where he hung when the editing began.
    void hangBack();
    // The end of an editing: the displacement in the field is kept, or the
    // field and the pilot go back to where the editing began.
    bool settle();

    ParaStruct* design;
    // Where the pilot hung before the typing: his displacement, the one
    // form the design keeps his place in (core/pilotplace.h).
    double settled = 0.0;
    // The displacement the design held when the dialog was shown.
    double found = 0.0;
};
