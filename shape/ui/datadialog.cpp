#include "shape/ui/datadialog.h"

#include <QHeaderView>
#include "widgets/editsession.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designinputs.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"
#include "shape/patternlimits.h"
#include "widgets/uihelpers.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <iterator>
#include <memory>

namespace {

// The rows of the general data table. The seam allowance editor shows the
// pattern rows (from kFirstPatternRow on) by themselves.
const ValueRow kDataRows[] = {
    {&designvalue::kSpan, 'f', 2},
    {&designvalue::kHangHeight, 'f', 2},
    {&designvalue::kCarabinerDistance, 'f', 2},
    {&designvalue::kProfileAlignment, 'f', 2},
    {&designvalue::kTwist, 'f', 2},
    {&designvalue::kTotalWeight, 'f', 2},
    {&designvalue::kTowForce, 'f', 2},
    {&designvalue::kSideSeam, 'g', 6},
    {&designvalue::kFrontSeam, 'g', 6},
    {&designvalue::kTrailingSeam, 'g', 6},
    {&designvalue::kDiagonalSeam, 'g', 6},
    {&designvalue::kControlPointDiameter, 'f', 1},
    {&designvalue::kEdgeTipFactor, 'f', 2},
    {&designvalue::kRearRibCavity, 'f', 2},
};
constexpr int kDataRowCount = int(std::size(kDataRows));
constexpr int kFirstPatternRow = 7;
const ValueRow* const kPatternRows = kDataRows + kFirstPatternRow;
constexpr int kPatternRowCount = kDataRowCount - kFirstPatternRow;

// What a value cell showed last, filled or typed: a refused text puts it back.
constexpr int kShownRole = Qt::UserRole + 1;

QString cellText(const ValueRow& row, ParaStruct* design)
{
    return QString::number(row.value->at(*design), row.format, row.precision);
}

QTableWidgetItem* valueItem(QTableWidget* table, int row)
{
    QTableWidgetItem* item = table->item(row, 1);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 1, item);
    }
    return item;
}

} // namespace

void Fill_ValueTable(QTableWidget* table, const ValueRow* rows, int count, ParaStruct* design)
{
    table->setColumnWidth(0, 260);
    table->setColumnWidth(1, 70);
    // Showing a value is no edit of it: the rounding for the cell stays in
    // the cell, and the design keeps the value until the user types one.
    const QSignalBlocker quiet(table);
    for (int r = 0; r < count && r < table->rowCount(); ++r) {
        QTableWidgetItem* item = valueItem(table, r);
        item->setText(cellText(rows[r], design));
        item->setData(kShownRole, item->text());
    }
}

void Store_ValueCell(QTableWidget* table, const ValueRow* rows, int count, int row, ParaStruct* design)
{
    if (row < 0 || row >= count)
        return;
    QTableWidgetItem* item = table->item(row, 1);
    if (!item)
        return;
    const QString typed = item->text();
    const std::optional<double> value = Input_From_Text(rows[row].value->input, typed);
    if (!value) {
        // The cell shows again what it showed before the typing.
        const QString kept = item->data(kShownRole).isValid() ? item->data(kShownRole).toString()
                                                               : cellText(rows[row], design);
        {
            const QSignalBlocker quiet(table);
            item->setText(kept);
        }
        Refuse_Input(rows[row].value->input, typed, kept);
        return;
    }
    rows[row].value->at(*design) = *value;
    const QSignalBlocker quiet(table);
    item->setData(kShownRole, typed);
}

// ---------------------------------------------------------------- general data

DataDialog::DataDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    // A larger window gives the rows more height, as the last column takes
    // the width (the form's stretch of the last section).
    tableWidget->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Set_Input_Range(cellsspinBox, designvalue::kCells.input);
    Set_Drop_Button(cancelButton);
    design = GetDataStruct();
    session = new EditSession(this);
}

DataDialog::~DataDialog() = default;

void DataDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is not a new editing session.
    if (event->spontaneous())
        return;
    initDataDialog();
    setLabelValues();
}

namespace {

// The design as OK will store it with nothing typed: the pattern limits
// applied, which the table shows.
std::unique_ptr<ParaStruct> limited(const ParaStruct& design)
{
    auto shown = std::make_unique<ParaStruct>(design);
    Apply_PatternLimits(shown.get());
    return shown;
}

} // namespace

void DataDialog::initDataDialog()
{
    acceptButton->setEnabled(false);
    Fill_ValueTable(tableWidget, kDataRows, kDataRowCount, limited(*design).get());
    if (design->ribTilt <= 0.0)
        radioOrto->setChecked(true);
    else
        radioSlash->setChecked(true);
    cellsspinBox->setValue(designvalue::kCells.at(*design));
}

void DataDialog::setLabelValues()
{
    firstrib_label->setText(QString("first rib: %1").arg(design->firstRib));
    lastrib_label->setText(QString("last rib: %1").arg(design->lastRib));
    sidecells_label->setText(QString("side cells: %1").arg(design->sideCells));
    centercell_label->setText(QString("center cell: %1").arg(design->centreCell ? "yes" : "no"));
    centerrib_label->setText(QString("center rib: %1").arg(design->centreRib ? "yes" : "no"));
}

void DataDialog::GetPanelData()
{
    design->ribTilt = radioOrto->isChecked() ? 0.0 : 1.0;
    Apply_PatternLimits(design);
}

void DataDialog::on_tableWidget_cellChanged(int row, int)
{
    Store_ValueCell(tableWidget, kDataRows, kDataRowCount, row, design);
}

void DataDialog::on_radioOrto_clicked()
{
    design->ribTilt = 0.0;
}

void DataDialog::on_radioSlash_clicked()
{
    design->ribTilt = 1.0;
}

void DataDialog::on_cellsspinBox_valueChanged(int value)
{
    newCells = value;
    acceptButton->setEnabled(true);
}

void DataDialog::on_acceptButton_pressed()
{
    if (newCells == designvalue::kCells.at(*design))
        return;
    // Titled as the boxes about the values of this dialog are, by the value
    // they are about.
    if (!User().titledQuestion(Input_Refusal_Title(designvalue::kCells.input),
                               QString("Change the number of cells to %1?").arg(newCells),
                               "Every line group of the design is erased: its lines name cells and ribs of the "
                               "count it has now."))
        return;
    Change_Cell_Count(design, newCells);
    acceptButton->setEnabled(false);
    setLabelValues();
}

void DataDialog::on_okButton_clicked()
{
    session->takeTyping();
    GetPanelData();
    session->apply(DesignEdit::Wing);
    accept();
}

// Cancel, like Escape and the window's close button, drops the edit (the
// session writes the design back as the dialog found it): the copy holds the
// line groups of the old count with the old count and the tables derived
// from them, and the views rebuild from its revision.
void DataDialog::on_cancelButton_clicked()
{
    reject();
}

// ---------------------------------------------------------------- seam allowances

OverSewDataDialog::OverSewDataDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(cancelButton);
    design = GetDataStruct();
    glob = GetGlobClass();
    session = new EditSession(this);
}

OverSewDataDialog::~OverSewDataDialog() = default;

void OverSewDataDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    initOverSewDataDialog();
}

void OverSewDataDialog::initOverSewDataDialog()
{
    Fill_ValueTable(tableWidget, kPatternRows, kPatternRowCount, limited(*design).get());
}

void OverSewDataDialog::GetPanelData()
{
    Apply_PatternLimits(design);
}

void OverSewDataDialog::on_tableWidget_cellChanged(int row, int)
{
    Store_ValueCell(tableWidget, kPatternRows, kPatternRowCount, row, design);
}

void OverSewDataDialog::on_okButton_clicked()
{
    session->takeTyping();
    GetPanelData();
    session->apply(DesignEdit::Marks);
    accept();
}

void OverSewDataDialog::on_cancelButton_clicked()
{
    reject();
}
