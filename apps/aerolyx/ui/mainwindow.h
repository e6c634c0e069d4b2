#pragma once

// The analyser's one window: the panel with the airfoil's name, the angle of
// incidence, thickness, zero-lift angle and circulation, and the tabs of the
// views.

#include "apps/aerolyx/calc/analysisrecord.h"
#include "apps/aerolyx/calc/workspace.h"
#include "ui_mainwindow.h"

#include <QMainWindow>

#include <QByteArray>

#include <functional>
#include <memory>

class QMenu;
class QPrinter;

namespace aerolyx {

class MainWindow : public QMainWindow, public Ui::MainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Loads the airfoil file at path and maps it; false, with the record and
    // the panel as they were and the reason in why, when it cannot be used.
    // A file refused by its points' shape alone is analysed as written
    // first: where that analysis stands, the file is put to the user as a
    // question (Ask_About_Airfoil), OK showing that analysis; declined is set
    // when they kept the refusal, which they have then read. Where it does
    // not, the file is refused with the check's refusal and why the analysis
    // cannot take it as written.
    bool Open_Airfoil(const QString& path, QString* why = nullptr, bool* declined = nullptr);
    // Writes the airfoil table to path.
    bool Save_Airfoil_Table(const QString& path);
    // Writes "dcppolar.txt" into dir with the pressure view's results for the
    // current angle; nothing before an airfoil is loaded.
    bool Save_Dcp_Polar(const QString& dir);
    // The pop-up menu of a right click: one entry per printable view.
    QMenu* Build_Print_Menu();
    // Prints view page (0 map, 1 stream lines, 2 velocity, 3 pressure
    // coefficient) after the print dialog.
    void PrintSelectedPage(int page);

    int Load_Count() const { return loadCount; }
    double Incidence() const { return incidence; }
    const QString& Current_File() const { return curFile; }
    // The airfoil of the last completed load, as it went into the record.
    const QPolygonF& Foil_Poly() const { return foilPoly; }
    const QPolygonF& Resampled_Poly() const { return resampledPoly; }
    // Whether the window has made ahead what the first analysis would make
    // (Prepare_While_Idle).
    bool Prepared_Ahead() const { return preparedAhead; }

    // Saving is not part of the analyser: these only announce themselves on
    // statusEvent and take over the file name; no file is written.
    void Save_Changes();
    void JustSaveFile(const QString& name);

signals:
    void statusEvent(const QString& text);
    // For a host that keeps the analyser open beside a file of its own;
    // nothing here connects to them.
    void fileStillOpened();
    void refreshOpengl();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void OpenAirfoilFile();
    void Quit();
    void About();
    void Create_airfoil_table();
    void Print_airfoil_table();
    void InfoBarText(const QString&) {}
    void ShowContextMenu(const QPoint& pos);

    void on_conmapButton_pressed();
    void on_dcpButton_pressed();
    void on_angleSlider_valueChanged(int value);
    void on_angleSlider_sliderReleased();
    void on_attangleEdit_editingFinished();
    void on_tabWidget_currentChanged(int index);

private:
    void InitMainWindow();
    void Set_Connections();
    void Show_Circulation();
    void Repaint_Angle_Views();
    void Repaint_All_Views();
    bool Run_Print_Dialog(QPrinter* printer);
    // What every first analysis would make before it could draw and that
    // depends on nothing the user chooses (the analysis' tables, the
    // pressure chart's grid and the room of its chart where it is shown),
    // made once the window is on the screen and the program waits for its
    // user, and not before: the window comes up as soon as without it.
    void Prepare_While_Idle();
    static QString strippedName(const QString& path);

    QString curFile;
    QPolygonF foilPoly;       // the airfoil of the last completed load
    QPolygonF resampledPoly;  // the same 128 points, the resampling's result
    myData* record;
    AnalysisWorkspace workspace; // kept from one analysis to the next
    // The last file analysed: its path, its bytes and the record its
    // analysis left. Opened again unchanged, it gives that analysis again.
    QString keptPath;
    QByteArray keptBytes;
    std::unique_ptr<myData> keptLoad;
    bool fileOpened = false;  // no file stays open in the analyser
    double incidence = 0;
    int loadCount = 0;
    bool watchingExposure = false; // for the window's first exposure
    bool preparationDue = false;   // Prepare_While_Idle is due or ran
    bool preparedAhead = false;    // ... ran
};

} // namespace aerolyx
