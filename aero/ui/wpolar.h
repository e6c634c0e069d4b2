#pragma once

// The window "aerodynamics - flow analysis": the glide polar of the current
// design as a printable text table with one of six charts, and the pilot and
// line constants it is computed with as fields. A field stores its value in
// the design when it is left, every refresh stores them all first, and so
// does every way of closing the window (Exit, Escape, its close button), so
// table, chart and design always agree with them; a field that still shows
// the design's value (rounded to two decimals) stores nothing, so a value
// not typed stays as the design holds it. The polar itself is the window's:
// computed from the design and the results, the lines counted as the CFD
// dialog says. The CFD dialog opens a new window on every press of "Polar
// preview"; the window blocks the CFD dialog while it is open and goes when
// it is closed, or when the CFD dialog's session ends
// (widgets/draftsession.h). It reaches the design it shows through its
// owner, each time it reads or writes it: the CFD dialog's draft while that
// is open, never a record that is gone.

#include "aero/polar.h"

#include "ui_polardialog.h"

#include <QDialog>
#include <QFont>
#include <QList>

#include <QHash>

#include <functional>

class ApameRes;
class ParaStruct;

class WPolar : public QDialog, public Ui::PolarDialog
{
    Q_OBJECT

public:
    // countLines: whether the polar counts the lines' drag. `shown` gives
    // the design whose polar it is and whose constants its fields set (the
    // CFD analysis's draft); the live design when not given.
    explicit WPolar(QWidget* parent = nullptr, bool countLines = false,
                    std::function<ParaStruct*()> shown = {});
    ~WPolar() override;

    void Set_Values();
    void Get_Values();
    void ShowCurrentModel();
    void RefreshAll();
    const QList<CalageClass>& rows() const { return polar.rows; }
    const Polar& shownPolar() const { return polar; }
    // False when the window closed itself while it was built (no wing).
    bool isUsable() const { return usable; }
    // The design as it now is: the fields, the model and the polar anew.
    void showDesign();
    // Escape, the close button and Exit store the fields first.
    void reject() override;

    // How a refresh tells the user what its table says in place of rows
    // (results of another state of the design, a design without lines): a
    // box at once, unless the window's owner gives its own way. The CFD
    // analysis, whose draft follows edits kept in other windows, tells them
    // once no other window is modal (widgets/draftsession.h).
    using Teller = std::function<void(const QString& title, const QString& text)>;
    void tellBy(Teller how) { teller = std::move(how); }

signals:
    // A field stored a value in the design.
    void edited();

public slots:
    void PrintPolar_BaseTable();

private slots:
    void on_cdButton_clicked();
    void on_clButton_clicked();
    void on_cindButton_clicked();
    void on_cd_clButton_clicked();
    void on_cmButton_clicked();
    void on_VyVxButton_clicked();
    void on_recalculatetableButton_pressed();
    void on_exitButton_pressed();
    void on_defaultsButton_clicked();

private:
    ParaStruct* design() const;
    // Stores the fields that hold a value other than the one they show of
    // the design; returns whether one did.
    bool takeFields();
    // The design's values as the window found them: shown, or followed
    // from an edit kept elsewhere.
    void noteFound();
    void showChart(int kind);
    void writeTable(const QString& emptyReason);

    std::function<ParaStruct*()> shown;
    ApameRes* results;
    QFont tableFont;
    bool withBridleData = false;
    Polar polar;
    bool usable = true;
    bool problemShown = false;
    bool linesNoteShown = false;
    Teller teller;
    QHash<const QLineEdit*, double> found;
};
