// The pilot's place is one value: his displacement in percent of the centre
// chord, as the user types it; the distance in metres the lines hang from is
// derived from it. Through the main window on a new project of the default
// design, typing key by key with the event loop turning between keys:
// Pilot position, the polar window of the CFD analysis and the side view
// show the place the design holds, alike; retyping what they show changes
// nothing, nor does typing another place and then the shown one back (the
// risers need no update); a new span keeps the percent and moves the pilot
// with the chord; a project an earlier version wrote (which kept the place
// twice, in metres and a percent that disagreed) opens with the place its
// lines were placed for and saves as a fixed point, and one whose place lies
// beyond the range is told as the windows name and show the displacement.

#include <QTest>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <cmath>
#include <memory>

#include "aero/sideviews.h"
#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "aero/ui/wpolar.h"
#include "core/calcul3d.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "core/pilotplace.h"
#include "lines/ui/bridledialog.h"
#include "shape/ui/datadialog.h"
#include "shell/scaledialog.h"
#include "tests/common/typednumbers.h"
#include "tests/shell/fixedpoint.h"
#include "tests/shell/mainwindowstart.h"
#include "ui_scaledialog.h"

class TestPilotPlace : public QObject
{
    Q_OBJECT

    MainWindowStart desk;
    MainWindow* w = nullptr;
    QString project;

    QString statusText() const
    {
        QStringList texts;
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            texts << l->text();
        return texts.join('|');
    }

    QByteArray fileOnDisk(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // File > Save, and what it wrote.
    QByteArray save()
    {
        w->actionSave->trigger();
        return fileOnDisk(w->currentFileName());
    }

    void trigger(const char* action)
    {
        QAction* a = w->findChild<QAction*>(action);
        QVERIFY2(a, action);
        a->trigger();
    }

    // Pilot position: `typed` key by key (nothing: only looked at), Exit;
    // what its field showed when it opened.
    QString pilotPosition(const QString& typed = QString())
    {
        trigger("actionPilot_position");
        PilotDialog* d = w->pilotDialog();
        statewait::waitUntil([d] { return statewait::windowExposed(d); }, "Pilot position on screen", __FILE__,
                             __LINE__);
        const QString shown = d->pilotdisplacementEdit->text();
        if (!typed.isEmpty()) {
            d->pilotdisplacementEdit->setFocus();
            typeKeyByKeyTurning(d->pilotdisplacementEdit, typed);
        }
        QTest::mouseClick(d->exitButton, Qt::LeftButton);
        return shown;
    }

    // The CFD analysis with its polar window: `typed` key by key into the
    // polar's displacement field, the polar's Exit; the analysis stays open.
    // What the field showed when the polar opened.
    QString polarWindow(const QString& typed = QString())
    {
        trigger("actionCFD_analysis");
        ApameDialog* cfd = w->apameDialog();
        statewait::waitUntil([cfd] { return statewait::windowExposed(cfd); }, "the CFD analysis on screen",
                             __FILE__, __LINE__);
        QTest::mouseClick(cfd->polarButton, Qt::LeftButton);
        QPointer<WPolar> polar = cfd->polarWindow();
        if (!polar)
            return QStringLiteral("(no polar window)");
        statewait::waitUntil([&polar] { return !polar || statewait::windowExposed(polar.data()); },
                             "the polar window on screen", __FILE__, __LINE__);
        if (!polar)
            return QStringLiteral("(the polar window closed)");
        const QString shown = polar->pilotshiftprocEdit->text();
        if (!typed.isEmpty()) {
            polar->pilotshiftprocEdit->setFocus();
            typeKeyByKeyTurning(polar->pilotshiftprocEdit, typed);
        }
        QTest::mouseClick(polar->exitButton, Qt::LeftButton);
        statewait::waitUntil([&polar] { return !polar; }, "the polar window gone", __FILE__, __LINE__);
        return shown;
    }

    // The field left as a user leaves it: Return, Tab, or a click that
    // takes the focus elsewhere (`elsewhere`, a button that takes no focus
    // from a click is given it). Nothing for an empty `how`.
    static void leaveField(QLineEdit* field, QWidget* elsewhere, const QString& how)
    {
        if (how == "Return")
            QTest::keyClick(field, Qt::Key_Return);
        else if (how == "Tab")
            QTest::keyClick(field, Qt::Key_Tab);
        else if (how == "focus")
            elsewhere->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        field->setFocus();
        QCoreApplication::processEvents();
    }

    void closeAnalysis()
    {
        QTest::mouseClick(w->apameDialog()->exitButton, Qt::LeftButton);
        QVERIFY(!w->apameDialog()->isVisible());
    }

    // The side view's text of the displacement.
    static QString sideView(const ParaStruct& d)
    {
        return Pilot_Side_Scene(&d).shiftText.section(':', 1).section('[', 0, 0).trimmed();
    }

    // The project as File > New made it, saved.
    void newProject(const QString& name)
    {
        project = desk.projects() + "/" + name + ".prg";
        desk.fileAnswers << project;
        w->actionNew->trigger();
        QCOMPARE(w->currentFileName(), project);
    }

private slots:
    void initTestCase()
    {
        desk.start();
        w = desk.window;
        // The polar window computes from results of the design; a
        // design without them is told so, which is not what is tried here.
        desk.user.onWarning = [](const QString&, const QString&) {};
    }

    void cleanupTestCase() { desk.stop(); }

    // The default design's pilot hangs 0.8 m behind the leading edge: the
    // design holds that place as its percent, shown as 31.35 in Pilot
    // position, in the polar window and in the side view.
    void shownAlikeEverywhere()
    {
        newProject("shown");
        const ParaStruct* d = GetDataStruct();
        QCOMPARE(d->legaX, 0.8);
        QVERIFY(d->pilotShiftPercent == Pilot_Shift_For(0.8, Centre_Chord(*d)));
        QCOMPARE(pilotPosition(), QStringLiteral("31.35"));
        QCOMPARE(sideView(*d), QStringLiteral("31.35"));
        QCOMPARE(polarWindow(), QStringLiteral("31.35"));
        closeAnalysis();
    }

    // Retyping what is shown, key by key, stores nothing: the saved file is
    // as it was, nothing is pending in the analysis, nothing counts as
    // changed.
    void retypingWhatIsShownChangesNothing()
    {
        newProject("retyped");
        const QByteArray made = save();
        const double percent = GetDataStruct()->pilotShiftPercent;
        QCOMPARE(pilotPosition("31.35"), QStringLiteral("31.35"));
        QVERIFY(GetDataStruct()->pilotShiftPercent == percent);
        QVERIFY2(!statusText().contains("modified"), qPrintable(statusText()));
        QCOMPARE(polarWindow("31.35"), QStringLiteral("31.35"));
        QVERIFY2(!statusText().contains("pending"), qPrintable(statusText()));
        QVERIFY(w->apameDialog()->editedDesign()->pilotShiftPercent == percent);
        closeAnalysis();
        QVERIFY2(!statusText().contains("modified"), qPrintable(statusText()));
        QVERIFY(save() == made);
    }

    // Another displacement typed key by key in Pilot position, then the one
    // it showed typed back (over the field's text, or after erasing it with
    // Backspace), Exit: the pilot hangs where he hung, so nothing was kept
    // and nothing is raised. The file is as it was, nothing counts as
    // changed, and the bridle manager's riser page, whose risers were just
    // hung from the lines, does not ask for them to be updated.
    void typedBackRaisesNothing_data()
    {
        QTest::addColumn<QStringList>("typed"); // each typed over the field's text
        QTest::addColumn<QString>("left");      // how the field is left between two texts
        QTest::newRow("40, then the shown value") << QStringList{"40", "31.35"} << "";
        QTest::newRow("40, Backspace, the shown value") << QStringList{"40\b\b31.35"} << "";
        QTest::newRow("40, 40.5, then the shown value") << QStringList{"40", "40.5", "31.35"} << "";
        // Left in between, 40 is kept for a while: the shown value typed
        // back is still the design's own, not its rounding.
        for (const char* left : {"Return", "Tab", "focus"}) {
            QTest::addRow("40, %s, then the shown value", left) << QStringList{"40", "31.35"} << left;
            QTest::addRow("40, %s, 40.5, %s, then the shown value", left, left)
                << QStringList{"40", "40.5", "31.35"} << left;
        }
    }
    void typedBackRaisesNothing()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, left);
        newProject("typedback");
        BridleDialog* bridle = w->bridleDialog();
        // The risers hung from the lines as they are: the bridle manager's OK.
        trigger("actionBridle");
        WAIT_FOR_EXPOSED(bridle);
        QTest::mouseClick(bridle->okButton, Qt::LeftButton);
        QVERIFY(!bridle->isVisible());
        ParaStruct* d = GetDataStruct();
        QVERIFY(!d->linesOutdated);
        const QByteArray made = save();
        const double percent = d->pilotShiftPercent;

        trigger("actionPilot_position");
        PilotDialog* pilot = w->pilotDialog();
        WAIT_FOR_EXPOSED(pilot);
        QCOMPARE(pilot->pilotdisplacementEdit->text(), QStringLiteral("31.35"));
        for (const QString& text : typed) {
            typeKeyByKeyTurning(pilot->pilotdisplacementEdit, text);
            // Moved as typed, on the way.
            if (text != typed.last()) {
                QCOMPARE(d->pilotShiftPercent, text.toDouble());
                leaveField(pilot->pilotdisplacementEdit, pilot->exitButton, left);
                QCOMPARE(d->pilotShiftPercent, text.toDouble());
            }
        }
        QTest::mouseClick(pilot->exitButton, Qt::LeftButton);
        QVERIFY(!pilot->isVisible());

        QVERIFY(d->pilotShiftPercent == percent);
        QVERIFY2(!statusText().contains("modified"), qPrintable(statusText()));
        QVERIFY(save() == made);
        QVERIFY2(!d->linesOutdated, "nothing was kept, and the risers are to be updated");
        // What the riser page reads.
        trigger("actionBridle");
        WAIT_FOR_EXPOSED(bridle);
        bridle->tabWidget->setCurrentIndex(2);
        QVERIFY(!bridle->editedDesign()->linesOutdated);
        QTest::mouseClick(bridle->cancelButton, Qt::LeftButton);
        QVERIFY(!bridle->isVisible());

        // A place kept is told there, as ever.
        pilotPosition("40");
        QVERIFY(d->linesOutdated);
    }

    // The polar window's displacement alike: 40 stored as the field is
    // left, then the value it showed typed back and the window closed: the
    // analysis holds the design's own displacement, nothing is pending.
    void polarTypedBackKeepsNothing_data()
    {
        QTest::addColumn<QString>("left");
        for (const char* left : {"Return", "Tab", "focus"})
            QTest::newRow(left) << QString(left);
    }
    void polarTypedBackKeepsNothing()
    {
        QFETCH(QString, left);
        newProject("polarback");
        const QByteArray made = save();
        const double percent = GetDataStruct()->pilotShiftPercent;
        trigger("actionCFD_analysis");
        ApameDialog* cfd = w->apameDialog();
        WAIT_FOR_EXPOSED(cfd);
        QTest::mouseClick(cfd->polarButton, Qt::LeftButton);
        QPointer<WPolar> polar = cfd->polarWindow();
        QVERIFY(polar);
        WAIT_FOR_EXPOSED(polar.data());
        QCOMPARE(polar->pilotshiftprocEdit->text(), QStringLiteral("31.35"));
        typeKeyByKeyTurning(polar->pilotshiftprocEdit, "40");
        leaveField(polar->pilotshiftprocEdit, polar->exitButton, left);
        QCOMPARE(cfd->editedDesign()->pilotShiftPercent, 40.0);
        typeKeyByKeyTurning(polar->pilotshiftprocEdit, "31.35");
        QTest::mouseClick(polar->exitButton, Qt::LeftButton);
        WAIT_FOR_STATE(!polar);
        QVERIFY(cfd->editedDesign()->pilotShiftPercent == percent);
        QVERIFY2(!statusText().contains("pending"), qPrintable(statusText()));
        closeAnalysis();
        QVERIFY(GetDataStruct()->pilotShiftPercent == percent);
        QVERIFY2(!statusText().contains("modified"), qPrintable(statusText()));
        QVERIFY(save() == made);
    }

    // The displacement typed in Pilot position is what the design holds and
    // what every view shows; a new span keeps it and moves the pilot with
    // the chord; saved, the project is a fixed point.
    void typedPlaceIsHeldAndKeptBySpan()
    {
        newProject("typed");
        pilotPosition("33.5");
        ParaStruct* d = GetDataStruct();
        QCOMPARE(d->pilotShiftPercent, 33.5);
        QVERIFY(d->legaX == Pilot_Distance(33.5, Centre_Chord(*d)));
        QCOMPARE(float(d->legaX), d->hangingPoint.x());
        QCOMPARE(pilotPosition(), QStringLiteral("33.50"));
        QCOMPARE(sideView(*d), QStringLiteral("33.50"));
        QCOMPARE(polarWindow(), QStringLiteral("33.50"));
        closeAnalysis();
        QVERIFY2(!statusText().contains("pending"), qPrintable(statusText()));

        // General data: span 11.6 -> 9.0.
        const double metres = d->legaX;
        const double chord = Centre_Chord(*d);
        trigger("actionGeneral_data");
        DataDialog* data = w->dataDialog();
        WAIT_FOR_EXPOSED(data);
        data->tableWidget->setFocus();
        data->tableWidget->item(0, 1)->setText("9.0");
        QTest::mouseClick(data->okButton, Qt::LeftButton);
        QCOMPARE(d->span, 9.0);
        QCOMPARE(d->pilotShiftPercent, 33.5);
        QVERIFY(Centre_Chord(*d) < 0.8 * chord);
        QVERIFY(std::fabs(d->legaX / metres - Centre_Chord(*d) / chord) < 1e-12);
        QCOMPARE(pilotPosition(), QStringLiteral("33.50"));
        QCOMPARE(polarWindow(), QStringLiteral("33.50"));
        closeAnalysis();

        const QByteArray file = save();
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(file);
        QVERIFY(read);
        QCOMPARE(read->pilotShiftPercent, 33.5);
        QVERIFY(read->legaX == d->legaX);
        QVERIFY(fixedpoint::reopenedAndSaved(file) == file);
    }

    // A scaled copy keeps the pilot at his place along the chord: the same
    // percent, the distance scaled with the wing; the project open stays
    // as it was.
    void scaledCopyKeepsThePercent()
    {
        newProject("scaled");
        pilotPosition("33.5");
        const ParaStruct* d = GetDataStruct();
        const double metres = d->legaX;
        const QString copy = desk.projects() + "/scaled-copy.prg";
        desk.fileAnswers << copy;
        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        WAIT_FOR_EXPOSED(s);
        s->form()->squareEdit->setFocus();
        typeKeyByKeyTurning(s->form()->squareEdit, QString::number(1.21 * d->flatArea, 'f', 2));
        const double factor = s->factor();
        QVERIFY(factor > 1.05);
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(fileOnDisk(copy));
        QVERIFY(read);
        QVERIFY(read->pilotShiftPercent == 33.5);
        QVERIFY(std::fabs(read->legaX / (factor * metres) - 1) < 1e-9);
        QVERIFY(d->pilotShiftPercent == 33.5);
        QVERIFY(d->legaX == metres);
    }

    // A project an earlier version wrote held the default design's pilot
    // as 0.8 m beside a percent of 25 it never meant: its lines were placed
    // for the 0.8 m. It opens with the pilot there, the percent of its
    // centre chord shown, nothing changed or brought into range, and saves
    // as a fixed point.
    void earlierProjectKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("2026-12-10") << "written-2026-12-10-template-34.prg";
        QTest::newRow("2026-12-12") << "template-34.prg";
    }
    void earlierProjectKeepsItsPlace()
    {
        QFETCH(QString, file);
        const QString fixture = qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/fuzz/corpus/prg/" + file;
        const QString copy = desk.projects() + "/earlier-" + file;
        QFile::remove(copy);
        QVERIFY(QFile::copy(fixture, copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        // What it holds: the place in metres and another percent.
        const std::unique_ptr<ParaStruct> written = fixedpoint::opened(fileOnDisk(copy));
        QVERIFY(written);
        QCOMPARE(written->legaX, 0.8);

        desk.user.asked.clear();
        desk.fileAnswers << copy;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), copy);
        for (const AskedEntry& a : desk.user.asked)
            QVERIFY2(!a.text.contains("pilotShiftPercent"), qPrintable(a.text));
        const ParaStruct* d = GetDataStruct();
        QCOMPARE(d->legaX, 0.8);
        QCOMPARE(d->hangingPoint.x(), 0.8f);
        QVERIFY(d->pilotShiftPercent == Pilot_Shift_For(0.8, Centre_Chord(*d)));
        QCOMPARE(pilotPosition(), QStringLiteral("31.35"));
        QCOMPARE(polarWindow(), QStringLiteral("31.35"));
        closeAnalysis();

        const QByteArray saved = save();
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(saved);
        QVERIFY(read);
        QVERIFY(read->pilotShiftPercent == d->pilotShiftPercent);
        QCOMPARE(read->legaX, 0.8);
        QVERIFY(fixedpoint::reopenedAndSaved(saved) == saved);
    }

    // The project an earlier version wrote, its pilot 5 m behind the
    // leading edge as its lines were placed: beyond the range, he hangs at
    // 150 % of the centre chord, and Open says so as the windows name and
    // show the displacement (two decimals), with the place the file held.
    // The file is the earlier version's, its distance in metres set to 5 m.
    // Just beyond the bound (0.1 mm) the notice shows the decimals that tell
    // the place in the file from the bound, not the bound twice; a
    // nanometre beyond, nothing a user sees moves and nothing is told.
    void earlierProjectBeyondTheRangeIsTold_data()
    {
        QTest::addColumn<double>("beyond"); // metres beyond 150 % of the centre chord; 0: the file's 5 m
        QTest::addColumn<QString>("told");  // what the line says after the field's name; empty: no line
        QTest::newRow("5 m") << 0.0 << "195.92 %, now 150.00 % (from -50 to 150 %)";
        QTest::newRow("0.1 mm beyond") << 1e-4 << "150.004 %, now 150.00 % (from -50 to 150 %)";
        QTest::newRow("a nanometre beyond") << 1e-9 << "";
    }
    void earlierProjectBeyondTheRangeIsTold()
    {
        QFETCH(double, beyond);
        QFETCH(QString, told);
        const QString fixture =
            qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/fuzz/corpus/prg/template-34.prg";
        const QByteArray written = fileOnDisk(fixture);
        QVERIFY(!written.isEmpty());
        // Where the file holds the distance: the one place the bytes of the
        // design differ when only it does.
        const std::unique_ptr<ParaStruct> read = fixedpoint::opened(written);
        QVERIFY(read);
        QCOMPARE(read->legaX, 0.8);
        const QByteArray at08 = Project_File_Bytes(*read);
        const double legaX = beyond > 0 ? 1.5 * Outline_Centre_Chord(*read) + beyond : 5.0;
        read->legaX = legaX;
        const QByteArray at5 = Project_File_Bytes(*read);
        QCOMPARE(at08.size(), at5.size());
        qsizetype offset = 0;
        while (offset < at08.size() && at08[offset] == at5[offset])
            ++offset;
        QVERIFY(offset + 8 <= written.size());
        QCOMPARE(written.mid(offset, 8), at08.mid(offset, 8));
        QCOMPARE(at5.mid(offset + 8), at08.mid(offset + 8));
        QByteArray behind = written;
        behind.replace(offset, 8, at5.mid(offset, 8));
        const QString copy = desk.projects() + "/earlier-" + QString(QTest::currentDataTag()).replace(' ', '-') + ".prg";
        QFile::remove(copy);
        {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(behind), behind.size());
        }

        desk.user.asked.clear();
        desk.fileAnswers << copy;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), copy);
        QStringList said;
        for (const AskedEntry& a : desk.user.asked)
            if (a.kind == "warning" && a.title == "Open" && a.text.contains("earlier version"))
                said << a.text;
        const QString name = QStringLiteral("pilot displacement (the pilot %1 m behind the leading edge in the file)")
                                 .arg(legaX, 0, 'f', 2);
        if (told.isEmpty()) {
            for (const QString& text : said)
                QVERIFY2(!text.contains("pilot displacement"), qPrintable(text));
        } else {
            QCOMPARE(said.size(), 1);
            const QString line = said.first().section('\n', 2, 2);
            QCOMPARE(line.section(": ", 0, 0), name);
            QVERIFY2(said.first().contains(name + ": " + told), qPrintable(said.first()));
        }
        // The field that shows it, and what it shows.
        QCOMPARE(pilotPosition(), QStringLiteral("150.00"));
        QCOMPARE(GetDataStruct()->pilotShiftPercent, 150.0);
    }
};

QTEST_MAIN(TestPilotPlace)
#include "tst_pilotplace_gui.moc"
