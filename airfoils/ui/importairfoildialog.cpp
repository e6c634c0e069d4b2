#include "airfoils/ui/importairfoildialog.h"

#include "core/airfoil.h"
#include "core/airfoilframe.h"
#include "core/calcul3d.h"
#include "airfoils/ui/editairfoildialog.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/editsession.h"
#include "core/savefailure.h"
#include "core/transf.h"
#include "core/userinteraction.h"
#include "widgets/numberfield.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Fills the widget's frame (w x h, one less than its size) with the preview
// gradient and outlines it.
void paintBackground(QPainter* painter, double w, double h, const QColor& end)
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(w, h));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, end);
    const QRectF frame(0, 0, w, h);
    painter->fillRect(frame, gradient);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(frame);
}

} // namespace

void Set_myBrush(int slot, QPainter* painter)
{
    QColor colour = Qt::white;
    switch (slot) {
    case 0: colour = Qt::red; break;
    case 1: colour = Qt::blue; break;
    case 2: colour = Qt::green; break;
    case 3: colour = Qt::magenta; break;
    case 9: colour = Qt::cyan; break;
    default: break;
    }
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
}

void Paint_Current_Airfoil(QWidget* widget, QPainter* painter, const QPolygonF& airfoil, int slot,
                           const QString& label)
{
    if (airfoil.isEmpty())
        return;
    const QRect r = widget->rect();
    const double w = r.right() - r.left();
    const double h = r.bottom() - r.top();
    paintBackground(painter, w, h, QColor(140, 0, 0, 100));

    QPen dotted(Qt::black, 0, Qt::DotLine);
    dotted.setCosmetic(true);
    painter->setPen(dotted);
    painter->drawLine(QPointF(0.1 * w, 0.6 * h), QPointF(w, 0.6 * h));
    painter->drawLine(QPointF(0.1 * w, -0.6 * h), QPointF(0.1 * w, 1.2 * h));

    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Set_myBrush(slot, painter);
    painter->drawPolygon(prepareAirfoil(airfoil, 0.9 * w, int(0.1 * w), int(0.6 * h)), Qt::OddEvenFill);
    painter->drawText(QPoint(int(0.1 * w / 3), int(0.6 * h)), label);
}

// ---------------------------------------------------------------- previews

FoilPreview::FoilPreview(QWidget* parent) : QWidget(parent) {}

void FoilPreview::Setworkingfoil(int slot, const QString& label, const QPolygonF& airfoil)
{
    slotNumber = slot;
    labelText = label;
    polygon = airfoil;
    update();
}

void FoilPreview::setMorphedAirfoil(const QPolygonF& airfoil)
{
    morphedAirfoil = airfoil;
    update();
}

QPolygonF FoilPreview::airfoil() const
{
    return slotNumber == 9 && !morphedAirfoil.isEmpty() ? morphedAirfoil : polygon;
}

void FoilPreview::paintPreview(const QString& caption)
{
    QPainter painter(this);
    painter.scale(painterScale, painterScale);
    Paint_Current_Airfoil(this, &painter, airfoil(), slotNumber, caption);
}

Airfarea::Airfarea(QWidget* parent) : FoilPreview(parent) {}

void Airfarea::mousePressEvent(QMouseEvent*)
{
    if (slotNumber == 9)
        return;
    emit to_selectfoil(slotNumber);
}

void Airfarea::paintEvent(QPaintEvent*)
{
    paintPreview(QString("P%1").arg(slotNumber));
}

WorkArea::WorkArea(QWidget* parent) : FoilPreview(parent) {}

void WorkArea::Set_myBrush(int slot, QPainter* painter)
{
    ::Set_myBrush(slot, painter);
}

void WorkArea::paintEvent(QPaintEvent*)
{
    // While the morphing dialog has a result, the work view shows it.
    paintPreview("W");
}

// ---------------------------------------------------------------- wing composer

Wcompozer::Wcompozer(QWidget* parent) : QWidget(parent)
{
    design = GetDataStruct();
}

Wcompozer::Ribs Wcompozer::ribs() const
{
    // Laid out for the widget's size and the design as they are now, by
    // paint and by anyone asking alike.
    Ribs r;
    const ParaStruct& d = *design;
    r.positions[0] = d.firstRib;
    r.positions[1] = d.transitionRib1;
    r.positions[2] = d.transitionRib2;
    r.positions[3] = d.lastRib - 1;
    const QRect area = rect();
    const double w = area.right() - area.left();
    const double h = area.bottom() - area.top();
    const int lastCell = d.lastCell;
    if (lastCell < 0 || lastCell + 1 >= kRibSlots || lastCell + 1 >= 66)
        return r;
    const double reach = d.ribSpanPos[lastCell];
    if (!(reach > 0.0))
        return r;
    // The ribs up to the last cell take 65 % of the width, whatever its size.
    const double s = 0.65 * w / reach;
    const double base = 0.85 * h;
    for (int k = 0; k <= lastCell + 1; ++k) {
        const double x = s * d.ribSpanPos[k];
        r.base << QPointF(x, base);
        r.top << QPointF(x, base - 0.35 * d.chord[k]);
    }
    return r;
}

void Wcompozer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const double w = r.right() - r.left();
    const double h = r.bottom() - r.top();
    paintBackground(&painter, w, h, QColor(200, 0, 0, 100));

    const Ribs drawn = ribs();
    if (drawn.base.isEmpty())
        return;
    painter.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < drawn.base.size(); ++k) {
        const QPointF at = k % 2 == 0 ? drawn.base[k] + QPointF(0, 20) : drawn.top[k] - QPointF(0, 20);
        painter.drawText(at, QString("%1").arg(k));
    }

    QPen line(Qt::black, 0, Qt::SolidLine);
    line.setCosmetic(true);
    for (int k = 0; k + 1 < drawn.base.size(); ++k) {
        painter.setPen(line);
        painter.drawLine(drawn.top[k], drawn.base[k]);
        painter.drawLine(drawn.top[k], drawn.top[k + 1]);
        painter.drawLine(drawn.base[k], drawn.base[k + 1]);
        PaintTransRib(&painter, drawn, k);
    }
}

void Wcompozer::PaintTransRib(QPainter* painter, const Ribs& drawn, int rib) const
{
    for (int p = 0; p < 4; ++p) {
        if (drawn.positions[p] != rib)
            continue;
        painter->setPen(QPen(Qt::blue, 4, Qt::SolidLine));
        painter->drawLine(drawn.top[rib], drawn.base[rib]);
        painter->setPen(QPen(Qt::black, 4));
        painter->drawText(drawn.base[rib], QString("Tr:%1").arg(p));
        painter->drawText(drawn.top[rib], QString("P:%1").arg(design->positionAirfoilIndex[p]));
        return;
    }
}

// ---------------------------------------------------------------- dialog

ImportAirFoilDialog::ImportAirFoilDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    design = GetDataStruct();
    session = new EditSession(this, design);
    for (QSpinBox* rib : {transrib1_spinBox, transrib2_spinBox})
        Set_Input_Range(rib, designvalue::kTransitionRib.input);
    for (QSpinBox* position : {index0_spinBox, index1_spinBox, index2_spinBox, index3_spinBox})
        Set_Input_Range(position, designvalue::kPositionAirfoil.input);
    workgroupBox->setEnabled(false);
    for (Airfarea* view : {foil_0, foil_1, foil_2, foil_3})
        connect(view, &Airfarea::to_selectfoil, this, &ImportAirFoilDialog::SelectFoil);
}

void ImportAirFoilDialog::Setup_EditAirfoil(EditAirFoilDialog* dialog)
{
    editDialog = dialog;
    connect(dialog, &EditAirFoilDialog::to_workfoil, this, &ImportAirFoilDialog::setMorphed);
}

void ImportAirFoilDialog::setMorphed(const QPolygonF& airfoil)
{
    morphedAirfoil = airfoil;
    foil_work->setMorphedAirfoil(airfoil);
    enableWorkGroup();
}

void ImportAirFoilDialog::enableWorkGroup()
{
    // Its buttons act on the airfoil the work view shows: with none they
    // would assign, morph or save nothing.
    workgroupBox->setEnabled(!working.isEmpty() || !morphedAirfoil.isEmpty());
}

void ImportAirFoilDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setMorphed(QPolygonF());
    working.clear();
    workName = "*";
    // The work view shows no airfoil of an earlier visit.
    foil_work->Setworkingfoil(9, QString(), working);
    enableWorkGroup();
    Adjust_transribs();
    Display_Current_Foils();
    wing_compozer->update();
}

void ImportAirFoilDialog::Adjust_transribs()
{
    // Position 1 lies behind the first rib, position 2 behind position 1,
    // and both ahead of position 3 (the last rib - 1) as far as the wing has
    // ribs for them.
    const DesignNumber<int, int>& transition = designvalue::kTransitionRib;
    int t1 = transition.at(*design, 1);
    int t2 = transition.at(*design, 2);
    const int lo = design->firstRib;
    const int hi = std::max(design->firstRib, design->lastRib - 1);
    if (hi - lo >= 2) {
        t1 = std::clamp(t1, lo + 1, hi - 1);
        t2 = std::clamp(t2, t1 + 1, hi);
    } else {
        t1 = std::clamp(t1, lo, hi);
        t2 = std::clamp(t2, t1, hi);
    }
    transition.at(*design, 1) = t1;
    transition.at(*design, 2) = t2;
    {
        const QSignalBlocker quiet1(transrib1_spinBox);
        const QSignalBlocker quiet2(transrib2_spinBox);
        transrib1_spinBox->setValue(t1);
        transrib2_spinBox->setValue(t2);
    }
    wing_compozer->update();
}

void ImportAirFoilDialog::Display_Current_Foils()
{
    Airfarea* previews[4] = {foil_0, foil_1, foil_2, foil_3};
    for (int k = 0; k < 4; ++k)
        if (!design->designAirfoils[k].isEmpty())
            previews[k]->Setworkingfoil(k, QString::number(k), design->designAirfoils[k]);
    if (!working.isEmpty())
        foil_work->Setworkingfoil(9, QString(), working);
    QSpinBox* indexes[4] = {index0_spinBox, index1_spinBox, index2_spinBox, index3_spinBox};
    for (int k = 0; k < 4; ++k)
        indexes[k]->setValue(designvalue::kPositionAirfoil.at(*design, k));
}

void ImportAirFoilDialog::on_importButton_pressed()
{
    // Until a file is read the working airfoil, the morphing result and
    // what the group offers stay as they were: a chooser or a question
    // cancelled, or a file refused, changes nothing.
    const QString dir = GetGlobClass()->workDir + "/Airfoils";
    const QString path = Open_File_Name(this, tr("Select airfoil"), dir, tr("Files (*.txt *.dat)"));
    if (path.isEmpty())
        return;
    // The title of every box the import shows, the question included.
    const QString title = tr("Import airfoil");
    QString why;
    QPolygonF airfoil;
    {
        // A long file is read, checked and drawn in a moment the user waits
        // for: the wait cursor stands until the work view has drawn it.
        const UserWait wait;
        const AskedAirfoil asked = Ask_About_Airfoil(Read_Airfoil(path), strippedName(path), title);
        if (asked.declined)
            return;
        why = asked.read.refusal;
        if (why.isEmpty())
            airfoil = Import_Airfoil_Contour(asked.read.points, &why);
        if (!airfoil.isEmpty()) {
            workName = strippedName(path);
            working = airfoil;
            foil_work->Setworkingfoil(9, "imported", working);
            // A morphing result was made of the airfoil before.
            setMorphed(QPolygonF());
        }
    }
    if (airfoil.isEmpty())
        Show_Warning(title, " nothing imported: " + strippedName(path) + "\n" + why);
}

void ImportAirFoilDialog::assignTo(int designAirfoil)
{
    if (!morphedAirfoil.isEmpty())
        working = morphedAirfoil;
    if (working.isEmpty())
        return;
    design->designAirfoils[designAirfoil] = setStandFoil(&working);
    design->designAirfoilNames[designAirfoil] = workName;
    Display_Current_Foils();
}

void ImportAirFoilDialog::on_as_p0_clicked() { assignTo(0); }
void ImportAirFoilDialog::on_as_p1_clicked() { assignTo(1); }
void ImportAirFoilDialog::on_as_p2_clicked() { assignTo(2); }
void ImportAirFoilDialog::on_as_p3_clicked() { assignTo(3); }

void ImportAirFoilDialog::SelectFoil(int slot)
{
    selectedDesignAirfoil = std::clamp(slot, 0, 3);
    working = design->designAirfoils[selectedDesignAirfoil];
    foil_work->Setworkingfoil(9, QString(), working);
    setMorphed(QPolygonF());
}

void ImportAirFoilDialog::on_editfoilButton_clicked()
{
    setMorphed(QPolygonF());
    if (!working.isEmpty() && editDialog) {
        editDialog->Transfer_WorkingFoil(working);
        editDialog->show();
    }
    Display_Current_Foils();
}

void ImportAirFoilDialog::on_saveButton_clicked()
{
    Save_airfoil_table();
}

void ImportAirFoilDialog::Save_airfoil_table()
{
    // A bare name gets the ending the airfoil choosers look for; a name
    // typed with an ending is meant as typed.
    const QString path = Choose_Save_File(tr("Save File as"), QString(), tr("Files (airfoil.txt *.out *.txt *.dat)"),
                                          ".txt", SaveEnding::Default);
    if (path.isEmpty())
        return;
    // The airfoil the work view shows: the morphing result while there is
    // one, as an assignment would take it.
    const QPolygonF& shown = morphedAirfoil.isEmpty() ? working : morphedAirfoil;
    const FileSaveResult saved = Save_File(path, Airfoil_Table_Text(path, shown).toLatin1());
    if (!saved.ok())
        Show_Warning("save airfoil as...", Save_Failure_Text("The airfoil table", saved));
}

void ImportAirFoilDialog::Set_LineInd_by_LinePos()
{
    const int rib = design->firstRib;
    if (rib < 0 || rib >= kAirfoilSlots)
        return;
    const QPolygonF& airfoil = design->ribAirfoils[rib];
    if (airfoil.isEmpty())
        return;
    // The markers stand in the airfoil frame.
    const QPolygonF mapped = Airfoil_To_Frame(airfoil);
    for (int k = 0; k < kLineRows; ++k)
        design->rowCentreIndex[k] = FindPolyIndex(&mapped, design->rowMarkers[k]);
}

void ImportAirFoilDialog::on_okButton_pressed()
{
    // The rows find their places on new airfoils; airfoils left as they
    // were keep the rows where the user put them.
    session->takeTyping();
    if (session->changed())
        Set_LineInd_by_LinePos();
    session->apply(DesignEdit::Wing);
    working.clear();
    foil_work->Setworkingfoil(9, QString(), working);
    enableWorkGroup();
    QDialog::accept();
}

void ImportAirFoilDialog::reject()
{
    on_okButton_pressed();
}

void ImportAirFoilDialog::on_transrib1_spinBox_valueChanged(int value)
{
    designvalue::kTransitionRib.at(*design, 1) = value;
    Adjust_transribs();
}

void ImportAirFoilDialog::on_transrib2_spinBox_valueChanged(int value)
{
    designvalue::kTransitionRib.at(*design, 2) = value;
    Adjust_transribs();
}

void ImportAirFoilDialog::setPositionAirfoil(int position, int value)
{
    designvalue::kPositionAirfoil.at(*design, position) = value;
    wing_compozer->update();
}

void ImportAirFoilDialog::on_index0_spinBox_valueChanged(int value) { setPositionAirfoil(0, value); }
void ImportAirFoilDialog::on_index1_spinBox_valueChanged(int value) { setPositionAirfoil(1, value); }
void ImportAirFoilDialog::on_index2_spinBox_valueChanged(int value) { setPositionAirfoil(2, value); }
void ImportAirFoilDialog::on_index3_spinBox_valueChanged(int value) { setPositionAirfoil(3, value); }
