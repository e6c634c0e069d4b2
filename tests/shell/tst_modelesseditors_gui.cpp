// Two editors at once. The bridle manager and the CFD analysis are not
// modal: while one of them is open the main window's menus work, and another
// editor keeps or drops an edit, the project is saved. Each editor owns its
// own edit: the one left open holds an edit of its own that no writer sees
// until it is kept, it drops nothing another editor kept, and when the wing
// changes under it, its OK brings back nothing another edit removed. Driven
// through the main window on a new project of 34 cells; after every row the
// project is saved, and the file must hold exactly the edits that were kept
// (each one's value is there or not) and be a fixed point of
// open-recompute-save. The status line tells whether there is work not
// saved: an edit kept and not saved, or one that closing its editor will
// keep (the CFD analysis keeps its edit however it is closed; the bridle
// manager's is dropped unless OK keeps it).

#include <QTest>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "aero/ui/wpolar.h"
#include "airfoils/ui/importairfoildialog.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "lines/ui/bridledialog.h"
#include "shape/ui/datadialog.h"
#include "shape/ui/frontviewdialog.h"
#include "shell/glwidget.h"
#include "tests/common/projectfields.h"
#include "tests/common/viewdrag.h"
#include "tests/shell/fixedpoint.h"
#include "tests/shell/mainwindowstart.h"

namespace {

const QString kBridle = QStringLiteral("Bridle manager");
const QString kCfd = QStringLiteral("CFD analysis");

// The edits the rows make, each with the value it leaves in the design.
constexpr double kShare = 0.3;      // L1's load share typed in the bridle manager
constexpr double kTwist = 5.5;      // the twist typed in the CFD analysis
constexpr double kSpan = 9.0;       // General data
constexpr double kPilotShift = 33.5; // Pilot position
constexpr int kFewerCells = 30;     // General data's cell count

void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    // The focus moved on (Tab): said by the field itself, as the display is
    // shared with other tests.
    emit field->editingFinished();
}

int linesOf(const ParaStruct& d)
{
    int lines = 0;
    for (const BridleGroup& g : d.bridle.groups)
        lines += g.lineCount;
    return lines;
}

} // namespace

class TestModelessEditors : public QObject
{
    Q_OBJECT

    MainWindowStart desk;
    MainWindow* w = nullptr;
    QString project;
    // The new project as File > New made it, and its file.
    std::unique_ptr<ParaStruct> made;
    QByteArray madeFile;

    QString statusText() const
    {
        QStringList texts;
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            texts << l->text();
        return texts.join('|');
    }

    QByteArray fileOnDisk() const
    {
        QFile f(project);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // File > Save, and what it wrote.
    QByteArray save()
    {
        w->actionSave->trigger();
        return fileOnDisk();
    }

    // The project as New made it, saved: nothing to save.
    void startOver()
    {
        *GetDataStruct() = *made;
        Announce_Design_Change(GetDataStruct());
        QVERIFY(save() == madeFile);
    }

    QDialog* modeless(const QString& name) const
    {
        return name == kBridle ? static_cast<QDialog*>(w->bridleDialog()) : w->apameDialog();
    }

    const ParaStruct* draftOf(const QString& name) const
    {
        return name == kBridle ? w->bridleDialog()->editedDesign() : w->apameDialog()->editedDesign();
    }

    void trigger(const char* action)
    {
        QAction* a = w->findChild<QAction*>(action);
        QVERIFY2(a, action);
        a->trigger();
    }

    // Opens a modeless editor and, with `own`, makes its edit.
    void openModeless(const QString& name, bool own)
    {
        trigger(name == kBridle ? "actionBridle" : "actionCFD_analysis");
        QDialog* d = modeless(name);
        WAIT_FOR_EXPOSED(d);
        if (!own)
            return;
        if (name == kBridle)
            typeInto(w->bridleDialog()->pL1Edit, QString::number(kShare));
        else
            typeInto(w->apameDialog()->maxtwistangleEdit, QString::number(kTwist));
    }

    // Closes a modeless editor: "OK" (the CFD analysis's Exit), "Cancel",
    // "Escape" or "title bar".
    void closeModeless(const QString& name, const QString& way)
    {
        QDialog* d = modeless(name);
        if (way == "OK") {
            if (name == kBridle)
                QTest::mouseClick(w->bridleDialog()->okButton, Qt::LeftButton);
            else
                QTest::mouseClick(w->apameDialog()->exitButton, Qt::LeftButton);
        } else if (way == "Cancel") {
            QTest::mouseClick(w->bridleDialog()->cancelButton, Qt::LeftButton);
        } else if (way == "Escape") {
            QWidget* focus = d->focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
        } else {
            d->windowHandle()->close();
        }
        QVERIFY2(!d->isVisible(), qPrintable(name + " is still open"));
    }

    // The second editor's edit, kept or dropped.
    void editWith(const QString& second, bool keep)
    {
        if (second == kBridle || second == kCfd) {
            openModeless(second, true);
            closeModeless(second, keep ? "OK" : "Cancel");
        } else if (second == "General data" || second == "Cell count") {
            trigger("actionGeneral_data");
            DataDialog* d = w->dataDialog();
            WAIT_FOR_EXPOSED(d);
            if (second == "General data") {
                d->tableWidget->setFocus();
                d->tableWidget->item(0, 1)->setText(QString::number(kSpan, 'f', 1));
            } else {
                d->findChild<QSpinBox*>("cellsspinBox")->setValue(kFewerCells);
                QTest::mouseClick(d->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
            }
            QTest::mouseClick(keep ? d->okButton : d->cancelButton, Qt::LeftButton);
        } else if (second == "Airfoils") {
            trigger("actionAirfoils");
            ImportAirFoilDialog* d = w->importAirFoilDialog();
            WAIT_FOR_EXPOSED(d);
            auto* rib = d->findChild<QSpinBox*>("transrib1_spinBox");
            rib->setFocus();
            rib->setValue(rib->value() + 2);
            QTest::mouseClick(d->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        } else if (second == "Pilot position") {
            trigger("actionPilot_position");
            PilotDialog* d = w->pilotDialog();
            WAIT_FOR_EXPOSED(d);
            typeInto(d->pilotdisplacementEdit, QString::number(kPilotShift));
            QTest::mouseClick(d->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
        } else if (second == "Base line") {
            trigger("actionBase_line");
            FrontViewDialog* d = w->frontViewDialog();
            WAIT_FOR_EXPOSED(d);
            FaceWidget* face = d->faceWidget();
            face->setFocus();
            const QPoint at = face->mapFromScene(face->node(1)->scenePos());
            dragInViewport(face->viewport(), at, at + QPoint(25, 30));
            QTest::mouseClick(d->findChild<QPushButton*>(keep ? "acceptButton" : "cancelButton"), Qt::LeftButton);
        } else {
            QFAIL(qPrintable("no editor " + second));
        }
    }

    // Whether `file` holds the edit of `editor`; empty when it cannot tell.
    bool holds(const ParaStruct& d, const QString& editor) const
    {
        if (editor == kBridle)
            return d.lineGroupShares[0] == kShare;
        if (editor == kCfd)
            return d.maxTwistAngle == kTwist;
        if (editor == "General data")
            return d.span == kSpan;
        if (editor == "Cell count")
            return d.cells == kFewerCells && linesOf(d) == 0;
        if (editor == "Airfoils")
            return d.transitionRib1 == made->transitionRib1 + 2;
        if (editor == "Pilot position")
            return d.pilotShiftPercent == kPilotShift;
        if (editor == "Base line")
            return !std::equal(std::begin(d.frontControlPoints), std::end(d.frontControlPoints),
                               std::begin(made->frontControlPoints));
        return false;
    }

    // The saved file holds each edit exactly when it was kept, and is a
    // fixed point of open-recompute-save.
    void checkFile(const QByteArray& file, const QMap<QString, bool>& kept)
    {
        std::unique_ptr<ParaStruct> read = fixedpoint::opened(file);
        QVERIFY(read);
        for (auto k = kept.begin(); k != kept.end(); ++k)
            QVERIFY2(holds(*read, k.key()) == k.value(),
                     qPrintable(QString("%1's edit is %2 the file").arg(k.key(), k.value() ? "not in" : "in")));
        const QByteArray again = fixedpoint::reopenedAndSaved(file);
        if (again != file) {
            const std::unique_ptr<ParaStruct> after = fixedpoint::opened(again);
            QVERIFY(after);
            QFAIL(qPrintable("stale when saved:\n" + projectfields::differences(*read, *after).join('\n')));
        }
    }

    void checkStatus(bool modified)
    {
        QVERIFY2(statusText().contains("modified") == modified, qPrintable(statusText()));
    }

private slots:
    void initTestCase()
    {
        desk.start();
        w = desk.window;
        project = desk.projects() + "/twoeditors.prg";
        desk.fileAnswers << project;
        w->actionNew->trigger();
        QVERIFY(w->isProjectOpen());
        made = std::make_unique<ParaStruct>(*GetDataStruct());
        // As Save writes it (with the project's own name in it).
        madeFile = save();
        QVERIFY(!madeFile.isEmpty());
        QCOMPARE(made->cells, 34);
        QVERIFY(linesOf(*made) > 0);
        for (const QString& editor : {kBridle, kCfd, QString("General data"), QString("Cell count"),
                                      QString("Airfoils"), QString("Pilot position"), QString("Base line")})
            QVERIFY2(!holds(*made, editor), qPrintable(editor));
    }

    void cleanupTestCase() { desk.stop(); }

    void twoEditors_data()
    {
        QTest::addColumn<QString>("first");  // the modeless editor left open
        QTest::addColumn<bool>("own");       // it makes an edit of its own
        QTest::addColumn<QString>("second"); // then another editor ("" none)
        QTest::addColumn<bool>("kept");      // which keeps or drops its edit
        QTest::addColumn<bool>("saved");     // File > Save before the first closes
        QTest::addColumn<QString>("way");    // how the first is closed
        struct Second {
            const char* name;
            bool kept;
        };
        const Second seconds[] = {{"General data", true}, {"General data", false}, {"Airfoils", true},
                                  {"Pilot position", true}, {"Base line", true}, {"Base line", false}};
        for (const QString& first : {kBridle, kCfd}) {
            const QString other = first == kBridle ? kCfd : kBridle;
            const QStringList ways = first == kBridle ? QStringList{"OK", "Cancel", "Escape", "title bar"}
                                                      : QStringList{"OK", "Escape", "title bar"};
            QList<Second> all(std::begin(seconds), std::end(seconds));
            all << Second{first == kBridle ? "CFD analysis" : "Bridle manager", true};
            if (first == kCfd)
                all << Second{"Bridle manager", false};
            for (const Second& s : all)
                for (const QString& way : ways) {
                    // Escape and the title bar end a session as Cancel (or
                    // the CFD analysis's Exit) does: tried after the edits
                    // the issue shows first.
                    if ((way == "Escape" || way == "title bar") && QString(s.name) != "General data"
                        && QString(s.name) != "Pilot position")
                        continue;
                    QTest::addRow("%s, %s %s, %s", qPrintable(first), s.name, s.kept ? "kept" : "dropped",
                                  qPrintable(way))
                        << first << true << QString(s.name) << s.kept << false << way;
                }
            for (const QString& way : {QString("OK"), ways.at(1)}) {
                QTest::addRow("%s, General data kept, saved, %s", qPrintable(first), qPrintable(way))
                    << first << true << "General data" << true << true << way;
                QTest::addRow("%s, its edit pending saved, %s", qPrintable(first), qPrintable(way))
                    << first << true << "" << false << true << way;
            }
            // Another editor's edit is not the first's own: closing it
            // commits nothing.
            QTest::addRow("%s untouched, General data kept", qPrintable(first))
                << first << false << "General data" << true << false << "OK";
        }
        // A cell count under the bridle manager erases the line groups; its
        // OK brings none back.
        for (bool own : {false, true})
            for (const char* way : {"OK", "Cancel"})
                QTest::addRow("%s, cell count, %s, %s", qPrintable(kBridle), own ? "share typed" : "untouched", way)
                    << kBridle << own << "Cell count" << true << false << QString(way);
    }

    void twoEditors()
    {
        QFETCH(QString, first);
        QFETCH(bool, own);
        QFETCH(QString, second);
        QFETCH(bool, kept);
        QFETCH(bool, saved);
        QFETCH(QString, way);
        startOver();
        ParaStruct* design = GetDataStruct();
        checkStatus(false);

        // Unsaved work while the first is open: what its close will keep.
        const bool toKeep = own && first == kCfd;
        openModeless(first, own);
        if (QTest::currentTestFailed())
            return;
        // The first's edit is its own: the live design holds none of it.
        QVERIFY(Project_File_Bytes(*design) == madeFile);
        QCOMPARE(holds(*draftOf(first), first), own);
        checkStatus(toKeep);

        if (!second.isEmpty()) {
            editWith(second, kept);
            if (QTest::currentTestFailed())
                return;
            // The draft follows what was kept, the first's edit still in it.
            QCOMPARE(holds(*draftOf(first), second), kept);
            QCOMPARE(holds(*draftOf(first), first), own);
            QCOMPARE(holds(*design, first), false);
            checkStatus(kept || toKeep);
        }
        QMap<QString, bool> inFile;
        if (!second.isEmpty())
            inFile[second] = kept;
        inFile[first] = false;
        if (saved) {
            const QByteArray file = save();
            checkFile(file, inFile);
            if (second.isEmpty())
                QVERIFY2(file == madeFile, "a pending edit was saved");
            checkStatus(toKeep);
        }

        const unsigned long long revision = design->geometryChanged.revision();
        QStringList steps;
        const RecomputeTrace trace = Set_Recompute_Trace([&steps](const char* step) { steps << step; });
        closeModeless(first, way);
        Set_Recompute_Trace(trace);
        // The CFD analysis keeps its edit however it is closed.
        const bool firstKept = own && (first == kCfd || way == "OK");
        inFile[first] = firstKept;
        // (The bridle manager's OK on a wing whose groups were erased gives
        // them the frame nodes of the new wing.)
        if (!firstKept && !(second == "Cell count" && way == "OK")) {
            QCOMPARE(design->geometryChanged.revision(), revision);
            QVERIFY2(steps.isEmpty(), qPrintable(steps.join(' ')));
        }
        QCOMPARE(holds(*design, first), firstKept);
        checkStatus(firstKept || (kept && !saved));
        checkFile(save(), inFile);
        // The 3-D view draws the design as it now is.
        w->openglwidget->grabFramebuffer();
        QCOMPARE(w->openglwidget->builtFromRevision().value_or(0), design->geometryChanged.revision());
    }

    // The polar window's constants are the CFD analysis's own, set in its
    // draft: kept when it closes, with what General data kept meanwhile,
    // and never before.
    void polarConstantsAreTheAnalysisOwn()
    {
        startOver();
        openModeless(kCfd, false);
        QMetaObject::invokeMethod(w->apameDialog(), "on_polarButton_pressed");
        QPointer<WPolar> polar = w->apameDialog()->polarWindow();
        QVERIFY(polar);
        WAIT_FOR_EXPOSED(polar.data());
        typeInto(polar->oswaldEdit, "1.3");
        typeInto(polar->pilotshiftprocEdit, "30");
        QTest::mouseClick(polar->exitButton, Qt::LeftButton);
        WAIT_FOR_STATE(!polar);
        desk.user.asked.clear();
        checkStatus(true);
        // Saved while the analysis is open: without them, and still work
        // not saved.
        QVERIFY(save() == madeFile);
        checkStatus(true);
        editWith("General data", true);
        QCOMPARE(w->apameDialog()->editedDesign()->span, kSpan);
        closeModeless(kCfd, "OK");
        const QByteArray file = save();
        checkFile(file, {{"General data", true}});
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(file);
        QVERIFY(read);
        QCOMPARE(read->oswaldFactor, 1.3);
        QCOMPARE(read->pilotShiftPercent, 30.0);
        checkStatus(false);
    }

    // Leaving the project (here for a new one; Open and Quit ask the same)
    // closes an editor left open as its close button does: the bridle
    // manager's pending edit is dropped and is no unsaved work, the CFD
    // analysis's is kept and is. The status line said so before: the
    // question comes exactly when it said "modified".
    void leavingWithAnEditPending_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("keptElsewhere");
        QTest::addColumn<bool>("asked");
        for (const QString& first : {kBridle, kCfd})
            for (bool own : {false, true})
                for (bool keptElsewhere : {false, true})
                    QTest::addRow("%s, %s, %s", qPrintable(first), own ? "an edit of its own" : "untouched",
                                  keptElsewhere ? "an edit kept elsewhere" : "nothing kept")
                        << first << own << keptElsewhere << (keptElsewhere || (own && first == kCfd));
    }
    void leavingWithAnEditPending()
    {
        QFETCH(QString, first);
        QFETCH(bool, own);
        QFETCH(bool, keptElsewhere);
        QFETCH(bool, asked);
        startOver();
        openModeless(first, own);
        if (keptElsewhere)
            editWith("General data", true);
        checkStatus(asked);
        desk.user.asked.clear();
        desk.fileAnswers << desk.projects() + "/left";
        w->actionNew->trigger();
        bool question = false;
        for (const auto& a : desk.user.asked)
            question = question || a.kind == "saveChanges";
        QVERIFY(!modeless(first)->isVisible());
        QCOMPARE(question, asked);
        // Back to the project the other rows use.
        desk.fileAnswers << project;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), project);
    }
};

QTEST_MAIN(TestModelessEditors)
#include "tst_modelesseditors_gui.moc"
