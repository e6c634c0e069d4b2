/*
 * Edits the diagonal plan: two tables with one column per rib (D1 with a rib type row, D2
 * without), copying of a pattern along the span, the bottom tab width and the hole boxes of the
 * model widget. A show by the program saves the 3-D view's ghost flag, sets it, sizes the tables
 * and lets initDialog() fill the boxes and cells while editsLive is false. After that, cell edits
 * go straight into the design's tables and refresh the chart, and tab-width changes regenerate the
 * diagonals through the top view and the cross-port view. OK reads the tables back and applies the
 * session; Cancel puts the ghost flag back and rejects.
 */
#include "structure/ui/diagdialog.h"

#include "ui_diagdialog.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "structure/diagchart.h"
#include "structure/diagonals.h"
#include "structure/diagtables.h"
#include "widgets/numberfield.h"
#include "widgets/viewstate.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Row 0 holds the rib number; the type row exists only in the D1 table.
constexpr int kHeightRow = 1;
constexpr int kCheckRow = 2;
constexpr int kTypeRow = 3;

// The table takes ownership of the item once setItem() places it.
QTableWidgetItem* textCell(const QString& text, const QColor& colour)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(colour);
    return item;
}

QTableWidgetItem* checkCell(const QColor& colour)
{
    auto* item = new QTableWidgetItem();
    // Check cells toggle but have no editable text.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    item->setForeground(colour);
    return item;
}

} // namespace

DiagDialog::DiagDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DiagDialog>()), design(GetDataStruct()),
      session(new EditSession(this))
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->CancelButton);
    using namespace designvalue;
    Set_Input_Range(ui->spinBottomWidth, kDiagonalTabWidth.input);
    Set_Input_Range(ui->startribpinBox, kDiagonalCopyStart.input);
    Set_Input_Range(ui->masksizespinBox, kDiagonalCopyCells.input);
    Set_Input_Range(ui->n_Box, kDiagonalHoles.input);
    // The web box counts in steps of kDiagonalWebStep, so values are divided by the step when
    // shown.
    Set_Input_Range(ui->offsetBox, kDiagonalWeb.input, designinput::kDiagonalWebStep);
    Set_Input_Range(ui->dcornerBox, kDiagonalRounding.input);
    for (QTableWidget* t : {ui->diagTableWidget, ui->diagTableWidget_2})
        t->horizontalHeader()->hide();
    // A new tab width reaches the top view; the top view's answer regenerates the diagonals in the
    // cross-port view.
    connect(this, &DiagDialog::to_cross_port, ui->dia_crossport_widget, &DiaCrossPort::Recreate_diagonals);
    connect(this, &DiagDialog::to_dia_top, ui->dia_top_widget, &DiaTopView::Set_Bottom_Width);
    connect(ui->dia_top_widget, &DiaTopView::back_to_dialog, this, &DiagDialog::diag_has_changed);
}

DiagDialog::~DiagDialog() = default;

void DiagDialog::diag_has_changed()
{
    emit to_cross_port();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit, and the 3-D view shows what it showed before.
void DiagDialog::reject()
{
    // The view may be unset; when set it shows again what it showed before this dialog was opened.
    if (view)
        view->ghostView = ghostFound;
    QDialog::reject();
}

void DiagDialog::showEvent(QShowEvent* event)
{
    // A window brought back from the task bar finds the dialog as it was
    // left, the 3-D view showing the internal structure.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // The 3-D view shows the internal structure while the plan is edited.
    if (view) {
        // Saved before forcing the structure view, so reject() can restore it.
        ghostFound = view->ghostView;
        view->ghostView = true;
    }
    // One column per rib up to lastRib, capped at kRibSlots columns: lastRib 40 with 32 slots
    // gives 32.
    columns = std::min(design->lastRib, kRibSlots - 1) + 1;
    ui->diagTableWidget->setRowCount(4);
    ui->diagTableWidget->setColumnCount(columns);
    ui->diagTableWidget_2->setRowCount(3);
    ui->diagTableWidget_2->setColumnCount(columns);
    blue = Qt::blue;
    black = Qt::black;
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    const QRect x = QFontMetrics(f).boundingRect(QStringLiteral("X"));
    // The width of "X" in the 13-px bold font, at least 1, sizes rows (4 units) and columns (5
    // units).
    unit = std::max(1, x.right() - x.left());
    for (QTableWidget* t : {ui->diagTableWidget, ui->diagTableWidget_2})
        for (int r = 0; r < t->rowCount(); ++r)
            t->setRowHeight(r, 4 * unit);
    // Both flags are cleared so that cell signals raised while filling write nothing; initDialog()
    // turns editsLive on at its end.
    cellsBuilt = false;
    editsLive = false;
    initDialog();
    QDialog::showEvent(event);
    update();
}

void DiagDialog::initDialog()
{
    {
        // Blocked so the handlers do not fire; the replication values are then read from the
        // boxes, which hold what their ranges accepted.
        const QSignalBlocker a(ui->masksizespinBox);
        const QSignalBlocker b(ui->startribpinBox);
        ui->masksizespinBox->setValue(designvalue::kDiagonalCopyCells.at(*design));
        ui->startribpinBox->setValue(designvalue::kDiagonalCopyStart.at(*design));
    }
    replicationCells = ui->masksizespinBox->value();
    replicationStart = ui->startribpinBox->value();
    buildCells();
    fillTables();
    const DesignValue& tab = designvalue::kDiagonalTabWidth;
    // The design's tab width itself is clamped to the box range before it is shown.
    tab.at(*design) = std::clamp(tab.at(*design), tab.input.range.lo, tab.input.range.hi);
    {
        // Filling the boxes is no edit: nothing is written back through
        // their handlers.
        const QSignalBlocker w(ui->spinBottomWidth);
        const QSignalBlocker n(ui->n_Box);
        const QSignalBlocker o(ui->offsetBox);
        const QSignalBlocker c(ui->dcornerBox);
        const QSignalBlocker l(ui->lineBox_D);
        ui->spinBottomWidth->setValue(int(tab.at(*design)));
        ui->n_Box->setValue(designvalue::kDiagonalHoles.at(*design));
        // Shown in steps: with a step of 0.5, a web of 3 shows as 6.
        ui->offsetBox->setValue(int(designvalue::kDiagonalWeb.at(*design) / designinput::kDiagonalWebStep));
        ui->dcornerBox->setValue(designvalue::kDiagonalRounding.at(*design));
        ui->lineBox_D->setChecked(design->diagModelFlags[0]);
    }
    ui->model_widget->Load_Model();
    ui->dia_crossport_widget->resetCurrentDiagonal();
    editsLive = true;
}

void DiagDialog::buildCells()
{
    // Without a first airfoil no cells are made, cellsBuilt stays false and storeTables() does
    // nothing.
    if (design->ribAirfoils[0].isEmpty())
        return;
    // setItem() raises cellChanged, so edits are paused and the caller's state restored after.
    const bool live = editsLive;
    editsLive = false;
    for (int i = 0; i < columns; ++i) {
        ui->diagTableWidget->setColumnWidth(i, 5 * unit);
        ui->diagTableWidget_2->setColumnWidth(i, 5 * unit);
        // Placeholder zeros, replaced by fillTables().
        ui->diagTableWidget->setItem(0, i, textCell(QString::number(i), black));
        ui->diagTableWidget->setItem(kHeightRow, i, textCell(QString::number(0), black));
        ui->diagTableWidget->setItem(kCheckRow, i, checkCell(blue));
        ui->diagTableWidget->setItem(kTypeRow, i, textCell(QString::number(0), blue));
        ui->diagTableWidget_2->setItem(0, i, textCell(QString::number(i), black));
        ui->diagTableWidget_2->setItem(kHeightRow, i, textCell(QString::number(0), black));
        ui->diagTableWidget_2->setItem(kCheckRow, i, checkCell(blue));
    }
    ui->diagTableWidget->setVerticalHeaderLabels(
        QStringLiteral("D1 Rib;H[%];connect to next rib;Rib type[L],[I]").split(QLatin1Char(';')));
    ui->diagTableWidget_2->setVerticalHeaderLabels(
        QStringLiteral("D2 Rib;H[%];connect to next rib").split(QLatin1Char(';')));
    cellsBuilt = true;
    editsLive = live;
}

void DiagDialog::fillTable(QTableWidget* table, const DiagonalRow* rows, bool withType)
{
    // Each design array must hold at least `columns` rows; missing cells are skipped.
    for (int i = 0; i < columns; ++i) {
        if (QTableWidgetItem* item = table->item(0, i))
            item->setText(QString::number(rows[i].rib));
        if (QTableWidgetItem* item = table->item(kHeightRow, i))
            item->setText(QString::number(rows[i].heightPercent));
        if (QTableWidgetItem* item = table->item(kCheckRow, i))
            item->setCheckState(rows[i].connectNext ? Qt::Checked : Qt::Unchecked);
        if (withType)
            if (QTableWidgetItem* item = table->item(kTypeRow, i))
                item->setText(ribs_group_text(rows[i].ribType));
    }
}

void DiagDialog::fillTables()
{
    if (design->ribAirfoils[0].isEmpty())
        return;
    const bool live = editsLive;
    editsLive = false;
    fillTable(ui->diagTableWidget, design->diagTableD1, true);
    fillTable(ui->diagTableWidget_2, design->diagTableD2, false);
    editsLive = live;
    refreshChart();
}

void DiagDialog::refreshChart()
{
    // Diagonals that cannot be built are listed by the label and drawn dashed in the chart.
    const QStringList notes = Diagonal_Chart_Notes(design);
    ui->skippedLabel->setText(notes.isEmpty() ? QString()
                                              : QStringLiteral("Not built (dashed in the chart): ") + notes.join(QStringLiteral("; ")));
    ui->ucwidget->update();
}

void DiagDialog::cellChanged(QTableWidget* table, DiagonalRow* rows, int row, int column)
{
    // Ignored while filling; edits in the rib-number row are not stored.
    if (!editsLive || column < 0 || column >= columns)
        return;
    QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return;
    DiagonalRow& r = rows[column];
    if (row == kHeightRow) {
        r.heightPercent = Diagonal_Height_From_Text(item->text());
    } else if (row == kCheckRow) {
        r.connectNext = item->checkState() == Qt::Checked;
    } else if (row == kTypeRow && table == ui->diagTableWidget) {
        // Typed type letters are uppercased, turned into a number and written back in their
        // standard form with edits paused, so setText() does not come back here.
        r.ribType = ribs_group_number(item->text().toUpper());
        editsLive = false;
        item->setText(ribs_group_text(r.ribType));
        editsLive = true;
        update();
    }
    refreshChart();
}

void DiagDialog::on_diagTableWidget_cellChanged(int row, int column)
{
    cellChanged(ui->diagTableWidget, design->diagTableD1, row, column);
}

void DiagDialog::on_diagTableWidget_2_cellChanged(int row, int column)
{
    cellChanged(ui->diagTableWidget_2, design->diagTableD2, row, column);
}

void DiagDialog::storeTables()
{
    // Every built column is read back, and each row's rib is set to its column index.
    if (!cellsBuilt)
        return;
    auto store = [this](QTableWidget* table, DiagonalRow* rows, bool withType) {
        for (int i = 0; i < columns; ++i) {
            const QTableWidgetItem* h = table->item(kHeightRow, i);
            const QTableWidgetItem* c = table->item(kCheckRow, i);
            if (!h || !c)
                continue;
            rows[i].rib = i;
            rows[i].heightPercent = Diagonal_Height_From_Text(h->text());
            rows[i].connectNext = c->checkState() == Qt::Checked;
            if (withType)
                if (const QTableWidgetItem* t = table->item(kTypeRow, i))
                    rows[i].ribType = ribs_group_number(t->text().toUpper());
        }
    };
    store(ui->diagTableWidget, design->diagTableD1, true);
    store(ui->diagTableWidget_2, design->diagTableD2, false);
}

void DiagDialog::on_startribpinBox_valueChanged(int v)
{
    // Kept until a copy button uses it.
    replicationStart = v;
}

void DiagDialog::on_masksizespinBox_valueChanged(int v)
{
    replicationCells = v;
}

void DiagDialog::on_maskButton_pressed()
{
    // Copies the D1 pattern from the start rib over the given cells, then refills both tables from
    // the design.
    Replicate_Diagonal_Table(design, design->diagTableD1, replicationStart, replicationCells, true);
    fillTables();
    update();
}

void DiagDialog::on_mask2Button_pressed()
{
    Replicate_Diagonal_Table(design, design->diagTableD2, replicationStart, replicationCells, false);
    fillTables();
    update();
}

void DiagDialog::on_spinBottomWidth_valueChanged(int v)
{
    // Width is at least 1; the box is corrected without signals, then every diagonal's bottom
    // width is set and both views follow.
    const int w = std::max(v, 1);
    designvalue::kDiagonalTabWidth.at(*design) = w;
    if (ui->spinBottomWidth->value() != w) {
        const QSignalBlocker block(ui->spinBottomWidth);
        ui->spinBottomWidth->setValue(w);
    }
    Set_All_DiagBottomWidth(design);
    emit to_dia_top();
    emit to_cross_port();
}

void DiagDialog::modelBoxesChanged()
{
    // Passed in the order rounding, web, holes, the reverse of the boxes' order.
    ui->model_widget->set_box_values(ui->dcornerBox->value(), ui->offsetBox->value(), ui->n_Box->value());
}

void DiagDialog::on_n_Box_valueChanged(int)
{
    modelBoxesChanged();
}

void DiagDialog::on_offsetBox_valueChanged(int)
{
    modelBoxesChanged();
}

void DiagDialog::on_dcornerBox_valueChanged(int)
{
    modelBoxesChanged();
}

void DiagDialog::on_default_Button_pressed()
{
    // Boxes take the defaults with signals blocked, and the model gets them once, in
    // set_box_values order (rounding 2, web 10, holes 1).
    ui->model_widget->set_default_diagonal();
    {
        const QSignalBlocker n(ui->n_Box);
        const QSignalBlocker o(ui->offsetBox);
        const QSignalBlocker c(ui->dcornerBox);
        ui->n_Box->setValue(1);
        ui->offsetBox->setValue(10);
        ui->dcornerBox->setValue(2);
    }
    ui->lineBox_D->setChecked(design->diagModelFlags[0]);
    update();
    ui->model_widget->set_box_values(2, 10, 1);
}

void DiagDialog::on_lineBox_D_clicked(bool checked)
{
    ui->model_widget->set_lines_apply(checked);
}

void DiagDialog::on_dia_spinBox_valueChanged(int v)
{
    ui->dia_crossport_widget->set_current_diagonal(v);
}

void DiagDialog::on_OkButton_pressed()
{
    // Typing is taken before the tables are read back, and the ghost flag is cleared before the
    // edit is applied.
    session->takeTyping();
    storeTables();
    if (view)
        view->ghostView = false;
    // The 3-D view shows the new diagonals when it next draws.
    session->apply(DesignEdit::Parts);
    accept();
}

void DiagDialog::on_CancelButton_pressed()
{
    // Goes through reject(), like Escape, so the ghost flag is restored.
    reject();
}
