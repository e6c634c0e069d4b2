#ifndef MAINWINDOW_H
#define MAINWINDOW_H

// wingloft: the main window, which owns the editor dialogs and the project's
// life cycle (New, Open, Save, Exit).

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/userinteraction.h"
#include "ui_mainwindow.h"

class ApameDialog;
class DesignChangeWatch;
class DraftSession;
struct FileContent;
struct ProjectSaveWords;
class QLabel;
class BridleDialog;
class CrossLabDialog;
class DataDialog;
class DiagDialog;
class EditAirFoilDialog;
class FlatWingDialog;
class FrontViewDialog;
class GlobClass;
class ImportAirFoilDialog;
class LineMorphDialog;
class MidLineDialog;
class StripesDialog;
class MiscPortDialog;
class OverSewDataDialog;
class PilotDialog;
class SkintDialog;
class ParaStruct;
class ScaleDialog;
class DxfPreviewDialog;
class DesignDialog;
class TermsDialog;
class myOpenFile;

// The main window of wingloft: the 3-D view in the middle, the menus and the
// toolbar that show the editor dialogs, and the project life cycle.
class MainWindow : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void InitMainWindow();
    void InitDialogs();
    void Set_Connections();
    void setupWorkDirectories();
    void setTemplateView();
    void Enable_Objects(bool on);
    // Hands the memory the start freed back to the system once the view has
    // drawn the design.
    void giveBackAfterDrawing();

    bool JustSaveFile(const QString& path);
    // The kinds of status-bar message: each has one label, whose text the
    // next message of its kind replaces.
    enum class StatusKind { Project, Work };
    void PaintStatusLabel(const QString& text, StatusKind kind);
    void ClearStatusLabel(StatusKind kind);
    void MakeDxfDirectory();
    // Brings a design just read from its project file up to date.
    void takeReadDesign();
    void mainwidget_show();
    // Runs the companion program of that name from the program's folder and
    // waits for it (shell/companionprogram.h); one that cannot be started is
    // told.
    void QtProgLauncher(const QString& name);

    // State a caller (and the tests) may look at.
    bool isProjectOpen() const { return projectOpen; }
    QString currentFileName() const { return currentFile; }
    TermsDialog* termsDialog() const { return m_TermsDialog; }
    ScaleDialog* scaleDialog() const { return m_ScaleDialog; }
    DxfPreviewDialog* dxfPreviewDialog() const { return m_DxfPreviewDialog; }
    DesignDialog* designDialog() const { return m_DesignDialog; }
    FlatWingDialog* flatWingDialog() const { return m_FlatWingDialog; }
    FrontViewDialog* frontViewDialog() const { return m_FrontViewDialog; }
    DataDialog* dataDialog() const { return m_DataDialog; }
    ImportAirFoilDialog* importAirFoilDialog() const { return m_ImportAirFoilDialog; }
    EditAirFoilDialog* editAirFoilDialog() const { return m_EditAirFoilDialog; }
    SkintDialog* skintDialog() const { return m_SkintDialog; }
    ApameDialog* apameDialog() const { return m_ApameDialog; }
    PilotDialog* pilotDialog() const { return m_PilotDialog; }
    BridleDialog* bridleDialog() const { return m_BridleDialog; }
    DiagDialog* diagDialog() const { return m_DiagDialog; }
    CrossLabDialog* crossLabDialog() const { return m_CrossLabDialog; }
    MiscPortDialog* miscPortDialog() const { return m_MiscPortDialog; }
    MidLineDialog* midLineDialog() const { return m_MidLineDialog; }
    LineMorphDialog* lineMorphDialog() const { return m_LineMorphDialog; }
    StripesDialog* stripesDialog() const { return m_StripesDialog; }
    OverSewDataDialog* overSewDataDialog() const { return m_OverSewDataDialog; }

signals:
    void fileStillOpened();
    void forcedQuit();
    void refresh_GL();
    void to_terms_of_use();

public slots:
    void Quit();
    void PaintStatusLabel(const QString& text);
    void ReadTermsDialog();
    void ShowScaleDialog();
    void About();
    void Home_site();
    void SetUpOpenglParam();
    void MakeNewFile();
    void OpenMyFile();
    void SaveToFile();
    void Save_Changes();
    void SavePreviousFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_actionGeneral_data_triggered();
    void on_actionBase_line_triggered();
    void on_actionFlat_shape_triggered();
    void on_actionVent_and_lines_triggered();
    void on_actionLines_morphing_triggered();
    void on_actionAirfoils_triggered();
    void on_actionDiagonal_ribs_triggered();
    void on_actionReinforcements_triggered();
    void on_actionReinforcements_menu_triggered();
    void on_actionCross_ports_triggered();
    void on_actionCross_ports_menu_triggered();
    void on_actionPilot_position_triggered();
    void on_actionBillow_compensation_triggered();
    void on_actionBridle_triggered();
    void on_actionCFD_analysis_triggered();
    void on_actionGraphics_triggered();
    void on_actionManage_stripes_triggered();
    void on_actionManage_stripes_2_triggered();
    void on_actionPreview_and_export_triggered();
    void on_actionFoil_analysis_triggered();
    void on_actionFoil_creator_triggered();

private:
    // How the project is left: with nothing to save, saved (a pending edit
    // kept), or as it is (a pending edit dropped).
    enum class LeaveWay { Quietly, Save, Discard };
    // Asks, when the project holds changes not saved or an editor an edit
    // pending, how to leave it; nothing when the user chose to stay. Nothing
    // closes here. New and Open ask it last, once the project to make or
    // open is known, so that every answer holds. `replaced`, when given, is
    // the file of the open project that the new project to make replaces:
    // the work not saved has no file left to be saved in, and the question
    // says that it is lost (OK) or that nothing is made (Cancel).
    std::optional<LeaveWay> askToLeave(const QString& replaced = QString());
    // The open project's files: its project file, design lines and coloured
    // pieces; none before a project has a file.
    QStringList projectFiles() const;
    // The design as the editors open beside the window keep their pending
    // edits: what Save writes on leaving, while they are still open.
    std::unique_ptr<ParaStruct> designWithPendingEdits() const;
    // Saves the project on leaving, with every pending edit, and in the same
    // save the files `alongside` (the new project of New, which replaces no
    // file of the project: askToLeave offers no save then): all of them or
    // none. Nothing closes here: a save that fails leaves every editor open
    // with its edit, and the user is told in `words`.
    bool saveOnLeaving(const QList<FileContent>& alongside, const ProjectSaveWords& words);
    // Closes the editors as the user answered, once the project is left: a
    // pending edit is kept (Save, after the save) or dropped.
    void closeEditors(LeaveWay way);
    // The sessions of the editors that stay open beside the window.
    QList<DraftSession*> draftSessions() const;
    // The editors that hold an edit pending, by name.
    QStringList editorsWithPendingEdit() const;
    // The three paths of the file set of a project file.
    void setProjectPaths(const QString& prg);
    bool hasProjectFile() const;
    // The project file of the project open now; empty before there is one.
    QString openProjectFile() const;
    // Writes the design to prg, its design lines beside it and, when
    // cnpSource is given, a copy of that coloured-pieces file (with
    // noPieces, a pieces file that holds none), as one save: all of them or
    // none (Project_Save_Set).
    bool saveProject(const QString& prg, const QString& cnpSource, bool noPieces = false);
    // The open refusals in words.
    void explainRefusal(const QString& path);
    // Whether path names the project file open now.
    bool isOpenNow(const QString& path) const;
    QLabel* statusLabel(StatusKind kind);
    // The design as it now is on disk (after New, Open or Save): what the
    // status bar and the leave question compare the design against. `saved`
    // is the record written where it is not the design itself (the design
    // with the pending edits the editors keep as they close).
    void takeAsSaved(const QString& how);
    void takeAsSaved(const QString& how, const ParaStruct& saved);
    // Whether the design differs from its files on disk, byte for byte.
    bool isModified() const;
    // The project's name in the status bar, with whether it is saved and
    // which editor holds an edit pending; designChanged compares the design
    // with its files again.
    void showProjectState(bool designChanged);

    myOpenFile* openFile = nullptr;
    QString currentFile;
    QString appDir;
    QString workDir;
    QString projectsDir;
    QString airfoilsDir;
    QString dxfDir;
    bool projectOpen = false;
    ParaStruct* design = nullptr;
    GlobClass* glob = nullptr;

    // Editor dialogs, created once at the first show and kept for the run.
    FlatWingDialog* m_FlatWingDialog = nullptr;
    DataDialog* m_DataDialog = nullptr;
    OverSewDataDialog* m_OverSewDataDialog = nullptr;
    ImportAirFoilDialog* m_ImportAirFoilDialog = nullptr;
    EditAirFoilDialog* m_EditAirFoilDialog = nullptr;
    FrontViewDialog* m_FrontViewDialog = nullptr;
    SkintDialog* m_SkintDialog = nullptr;
    MidLineDialog* m_MidLineDialog = nullptr;
    LineMorphDialog* m_LineMorphDialog = nullptr;
    StripesDialog* m_StripesDialog = nullptr;
    ScaleDialog* m_ScaleDialog = nullptr;
    DxfPreviewDialog* m_DxfPreviewDialog = nullptr;
    BridleDialog* m_BridleDialog = nullptr;
    DesignDialog* m_DesignDialog = nullptr;
    TermsDialog* m_TermsDialog = nullptr;
    ApameDialog* m_ApameDialog = nullptr;
    PilotDialog* m_PilotDialog = nullptr;
    DiagDialog* m_DiagDialog = nullptr;
    CrossLabDialog* m_CrossLabDialog = nullptr;
    MiscPortDialog* m_MiscPortDialog = nullptr;

    QLabel* statusLabels[2] = {nullptr, nullptr};

    bool initialised = false;
    // The default design read at the start still owes its recompute, which
    // comes right after the window is on the screen.
    bool templateRecomputeOwed = false;
    bool projectFileKnown = false;   // currentFile names a real project file
    UserInteraction::SaveAnswer leaveAnswer = UserInteraction::SaveAnswer::Cancel; // of the last save prompt
    QStringList pendingAtQuestion;   // the editors holding an edit pending, as the prompt names them
    bool designModified = false;     // the design differs from its files, as last compared
    bool closingConfirmed = false;   // Quit asked already; the close needs no prompt
    // The project file and design-line file as the design was last taken
    // from or written to disk, and how ("opened file", "saved file").
    QByteArray savedRecord;
    QByteArray savedLines;
    QString savedHow;
    std::unique_ptr<DesignChangeWatch> designWatch;
};

#endif
