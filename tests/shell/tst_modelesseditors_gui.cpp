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
// saved: an edit kept and not saved, and an edit pending in either editor,
// which leaving the project asks about before anything closes. A value both
// a modeless editor and another editor change: the value kept last stands,
// and the modeless editor shows it and says which of its values it
// replaced. The windows the editors open end with them (the program ended
// by a signal with any of them open: tst_terminated_gui).

#include <QTest>
#include <QAction>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QOpenGLWidget>
#include <QWindow>

#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>

#include <sys/stat.h>
#include <functional>
#include <memory>
#include <utility>

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "aero/ui/wpolar.h"
#include "airfoils/ui/importairfoildialog.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/filesave.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "lines/ui/bridledialog.h"
#include "shape/ui/datadialog.h"
#include "shape/ui/frontviewdialog.h"
#include "shape/ui/skintdialog.h"
#include "shell/scaledialog.h"
#include "shell/glwidget.h"
#include "lines/ui/brwidget.h"
#include "lines/ui/graphixwidget.h"
#include "lines/ui/ropeswidget.h"
#include "widgets/draftsession.h"
#include "widgets/widgetinteraction.h"
#include "ui_scaledialog.h"
#include "tests/common/projectfields.h"
#include "tests/common/typednumbers.h"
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

// General data's rows of the values the CFD analysis sets too.
constexpr int kAlignmentRow = 3;
constexpr int kTwistRow = 4;
constexpr int kWeightRow = 5;
constexpr int kTowForceRow = 6;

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
    QString otherProject; // one more, for Open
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
                typeKeyByKeyTurning(d->findChild<QSpinBox*>("cellsspinBox"), QString::number(kFewerCells));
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

    // The status line: whether the project holds changes not saved, and
    // which editor holds an edit pending.
    void checkStatus(bool modified, const QString& pendingIn = QString())
    {
        const QString status = statusText();
        QVERIFY2(status.contains("modified") == modified, qPrintable(status));
        for (const QString& editor : {kBridle, kCfd})
            QVERIFY2(status.contains("edit pending in the " + editor) == (editor == pendingIn), qPrintable(status));
    }

    // The bridle manager: the group of `selection` (2..5 L1..L4) cleared on
    // its page, the question answered OK.
    void clearGroup(int selection)
    {
        BridleDialog* b = w->bridleDialog();
        b->tabWidget->setCurrentIndex(1);
        QRadioButton* radios[] = {b->radioL1, b->radioL2, b->radioL3, b->radioL4};
        QTest::mouseClick(radios[selection - 2], Qt::LeftButton);
        QCOMPARE(b->selection(), selection);
        QTest::mouseClick(b->clearbridleButton, Qt::LeftButton);
    }

    // The lines of notices that name no difference: a value "now" what it
    // "was here", in the same words.
    static QStringList sameWords(const QString& told)
    {
        static const QRegularExpression same(QStringLiteral("^(.*): now (.*) \\(was \\2 here\\)$"));
        QStringList lines;
        for (const QString& line : told.split('\n'))
            if (same.match(line).hasMatch())
                lines << line;
        return lines;
    }

    // General data: the value of `row` typed, OK.
    void keepGeneralData(int row, const QString& text)
    {
        trigger("actionGeneral_data");
        DataDialog* d = w->dataDialog();
        WAIT_FOR_EXPOSED(d);
        d->tableWidget->setFocus();
        d->tableWidget->item(row, 1)->setText(text);
        QTest::mouseClick(d->okButton, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    }

    // General data: the value of `row` typed key by key in its cell, as a
    // user types (Return ends the typing), OK.
    void keepGeneralDataTyped(int row, const QString& text)
    {
        trigger("actionGeneral_data");
        DataDialog* d = w->dataDialog();
        WAIT_FOR_EXPOSED(d);
        QTableWidget* table = d->tableWidget;
        table->setFocus();
        table->setCurrentCell(row, 1);
        table->editItem(table->item(row, 1));
        QLineEdit* cell = nullptr;
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                cell = editor;
        QVERIFY2(cell, "no field to type in");
        typeKeyByKeyTurning(cell, text);
        // The table takes the cell's text once the key is handled, as the
        // event loop turns.
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!cell->isVisible());
        QTest::mouseClick(d->okButton, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    }

    // Types into a field key by key, the event loop turning, and leaves it
    // as the focus moving on does.
    void typeLeaving(QLineEdit* field, const QString& text)
    {
        typeKeyByKeyTurning(field, text);
        emit field->editingFinished();
    }

    // Pilot position: the displacement typed, Exit.
    void keepPilotPosition(const QString& text)
    {
        trigger("actionPilot_position");
        PilotDialog* d = w->pilotDialog();
        WAIT_FOR_EXPOSED(d);
        typeInto(d->pilotdisplacementEdit, text);
        QTest::mouseClick(d->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    }

    // The CFD analysis's polar window, opened by its button.
    QPointer<WPolar> openPolar()
    {
        QTest::mouseClick(w->apameDialog()->polarButton, Qt::LeftButton);
        QPointer<WPolar> polar = w->apameDialog()->polarWindow();
        statewait::waitUntil([&polar] { return !polar || statewait::windowExposed(polar.data()); },
                             "the polar window on screen", __FILE__, __LINE__);
        return polar;
    }

    // Closes the polar window: "Exit", "title bar" or "Escape".
    void closePolar(WPolar* polar, const QString& way)
    {
        QPointer<WPolar> window = polar;
        if (way == "Exit") {
            QTest::mouseClick(polar->exitButton, Qt::LeftButton);
        } else if (way == "Escape") {
            QWidget* focus = polar->focusWidget();
            QTest::keyClick(focus ? focus : polar, Qt::Key_Escape);
        } else {
            polar->windowHandle()->close();
        }
        WAIT_FOR_STATE(!window || !window->isVisible());
    }

    // How many notices the user was given under the title.
    int toldTimes(const QString& title) const
    {
        int n = 0;
        for (const AskedEntry& a : desk.user.asked)
            n += a.kind == "information" && a.title == title;
        return n;
    }

    // What the user was told under the title, joined.
    QString told(const QString& title) const
    {
        QStringList texts;
        for (const AskedEntry& a : desk.user.asked)
            if (a.kind == "information" && a.title == title)
                texts << a.text;
        return texts.join('\n');
    }

    // Leaves the project as `how` names it: File > New, File > Open, or the
    // window's close.
    void leaveBy(const QString& how)
    {
        if (how == "New")
            w->actionNew->trigger();
        else if (how == "Open")
            w->actionOpen->trigger();
        else
            w->close();
    }

private slots:
    void initTestCase()
    {
        desk.start();
        w = desk.window;
        project = desk.projects() + "/twoeditors.prg";
        otherProject = desk.projects() + "/other.prg";
        desk.fileAnswers << otherProject << project;
        w->actionNew->trigger();
        QCOMPARE(w->currentFileName(), otherProject);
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

        // Unsaved work while the first is open: its edit pending.
        const QString pending = own ? first : QString();
        openModeless(first, own);
        if (QTest::currentTestFailed())
            return;
        // The first's edit is its own: the live design holds none of it.
        QVERIFY(Project_File_Bytes(*design) == madeFile);
        QCOMPARE(holds(*draftOf(first), first), own);
        checkStatus(false, pending);

        if (!second.isEmpty()) {
            editWith(second, kept);
            if (QTest::currentTestFailed())
                return;
            // The draft follows what was kept, the first's edit still in it.
            QCOMPARE(holds(*draftOf(first), second), kept);
            QCOMPARE(holds(*draftOf(first), first), own);
            QCOMPARE(holds(*design, first), false);
            checkStatus(kept, pending);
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
            checkStatus(false, pending);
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
        checkStatus(false, kCfd);
        // Saved while the analysis is open: without them, and still work
        // not saved.
        QVERIFY(save() == madeFile);
        checkStatus(false, kCfd);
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

    // A value both a modeless editor and another editor change. Changed in
    // the modeless editor first (pending) and kept in the other after: the
    // kept value stands, the modeless editor shows it and says which of its
    // values it replaced, what it held and what stands, and closing it keeps
    // the kept value. Where the kept value is what the modeless editor's
    // change made of it (L2 cleared, a new cell count erasing every group),
    // nothing was replaced and nothing is told. Kept in the other first: the
    // modeless editor's later change is its own, which closing it keeps,
    // without a word. Every value of the two parts that another editor sets
    // too.
    void bothChangeAValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("modelessFirst");
        QTest::addColumn<QString>("toldLine"); // told when the modeless editor changed it first ("": nothing)
        for (const char* value : {"twist angle", "profile alignment point", "total weight", "tow force",
                                  "pilot displacement", "line group L2 cleared"})
            for (bool modelessFirst : {true, false}) {
                const QString told = QString(value) == "line group L2 cleared" ? QString() : value + QString(": now ");
                QTest::addRow("%s, %s", value, modelessFirst ? "changed in the modeless editor first"
                                                             : "kept elsewhere first")
                    << QString(value) << modelessFirst << told;
            }
    }
    void bothChangeAValue()
    {
        QFETCH(QString, value);
        QFETCH(bool, modelessFirst);
        QFETCH(QString, toldLine);
        startOver();
        ParaStruct* design = GetDataStruct();
        const QString editor = value.startsWith("line group L2") ? kBridle : kCfd;
        const bool inPolar = value == "total weight" || value == "tow force" || value == "pilot displacement";
        openModeless(editor, false);
        QPointer<WPolar> polar;
        if (inPolar) {
            polar = openPolar();
            QVERIFY(polar);
        }
        desk.user.asked.clear();
        ApameDialog* cfd = w->apameDialog();

        // The modeless editor's change, the other editor's, and the field
        // that shows the value (empty: none) with the text of each.
        struct Change {
            std::function<void()> make;
            std::function<bool(const ParaStruct&)> in;
            QString shown;
        };
        Change own, other;
        QLineEdit* field = nullptr;
        if (value == "twist angle") {
            field = cfd->maxtwistangleEdit;
            own = {[&] { typeInto(field, "5.5"); }, [](const ParaStruct& d) { return d.maxTwistAngle == 5.5; }, "5.50"};
            other = {[&] { keepGeneralData(kTwistRow, "8"); }, [](const ParaStruct& d) { return d.maxTwistAngle == 8; },
                     "8.00"};
        } else if (value == "profile alignment point") {
            field = cfd->profilealignmentEdit;
            own = {[&] { typeInto(field, "30"); }, [](const ParaStruct& d) { return d.profileAlignment == 30; },
                   "30.00"};
            other = {[&] { keepGeneralData(kAlignmentRow, "35"); },
                     [](const ParaStruct& d) { return d.profileAlignment == 35; }, "35.00"};
        } else if (value == "total weight") {
            field = polar->totaPilotlweightEdit;
            own = {[&] { typeInto(field, "90"); }, [](const ParaStruct& d) { return d.totalWeight == 90; }, "90.00"};
            other = {[&] { keepGeneralData(kWeightRow, "80"); }, [](const ParaStruct& d) { return d.totalWeight == 80; },
                     "80.00"};
        } else if (value == "tow force") {
            field = polar->pullforceEdit;
            own = {[&] { typeInto(field, "20"); }, [](const ParaStruct& d) { return d.towForce == 20; }, "20.00"};
            other = {[&] { keepGeneralData(kTowForceRow, "12"); }, [](const ParaStruct& d) { return d.towForce == 12; },
                     "12.00"};
        } else if (value == "pilot displacement") {
            field = polar->pilotshiftprocEdit;
            own = {[&] { typeInto(field, "30"); }, [](const ParaStruct& d) { return d.pilotShiftPercent == 30; },
                   "30.00"};
            other = {[&] { keepPilotPosition("33.5"); },
                     [](const ParaStruct& d) { return d.pilotShiftPercent == 33.5; }, "33.50"};
        } else {
            // L2 cleared in the bridle manager; a new cell count erases it.
            own = {[&] { clearGroup(3); },
                   [](const ParaStruct& d) {
                       return d.bridle.groups[2].lineCount == 0 && d.bridle.groups[2].idCount > 0;
                   },
                   ""};
            other = {[&] { editWith("Cell count", true); },
                     [](const ParaStruct& d) { return d.cells == kFewerCells && linesOf(d) == 0; }, ""};
        }

        (modelessFirst ? own : other).make();
        (modelessFirst ? other : own).make();
        if (QTest::currentTestFailed())
            return;
        const Change& stands = modelessFirst ? other : own;
        // The draft holds the value that stands, and the editor shows it.
        QVERIFY(stands.in(*draftOf(editor)));
        if (field)
            QCOMPARE(field->text().trimmed(), stands.shown);
        if (modelessFirst && !toldLine.isEmpty()) {
            WAIT_FOR_STATE(!told(editor).isEmpty());
            QVERIFY2(told(editor).contains(toldLine), qPrintable(told(editor)));
            // For looking at: the message as the program's box shows it.
            if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty()) {
                auto box = WidgetInteraction::messageBox(w, QMessageBox::Information, editor, told(editor));
                box->show();
                box->grab().save(shots + "/replaced_" + QString(value).replace(' ', '_') + ".png");
            }
        }
        if (polar)
            closePolar(polar, "Exit");
        closeModeless(editor, "OK");
        QCoreApplication::processEvents();
        if (!modelessFirst || toldLine.isEmpty())
            QCOMPARE(told(editor), QString());
        QCOMPARE(sameWords(told(editor)), QStringList());
        QVERIFY(stands.in(*design));
        if (modelessFirst && editor == kCfd)
            QVERIFY(!own.in(*design));
        checkFile(save(), {});
    }

    // An editor that applies its edit to the live design while it is open
    // (General data's cell count accepted, Scale's preview, Billow
    // compensation's slider, Pilot position at every key) only shows it: the
    // modeless editor's draft, with an edit of its own pending (the bridle
    // manager's L2 cleared, the CFD analysis's pilot displacement 30 typed
    // in the polar window), takes none of it while that editor is open and
    // nobody is told anything. Kept (OK, Pilot position's Exit), it reaches
    // the draft once, after the editor closed: a pending value it replaced
    // is told then, once; dropped (Cancel, or Pilot position left as it
    // was), it reaches nothing. Typed key by key, the event loop turning
    // between keys; judged by what is pending, what was told and what Save
    // writes once the modeless editor is closed by its OK.
    void editorsApplyingWhileOpen_data()
    {
        QTest::addColumn<QString>("modeless");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed");    // Pilot position's keys ('\b' erases, then the field is left)
        QTest::addColumn<bool>("kept");        // the other editor closed keeping its edit
        QTest::addColumn<QString>("replaced"); // what the modeless editor is told then ("": nothing)
        for (const QString& modeless : {kBridle, kCfd}) {
            // (A new cell count erases L2 as the bridle manager cleared it:
            // nothing replaced, nothing told, nothing pending.)
            const QString groupTold;
            for (bool kept : {true, false}) {
                QTest::addRow("%s, cell count %s", qPrintable(modeless), kept ? "kept" : "cancelled")
                    << modeless << "Cell count" << "" << kept << (kept ? groupTold : QString());
                QTest::addRow("%s, Billow compensation %s", qPrintable(modeless), kept ? "kept" : "cancelled")
                    << modeless << "Billow compensation" << "" << kept << "";
            }
            // Its OK saves a scaled copy and gives the design back: the
            // preview stands while the copy's name is asked.
            QTest::addRow("%s, Scale's preview cancelled", qPrintable(modeless))
                << modeless << "Scale" << "" << false << "";
            QTest::addRow("%s, Pilot position 33.5", qPrintable(modeless))
                << modeless << "Pilot position" << "33.5" << true
                << (modeless == kCfd ? QStringLiteral("pilot displacement: now 33.5 % (was 30 % here)") : QString());
        }
        // The very value pending: nothing replaced.
        QTest::newRow("CFD analysis, Pilot position 30") << kCfd << "Pilot position" << "30" << true << "";
        // Nothing kept.
        QTest::newRow("CFD analysis, Pilot position 3 typed and erased")
            << kCfd << "Pilot position" << "3\b" << false << "";
    }
    void editorsApplyingWhileOpen()
    {
        QFETCH(QString, modeless);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        QFETCH(QString, replaced);
        startOver();
        ParaStruct* design = GetDataStruct();
        openModeless(modeless, false);
        // The modeless editor's own edit, pending.
        std::function<bool(const ParaStruct&)> pendingIn;
        if (modeless == kBridle) {
            clearGroup(3);
            // (A new cell count leaves every group without lines.)
            pendingIn = [](const ParaStruct& d) {
                return d.bridle.groups[2].lineCount == 0 && d.bridle.groups[2].idCount > 0
                    && d.bridle.groups[1].lineCount > 0;
            };
        } else {
            QPointer<WPolar> polar = openPolar();
            QVERIFY(polar);
            typeKeyByKeyTurning(polar->pilotshiftprocEdit, "30");
            QTest::mouseClick(polar->exitButton, Qt::LeftButton);
            WAIT_FOR_STATE(!polar);
            pendingIn = [](const ParaStruct& d) { return d.pilotShiftPercent == 30; };
        }
        const ParaStruct* draft = draftOf(modeless);
        QVERIFY(pendingIn(*draft));
        checkStatus(false, modeless);
        desk.user.asked.clear();

        // What the other editor applies, and whether a record holds it.
        std::function<bool(const ParaStruct&)> applied;
        // While it is open: the draft holds only what was kept, its own
        // edit still pending, and nobody was told.
        auto whileOpen = [&] {
            QVERIFY2(!applied(*draft), "the draft took what another editor only shows");
            QVERIFY(pendingIn(*draft));
            QCOMPARE(told(modeless), QString());
        };
        QDialog* open = nullptr;
        if (other == "Cell count") {
            trigger("actionGeneral_data");
            DataDialog* d = w->dataDialog();
            open = d;
            WAIT_FOR_EXPOSED(d);
            applied = [](const ParaStruct& r) { return r.cells == kFewerCells; };
            typeKeyByKeyTurning(d->findChild<QSpinBox*>("cellsspinBox"), QString::number(kFewerCells));
            QTest::mouseClick(d->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(applied(*design));
            whileOpen();
            QTest::mouseClick(kept ? d->okButton : d->cancelButton, Qt::LeftButton);
        } else if (other == "Billow compensation") {
            trigger("actionBillow_compensation");
            SkintDialog* d = w->skintDialog();
            open = d;
            WAIT_FOR_EXPOSED(d);
            auto* slider = d->findChild<QSlider*>("reduct_slider_up_Box");
            const int was = int(made->billowReductionUp);
            const int to = was + 20;
            applied = [to](const ParaStruct& r) { return r.billowReductionUp == to; };
            slider->setFocus();
            slider->setSliderDown(true);
            for (int v = was + 5; v <= to; v += 5) {
                slider->setSliderPosition(v);
                QCoreApplication::processEvents();
            }
            slider->setSliderDown(false);
            QVERIFY(applied(*design));
            whileOpen();
            QTest::mouseClick(d->findChild<QPushButton*>(kept ? "acceptButton" : "cancelButton"), Qt::LeftButton);
        } else if (other == "Scale") {
            trigger("actionGenerate_scaled_model");
            ScaleDialog* d = w->scaleDialog();
            open = d;
            WAIT_FOR_EXPOSED(d);
            const double span = made->span;
            applied = [span](const ParaStruct& r) { return r.span != span; };
            typeKeyByKeyTurning(d->form()->squareEdit, "20");
            // The copy's name is asked with the preview standing; not given,
            // the dialog stays open with it.
            bool asked = false;
            bool previewAlone = false;
            const auto chooser = desk.user.onSaveFile;
            desk.user.onSaveFile = [&](const QString&, const QString&, const QString&) {
                asked = true;
                QCoreApplication::processEvents();
                previewAlone = applied(*design) && !applied(*draft) && pendingIn(*draft) && told(modeless).isEmpty();
                return QString();
            };
            QTest::mousePress(d->form()->okButton, Qt::LeftButton);
            QTest::mouseRelease(d->form()->okButton, Qt::LeftButton);
            desk.user.onSaveFile = chooser;
            QVERIFY(asked);
            QVERIFY2(previewAlone, "the draft took the preview while the copy's name was asked");
            QVERIFY(d->isVisible());
            QVERIFY(applied(*design));
            whileOpen();
            QTest::mouseClick(d->form()->cancelButton, Qt::LeftButton);
        } else {
            trigger("actionPilot_position");
            PilotDialog* d = w->pilotDialog();
            open = d;
            WAIT_FOR_EXPOSED(d);
            const QString text = QString(typed).remove('\b');
            const double value = text.toDouble();
            applied = [value, modeless](const ParaStruct& r) {
                return r.pilotShiftPercent == value && (modeless == kBridle || value != 30);
            };
            typeKeyByKeyTurning(d->pilotdisplacementEdit, typed);
            if (typed.contains('\b')) {
                // Left empty: the pilot hangs where he was.
                QTest::keyClick(d->pilotdisplacementEdit, Qt::Key_Tab);
                QCoreApplication::processEvents();
                applied = [](const ParaStruct& r) { return r.pilotShiftPercent == 3; };
            } else {
                QCOMPARE(design->pilotShiftPercent, value);
            }
            whileOpen();
            QTest::mouseClick(d->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!open->isVisible());
        const bool replacing = !replaced.isEmpty();
        // The kept edit made of the pending value what the draft made of it.
        const bool overtaken = modeless == kBridle && other == "Cell count" && kept;
        if (replacing) {
            // Told once, now that the other editor is closed.
            WAIT_FOR_STATE(!told(modeless).isEmpty());
            QVERIFY2(told(modeless).contains(replaced), qPrintable(told(modeless)));
        }
        // The draft took the kept edit, and its own pending value unless
        // that was replaced.
        if (typed != "30")
            QCOMPARE(applied(*draft), kept);
        QCOMPARE(pendingIn(*draft), !replacing && !overtaken);
        const bool stillPending = !replacing && !overtaken && typed != "30";
        checkStatus(kept, stillPending ? modeless : QString());
        closeModeless(modeless, "OK");
        QCoreApplication::processEvents();
        QCOMPARE(toldTimes(modeless), replacing ? 1 : 0);
        QCOMPARE(sameWords(told(modeless)), QStringList());
        const QByteArray file = save();
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(file);
        QVERIFY(read);
        QCOMPARE(pendingIn(*read), !replacing && !overtaken);
        if (typed != "30")
            QCOMPARE(applied(*read), kept);
        checkFile(file, {});
    }

    // A notice of a replaced value waits while another window is modal (a
    // question being answered, a file chooser being typed in): raised then,
    // it would take the keyboard from that window. It comes once that
    // window has gone.
    void aNoticeWaitsForTheModalWindow()
    {
        startOver();
        openModeless(kCfd, true);
        QDialog standing(w);
        standing.setWindowModality(Qt::ApplicationModal);
        standing.show();
        WAIT_FOR_EXPOSED(&standing);
        desk.user.asked.clear();
        // Kept elsewhere meanwhile (as a keep asked for on leaving the
        // project, before its chooser opens).
        ParaStruct* design = GetDataStruct();
        design->maxTwistAngle = 8;
        Apply_Edit(design, DesignEdit::Wing);
        QCOMPARE(draftOf(kCfd)->maxTwistAngle, 8.0);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(told(kCfd), QString());
        standing.hide();
        WAIT_FOR_STATE(!told(kCfd).isEmpty());
        QVERIFY2(told(kCfd).contains("twist angle: now 8"), qPrintable(told(kCfd)));
        closeModeless(kCfd, "OK");
        QCOMPARE(toldTimes(kCfd), 1);
    }

    // What the polar window tells when the analysis's draft follows an edit
    // kept in another window waits, as the notice of values replaced does,
    // until that window has gone: General data's new cell count (typed key
    // by key, accepted, OK) erases the lines, and the polar's note that it
    // leaves out their drag comes once General data has closed, not over it
    // while its OK runs, beside the polar window it belongs to; once, with
    // the bridle manager's edit pending beside it.
    void polarNoticeWaitsForTheModalWindow()
    {
        startOver();
        openModeless(kBridle, true);
        openModeless(kCfd, false);
        QPointer<WPolar> polar = openPolar();
        QVERIFY(polar);
        DataDialog* data = w->dataDialog();
        // Each box, with the windows that stood when it came.
        QStringList boxes;
        auto box = [&](const QString& title, const QString& text) {
            boxes << QString(data->isVisible() ? "[General data] " : "") + (polar && polar->isVisible() ? "[polar] " : "")
                         + title + ": " + text.section(' ', 0, 5);
        };
        const auto warned = std::exchange(desk.user.onWarning, box);
        const auto informed = std::exchange(desk.user.onInformation, box);
        trigger("actionGeneral_data");
        WAIT_FOR_EXPOSED(data);
        typeKeyByKeyTurning(data->findChild<QSpinBox*>("cellsspinBox"), QString::number(kFewerCells));
        QTest::mouseClick(data->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
        QCOMPARE(boxes, QStringList());
        QTest::mouseClick(data->okButton, Qt::LeftButton);
        QVERIFY(!data->isVisible());
        QCOMPARE(GetDataStruct()->cells, kFewerCells);
        WAIT_FOR_STATE(!boxes.isEmpty());
        closePolar(polar, "Exit");
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        desk.user.onWarning = warned;
        desk.user.onInformation = informed;
        QCOMPARE(boxes, QStringList{"[polar] aerodynamics - flow analysis: The design has no suspension lines"});
        closeModeless(kCfd, "OK");
        closeModeless(kBridle, "Cancel");
    }

    // A value no field was typed in is stored as it was, however the polar
    // window and the analysis close: the weight and the tow force General
    // data kept as typed, with three decimals, stay as they are, every field
    // of the polar window entered and left; the project is not changed.
    void untypedValuesStayAsStored_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Exit", "title bar", "Escape", "with the analysis"})
            QTest::newRow(way) << QString(way);
    }
    void untypedValuesStayAsStored()
    {
        QFETCH(QString, way);
        startOver();
        keepGeneralData(kWeightRow, "85.125");
        keepGeneralData(kTowForceRow, "12.345");
        const QByteArray before = save();
        ParaStruct* design = GetDataStruct();
        QCOMPARE(design->totalWeight, 85.125);
        QCOMPARE(design->towForce, 12.345);
        openModeless(kCfd, false);
        QPointer<WPolar> polar = openPolar();
        QVERIFY(polar);
        QCOMPARE(polar->totaPilotlweightEdit->text(), QStringLiteral("85.13"));
        for (QLineEdit* f : {polar->totaPilotlweightEdit, polar->pullforceEdit, polar->pilotfaceEdit,
                             polar->ropesCdEdit, polar->pilotCdEdit, polar->oswaldEdit, polar->pilotshiftprocEdit}) {
            f->setFocus();
            emit f->editingFinished();
        }
        QTest::mouseClick(polar->recalculatetableButton, Qt::LeftButton);
        checkStatus(false);
        if (way == "with the analysis")
            closeModeless(kCfd, "OK");
        else
            closePolar(polar, way);
        WAIT_FOR_STATE(!polar);
        if (w->apameDialog()->isVisible())
            closeModeless(kCfd, "OK");
        QCOMPARE(design->totalWeight, 85.125);
        QCOMPARE(design->towForce, 12.345);
        checkStatus(false);
        QVERIFY(save() == before);
    }

    // Every field of the polar window is kept alike however it closes: the
    // weight typed and left, Oswald's factor still being typed in as it
    // closes. Closed before its analysis (Exit, its close button, Escape) or
    // with it (the analysis's Exit, its close button): it is gone with its
    // analysis, and the polar window of the next analysis works on that
    // one's draft.
    void polarWindowCloses_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Exit", "title bar", "Escape", "analysis Exit", "analysis closed"})
            QTest::newRow(way) << QString(way);
    }
    void polarWindowCloses()
    {
        QFETCH(QString, way);
        startOver();
        openModeless(kCfd, false);
        QPointer<WPolar> polar = openPolar();
        QVERIFY(polar);
        typeInto(polar->totaPilotlweightEdit, "80");
        polar->oswaldEdit->setFocus();
        polar->oswaldEdit->selectAll();
        QTest::keyClicks(polar->oswaldEdit, "1.3");
        if (way.startsWith("analysis")) {
            // The polar window holds the analysis's input while it is up:
            // the analysis ends as its Exit or its close button ends it.
            if (way == "analysis Exit")
                QMetaObject::invokeMethod(w->apameDialog(), "on_exitButton_pressed");
            else
                w->apameDialog()->close();
            QVERIFY(!w->apameDialog()->isVisible());
            WAIT_FOR_STATE(!polar);
        } else {
            closePolar(polar, way);
            WAIT_FOR_STATE(!polar);
            QCOMPARE(draftOf(kCfd)->totalWeight, 80.0);
            QCOMPARE(draftOf(kCfd)->oswaldFactor, 1.3);
            checkStatus(false, kCfd);
            closeModeless(kCfd, "OK");
        }
        ParaStruct* design = GetDataStruct();
        QCOMPARE(design->totalWeight, 80.0);
        QCOMPARE(design->oswaldFactor, 1.3);
        checkStatus(true);
        // Typed after, in the polar window of the next analysis.
        openModeless(kCfd, false);
        polar = openPolar();
        QVERIFY(polar);
        typeInto(polar->pilotCdEdit, "0.9");
        closePolar(polar, "Exit");
        closeModeless(kCfd, "OK");
        const QByteArray file = save();
        checkFile(file, {});
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(file);
        QVERIFY(read);
        QCOMPARE(read->totalWeight, 80.0);
        QCOMPARE(read->oswaldFactor, 1.3);
        QCOMPARE(read->pilotCd, 0.9);
        checkStatus(false);
    }

    // The bridle manager's group selected and copied stay when its draft
    // follows another editor's OK, where the wing still has them: after a
    // new span Paste is still offered, and pastes; after a new cell count
    // the copy was drawn on another frame: Paste goes, the selection stays.
    void selectionStaysWhenTheDraftFollows_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("General data") << "General data";
        QTest::newRow("cell count") << "Cell count";
    }
    void selectionStaysWhenTheDraftFollows()
    {
        QFETCH(QString, second);
        startOver();
        openModeless(kBridle, false);
        BridleDialog* b = w->bridleDialog();
        b->tabWidget->setCurrentIndex(1);
        QTest::mouseClick(b->radioL1, Qt::LeftButton);
        QCOMPARE(b->selection(), 2);
        QTest::mouseClick(b->copy_Button, Qt::LeftButton);
        QVERIFY(b->paste_Button->isVisible());
        editWith(second, true);
        QCOMPARE(b->selection(), 2);
        QVERIFY(b->radioL1->isChecked());
        QCOMPARE(b->graphix_widget->currentSlot(), 1);
        const bool paste = second == "General data";
        QCOMPARE(b->paste_Button->isVisible(), paste);
        QCOMPARE(b->paste_Button->isEnabled(), paste);
        if (paste) {
            const ParaStruct* draft = b->editedDesign();
            QVERIFY(draft->bridle.groups[1].lineCount != draft->bridle.groups[2].lineCount);
            QTest::mouseClick(b->radioL2, Qt::LeftButton);
            QTest::mouseClick(b->paste_Button, Qt::LeftButton);
            QCOMPARE(draft->bridle.groups[2].lineCount, draft->bridle.groups[1].lineCount);
        }
        closeModeless(kBridle, "Cancel");
    }

    // Leaving the project with an edit pending in a modeless editor (New,
    // Open, the main window's close): the status line says so, also right
    // after a Save that writes the project without it; the question comes
    // before anything closes, naming the editor; Save keeps the edit and
    // saves it, Discard drops it, Cancel leaves every editor open with its
    // edit as it was. New's file chooser cancelled asks nothing and leaves
    // everything as it was too.
    void leavingWithAnEditPending_data()
    {
        QTest::addColumn<QString>("editor"); // the bridle manager, the CFD analysis or its polar window
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        const QStringList answers = {"Save", "Discard", "Cancel"};
        for (const QString& editor : {kBridle, kCfd})
            for (const char* how : {"New", "Open", "close"})
                for (const QString& answer : answers)
                    QTest::addRow("%s, %s, %s", qPrintable(editor), how, qPrintable(answer))
                        << editor << QString(how) << answer;
        for (const QString& answer : answers)
            QTest::addRow("polar window, New, %s", qPrintable(answer)) << "polar window" << "New" << answer;
        for (const QString& editor : {kBridle, kCfd, QString("polar window")})
            QTest::addRow("%s, New, its chooser cancelled", qPrintable(editor)) << editor << "New" << "chooser cancelled";
    }
    void leavingWithAnEditPending()
    {
        QFETCH(QString, editor);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        startOver();
        const QString modelessName = editor == kBridle ? kBridle : kCfd;
        openModeless(modelessName, false);
        QPointer<WPolar> polar;
        std::function<bool(const ParaStruct&)> pendingIn;
        std::function<bool()> shown;
        if (editor == kBridle) {
            // Line weight A 40 -> 45.
            QSpinBox* spin = w->bridleDialog()->A_spin;
            QCOMPARE(spin->value(), 40);
            spin->setFocus();
            spin->setValue(45);
            pendingIn = [](const ParaStruct& d) { return d.lineWeights[0] == 45; };
            shown = [spin] { return spin->value() == 45; };
        } else if (editor == kCfd) {
            typeInto(w->apameDialog()->maxtwistangleEdit, QString::number(kTwist));
            pendingIn = [](const ParaStruct& d) { return d.maxTwistAngle == kTwist; };
            shown = [this] { return w->apameDialog()->maxtwistangleEdit->text() == "5.50"; };
        } else {
            polar = openPolar();
            QVERIFY(polar);
            typeInto(polar->oswaldEdit, "1.3");
            pendingIn = [](const ParaStruct& d) { return d.oswaldFactor == 1.3; };
            shown = [&polar] { return polar && polar->oswaldEdit->text() == "1.30"; };
        }
        QVERIFY(pendingIn(*draftOf(modelessName)));
        checkStatus(false, modelessName);
        // Saved without it, and still pending.
        QVERIFY(save() == madeFile);
        checkStatus(false, modelessName);
        if (const QString shots = qEnvironmentVariable("WL_SHOTS"); !shots.isEmpty())
            w->statusBar()->grab().save(shots + "/pending_" + QString(editor).replace(' ', '_') + ".png");

        bool openAtQuestion = false;
        bool editAtQuestion = false;
        desk.user.asked.clear();
        desk.user.onSaveChanges = [&](const QString&) {
            openAtQuestion = modeless(modelessName)->isVisible() && (!polar || polar->isVisible());
            editAtQuestion = pendingIn(*draftOf(modelessName));
            return answer == "Save"     ? UserInteraction::SaveAnswer::Save
                   : answer == "Cancel" ? UserInteraction::SaveAnswer::Cancel
                                        : UserInteraction::SaveAnswer::Discard;
        };
        const QString other = how == "Open" ? otherProject : desk.projects() + "/left.prg";
        if (how != "close")
            desk.fileAnswers << (answer == "chooser cancelled" ? QString() : other);
        leaveBy(how);
        desk.user.onSaveChanges = [](const QString&) { return UserInteraction::SaveAnswer::Discard; };
        desk.fileAnswers.clear();

        if (answer == "chooser cancelled") {
            QCOMPARE(desk.user.count("saveChanges"), 0);
        } else {
            QCOMPARE(desk.user.count("saveChanges"), 1);
            QVERIFY2(desk.user.all("saveChanges").contains("pending in the " + modelessName),
                     qPrintable(desk.user.all("saveChanges")));
            QVERIFY(openAtQuestion);
            QVERIFY(editAtQuestion);
        }
        if (answer == "Cancel" || answer == "chooser cancelled") {
            // Where the user was: every editor open, its edit as it was.
            QVERIFY(w->isVisible());
            QCOMPARE(w->currentFileName(), project);
            QVERIFY(modeless(modelessName)->isVisible());
            QVERIFY(!polar || polar->isVisible());
            QVERIFY(pendingIn(*draftOf(modelessName)));
            QVERIFY(shown());
            QVERIFY(!pendingIn(*GetDataStruct()));
            QVERIFY(fileOnDisk() == madeFile);
            checkStatus(false, modelessName);
            closeModeless(modelessName, modelessName == kBridle ? "Cancel" : "OK");
            WAIT_FOR_STATE(!polar);
            return;
        }
        QVERIFY(!modeless(modelessName)->isVisible());
        WAIT_FOR_STATE(!polar);
        if (how == "close")
            QVERIFY(!w->isVisible());
        else
            QCOMPARE(w->currentFileName(), other);
        // The project left holds the edit exactly when it was kept.
        const std::unique_ptr<ParaStruct> left = fixedpoint::opened(fileOnDisk());
        QVERIFY(left);
        QCOMPARE(pendingIn(*left), answer == "Save");
        // Back to the project the other rows use.
        if (how == "close") {
            w->show();
            WAIT_FOR_EXPOSED(w);
        } else {
            desk.fileAnswers << project;
            w->actionOpen->trigger();
            QCOMPARE(w->currentFileName(), project);
        }
    }

    // New and Open choose the project first and ask about the work not
    // saved last, once the project is sure to be left: a chooser cancelled,
    // a replace refused, the project open already or a file refused asks
    // nothing, writes nothing and closes nothing, whatever the question
    // would have been answered. (New given the open project's own name:
    // newUnderTheOpenProjectsName.)
    void leavingForAChosenProject_data()
    {
        QTest::addColumn<QString>("how");    // "New" or "Open"
        QTest::addColumn<QString>("target"); // what the chooser gives
        QTest::addColumn<QString>("answer"); // the answer the question gets, if it comes
        const QStringList targets[] = {{"cancelled", "replace refused"}, {"cancelled", "refused", "own name"}};
        const char* hows[] = {"New", "Open"};
        for (int h = 0; h < 2; ++h)
            for (const QString& target : targets[h])
                for (const char* answer : {"Save", "Discard", "Cancel"})
                    QTest::addRow("%s, %s, %s", hows[h], qPrintable(target), answer)
                        << QString(hows[h]) << target << QString(answer);
    }
    void leavingForAChosenProject()
    {
        QFETCH(QString, how);
        QFETCH(QString, target);
        QFETCH(QString, answer);
        startOver();
        // A change not saved, and an edit pending in the bridle manager.
        keepGeneralData(kTwistRow, "5");
        QCOMPARE(GetDataStruct()->maxTwistAngle, 5.0);
        openModeless(kBridle, false);
        QSpinBox* spin = w->bridleDialog()->A_spin;
        spin->setFocus();
        spin->setValue(45);
        QCOMPARE(draftOf(kBridle)->lineWeights[0], 45);
        const QByteArray lines = fileBytes(Project_Companion_Path(project, ".dsg"));
        const QStringList filesBefore = QDir(desk.projects()).entryList(QDir::Files | QDir::Hidden);
        const QString refused = desk.projects() + "/notaproject.prg";
        if (target == "refused")
            QVERIFY(Save_File(refused, "not a project").ok());

        desk.user.asked.clear();
        desk.user.onSaveChanges = [&answer](const QString&) {
            return answer == "Save"     ? UserInteraction::SaveAnswer::Save
                   : answer == "Cancel" ? UserInteraction::SaveAnswer::Cancel
                                        : UserInteraction::SaveAnswer::Discard;
        };
        desk.user.answerQuestions(target != "replace refused");
        desk.fileAnswers << (target == "cancelled" ? QString() : target == "refused" ? refused : project);
        (how == "New" ? w->actionNew : w->actionOpen)->trigger();
        desk.user.onSaveChanges = [](const QString&) { return UserInteraction::SaveAnswer::Discard; };
        desk.user.answerQuestions(true);
        desk.fileAnswers.clear();
        QFile::remove(refused);

        QStringList kinds;
        for (const AskedEntry& a : desk.user.asked)
            kinds << a.kind;
        // Where the user was: nothing written, the change and the edit as
        // they were, the bridle manager open with it.
        QCOMPARE(kinds.count("saveChanges"), 0);
        QCOMPARE(w->currentFileName(), project);
        QVERIFY(fileOnDisk() == madeFile);
        QCOMPARE(fileBytes(Project_Companion_Path(project, ".dsg")), lines);
        QCOMPARE(QDir(desk.projects()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QCOMPARE(GetDataStruct()->maxTwistAngle, 5.0);
        checkStatus(true, kBridle);
        QVERIFY(w->bridleDialog()->isVisible());
        QCOMPARE(draftOf(kBridle)->lineWeights[0], 45);
        QCOMPARE(spin->value(), 45);
        closeModeless(kBridle, "Cancel");
    }

    // New given the open project's own name, its replace agreed, makes the
    // new project under it: the new one replaces the old, as agreed. The
    // work not saved then has no file left to be saved in, so no question
    // offers to save it: once the name is given, the user is asked with
    // what is lost (the changes not saved, the edit pending in the bridle
    // manager and in the CFD analysis, each named), and each answer is
    // carried out: OK makes the new project without that work, on disk and
    // in the window, which then has nothing to save; Cancel makes nothing
    // and leaves every editor open with its edit. Without work to lose the
    // replace agreed is the only question.
    void newUnderTheOpenProjectsName_data()
    {
        QTest::addColumn<QString>("work"); // "General data", "pending" (both editors), "both", "none"
        QTest::addColumn<bool>("agreed");  // the answer to the question about the work
        for (const char* work : {"General data", "pending", "both"})
            for (const bool agreed : {true, false})
                QTest::addRow("%s, %s", work, agreed ? "OK" : "Cancel") << QString(work) << agreed;
        QTest::newRow("none") << "none" << true;
    }
    void newUnderTheOpenProjectsName()
    {
        QFETCH(QString, work);
        QFETCH(bool, agreed);
        startOver();
        const bool changed = work == "General data" || work == "both";
        const bool pending = work == "pending" || work == "both";
        if (changed) {
            keepGeneralDataTyped(kTwistRow, "5");
            QCOMPARE(GetDataStruct()->maxTwistAngle, 5.0);
        }
        if (pending) {
            openModeless(kBridle, false);
            typeLeaving(w->bridleDialog()->pL1Edit, QString::number(kShare));
            openModeless(kCfd, false);
            typeLeaving(w->apameDialog()->maxtwistangleEdit, QString::number(kTwist));
            QVERIFY(w->bridleDialog()->draftSession()->pending());
            QVERIFY(w->apameDialog()->draftSession()->pending());
        }
        const QString status = statusText();
        const QString dsg = Project_Companion_Path(project, ".dsg");
        const QByteArray lines = fileBytes(dsg);

        desk.user.asked.clear();
        int questions = 0;
        desk.user.onQuestion = [&](const QString&, const QString&) { return ++questions == 1 || agreed; };
        desk.fileAnswers << project;
        w->actionNew->trigger();
        desk.user.answerQuestions(true);
        desk.fileAnswers.clear();

        QStringList kinds;
        for (const AskedEntry& a : desk.user.asked)
            kinds << a.kind;
        const QStringList expected =
            work == "none" ? QStringList{"saveFile", "question"} : QStringList{"saveFile", "question", "question"};
        QCOMPARE(kinds, expected);
        if (work != "none") {
            const AskedEntry& asked = desk.user.asked.last();
            const QString both = asked.title + '\n' + asked.text;
            QVERIFY2(asked.title.contains(QDir::toNativeSeparators(project)) && asked.title.contains("will be lost"),
                     qPrintable(both));
            QVERIFY2(asked.title.contains("changes not saved") == changed, qPrintable(both));
            QVERIFY2(asked.title.contains("edit pending in the " + kBridle + " and in the " + kCfd) == pending,
                     qPrintable(both));
            QVERIFY2(asked.text.contains("OK makes the new project") && asked.text.contains("Cancel makes nothing")
                         && asked.text.contains("File > Save as"),
                     qPrintable(both));
        }
        if (!agreed) {
            // Where the user was.
            QCOMPARE(w->currentFileName(), project);
            QVERIFY(fileOnDisk() == madeFile);
            QCOMPARE(fileBytes(dsg), lines);
            QCOMPARE(statusText(), status);
            QCOMPARE(GetDataStruct()->maxTwistAngle, changed ? 5.0 : made->maxTwistAngle);
            if (pending) {
                QVERIFY(w->bridleDialog()->isVisible() && w->apameDialog()->isVisible());
                QCOMPARE(draftOf(kBridle)->lineGroupShares[0], kShare);
                QCOMPARE(draftOf(kCfd)->maxTwistAngle, kTwist);
                closeModeless(kBridle, "Cancel");
                closeModeless(kCfd, "OK");
            }
            return;
        }
        // The new project, on disk and in the window, which has nothing to
        // save: the window says what the disk holds.
        QVERIFY(!w->bridleDialog()->isVisible() && !w->apameDialog()->isVisible());
        QCOMPARE(w->currentFileName(), project);
        QVERIFY(fileOnDisk() == templateBytesNamed(fileBytes(templatePath()), "twoeditors.prg"));
        QCOMPARE(fileBytes(dsg), fileBytes(templateLinesPath()));
        QCOMPARE(GetDataStruct()->maxTwistAngle, made->maxTwistAngle);
        QCOMPARE(GetDataStruct()->lineGroupShares[0], made->lineGroupShares[0]);
        QVERIFY2(statusText().contains("new file:  twoeditors.prg"), qPrintable(statusText()));
        checkStatus(false);
        // Leaving asks nothing.
        desk.user.asked.clear();
        desk.fileAnswers << otherProject;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), otherProject);
        QCOMPARE(desk.user.count("saveChanges") + desk.user.count("question"), 0);
        desk.fileAnswers << project;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), project);
    }

    // Leaving with Save when the project cannot be saved (its design lines
    // read-only) and edits pending in both modeless editors: nothing is
    // written (no new project either), the user is told, and every editor
    // stays open with its edit; nothing is left. Saved once the file may be
    // written, the project holds both edits as the editors' OKs keep them.
    void leavingWithAFailedSave_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"New", "Open", "close"})
            QTest::newRow(how) << QString(how);
    }
    void leavingWithAFailedSave()
    {
        QFETCH(QString, how);
        startOver();
        openModeless(kBridle, true);
        openModeless(kCfd, true);
        QVERIFY(w->bridleDialog()->draftSession()->pending());
        QVERIFY(w->apameDialog()->draftSession()->pending());
        const QString dsg = Project_Companion_Path(project, ".dsg");
        const QString left = desk.projects() + "/left.prg";
        for (const char* ending : {".prg", ".dsg", ".cnp"})
            QFile::remove(Project_Companion_Path(left, ending));
        const QByteArray lines = fileBytes(dsg);
        QCOMPARE(::chmod(QFile::encodeName(dsg).constData(), 0444), 0);

        auto leave = [&] {
            desk.user.asked.clear();
            desk.user.onSaveChanges = [](const QString&) { return UserInteraction::SaveAnswer::Save; };
            if (how != "close")
                desk.fileAnswers << (how == "New" ? left : otherProject);
            leaveBy(how);
            desk.user.onSaveChanges = [](const QString&) { return UserInteraction::SaveAnswer::Discard; };
            desk.fileAnswers.clear();
        };
        leave();
        ::chmod(QFile::encodeName(dsg).constData(), 0644);
        QCOMPARE(desk.user.count("saveChanges"), 1);
        QCOMPARE(desk.user.count("warning"), 1);
        const QString warned = desk.user.all("warning");
        QVERIFY2(warned.contains("twoeditors.dsg is read-only") && warned.contains("every file on disk is as it was"),
                 qPrintable(warned));
        QVERIFY(w->isVisible());
        QCOMPARE(w->currentFileName(), project);
        QVERIFY(fileOnDisk() == madeFile);
        QCOMPARE(fileBytes(dsg), lines);
        for (const char* ending : {".prg", ".dsg", ".cnp"})
            QVERIFY(!QFile::exists(Project_Companion_Path(left, ending)));
        for (const QString& editor : {kBridle, kCfd}) {
            QVERIFY2(modeless(editor)->isVisible(), qPrintable(editor));
            QVERIFY2(holds(*draftOf(editor), editor), qPrintable(editor));
            QVERIFY2(!holds(*GetDataStruct(), editor), qPrintable(editor));
        }
        QCOMPARE(w->apameDialog()->maxtwistangleEdit->text(), QString("5.50"));
        QVERIFY(statusText().contains("edit pending in the " + kBridle + " and the " + kCfd));

        leave();
        QCOMPARE(desk.user.count("warning"), 0);
        QVERIFY(!w->bridleDialog()->isVisible());
        QVERIFY(!w->apameDialog()->isVisible());
        checkFile(fileOnDisk(), {{kBridle, true}, {kCfd, true}});
        if (how == "close") {
            // What was saved is what the editors kept.
            QVERIFY(!w->isVisible());
            QVERIFY(Project_File_Bytes(*GetDataStruct()) == fileOnDisk());
            QVERIFY2(statusText().contains("saved file:  twoeditors.prg"), qPrintable(statusText()));
            w->show();
            WAIT_FOR_EXPOSED(w);
        } else {
            QCOMPARE(w->currentFileName(), how == "New" ? left : otherProject);
            desk.fileAnswers << project;
            w->actionOpen->trigger();
            QCOMPARE(w->currentFileName(), project);
        }
    }

    // The bridle manager's OK hangs the risers from the lines as they are
    // placed: after an edit of the wing, which moves the lines, its riser
    // page says that OK updates the risers, and once it is pressed no more,
    // whether the OK changed the design's bytes or not.
    void bridleOkUpdatesTheRisers()
    {
        startOver();
        keepGeneralData(0, "9.5");
        QVERIFY(GetDataStruct()->linesOutdated);
        openModeless(kBridle, false);
        BridleDialog* b = w->bridleDialog();
        b->tabWidget->setCurrentIndex(2);
        QVERIFY(draftOf(kBridle)->linesOutdated);
        closeModeless(kBridle, "OK");
        QVERIFY(!GetDataStruct()->linesOutdated);
        openModeless(kBridle, false);
        QCOMPARE(b->tabWidget->currentIndex(), 2);
        QVERIFY(!draftOf(kBridle)->linesOutdated);
        closeModeless(kBridle, "Cancel");
    }

    // A kept edit's recompute shows the wait cursor, with a modeless editor
    // open or not: a draft that follows it, with a value of its own that the
    // recompute reads (the CFD analysis's twist), follows under it too.
    void keptEditShowsTheWaitCursor_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("no modeless editor") << QString();
        QTest::newRow("bridle manager") << kBridle;
        QTest::newRow("CFD analysis") << kCfd;
    }
    void keptEditShowsTheWaitCursor()
    {
        QFETCH(QString, open);
        startOver();
        if (!open.isEmpty())
            openModeless(open, true);
        QList<int> shapes;
        const RecomputeTrace trace = Set_Recompute_Trace([&shapes](const char* step) {
            if (QByteArray(step) != "WingTipGeometrySetup")
                return;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shapes << (cursor ? int(cursor->shape()) : -1);
        });
        keepGeneralData(0, "9.0");
        Set_Recompute_Trace(trace);
        // The edit's recompute, and the CFD analysis's draft's.
        QCOMPARE(shapes.size(), open == kCfd ? 2 : 1);
        QCOMPARE(shapes.count(int(Qt::WaitCursor)), shapes.size());
        if (!open.isEmpty())
            closeModeless(open, open == kBridle ? "Cancel" : "OK");
    }

    // The wait the user sees lasts from the OK until the windows are drawn:
    // the main window's 3-D view draws the kept edit, and the modeless
    // editor its draft that followed it, under the wait cursor, which goes
    // once they have. The waits as the program's windows show them
    // (widgets/widgetinteraction.h).
    void waitCursorUntilTheWindowsAreDrawn_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("own");
        QTest::newRow("no modeless editor") << QString() << false;
        for (const QString& editor : {kBridle, kCfd})
            for (bool own : {false, true})
                QTest::addRow("%s, %s", qPrintable(editor), own ? "its edit pending" : "nothing pending")
                    << editor << own;
    }
    void waitCursorUntilTheWindowsAreDrawn()
    {
        QFETCH(QString, open);
        QFETCH(bool, own);
        startOver();
        struct ProgramWaits : ScriptedUser {
            WidgetInteraction windows;
            void waitBegins() override
            {
                ++waitsShown;
                windows.waitBegins();
            }
            void waitEnds() override { windows.waitEnds(); }
        } user;
        user.answerQuestions(true);
        if (!open.isEmpty())
            openModeless(open, own);
        ParaStruct* design = GetDataStruct();
        const unsigned long long before = design->geometryChanged.revision();
        auto waiting = [] {
            const QCursor* c = QGuiApplication::overrideCursor();
            return c && c->shape() == Qt::WaitCursor;
        };
        // The first frame of the 3-D view that shows the edit, and the
        // modeless editor's first paint after the OK: whether the wait
        // cursor stood. (The window uncovered where General data stood is
        // drawn again after, from what was drawn.)
        QList<bool> frames, editorPaints;
        const QMetaObject::Connection frame = connect(w->openglwidget, &QOpenGLWidget::frameSwapped, this, [&] {
            if (frames.isEmpty() && w->openglwidget->builtFromRevision().value_or(0) != before)
                frames << waiting();
        });
        struct PaintsOf : QObject {
            QWidget* window;
            std::function<void()> painted;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && o->isWidgetType() && window
                    && static_cast<QWidget*>(o)->window() == window)
                    painted();
                return false;
            }
        } paints;
        paints.window = open.isEmpty() ? nullptr : modeless(open);
        bool ok = false;
        paints.painted = [&] {
            if (ok && editorPaints.isEmpty())
                editorPaints << waiting();
        };
        qApp->installEventFilter(&paints);
        trigger("actionGeneral_data");
        DataDialog* d = w->dataDialog();
        WAIT_FOR_EXPOSED(d);
        d->tableWidget->setFocus();
        d->tableWidget->item(0, 1)->setText("9.0");
        ok = true;
        QTest::mouseClick(d->okButton, Qt::LeftButton);
        WAIT_FOR_STATE(!waiting());
        ok = false;
        qApp->removeEventFilter(&paints);
        disconnect(frame);
        QVERIFY(design->geometryChanged.revision() != before);
        QVERIFY2(!frames.isEmpty(), "the 3-D view did not draw the edit before the wait ended");
        QVERIFY2(!frames.contains(false), "the 3-D view drew the edit under the arrow");
        QVERIFY2(!editorPaints.contains(false), qPrintable(open + " drew under the arrow"));
        QCOMPARE(user.waitsShown > 0, true);
        if (!open.isEmpty())
            closeModeless(open, open == kBridle ? "Cancel" : "OK");
    }
};

QTEST_MAIN(TestModelessEditors)
#include "tst_modelesseditors_gui.moc"
