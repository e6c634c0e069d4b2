#include "patterns/ui/dxfpreviewdialog.h"

#include "core/calcul3d.h"
#include "core/outputfolder.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"
#include "shape/ui/datadialog.h"
#include "patterns/patternsheet.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>

namespace {

const QString kTitle = QStringLiteral("Preview and export");

} // namespace

DxfPreviewDialog::DxfPreviewDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    addSheetTabs();
    Keep_Inside_Screen(this);
    design = GetDataStruct();
    glob = GetGlobClass();
    overSew = std::make_unique<OverSewDataDialog>(nullptr);
    currentPreview = tabKinds.value(0);
}

DxfPreviewDialog::~DxfPreviewDialog() = default;

void DxfPreviewDialog::addSheetTabs()
{
    // Inserted before the tab the form shows, which stays shown: no slot
    // runs while the dialog is built.
    for (const PatternWriter* writer : Previewed_Writers()) {
        auto* page = new QWidget();
        page->setObjectName(QStringLiteral("sheetTab_") + QFileInfo(writer->fileName).completeBaseName());
        dxf_tabWidget->insertTab(int(tabKinds.size()), page, writer->tabTitle);
        tabKinds << writer->kind;
    }
}

void DxfPreviewDialog::closeEvent(QCloseEvent*)
{
    // Closing the window only hides it.
}

void DxfPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    initDxfPreviewDialog();
}

void DxfPreviewDialog::initDxfPreviewDialog()
{
    pattwidget->initPatternArea();
    startExportPage();
    options.wideSpacing = false;
    wide_spacing_on->setChecked(false);
    // The buttons show the cut mode the previews and the export will use.
    radioLineseg->setChecked(options.lineSegments);
    radioSplineseg->setChecked(!options.lineSegments);
    dxf_tabWidget->setCurrentWidget(neutralTab());
}

void DxfPreviewDialog::on_dxf_tabWidget_currentChanged(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tab_Select(index, font(), dxf_tabWidget);
    QString refusal;
    const QWidget* page = dxf_tabWidget->widget(index);
    if (index >= 0 && index < tabKinds.size()) {
        currentPreview = tabKinds[index];
        refusal = pattwidget->Create_Previews(currentPreview, options);
    } else if (page == exportTab()) {
        QApplication::restoreOverrideCursor();
        Export_To_DXF();
        return;
    } else if (page == neutralTab()) {
        // The neutral tab shows no sheet: the view says what to choose.
        pattwidget->Create_Previews(-1);
    }
    QApplication::restoreOverrideCursor();
    if (!refusal.isEmpty())
        User().warning(kTitle, refusal);
}

void DxfPreviewDialog::preview(int kind)
{
    const QString refusal = pattwidget->Create_Previews(kind, options);
    if (!refusal.isEmpty())
        User().warning(kTitle, refusal);
}

void DxfPreviewDialog::Export_To_DXF()
{
    PatternSheet sheet;
    sheet.design = design;
    sheet.options = options;
    sheet.font = pattwidget->font();
    startExportPage();

    // Refused exports say why at once, before the user is asked to wait.
    if (!Export_Folder_Refusal().isEmpty() || !Patterns_Refusal(design).isEmpty()) {
        const QString refusal = Export_All_Patterns(sheet).text();
        nothingWritten(QStringLiteral("Nothing was written."), refusal);
        User().warning(kTitle, refusal);
        return;
    }
    // Choosing the tab only asks: the files are written when the user says
    // so, and a Cancel leaves the folder as it was. Another project whose
    // name begins the same writes into the same folder: where the folder is
    // marked for it, the question says whose files would be replaced.
    bool agreed = true;
    const OutputFolderOwner::Kind owner = Output_Folder_Owner(glob->dxfDir, glob->prgPath).kind;
    if (!glob->prgPath.isEmpty() && (owner == OutputFolderOwner::OtherProject || owner == OutputFolderOwner::Unreadable)) {
        agreed = Output_Folder_Agreed(glob->dxfDir, glob->prgPath, QStringLiteral("cut files"));
    } else {
        QStringList names;
        for (const PatternWriter& writer : Pattern_Writers())
            if (writer.draw)
                names << writer.fileName;
        agreed = User().question(QStringLiteral("Export all: write every pattern file of the design?"),
                                 QStringLiteral("%1 into the project output folder\n%2\nFiles of these names there are "
                                                "replaced. Writing takes a few moments.")
                                     .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(glob->dxfDir)));
    }
    if (!agreed) {
        nothingWritten(QStringLiteral("Nothing was written: Export all was cancelled."),
                       QStringLiteral("Export all was cancelled: nothing was written into\n%1\nThe files there are as "
                                      "they were.")
                           .arg(QDir::toNativeSeparators(glob->dxfDir)));
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportReport report = Export_All_Patterns(sheet, [this](int percent) {
        progressBar->setValue(percent);
        progressBar->repaint();
    });
    QApplication::restoreOverrideCursor();
    setCursor(Qt::ArrowCursor);
    // Every file is named: those written, and those that were not and why;
    // an export that left something out is no plain success.
    bool failed = !report.notes.isEmpty() || !report.labelsBeside.isEmpty() || report.crossingWritten();
    qsizetype written = 0;
    for (const ExportedFile& f : report.files) {
        failed = failed || (f.available && !f.written);
        written += f.written;
    }
    if (written == 0 || !report.refusal.isEmpty())
        nothingWritten(QStringLiteral("Nothing was written."), report.text());
    else
        showExportStatus(written == 1 ? QStringLiteral("1 file written.")
                                      : QStringLiteral("%1 files written.").arg(written));
    if (failed || !report.refusal.isEmpty())
        User().warning(kTitle, report.text());
    else
        User().information(kTitle, report.text());
}

void DxfPreviewDialog::startExportPage()
{
    progressBar->setValue(0);
    progressBar->show();
    showExportStatus(QString());
}

void DxfPreviewDialog::showExportStatus(const QString& line)
{
    exportStatus->setText(line);
    exportStatus->setVisible(!line.isEmpty());
}

void DxfPreviewDialog::nothingWritten(const QString& line, const QString& note)
{
    // No bar stands at 0 % as if the writing were still to come, and no
    // sheet stays in view as if it had been written.
    progressBar->hide();
    showExportStatus(line);
    pattwidget->showNote(note);
}

void DxfPreviewDialog::on_exitButton_pressed()
{
    pattwidget->Create_Previews(-1);
    hide();
}

void DxfPreviewDialog::on_wide_spacing_on_clicked()
{
    options.wideSpacing = wide_spacing_on->isChecked();
    preview(currentPreview);
}

void DxfPreviewDialog::on_radioLineseg_clicked()
{
    options.lineSegments = true;
    preview(currentPreview);
}

void DxfPreviewDialog::on_radioSplineseg_clicked()
{
    options.lineSegments = false;
    preview(currentPreview);
}

void DxfPreviewDialog::on_dataButton_pressed()
{
    overSew->show();
}
