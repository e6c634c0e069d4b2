#include "shell/mainwindow.h"

#include <QDialog>

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "core/designedit.h"
#include "core/designpart.h"
#include "core/filesave.h"
#include "core/notify.h"
#include "core/openfile.h"
#include "core/savefailure.h"
#include "core/parastruct.h"
#include "graphics/canopyfile.h"
#include "graphics/pattspline.h"
#include "graphics/streamfile.h"
#include "core/calcul3d.h"
#include "shape/ui/datadialog.h"
#include "lines/ui/bridledialog.h"
#include "patterns/ui/dxfpreviewdialog.h"
#include "graphics/ui/designdialog.h"
#include "airfoils/ui/editairfoildialog.h"
#include "shape/ui/flatwing.h"
#include "shape/ui/frontviewdialog.h"
#include "airfoils/ui/importairfoildialog.h"
#include "shape/ui/skintdialog.h"
#include "lines/ui/linemorphdialog.h"
#include "lines/ui/midlinedialog.h"
#include "structure/ui/stripesdialog.h"
#include "shell/companionprogram.h"
#include "shell/glwidget.h"
#include "shell/scaledialog.h"
#include "shell/termsdialog.h"
#include "core/userinteraction.h"
#include "widgets/draftsession.h"
#include "widgets/uihelpers.h"
#include "structure/ui/crosslab_dialog.h"
#include "structure/ui/diagdialog.h"
#include "structure/ui/miscport_dialog.h"
#include "widgets/screenroom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const char* const kTemplateName = "template.ini";
// The default design's design lines, beside it as a project's ".dsg" is
// beside its ".prg".
const char* const kTemplateLinesName = "template.dsg";
const char* const kHomePage = "https://wingloft.example.org/";

// The design lines of the default design: none when their file is missing
// or unreadable; a line that fails the check is left out.
QList<Spline> templateDesignLines(const QString& appDir)
{
    QList<Spline> lines;
    Read_Stream_File(appDir + "/" + kTemplateLinesName, [&lines](QDataStream& in) { in >> &lines; });
    QList<Spline> sound;
    for (const Spline& line : std::as_const(lines))
        if (Spline_Problem(line).isEmpty())
            sound.append(line);
    return sound;
}

// The rib bookkeeping of a design read from a file must stay within the
// per-rib tables.
bool ribBookkeepingFits(const ParaStruct& d)
{
    return (d.firstRib == 0 || d.firstRib == 1) && d.lastRib >= 1 && d.lastRib <= kMaxLastRib
        && d.lastRib == d.sideCells + d.firstRib;
}

// What File > Save tells of a failed save, and a save on leaving the project.
ProjectSaveWords saveWords()
{
    return {"The project was not saved", "To save the design, use File > Save as and give it another name",
            "save again"};
}

// What a save refused tells: the design written to path could not be
// opened again, for the reason given.
QString unopenableSaveText(const QString& path, const QString& refusal)
{
    return "The project could not be saved:\n" + path + "\n\nThe design could not be opened again from the file: "
           + refusal + ".\n\nNothing was written; every file of the project on disk is as it was.";
}

// Whether two paths name one file: the same file once links are followed,
// or, for a file not there yet, the same path.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo one(a), other(b);
    const QString x = one.canonicalFilePath(), y = other.canonicalFilePath();
    if (!x.isEmpty() && !y.isEmpty())
        return x == y;
    return one.absoluteFilePath() == other.absoluteFilePath();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    Q_INIT_RESOURCE(shell_images);
    setupUi(this);
    Place_View_If_OpenGL(openglwidget);
    Keep_Inside_Screen(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint);
    glob = GetGlobClass();
    design = GetDataStruct();
    openFile = new myOpenFile(this);
    // Every edit of the open project shows in the status bar as a change
    // not yet saved.
    designWatch = std::make_unique<DesignChangeWatch>([this](const ParaStruct* edited) {
        if (edited == design)
            showProjectState(true);
    });
}

MainWindow::~MainWindow()
{
    // Taken down while the window is whole: nothing the editors say on their
    // way out reaches a window half gone, and the editors that stay open
    // beside it end their sessions (a pending edit is dropped: the program
    // ends without asking, as at a logout) while they are whole themselves.
    designWatch.reset();
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    delete m_BridleDialog;
    m_BridleDialog = nullptr;
    delete m_ApameDialog;
    m_ApameDialog = nullptr;
}

// ---------------------------------------------------------------- start-up

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!initialised) {
        initialised = true;
        InitMainWindow();
    }
    // A message without a time-out hides the status labels for as long as
    // it stands.
    statusBar()->showMessage("Ready", 5000);
}

void MainWindow::InitMainWindow()
{
    InitDialogs();
    Set_Connections();
    setupWorkDirectories();
    setTemplateView();
    emit to_terms_of_use();
}

void MainWindow::InitDialogs()
{
    // Every editor of the program, made once and owned by the window, so it
    // goes with it; the menus and the toolbar only show them.
    m_DataDialog = new DataDialog(this);
    m_OverSewDataDialog = new OverSewDataDialog(this);
    m_ImportAirFoilDialog = new ImportAirFoilDialog(this);
    m_EditAirFoilDialog = new EditAirFoilDialog(this);
    m_ImportAirFoilDialog->Setup_EditAirfoil(m_EditAirFoilDialog);
    m_FlatWingDialog = new FlatWingDialog(this);
    m_FrontViewDialog = new FrontViewDialog(this);
    m_MidLineDialog = new MidLineDialog(this);
    m_LineMorphDialog = new LineMorphDialog(this);
    m_BridleDialog = new BridleDialog(this);
    m_SkintDialog = new SkintDialog(this);
    m_DiagDialog = new DiagDialog(this);
    m_ScaleDialog = new ScaleDialog(this);
    m_TermsDialog = new TermsDialog(this);
    m_ApameDialog = new ApameDialog(this);
    m_PilotDialog = new PilotDialog(this);
    m_CrossLabDialog = new CrossLabDialog(this);
    m_MiscPortDialog = new MiscPortDialog(this);
    m_DxfPreviewDialog = new DxfPreviewDialog(this);
    m_StripesDialog = new StripesDialog(this);
    m_DesignDialog = new DesignDialog(this);
    // The editors that switch the 3-D view while they are open.
    m_DiagDialog->setViewState(&openglwidget->viewState());
    m_ScaleDialog->setViewState(&openglwidget->viewState());
    // Connected once: each OK refreshes the 3-D view once.
    connect(m_CrossLabDialog, &CrossLabDialog::to_glwidget, this, &MainWindow::SetUpOpenglParam);
    // An edit pending in an editor open beside the window is unsaved work
    // of the project: the status line says so while it is pending.
    for (DraftSession* session : draftSessions())
        connect(session, &DraftSession::stateChanged, this, [this] { showProjectState(false); });
    connect(m_MiscPortDialog, &MiscPortDialog::toglwidget, this, &MainWindow::SetUpOpenglParam);
}

void MainWindow::Set_Connections()
{
    connect(this, &MainWindow::forcedQuit, this, &MainWindow::Quit);
    connect(this, &MainWindow::fileStillOpened, this, &MainWindow::SavePreviousFile);
    connect(this, &MainWindow::refresh_GL, openglwidget, &glWidget::Refresh_View);
    connect(this, &MainWindow::to_terms_of_use, this, &MainWindow::ReadTermsDialog);

    connect(actionNew, &QAction::triggered, this, &MainWindow::MakeNewFile);
    connect(actionOpen, &QAction::triggered, this, &MainWindow::OpenMyFile);
    connect(actionSave, &QAction::triggered, this, &MainWindow::Save_Changes);
    connect(actionSave_as, &QAction::triggered, this, &MainWindow::SaveToFile);
    connect(actionGenerate_scaled_model, &QAction::triggered, this, &MainWindow::ShowScaleDialog);
    connect(actionExit, &QAction::triggered, this, &MainWindow::Quit);

    connect(actionAbout_program, &QAction::triggered, this, &MainWindow::About);
    connect(actionHome_site, &QAction::triggered, this, &MainWindow::Home_site);
    connect(actionTerm_of_use, &QAction::triggered, this, &MainWindow::ReadTermsDialog);

    connect(actionGeneral_data_2, &QAction::triggered, this, &MainWindow::on_actionGeneral_data_triggered);
    connect(actionBase_line_face_view, &QAction::triggered, this, &MainWindow::on_actionBase_line_triggered);
    connect(action_flat_shape, &QAction::triggered, this, &MainWindow::on_actionFlat_shape_triggered);
    connect(actionLine_positins, &QAction::triggered, this, &MainWindow::on_actionVent_and_lines_triggered);
    connect(actionLine_s_morfing_closed_cells, &QAction::triggered, this,
            &MainWindow::on_actionLines_morphing_triggered);
    connect(actionAirfoils_import_morph, &QAction::triggered, this, &MainWindow::on_actionAirfoils_triggered);
    connect(actionView_pilot_s_position, &QAction::triggered, this,
            &MainWindow::on_actionPilot_position_triggered);
    connect(actionDiagonals, &QAction::triggered, this, &MainWindow::on_actionDiagonal_ribs_triggered);
    connect(actionBillow_compensation_2, &QAction::triggered, this,
            &MainWindow::on_actionBillow_compensation_triggered);
    connect(actionBridle_2, &QAction::triggered, this, &MainWindow::on_actionBridle_triggered);
    connect(actionDxf_preview_and_export, &QAction::triggered, this,
            &MainWindow::on_actionPreview_and_export_triggered);
    connect(actionCFD_analysis_2, &QAction::triggered, this, &MainWindow::on_actionCFD_analysis_triggered);
    connect(actionDesign_lower_and_upper_surface, &QAction::triggered, this,
            &MainWindow::on_actionGraphics_triggered);
}

void MainWindow::setupWorkDirectories()
{
    const QString applicationDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(applicationDir);
    appDir = QDir(applicationDir).absolutePath();
    QDir parent(appDir);
    parent.cdUp();

    workDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/WL9work";
    projectsDir = workDir + "/Paragliders";
    airfoilsDir = workDir + "/Airfoils";

    // A new user has no work tree yet: make it, so the file dialogs open there.
    QDir().mkpath(projectsDir);
    QDir().mkpath(airfoilsDir);

    glob->appDir = appDir;
    glob->workDir = workDir;
    glob->projectsDir = projectsDir;
    glob->airfoilsDir = airfoilsDir;
    glob->appParentDir = parent.absolutePath();
}

void MainWindow::setTemplateView()
{
    const QString templatePath = appDir + "/" + kTemplateName;
    currentFile = QFileInfo(templatePath).baseName();

    auto read = std::make_unique<ParaStruct>();
    if (openFile->ReadParaStream(templatePath, read.get())) {
        *design = *read;
        design->designSplines = templateDesignLines(appDir);
        // The recompute takes a good part of the start: the window comes up
        // first and the design follows at once, before any input is taken.
        // A project made or opened meanwhile has had its own.
        templateRecomputeOwed = true;
        QTimer::singleShot(0, this, [this] {
            if (!templateRecomputeOwed)
                return;
            templateRecomputeOwed = false;
            takeReadDesign();
            giveBackAfterDrawing();
        });
    } else {
        // Told once the window is up, so the start is not held up by it.
        QTimer::singleShot(0, this, [templatePath] {
            Show_Warning("Wingloft", "The default design could not be read:\n" + templatePath
                                         + "\n\nNew projects cannot be made until it is in place.");
        });
    }
    glob->prgPath = templatePath;
    projectOpen = false;
    projectFileKnown = false;
    Enable_Objects(false);
    // The editors wait for a project; without a word the greyed-out window
    // does not tell a newcomer where to start. The first project's name
    // takes this place.
    PaintStatusLabel("To begin, choose File > New (or File > Open for a saved project).");
}

void MainWindow::giveBackAfterDrawing()
{
    // The start's work (the recompute, the view's lists, the first frame)
    // frees much of what it took; the allocator keeps freed memory for later
    // unless asked to hand it back. Asked once, after the first frame of the
    // design: the program then holds only what it uses.
    const int paintsBefore = openglwidget->paintCount();
    auto* once = new QObject(this);
    connect(openglwidget, &QOpenGLWidget::frameSwapped, once, [this, once, paintsBefore] {
        if (openglwidget->paintCount() == paintsBefore)
            return;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        once->deleteLater();
    });
}

void MainWindow::Enable_Objects(bool on)
{
    openglwidget->setEnabled(on);
    menuActions->setEnabled(on);
    menuActions->menuAction()->setEnabled(on);
    toolBar->setEnabled(on);
}

QLabel* MainWindow::statusLabel(StatusKind kind)
{
    QLabel*& label = statusLabels[kind == StatusKind::Project ? 0 : 1];
    if (!label) {
        label = new QLabel;
        // The project's state takes the width the work's short note leaves:
        // it names the editors with an edit pending too.
        statusBar()->addWidget(label, kind == StatusKind::Project ? 1 : 0);
    }
    return label;
}

void MainWindow::PaintStatusLabel(const QString& text)
{
    PaintStatusLabel(text, StatusKind::Project);
}

void MainWindow::PaintStatusLabel(const QString& text, StatusKind kind)
{
    // A label shown while a message stands would stay hidden behind it.
    statusBar()->clearMessage();
    statusLabel(kind)->setText(text);
    statusBar()->update();
}

void MainWindow::ClearStatusLabel(StatusKind kind)
{
    statusLabel(kind)->clear();
}

void MainWindow::takeAsSaved(const QString& how)
{
    takeAsSaved(how, *design);
}

void MainWindow::takeAsSaved(const QString& how, const ParaStruct& saved)
{
    savedRecord = Project_File_Bytes(saved);
    savedLines = Spline_File_Bytes(saved.designSplines);
    savedHow = how;
    showProjectState(true);
}

bool MainWindow::isModified() const
{
    return Project_File_Bytes(*design) != savedRecord || Spline_File_Bytes(design->designSplines) != savedLines;
}

QList<DraftSession*> MainWindow::draftSessions() const
{
    QList<DraftSession*> sessions;
    if (m_BridleDialog)
        sessions << m_BridleDialog->draftSession();
    if (m_ApameDialog)
        sessions << m_ApameDialog->draftSession();
    return sessions;
}

QStringList MainWindow::editorsWithPendingEdit() const
{
    QStringList names;
    for (const DraftSession* session : draftSessions())
        if (session->pending())
            names << session->editorName();
    return names;
}

void MainWindow::showProjectState(bool designChanged)
{
    if (designChanged)
        designModified = isModified();
    if (!projectOpen)
        return;
    const QString name = Project_Name(currentFile);
    QString text = designModified ? "modified:  " + name + "  (changes not saved)" : savedHow + name;
    // An edit pending in an editor is work not saved either, also when the
    // project was just saved without it.
    if (const QStringList editors = editorsWithPendingEdit(); !editors.isEmpty())
        text += QStringLiteral("   -   edit pending in the %1, not saved").arg(editors.join(" and the "));
    PaintStatusLabel(text);
}

// ---------------------------------------------------------------- leaving

void MainWindow::Quit()
{
    const std::optional<LeaveWay> way = askToLeave();
    if (!way || (*way == LeaveWay::Save && !saveOnLeaving({}, saveWords())))
        return;
    closeEditors(*way);
    closingConfirmed = true;
    close();
    closingConfirmed = false;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closingConfirmed) {
        const std::optional<LeaveWay> way = askToLeave();
        if (!way || (*way == LeaveWay::Save && !saveOnLeaving({}, saveWords()))) {
            event->ignore();
            return;
        }
        closeEditors(*way);
    }
    event->accept();
}

std::optional<MainWindow::LeaveWay> MainWindow::askToLeave(const QString& replaced)
{
    // Asked before anything closes: an editor open beside the window (the
    // bridle manager and the CFD analysis are not modal) stays as it is
    // until the answer, and with Cancel after it.
    const QStringList editors = editorsWithPendingEdit();
    // A design as it is on disk, with no edit pending, has nothing to save.
    const bool modified = isModified();
    if (!projectOpen || (!modified && editors.isEmpty()))
        return LeaveWay::Quietly;
    if (!replaced.isEmpty()) {
        // Saved, the work would be replaced at once by the new project: no
        // answer offers what cannot be carried out.
        QStringList work;
        if (modified)
            work << "its changes not saved";
        if (!editors.isEmpty())
            work << QStringLiteral("the edit pending in the %1").arg(editors.join(" and in the "));
        const bool agreed = User().question(
            "The new project replaces " + QDir::toNativeSeparators(replaced) + ", a file of the project open now: "
                + work.join(" and ") + " will be lost.",
            "OK makes the new project and drops that work; Cancel makes nothing and leaves every window as it is. "
            "To keep it, choose Cancel, keep a pending edit with its editor's OK, and save the project under another "
            "name with File > Save as.");
        return agreed ? std::optional<LeaveWay>(LeaveWay::Discard) : std::nullopt;
    }
    leaveAnswer = UserInteraction::SaveAnswer::Cancel;
    pendingAtQuestion = editors;
    emit fileStillOpened();
    switch (leaveAnswer) {
    case UserInteraction::SaveAnswer::Save:
        return LeaveWay::Save;
    case UserInteraction::SaveAnswer::Discard:
        return LeaveWay::Discard;
    default:
        return std::nullopt;
    }
}

void MainWindow::SavePreviousFile()
{
    const QString text = "The project has changes not saved.";
    QString informative = "Do you want to save changes?";
    if (!pendingAtQuestion.isEmpty())
        informative += QStringLiteral("\n\nAn edit is pending in the %1, not yet kept: Save keeps it and saves it "
                                      "with the project, Discard drops it, Cancel leaves it open as it is.")
                           .arg(pendingAtQuestion.join(" and in the "));
    leaveAnswer = User().saveChanges(text, informative);
}

std::unique_ptr<ParaStruct> MainWindow::designWithPendingEdits() const
{
    // Each editor's OK writes into the design the values of its part that
    // its draft changed, derived on the wing (the rule a draft follows the
    // design by): the same, into a copy, leaves the editors as they are
    // until the save is done.
    auto kept = std::make_unique<ParaStruct>(*design);
    for (const DraftSession* session : draftSessions()) {
        if (!session->pending())
            continue;
        const PartMerge merged = Merge_Part(session->designPart(), kept.get(), *session->design(), *session->base());
        if (merged.derive)
            session->designPart().derive(kept.get());
    }
    return kept;
}

bool MainWindow::saveOnLeaving(const QList<FileContent>& alongside, const ProjectSaveWords& words)
{
    if (!hasProjectFile())
        return false;
    std::unique_ptr<ParaStruct> record = designWithPendingEdits();
    // What could not be opened again is not saved, as with File > Save.
    QString refusal;
    const QByteArray bytes = Checked_Project_File_Bytes(*record, currentFile, &refusal);
    if (bytes.isEmpty()) {
        Show_Warning("Save", unopenableSaveText(currentFile, refusal));
        return false;
    }
    QList<FileContent> files = Project_Save_Set(currentFile, bytes, Spline_File_Bytes(record->designSplines));
    files += alongside;
    const FileSaveResult result = Save_Files(files);
    if (!result.ok()) {
        Show_Warning(alongside.isEmpty() ? "Save" : "New", Project_Save_Failure_Text(words, result));
        return false;
    }
    // On disk now, with the pending edits, which the editors keep as they
    // close.
    takeAsSaved("saved file:  ", *record);
    return true;
}

void MainWindow::closeEditors(LeaveWay way)
{
    // The editors open beside the window end their sessions as the user
    // answered: a pending edit kept as its OK keeps it, or dropped.
    for (DraftSession* session : draftSessions()) {
        if (!session->isOpen())
            continue;
        if (way == LeaveWay::Save && session->pending())
            session->keepAndClose();
        else
            session->dropAndClose();
    }
    // Nothing any other editor holds can later be written into another
    // project.
    for (QDialog* editor : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (editor != m_TermsDialog && editor->isVisible())
            editor->close();
}

// ---------------------------------------------------------------- saving

bool MainWindow::hasProjectFile() const
{
    return projectFileKnown && !currentFile.isEmpty();
}

QStringList MainWindow::projectFiles() const
{
    if (!hasProjectFile())
        return {};
    return Project_Files(*glob);
}

QString MainWindow::openProjectFile() const
{
    return hasProjectFile() ? currentFile : QString();
}

void MainWindow::setProjectPaths(const QString& prg)
{
    const QStringList files = Project_Written_Files(prg);
    glob->prgPath = files[0];
    glob->dsgPath = files[1];
    glob->cnpPath = files[2];
}

bool MainWindow::JustSaveFile(const QString& path)
{
    return saveProject(path, QString());
}

bool MainWindow::saveProject(const QString& path, const QString& cnpSource, bool noPieces)
{
    if (path.isEmpty())
        return false;
    // What could not be opened again is not saved: the files on disk stay
    // the last ones that open. The file holds the name of the project it
    // is, also after Save as.
    QString refusal;
    const QByteArray record = Checked_Project_File_Bytes(*design, path, &refusal);
    if (record.isEmpty()) {
        Show_Warning("Save", unopenableSaveText(path, refusal));
        return false;
    }
    std::optional<QByteArray> pieces;
    if (!cnpSource.isEmpty()) {
        QFile file(cnpSource);
        if (file.open(QIODevice::ReadOnly)) {
            pieces = file.readAll();
        } else {
            // Saved without colours, and not beside those of an older
            // project of the new name, which the colouring would show as its
            // own.
            pieces = Canopy_File_Bytes({});
            Show_Warning("Save as", "The coloured pieces could not be copied to\n" + glob->cnpPath + "\n\n"
                                        + cnpSource + " cannot be read: " + file.errorString()
                                        + ".\n\nThe project is saved without coloured pieces.");
        }
    } else if (noPieces) {
        pieces = Canopy_File_Bytes({});
    }

    const FileSaveResult result =
        Save_Files(Project_Save_Set(path, record, Spline_File_Bytes(design->designSplines), pieces));
    if (!result.ok()) {
        Show_Warning("Save", Project_Save_Failure_Text(saveWords(), result));
        return false;
    }
    design->projectName = Project_Name(path);
    currentFile = path;
    glob->prgPath = path;
    takeAsSaved("saved file:  ");
    return true;
}

void MainWindow::Save_Changes()
{
    // Before any project exists there is no file to save to: ask for one.
    if (!hasProjectFile()) {
        SaveToFile();
        return;
    }
    JustSaveFile(currentFile);
}

void MainWindow::SaveToFile()
{
    const QString name = openFile->DialogWriteToFile(projectsDir, openProjectFile());
    if (name.isEmpty())
        return;

    const QString oldPrg = glob->prgPath, oldDsg = glob->dsgPath, oldCnp = glob->cnpPath;
    const QString oldFile = currentFile;
    setProjectPaths(name);
    currentFile = name;
    // The coloured pieces go with the design under the new name, in the
    // same save.
    const bool movePieces = !oldCnp.isEmpty() && oldCnp != glob->cnpPath && QFile::exists(oldCnp);
    // A design with no pieces file of its own does not take that of an older
    // project of the new name, which the colouring would show as its own.
    const bool noPieces = !movePieces && oldCnp != glob->cnpPath && QFile::exists(glob->cnpPath);
    if (!saveProject(name, movePieces ? oldCnp : QString(), noPieces)) {
        glob->prgPath = oldPrg;
        glob->dsgPath = oldDsg;
        glob->cnpPath = oldCnp;
        currentFile = oldFile;
        return;
    }
    projectFileKnown = true;
    // Output of the new project goes to its own folder.
    MakeDxfDirectory();
    mainwidget_show();
}

void MainWindow::MakeDxfDirectory()
{
    dxfDir = workDir + "/Dxf" + QFileInfo(currentFile).baseName();
    // A folder that cannot be made is told when something is to be written
    // into it, with the reason.
    Make_Folder(dxfDir);
    glob->dxfDir = dxfDir;
}

// ---------------------------------------------------------------- new, open

void MainWindow::MakeNewFile()
{
    // The new project's name first, and what becomes of the open project
    // last, when the new one is sure to be made: every answer then holds.
    // Nothing is written or closed before that answer, and a chooser
    // cancelled, or a new project that cannot be made, leaves every window
    // as it was.
    const QString name = openFile->DialogNewFile(projectsDir, openProjectFile());
    if (name.isEmpty())
        return;

    const QString templatePath = appDir + "/" + kTemplateName;
    auto fresh = std::make_unique<ParaStruct>();
    if (!openFile->ReadParaStream(templatePath, fresh.get())) {
        Show_Warning("New", "The default design could not be read:\n" + templatePath
                                + "\n\nNo new project was made.");
        return;
    }

    const QList<Spline> lines = templateDesignLines(appDir);
    fresh->designSplines = lines;

    // The project file, its design lines and its coloured pieces are one
    // set, written together as Save writes them: a new project never stands
    // beside the design lines or the colours of an older one of that name,
    // which it would show as its own. The lines file is written also when the
    // default design has none, and the pieces file holds none: a new project
    // has no colours yet.
    QString refusal;
    const QByteArray record = Checked_Project_File_Bytes(*fresh, name, &refusal);
    if (record.isEmpty()) {
        Show_Warning("New", "The new project could not be written:\n" + name + "\n\nThe default design could not "
                                "be opened again from the file: " + refusal + ". Nothing was written.");
        return;
    }
    const QList<FileContent> newProject =
        Project_Save_Set(name, record, Spline_File_Bytes(lines), Canopy_File_Bytes({}));
    // A new project under the open one's name replaces it, as its replace
    // was agreed; its work not saved goes with it, and is asked about as
    // such.
    const std::optional<LeaveWay> way = askToLeave(Shared_Project_File(name, projectFiles()));
    if (!way)
        return;
    if (*way == LeaveWay::Save) {
        // The open project saved and the new one written in one save: both,
        // or neither and every editor as it was. A read-only file of the new
        // name is gone round by another name, one of the open project's by
        // saving the project elsewhere.
        const bool newReadOnly = std::any_of(newProject.begin(), newProject.end(), [](const FileContent& file) {
            return Is_Read_Only_File(file.path);
        });
        const QString otherName = newReadOnly ? "Choose another name for the new project"
                                              : "To keep the changes, save the project under another name with "
                                                "File > Save as";
        if (!saveOnLeaving(newProject,
                           {"The project was not saved and no new project was made", otherName, "choose File > New again"}))
            return;
    } else {
        const FileSaveResult written = Save_Files(newProject);
        if (!written.ok()) {
            Show_Warning("New", Project_Save_Failure_Text(
                                    {"No new project was made", "Choose another name for the new project", "try again"},
                                    written));
            return;
        }
    }
    closeEditors(*way);
    *design = *fresh;
    fresh.reset();

    Apply_Edit(design, DesignEdit::Wing);
    setProjectPaths(name);

    auto readBack = std::make_unique<ParaStruct>();
    if (openFile->ReadParaStream(name, readBack.get())) {
        *design = *readBack;
        design->designSplines = lines;
        takeReadDesign();
        currentFile = name;
        projectFileKnown = true;
        Enable_Objects(true);
        MakeDxfDirectory();
        projectOpen = true;
        takeAsSaved("new file:  ");
    } else {
        Show_Warning("New", "The new project could not be read back:\n" + name);
    }
    mainwidget_show();
}

void MainWindow::OpenMyFile()
{
    if (!glob->termsAccepted) {
        // Cancel keeps the program open: the terms can still be accepted.
        if (Break_Question(" Sorry, you don't comply with these terms of use...",
                           "OK closes the program; Cancel keeps it open (Help > Terms of use shows the terms again)."))
            emit forcedQuit();
        return;
    }
    // The project to open first, and what becomes of the open project last,
    // once the chosen one is read and accepted: nothing is written or closed
    // before that answer.
    const QString name = openFile->DialogReadFromFile(projectsDir);
    if (name.isEmpty())
        return;
    // The project open now is not read over itself; any other file is
    // opened, also one that was open before a Save as.
    if (isOpenNow(name)) {
        User().information("Open", "This project is open already:\n" + QDir::toNativeSeparators(name));
        return;
    }

    auto read = std::make_unique<ParaStruct>();
    // Reading the project, recomputing its design and drawing it take a
    // moment: the wait ends when the 3-D view shows the opened design.
    auto busy = std::make_unique<WaitCursor>();
    // The refusals of Open are explained below in the program's own words.
    const bool accepted = openFile->ReadParaStream(name, read.get(), myOpenFile::Report::Silently);
    if (!accepted) {
        explainRefusal(name);
        return;
    }
    if (!ribBookkeepingFits(*read)) {
        Show_Warning("Open", "The project could not be opened:\n" + name
                                 + "\n\nIts rib bookkeeping does not fit the design tables.");
        return;
    }
    // The question is no work to wait for.
    busy.reset();
    const std::optional<LeaveWay> way = askToLeave();
    if (!way || (*way == LeaveWay::Save && !saveOnLeaving({}, saveWords())))
        return;
    busy = std::make_unique<WaitCursor>();
    closeEditors(*way);

    *design = *read;
    read.reset();
    setProjectPaths(name);
    currentFile = name;
    projectFileKnown = true;
    Enable_Objects(true);
    MakeDxfDirectory();
    projectOpen = true;

    // Lines that cannot be loaded are dropped and the user is told; the file
    // stays as it is until the project is saved. A design-line file that is
    // not there is told too: the project opens without its design lines.
    const bool linesMissing = !QFileInfo::exists(glob->dsgPath);
    design->designSplines = Open_Design_Lines();
    takeReadDesign();
    mainwidget_show();
    openglwidget->holdUntilDrawn(std::move(busy));
    takeAsSaved("  opened file:  ");
    if (const QList<BroughtIntoRange>& changed = openFile->lastBroughtIntoRange(); !changed.isEmpty()) {
        // The design differs from its file: leaving asks, and Save writes
        // the values brought in.
        savedRecord.clear();
        showProjectState(true);
        Show_Warning("Open", "The project " + QDir::toNativeSeparators(name) + " was written by an earlier version "
                             "of wingloft. It holds values outside the ranges this version takes; each was brought "
                             "to the nearest value in its range:\n\n" + Brought_Into_Range_Text(changed)
                             + "\n\nThe project is open with these values and counts as changed: Save writes "
                               "them. Until then the file stays as it was.");
    }
    if (linesMissing)
        Show_Warning("Open", "The design-line file of this project is missing:\n"
                                 + QDir::toNativeSeparators(glob->dsgPath) + "\n\nIt is not beside the project file "
                                 "" + QDir::toNativeSeparators(name) + ", so the project is open without design "
                                 "lines: the graphic design, the coloured panels and the exported patterns have "
                                 "none.\n\nPut the file beside the project and open it again to have them. A Save "
                                 "before that writes a design-line file without lines.");
    if (const qint64 unread = openFile->lastUnreadBytes(); unread > 0)
        Show_Warning("Open", "The project file " + QDir::toNativeSeparators(name) + " holds "
                                 + QLocale(QLocale::English).toString(unread)
                                 + " bytes after its last part, which this program does not read.\n\nThe project "
                                   "is open without them; the next Save writes the file without them. Keep a copy "
                                   "of the file if they matter.");
}

bool MainWindow::isOpenNow(const QString& path) const
{
    return hasProjectFile() && sameFile(path, currentFile);
}

void MainWindow::explainRefusal(const QString& path)
{
    switch (openFile->lastReadStatus()) {
    case myOpenFile::EmptyPath:
    case myOpenFile::FileMissing:
        return;
    case myOpenFile::WrongVersion: {
        // A refusal with nothing to choose: told, with one button, under the
        // title of every refusal of Open.
        const QString tag = openFile->lastVersionTag().left(40);
        const QString head = "The project could not be opened:\n" + path + "\n\n";
        if (Version_Tag_Is_Newer(tag))
            Show_Warning("Open", head + "It was saved by a newer version of wingloft, in project files of version "
                                     + tag + ". Open it with that version: this one opens project files of version "
                                             "7.0.0.0.\nThe file stays as it is.");
        else
            Show_Warning("Open", head + "It was saved by an older version of wingloft, in project files of version "
                                     + tag + ", which this version does not read. Open a project file of version "
                                             "7.0.0.0, or create a new project.\nThe file stays as it is.");
        return;
    }
    default:
        break;
    }
    const QString why = openFile->lastError();
    if (openFile->lastReadStatus() == myOpenFile::NotAProject) {
        QString what = why;
        what[0] = what[0].toUpper();
        Show_Warning("Open", "The file could not be opened:\n" + path + "\n\n" + what
                                 + ".\n\nChoose a project file that wingloft wrote (its name ends in \".prg\").\n"
                                   "The file stays as it is.");
        return;
    }
    QString advice;
    if (openFile->lastReadStatus() == myOpenFile::CannotOpen)
        advice = "Check that you may read the file.";
    else if (openFile->lastReadStatus() == myOpenFile::TooManyRibs)
        advice = "The file was damaged, or written by another program for a larger wing than this program "
                 "holds.";
    else if (why.contains("cut short") || why.contains("empty"))
        advice = "A copy or a transfer that was interrupted leaves a file cut short: copy the file again from "
                 "where it came, or open an earlier copy of it.";
    else
        advice = "The file was damaged or changed outside the program: open an earlier copy of it.";
    Show_Warning("Open", "The project could not be opened:\n" + path + "\n\nIt cannot be read: " + why + ".\n\n"
                             + advice + "\nThe file stays as it is.");
}

void MainWindow::takeReadDesign()
{
    templateRecomputeOwed = false;
    // A file holds the design's inputs alone: the derived data follow them
    // here. Another project is a change of everything, with a revision of
    // its own, so that nothing built or computed from the project before
    // (the views, solver results, the risers) is taken for this one's.
    design->Repair_Airfoils();
    Apply_Edit(design, DesignEdit::Wing);
}

void MainWindow::mainwidget_show()
{
    design->projectName = Project_Name(currentFile);
    setWindowTitle("wingloft   WL9        Current file: " + design->projectName);
    openglwidget->viewState().inflatedView = false;
    openglwidget->viewState().ghostView = false;
    emit refresh_GL();
}

// ---------------------------------------------------------------- services

void MainWindow::ReadTermsDialog()
{
    m_TermsDialog->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    m_TermsDialog->showNormal();
}

void MainWindow::About()
{
    User().about(
        "About program", "<b>Wingloft WL9</b> - paraglider and kite design",
        "Version 9.0 (project files 7.0.0.0)<br>"
        "Shape, airfoils, lines and bridle, internal structure, graphic design, "
        "panel-method analysis and DXF sewing patterns.<br><br>"
        "Written by the Wingloft developers, 2024.<br>"
        "Home page: <a href=\"" + QString(kHomePage) + "\">" + QString(kHomePage) + "</a><br>"
        "Companion programs: aerolyx (airfoil flow), splinora (spline airfoils), "
        "driftline (wingsuit glide).",
        QImage(":/new/prefix1/images/wingloft_logo.png").scaledToWidth(320, Qt::SmoothTransformation));
}

void MainWindow::Home_site()
{
    // Without a browser the system opens nothing and says nothing: the
    // user is told where the page is.
    if (!QDesktopServices::openUrl(QUrl(kHomePage)))
        Show_Warning(QStringLiteral("Home site"),
                     QStringLiteral("No web browser could be started to show the home page.\n\nOpen %1 in a "
                                    "web browser.")
                         .arg(QLatin1String(kHomePage)));
}

void MainWindow::QtProgLauncher(const QString& name)
{
    const QString program = appDir + "/" + name;
    const QString problem = Run_Companion_Program(program, appDir);
    if (!problem.isEmpty())
        Show_Warning("Airfoil programs", name + " could not be started:\n" + QDir::toNativeSeparators(program)
                                             + "\n\n" + problem + "\n\nThe companion programs belong beside "
                                               "wingloft, in its folder.");
}

void MainWindow::ShowScaleDialog()
{
    m_ScaleDialog->showNormal();
}

void MainWindow::SetUpOpenglParam()
{
    openglwidget->viewState().inflatedView = false;
    openglwidget->viewState().ghostView = false;
    emit refresh_GL();
}

// ---------------------------------------------------------------- actions
// The editors of the later subsystems are shown from here once they exist.

void MainWindow::on_actionGeneral_data_triggered()
{
    m_DataDialog->show();
}

void MainWindow::on_actionBase_line_triggered()
{
    m_FrontViewDialog->showMaximized();
}

void MainWindow::on_actionFlat_shape_triggered()
{
    m_FlatWingDialog->showMaximized();
}

void MainWindow::on_actionVent_and_lines_triggered()
{
    m_MidLineDialog->showMaximized();
}

void MainWindow::on_actionLines_morphing_triggered()
{
    m_LineMorphDialog->showMaximized();
}

void MainWindow::on_actionAirfoils_triggered()
{
    m_ImportAirFoilDialog->showNormal();
}

void MainWindow::on_actionDiagonal_ribs_triggered()
{
    m_DiagDialog->showMaximized();
}

void MainWindow::on_actionReinforcements_triggered() { on_actionReinforcements_menu_triggered(); }
void MainWindow::on_actionReinforcements_menu_triggered()
{
    m_MiscPortDialog->showMaximized();
}

void MainWindow::on_actionCross_ports_triggered() { on_actionCross_ports_menu_triggered(); }
void MainWindow::on_actionCross_ports_menu_triggered()
{
    m_CrossLabDialog->showMaximized();
}

void MainWindow::on_actionPilot_position_triggered()
{
    m_PilotDialog->showNormal();
}
void MainWindow::on_actionBillow_compensation_triggered()
{
    m_SkintDialog->showMaximized();
}
void MainWindow::on_actionBridle_triggered()
{
    m_BridleDialog->showMaximized();
}
void MainWindow::on_actionCFD_analysis_triggered()
{
    if (!Break_Question(" loading CFD and previous solution takes some time", "OK loads it; Cancel does not."))
        return;
    // The message stands while the dialog loads the model and its solution
    // (in its show), holding up the event loop: painted at once, and gone
    // when the dialog is up.
    PaintStatusLabel(" ...loading CFD ....", StatusKind::Work);
    statusBar()->repaint();
    m_ApameDialog->showNormal();
    ClearStatusLabel(StatusKind::Work);
}
void MainWindow::on_actionGraphics_triggered()
{
    m_DesignDialog->showMaximized();
}
void MainWindow::on_actionManage_stripes_triggered() { on_actionManage_stripes_2_triggered(); }
void MainWindow::on_actionManage_stripes_2_triggered()
{
    m_StripesDialog->showMaximized();
}
void MainWindow::on_actionPreview_and_export_triggered()
{
    m_DxfPreviewDialog->showMaximized();
}

void MainWindow::on_actionFoil_analysis_triggered()
{
    QtProgLauncher("aerolyx");
}

void MainWindow::on_actionFoil_creator_triggered()
{
    QtProgLauncher("splinora");
}
