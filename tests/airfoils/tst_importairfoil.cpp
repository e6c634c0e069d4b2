#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>
#include <cmath>
#include <memory>

#include "tests/core/designfixture.h"
#include "core/airfoil.h"
#include "core/calcul3d.h"
#include "core/filesave.h"
#include "airfoils/ui/editairfoildialog.h"
#include "tests/common/airfoilfiletable.h"
#include "tests/common/askedairfoil.h"
#include "tests/common/foilgen.h"
#include "tests/common/paintcounter.h"
#include "airfoils/ui/importairfoildialog.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/common/waitcursorlog.h"
#include "tests/common/windowgrowth.h"
#include "core/notify.h"
#include "core/parastruct.h"

// Import, assignment, selection, transition ribs, morphing hand-off, the
// airfoil table and "apply  ok", on the 34-cell test wing with airfoil files
// generated into a work directory of the test's own.
class TestImportAirfoil : public QObject
{
    Q_OBJECT
    QTemporaryDir work;
    ParaStruct* live = nullptr;
    std::unique_ptr<ImportAirFoilDialog> dialog;
    std::unique_ptr<EditAirFoilDialog> morphDialog;
    QStringList steps;
    ScriptedUser user;
    QStringList warnings;
    QString chosen;
    QStringList asked;
    QString plainFile;

    void importFile(const QString& path)
    {
        chosen = path;
        emit dialog->importButton->pressed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QVERIFY(QDir(work.path()).mkpath("Airfoils"));
        GetGlobClass()->workDir = work.path();
        foilgen::Naca4 f;
        f.thickness = 0.15;
        plainFile = foilgen::writeFile(work.path() + "/Airfoils", "gen2415.dat",
                                       foilgen::plainTable(foilgen::naca4(f, 81)));
        QVERIFY(!plainFile.isEmpty());
        Set_Recompute_Trace([this](const char* step) { steps << step; });
    }

    void init()
    {
        live = GetDataStruct();
        *live = *fixture::makeWing(34);
        for (int k = 0; k < 4; ++k)
            live->designAirfoilNames[k] = QString("design %1").arg(k);
        steps.clear();
        warnings.clear();
        asked.clear();
        user.onOpenFile = [this](const QString& caption, const QString& dir, const QString& filter) {
            asked << caption + "|" + dir + "|" + filter;
            return chosen;
        };
        user.onSaveFile = user.onOpenFile;
        // The dialog's own warnings carry a title; what the airfoil library
        // tells the user on the way (no title) is not counted here.
        user.onWarning = [this](const QString& t, const QString& m) {
            if (!t.isEmpty())
                warnings << t + "|" + m;
        };
        morphDialog = std::make_unique<EditAirFoilDialog>();
        dialog = std::make_unique<ImportAirFoilDialog>();
        dialog->Setup_EditAirfoil(morphDialog.get());
        dialog->show();
    }

    void cleanup()
    {
        dialog.reset();
        morphDialog.reset();
    }

    void formAsItStarts()
    {
        QCOMPARE(dialog->windowTitle(), QString("Airfoil's selection dialog"));
        QVERIFY(dialog->isSizeGripEnabled());
        QVERIFY(!dialog->workgroupBox->isEnabled());
        QCOMPARE(dialog->as_p0->toolTip(), QString("set this airfoil as main airfoil"));
        QCOMPARE(dialog->as_p3->toolTip(), QString("set as edge-tip foil"));
        // Rib 0 too: a wing of two cells has both transitions there.
        QCOMPARE(dialog->transrib2_spinBox->minimum(), 0);
        QCOMPARE(dialog->index3_spinBox->maximum(), 3);
        QCOMPARE(dialog->foil_2->slot(), 2);
        QCOMPARE(dialog->foil_2->airfoil(), live->designAirfoils[2]);
        QCOMPARE(dialog->workingName(), QString("*"));
    }

    // At its form's size the dialog is as it was drawn; maximized, the
    // working airfoil, the four design airfoils and the wing composer take
    // the room, and nothing leaves the window or lies over another part.
    void growsWithTheWindow()
    {
        using namespace windowgrowth;
        const QList<QWidget*> parts = {dialog->groupBox,     dialog->label_3,     dialog->workgroupBox,
                                       dialog->importButton, dialog->okButton,    dialog->groupBox_2,
                                       dialog->label_5,      dialog->index3_spinBox};
        showAt(dialog.get(), QSize(1060, 660));
        QString problem = laidOutProblem(dialog.get(), parts);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QSize work = dialog->foil_work->size();
        const QSize design = dialog->foil_0->size();
        const QSize composer = dialog->wing_compozer->size();
        saveShot(dialog.get(), QStringLiteral("airfoils"));
        showAt(dialog.get(), kMaximized);
        saveShot(dialog.get(), QStringLiteral("airfoils-max"));
        problem = laidOutProblem(dialog.get(), parts);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(dialog->foil_work->width() > work.width() + 250, qPrintable(QString::number(dialog->foil_work->width())));
        QVERIFY2(dialog->foil_0->width() > design.width() + 150, qPrintable(QString::number(dialog->foil_0->width())));
        QVERIFY2(dialog->wing_compozer->width() > composer.width() + 450,
                 qPrintable(QString::number(dialog->wing_compozer->width())));
        QVERIFY2(dialog->wing_compozer->height() > composer.height() + 50,
                 qPrintable(QString::number(dialog->wing_compozer->height())));
        // The parts below the composer stand at the window's foot, not in
        // the middle of it.
        QVERIFY(dialog->index3_spinBox->mapTo(dialog.get(), QPoint(0, 0)).y() > 900);
    }

    void importAssignSaveAndReadBack()
    {
        importFile(plainFile);
        QCOMPARE(asked.value(0), "Select airfoil|" + work.path() + "/Airfoils|Files (*.txt *.dat)");
        QVERIFY(dialog->workgroupBox->isEnabled());
        const QPolygonF imported = Import_Airfoil_File(plainFile);
        QCOMPARE(dialog->workingAirfoil(), imported);
        QCOMPARE(dialog->foil_work->airfoil(), imported);
        QCOMPARE(dialog->foil_work->slot(), 9);
        QCOMPARE(dialog->foil_work->label(), QString("imported"));
        QCOMPARE(dialog->workingName(), QString("gen2415.dat"));

        dialog->as_p0->click();
        QCOMPARE(live->designAirfoils[0].size(), 1000);
        QCOMPARE(live->designAirfoils[0], imported.mid(0, 1000));
        QCOMPARE(live->designAirfoilNames[0], QString("gen2415.dat"));
        QCOMPARE(dialog->foil_0->airfoil(), live->designAirfoils[0]);
        QVERIFY(steps.isEmpty()); // nothing recomputed before "apply  ok"

        chosen = work.path() + "/saved.txt";
        dialog->saveButton->click();
        QCOMPARE(asked.value(1), QString("Save File as||Files (airfoil.txt *.out *.txt *.dat)"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.last(), QByteArray()); // the text ends with its last line
        // Every point after the first, between the two trailing-edge lines;
        // the airfoil ends on (1, 0), which is written once.
        QCOMPARE(imported.last(), QPointF(1, 0));
        const qsizetype rows = imported.size(); // (1, 0), the points between, (1, 0)
        QCOMPARE(lines.size(), 1 + rows + 1);
        QCOMPARE(lines[0], (chosen + " \t").toUtf8());
        QCOMPARE(lines[1], QByteArray("1.00000   0.00000 \t"));
        QCOMPARE(lines[rows], QByteArray("1.00000   0.00000 \t"));
        const QRegularExpression row("^-?\\d\\.\\d{5}   -?\\d\\.\\d{5} \\t$");
        for (int i = 1; i <= rows; ++i)
            QVERIFY2(row.match(QString::fromLatin1(lines[i])).hasMatch(), lines[i].constData());
        for (int i = 1; i + 1 < imported.size(); ++i)
            QCOMPARE(lines[i + 1],
                     QString("%1   %2 \t").arg(imported[i].x(), 7, 'f', 5).arg(imported[i].y(), 7, 'f', 5).toLatin1());

        // The table reads back as the airfoil it was written from, within
        // the five decimals it is written with.
        const QPolygonF read = Read_Airfoil_File(chosen);
        QCOMPARE(read.size(), imported.size());
        for (int i = 0; i < read.size(); ++i)
            QVERIFY2(std::fabs(read[i].x() - imported[i].x()) <= 5e-6 && std::fabs(read[i].y() - imported[i].y()) <= 5e-6,
                     qPrintable(QString::number(i)));
        // Imported again it comes back as it was, within the five decimals
        // of the table: the import keeps the table's trailing edge and nose.
        // (It once came back within a thousandth of the chord, moved aft.)
        const QPolygonF back = Import_Airfoil_File(chosen);
        QCOMPARE(back.size(), kStandardFoilPoints);
        double worst = 0;
        for (const QPointF& q : back)
            worst = std::max(worst, foilgen::distanceTo(imported, q));
        QVERIFY2(worst < 2e-5, qPrintable(QString::number(worst)));
    }

    void fileWithoutAContourImportsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no numbers") << "no airfoil here\n" << "known layout";
        QTest::newRow("two points") << "GEN\n1.0 0.0\n0.0 0.0\n" << "three";
        // The sides listed separately from the leading edge after counts
        // that do not match them; the first side alone.
        const QPolygonF contour = foilgen::naca4({0.02, 0.4, 0.12, false}, 61);
        QTest::newRow("separate sides, counts off")
            << foilgen::separateSidesTable(foilgen::upperSide(contour), foilgen::lowerSide(contour))
                   .replace("61.  61.", "61.  60.")
            << "gives the point counts of the two sides, 61 and 60, but 122 points follow";
        QTest::newRow("first side only") << foilgen::plainTable(contour.mid(0, 61)) << "not at the trailing edge";
    }

    void fileWithoutAContourImportsNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        importFile(plainFile);
        const QPolygonF before = dialog->workingAirfoil();
        const QString junk = foilgen::writeFile(work.path() + "/Airfoils", "junk.dat", text);
        importFile(junk);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings[0].contains("nothing imported: junk.dat"));
        QVERIFY2(warnings[0].contains(reason), qPrintable(warnings[0]));
        QCOMPARE(dialog->workingAirfoil(), before);
        QCOMPARE(dialog->workingName(), QString("gen2415.dat"));
    }

    // The files every program reads alike (airfoilfiletable.h), through
    // Import airfoil: a read one becomes the working airfoil with the
    // section's thickness, a refused one is told naming the file, in the
    // reader's words, and the working airfoil stays.
    void airfoilFileTable_data()
    {
        QVERIFY(airfoilfiletable::addTestData(work.path() + "/Airfoils/table"));
    }
    void airfoilFileTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(double, thickness);
        importFile(plainFile);
        const QPolygonF before = dialog->workingAirfoil();
        user.asked.clear();
        importFile(path);
        const QString name = QFileInfo(path).fileName();
        if (!told.isEmpty()) {
            const QString heading = "Import airfoil| nothing imported: " + name + "\n";
            const QString said = askedairfoil::toldInWindow(user.asked, warnings, path, heading);
            QVERIFY2(airfoilfiletable::Told(said, told), qPrintable(said + " | " + warnings.join('|')));
            QCOMPARE(dialog->workingAirfoil(), before);
            return;
        }
        QCOMPARE(warnings, QStringList());
        QCOMPARE(dialog->workingName(), name);
        const double shown = airfoilfiletable::extentPercent(dialog->workingAirfoil());
        QVERIFY2(std::fabs(shown - thickness) < 0.05, qPrintable(QString("%1, file %2").arg(shown).arg(thickness)));
    }

    // A file the check refuses by its points' shape alone (one point
    // raised 2 % of the chord) is put as a question that names the line and
    // how far it leaves the curve, titled as the import's other boxes:
    // Cancel, the default, and Escape import nothing and tell nothing more,
    // and leave the working airfoil's group as it was (greyed with nothing
    // to act on); OK imports the file as written, the raised point and all.
    void unusualFileIsAskedAbout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("working"); // a working airfoil imported before
        for (const char* answer : {"Cancel", "Escape", "OK"})
            for (bool working : {true, false})
                QTest::addRow("%s, %s", answer, working ? "a working airfoil" : "none")
                    << QString(answer) << working;
    }
    void unusualFileIsAskedAbout()
    {
        QFETCH(QString, answer);
        QFETCH(bool, working);
        const askedairfoil::Unusual file = askedairfoil::unusualFile(work.path() + "/Airfoils");
        QVERIFY(!file.path.isEmpty());
        QVERIFY2(Read_Airfoil(file.path).askable, qPrintable(Read_Airfoil(file.path).refusal));
        if (working)
            importFile(plainFile);
        QCOMPARE(dialog->workgroupBox->isEnabled(), working);
        const QPolygonF before = dialog->workingAirfoil();
        const QString name = dialog->workingName();
        user.asked.clear();
        user.onQuestion = askedairfoil::answer(answer);
        importFile(file.path);
        user.onQuestion = nullptr;
        const QStringList put = askedairfoil::questions(user.asked);
        QCOMPARE(put.size(), 1);
        QVERIFY2(put[0].contains("raised-clarky.dat") && put[0].contains(file.line) && put[0].contains("% of the chord"),
                 qPrintable(put[0]));
        QCOMPARE(warnings, QStringList());
        // Titled as the import's other boxes: the warning of a file it
        // refuses outright.
        const QString junk = foilgen::writeFile(work.path() + "/Airfoils", "junk.dat", QString("no airfoil here\n"));
        importFile(junk);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(askedairfoil::questionTitles(user.asked), QStringList{warnings[0].section('|', 0, 0)});
        QCOMPARE(warnings[0].section('|', 0, 0), QString("Import airfoil"));
        if (answer != "OK") {
            QCOMPARE(dialog->workingAirfoil(), before);
            QCOMPARE(dialog->workingName(), name);
            // Nothing to act on stays greyed.
            QCOMPARE(dialog->workgroupBox->isEnabled(), working);
            return;
        }
        QCOMPARE(dialog->workingName(), QString("raised-clarky.dat"));
        QCOMPARE(dialog->foil_work->airfoil(), dialog->workingAirfoil());
        QVERIFY(dialog->workgroupBox->isEnabled());
        const double shown = airfoilfiletable::extentPercent(dialog->workingAirfoil());
        QVERIFY2(std::fabs(shown - file.thickness) < 0.05, qPrintable(QString("%1, file %2").arg(shown).arg(file.thickness)));
        // Without a window the same file stays refused.
        QString why;
        QVERIFY(Import_Airfoil_File(file.path, &why).isEmpty());
        QVERIFY(why.contains(file.line));
    }

    // Import with the file chooser cancelled, or with a file it refuses,
    // changes nothing: the working airfoil and a morphing result stay, and
    // the group that acts on them stays as it was, greyed where there is
    // nothing to act on (its buttons then do nothing).
    void importThatReadsNothingChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");
        for (const char* how : {"chooser cancelled", "file refused"})
            for (const char* before : {"nothing", "a working airfoil", "a morphing result"})
                QTest::addRow("%s, %s", how, before) << QString(how) << QString(before);
    }
    void importThatReadsNothingChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, before);
        QVERIFY(!dialog->workgroupBox->isEnabled());
        if (before != "nothing")
            importFile(plainFile);
        if (before == "a morphing result")
            emit morphDialog->to_workfoil(live->designAirfoils[1]);
        const bool something = before != "nothing";
        QCOMPARE(dialog->workgroupBox->isEnabled(), something);
        const QPolygonF working = dialog->workingAirfoil(), morphed = dialog->morphedResult();
        const QString name = dialog->workingName();
        if (how == "file refused") {
            const QString junk = foilgen::writeFile(work.path() + "/Airfoils", "junk.dat", QString("no airfoil here\n"));
            importFile(junk);
            QCOMPARE(warnings.size(), 1);
        } else {
            importFile(QString());
            QCOMPARE(warnings, QStringList());
        }
        QCOMPARE(dialog->workingAirfoil(), working);
        QCOMPARE(dialog->morphedResult(), morphed);
        QCOMPARE(dialog->foil_work->airfoil(), morphed.isEmpty() ? working : morphed);
        QCOMPARE(dialog->workingName(), name);
        QCOMPARE(dialog->workgroupBox->isEnabled(), something);
        for (QToolButton* b : {dialog->as_p0, dialog->as_p1, dialog->as_p2, dialog->as_p3, dialog->editfoilButton,
                               dialog->saveButton})
            QCOMPARE(b->isEnabled(), something);
        if (!something) {
            dialog->as_p1->click(); // nothing to assign
            QCOMPARE(live->designAirfoils[1], fixture::standardAirfoil(0.16, 0.025));
            QCOMPARE(live->designAirfoilNames[1], QString("design 1"));
        }
    }

    // Reading, checking and drawing a file of many points is a wait the
    // user sees: the wait cursor stands from the press of Import until the
    // work view has drawn the airfoil read.
    void importWaitsUntilDrawn()
    {
        WAIT_FOR_EXPOSED(dialog.get());
        PaintCounter drawn;
        dialog->foil_work->installEventFilter(&drawn);
        dialog->foil_work->update();
        WAIT_FOR_STATE(drawn.paints > 0);
        dialog->foil_work->removeEventFilter(&drawn);
        ProgramWaits waits;
        WaitCursorLog log;
        waits.onOpenFile = [&](const QString&, const QString&, const QString&) {
            log.noteNextTurn("the event loop's first turn after the file was chosen");
            return plainFile;
        };
        log.shows = [this](const QWidget* painted) { return painted == dialog->foil_work; };
        log.start();
        QTest::mouseClick(dialog->importButton, Qt::LeftButton);
        WAIT_FOR_STATE(log.done() && !Wait_Cursor_Shown());
        log.stop();
        QCOMPARE(dialog->workingName(), QString("gen2415.dat"));
        QVERIFY2(log.fault().isEmpty(), qPrintable(log.fault()));
        QVERIFY(waits.waitsShown > 0);
    }

    void clickingAPreviewSelectsItsAirfoil()
    {
        QTest::mouseClick(dialog->foil_2, Qt::LeftButton);
        QCOMPARE(dialog->selectedAirfoil(), 2);
        QVERIFY(dialog->workgroupBox->isEnabled());
        QCOMPARE(dialog->workingAirfoil(), live->designAirfoils[2]);
        QCOMPARE(dialog->foil_work->airfoil(), live->designAirfoils[2]);
        QCOMPARE(dialog->workingName(), QString("*"));

        // A preview that never had an airfoil selects design airfoil 0.
        Airfarea empty;
        connect(&empty, &Airfarea::to_selectfoil, dialog.get(), &ImportAirFoilDialog::SelectFoil);
        QTest::mouseClick(&empty, Qt::LeftButton);
        QCOMPARE(dialog->selectedAirfoil(), 0);
        QCOMPARE(dialog->workingAirfoil(), live->designAirfoils[0]);
        // The work view ignores clicks.
        QTest::mouseClick(dialog->foil_work, Qt::LeftButton);
        QCOMPARE(dialog->selectedAirfoil(), 0);
    }

    // The transition ribs stay behind the first rib and ahead of position 3
    // (the last rib - 1), also when typed far beyond the wing.
    void transitionRibsStayInsideTheWing_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("tr1");
        QTest::addColumn<int>("tr2");
        QTest::addColumn<int>("want1");
        QTest::addColumn<int>("want2");
        QTest::newRow("34 cells, in range") << 34 << 5 << 9 << 5 << 9;
        QTest::newRow("34 cells, tr1 at 0") << 34 << 0 << 9 << 1 << 9;
        QTest::newRow("35 cells, tr1 at 0") << 35 << 0 << 9 << 2 << 9;
        QTest::newRow("34 cells, tr2 below tr1") << 34 << 8 << 3 << 8 << 9;
        QTest::newRow("34 cells, tr1 at 120") << 34 << 120 << 120 << 15 << 16;
        QTest::newRow("34 cells, tr2 at 120") << 34 << 5 << 120 << 5 << 16;
        QTest::newRow("5 cells") << 5 << 40 << 60 << 2 << 2;
        QTest::newRow("8 cells") << 8 << 40 << 60 << 2 << 3;
        QTest::newRow("2 cells") << 2 << 40 << 60 << 0 << 0;
    }

    void transitionRibsStayInsideTheWing()
    {
        QFETCH(int, cells);
        QFETCH(int, tr1);
        QFETCH(int, tr2);
        QFETCH(int, want1);
        QFETCH(int, want2);
        dialog->reject();
        *live = *fixture::makeWing(cells);
        dialog->show();
        dialog->transrib1_spinBox->setValue(tr1);
        dialog->transrib2_spinBox->setValue(tr2);
        QCOMPARE(live->transitionRib1, want1);
        QCOMPARE(live->transitionRib2, want2);
        QCOMPARE(dialog->transrib1_spinBox->value(), want1);
        emit dialog->okButton->pressed();
        QVERIFY(steps.contains("Setup_Wing_Airfoils"));
    }

    void airfoilIndexesGoToThePositions()
    {
        dialog->index1_spinBox->setValue(3);
        QCOMPARE(live->positionAirfoilIndex[1], 3);
        // Closed as the window's close button closes it: the edit is kept.
        dialog->close();
        QCOMPARE(live->positionAirfoilIndex[1], 3);
        live->positionAirfoilIndex[2] = 0;
        dialog->show();
        QCOMPARE(dialog->index2_spinBox->value(), 0);
        QCOMPARE(dialog->index1_spinBox->value(), 3);
    }

    void morphingResultIsAssignedUnderTheWorkingName()
    {
        importFile(plainFile);
        const QPolygonF before = dialog->workingAirfoil();
        dialog->editfoilButton->click();
        QVERIFY(morphDialog->isVisible());
        QCOMPARE(morphDialog->morphwidget->workingAirfoil(), before);
        morphDialog->verticalSlider->setValue(50);
        const QPolygonF morphed = dialog->morphedResult();
        QCOMPARE(morphed, MorphAirfoil(live, 1.5, 0, 0, 1, 1, before));
        // (the work view shows the result, drawn or not)
        QCOMPARE(dialog->foil_work->airfoil(), morphed);

        // The table holds the airfoil the work view shows, as an assignment
        // takes it.
        chosen = work.path() + "/morphed.txt";
        dialog->saveButton->click();
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()), Airfoil_Table_Text(chosen, morphed));
        QVERIFY(morphed[1] != before[1]);

        dialog->as_p2->click();
        QCOMPARE(live->designAirfoils[2], morphed.mid(0, 1000));
        QCOMPARE(live->designAirfoilNames[2], QString("gen2415.dat"));
        QCOMPARE(dialog->workingAirfoil(), morphed);
    }

    void applyRecomputesTheRibAirfoils()
    {
        const int rib = live->firstRib;
        const QPolygonF oldRib = live->ribAirfoils[rib];
        for (int k = 0; k < kLineRows; ++k) {
            const QPointF p = oldRib[100 * k + 50];
            live->rowMarkers[k] = QPointF(40 + 560 * p.x(), -560 * p.y());
        }
        importFile(plainFile);
        dialog->as_p0->click();
        const unsigned long long revision = live->geometryChanged.revision();
        live->linesOutdated = false;
        emit dialog->okButton->pressed();
        for (int k = 0; k < kLineRows; ++k)
            QCOMPARE(live->rowCentreIndex[k], 100 * k + 50); // found on the rib airfoil before the recompute
        QVERIFY(steps.contains("Setup_Wing_Airfoils"));
        QVERIFY(live->ribAirfoils[rib] != oldRib);
        QVERIFY(std::abs(live->ribAirfoils[rib][250].y() - live->designAirfoils[0][250].y()) < 1e-9);
        QVERIFY(live->geometryChanged.revision() != revision);
        QVERIFY(live->linesOutdated);
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->workingAirfoil().isEmpty());
        QVERIFY(dialog->foil_work->airfoil().isEmpty());
    }

    void showStartsWithoutWorkingAirfoil()
    {
        importFile(plainFile);
        dialog->hide();
        emit morphDialog->to_workfoil(live->designAirfoils[3]);
        dialog->show();
        QVERIFY(dialog->morphedResult().isEmpty());
        QVERIFY(dialog->workingAirfoil().isEmpty());
        QCOMPARE(dialog->workingName(), QString("*"));
        // With nothing to act on, the group is greyed: its save asks for
        // no file and writes none.
        QVERIFY(!dialog->workgroupBox->isEnabled());
        asked.clear();
        chosen = work.path() + "/empty.txt";
        dialog->saveButton->click();
        QCOMPARE(asked, QStringList());
        QVERIFY(!QFile::exists(chosen));
        // Choosing a design airfoil gives it something to act on again.
        QTest::mouseClick(dialog->foil_2, Qt::LeftButton);
        QVERIFY(dialog->workgroupBox->isEnabled());
    }

    // A preview draws what it holds now, whatever it drew before: the work
    // view that showed a morphing result shows its own airfoil again once
    // the result is let go, as a view that never showed one does; drawing
    // twice gives the same picture. The composer draws alike twice and its
    // ribs stand where they do for its size before it was ever drawn.
    void previewsDrawWhatTheyHoldNow()
    {
        const QPolygonF own = live->designAirfoils[1];
        const QPolygonF morphed = MorphAirfoil(live, 1.5, 0, 0, 1, 1, own);
        WorkArea view, fresh;
        for (WorkArea* v : {&view, &fresh}) {
            v->resize(260, 120);
            v->Setworkingfoil(9, QString(), own);
        }
        view.setMorphedAirfoil(morphed);
        const QImage withResult = view.grab().toImage();
        QCOMPARE(view.grab().toImage(), withResult);
        QVERIFY(withResult != fresh.grab().toImage());
        view.setMorphedAirfoil(QPolygonF());
        QCOMPARE(view.airfoil(), own);
        QCOMPARE(view.grab().toImage(), fresh.grab().toImage());

        Wcompozer composer;
        composer.resize(600, 200);
        const Wcompozer::Ribs ribs = composer.ribs();
        QCOMPARE(ribs.base.size(), live->lastCell + 2);
        QCOMPARE(ribs.positions[1], live->transitionRib1);
        const double s = 0.65 * 599 / live->ribSpanPos[live->lastCell];
        QCOMPARE(ribs.base.last(), QPointF(s * live->ribSpanPos[live->lastCell + 1], 0.85 * 199));
        QCOMPARE(ribs.top[0], QPointF(s * live->ribSpanPos[0], 0.85 * 199 - 0.35 * live->chord[0]));
        const QImage drawn = composer.grab().toImage();
        QCOMPARE(composer.grab().toImage(), drawn);
        if (qEnvironmentVariableIsSet("WL_SHOTS")) {
            const QDir shots(qEnvironmentVariable("WL_SHOTS"));
            dialog->grab().save(shots.filePath("importairfoil.png"));
            withResult.save(shots.filePath("importairfoil-work.png"));
            drawn.save(shots.filePath("importairfoil-composer.png"));
        }
    }

    // A table saved under a bare name gets the ".txt" the airfoil choosers
    // look for; a name typed with an ending keeps it. The file written, when
    // it is there already, is asked about by its name (the chooser asks
    // nothing), and Cancel leaves it as it was; a file of the bare name is
    // not asked about, since it is not written.
    void tableSaveAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written");    // empty: nothing written
        QTest::addColumn<QString>("askedAbout"); // empty: nothing asked
        QTest::newRow("bare name of a table there, Cancel") << "kept" << false << "" << "kept.txt";
        QTest::newRow("bare name of a table there, OK") << "kept" << true << "kept.txt" << "kept.txt";
        QTest::newRow("bare name of a new table") << "fresh" << false << "fresh.txt" << "";
        QTest::newRow("name with an ending of the filter, Cancel") << "kept.dat" << false << "" << "kept.dat";
        QTest::newRow("name with an ending of the filter, OK") << "kept.dat" << true << "kept.dat" << "kept.dat";
        QTest::newRow("name with another ending") << "t3.csv" << false << "t3.csv" << "";
        QTest::newRow("bare name of a file there that is no table") << "zz" << false << "zz.txt" << "";
    }
    void tableSaveAsksAboutTheFileWritten()
    {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, askedAbout);
        const QByteArray users = "an airfoil of the user's";
        QTemporaryDir folder;
        for (const char* name : {"kept.txt", "kept.dat", "zz"}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        importFile(plainFile);
        chosen = folder.filePath(typed);
        user.asked.clear();
        user.answerQuestions(replace);
        dialog->saveButton->click();
        user.onQuestion = nullptr;

        QCOMPARE(user.count("question"), askedAbout.isEmpty() ? 0 : 1);
        if (!askedAbout.isEmpty())
            QVERIFY2(user.all("question").startsWith(askedAbout + " "), qPrintable(user.all("question")));
        const auto bytesOf = [&folder](const QString& name) {
            QFile f(folder.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Only the file named is written: the others, the file of the bare
        // name among them, are as they were, and nothing else is there.
        for (const QString& name : {QString("kept.txt"), QString("kept.dat"), QString("zz"), QString("fresh.txt"),
                                    QString("t3.csv"), QString("zz.txt")}) {
            if (name == written)
                QVERIFY2(bytesOf(name).startsWith((folder.filePath(name) + " \t\n1.00000   0.00000 \t\n").toUtf8()),
                         bytesOf(name).left(80).constData());
            else if (name.startsWith("kept") || name == "zz")
                QCOMPARE(bytesOf(name), users);
            else
                QVERIFY(!QFile::exists(folder.filePath(name)));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3 + !written.isEmpty()
                                                                                  - written.startsWith("kept"));
    }

    // A save that fails says why, in the system's words, and leaves the
    // table there as it was and no file beside it: a folder that may not be
    // written, a full disk, a replace that fails after the new table was
    // written whole, a folder that is not there.
    void unwritableTableIsReported_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("read-only folder") << EACCES << int(FileSaveStep::Write) << "t.txt";
        QTest::newRow("full disk") << ENOSPC << int(FileSaveStep::Write) << "t.txt";
        QTest::newRow("replace fails") << EIO << int(FileSaveStep::Replace) << "t.txt";
        QTest::newRow("no such folder") << ENOENT << -1 << "no/such/dir/t.txt";
    }
    void unwritableTableIsReported()
    {
        QFETCH(int, code);
        QFETCH(int, step);
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QByteArray old = "the table before";
        const QString path = folder.filePath("t.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        importFile(plainFile);
        chosen = folder.filePath(name);
        user.answerQuestions(true);
        Set_File_Save_Fault([&](FileSaveStep s, const QString&) { return int(s) == step ? code : 0; });
        dialog->saveButton->click();
        Set_File_Save_Fault(nullptr);
        user.onQuestion = nullptr;

        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains("The airfoil table could not be saved: t.txt could not be written."),
                 qPrintable(warnings[0]));
        QVERIFY2(warnings[0].contains(File_Error_Reason(code) + ". " + File_Error_Advice(code)), qPrintable(warnings[0]));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"t.txt"});
    }
};

QTEST_MAIN(TestImportAirfoil)
#include "tst_importairfoil.moc"
