#pragma once

// The general data editor (span, hang height, weights, seam allowances, rib
// style and the number of cells) and the seam allowance editor, which shows
// the pattern rows of the same value table on their own.
//
// Both follow the editing protocol (widgets/editsession.h): a backup of the
// design is taken when the dialog is shown; edits go straight into the live
// design; Cancel, Escape and the window's close button copy the backup back;
// OK applies the limits and commits the edit (the recompute, a new revision,
// the risers to follow). Showing a value writes nothing: the table shows the
// values as OK will store them (rounded for display, the pattern limits
// applied), and a value typed is stored as typed.

#include <QDialog>

#include <memory>

#include "core/designvalues.h"
#include "ui_datadialog.h"
#include "ui_oversewdatadialog.h"

class GlobClass;
class EditSession;
class ParaStruct;
class QShowEvent;
class QTableWidget;

// One row of a value table: which field of the design it edits, the values
// it takes, and how the field is written into the cell.
struct ValueRow {
    const DesignValue* value;
    char format;   // 'f' fixed point, 'g' shortest general form
    int precision; // decimals ('f') or significant digits ('g')
};

// Fills column 1 of the table from the rows, each value rounded as its row
// shows it; nothing is stored back (the design keeps its values until the
// user types one).
void Fill_ValueTable(QTableWidget* table, const ValueRow* rows, int count, ParaStruct* design);

// Takes the text of column 1 of the row into its field. A text that is no
// value of the row's input (no number, or outside its range) is refused: the
// cell shows the field's value again, the field keeps it, and the user is
// told the range. A decimal comma is accepted.
void Store_ValueCell(QTableWidget* table, const ValueRow* rows, int count, int row, ParaStruct* design);

class DataDialog : public QDialog, public Ui::DataDialog
{
    Q_OBJECT

public:
    explicit DataDialog(QWidget* parent = nullptr);
    ~DataDialog() override;

    void initDataDialog();
    void setLabelValues();
    void GetPanelData();

    int pendingCells() const { return newCells; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_tableWidget_cellChanged(int row, int column);
    void on_radioOrto_clicked();
    void on_radioSlash_clicked();
    void on_cellsspinBox_valueChanged(int value);
    void on_acceptButton_pressed();
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    ParaStruct* design = nullptr;
    EditSession* session = nullptr;
    int newCells = 0;
};

class OverSewDataDialog : public QDialog, public Ui::OverSewDataDialog
{
    Q_OBJECT

public:
    explicit OverSewDataDialog(QWidget* parent = nullptr);
    ~OverSewDataDialog() override;

    void initOverSewDataDialog();
    void GetPanelData();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_tableWidget_cellChanged(int row, int column);
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    ParaStruct* design = nullptr;
    EditSession* session = nullptr;
    GlobClass* glob = nullptr;
};
