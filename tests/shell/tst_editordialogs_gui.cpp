#include <QTest>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLatin1String>
#include <QObject>
#include <QPushButton>
#include <QPoint>
#include <QSignalSpy>
#include <QSet>
#include <QString>

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMap>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include <memory>

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "shape/ui/datadialog.h"
#include "patterns/ui/dxfpreviewdialog.h"
#include "graphics/ui/designdialog.h"
#include "airfoils/ui/editairfoildialog.h"
#include "shape/ui/flatwing.h"
#include "shape/ui/frontviewdialog.h"
#include "airfoils/ui/importairfoildialog.h"
#include "lines/ui/bridledialog.h"
#include "shell/scaledialog.h"
#include "lines/ui/linemorphdialog.h"
#include "lines/ui/midlinedialog.h"
#include "structure/ui/stripesdialog.h"
#include "shell/mainwindow.h"
#include "tests/common/projectfields.h"
#include "tests/common/recordimage.h"
#include "tests/common/scripteduser.h"
#include "tests/shell/shellfixture.h"
#include "tests/common/statewait.h"
#include "shape/ui/skintdialog.h"
#include "shell/termsdialog.h"
#include "shell/glwidget.h"
#include "structure/ui/crosslab_dialog.h"
#include "structure/ui/diagdialog.h"
#include "structure/ui/miscport_dialog.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "graphics/pattspline.h"

#include <algorithm>
#include <cmath>
#include <functional>

// Runs a function when the watched widget gets its show event.
class StatusAtShow : public QObject
{
public:
    StatusAtShow(QWidget* watched, std::function<void()> f) : watched(watched), f(std::move(f))
    {
        watched->installEventFilter(this);
    }
    ~StatusAtShow() override { watched->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            f();
        return false;
    }

private:
    QWidget* watched;
    std::function<void()> f;
};

// A spin box of an editor that gives the design a number: the field Save
// and Open name for it, how many of the field's units one step of the box
// is, and how the editor stores a value there.
struct BoundBox {
    QString box;
    QString field;
    double unit;
    bool whole; // the field holds whole numbers
    std::function<void(ParaStruct*, double)> store;
};

// The main window creates every editor dialog once and shows it from the
// Edit menu and from the toolbar.
class TestEditorDialogs : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    std::unique_ptr<MainWindow> w;
    // The design as the window opened it, before any editor was shown.
    std::unique_ptr<ParaStruct> shipped;
    // The values of the project file `foundIn` as Save and Open name them.
    QByteArray foundIn;
    QList<projectfields::Stored> found;

    QDialog* dialogTitled(const QString& title) const
    {
        if (title == QLatin1String("General data"))
            return w->dataDialog();
        if (title == QLatin1String("Airfoil's selection dialog"))
            return w->importAirFoilDialog();
        if (title == QLatin1String("Flat shape"))
            return w->flatWingDialog();
        if (title == QLatin1String("Billow compensation"))
            return w->skintDialog();
        if (title == QLatin1String("Preview and export"))
            return w->dxfPreviewDialog();
        if (title == QLatin1String("Bridle manager"))
            return w->bridleDialog();
        if (title == QLatin1String("Diagonals dialog"))
            return w->diagDialog();
        if (title == QLatin1String("Cross ports manager"))
            return w->crossLabDialog();
        if (title == QLatin1String("Miniribs and reinforcements"))
            return w->miscPortDialog();
        if (title == QLatin1String("Design dialog"))
            return w->designDialog();
        if (title == QLatin1String("Default lines positions <center rib>"))
            return w->midLineDialog();
        if (title == QLatin1String("Lines morphing"))
            return w->lineMorphDialog();
        if (title == QLatin1String("Stripes manager"))
            return w->stripesDialog();
        return w->frontViewDialog();
    }

    // Where two record images part, for the failure message.
    static QString firstDifference(const QByteArray& a, const QByteArray& b)
    {
        QStringList at;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()) && at.size() < 8; ++i)
            if (a[i] != b[i])
                at << QString::number(i);
        return "the record differs at byte " + at.join(", ") + " of " + QString::number(sizeof(ParaStruct));
    }

    // A long session of the bridle manager, as a user finds their way
    // about it: every page at the size it opened with and at 1600 x 1000,
    // the L1 group button on the loading page and on the tree editor's,
    // the window resized while the tips page is shown.
    void bridleLongSession() const
    {
        BridleDialog* bridle = w->bridleDialog();
        QTabWidget* pages = bridle->tabWidget;
        const QSize opened = bridle->size();
        for (const QSize& size : {opened, QSize(1600, 1000)}) {
            showAtSize(bridle, size);
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                bridle->grab();
                if (page <= 1) {
                    QTest::mouseClick(bridle->radioL1, Qt::LeftButton);
                    bridle->grab();
                }
                if (pages->tabText(page).trimmed() == QLatin1String("Tips")) {
                    showAtSize(bridle, size == opened ? QSize(1600, 1000) : opened);
                    bridle->grab();
                    showAtSize(bridle, size);
                }
            }
        }
    }

    // The dialog at the size given, as its own least and most sizes let it
    // be, drawn there.
    static void showAtSize(QDialog* dialog, QSize size)
    {
        if (dialog->windowState() & Qt::WindowMaximized)
            dialog->showNormal();
        const QSize want = size.boundedTo(dialog->maximumSize()).expandedTo(dialog->minimumSize());
        dialog->resize(want);
        WAIT_FOR_EQUAL(dialog->size(), want);
        dialog->grab();
    }

    QDialog* editorNamed(const QString& title) const
    {
        if (title == QLatin1String("Morphing airfoil shape"))
            return w->editAirFoilDialog();
        if (title == QLatin1String("Pilot position"))
            return w->pilotDialog();
        if (title == QLatin1String("Generate scaled model"))
            return w->scaleDialog();
        if (title == QLatin1String("CFD analysis"))
            return w->apameDialog();
        return dialogTitled(title);
    }

private slots:
    void initTestCase()
    {
        qApp->setQuitOnLastWindowClosed(false);
        useFreshHome();
        QVERIFY(writeTemplate());
        w = std::make_unique<MainWindow>();
        w->show();
        WAIT_FOR_EXPOSED(w.get());
        w->termsDialog()->hide();
        w->Enable_Objects(true);
        shipped = std::make_unique<ParaStruct>(*GetDataStruct());
    }

    void cleanupTestCase() { w.reset(); }

    // Twenty editors, made once at the first show, each its own dialog
    // owned by the window.
    void everyEditorMadeOnce()
    {
        const QList<QDialog*> editors = {
            w->dataDialog(),        static_cast<QDialog*>(w->overSewDataDialog()),
            w->importAirFoilDialog(), w->editAirFoilDialog(), w->flatWingDialog(), w->frontViewDialog(),
            w->midLineDialog(),     w->lineMorphDialog(),  w->bridleDialog(),   w->skintDialog(),
            w->diagDialog(),        static_cast<QDialog*>(w->scaleDialog()), w->termsDialog(),
            w->apameDialog(),       w->pilotDialog(),      w->crossLabDialog(), w->miscPortDialog(),
            w->dxfPreviewDialog(),  w->stripesDialog(),    w->designDialog()};
        QSet<QObject*> distinct;
        for (QDialog* d : editors) {
            QVERIFY(d);
            QCOMPARE(static_cast<QObject*>(d)->parent(), static_cast<QObject*>(w.get()));
            distinct.insert(d);
        }
        QCOMPARE(distinct.size(), 20);
    }

    void shownFromTheMenus_data()
    {
        QTest::addColumn<QString>("menuAction");
        QTest::addColumn<QString>("toolbarAction");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("applicationModal");
        QTest::newRow("general data")
            << "actionGeneral_data_2" << "actionGeneral_data" << "General data" << false << true;
        QTest::newRow("airfoils") << "actionAirfoils_import_morph" << "actionAirfoils"
                                  << "Airfoil's selection dialog" << false << true;
        QTest::newRow("base line")
            << "actionBase_line_face_view" << "actionBase_line" << "Base line shape" << true << false;
        QTest::newRow("flat shape") << "action_flat_shape" << "actionFlat_shape" << "Flat shape" << true << false;
        QTest::newRow("billow compensation") << "actionBillow_compensation_2" << "actionBillow_compensation"
                                             << "Billow compensation" << true << false;
        QTest::newRow("preview and export") << "actionDxf_preview_and_export" << "actionPreview_and_export"
                                            << "Preview and export" << true << true;
        QTest::newRow("bridle") << "actionBridle_2" << "actionBridle" << "Bridle manager" << true << false;
        QTest::newRow("diagonal ribs")
            << "actionDiagonals" << "actionDiagonal_ribs" << "Diagonals dialog" << true << true;
        QTest::newRow("cross ports")
            << "actionCross_ports_menu" << "actionCross_ports" << "Cross ports manager" << true << true;
        QTest::newRow("reinforcements") << "actionReinforcements_menu" << "actionReinforcements"
                                        << "Miniribs and reinforcements" << true << true;
        QTest::newRow("graphic design") << "actionDesign_lower_and_upper_surface" << "actionGraphics"
                                        << "Design dialog" << true << true;
        QTest::newRow("line positions") << "actionLine_positins" << "actionVent_and_lines"
                                        << "Default lines positions <center rib>" << true << true;
        QTest::newRow("lines morphing") << "actionLine_s_morfing_closed_cells" << "actionLines_morphing"
                                        << "Lines morphing" << true << true;
        QTest::newRow("straps") << "actionManage_stripes" << "actionManage_stripes_2" << "Stripes manager" << true
                                << true;
    }

    void shownFromTheMenus()
    {
        QFETCH(QString, menuAction);
        QFETCH(QString, toolbarAction);
        QFETCH(QString, title);
        QFETCH(bool, maximized);
        QFETCH(bool, applicationModal);
        QDialog* dialog = dialogTitled(title);
        QVERIFY(dialog);
        QCOMPARE(dialog->parent(), w.get());
        QCOMPARE(dialog->windowTitle(), title);
        if (applicationModal)
            QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        for (const QString& name : {menuAction, toolbarAction}) {
            auto* action = w->findChild<QAction*>(name);
            QVERIFY2(action, qPrintable(name));
            action->trigger();
            QVERIFY(dialog->isVisible());
            QCOMPARE(bool(dialog->windowState() & Qt::WindowMaximized), maximized);
            // Only this dialog opens.
            QVERIFY(!w->editAirFoilDialog()->isVisible());
            for (QDialog* other : {static_cast<QDialog*>(w->dataDialog()),
                                   static_cast<QDialog*>(w->importAirFoilDialog())})
                QVERIFY(other == dialog || !other->isVisible());
            dialog->hide();
        }
    }

    // An editor minimised to the task bar and restored is no new editing
    // session: the design stays as the user left it, byte for byte.
    void restoredEditorWritesNothing_data() { shownFromTheMenus_data(); }
    void restoredEditorWritesNothing()
    {
        QFETCH(QString, menuAction);
        QFETCH(QString, title);
        QDialog* dialog = dialogTitled(title);
        w->findChild<QAction*>(menuAction)->trigger();
        WAIT_FOR_EXPOSED(dialog);
        const Qt::WindowStates shown = dialog->windowState();
        const QByteArray before = recordImage(*GetDataStruct());
        dialog->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(shown);
        QVERIFY(dialog->isVisible());
        const bool unchanged = recordImage(*GetDataStruct()) == before;
        dialog->hide();
        QVERIFY(unchanged);
    }

    // An editor shown and closed without an edit leaves the design as it
    // found it: every byte of the record and of its derived tables, and the
    // project file and design lines Save would write, whatever the size of
    // its window. Values an editor rounds or snaps to show them stay in the
    // editor; OK without an edit commits nothing (a new revision would tell
    // the views and the analysis results the design changed).
    void closedEditorWritesNothing_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("button"); // empty: the window's close
        // The design as it comes from elsewhere: the line row markers between
        // the vertices of the centre airfoil (another airfoil, an older file),
        // where the line positions editor shows them on the vertices.
        QTest::addColumn<bool>("markersOffVertices");
        // The size the editor is drawn at before it is closed; none: the
        // size it opens with.
        QTest::addColumn<QSize>("size");
        // The bridle manager's pages each visited at two sizes first.
        QTest::addColumn<bool>("longSession");
        const struct {
            const char* show;
            const char* editor;
            QStringList buttons;
        } editors[] = {
            {"actionGeneral_data", "General data", {"okButton", "cancelButton"}},
            {"actionAirfoils", "Airfoil's selection dialog", {"okButton"}},
            {"editfoilButton", "Morphing airfoil shape", {"exitButton"}},
            {"actionBase_line", "Base line shape", {"acceptButton", "cancelButton"}},
            {"actionFlat_shape", "Flat shape", {"Ok", "Cancel"}},
            {"actionBillow_compensation", "Billow compensation", {"acceptButton", "cancelButton"}},
            {"actionPreview_and_export", "Preview and export", {"exitButton"}},
            {"actionBridle", "Bridle manager", {"okButton", "cancelButton"}},
            {"actionDiagonal_ribs", "Diagonals dialog", {"OkButton", "CancelButton"}},
            {"actionCross_ports", "Cross ports manager", {"btnOK", "btnCancel"}},
            {"actionReinforcements", "Miniribs and reinforcements", {"btnOK", "btnCancel"}},
            {"actionGraphics", "Design dialog", {"exitButton"}},
            {"actionVent_and_lines", "Default lines positions <center rib>", {"acceptButton", "exitButton"}},
            {"actionLines_morphing", "Lines morphing", {"Ok", "Cancel"}},
            {"actionManage_stripes_2", "Stripes manager", {"btnOK", "btnCancel"}},
            {"actionPilot_position", "Pilot position", {"exitButton"}},
            // Shown after a question; the mesh stations it draws are the
            // design's own.
            {"actionCFD_analysis", "CFD analysis", {"exitButton"}},
            // Its OK saves a scaled copy, no edit of the design.
            {"actionGenerate_scaled_model", "Generate scaled model", {"cancelButton"}},
        };
        auto closedBy = [](const QString& button) { return button.isEmpty() ? QString("window closed") : button; };
        for (const QSize& size : {QSize(), QSize(1600, 1000)}) {
            const QString at = size.isValid() ? QString("at 1600 x 1000") : QString("at the opening size");
            for (const auto& e : editors)
                for (const QString& button : e.buttons + QStringList{QString()})
                    QTest::addRow("%s, %s, %s", e.editor, qPrintable(closedBy(button)), qPrintable(at))
                        << e.show << e.editor << button << false << size << false;
            for (const QString button : {"acceptButton", "exitButton", ""})
                QTest::addRow("line positions, markers off the vertices, %s, %s", qPrintable(closedBy(button)),
                              qPrintable(at))
                    << "actionVent_and_lines" << "Default lines positions <center rib>" << button << true << size
                    << false;
        }
        for (const QString button : {"cancelButton", "okButton", ""})
            QTest::addRow("Bridle manager, a long session, %s", qPrintable(closedBy(button)))
                << "actionBridle" << "Bridle manager" << button << false << QSize() << true;
    }

    void closedEditorWritesNothing()
    {
        QFETCH(QString, show);
        QFETCH(QString, editor);
        QFETCH(QString, button);
        QFETCH(bool, markersOffVertices);
        QFETCH(QSize, size);
        QFETCH(bool, longSession);
        QDialog* dialog = editorNamed(editor);
        QVERIFY2(dialog, qPrintable(editor));
        // Each editor meets the design as no editor has shown it yet: what
        // an earlier one wrote would hide what this one writes alike.
        *GetDataStruct() = *shipped;
        Announce_Design_Change(GetDataStruct());
        QPointF markers[kLineRows];
        std::copy(std::begin(GetDataStruct()->rowMarkers), std::end(GetDataStruct()->rowMarkers), markers);
        // Put back for the rows after this one, whatever this one finds.
        struct PutBack {
            QPointF* markers;
            ~PutBack() { std::copy(markers, markers + kLineRows, GetDataStruct()->rowMarkers); }
        } putBack{markers};
        if (markersOffVertices)
            for (QPointF& p : GetDataStruct()->rowMarkers)
                p += QPointF(0.37, -0.21);
        // The 3-D view draws a change made before this one.
        w->openglwidget->grabFramebuffer();
        const ParaStruct& design = *GetDataStruct();
        const QByteArray record = recordImage(design);
        const QByteArray file = Project_File_Bytes(design);
        const QByteArray lines = Spline_File_Bytes(design.designSplines);
        QVERIFY(!file.isEmpty());
        // (No copy of the record: one would share its derived tables.) The
        // values follow from the bytes Save writes, and the rows start from
        // one of two designs: listed once for each.
        if (file != foundIn) {
            found = projectfields::of(design);
            foundIn = file;
        }
        if (show == QLatin1String("editfoilButton")) {
            w->findChild<QAction*>("actionAirfoils")->trigger();
            QTest::mouseClick(w->importAirFoilDialog()->foil_1, Qt::LeftButton);
            w->importAirFoilDialog()->editfoilButton->click();
        } else {
            auto* action = w->findChild<QAction*>(show);
            QVERIFY2(action, qPrintable(show));
            user.answerQuestions(true);
            action->trigger();
            user.onQuestion = nullptr;
        }
        QVERIFY(dialog->isVisible());
        WAIT_FOR_EXPOSED(dialog);
        if (size.isValid())
            showAtSize(dialog, size);
        else
            dialog->grab();
        if (longSession)
            bridleLongSession();
        if (QTest::currentTestFailed())
            return;
        if (button.isEmpty()) {
            dialog->close();
        } else {
            QAbstractButton* b = nullptr;
            if (auto* box = dialog->findChild<QDialogButtonBox*>(); box && (button == "Ok" || button == "Cancel"))
                b = box->button(button == "Ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            else
                b = dialog->findChild<QPushButton*>(button);
            QVERIFY2(b, qPrintable(button));
            QTest::mouseClick(b, Qt::LeftButton);
        }
        const bool closed = !dialog->isVisible();
        dialog->hide();
        w->importAirFoilDialog()->hide();
        QVERIFY(closed);
        // (QVERIFY2 builds its message even when the check holds: the
        // messages here walk the whole record, so they are built on a
        // failure only.)
        if (Project_File_Bytes(design) != file)
            QFAIL(qPrintable("Save writes other bytes:\n"
                             + projectfields::differences(found, projectfields::of(design)).join('\n')));
        QVERIFY(Spline_File_Bytes(design.designSplines) == lines);
        // The bridle manager's OK hangs the risers from the lines as they
        // are placed: the riser flag, up since the design's recompute, goes
        // down, and nothing else changes.
        if (editor == "Bridle manager" && button == "okButton") {
            QVERIFY(shipped->linesOutdated);
            QVERIFY(!design.linesOutdated);
            GetDataStruct()->linesOutdated = true;
        }
        if (const QByteArray after = recordImage(design); after != record)
            QFAIL(qPrintable(firstDifference(after, record)));
    }

    // Every spin box of the editors that gives the design a number offers
    // exactly what Open takes for that number: the box's least and most are
    // saved (Save writes only what Open reads), one unit of the field beyond
    // either is refused, naming the field. The boxes that choose what is
    // shown (a rib, a diagonal), set a tool or show a time give the design
    // nothing. The
    // cross ports manager offers the range of the shapes its page edits.
    void spinBoxesOfferWhatOpenTakes()
    {
        using Store = std::function<void(ParaStruct*, double)>;
        auto whole = [](const char* box, const char* field, Store store) {
            return BoundBox{box, field, 1, true, std::move(store)};
        };
        QMap<QDialog*, QList<BoundBox>> bound;
        bound[w->dataDialog()] = {
            whole("cellsspinBox", "cells", [](ParaStruct* d, double v) { Set_Cell_Count(d, int(v)); })};
        bound[w->importAirFoilDialog()] = {
            whole("transrib1_spinBox", "transitionRib1", [](ParaStruct* d, double v) { d->transitionRib1 = int(v); }),
            whole("transrib2_spinBox", "transitionRib2", [](ParaStruct* d, double v) { d->transitionRib2 = int(v); })};
        for (int k = 0; k < 4; ++k)
            bound[w->importAirFoilDialog()] << BoundBox{QString("index%1_spinBox").arg(k),
                                                        QString("positionAirfoilIndex[%1]").arg(k), 1, true,
                                                        [k](ParaStruct* d, double v) { d->positionAirfoilIndex[k] = int(v); }};
        QList<BoundBox>& bridle = bound[w->bridleDialog()];
        bridle << whole("numlines_spinBox", "lineGroupCount", [](ParaStruct* d, double v) { d->lineGroupCount = int(v); });
        for (int k = 0; k < 8; ++k)
            bridle << BoundBox{QString("%1_spin").arg(QChar('A' + k)), QString("lineWeights[%1]").arg(k), 1, true,
                               [k](ParaStruct* d, double v) { d->lineWeights[k] = int(v); }};
        bridle << BoundBox{"mrlSpinBox", "brakeMiddleRelax", 1, false,
                           [](ParaStruct* d, double v) { d->brakeMiddleRelax = v; }}
               << BoundBox{"erlSpinBox", "brakeEdgeRelax", 1, false,
                           [](ParaStruct* d, double v) { d->brakeEdgeRelax = v; }};
        bound[w->diagDialog()] = {
            BoundBox{"spinBottomWidth", "diagBottomWidth", 1, false, [](ParaStruct* d, double v) { d->diagBottomWidth = v; }},
            whole("startribpinBox", "diagMask1", [](ParaStruct* d, double v) { d->diagMask1 = int(v); }),
            whole("masksizespinBox", "diagMask2", [](ParaStruct* d, double v) { d->diagMask2 = int(v); }),
            whole("n_Box", "diagModelTriangle.holeCount",
                  [](ParaStruct* d, double v) { d->diagModelTriangle.holeCount = int(v); }),
            // The box counts the web in steps of 4 mm.
            BoundBox{"offsetBox", "diagModelTriangle.offsetMm", 4, true,
                     [](ParaStruct* d, double v) { d->diagModelTriangle.offsetMm = int(v); }},
            whole("dcornerBox", "diagModelTriangle.cornerCount",
                  [](ParaStruct* d, double v) { d->diagModelTriangle.cornerCount = int(v); })};
        const QList<BoundBox> triangles = {
            whole("edgeBox", "holeEdgeFactor", [](ParaStruct* d, double v) { d->holeEdgeFactor = v; }),
            whole("n_Box", "crossPorts[0].triangles[1].holeCount",
                  [](ParaStruct* d, double v) { d->crossPorts[0].triangles[1].holeCount = int(v); }),
            whole("offsetBox", "crossPorts[0].triangles[1].offsetMm",
                  [](ParaStruct* d, double v) { d->crossPorts[0].triangles[1].offsetMm = int(v); }),
            whole("dcornerBox", "crossPorts[0].triangles[1].cornerCount",
                  [](ParaStruct* d, double v) { d->crossPorts[0].triangles[1].cornerCount = int(v); })};
        const QList<BoundBox> bands = {
            whole("edgeBox", "holeEdgeFactor", [](ParaStruct* d, double v) { d->holeEdgeFactor = v; }),
            whole("n_Box", "crossPorts[2].traps[3].holeCount",
                  [](ParaStruct* d, double v) { d->crossPorts[2].traps[3].holeCount = int(v); }),
            whole("offsetBox", "crossPorts[2].traps[3].offsetMm",
                  [](ParaStruct* d, double v) { d->crossPorts[2].traps[3].offsetMm = int(v); }),
            whole("dcornerBox", "crossPorts[2].traps[3].cornerCount",
                  [](ParaStruct* d, double v) { d->crossPorts[2].traps[3].cornerCount = int(v); })};
        bound[w->stripesDialog()] = {
            whole("stripewSpinBox", "strapWidth[0]", [](ParaStruct* d, double v) { d->strapWidth[0] = int(v); })};
        const QMap<QDialog*, QStringList> unbound = {
            {w->skintDialog(), {"ribspinBox"}},
            {w->flatWingDialog(), {"ribspinBox"}},
            {w->diagDialog(), {"dia_spinBox"}},
            {w->editAirFoilDialog(), {"flapspinBox"}},
            {w->apameDialog(), {"starttimeEdit"}}, // the clock of a solver run
        };

        auto template_ = std::make_unique<ParaStruct>(*GetDataStruct());
        auto scratch = std::make_unique<ParaStruct>();
        // Empty when Save takes the value; otherwise what it says.
        auto saved = [&](const BoundBox& b, double value) {
            *scratch = *template_;
            b.store(scratch.get(), value);
            QString refusal;
            const bool taken = !Checked_Project_File_Bytes(*scratch, &refusal).isEmpty();
            return taken ? QString() : refusal.isEmpty() ? QString("refused") : refusal;
        };
        auto check = [&](QDialog* dialog, const QList<BoundBox>& boxes) -> QStringList {
            QStringList problems;
            for (QAbstractSpinBox* box : dialog->findChildren<QAbstractSpinBox*>()) {
                const QString name = box->objectName();
                if (unbound.value(dialog).contains(name))
                    continue;
                const auto b = std::find_if(boxes.begin(), boxes.end(), [&](const BoundBox& x) { return x.box == name; });
                if (b == boxes.end()) {
                    problems << dialog->windowTitle() + ": " + name + " is not known to give the design a number";
                    continue;
                }
                double lo = 0, hi = 0;
                if (auto* i = qobject_cast<QSpinBox*>(box)) {
                    lo = i->minimum() * b->unit;
                    hi = i->maximum() * b->unit;
                } else if (auto* f = qobject_cast<QDoubleSpinBox*>(box)) {
                    lo = f->minimum();
                    hi = f->maximum();
                }
                const QString at = QString("%1 %2 (%3 .. %4): ").arg(dialog->windowTitle(), name).arg(lo).arg(hi);
                for (double v : {lo, hi})
                    if (const QString why = saved(*b, v); !why.isEmpty())
                        problems << at + QString("%1 is not saved: %2").arg(v).arg(why);
                const double beyond = b->whole ? 1 : 1e-9;
                for (double v : {lo - beyond, hi + beyond}) {
                    const QString why = saved(*b, v);
                    if (why.isEmpty())
                        problems << at + QString("%1 is saved").arg(v, 0, 'g', 12);
                    else if (!why.startsWith("the field " + b->field + " holds "))
                        problems << at + QString("%1 is refused as \"%2\"").arg(v, 0, 'g', 12).arg(why);
                }
            }
            return problems;
        };

        QStringList problems;
        const QList<QDialog*> editors = {
            w->dataDialog(),        static_cast<QDialog*>(w->overSewDataDialog()),
            w->importAirFoilDialog(), w->editAirFoilDialog(), w->flatWingDialog(), w->frontViewDialog(),
            w->midLineDialog(),     w->lineMorphDialog(),  w->bridleDialog(),   w->skintDialog(),
            w->diagDialog(),        static_cast<QDialog*>(w->scaleDialog()),
            w->apameDialog(),       w->pilotDialog(),      w->miscPortDialog(),
            w->dxfPreviewDialog(),  w->stripesDialog(),    w->designDialog()};
        for (QDialog* dialog : editors)
            problems << check(dialog, bound.value(dialog));
        // The cross ports manager on a page of triangles and on one of bands.
        QTabWidget* pages = w->crossLabDialog()->findChild<QTabWidget*>("tabWidget");
        QVERIFY(pages);
        const int page = pages->currentIndex();
        for (const auto& [index, boxes] : {std::pair<int, QList<BoundBox>>{0, triangles}, {2, bands}}) {
            pages->setCurrentIndex(index);
            problems << check(w->crossLabDialog(), boxes);
        }
        pages->setCurrentIndex(page);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // "CFD analysis" asks first; only OK shows the window, with a word in
    // the status bar.
    void cfdAnalysisAfterAQuestion()
    {
        ApameDialog* cfd = w->apameDialog();
        QVERIFY(cfd && cfd->parent() == w.get());
        QCOMPARE(cfd->windowTitle(), QStringLiteral("CFD analysis"));
        for (const char* name : {"actionCFD_analysis", "actionCFD_analysis_2"}) {
            user.asked.clear();
            user.answerQuestions(false);
            w->findChild<QAction*>(name)->trigger();
            QCOMPARE(user.count("question"), 1);
            QCOMPARE(user.asked.first().title, QStringLiteral(" loading CFD and previous solution takes some time"));
            QCOMPARE(user.asked.first().text, QStringLiteral("OK loads it; Cancel does not."));
            QVERIFY(!cfd->isVisible());
            user.answerQuestions(true);
            // The message stands while the dialog loads (in its show) and is
            // gone once the dialog is up.
            bool said = false;
            StatusAtShow watch(cfd, [&] {
                for (QLabel* label : w->statusBar()->findChildren<QLabel*>())
                    said = said || label->text() == QLatin1String(" ...loading CFD ....");
            });
            w->findChild<QAction*>(name)->trigger();
            QVERIFY(cfd->isVisible());
            QVERIFY(!(cfd->windowState() & Qt::WindowMaximized));
            QVERIFY(cfd->windowModality() == Qt::NonModal);
            QVERIFY(said);
            for (QLabel* label : w->statusBar()->findChildren<QLabel*>())
                QVERIFY(!label->text().contains("loading CFD"));
            cfd->hide();
        }
        user.onQuestion = nullptr;
    }

    void pilotPosition()
    {
        PilotDialog* pilot = w->pilotDialog();
        QVERIFY(pilot && pilot->parent() == w.get());
        for (const char* name : {"actionPilot_position", "actionView_pilot_s_position"}) {
            w->findChild<QAction*>(name)->trigger();
            QVERIFY(pilot->isVisible());
            QCOMPARE(pilot->windowTitle(), QStringLiteral("Pilot position"));
            QVERIFY(!(pilot->windowState() & Qt::WindowMaximized));
            pilot->hide();
        }
    }

    // The structure editors' OK refreshes the 3-D view once, however often
    // the dialog was shown before; the view builds its lists at most once
    // for it, and not at all for an OK that changed nothing.
    void structureEditorsRefreshTheViewOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("cross ports") << "actionCross_ports";
        QTest::newRow("reinforcements") << "actionReinforcements";
    }

    void structureEditorsRefreshTheViewOnce()
    {
        QFETCH(QString, action);
        auto* show = w->findChild<QAction*>(action);
        QDialog* dialog = action == "actionCross_ports" ? static_cast<QDialog*>(w->crossLabDialog())
                                                        : static_cast<QDialog*>(w->miscPortDialog());
        const double twist = 3.0;
        GetDataStruct()->maxTwistAngle = twist;
        for (int shown = 0; shown < 3; ++shown) {
            show->trigger();
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        }
        QCOMPARE(GetDataStruct()->maxTwistAngle, twist);
        QSignalSpy refresh(w.get(), &MainWindow::refresh_GL);
        show->trigger();
        WAIT_FOR_EXPOSED(dialog);
        QCOMPARE(GetDataStruct()->maxTwistAngle, twist);
        const int rebuilds = w->openglwidget->rebuildCount();
        const unsigned long long revision = GetDataStruct()->geometryChanged.revision();
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(GetDataStruct()->maxTwistAngle, twist);
        WAIT_FOR_EXPOSED(w.get());
        w->openglwidget->grabFramebuffer();
        const bool changed = GetDataStruct()->geometryChanged.revision() != revision;
        QCOMPARE(w->openglwidget->rebuildCount(), rebuilds + (changed ? 1 : 0));
        QVERIFY(w->openglwidget->builtFromRevision() == GetDataStruct()->geometryChanged.revision());
    }

    void morphingDialogIsHandedToTheAirfoilDialog()
    {
        ImportAirFoilDialog* import = w->importAirFoilDialog();
        EditAirFoilDialog* morph = w->editAirFoilDialog();
        QVERIFY(morph && morph->parent() == w.get());
        w->findChild<QAction*>("actionAirfoils")->trigger();
        QTest::mouseClick(import->foil_1, Qt::LeftButton);
        import->editfoilButton->click();
        QVERIFY(morph->isVisible());
        QCOMPARE(morph->morphwidget->workingAirfoil(), import->workingAirfoil());
        QCOMPARE(morph->pos(), QPoint(0, 0));
        morph->hide();
        import->hide();
    }
};

QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs_gui.moc"
