// How an editor's window is closed decides what becomes of its edit, and
// nothing else does: with Cancel, Escape (wherever the focus is in the
// window) and the window's close button the design is as the editor found
// it, byte for byte, nothing is recomputed and the project is not marked
// changed; OK, and every way of closing an editor that has no Cancel, keeps
// the edit and applies it, so that the window, the saved file and the cut
// sheets show one wing. Driven through the main window on a new project, one
// edit an editor, as a user makes it; after each close the test reads what
// Save would write: the file from before, or a design that opening,
// recomputing and saving again leaves byte for byte.

#include <QTest>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

#include "aero/ui/pilotdialog.h"
#include "airfoils/ui/importairfoildialog.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "graphics/pattspline.h"
#include "graphics/ui/designdialog.h"
#include "lines/ui/bridledialog.h"
#include "lines/ui/linemorphdialog.h"
#include "lines/ui/midlinedialog.h"
#include "lines/ui/midlinedit.h"
#include "shape/ui/datadialog.h"
#include "shape/ui/flatwing.h"
#include "shape/ui/frontviewdialog.h"
#include "shape/ui/skintdialog.h"
#include "shell/glwidget.h"
#include "shell/scaledialog.h"
#include "structure/ui/crosslab_dialog.h"
#include "structure/ui/diagdialog.h"
#include "structure/ui/miscport_dialog.h"
#include "structure/ui/stripesdialog.h"
#include "tests/common/projectfields.h"
#include "tests/common/recordimage.h"
#include "tests/common/typednumbers.h"
#include "tests/common/viewdrag.h"
#include "tests/common/waitcursorlog.h"
#include "tests/shell/fixedpoint.h"
#include "tests/shell/mainwindowstart.h"
#include "ui_scaledialog.h"

namespace {

// One editor of the Edit menus: how it is shown, one edit a user makes in
// it, and its buttons.
struct Editor {
    const char* name;
    const char* action; // the toolbar action that shows it (empty: shown directly)
    std::function<QDialog*(MainWindow*)> dialog;
    std::function<void(QDialog*)> edit;
    const char* ok;     // the button that keeps the edit
    const char* cancel; // the button that drops it (empty: the editor has none)
    // Saving its copy is all the editor does: every way of closing leaves
    // the design as it found it.
    bool savesACopy = false;
    // The draft of an editor that is not modal: its edit stays there until
    // it is kept (empty: the editor edits the live design).
    std::function<const ParaStruct*(QDialog*)> draft = {};
};

template <typename T>
T* child(QDialog* d, const char* name)
{
    T* c = d->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no %s in %s", name, qPrintable(d->windowTitle()));
    return c;
}

// A user types into a field: it takes the focus, its text is replaced.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// A slider dragged by its handle to `value`.
void dragSlider(QSlider* slider, int value)
{
    slider->setFocus();
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
}

const Editor kEditors[] = {
    {"General data", "actionGeneral_data", [](MainWindow* w) -> QDialog* { return w->dataDialog(); },
     [](QDialog* d) {
         auto* table = static_cast<DataDialog*>(d)->tableWidget;
         table->setFocus();
         table->item(0, 1)->setText("9.0"); // the span
     },
     "okButton", "cancelButton"},
    {"Seam allowances", "", [](MainWindow* w) -> QDialog* { return w->overSewDataDialog(); },
     [](QDialog* d) { static_cast<OverSewDataDialog*>(d)->tableWidget->item(0, 1)->setText("14"); }, "okButton",
     "cancelButton"},
    {"Base line", "actionBase_line", [](MainWindow* w) -> QDialog* { return w->frontViewDialog(); },
     [](QDialog* d) {
         FaceWidget* face = static_cast<FrontViewDialog*>(d)->faceWidget();
         face->setFocus();
         const QPoint at = face->mapFromScene(face->node(1)->scenePos());
         dragInViewport(face->viewport(), at, at + QPoint(25, 30));
     },
     "acceptButton", "cancelButton"},
    {"Flat shape", "actionFlat_shape", [](MainWindow* w) -> QDialog* { return w->flatWingDialog(); },
     [](QDialog* d) {
         auto* slider = child<QSlider>(d, "cellwidthSlider");
         dragSlider(slider, slider->value() + 4);
         static_cast<FlatWingDialog*>(d)->flatWing()->setFocus();
     },
     "Ok", "Cancel"},
    {"Airfoils", "actionAirfoils", [](MainWindow* w) -> QDialog* { return w->importAirFoilDialog(); },
     [](QDialog* d) {
         auto* rib = child<QSpinBox>(d, "transrib1_spinBox");
         rib->setFocus();
         rib->setValue(rib->value() + 2);
     },
     "okButton", ""},
    {"Lines morphing", "actionLines_morphing", [](MainWindow* w) -> QDialog* { return w->lineMorphDialog(); },
     [](QDialog* d) {
         // A row's winflex percentage typed and run, another typed and still
         // in its field.
         auto* morph = static_cast<LineMorphDialog*>(d);
         typeInto(morph->winflexEdit(2), "31.5");
         // The focus moved on (Tab). Said by the field itself: the display
         // is shared by the tests running beside this one, and a window
         // another test shows can take the screen's focus, so a key could
         // leave the field without the field losing it.
         emit morph->winflexEdit(2)->editingFinished();
         if (!morph->check_wfl_on->isChecked())
             QTest::mouseClick(morph->check_wfl_on, Qt::LeftButton);
         QTest::mouseClick(morph->rowButton(2), Qt::LeftButton);
         typeInto(morph->winflexEdit(3), "47.5");
     },
     "Ok", "Cancel"},
    {"Diagonal ribs", "actionDiagonal_ribs", [](MainWindow* w) -> QDialog* { return w->diagDialog(); },
     [](QDialog* d) {
         auto* offset = child<QSpinBox>(d, "offsetBox");
         offset->setValue(offset->value() + 2);
         auto* holes = child<QSpinBox>(d, "n_Box");
         holes->setFocus();
         holes->setValue(holes->value() + 1);
     },
     "OkButton", "CancelButton"},
    {"Straps manager", "actionManage_stripes_2", [](MainWindow* w) -> QDialog* { return w->stripesDialog(); },
     [](QDialog* d) {
         auto* width = child<QSpinBox>(d, "stripewSpinBox");
         width->setFocus();
         width->setValue(width->value() + 5);
     },
     "btnOK", "btnCancel"},
    {"Billow compensation", "actionBillow_compensation", [](MainWindow* w) -> QDialog* { return w->skintDialog(); },
     [](QDialog* d) {
         auto* slider = child<QSlider>(d, "reduct_slider_up_Box");
         dragSlider(slider, slider->value() + 20);
         // The drawing has the focus, as after a click in it.
         static_cast<SkintDialog*>(d)->editor()->setFocus();
     },
     "acceptButton", "cancelButton"},
    {"Line positions", "actionVent_and_lines", [](MainWindow* w) -> QDialog* { return w->midLineDialog(); },
     [](QDialog* d) {
         MidLinEdit* view = static_cast<MidLineDialog*>(d)->view();
         view->setFocus();
         const QPoint at = view->toView(view->rowPoint(4)).toPoint();
         dragInViewport(view, at, at + QPoint(-20, 0));
     },
     "acceptButton", "exitButton"},
    {"Miniribs", "actionReinforcements", [](MainWindow* w) -> QDialog* { return w->miscPortDialog(); },
     [](QDialog* d) {
         auto* slider = child<QSlider>(d, "upSlider");
         slider->setFocus();
         slider->setValue(300);
     },
     "btnOK", "btnCancel"},
    {"Cross ports", "actionCross_ports", [](MainWindow* w) -> QDialog* { return w->crossLabDialog(); },
     [](QDialog* d) {
         auto* edge = child<QSpinBox>(d, "edgeBox");
         edge->setFocus();
         edge->setValue(edge->value() + 3);
     },
     "btnOK", "btnCancel"},
    {"Bridle manager", "actionBridle", [](MainWindow* w) -> QDialog* { return w->bridleDialog(); },
     [](QDialog* d) {
         auto* relax = static_cast<BridleDialog*>(d)->mrlSpinBox;
         relax->setFocus();
         relax->setValue(relax->value() + 0.25);
     },
     "okButton", "cancelButton", false,
     [](QDialog* d) -> const ParaStruct* { return static_cast<BridleDialog*>(d)->editedDesign(); }},
    {"Pilot position", "actionPilot_position", [](MainWindow* w) -> QDialog* { return w->pilotDialog(); },
     [](QDialog* d) { typeInto(static_cast<PilotDialog*>(d)->pilotdisplacementEdit, "33.5"); }, "exitButton",
     ""},
    {"Design", "actionGraphics", [](MainWindow* w) -> QDialog* { return w->designDialog(); },
     [](QDialog* d) {
         auto* billowLine = static_cast<DesignDialog*>(d)->checkBillowLine;
         billowLine->setFocus();
         billowLine->click();
     },
     "exitButton", ""},
    // OK scales the design to save its copy; here the name is not given, so
    // the dialog stays open with the scaled design showing.
    {"Generate scaled model", "actionGenerate_scaled_model",
     [](MainWindow* w) -> QDialog* { return w->scaleDialog(); },
     [](QDialog* d) {
         auto* scale = static_cast<ScaleDialog*>(d);
         typeInto(scale->form()->squareEdit, "20");
         QTest::mousePress(scale->form()->okButton, Qt::LeftButton);
         QTest::mouseRelease(scale->form()->okButton, Qt::LeftButton);
     },
     "", "cancelButton", true},
};

const Editor* editorNamed(const QString& name)
{
    for (const Editor& e : kEditors)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

QAbstractButton* buttonNamed(QDialog* d, const QString& name)
{
    if (auto* box = d->findChild<QDialogButtonBox*>(); box && (name == "Ok" || name == "Cancel"))
        return box->button(name == "Ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    return d->findChild<QPushButton*>(name);
}

using fixedpoint::opened;
using fixedpoint::reopenedAndSaved;

} // namespace

class TestEditorClosing : public QObject
{
    Q_OBJECT

    MainWindowStart desk;
    MainWindow* w = nullptr;
    // The new project as File > New made it.
    std::unique_ptr<ParaStruct> made;

    QString statusText() const
    {
        QStringList texts;
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            texts << l->text();
        return texts.join('|');
    }

    void show(const Editor& e)
    {
        QDialog* d = e.dialog(w);
        if (*e.action)
            w->findChild<QAction*>(e.action)->trigger();
        else
            d->show();
        WAIT_FOR_EXPOSED(d);
    }

    // The design as File > New made it, or with another cell count, drawn
    // by the 3-D view.
    void startOver(int cells = 0)
    {
        *GetDataStruct() = *made;
        Announce_Design_Change(GetDataStruct());
        if (cells)
            QVERIFY(Change_Cell_Count(GetDataStruct(), cells));
        w->openglwidget->grabFramebuffer();
    }

    // Notes in `log` every expensive step the drop of an edit can take, as
    // it runs, with whether the wait cursor stands then: a recompute step
    // (none should run), the design written back told to the views, the
    // 3-D view's lists built, and the 3-D view's frames (the work shown
    // where `shown` says so). Lives as long as the object it returns.
    struct DropSteps {
        DesignChangeWatch told;
        RecomputeTrace traced;
        QList<QMetaObject::Connection> connections;
        explicit DropSteps(std::function<void(const ParaStruct*, DesignChange)> listener)
            : told(std::move(listener))
        {
        }
        ~DropSteps()
        {
            Set_Recompute_Trace(traced);
            for (const QMetaObject::Connection& c : connections)
                QObject::disconnect(c);
        }
    };
    std::unique_ptr<DropSteps> watchDropSteps(WaitCursorLog* log, const ParaStruct* design,
                                              std::function<bool()> shown)
    {
        auto steps = std::make_unique<DropSteps>([log, design](const ParaStruct* changed, DesignChange) {
            if (changed == design)
                log->noteWork("the design written back told to the views");
        });
        steps->traced = Set_Recompute_Trace(
            [log](const char* step) { log->noteWork(QString("the recompute step ") + step); });
        glWidget* view = w->openglwidget;
        steps->connections << connect(view, &glWidget::to_create_lists, this,
                                      [log] { log->noteWork("the 3-D view's lists built"); });
        steps->connections << connect(view, &QOpenGLWidget::frameSwapped, this,
                                      [log, shown] { log->note("the 3-D view's frame", shown()); });
        return steps;
    }

    unsigned long long drawnRevision() const
    {
        w->openglwidget->grabFramebuffer();
        return w->openglwidget->builtFromRevision().value_or(0);
    }

private slots:
    void initTestCase()
    {
        desk.start();
        w = desk.window;
        desk.fileAnswers << desk.projects() + "/closing";
        w->actionNew->trigger();
        QVERIFY(w->isProjectOpen());
        made = std::make_unique<ParaStruct>(*GetDataStruct());
    }

    void cleanupTestCase() { desk.stop(); }

    void everyWayOfClosing_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("cells"); // 0: the new project's 34
        for (const Editor& e : kEditors) {
            QStringList ways = {"Escape", "title bar"};
            if (*e.ok)
                ways.prepend("OK");
            if (*e.cancel)
                ways.prepend("Cancel");
            for (const QString& way : ways)
                QTest::addRow("%s, %s", e.name, qPrintable(way)) << QString(e.name) << way << 0;
        }
        // The wing's own editors on the smallest and the largest wings.
        for (int cells : {8, 120})
            for (const char* editor : {"General data", "Flat shape", "Billow compensation"})
                for (const char* way : {"OK", "Escape"})
                    QTest::addRow("%s, %s, %d cells", editor, way, cells) << QString(editor) << QString(way) << cells;
    }

    void everyWayOfClosing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, way);
        QFETCH(int, cells);
        const Editor& e = *editorNamed(editor);
        startOver(cells);
        ParaStruct* design = GetDataStruct();
        // A project of another cell count is not the one on disk.
        const bool statusKnown = cells == 0;
        const QByteArray record = recordImage(*design);
        const QByteArray file = Project_File_Bytes(*design);
        const QByteArray lines = Spline_File_Bytes(design->designSplines);
        const unsigned long long revision = design->geometryChanged.revision();
        QVERIFY(!file.isEmpty());
        QVERIFY2(!statusKnown || !statusText().contains("modified"), qPrintable(statusText()));

        QDialog* d = e.dialog(w);
        show(e);
        e.edit(d);
        if (QTest::currentTestFailed())
            return;
        // The edit is in the live design while the editor is open (a field
        // still being typed in holds it only in the field); an editor that is
        // not modal holds it in its draft, the live design none of it.
        const ParaStruct* edits = e.draft ? e.draft(d) : design;
        const bool edited = Project_File_Bytes(*edits) != file
                         || Spline_File_Bytes(edits->designSplines) != lines;
        QVERIFY2(edited, "the edit did not reach the design");
        if (e.draft)
            QVERIFY2(Project_File_Bytes(*design) == file, "the live design holds an edit not kept");

        if (way == "OK" || way == "Cancel") {
            QAbstractButton* b = buttonNamed(d, way == "OK" ? e.ok : e.cancel);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (way == "Escape") {
            QWidget* focus = d->focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
        } else {
            // As the window manager closes it.
            d->windowHandle()->close();
        }
        QVERIFY2(!d->isVisible(), "the editor is still open");

        const bool kept = !e.savesACopy && (way == "OK" || !*e.cancel);
        if (!kept) {
            if (Project_File_Bytes(*design) != file) {
                const std::unique_ptr<ParaStruct> found = opened(file);
                QVERIFY(found);
                QFAIL(qPrintable("the design differs from the one the editor found:\n"
                                 + projectfields::differences(*found, *design).join('\n')));
            }
            QVERIFY(Spline_File_Bytes(design->designSplines) == lines);
            QVERIFY2(recordImage(*design) == record, "the design is not as the editor found it");
            QCOMPARE(design->geometryChanged.revision(), revision);
            QVERIFY2(!statusKnown || !statusText().contains("modified"), qPrintable(statusText()));
        } else {
            // What Save writes, opened, recomputed and saved again.
            const QByteArray saved = Checked_Project_File_Bytes(*design, nullptr);
            QVERIFY(!saved.isEmpty());
            QVERIFY2(saved != file || Spline_File_Bytes(design->designSplines) != lines, "the edit was not kept");
            const QByteArray again = reopenedAndSaved(saved);
            if (again != saved) {
                const std::unique_ptr<ParaStruct> before = opened(saved), after = opened(again);
                QVERIFY(before && after);
                QFAIL(qPrintable("stale when saved:\n" + projectfields::differences(*before, *after).join('\n')));
            }
            QVERIFY(design->geometryChanged.revision() != revision);
            QVERIFY2(!statusKnown || statusText().contains("modified"), qPrintable(statusText()));
        }
        // The 3-D view draws the design as it now is.
        QCOMPARE(drawnRevision(), design->geometryChanged.revision());
    }

    // A close that writes back a design the editor changed while open (a
    // cell count accepted, a billow compensation, a scaled preview) gives
    // the 3-D view the design it drew before to build again, as long a wait
    // on a large wing as the edit's own: the wait cursor stands from the
    // click or the key until the view has drawn it, as after OK.
    void droppedEditWaitsUntilDrawn_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("way");
        for (const char* way : {"Cancel", "Escape", "title bar"})
            QTest::addRow("General data, cell count accepted, span typed, %s", way)
                << QString("General data") << QString(way);
        for (const char* way : {"Cancel", "Escape"})
            QTest::addRow("Billow compensation, %s", way) << QString("Billow compensation") << QString(way);
        QTest::newRow("Generate scaled model, Cancel") << QString("Generate scaled model") << QString("Cancel");
    }
    void droppedEditWaitsUntilDrawn()
    {
        QFETCH(QString, editor);
        QFETCH(QString, way);
        startOver();
        ParaStruct* design = GetDataStruct();
        const unsigned long long found = design->geometryChanged.revision();
        ProgramWaits user;
        user.answerQuestions(true);
        const Editor& e = *editorNamed(editor);
        QDialog* d = e.dialog(w);
        show(e);
        if (editor == "General data") {
            d->findChild<QSpinBox*>("cellsspinBox")->setValue(30);
            QTest::mouseClick(d->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
        }
        e.edit(d);
        // The edit's own wait is over, and the view shows the edit.
        WAIT_FOR_STATE(!Wait_Cursor_Shown());
        QVERIFY2(drawnRevision() != found, "the editor applied nothing while open");

        glWidget* view = w->openglwidget;
        WaitCursorLog log;
        auto steps = watchDropSteps(&log, design, [&] { return view->builtFromRevision().value_or(0) == found; });
        log.start();
        if (way == "Cancel") {
            QTest::mouseClick(buttonNamed(d, e.cancel), Qt::LeftButton);
        } else if (way == "Escape") {
            QWidget* focus = d->focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
        } else {
            d->windowHandle()->close();
        }
        QVERIFY(!d->isVisible());
        WAIT_FOR_STATE(log.done() && !Wait_Cursor_Shown());
        log.stop();
        steps.reset();
        QCOMPARE(design->geometryChanged.revision(), found);
        QVERIFY2(log.fault().isEmpty(), qPrintable(log.fault()));
        // The view built the design written back: the wait covered that.
        QVERIFY2(std::any_of(log.seen.begin(), log.seen.end(),
                             [](const WaitCursorLog::Seen& s) { return s.what == "the 3-D view's lists built"; }),
                 "the 3-D view built nothing");
        QVERIFY(std::none_of(log.seen.begin(), log.seen.end(),
                             [](const WaitCursorLog::Seen& s) { return s.what.startsWith("the recompute step"); }));
    }

    // On the largest wing a close that drops only what was typed (the span
    // typed key by key in General data, nothing applied while open) has the
    // views draw the design as it was again, a wait as long as an edit's:
    // signed from the key or the click until the 3-D view has drawn it.
    void droppedTypingWaitsUntilDrawn_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Cancel", "Escape", "title bar"})
            QTest::newRow(way) << QString(way);
    }
    void droppedTypingWaitsUntilDrawn()
    {
        QFETCH(QString, way);
        startOver(120);
        ParaStruct* design = GetDataStruct();
        const QByteArray file = Project_File_Bytes(*design);
        const unsigned long long found = design->geometryChanged.revision();
        ProgramWaits user;
        user.answerQuestions(true);
        const Editor& e = *editorNamed("General data");
        auto* d = static_cast<DataDialog*>(e.dialog(w));
        show(e);
        QTableWidget* table = d->tableWidget;
        table->setFocus();
        table->setCurrentCell(0, 1);
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* cell = table->findChild<QLineEdit*>();
        QVERIFY(cell);
        typeKeyByKeyTurning(cell, "9.0");
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(design->span, 9.0);
        QCOMPARE(design->geometryChanged.revision(), found);
        WAIT_FOR_STATE(!Wait_Cursor_Shown());

        WaitCursorLog log;
        auto steps = watchDropSteps(&log, design, [] { return true; });
        log.start();
        if (way == "Cancel") {
            QTest::mouseClick(buttonNamed(d, e.cancel), Qt::LeftButton);
        } else if (way == "Escape") {
            QWidget* focus = d->focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
        } else {
            d->windowHandle()->close();
        }
        QVERIFY(!d->isVisible());
        WAIT_FOR_STATE(log.done() && !Wait_Cursor_Shown());
        log.stop();
        steps.reset();
        QVERIFY(Project_File_Bytes(*design) == file);
        QCOMPARE(design->geometryChanged.revision(), found);
        QVERIFY2(log.fault().isEmpty(), qPrintable(log.fault()));
        // Told to the views under the wait; nothing recomputed.
        QVERIFY(std::any_of(log.seen.begin(), log.seen.end(), [](const WaitCursorLog::Seen& s) {
            return s.what == "the design written back told to the views";
        }));
        QVERIFY(std::none_of(log.seen.begin(), log.seen.end(),
                             [](const WaitCursorLog::Seen& s) { return s.what.startsWith("the recompute step"); }));
    }

    // What is typed in a field and not taken in yet (no Return, no Tab) goes
    // with the edit when the editor is closed without keeping it: Escape, a
    // click on Cancel and the title bar's close leave the design as it was,
    // take nothing typed in, ask or tell nothing about it and compute nothing
    // for it; the views' drawing the design again is signed from the key or
    // the click. Shown again, the editor shows the design's values, none of
    // the text typed. Typed key by key into the field that has the keyboard
    // focus, with the event loop turning between keys; on the largest wing
    // where the editor draws the wing.
    void droppedPendingTyping_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("cells");
        struct Case {
            const char* editor;
            const char* typed;
            int cells;
        };
        // The span in the table of General data; a seam allowance; a row's
        // winflex percentage; a riser's load share, a text the field refuses
        // when it takes it in (in the bridle manager, which is not modal).
        const Case cases[] = {{"General data", "9.0", 120},
                              {"Seam allowances", "17", 0},
                              {"Lines morphing", "47.5", 0},
                              {"Bridle manager", "0.7x", 0}};
        for (const Case& c : cases)
            for (const char* way : {"Escape", "Cancel", "title bar"})
                QTest::addRow("%s, %s", c.editor, way) << c.editor << c.typed << way << c.cells;
    }
    void droppedPendingTyping()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(int, cells);
        startOver(cells);
        ParaStruct* design = GetDataStruct();
        const QByteArray file = Project_File_Bytes(*design);
        const QByteArray lines = Spline_File_Bytes(design->designSplines);
        const unsigned long long found = design->geometryChanged.revision();
        ProgramWaits user;
        const Editor& e = *editorNamed(editor);
        QDialog* d = e.dialog(w);
        show(e);
        // The user's keys reach the editor's window: it is the active one
        // (on a busy machine the window system may hand the activation
        // back to the main window late, so it is asked for again before
        // each step the user takes).
        const auto activeEditor = [d] {
            statewait::waitUntil(
                [d] {
                    if (!d->isActiveWindow())
                        d->activateWindow();
                    return d->isActiveWindow();
                },
                "the editor active", __FILE__, __LINE__);
        };
        activeEditor();
        const auto shownTexts = [d] {
            QStringList texts;
            for (QLineEdit* f : d->findChildren<QLineEdit*>())
                if (f->isVisible())
                    texts << f->objectName() + "=" + f->text();
            if (auto* table = d->findChild<QTableWidget*>())
                for (int row = 0; row < table->rowCount(); ++row)
                    texts << table->item(row, 1)->text();
            return texts;
        };
        const QStringList before = shownTexts();

        // The field takes the focus as a click in it gives it; a table's
        // cell opens at the first key.
        QWidget* field = nullptr;
        if (auto* table = d->findChild<QTableWidget*>()) {
            table->setFocus(Qt::MouseFocusReason);
            table->setCurrentCell(0, 1);
            field = table;
        } else if (editor == "Lines morphing") {
            field = static_cast<LineMorphDialog*>(d)->winflexEdit(2);
        } else {
            field = static_cast<BridleDialog*>(d)->pL1Edit;
        }
        field->setFocus(Qt::MouseFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        for (const QChar c : typed) {
            activeEditor();
            QTest::keyClick(d->focusWidget(), c.toLatin1());
            QCoreApplication::processEvents();
        }
        auto* typing = qobject_cast<QLineEdit*>(d->focusWidget());
        QVERIFY2(typing && typing->text() == typed, "the text is not being typed in a field");
        QVERIFY(Project_File_Bytes(*design) == file);
        WAIT_FOR_STATE(!Wait_Cursor_Shown());

        WaitCursorLog log;
        auto steps = watchDropSteps(&log, design, [] { return true; });
        // A field takes its text in as its editing finishes; a table's cell
        // as the table stores it (the cell's own Escape ends the editing of
        // its field, dropping the text).
        if (auto* table = d->findChild<QTableWidget*>())
            connect(table, &QTableWidget::cellChanged, &log, [&log] { log.noteWork("the typed cell stored"); });
        else
            connect(typing, &QLineEdit::editingFinished, &log, [&log] { log.noteWork("the typed text taken in"); });
        activeEditor();
        log.start();
        if (way == "Escape") {
            // In a table's cell the first Escape drops the cell's typing, as
            // in every table; the next one reaches the dialog.
            for (int key = 0; key < 2 && d->isVisible(); ++key) {
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        } else if (way == "Cancel") {
            QTest::mouseClick(buttonNamed(d, e.cancel), Qt::LeftButton);
        } else {
            d->windowHandle()->close();
        }
        QVERIFY2(!d->isVisible(), "the editor is still open");
        // A modal editor writes the design back, and the views draw it
        // again; the draft of one that is not modal goes, the live design
        // untouched, and no view has anything to draw anew.
        const bool drawnAgain = !e.draft;
        WAIT_FOR_STATE((log.done() || !drawnAgain) && !Wait_Cursor_Shown());
        log.stop();
        steps.reset();

        QStringList taken;
        for (const WaitCursorLog::Seen& s : log.seen)
            if (s.what.startsWith("the typed") || s.what.startsWith("the recompute step"))
                taken << s.what + (s.waiting ? " (under the wait cursor)" : " (under the arrow)");
        QVERIFY2(taken.isEmpty(), qPrintable("dropped typing: " + taken.join(", ")));
        QStringList told;
        for (const AskedEntry& a : user.asked)
            told << a.title + ": " + a.text;
        QVERIFY2(told.isEmpty(), qPrintable("told: " + told.join(", ")));
        QVERIFY(Project_File_Bytes(*design) == file);
        QVERIFY(Spline_File_Bytes(design->designSplines) == lines);
        QCOMPARE(design->geometryChanged.revision(), found);
        if (drawnAgain)
            QVERIFY2(log.fault().isEmpty(), qPrintable(log.fault()));
        else
            QVERIFY(std::none_of(log.seen.begin(), log.seen.end(), [](const WaitCursorLog::Seen& s) { return s.work; }));

        // Shown again: the values of the design, the typing gone.
        show(e);
        const QStringList again = shownTexts();
        d->close();
        QVERIFY(!d->isVisible());
        QCOMPARE(again, before);
        QVERIFY(Project_File_Bytes(*design) == file);
    }

    // The bridle manager is not modal: left open with an edit when another
    // project is made, it ends first as its close button ends it, and
    // nothing of the project left reaches the new one.
    void editorLeftOpenEndsWithTheProject()
    {
        startOver();
        const Editor& e = *editorNamed("Bridle manager");
        QDialog* d = e.dialog(w);
        show(e);
        e.edit(d);
        desk.fileAnswers << desk.projects() + "/next";
        w->actionNew->trigger();
        const bool closed = !d->isVisible();
        const QString current = w->currentFileName();
        // The new project in the window is the one New wrote.
        QFile file(desk.projects() + "/next.prg");
        const bool read = file.open(QIODevice::ReadOnly);
        const std::unique_ptr<ParaStruct> written = opened(file.readAll());
        if (written)
            written->projectName = GetDataStruct()->projectName;
        const bool same = written && Project_File_Bytes(*written) == Project_File_Bytes(*GetDataStruct());
        const QString status = statusText();
        // Back to the project the other tests use.
        desk.fileAnswers << desk.projects() + "/closing.prg";
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), desk.projects() + "/closing.prg");
        made = std::make_unique<ParaStruct>(*GetDataStruct());

        QVERIFY(closed);
        QCOMPARE(current, desk.projects() + "/next.prg");
        QVERIFY(read && same);
        QVERIFY2(!status.contains("modified"), qPrintable(status));
    }

    // A typed value is stored as typed, and what the table rounds to show a
    // value stays in the table: a span of 12.3456 is 12.3456 after the
    // editor was shown and closed, whichever way, and after an edit of
    // another row.
    void generalDataStoresOnlyWhatIsTyped_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("otherRow");
        for (const char* way : {"OK", "Cancel", "Escape", "title bar"})
            QTest::addRow("%s", way) << QString(way) << false;
        QTest::addRow("OK after an edit of the hang height") << "OK" << true;
    }
    void generalDataStoresOnlyWhatIsTyped()
    {
        QFETCH(QString, way);
        QFETCH(bool, otherRow);
        startOver();
        ParaStruct* design = GetDataStruct();
        design->span = 12.3456;
        Apply_Edit(design, DesignEdit::Wing);
        DataDialog* d = w->dataDialog();
        show(*editorNamed("General data"));
        QCOMPARE(d->tableWidget->item(0, 1)->text(), QString("12.35"));
        QCOMPARE(design->span, 12.3456);
        if (otherRow)
            d->tableWidget->item(1, 1)->setText("7.125");
        if (way == "OK")
            QTest::mouseClick(d->okButton, Qt::LeftButton);
        else if (way == "Cancel")
            QTest::mouseClick(d->cancelButton, Qt::LeftButton);
        else if (way == "Escape")
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->windowHandle()->close();
        QVERIFY(!d->isVisible());
        QCOMPARE(design->span, 12.3456);
        if (otherRow)
            QCOMPARE(design->hangHeight, 7.125);
    }

    // Escape reaches the dialog from every widget of it that takes the
    // keyboard focus: no drawing or field keeps it to itself.
    void escapeReachesTheDialog_data()
    {
        QTest::addColumn<QString>("editor");
        for (const Editor& e : kEditors)
            QTest::newRow(e.name) << QString(e.name);
    }
    void escapeReachesTheDialog()
    {
        QFETCH(QString, editor);
        startOver();
        const Editor& e = *editorNamed(editor);
        QDialog* d = e.dialog(w);
        show(e);
        struct EscapeSeen : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* ev) override
            {
                if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
                    ++count;
                    return true; // the dialog stays open for the next widget
                }
                return false;
            }
        } seen;
        d->installEventFilter(&seen);
        QStringList kept;
        for (QWidget* c : d->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(d) || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy())
                continue;
            const int before = seen.count;
            QTest::keyClick(c, Qt::Key_Escape);
            if (seen.count == before)
                kept << QString("%1 (%2)").arg(c->objectName(), c->metaObject()->className());
        }
        d->removeEventFilter(&seen);
        d->close();
        QVERIFY2(kept.isEmpty(), qPrintable("Escape kept by " + kept.join(", ")));
    }
};

QTEST_MAIN(TestEditorClosing)
#include "tst_editorclosing_gui.moc"
