#include "shell/scaledialog.h"
#include "widgets/editsession.h"
#include "ui_scaledialog.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/filesave.h"
#include "core/openfile.h"
#include "core/outputfolder.h"
#include "core/savefailure.h"
#include "graphics/canopyfile.h"
#include "graphics/pattspline.h"
#include "graphics/piececolouring.h"
#include "core/parastruct.h"
#include "core/calcul3d.h"
#include "widgets/numberfield.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtMath>

#include <algorithm>
#include <cmath>

ScaleDialog::ScaleDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ScaleDialog)
    , design(GetDataStruct())
    , session(new EditSession(this))
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->cancelButton);
    move(0, 0);
    connect(ui->okButton, &QPushButton::pressed, this, &ScaleDialog::Accept_Changes);
}

ScaleDialog::~ScaleDialog()
{
    delete ui;
}

void ScaleDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    ++shownCount;
    initScaleDialog();
    QDialog::showEvent(event);
}

void ScaleDialog::reject()
{
    revert();
    QDialog::reject();
}

void ScaleDialog::revert()
{
    // The view as found, then the design as found: the 3-D view builds
    // what it showed before once, where the design is given back.
    if (view && viewFound)
        *view = *viewFound;
    viewFound.reset();
    session->revert();
}

namespace {

// What the user is told when the scaled model is to be saved at prg, one of
// whose files is `shared`, a file of the project open now: why nothing is
// written, and how the project becomes the scaled one.
QString Scaled_Model_Refusal(const QString& prg, const QString& shared)
{
    const QString which = Same_Project_File(prg, shared)
                              ? QStringLiteral("That is the project file of the project open now.")
                              : "Its files would replace " + QDir::toNativeSeparators(shared)
                                    + ", a file of the project open now.";
    return "The scaled model was not saved:\n" + QDir::toNativeSeparators(prg) + "\n\n" + which
           + " The scaled copy would replace the project on disk, while this window would go on showing the "
             "design as it was before the scaling.\n\nChoose another name for the scaled model. To make the "
             "scaled design this project, save the scaled model under another name, open it with File > Open "
             "and save it under this project's name with File > Save as.";
}

} // namespace

void ScaleDialog::initScaleDialog()
{
    scaleFactor = 1.0;
    currentArea = newArea = settledArea = design->flatArea;
    currentSpan = newSpan = designvalue::kSpan.at(*design);
    currentHang = newHang = designvalue::kHangHeight.at(*design);
    currentDiagWidth = newDiagWidth = designvalue::kDiagonalTabWidth.at(*design);

    ui->currentspanEdit->setText(QString::number(currentSpan, 'f', 2));
    ui->spanEdit->setText(QString::number(newSpan, 'f', 2));
    ui->currenthanglengthEdit->setText(QString::number(currentHang, 'f', 2));
    ui->hanglengthEdit->setText(QString::number(newHang, 'f', 2));
    ui->currentsquareEdit->setText(QString("%1").arg(currentArea));
    ui->squareEdit->setText(QString("%1").arg(newArea));
}

namespace {

// A bound written with three digits, rounded into the range.
double inward(double bound, bool up)
{
    if (!(bound > 0) || !std::isfinite(bound))
        return bound;
    const double step = std::pow(10.0, std::floor(std::log10(bound)) - 2);
    const double r = (up ? std::ceil(bound / step) : std::floor(bound / step)) * step;
    return QString::number(r, 'g', 3).toDouble();
}

} // namespace

// The areas the model may be scaled to: those that give it a span, a hang
// height and a diagonal tab width (which the scaling multiplies too) a design
// may have. A design without an area has none.
DesignInput ScaleDialog::areaInput() const
{
    DesignInput area{"flatArea", "flat area", "m²", {1.0, 0.0}};
    if (!(currentArea > 0.0) || !(currentSpan > 0.0) || !(currentHang > 0.0))
        return area;
    const ValueRange span = designvalue::kSpan.input.range;
    const ValueRange hang = designvalue::kHangHeight.input.range;
    double least = std::max(span.lo / currentSpan, hang.lo / currentHang);
    double most = std::min(span.hi / currentSpan, hang.hi / currentHang);
    if (currentDiagWidth > 0.0) {
        const ValueRange tab = designvalue::kDiagonalTabWidth.input.range;
        least = std::max(least, tab.lo / currentDiagWidth);
        most = std::min(most, tab.hi / currentDiagWidth);
    }
    area.range = {inward(currentArea * least * least, true), inward(currentArea * most * most, false)};
    return area;
}

void ScaleDialog::showArea(double area)
{
    newArea = area;
    // The design's own area is no scaling, also for a design without one.
    scaleFactor = area == currentArea ? 1.0 : qSqrt(area / currentArea);
    newSpan = scaleFactor * currentSpan;
    ui->spanEdit->setText(QString::number(newSpan, 'f', 2));
    newHang = scaleFactor * currentHang;
    ui->hanglengthEdit->setText(QString::number(newHang, 'f', 2));
    update();
}

void ScaleDialog::on_squareEdit_textChanged(const QString& text)
{
    if (shownCount <= 0)
        return;
    // The new span and hang height follow the typing. Half-typed text ("",
    // "1e") and an area out of range show those of the area the field held
    // before the typing: "1", "10" and "100" on the way to a refused
    // "100000" are no areas the user asked for.
    const std::optional<double> a = Input_From_Text(areaInput(), text);
    showArea(a ? *a : settledArea);
}

void ScaleDialog::SetScaledModelValues()
{
    newSpan = scaleFactor * currentSpan;
    designvalue::kSpan.at(*design) = newSpan;
    newHang = scaleFactor * currentHang;
    designvalue::kHangHeight.at(*design) = newHang;
    newDiagWidth = scaleFactor * currentDiagWidth;
    designvalue::kDiagonalTabWidth.at(*design) = newDiagWidth;
    // The view is switched before the edit is told, so that the 3-D view
    // builds the scaled wing once, inflated.
    if (view) {
        if (!viewFound)
            viewFound = *view;
        view->inflatedView = true;
        view->ghostView = false;
    }
    Apply_Edit(design, DesignEdit::Wing);
}

void ScaleDialog::Accept_Changes()
{
    if (!Input_From_Text(areaInput(), ui->squareEdit->text())) {
        showArea(settledArea);
        Settle_Input(ui->squareEdit, areaInput(), QString("%1").arg(settledArea));
        return;
    }
    settledArea = newArea;
    SetScaledModelValues();

    // The project's name without its ending, then the new area.
    const QString proposal =
        Project_Companion_Path(GetGlobClass()->prgPath, QString("-%1.prg").arg(newArea, 0, 'f', 0));
    // The open project's own files are refused before any question: the
    // window would go on showing the design from before the scaling, as
    // saved, while the disk held the copy.
    const QStringList openFiles = Project_Files(*GetGlobClass());
    const QString name =
        myOpenFile::DialogWriteToFile(proposal, GetGlobClass()->prgPath, [&openFiles](const QString& path) {
            const QString shared = Shared_Project_File(path, openFiles);
            if (!shared.isEmpty())
                Show_Warning("Generate scaled model", Scaled_Model_Refusal(path, shared));
            return shared.isEmpty();
        });
    if (name.isEmpty())
        return;

    // The copy is saved under its own name; the open project keeps its path.
    const QString told = saveScaledModel(name);
    revert();
    hide();
    if (!told.isEmpty())
        Show_Warning("Generate scaled model", told);
}

QString ScaleDialog::saveScaledModel(const QString& prg)
{
    // The file holds the name of the project it is, as after Save as.
    QString refusal;
    const QByteArray record = Checked_Project_File_Bytes(*design, prg, &refusal);
    if (record.isEmpty())
        return "The scaled model was not saved:\n" + QDir::toNativeSeparators(prg) + "\n\nThe scaled design could "
               "not be opened again from the file: " + refusal + ". Nothing was written.";

    // The design lines are in plan units, lengths relative to the half
    // span: on the copy they lie where they lie on the design, and cut the
    // same pieces, which take the design's colours. Only the outlines the
    // colours file keeps to know its pieces by are the copy's own (their
    // points are sampled by the real size). A project without coloured
    // pieces gives the copy an empty file, so that no older project's
    // colours of that name stay beside the copy.
    QByteArray pieces = Canopy_File_Bytes({});
    QString piecesLost;
    const QString piecesPath = GetGlobClass()->cnpPath;
    if (!piecesPath.isEmpty() && QFileInfo::exists(piecesPath)) {
        // The pieces of the design and of the copy are cut for it.
        WaitCursor busy;
        QFile file(piecesPath);
        QByteArray found;
        if (file.open(QIODevice::ReadOnly))
            found = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            const ParaStruct* unscaled = session->backup();
            pieces = unscaled ? Canopy_File_For(found, *unscaled, *design) : found;
        } else {
            piecesLost = "The scaled model was saved without coloured pieces:\n" + QDir::toNativeSeparators(prg)
                       + "\n\nThe coloured pieces of the design could not be read from\n"
                       + QDir::toNativeSeparators(piecesPath) + "\n" + file.errorString()
                       + ".\n\nMake that file readable and generate the scaled model again, or colour the "
                         "copy's pieces in Edit > Design (lower and upper surface) once it is open.";
        }
    }
    // One set, the project file last, as Save writes a project: the copy
    // never stands beside the design lines or colours of an older project
    // of its name, which Open would take as its own.
    const FileSaveResult written =
        Save_Files(Project_Save_Set(prg, record, Spline_File_Bytes(design->designSplines), pieces));
    if (!written.ok())
        return Project_Save_Failure_Text(
            {"The scaled model was not saved", "Choose another name for the scaled model", "try again"}, written);
    return piecesLost;
}

void ScaleDialog::on_cancelButton_clicked()
{
    reject();
}
