#ifndef MAINWINDOWTESTS_H
#define MAINWINDOWTESTS_H

// The tests of the main window; two test programs run halves of them side by side.

#include <QTest>
#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QIODevice>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <QTimer>
#include <QMap>
#include <cmath>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QBuffer>
#include <QRegularExpression>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <limits>
#include <thread>

#include "shell/glwidget.h"
#include "shell/mainwindow.h"
#include "tests/common/scripteduser.h"
#include "tests/common/typednumbers.h"
#include "aero/apameres.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/filesave.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "graphics/canopyfile.h"
#include "graphics/pattspline.h"
#include "graphics/piececolouring.h"
#include "shell/scaledialog.h"
#include "tests/shell/shellfixture.h"
#include "shell/termsdialog.h"
#include "core/notify.h"
#include "ui_scaledialog.h"
#include "ui_termsdialog.h"
#include "tests/common/recordimage.h"
#include "tests/common/statewait.h"

namespace mwtest {

struct Asked {
    QString kind;     // "question", "prompt", "warning", "notice", "open", "save"
    QString text;
    QString more;
};

inline QDebug operator<<(QDebug d, const Asked& a)
{
    return d << a.kind << a.text << a.more;
}

// The bytes a design-line file of these lines holds.
inline QByteArray linesBytes(const QList<Spline>& lines)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << lines;
    return bytes;
}

// A project file of the record written as it stands, as a damaged file or
// one of another program holds it: Save would refuse the record.
inline bool writeUnchecked(const QString& path, const ParaStruct& record)
{
    return Save_File(path, Project_File_Bytes(record)).ok();
}

// What the user was told of a failure: the warnings and notices among all
// that was asked.
inline QList<Asked> toldOf(const QList<Asked>& asked)
{
    QList<Asked> told;
    for (const Asked& a : asked)
        if (a.kind == "warning" || a.kind == "notice")
            told << a;
    return told;
}

using Entry = QPair<QString, QString>;   // object name ("sep" for a separator), text

inline QList<Entry> entries(const QList<QAction*>& actions)
{
    QList<Entry> list;
    for (QAction* a : actions)
        list << (a->isSeparator() ? Entry("sep", QString())
                 : a->menu()      ? Entry(a->menu()->objectName(), a->text())
                                  : Entry(a->objectName(), a->text()));
    return list;
}

} // namespace mwtest

using namespace mwtest;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qApp->setQuitOnLastWindowClosed(false);
        home = useFreshHome();
        QVERIFY(writeTemplate());
        templateBytes = fileBytes(templatePath());
        QVERIFY(!templateBytes.isEmpty());
        templateLinesBytes = fileBytes(templateLinesPath());
        QVERIFY(templateLinesBytes.size() > 4);
        auto chooser = [this](const char* kind) {
            return [this, kind](const QString& title, const QString& dir, const QString&) {
                asked << Asked{kind, title, dir};
                return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
            };
        };
        user.onOpenFile = chooser("open");
        user.onSaveFile = chooser("save");
    }

    void init()
    {
        asked.clear();
        fileAnswers.clear();
        questionAnswer = false;
        promptAnswer = UserInteraction::SaveAnswer::Cancel;
        user.onQuestion = [this](const QString& t, const QString& m) {
            asked << Asked{"question", t, m};
            return questionAnswer;
        };
        user.onSaveChanges = [this](const QString& t) {
            asked << Asked{"prompt", t, user.asked.last().text};
            return promptAnswer;
        };
        // What the computations tell the user comes without a title.
        user.onWarning = [this](const QString& t, const QString& m) {
            asked << (t.isEmpty() ? Asked{"notice", m, QString()} : Asked{"warning", t, m});
        };
        GetGlobClass()->termsAccepted = false;
        // Each function starts without projects: those an earlier one left
        // would otherwise meet a later one's, and the functions run in
        // shards, each a share of them (WL_TEST_SHARDS). (The rest of the
        // desktop stays: a window's first start on a new desktop says more.)
        QDir(projects()).removeRecursively();
        w = new MainWindow;
        readyShown = 0;
        connect(w->statusBar(), &QStatusBar::messageChanged, w, [this](const QString& m) {
            readyShown += m == QLatin1String("Ready");
        });
        w->show();
        WAIT_FOR_EXPOSED(w);
        QCoreApplication::processEvents();
    }

    void cleanup()
    {
        w->termsDialog()->hide();
        w->scaleDialog()->hide();
        delete w;
        w = nullptr;
    }

    void startUp()
    {
        QCOMPARE(w->windowTitle(), QString("WL9 (Wingloft)"));
        QVERIFY(w->termsDialog()->isVisible());
        QVERIFY(w->termsDialog()->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!w->menuActions->isEnabled());
        QVERIFY(!w->toolBar->isEnabled());
        QVERIFY(!w->openglwidget->isEnabled());
        QVERIFY(w->menuMenu->isEnabled());
        QVERIFY(w->menuAerolyx->isEnabled());
        // With the editors greyed out, the status bar says where to begin.
        QVERIFY2(statusTexts().join('|').contains("File > New"), qPrintable(statusTexts().join('|')));
        // "Ready" was shown (it may be gone again on a slow machine).
        QVERIFY(readyShown >= 1);
        QCOMPARE(w->currentFileName(), QString("template"));
        QCOMPARE(GetGlobClass()->prgPath, templatePath());
        // The default design comes with its design lines.
        QVERIFY(!GetDataStruct()->designSplines.isEmpty());
        QCOMPARE(linesBytes(GetDataStruct()->designSplines), templateLinesBytes);
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
        // A fresh desktop gets its work tree.
        QVERIFY(QDir(home + "/Desktop/WL9work/Paragliders").exists());
        QVERIFY(QDir(home + "/Desktop/WL9work/Airfoils").exists());
        QCOMPARE(GetGlobClass()->projectsDir, home + "/Desktop/WL9work/Paragliders");
        if (!asked.isEmpty())
            qDebug() << asked;
        QVERIFY(asked.isEmpty());

        // Showing the window again initialises nothing twice.
        TermsDialog* terms = w->termsDialog();
        terms->hide();
        w->showMinimized();
        w->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(w->termsDialog(), terms);
        QVERIFY(!terms->isVisible());

        // "Ready" goes after a while, or when a status label comes, and the
        // status label shows; a second message of its kind replaces it.
        w->PaintStatusLabel("one");
        w->PaintStatusLabel("two");
        QVERIFY(w->statusBar()->currentMessage().isEmpty());
        QStringList labels;
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            if (l->isVisible())
                labels << l->text();
        QVERIFY(labels.contains("two"));
        QVERIFY(!labels.contains("one"));
    }

    void termsDialogForm()
    {
        TermsDialog* t = w->termsDialog();
        QCOMPARE(t->windowTitle(), QString("Wingloft - TERMS OF USE"));
        QVERIFY(t->styleSheet().startsWith("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0"));
        QCOMPARE(t->form()->label->text(), QString("Please read the terms of use before you proceed."));
        QVERIFY(t->form()->plainTextEdit->isReadOnly());
        QVERIFY(t->form()->plainTextEdit->toPlainText().contains("10."));
        QCOMPARE(t->form()->wingloftButton->text(), QString("Accept"));
        QCOMPARE(t->form()->cancelButton->text(), QString("Cancel"));
        QVERIFY(!t->form()->wingloft_label->pixmap().isNull());

        QTest::mouseClick(t->form()->wingloftButton, Qt::LeftButton);
        QVERIFY(GetGlobClass()->termsAccepted);
        QVERIFY(!t->isVisible());
        w->actionTerm_of_use->trigger();
        QVERIFY(t->isVisible());
        QTest::mouseClick(t->form()->cancelButton, Qt::LeftButton);
        QVERIFY(!GetGlobClass()->termsAccepted);
    }

    void menusAndToolbar()
    {
        QCOMPARE(entries(w->Ui::MainWindow::menuBar->actions()),
                 (QList<Entry>{{"menuMenu", "File"}, {"menuActions", "Edit"}, {"menuHelp", "Help"},
                               {"menuAerolyx", "Airfoil programs"}}));
        QCOMPARE(entries(w->menuMenu->actions()),
                 (QList<Entry>{{"actionNew", "New"}, {"sep", ""}, {"actionOpen", "Open"}, {"sep", ""},
                               {"actionSave", "Save"}, {"sep", ""}, {"actionSave_as", "Save as..."},
                               {"sep", ""}, {"sep", ""},
                               {"actionGenerate_scaled_model", "Generate scaled model"}, {"sep", ""},
                               {"sep", ""}, {"actionExit", "Exit"}}));
        QCOMPARE(entries(w->menuActions->actions()),
                 (QList<Entry>{{"sep", ""}, {"actionGeneral_data_2", "General data"},
                               {"sep", ""}, {"actionBase_line_face_view", "Base line (face view)"},
                               {"sep", ""}, {"action_flat_shape", "Flat shape (top view)"},
                               {"sep", ""}, {"actionLine_positins", "Line positions"},
                               {"sep", ""}, {"actionLine_s_morfing_closed_cells", "Lines morphing, closed cells"},
                               {"sep", ""}, {"actionAirfoils_import_morph", "Airfoils: import, morph"},
                               {"sep", ""}, {"actionCross_ports_menu", "Cross ports"},
                               {"actionReinforcements_menu", "Reinforcements"},
                               {"sep", ""}, {"actionView_pilot_s_position", "View pilot's position"},
                               {"sep", ""}, {"actionDiagonals", "Diagonals"},
                               {"sep", ""}, {"actionBillow_compensation_2", "Billow compensation"},
                               {"sep", ""}, {"actionBridle_2", "Bridle"},
                               {"sep", ""}, {"actionDxf_preview_and_export", "DXF preview and export"},
                               {"sep", ""}, {"actionCFD_analysis_2", "CFD analysis"},
                               {"sep", ""}, {"actionDesign_lower_and_upper_surface", "Design (lower and upper surface)"},
                               {"sep", ""}, {"actionManage_stripes", "Manage straps"}}));
        QCOMPARE(entries(w->menuHelp->actions()),
                 (QList<Entry>{{"actionAbout_program", "About program"}, {"actionHome_site", "Home site"},
                               {"actionTerm_of_use", "Terms of use"}}));
        QCOMPARE(entries(w->menuAerolyx->actions()),
                 (QList<Entry>{{"actionFoil_creator", "Airfoil creator (splinora)"}, {"actionFoil_analysis", "Airfoil analysis (aerolyx)"},
                               {"sep", ""}}));
        QCOMPARE(entries(w->toolBar->actions()),
                 (QList<Entry>{{"actionGeneral_data", "General data"}, {"actionBase_line", "Base line"},
                               {"actionFlat_shape", "Flat shape"}, {"actionVent_and_lines", "Vent and lines"},
                               {"actionLines_morphing", "Lines morphing"}, {"actionAirfoils", "Airfoils"},
                               {"actionDiagonal_ribs", "Diagonal ribs"}, {"actionReinforcements", "Reinforcements"},
                               {"actionCross_ports", "Cross-ports"}, {"actionPilot_position", "Pilot position"},
                               {"actionBillow_compensation", "Billow compensation"},
                               {"actionBridle", "Bridle manager"}, {"actionCFD_analysis", "CFD analysis"},
                               {"actionGraphics", "Graphics"}, {"sep", ""},
                               {"actionManage_stripes_2", "Manage straps"}, {"sep", ""},
                               {"actionPreview_and_export", "Preview and export"}, {"sep", ""},
                               {"actionToolTip", "Mouse and keys"}}));
        QCOMPARE(w->actionCross_ports_menu->toolTip(), QString("Cross ports"));
        QCOMPARE(w->actionManage_stripes->toolTip(), QString("Manage straps"));
        QCOMPARE(w->actionReinforcements->toolTip(), QString("Reinforcements"));
        QCOMPARE(w->actionCross_ports->toolTip(), QString("Cross-ports"));
        QVERIFY(w->actionToolTip->toolTip().contains("ROTATE"));
        QCOMPARE(w->toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        for (QAction* a : w->findChildren<QAction*>())
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
    }

    void iconsLoad()
    {
        // Toolbar action, the Edit-menu entry that shows the same editor, the icon file.
        const QList<QStringList> table = {
            {"actionGeneral_data", "actionGeneral_data_2", "General data 2.png"},
            {"actionBase_line", "actionBase_line_face_view", "Front view 2.png"},
            {"actionFlat_shape", "action_flat_shape", "Top view 2.png"},
            {"actionVent_and_lines", "actionLine_positins", "ABC lines 2.png"},
            {"actionLines_morphing", "actionLine_s_morfing_closed_cells", "winflex.png"},
            {"actionAirfoils", "actionAirfoils_import_morph", "Airfoil 2.png"},
            {"actionDiagonal_ribs", "actionDiagonals", "Diagonals 2.png"},
            {"actionReinforcements", "actionReinforcements_menu", "Misc 2.png"},
            {"actionCross_ports", "actionCross_ports_menu", "Cross ports 2.png"},
            {"actionPilot_position", "actionView_pilot_s_position", "Side view 2.png"},
            {"actionBillow_compensation", "actionBillow_compensation_2", "Billow 2.png"},
            {"actionBridle", "actionBridle_2", "Bridle 2.png"},
            {"actionCFD_analysis", "actionCFD_analysis_2", "CFD 2.png"},
            {"actionGraphics", "actionDesign_lower_and_upper_surface", "Graphic design 2.png"},
            {"actionManage_stripes_2", "actionManage_stripes", "addits.png"},
            {"actionPreview_and_export", "actionDxf_preview_and_export", "DXF 2.png"},
        };
        for (const QStringList& row : table) {
            const QImage image(":/new/prefix1/images/" + row[2]);
            QVERIFY2(!image.isNull(), qPrintable(row[2]));
            auto* tool = w->findChild<QAction*>(row[0]);
            auto* entry = w->findChild<QAction*>(row[1]);
            QVERIFY(tool && entry);
            const QImage a = tool->icon().pixmap(32, 32).toImage();
            const QImage b = entry->icon().pixmap(32, 32).toImage();
            QVERIFY(!a.isNull());
            QCOMPARE(a, b);
            QCOMPARE(a, QIcon(":/new/prefix1/images/" + row[2]).pixmap(32, 32).toImage());
        }
    }

    void newProject()
    {
        acceptTerms();
        newProjectNamed("glider");
        QCOMPARE(asked.first().kind, QString("save"));
        QCOMPARE(asked.first().text, QString("Enter New file [name.prg] and Save "));
        QCOMPARE(asked.first().more, projects());
        const QString prg = projects() + "/glider.prg";
        QCOMPARE(fileBytes(prg), templateBytesNamed("glider.prg"));
        QVERIFY(QDir(home + "/Desktop/WL9work/Dxfglider").exists());
        QCOMPARE(GetGlobClass()->dxfDir, home + "/Desktop/WL9work/Dxfglider");
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: glider.prg"));
        QCOMPARE(GetDataStruct()->projectName, QString("glider.prg"));
        QVERIFY(w->menuActions->isEnabled());
        QVERIFY(w->toolBar->isEnabled());
        QVERIFY(w->isProjectOpen());
        QCOMPARE(GetGlobClass()->prgPath, prg);
        QCOMPARE(GetGlobClass()->dsgPath, projects() + "/glider.dsg");
        QCOMPARE(GetGlobClass()->cnpPath, projects() + "/glider.cnp");
        // The default design's lines go with it into the new project.
        QCOMPARE(fileBytes(GetGlobClass()->dsgPath), templateLinesBytes);
        QCOMPARE(linesBytes(GetDataStruct()->designSplines), templateLinesBytes);
        // No colours yet: a pieces file that holds none (a count of 0).
        QCOMPARE(fileBytes(GetGlobClass()->cnpPath), QByteArray(4, '\0'));
        QVERIFY(statusTexts().contains("new file:  glider.prg"));
        QVERIFY(!statusTexts().join('|').contains("File > New"));
    }

    void newCancelledChangesNothing()
    {
        acceptTerms();
        newProjectNamed("first");
        GetDataStruct()->span = 12.5;
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << QString();
        w->actionNew->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(GetDataStruct()->span, 12.5);
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: first.prg"));
        QVERIFY(w->isProjectOpen());
        QCOMPARE(GetGlobClass()->prgPath, projects() + "/first.prg");

        // The save prompt comes once the new project's name is given; its
        // Cancel writes nothing and changes nothing.
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Cancel;
        fileAnswers << projects() + "/second";
        w->actionNew->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, QString("save"));
        QCOMPARE(asked[1].kind, QString("prompt"));
        QCOMPARE(asked[1].text, QString("The project has changes not saved."));
        QCOMPARE(asked[1].more, QString("Do you want to save changes?"));
        QVERIFY(!QFile::exists(projects() + "/second.prg"));
        QCOMPARE(GetDataStruct()->span, 12.5);
        QCOMPARE(w->currentFileName(), projects() + "/first.prg");
    }

    // Without "template.dsg" the default design has no design lines, and
    // New writes a design-line file without lines with the project: the
    // lines of an older project of that name do not stay beside it.
    void templateWithoutDesignLines()
    {
        acceptTerms();
        QFile::remove(projects() + "/plain.prg");
        Spline line;
        line.pointCount = 3;
        line.bsplineCount = 3;
        line.degree = 3;
        line.order = 4;
        QVERIFY(Save_File(projects() + "/plain.dsg", linesBytes({line})).ok());
        QVERIFY(QFile::rename(templateLinesPath(), templateLinesPath() + ".away"));
        // The design lines left without their project are replaced, as the
        // question names them.
        asked.clear();
        questionAnswer = true;
        fileAnswers << projects() + "/plain";
        w->actionNew->trigger();
        QFile::rename(templateLinesPath() + ".away", templateLinesPath());
        QVERIFY(w->isProjectOpen());
        QCOMPARE(asked.value(1).kind, QString("question"));
        QVERIFY2(asked.value(1).text.startsWith("plain.dsg already exists"), qPrintable(asked.value(1).text));
        QCOMPARE(fileBytes(projects() + "/plain.prg"), templateBytesNamed("plain.prg"));
        QVERIFY(GetDataStruct()->designSplines.isEmpty());
        QCOMPARE(fileBytes(projects() + "/plain.dsg"), linesBytes({}));
    }

    // File > New writes the project file, its design lines and its coloured
    // pieces as one set: when one of the others cannot be written, no new
    // project file is written either, an older project of that name stays
    // whole, and the user reads why. The program stays without a project.
    void newWritesTheProjectAsOneSet_data()
    {
        QTest::addColumn<QString>("blocked");   // the file that cannot be written
        QTest::addColumn<bool>("folderInThePlace");   // else an older read-only file
        QTest::newRow("older design lines read-only") << "des3.dsg" << false;
        QTest::newRow("a folder in the design lines' place") << "des3.dsg" << true;
        QTest::newRow("older coloured pieces read-only") << "des3.cnp" << false;
    }
    void newWritesTheProjectAsOneSet()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, folderInThePlace);
        acceptTerms();
        const QString prg = projects() + "/des3.prg", dsg = projects() + "/des3.dsg", cnp = projects() + "/des3.cnp";
        const QString blockedPath = projects() + "/" + blocked;
        for (const QString& f : {prg, dsg, cnp}) {
            QFile::remove(f);
            QDir().rmdir(f);
        }
        QByteArray prgBefore, dsgBefore, cnpBefore;
        if (folderInThePlace) {
            QVERIFY(QDir().mkdir(blockedPath));
        } else {
            auto older = defaultDesign();
            older->span = 9.5;
            QVERIFY(myOpenFile().WriteParaStream(prg, *older));
            QVERIFY(Save_File(dsg, linesBytes({})).ok());
            QVERIFY(Save_File(cnp, "older pieces").ok());
            QVERIFY(QFile::setPermissions(blockedPath,
                                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            prgBefore = fileBytes(prg);
            dsgBefore = fileBytes(dsg);
            cnpBefore = fileBytes(cnp);
        }
        asked.clear();
        questionAnswer = true;   // the older des3.prg may be replaced
        fileAnswers << projects() + "/des3";
        w->actionNew->trigger();
        const QList<Asked> told = toldOf(asked);
        QFile::setPermissions(blockedPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().rmdir(blockedPath);

        QVERIFY(!w->isProjectOpen());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].kind, QString("warning"));
        QCOMPARE(told[0].text, QString("New"));
        if (folderInThePlace) {
            QVERIFY(!QFile::exists(prg));
            QCOMPARE(told[0].more, "No new project was made: " + blocked + " could not be written.\n" + blockedPath
                                       + "\n\n" + QString::fromLocal8Bit(std::strerror(EISDIR)) + ". "
                                       + File_Error_Advice(EISDIR) + "\n\nEvery file on disk is as it was.");
        } else {
            QCOMPARE(fileBytes(prg), prgBefore);
            QCOMPARE(fileBytes(dsg), dsgBefore);
            QCOMPARE(fileBytes(cnp), cnpBefore);
            QCOMPARE(told[0].more, "No new project was made: " + blocked + " is read-only.\n" + blockedPath
                                       + "\n\nA read-only file is kept as it is, and the files of a project are "
                                         "written together, so nothing was written: every file on disk is as it "
                                         "was.\n\nChoose another name for the new project, or make " + blocked
                                       + " writable (chmod u+w) and try again.");
        }
        QCOMPARE(QDir(projects()).entryList({"*des3*"}, QDir::Files | QDir::Hidden),
                 folderInThePlace ? QStringList() : QStringList({"des3.cnp", "des3.dsg", "des3.prg"}));
    }

    // A project made under the name of an older one, by File > New or by
    // Save as of a design that has no coloured pieces of its own, takes none
    // of the older one's: its coloured pieces, which the colouring reads
    // when the design dialog shows it, would be taken for the new project's.
    // The new project has no colours yet, and its file of them says so.
    void newLeavesNoColoursOfAnOlderProject_data()
    {
        QTest::addColumn<bool>("saveAs"); // else File > New
        QTest::newRow("New") << false;
        QTest::newRow("Save as of a project without pieces") << true;
    }
    void newLeavesNoColoursOfAnOlderProject()
    {
        QFETCH(bool, saveAs);
        acceptTerms();
        newProjectNamed("painted");
        const QString cnp = projects() + "/painted.cnp";
        {
            PieceColouring older(GetDataStruct());
            QCOMPARE(older.Show(), QString());
            QVERIFY(!older.outlines.isEmpty());
            older.InitGray_PolyColor();
            QVERIFY(older.Save_Canopy_Data());
        }
        QVERIFY(fileBytes(cnp).size() > 4);

        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        questionAnswer = true;   // the older painted.prg may be replaced
        if (saveAs) {
            // A project of the default design whose pieces were never saved.
            newProjectNamed("bare");
            QVERIFY(QFile::remove(projects() + "/bare.cnp"));
            asked.clear();
            fileAnswers << projects() + "/painted";
            w->actionSave_as->trigger();
        } else {
            fileAnswers << projects() + "/painted";
            w->actionNew->trigger();
        }
        QVERIFY(w->isProjectOpen());
        QCOMPARE(w->currentFileName(), projects() + "/painted.prg");
        QCOMPARE(toldOf(asked).size(), 0);
        QCOMPARE(GetGlobClass()->cnpPath, cnp);
        PieceColouring shown(GetDataStruct());
        QCOMPARE(shown.Show(), QString());
        QVERIFY(!shown.outlines.isEmpty());
        for (const QColor& c : std::as_const(shown.colours))
            QVERIFY2(!c.isValid(), qPrintable("a colour of the older project: " + c.name()));
        QCOMPARE(fileBytes(cnp), QByteArray(4, '\0')); // a piece count of 0, and no piece
        QCOMPARE(QDir(projects()).entryList({"*painted*"}, QDir::Files | QDir::Hidden),
                 QStringList({"painted.cnp", "painted.dsg", "painted.prg"}));
    }

    void newWithoutTemplateWarns()
    {
        QVERIFY(QFile::rename(templatePath(), templatePath() + ".away"));
        fileAnswers << projects() + "/orphan";
        w->actionNew->trigger();
        QFile::rename(templatePath() + ".away", templatePath());
        QVERIFY(!QFile::exists(projects() + "/orphan.prg"));
        QCOMPARE(asked.last().kind, QString("warning"));
        QVERIFY(asked.last().more.contains("template.ini"));
        QVERIFY(!w->isProjectOpen());
        QVERIFY(w->isVisible());
    }

    void openAcceptedProject()
    {
        acceptTerms();
        auto record = defaultDesign();
        record->span = 9.75;
        const QString path = projects() + "/opened.prg";
        QVERIFY(myOpenFile().WriteParaStream(path, *record));
        QVERIFY(Save_File(projects() + "/opened.dsg", linesBytes({})).ok());
        fileAnswers << path;
        const int rebuilds = w->openglwidget->rebuildCount();
        // The project is read and its design recomputed under the wait
        // cursor, which goes once the project is open.
        QList<int> cursors;
        const RecomputeTrace trace = Set_Recompute_Trace([&cursors](const char*) {
            const QCursor* c = QGuiApplication::overrideCursor();
            cursors << (c ? int(c->shape()) : -1);
        });
        w->actionOpen->trigger();
        Set_Recompute_Trace(trace);
        QVERIFY(!cursors.isEmpty());
        QCOMPARE(cursors.count(int(Qt::WaitCursor)), cursors.size());
        // ... and goes once the view has shown it (openWaitsForTheDrawing).
        WAIT_FOR_STATE(!QGuiApplication::overrideCursor());
        QCOMPARE(asked.last().text, QString("Open File in work directory"));
        QCOMPARE(GetDataStruct()->span, 9.75);
        // The 3-D view rebuilt from the design as it now stands.
        QVERIFY(w->openglwidget->rebuildCount() > rebuilds);
        QVERIFY(w->openglwidget->builtFromRevision() == GetDataStruct()->geometryChanged.revision());
        QVERIFY(GetDataStruct()->linesOutdated);
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: opened.prg"));
        QVERIFY(statusTexts().contains("  opened file:  opened.prg"));
        QVERIFY(QDir(home + "/Desktop/WL9work/Dxfopened").exists());
        QVERIFY(w->menuActions->isEnabled());

        // The same file again: nothing is read, nothing asked about the
        // change, and the user is told why.
        GetDataStruct()->span = 3.0;
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << path;
        user.asked.clear();
        w->actionOpen->trigger();
        QCOMPARE(GetDataStruct()->span, 3.0);
        QVERIFY(w->isProjectOpen());
        QCOMPARE(user.count("saveChanges"), 0);
        QCOMPARE(user.count("information"), 1);
        QCOMPARE(user.asked.last().title, QString("Open"));
        QCOMPARE(user.asked.last().text, "This project is open already:\n" + path);
    }

    // Open's wait cursor stands until the user sees the opened design: every
    // frame the window shows before the 3-D view has drawn it comes under
    // the wait cursor, and the cursor goes with the first frame of it.
    void openWaitsForTheDrawing()
    {
        acceptTerms();
        auto record = defaultDesign();
        record->span = 9.5;
        const QString path = projects() + "/drawn.prg";
        QVERIFY(myOpenFile().WriteParaStream(path, *record));
        QVERIFY(Save_File(projects() + "/drawn.dsg", linesBytes({})).ok());
        fileAnswers << path;
        glWidget* view = w->openglwidget;
        WAIT_FOR_EXPOSED(view);
        auto cursor = [] {
            const QCursor* c = QGuiApplication::overrideCursor();
            return c ? int(c->shape()) : -1;
        };
        // Per frame on the screen: whether the view had drawn since Open,
        // and the cursor once the frame was shown.
        const int paintsBefore = view->paintCount();
        QList<QPair<bool, int>> frames;
        const QMetaObject::Connection watch = connect(view, &QOpenGLWidget::frameSwapped, this, [&] {
            frames.append({view->paintCount() > paintsBefore, cursor()});
        });
        w->actionOpen->trigger();
        QCOMPARE(GetDataStruct()->span, 9.5);
        // The project is open; the view has not drawn it yet.
        QCOMPARE(cursor(), int(Qt::WaitCursor));
        QVERIFY(view->holdsWaitCursor());
        WAIT_FOR_STATE(!frames.isEmpty() && frames.last().first);
        disconnect(watch);
        int k = 0;
        for (; !frames[k].first; ++k)
            QCOMPARE(frames[k].second, int(Qt::WaitCursor));
        QCOMPARE(frames[k].second, -1);
        QVERIFY(!view->holdsWaitCursor());
    }

    // Open compares with the project open now, not with the file read
    // last: after Save as, the file the project came from opens again; the
    // file saved as is the one open.
    void openAfterSaveAs()
    {
        acceptTerms();
        auto record = defaultDesign();
        record->span = 9.75;
        const QString geo = projects() + "/geo.prg";
        QVERIFY(myOpenFile().WriteParaStream(geo, *record));
        fileAnswers << geo;
        w->actionOpen->trigger();
        QCOMPARE(GetDataStruct()->span, 9.75);

        GetDataStruct()->span = 12.5;
        fileAnswers << projects() + "/geo12";
        w->actionSave_as->trigger();
        QCOMPARE(w->currentFileName(), projects() + "/geo12.prg");

        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << geo;
        user.asked.clear();
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), geo);
        QCOMPARE(GetDataStruct()->span, 9.75);
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: geo.prg"));
        QCOMPARE(user.count("information"), 0);

        // geo12.prg under another spelling of its path is the other project.
        fileAnswers << projects() + "/../Paragliders/geo12.prg";
        w->actionOpen->trigger();
        QCOMPARE(GetDataStruct()->span, 12.5);
        // ... and geo.prg, named through a link, is not open now.
        QVERIFY(QFile::link(geo, projects() + "/link-to-geo.prg"));
        fileAnswers << projects() + "/link-to-geo.prg";
        user.asked.clear();
        w->actionOpen->trigger();
        QCOMPARE(GetDataStruct()->span, 9.75);
        QCOMPARE(user.count("information"), 0);
        // geo.prg, open now through the link, is open already.
        fileAnswers << geo;
        w->actionOpen->trigger();
        QCOMPARE(user.count("information"), 1);
    }

    // Bytes after the last part of a project file: it opens, and the user
    // is told that they are not read and that a save drops them.
    void openTellsOfUnreadBytes()
    {
        acceptTerms();
        auto record = defaultDesign();
        record->span = 9.25;
        const QString path = projects() + "/padded.prg";
        QVERIFY(myOpenFile().WriteParaStream(path, *record));
        QVERIFY(Save_File(projects() + "/padded.dsg", linesBytes({})).ok());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QCOMPARE(f.write(QByteArray(4096, '\0')), qint64(4096));
        }
        fileAnswers << path;
        asked.clear();
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(GetDataStruct()->span, 9.25);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, QString("Open"));
        QVERIFY2(told[0].more.contains("holds 4,096 bytes after its last part"), qPrintable(told[0].more));
        QVERIFY2(told[0].more.contains("the next Save writes the file without them"), qPrintable(told[0].more));
    }

    void openRefusals_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("more");
        QTest::newRow("old version") << "6.0.0.0" << 0 << "Open"
                                     << "The project could not be opened:\n%1\n\nIt was saved by an older version "
                                        "of wingloft, in project files of version 6.0.0.0, which this version does not "
                                        "read. Open a project file of version 7.0.0.0, or create a new project.\nThe "
                                        "file stays as it is.";
        // Ten versions later, though "7.0.0.0" is in its tag.
        QTest::newRow("later version") << "17.0.0.0" << 0 << "Open"
                                       << "The project could not be opened:\n%1\n\nIt was saved by a newer version of "
                                          "wingloft, in project files of version 17.0.0.0. Open it with that version: "
                                          "this one opens project files of version 7.0.0.0.\nThe file stays as it is.";
        // A box under a title that names the file and what is wrong, and
        // keeps the file.
        QTest::newRow("ribs beyond the tables")
            << "" << 200 << "Open"
            << "The project could not be opened:\n%1\n\nIt cannot be read: the field cells holds 200: a wing of 200 "
               "cells has 100 ribs on a side, where at most 65 fit (in part 2 of 40).\n\nThe file was damaged, or "
               "written by another program for a larger wing than this program holds.\nThe file stays as it is.";
    }
    void openRefusals()
    {
        QFETCH(QString, version);
        QFETCH(int, cells);
        QFETCH(QString, text);
        QFETCH(QString, more);
        acceptTerms();
        newProjectNamed("kept");
        GetDataStruct()->span = 11.25;
        const QString title = w->windowTitle();

        auto record = defaultDesign();
        if (!version.isEmpty())
            record->version = version;
        if (cells) {
            record->cells = cells;
            record->Reset_CellsNumber();
        }
        const QString path = projects() + "/refused.prg";
        QVERIFY(writeUnchecked(path, *record));
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << path;
        w->actionOpen->trigger();
        QCOMPARE(asked.last().kind, QString("warning"));
        QCOMPARE(asked.last().text, text);
        QCOMPARE(asked.last().more, more.contains("%1") ? more.arg(path) : more);
        QCOMPARE(GetDataStruct()->span, 11.25);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(GetGlobClass()->prgPath, projects() + "/kept.prg");
        QCOMPARE(w->currentFileName(), projects() + "/kept.prg");
        // The design stays the open project: leaving it still asks.
        QVERIFY(w->isProjectOpen());
    }

    // A number that is not finite is named to the user, and the open design
    // stays exactly as it was.
    void openRefusesNonFiniteNumbers()
    {
        acceptTerms();
        newProjectNamed("kept");
        GetDataStruct()->span = 11.25;
        const QString title = w->windowTitle();
        const QByteArray before = recordImage(*GetDataStruct());

        auto record = defaultDesign();
        record->span = std::numeric_limits<double>::quiet_NaN();
        const QString path = projects() + "/nan.prg";
        QVERIFY(writeUnchecked(path, *record));
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << path;
        w->actionOpen->trigger();
        QCOMPARE(asked.last().kind, QString("warning"));
        QCOMPARE(asked.last().text, QString("Open"));
        QVERIFY2(asked.last().more.contains("the field span holds nan"), qPrintable(asked.last().more));
        QVERIFY(before == recordImage(*GetDataStruct()));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(GetGlobClass()->prgPath, projects() + "/kept.prg");
    }

    void openUnreadableKeepsProgram()
    {
        acceptTerms();
        const QString path = projects() + "/garbage.prg";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, '\xff'));
        f.close();
        fileAnswers << path;
        w->actionOpen->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isProjectOpen());
        QCOMPARE(w->windowTitle(), QString("WL9 (Wingloft)"));
        QVERIFY(!asked.isEmpty());
    }

    // Open with the terms refused asks whether to close the program: OK
    // closes it, Cancel keeps it open and asks nothing more.
    void openWithTermsRefused()
    {
        QTest::mouseClick(w->termsDialog()->form()->cancelButton, Qt::LeftButton);
        questionAnswer = false;
        w->actionOpen->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QString("question"));
        QCOMPARE(asked[0].text, QString(" Sorry, you don't comply with these terms of use..."));
        QCOMPARE(asked[0].more,
                 QString("OK closes the program; Cancel keeps it open (Help > Terms of use shows the terms again)."));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isProjectOpen());
        questionAnswer = true;
        w->actionOpen->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, QString("question"));
        QVERIFY(!w->isVisible());
    }

    void inconsistentDesignLinesStayOnDisk()
    {
        acceptTerms();
        Spline bad;
        bad.pointCount = 3;
        bad.bsplineCount = 3;
        bad.side = 2;
        const QString path = projectWithLines("lines", {bad});
        const QByteArray before = fileBytes(projects() + "/lines.dsg");
        fileAnswers << path;
        w->actionOpen->trigger();
        QCOMPARE(fileBytes(projects() + "/lines.dsg"), before);
        QVERIFY(GetDataStruct()->designSplines.isEmpty());
        QCOMPARE(asked.last().kind, QString("warning"));
        QCOMPARE(asked.last().text, QString("Open"));
        QVERIFY(w->isProjectOpen());
    }

    // A design-line file cut inside its second line: the first is loaded,
    // the user is told once that one was dropped, the file stays as it was.
    void cutDesignLinesAreReported()
    {
        acceptTerms();
        Spline line;
        line.pointCount = 3;
        line.bsplineCount = 3;
        line.degree = 3;
        line.order = 4;
        line.points[1] = QPointF(0.5, 0.25);
        const QString path = projectWithLines("cut", {line, line});
        QFile dsg(projects() + "/cut.dsg");
        QVERIFY(dsg.resize(2000));
        const QByteArray before = fileBytes(projects() + "/cut.dsg");
        asked.clear();
        fileAnswers << path;
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(GetDataStruct()->designSplines.size(), 1);
        QCOMPARE(GetDataStruct()->designSplines[0].points[1], QPointF(0.5, 0.25));
        QCOMPARE(fileBytes(projects() + "/cut.dsg"), before);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, QString("Open"));
        QVERIFY2(told[0].more.startsWith("The design-line file of this project is damaged:\n" + projects()
                                         + "/cut.dsg\n\nThe file ends inside design line 2, which was left out."),
                 qPrintable(told[0].more));
    }

    // Save as whose coloured pieces cannot be read is saved without them,
    // and not beside the pieces of an older project of the new name, which
    // the colouring would take for its own.
    void saveAsWithUnreadablePieces()
    {
        acceptTerms();
        newProjectNamed("unread");
        QVERIFY(Save_File(projects() + "/unreadcopy.cnp", "an older project's pieces").ok());
        // A folder where the pieces file should be: it exists, and no one
        // reads it as a file, root neither.
        QVERIFY(QFile::remove(projects() + "/unread.cnp"));
        QVERIFY(QDir(projects()).mkdir("unread.cnp"));
        asked.clear();
        questionAnswer = true; // the older pieces are replaced, as asked
        fileAnswers << projects() + "/unreadcopy";
        w->actionSave_as->trigger();
        QVERIFY(QDir(projects()).rmdir("unread.cnp"));
        QVERIFY2(asked.value(1).text.startsWith("unreadcopy.cnp already exists"), qPrintable(asked.value(1).text));
        QVERIFY(QFile::exists(projects() + "/unreadcopy.prg"));
        QCOMPARE(fileBytes(projects() + "/unreadcopy.cnp"), QByteArray(4, '\0'));
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].more.endsWith("The project is saved without coloured pieces."), qPrintable(told[0].more));
    }

    void saveAsMovesTheProject()
    {
        acceptTerms();
        newProjectNamed("alpha");
        GetGlobClass()->cnpPath = projects() + "/alpha.cnp";
        QFile cnp(GetGlobClass()->cnpPath);
        QVERIFY(cnp.open(QIODevice::WriteOnly));
        cnp.write("pieces");
        cnp.close();
        const QByteArray alphaBytes = fileBytes(projects() + "/alpha.prg");
        GetDataStruct()->span = 14.0;

        fileAnswers << projects() + "/beta";
        w->actionSave_as->trigger();
        QCOMPARE(asked.last().text, QString("Save File [as .. select a name]"));
        QCOMPARE(fileBytes(projects() + "/alpha.prg"), alphaBytes);
        QVERIFY(QFile::exists(projects() + "/beta.prg"));
        QVERIFY(QFile::exists(projects() + "/beta.dsg"));
        QCOMPARE(fileBytes(projects() + "/beta.cnp"), QByteArray("pieces"));
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: beta.prg"));
        QCOMPARE(GetGlobClass()->dxfDir, home + "/Desktop/WL9work/Dxfbeta");
        QVERIFY(QDir(GetGlobClass()->dxfDir).exists());
        QVERIFY(statusTexts().contains("saved file:  beta.prg"));

        // Save now writes beta; cancelling Save as changes nothing.
        GetDataStruct()->span = 15.0;
        w->actionSave_as->trigger();
        w->actionSave->trigger();
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(projects() + "/beta.prg", back.get()));
        QCOMPARE(back->span, 15.0);
        QCOMPARE(fileBytes(projects() + "/alpha.prg"), alphaBytes);
    }

    // The name of a project there already, typed without ".prg": the file
    // written is "des3.prg", so that is the file the user is asked about,
    // by New, Save as and the scaled model alike. Cancel writes nothing and
    // leaves the open project as it was; OK writes the file.
    void noProjectWrittenOverUnasked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("replace");
        for (const char* how : {"New", "Save as", "scaled model"}) {
            QTest::addRow("%s, Cancel", how) << how << false;
            QTest::addRow("%s, OK", how) << how << true;
        }
    }
    void noProjectWrittenOverUnasked()
    {
        QFETCH(QString, how);
        QFETCH(bool, replace);
        acceptTerms();
        // An edited wing, with design lines of its own.
        auto edited = defaultDesign();
        edited->span = 9.25;
        QList<Spline> lines = GetDataStruct()->designSplines;
        QVERIFY(!lines.isEmpty());
        lines.removeLast();
        const QString des3 = projects() + "/des3.prg";
        QVERIFY(myOpenFile().WriteParaStream(des3, *edited));
        QVERIFY(Save_File(projects() + "/des3.dsg", linesBytes(lines)).ok());
        const QByteArray des3Bytes = fileBytes(des3), des3Lines = fileBytes(projects() + "/des3.dsg");
        QVERIFY(!des3Bytes.isEmpty() && !des3Lines.isEmpty());

        if (how != "New")
            newProjectNamed("other");
        const QString openBefore = w->currentFileName();
        const QString titleBefore = w->windowTitle();
        ScaleDialog* s = w->scaleDialog();
        const double spanBefore = GetDataStruct()->span;
        double factor = 0;
        asked.clear();
        questionAnswer = replace;
        fileAnswers << projects() + "/des3";
        if (how == "New") {
            w->actionNew->trigger();
        } else if (how == "Save as") {
            GetDataStruct()->span = 14.0;
            w->actionSave_as->trigger();
        } else {
            GetDataStruct()->flatArea = 10.0;
            w->actionGenerate_scaled_model->trigger();
            s->form()->squareEdit->setText(QString::number(4 * GetDataStruct()->flatArea));
            factor = s->factor();
            QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        }

        QList<Asked> questions;
        for (const Asked& a : asked)
            if (a.kind == "question")
                questions << a;
        QCOMPARE(questions.size(), 1);
        // The project file first, with its design lines written beside it.
        QVERIFY2(questions[0].text.startsWith("des3.prg"), qPrintable(questions[0].text));
        QVERIFY2(questions[0].text.contains("des3.dsg"), qPrintable(questions[0].text));
        QVERIFY2(questions[0].more.contains(QDir::toNativeSeparators(des3)), qPrintable(questions[0].more));
        if (!replace) {
            QCOMPARE(fileBytes(des3), des3Bytes);
            QCOMPARE(fileBytes(projects() + "/des3.dsg"), des3Lines);
            QVERIFY(!QFile::exists(projects() + "/des3"));
            QCOMPARE(w->currentFileName(), openBefore);
            QCOMPARE(w->windowTitle(), titleBefore);
            if (how == "scaled model") {
                QVERIFY(s->isVisible()); // as when the chooser is cancelled
                QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
            }
            return;
        }
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(des3, back.get()));
        if (how == "New") {
            QCOMPARE(fileBytes(des3), templateBytesNamed("des3.prg"));
            QCOMPARE(fileBytes(projects() + "/des3.dsg"), templateLinesBytes);
            QCOMPARE(w->currentFileName(), des3);
        } else if (how == "Save as") {
            QCOMPARE(back->span, 14.0);
            QCOMPARE(w->currentFileName(), des3);
        } else {
            QVERIFY2(qAbs(back->span / (factor * spanBefore) - 1) < 1e-5, qPrintable(QString::number(back->span)));
            QVERIFY(!s->isVisible());
            QCOMPARE(w->currentFileName(), openBefore);
        }
    }

    // A name writes a project file, its design lines and its coloured
    // pieces. Where its design lines or pieces are, or lead to, those of
    // another project (d3.prg beside "d3.PRG" on a disk that tells letters
    // apart; a link to d3.prg; a name whose design lines are a link to
    // d3.dsg), the name is refused before any question, saying whose files
    // and why, and nothing is written: New, Save as and the scaled model
    // alike, whether d3 is open or not, saved or not. d3 open is named as
    // the project open now.
    void otherProjectsFilesAreNotReplaced_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("open"); // the project open when the name is given
        for (const char* how : {"New", "Save as", "scaled model"}) {
            QTest::addRow("%s, the ending in capitals", how) << how << "d3.PRG" << "e3";
            QTest::addRow("%s, a link to the project file", how) << how << "alias.prg" << "e3";
            QTest::addRow("%s, design lines and pieces through links", how) << how << "linked" << "e3";
        }
        QTest::addRow("New, the ending in capitals, d3 open and saved") << "New" << "d3.PRG" << "d3";
        QTest::addRow("New, the ending in capitals, d3 open and changed") << "New" << "d3.PRG" << "d3 changed";
        QTest::addRow("Save as, the ending in capitals, d3 open") << "Save as" << "d3.PRG" << "d3";
        QTest::addRow("New, a link to the project file, d3 open") << "New" << "alias.prg" << "d3";
    }
    void otherProjectsFilesAreNotReplaced()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, open);
        acceptTerms();
        const QString dir = projects() + "/";
        const QString d3 = makeOwnProject("d3");
        const QStringList links = {"alias.prg", "linked.dsg", "linked.cnp"};
        QVERIFY(QFile::link(d3, dir + "alias.prg"));
        QVERIFY(QFile::link(dir + "d3.dsg", dir + "linked.dsg"));
        QVERIFY(QFile::link(dir + "d3.cnp", dir + "linked.cnp"));
        if (open.startsWith("d3")) {
            fileAnswers << d3;
            promptAnswer = UserInteraction::SaveAnswer::Discard;
            w->actionOpen->trigger();
            QCOMPARE(w->currentFileName(), d3);
            if (open == "d3 changed")
                GetDataStruct()->span = 11.5;
        } else {
            newProjectNamed(open);
        }
        const QStringList files = QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QMap<QString, QByteArray> onDisk;
        for (const QString& f : files)
            onDisk[f] = fileBytes(dir + f);
        const QString openBefore = w->currentFileName();

        asked.clear();
        questionAnswer = true; // a replace question would be agreed to
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        ScaleDialog* s = w->scaleDialog();
        giveName(how, dir + typed);
        QCOMPARE(askedKinds(), (QStringList{"save", "warning"}));
        const bool d3Open = open.startsWith("d3");
        QCOMPARE(asked.last().text, QString(d3Open ? "Files of the project open now" : "Files of another project"));
        const QString refusal = asked.last().more;
        for (const QString& part : {QDir::toNativeSeparators(d3), QString("whatever the letters of its ending"),
                                    QString("Choose another name"), QString("Nothing was written")})
            QVERIFY2(refusal.contains(part), qPrintable(part + " not in: " + refusal));
        QVERIFY2(refusal.contains(d3Open ? "the project open now would open with files that are not its own"
                                         : QDir::toNativeSeparators(d3) + " would open with files that are not its own"),
                 qPrintable(refusal));
        const QString whose = d3Open ? QString(" of the project open now")
                                     : " of the project " + QDir::toNativeSeparators(d3);
        if (typed == "alias.prg")
            QVERIFY2(refusal.contains("alias.prg leads to " + QDir::toNativeSeparators(d3) + ", the project file" + whose),
                     qPrintable(refusal));
        else if (typed == "linked")
            QVERIFY2(refusal.contains("linked.cnp leads to " + QDir::toNativeSeparators(dir + "d3.cnp")
                                      + ", the coloured pieces" + whose),
                     qPrintable(refusal));
        else
            QVERIFY2(refusal.contains("d3.dsg is the design lines" + whose + "\nd3.cnp is the coloured pieces" + whose),
                     qPrintable(refusal));
        // Not a byte written, no file made, the window as it was.
        QCOMPARE(QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
        for (const QString& f : files)
            QVERIFY2(fileBytes(dir + f) == onDisk[f], qPrintable(f + " was written"));
        QCOMPARE(w->currentFileName(), openBefore);
        if (how == "scaled model") {
            QVERIFY(s->isVisible());
            QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
        }
        for (const QString& link : links)
            QFile::remove(dir + link);
    }

    // The project's own name writes its three files: the one question names
    // each that exists, also where it is reached through links, and Cancel
    // writes nothing.
    void ownProjectsFilesAreAllNamed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("open");    // d3 open, saved
        QTest::addColumn<bool>("replace");
        for (const char* how : {"New", "Save as"})
            for (const bool replace : {false, true}) {
                const char* answer = replace ? "OK" : "Cancel";
                QTest::addRow("%s, d3, %s", how, answer) << how << "d3" << false << replace;
                QTest::addRow("%s, d3 open and saved, %s", how, answer) << how << "d3.prg" << true << replace;
                QTest::addRow("%s, all three through links, %s", how, answer) << how << "via.prg" << false << replace;
            }
    }
    void ownProjectsFilesAreAllNamed()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(bool, open);
        QFETCH(bool, replace);
        acceptTerms();
        const QString dir = projects() + "/";
        const QString d3 = makeOwnProject("d3");
        for (const char* ending : {".prg", ".dsg", ".cnp"})
            QVERIFY(QFile::link(dir + "d3" + ending, dir + "via" + ending));
        if (open) {
            fileAnswers << d3;
            promptAnswer = UserInteraction::SaveAnswer::Discard;
            w->actionOpen->trigger();
            QCOMPARE(w->currentFileName(), d3);
        } else {
            newProjectNamed("e3");
        }
        const QStringList files = QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QMap<QString, QByteArray> onDisk;
        for (const QString& f : files)
            onDisk[f] = fileBytes(dir + f);
        const QString openBefore = w->currentFileName();

        asked.clear();
        questionAnswer = replace;
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << dir + typed;
        (how == "New" ? w->actionNew : w->actionSave_as)->trigger();
        QList<Asked> questions;
        for (const Asked& a : asked)
            if (a.kind == "question")
                questions << a;
        QVERIFY2(toldOf(asked).isEmpty(), qPrintable(toldOf(asked).value(0).more));
        QCOMPARE(questions.size(), 1);
        const QString stem = QFileInfo(typed).completeBaseName();
        QCOMPARE(questions[0].text,
                 QString("%1.prg, %1.dsg and %1.cnp already exist. Do you want to replace them?").arg(stem));
        for (const char* ending : {".prg", ".dsg", ".cnp"}) {
            QString line = QDir::toNativeSeparators(dir + stem + ending);
            if (stem == "via")
                line += " (a link: what is replaced is " + QDir::toNativeSeparators(dir + "d3" + ending) + ")";
            QVERIFY2(questions[0].more.contains(line + "\n"), qPrintable(line + " not in: " + questions[0].more));
        }
        if (!replace) {
            QCOMPARE(QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
            for (const QString& f : files)
                QVERIFY2(fileBytes(dir + f) == onDisk[f], qPrintable(f + " was written"));
            QCOMPARE(w->currentFileName(), openBefore);
        } else {
            QCOMPARE(w->currentFileName(), dir + stem + ".prg");
            if (!open || how == "New")
                QVERIFY(fileBytes(d3) != onDisk["d3.prg"]);
            QCOMPARE(fileBytes(dir + "d3.dsg"), linesBytes(GetDataStruct()->designSplines));
            if (how == "New")
                QCOMPARE(fileBytes(dir + "d3.dsg"), templateLinesBytes);
            // Links stay links: the files they lead to were written.
            if (stem == "via")
                QVERIFY(QFileInfo(dir + "via.dsg").isSymLink());
        }
        for (const char* ending : {".prg", ".dsg", ".cnp"})
            QFile::remove(dir + "via" + ending);
    }

    // Projects reached through links, through the window: a save renames
    // its new files onto the names it writes, so a name is refused only
    // where that leaves another project reading files that are not its own,
    // each such project named once, the project open now as such. ln
    // d3.prg h.prg: the other name of the file keeps its bytes and inode,
    // and neither "d3" nor "h.prg" is refused; a.prg, a link to d3.prg with
    // design lines and pieces of its own beside it, is a project like any
    // other, open or not; a link to the projects' folder reaches each
    // project once. Each answer of the question that follows does what it
    // says.
    void namesReachedThroughLinks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("layout"); // "hard link", "linked project file", "folder link", "hard-linked copy"
        QTest::addColumn<QString>("open");   // the project open: "e3", "d3" or "a"
        QTest::addColumn<QString>("typed");  // relative to the projects folder
        QTest::addColumn<QString>("told");   // the refusal's title, or empty where the question comes
        QTest::addColumn<QStringList>("named"); // the projects it names, or the files the question names
        QTest::addColumn<bool>("replace");
        const QString other = "Files of another project", openNow = "Files of the project open now";
        const QStringList d3Files = {"d3.prg", "d3.dsg", "d3.cnp"};
        for (const char* how : {"New", "Save as", "scaled model"}) {
            QTest::addRow("%s, hard link, h.prg, OK", how)
                << how << "hard link" << "e3" << "h.prg" << "" << QStringList{"h.prg"} << true;
            QTest::addRow("%s, hard link, d3, OK", how) << how << "hard link" << "e3" << "d3" << "" << d3Files << true;
            QTest::addRow("%s, linked project file, a.PRG", how)
                << how << "linked project file" << "e3" << "a.PRG" << other << QStringList{"a.prg"} << true;
            QTest::addRow("%s, folder link, d3.PRG", how)
                << how << "folder link" << "e3" << "lnk/d3.PRG" << other << QStringList{"lnk/d3.prg"} << true;
            QTest::addRow("%s, linked project file, a.PRG, a open", how)
                << how << "linked project file" << "a" << "a.PRG"
                << (QString(how) == "scaled model" ? "Generate scaled model" : openNow)
                << QStringList{QString(how) == "scaled model" ? "a.dsg" : "a.prg"} << true;
        }
        QTest::newRow("New, hard link, h.prg, Cancel")
            << "New" << "hard link" << "e3" << "h.prg" << "" << QStringList{"h.prg"} << false;
        QTest::newRow("Save as, hard link, d3, Cancel")
            << "Save as" << "hard link" << "e3" << "d3" << "" << d3Files << false;
        QTest::newRow("New, hard link, h.prg, d3 open")
            << "New" << "hard link" << "d3" << "h.prg" << "" << QStringList{"h.prg"} << true;
        QTest::newRow("scaled model, hard link, h.prg, d3 open")
            << "scaled model" << "hard link" << "d3" << "h.prg" << "" << QStringList{"h.prg"} << true;
        QTest::newRow("New, hard-linked copy, d3.PRG")
            << "New" << "hard-linked copy" << "e3" << "d3.PRG" << other << QStringList{"d3.prg"} << true;
        QTest::newRow("New, linked project file, d3, a open")
            << "New" << "linked project file" << "a" << "d3" << openNow << QStringList{"a.prg"} << true;
        QTest::newRow("Save as, folder link, d3.PRG, d3 open")
            << "Save as" << "folder link" << "d3" << "lnk/d3.PRG" << openNow << QStringList{"d3.prg"} << true;
    }
    void namesReachedThroughLinks()
    {
        QFETCH(QString, how);
        QFETCH(QString, layout);
        QFETCH(QString, open);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QStringList, named);
        QFETCH(bool, replace);
        acceptTerms();
        const QString dir = projects() + "/";
        const QString d3 = makeOwnProject("d3");
        auto hardLink = [&](const QString& from, const QString& to) {
            QCOMPARE(::link(QFile::encodeName(dir + from).constData(), QFile::encodeName(dir + to).constData()), 0);
        };
        const QString folderLink = home + "/lnk";
        QFile::remove(folderLink);
        if (layout == "hard link") {
            hardLink("d3.prg", "h.prg");
        } else if (layout == "hard-linked copy") {
            for (const char* ending : {".prg", ".dsg", ".cnp"})
                hardLink(QString("d3") + ending, QString("k") + ending);
        } else if (layout == "linked project file") {
            QVERIFY(QFile::link(d3, dir + "a.prg"));
            QVERIFY(Save_File(dir + "a.dsg", linesBytes(GetDataStruct()->designSplines.mid(0, 2))).ok());
            QVERIFY(Save_File(dir + "a.cnp", Canopy_File_Bytes({}) + "a's pieces").ok());
        } else {
            QVERIFY(QFile::link(projects(), folderLink));
        }
        if (open == "e3") {
            newProjectNamed("e3");
        } else {
            fileAnswers << dir + open + ".prg";
            promptAnswer = UserInteraction::SaveAnswer::Discard;
            w->actionOpen->trigger();
            QCOMPARE(w->currentFileName(), dir + open + ".prg");
            QCOMPARE(w->windowTitle(), "wingloft   WL9        Current file: " + open + ".prg");
        }
        if (how == "scaled model")
            GetDataStruct()->flatArea = 10.0; // an area to scale from, as the wing's own
        const QString path = (typed.startsWith("lnk/") ? home + "/" : dir) + typed;
        auto inodeOf = [](const QString& file) {
            struct stat st {};
            return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const QStringList files = QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QMap<QString, QByteArray> onDisk;
        QMap<QString, ino_t> inodes;
        for (const QString& f : files) {
            onDisk[f] = fileBytes(dir + f);
            inodes[f] = inodeOf(dir + f);
        }
        const QString openBefore = w->currentFileName();
        const QByteArray openRecord = Project_File_Bytes(*GetDataStruct());

        asked.clear();
        questionAnswer = replace;
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        ScaleDialog* s = w->scaleDialog();
        giveName(how, path);
        const QStringList kinds = askedKinds();
        const QString stem = QFileInfo(typed).completeBaseName();
        // What the name writes besides the files named here: nothing where
        // the name is refused or the question cancelled.
        bool written = false;
        if (!told.isEmpty()) {
            QCOMPARE(kinds, (QStringList{"save", "warning"}));
            QCOMPARE(asked.last().text, told);
            const QString refusal = asked.last().more;
            QVERIFY2(refusal.contains("Choose another name"), qPrintable(refusal));
            if (how != "scaled model" || told != "Generate scaled model") {
                // Each project named once, by the path it was reached by.
                QStringList owners;
                const QRegularExpression owner("(?:project file|design lines|coloured pieces) of the project ([^\n]*)");
                for (auto m = owner.globalMatch(refusal); m.hasNext();) {
                    const QString o = m.next().captured(1);
                    if (!owners.contains(o))
                        owners << o;
                }
                const QString reached = (named[0].startsWith("lnk/") ? home + "/" : dir) + named[0];
                QCOMPARE(owners, QStringList{told == "Files of the project open now"
                                                 ? QString("open now")
                                                 : QDir::toNativeSeparators(reached)});
                QVERIFY2(refusal.contains(QDir::toNativeSeparators(reached)), qPrintable(refusal));
                QVERIFY2(!refusal.contains("each of those projects"), qPrintable(refusal));
            } else {
                const QString shared = QDir::toNativeSeparators(dir + named[0]);
                QVERIFY2(refusal.contains(shared + ", a file of the project open now"), qPrintable(refusal));
            }
        } else {
            QCOMPARE(kinds, (QStringList{"save", "question"}));
            const QString listed =
                named.size() == 1 ? named[0] : named.mid(0, named.size() - 1).join(", ") + " and " + named.last();
            QCOMPARE(asked.last().text, listed + (named.size() == 1 ? " already exists. Do you want to replace it?"
                                                                    : " already exist. Do you want to replace them?"));
            written = replace;
        }
        // The files of the layout: those the name writes are new where the
        // question was agreed to; every other keeps its bytes and inode.
        const QStringList ownFiles = Project_Written_Files(dir + stem + ".prg");
        for (const QString& f : files) {
            const bool ours = written && std::any_of(ownFiles.begin(), ownFiles.end(), [&](const QString& mine) {
                return QFileInfo(mine).fileName() == f;
            });
            if (ours)
                continue;
            QVERIFY2(fileBytes(dir + f) == onDisk[f], qPrintable(f + " was written"));
            QCOMPARE(inodeOf(dir + f), inodes[f]);
        }
        if (how == "scaled model" && s->isVisible())
            QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
        if (!written) {
            QCOMPARE(QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
            QCOMPARE(w->currentFileName(), openBefore);
            QVERIFY(Project_File_Bytes(*GetDataStruct()) == openRecord);
        } else {
            // The name's own three files, new, a project of their own.
            for (const QString& mine : ownFiles) {
                QVERIFY2(QFile::exists(mine), qPrintable(mine));
                const QString f = QFileInfo(mine).fileName();
                if (onDisk.contains(f))
                    QVERIFY2(inodeOf(mine) != inodes[f], qPrintable(f + " kept its inode"));
            }
            auto back = std::make_unique<ParaStruct>();
            QVERIFY(myOpenFile().ReadParaStream(ownFiles[0], back.get()));
            QCOMPARE(back->projectName, stem + ".prg");
            QCOMPARE(w->currentFileName(), how == "scaled model" ? openBefore : ownFiles[0]);
        }
        QFile::remove(folderLink);
    }

    void saveWithoutProjectAsksForAName()
    {
        w->actionSave->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QString("Save File [as .. select a name]"));
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/template"));
    }

    void failedSaveIsReported()
    {
        acceptTerms();
        newProjectNamed("blocked");
        const QString prg = projects() + "/blocked.prg";
        QVERIFY(QFile::remove(prg));
        QVERIFY(QDir().mkdir(prg));   // a folder where the file should go
        const int labels = statusTexts().size();
        w->actionSave->trigger();
        QDir().rmdir(prg);
        QCOMPARE(asked.last().kind, QString("warning"));
        // The system's reason, and advice that fits it.
        QVERIFY2(asked.last().more.contains(QString::fromLocal8Bit(std::strerror(EISDIR))), qPrintable(asked.last().more));
        QVERIFY(asked.last().more.contains("A folder stands where the file should be"));
        QVERIFY(!asked.last().more.contains("Check that the folder exists"));
        QCOMPARE(statusTexts().size(), labels);

        // Leaving a changed design with a failed save does not leave.
        GetDataStruct()->span += 0.25;
        QVERIFY(QDir().mkdir(prg));
        promptAnswer = UserInteraction::SaveAnswer::Save;
        w->actionExit->trigger();
        QDir().rmdir(prg);
        QVERIFY(w->isVisible());
    }

    // A project whose files the user made read-only (in a folder that may
    // be written) is not replaced by Save, Save as, New nor the scaled model
    // onto it, also when root saves: the mode bits count. The project file,
    // its design lines and its coloured pieces are one set, so any of them
    // read-only keeps all; the user reads every file that is read-only (one
    // named at a time would meet the user with a second refusal after the
    // first was mended) and what to do, and the status bar does not say
    // "saved".
    void readOnlyProjectIsKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("readOnly");   // the endings made read-only
        QTest::newRow("Save, project file") << "Save" << QStringList{".prg"};
        QTest::newRow("Save, design lines") << "Save" << QStringList{".dsg"};
        QTest::newRow("Save, both") << "Save" << QStringList{".prg", ".dsg"};
        QTest::newRow("Save as onto a read-only project") << "Save as" << QStringList{".prg", ".dsg"};
        QTest::newRow("New onto a read-only project") << "New" << QStringList{".prg", ".dsg", ".cnp"};
        QTest::newRow("scaled model, project file") << "scaled model" << QStringList{".prg"};
        QTest::newRow("scaled model, coloured pieces") << "scaled model" << QStringList{".cnp"};
        QTest::newRow("scaled model, all three") << "scaled model" << QStringList{".cnp", ".prg", ".dsg"};
    }
    void readOnlyProjectIsKept()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, readOnly);
        acceptTerms();
        newProjectNamed("ro");
        if (how != "Save")
            newProjectNamed("other");
        const QString base = projects() + "/ro";
        const QStringList endings = {".prg", ".dsg", ".cnp"};
        const mode_t readOnlyMode = 0444;
        QVERIFY(Save_File(base + ".cnp", "ro's pieces").ok());
        for (const QString& ending : readOnly)
            QCOMPARE(::chmod(QFile::encodeName(base + ending).constData(), readOnlyMode), 0);
        QList<QByteArray> before;
        for (const QString& ending : endings)
            before << fileBytes(base + ending);
        const QString openBefore = w->currentFileName();
        GetDataStruct()->designSplines.removeLast();
        GetDataStruct()->span = 12.25;
        Apply_Edit(GetDataStruct(), DesignEdit::Wing);
        asked.clear();
        questionAnswer = true;   // ro.prg may be replaced, as far as the chooser knows
        if (how == "Save") {
            w->actionSave->trigger();
        } else if (how == "Save as") {
            fileAnswers << base;
            w->actionSave_as->trigger();
        } else if (how == "New") {
            promptAnswer = UserInteraction::SaveAnswer::Discard;
            fileAnswers << base;
            w->actionNew->trigger();
        } else {
            w->actionGenerate_scaled_model->trigger();
            ScaleDialog* s = w->scaleDialog();
            s->form()->squareEdit->setText(QString::number(2 * GetDataStruct()->flatArea));
            fileAnswers << base;
            QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        }
        auto modeOf = [](const QString& path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_mode & 07777;
        };
        QList<mode_t> modes;
        for (const QString& ending : endings)
            modes << modeOf(base + ending);
        for (const QString& ending : readOnly)
            ::chmod(QFile::encodeName(base + ending).constData(), 0644);

        for (int k = 0; k < endings.size(); ++k) {
            QCOMPARE(fileBytes(base + endings[k]), before[k]);
            QCOMPARE(modes[k], readOnly.contains(endings[k]) ? readOnlyMode : mode_t(0644));
        }
        QCOMPARE(QDir(projects()).entryList({"ro.*", ".ro.*"}, QDir::Files | QDir::Hidden),
                 QStringList({"ro.cnp", "ro.dsg", "ro.prg"}));
        // Named in the order the set is written: the design lines, the
        // coloured pieces, the project file.
        QStringList names, paths;
        for (const char* ending : {".dsg", ".cnp", ".prg"}) {
            if (readOnly.contains(ending)) {
                names << QString("ro") + ending;
                paths << base + ending;
            }
        }
        const QString named = names.size() == 1 ? names[0]
                                                 : names.mid(0, names.size() - 1).join(", ") + " and " + names.last();
        struct Words { QString title, notDone, otherName, again; };
        const Words words = how == "New"            ? Words{"New", "No new project was made",
                                                            "Choose another name for the new project", "try again"}
                          : how == "scaled model" ? Words{"Generate scaled model", "The scaled model was not saved",
                                                            "Choose another name for the scaled model", "try again"}
                                                  : Words{"Save", "The project was not saved",
                                                          "To save the design, use File > Save as and give it "
                                                          "another name", "save again"};
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, words.title);
        QCOMPARE(told[0].more, words.notDone + ": " + named + (names.size() == 1 ? " is" : " are") + " read-only.\n"
                                   + paths.join('\n')
                                   + "\n\nA read-only file is kept as it is, and the files of a project are written "
                                     "together, so nothing was written: every file on disk is as it was.\n\n"
                                   + words.otherName + ", or make " + (names.size() == 1 ? named : "them")
                                   + " writable (chmod u+w) and "
                                   + words.again + ".");
        QCOMPARE(w->currentFileName(), openBefore);
        const QString shown = statusTexts().join('|');
        QVERIFY2(!shown.contains("saved file"), qPrintable(shown));
        QVERIFY2(shown.contains("(changes not saved)"), qPrintable(shown));
    }

    // A project file named with its ending in capitals ("D3.PRG", which
    // the choosers take as a project file's name) has its design lines and
    // coloured pieces beside it under the name without that ending, as
    // "d3.prg" has: by New and by Save as (the scaled model in
    // scaledModelWritesAWholeProject). The scaled model proposes the name
    // without it, too.
    void projectNamedInCapitals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("New") << "New";
        QTest::newRow("Save as") << "Save as";
    }
    void projectNamedInCapitals()
    {
        QFETCH(QString, how);
        acceptTerms();
        const QString dir = projects() + "/";
        for (const char* name : {"D3.PRG", "D3.dsg", "D3.cnp", "D3.PRG.dsg", "D3.PRG.cnp"})
            QFile::remove(dir + name);
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        if (how == "Save as") {
            newProjectNamed("alpha");
            QVERIFY(Save_File(dir + "alpha.cnp", "alpha's pieces").ok());
        }
        asked.clear();
        fileAnswers << dir + "D3.PRG";
        (how == "New" ? w->actionNew : w->actionSave_as)->trigger();
        QVERIFY2(toldOf(asked).isEmpty(), qPrintable(toldOf(asked).value(0).more));
        QCOMPARE(w->currentFileName(), dir + "D3.PRG");
        QCOMPARE(GetGlobClass()->dsgPath, dir + "D3.dsg");
        QCOMPARE(GetGlobClass()->cnpPath, dir + "D3.cnp");
        QStringList found = QDir(projects()).entryList({"D3*", ".D3*"}, QDir::Files | QDir::Hidden);
        std::sort(found.begin(), found.end());
        QCOMPARE(found, QStringList({"D3.PRG", "D3.cnp", "D3.dsg"}));
        QCOMPARE(fileBytes(dir + "D3.dsg"), linesBytes(GetDataStruct()->designSplines));
        if (how == "Save as")
            QCOMPARE(fileBytes(dir + "D3.cnp"), QByteArray("alpha's pieces"));

        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        const double area = 4 * GetDataStruct()->flatArea;
        s->form()->squareEdit->setText(QString::number(area, 'g', 17));
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);   // the chooser is cancelled
        QCOMPARE(asked.last().more, dir + QString("D3-%1.prg").arg(area, 0, 'f', 0));
        QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
    }

    // A disk that takes the new design lines but not the new project file:
    // neither file changes, and the user reads the system's reason.
    void saveIsAllOrNothing()
    {
        acceptTerms();
        Spline line;
        line.pointCount = 3;
        line.bsplineCount = 3;
        line.degree = 3;
        line.order = 4;
        const QString prg = projectWithLines("pair", {line, line});
        const QString dsg = projects() + "/pair.dsg";
        fileAnswers << prg;
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(GetDataStruct()->designSplines.size(), 2);
        const QByteArray prgBefore = fileBytes(prg), dsgBefore = fileBytes(dsg);
        GetDataStruct()->designSplines.removeLast();
        GetDataStruct()->span = 12.75;

        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        small.rlim_cur = 64 * 1024; // the lines fit, the design does not
        QVERIFY(dsgBefore.size() < 8 * 1024 && prgBefore.size() > 256 * 1024);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        asked.clear();
        w->actionSave->trigger();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(fileBytes(dsg), dsgBefore);
        QCOMPARE(fileBytes(prg), prgBefore);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QString("warning"));
        QVERIFY2(asked[0].more.contains("pair.prg could not be written"), qPrintable(asked[0].more));
        QVERIFY(asked[0].more.contains(QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(asked[0].more.contains("Every file on disk is as it was."));
        QCOMPARE(QDir(projects()).entryList({"*pair*"}, QDir::Files | QDir::Hidden),
                 QStringList({"pair.dsg", "pair.prg"}));

        // With room again both go.
        w->actionSave->trigger();
        QCOMPARE(fileBytes(dsg).size(), 4 + 1468);
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(prg, back.get()));
        QCOMPARE(back->span, 12.75);
    }

    // A design that Open would refuse is not saved: Save names the field and
    // the value, and the project's files on disk stay as they were, byte for
    // byte (the design lines too), with nothing left beside them. Fixed, the
    // design saves again.
    void saveRefusesWhatOpenWouldRefuse_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("told");
        QTest::newRow("span of a toy") << 0 << "the field span holds 0.05, outside";
        QTest::newRow("no hang height") << 1 << "the field hangHeight holds 1e-300, outside";
        QTest::newRow("weight not a number") << 2 << "the field totalWeight holds nan, not a finite number";
        QTest::newRow("a line end far out") << 3 << "the field bridle.groups[1].lineArray[0].q2 holds (0, 0, 252146), outside";
    }
    void saveRefusesWhatOpenWouldRefuse()
    {
        QFETCH(int, which);
        QFETCH(QString, told);
        acceptTerms();
        Spline line;
        line.pointCount = 3;
        line.bsplineCount = 3;
        line.degree = 3;
        line.order = 4;
        const QString prg = projectWithLines("kept", {line, line});
        const QString dsg = projects() + "/kept.dsg";
        fileAnswers << prg;
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        const QByteArray prgBefore = fileBytes(prg), dsgBefore = fileBytes(dsg);
        const QStringList filesBefore = QDir(projects()).entryList({"*kept*"}, QDir::Files | QDir::Hidden);
        QVERIFY(filesBefore.contains("kept.prg") && filesBefore.contains("kept.dsg"));
        ParaStruct* d = GetDataStruct();
        const double span = d->span;
        d->designSplines.removeLast();
        switch (which) {
        case 0: d->span = 0.05; break;
        case 1: d->hangHeight = 1e-300; break;
        case 2: d->totalWeight = std::numeric_limits<double>::quiet_NaN(); break;
        case 3: d->bridle.groups[1].lineArray[0].q2 = QVector3D(0, 0, 252146); break;
        }
        asked.clear();
        w->actionSave->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QString("warning"));
        QVERIFY2(asked[0].more.contains(told), qPrintable(asked[0].more));
        QVERIFY(asked[0].more.contains("every file of the project on disk is as it was"));
        QCOMPARE(fileBytes(prg), prgBefore);
        QCOMPARE(fileBytes(dsg), dsgBefore);
        QCOMPARE(QDir(projects()).entryList({"*kept*"}, QDir::Files | QDir::Hidden), filesBefore);

        auto fixed = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(prg, fixed.get()));
        fixed->designSplines = d->designSplines;
        fixed->span = span + 0.5;
        *d = *fixed;
        w->actionSave->trigger();
        QVERIFY(fileBytes(prg) != prgBefore);
        QVERIFY(fileBytes(dsg) != dsgBefore);
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(prg, back.get()));
        QCOMPARE(back->span, span + 0.5);
    }

    // Save as onto an earlier project: whichever file of the three fails,
    // at its write or when it replaces the old one, every file on disk is as
    // it was and the project stays where it was. One project for all the
    // cases: a failed Save as recomputes nothing.
    void failedSaveAsKeepsEveryFile()
    {
        struct Case {
            const char* name;
            QString ending;
            FileSaveStep step;
            int code;
        };
        const Case cases[] = {
            {"design, disk full", ".prg", FileSaveStep::Write, ENOSPC},
            {"design, read-only disk at the rename", ".prg", FileSaveStep::Replace, EROFS},
            {"lines, no permission", ".dsg", FileSaveStep::Write, EACCES},
            {"lines, rename fails", ".dsg", FileSaveStep::Replace, EIO},
            {"pieces, quota", ".cnp", FileSaveStep::Write, EDQUOT},
            {"pieces, rename fails", ".cnp", FileSaveStep::Replace, EROFS},
        };
        acceptTerms();
        newProjectNamed("alpha");
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(projects() + "/alpha.cnp", "alpha pieces");
        GetDataStruct()->span = 13.5;
        const QStringList beta = {projects() + "/beta.prg", projects() + "/beta.dsg", projects() + "/beta.cnp"};
        for (const QString& f : beta)
            write(f, "old " + f.toUtf8());
        const QStringList watched = beta + QStringList{projects() + "/alpha.prg", projects() + "/alpha.cnp"};
        QList<QByteArray> before;
        for (const QString& f : watched)
            before << fileBytes(f);
        const QString title = w->windowTitle();

        for (const Case& c : cases) {
            Set_File_Save_Fault([&c](FileSaveStep s, const QString& path) {
                return s == c.step && path.endsWith("/beta" + c.ending) ? c.code : 0;
            });
            asked.clear();
            questionAnswer = true;   // beta.prg may be replaced
            fileAnswers << projects() + "/beta";
            w->actionSave_as->trigger();
            Set_File_Save_Fault({});

            QList<QByteArray> after;
            for (const QString& f : watched)
                after << fileBytes(f);
            QVERIFY2(after == before, c.name);
            QCOMPARE(QDir(projects()).entryList({"*beta*"}, QDir::Files | QDir::Hidden).size(), 3);
            QCOMPARE(asked.last().kind, QString("warning"));
            const QString text = asked.last().more;
            QVERIFY2(text.contains("beta" + c.ending + " could not be written"), qPrintable(text));
            QVERIFY2(text.contains(QString::fromLocal8Bit(std::strerror(c.code))), qPrintable(text));
            QVERIFY2(text.contains(File_Error_Advice(c.code)), c.name);
            QVERIFY(text.contains("as it was"));
            QCOMPARE(w->currentFileName(), projects() + "/alpha.prg");
            QCOMPARE(GetGlobClass()->dsgPath, projects() + "/alpha.dsg");
            QCOMPARE(w->windowTitle(), title);
        }
    }

    // A damaged project says what the reader found; a newer one is called newer.
    void damagedProjectSaysWhy_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // a pattern of the text shown
        QTest::newRow("cut short") << 0 << "warning" << "cut short \\(in part 12 of 40\\)";
        QTest::newRow("empty") << 1 << "warning" << "the file is empty\\.\n\nA copy or a transfer that was interrupted";
        QTest::newRow("cut short in its version tag")
            << 4 << "warning" << "the file is cut short \\(in its version tag\\)\\.\n\nA copy or a transfer";
        QTest::newRow("newer version") << 2 << "warning" << "newer";
        QTest::newRow("unreadable airfoil number") << 3 << "warning" << "designAirfoils\\[0\\] \\(point 2\\) holds";
    }
    void damagedProjectSaysWhy()
    {
        QFETCH(int, which);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        acceptTerms();
        auto record = defaultDesign();
        record->designAirfoils[0] = QPolygonF({QPointF(1, 0), QPointF(0.5, 0.05), QPointF(0, 0)});
        if (which == 2)
            record->version = "8.0.0.0";
        if (which == 3)
            record->designAirfoils[0][2] = QPointF(0, 4e118);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(Write_Project(&buffer, *record));
        }
        if (which == 0)
            bytes.truncate(3000); // inside the rib tables
        if (which == 1)
            bytes.clear();
        if (which == 4)
            bytes.truncate(10);
        const QString path = projects() + "/damaged.prg";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        asked.clear();
        fileAnswers << path;
        w->actionOpen->trigger();
        QVERIFY(!w->isProjectOpen());
        QCOMPARE(asked.last().kind, kind);
        const QString text = asked.last().text + " " + asked.last().more;
        QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(!text.contains("remove") && !text.contains("old Wingloft"), qPrintable(text));
        QCOMPARE(fileBytes(path), bytes);
    }

    // A file that is no project (a text, the README, other bytes saved as
    // ".prg") is called so, with advice that fits: no advice to copy it
    // again, which is for a project cut short.
    void openNotAProject_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("a text") << 0;
        QTest::newRow("the README") << 1;
        QTest::newRow("random bytes") << 2;
        QTest::newRow("a single byte") << 3;
        QTest::newRow("bytes of 0xff") << 4;
    }
    void openNotAProject()
    {
        QFETCH(int, which);
        acceptTerms();
        QByteArray bytes;
        switch (which) {
        case 0: bytes = "span 12.5\nhang height 7\n"; break;
        case 1: bytes = fileBytes(qEnvironmentVariable("WL_SOURCE_DIR") + "/README.md"); break;
        case 2: {
            QRandomGenerator random(62);
            for (int k = 0; k < 5000; ++k)
                bytes.append(char(random.bounded(256)));
            break;
        }
        case 3: bytes = "x"; break;
        case 4: bytes = QByteArray(100, '\xff'); break;
        }
        QVERIFY(!bytes.isEmpty());
        const QString path = projects() + "/notes.prg";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        asked.clear();
        fileAnswers << path;
        w->actionOpen->trigger();
        QVERIFY(!w->isProjectOpen());
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, QString("Open"));
        QCOMPARE(told[0].more, "The file could not be opened:\n" + path + "\n\nIt is not a wingloft project: a project "
                               "file begins with its version tag (\"7.0.0.0\"), and this file does not.\n\nChoose a "
                               "project file that wingloft wrote (its name ends in \".prg\").\nThe file stays as it "
                               "is.");
        QCOMPARE(fileBytes(path), bytes);
    }

    // A project an earlier version wrote opens, its values outside today's
    // ranges brought into them: one message after the file is open names
    // each field with its value in the file and its value now. The design
    // counts as changed; Save writes valid values, and the saved project
    // opens without a word.
    void openEarlierVersionsProject()
    {
        acceptTerms();
        const QString path = projects() + "/earlier.prg";
        QFile::remove(path);
        QVERIFY(QFile::copy(qEnvironmentVariable("WL_SOURCE_DIR")
                                + "/tests/fuzz/corpus/prg/written-2026-12-10-template-34.prg",
                            path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(Save_File(projects() + "/earlier.dsg", linesBytes({})).ok());
        const QByteArray before = fileBytes(path);
        asked.clear();
        fileAnswers << path;
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(w->currentFileName(), path);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, QString("Open"));
        QCOMPARE(told[0].more,
                 "The project " + path + " was written by an earlier version of wingloft. It holds values outside "
                 "the ranges this version takes; each was brought to the nearest value in its range:\n\n"
                 "crossPorts[0].triangles[0].cornerCount and 59 more of its kind, up to "
                 "crossPorts[4].triangles[11].cornerCount: 0, now 1 (the corner rounding of cross-port holes, from 1 "
                 "to 5)\n"
                 "crossPorts[0].traps[0].cornerCount and 79 more of its kind, up to crossPorts[4].traps[15].cornerCount: "
                 "0, now 1 (the corner rounding of cross-port holes, from 1 to 5)\n"
                 "diagModelTriangle.cornerCount: 0, now 1 (the corner rounding of a diagonal's holes, from 1 to 10)\n"
                 "strapWidth[8]: 0 mm, now 10 mm (the strap width, from 10 to 900 mm)\n\n"
                 "The project is open with these values and counts as changed: Save writes them. Until then the file "
                 "stays as it was.");
        const ParaStruct* d = GetDataStruct();
        QCOMPARE(d->crossPorts[4].traps[15].cornerCount, 1);
        QCOMPARE(d->strapWidth[8], 10);
        QVERIFY(statusTexts().contains("modified:  earlier.prg  (changes not saved)"));
        QCOMPARE(fileBytes(path), before);

        // Leaving for another project asks about the change.
        const QString other = projects() + "/later.prg";
        QVERIFY(myOpenFile().WriteParaStream(other, *defaultDesign()));
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Cancel;
        fileAnswers << other;
        w->actionOpen->trigger();
        QCOMPARE(asked.last().kind, QString("prompt"));
        QCOMPARE(w->currentFileName(), path);
        QCOMPARE(fileBytes(path), before);
        fileAnswers.clear();

        w->actionSave->trigger();
        QVERIFY(statusTexts().contains("saved file:  earlier.prg"));
        QVERIFY(fileBytes(path) != before);
        QString refusal;
        auto saved = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(path, saved.get()));
        QVERIFY(!Checked_Project_File_Bytes(*saved, &refusal).isEmpty());

        // Opened again: not a word, nothing changed.
        newProjectNamed("other");
        asked.clear();
        fileAnswers << path;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), path);
        QVERIFY(toldOf(asked).isEmpty());
        QVERIFY(statusTexts().contains("  opened file:  earlier.prg"));
    }

    // Saving again and again keeps one label for the project's messages.
    void statusBarDoesNotGrow()
    {
        acceptTerms();
        newProjectNamed("labels");
        for (int k = 0; k < 3; ++k)
            w->actionSave->trigger();
        int shown = 0;
        for (const QString& t : statusTexts())
            shown += !t.isEmpty();
        QCOMPARE(shown, 1);
        QVERIFY(statusTexts().contains("saved file:  labels.prg"));
        QVERIFY(statusTexts().size() <= 2);
    }

    // One failure of New is one message, with the system's reason.
    void failedNewIsOneMessage()
    {
        acceptTerms();
        const QString prg = projects() + "/walled.prg";
        QVERIFY(QDir().mkpath(prg)); // a folder where the file should go
        fileAnswers << projects() + "/walled";
        asked.clear();
        w->actionNew->trigger();
        QDir().rmdir(prg);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().more.contains(prg), qPrintable(told.first().more));
        QVERIFY2(told.first().more.contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
                 qPrintable(told.first().more));
        QVERIFY(!w->isProjectOpen());
    }

    // A project opened or made after another starts clean: no solver
    // results of the one before taken for its own.
    void nextProjectStartsClean()
    {
        acceptTerms();
        ApameRes* results = GetApameClass();
        const ApameRes before = *results;
        auto resultsOfTheDesignShown = [results] {
            results->caseNum = 1;
            results->source = Analysis_Source_Of(*GetDataStruct());
            QVERIFY(Results_Design_Mismatch(*results, *GetDataStruct()).isEmpty());
        };

        newProjectNamed("alpha");
        resultsOfTheDesignShown();
        newProjectNamed("beta");
        // Whose results they are, not a change of the wing.
        const QString why = Results_Design_Mismatch(*results, *GetDataStruct());
        QVERIFY2(why.startsWith("These solver results belong to project " + projects() + "/alpha.prg, not to the "
                                "project open (" + projects() + "/beta.prg)."),
                 qPrintable(why));
        QVERIFY2(!why.contains("changed"), qPrintable(why));

        resultsOfTheDesignShown();
        const QString path = projects() + "/gamma.prg";
        QVERIFY(myOpenFile().WriteParaStream(path, *defaultDesign()));
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << path;
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), path);
        QVERIFY(!Results_Design_Mismatch(*results, *GetDataStruct()).isEmpty());
        *results = before;
    }

    // A project saved with the line groups of an earlier cell count: their
    // lines name cells and ribs the wing does not have. Opened, the project
    // comes without them and the user is told once which went; a save then
    // writes none of them. The file stays as it is until then.
    void openingAStaleLinePlan()
    {
        acceptTerms();
        auto stale = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(shippedTemplatePath(), stale.get()));
        QVERIFY(stale->bridle.groups[1].lineCount > 0);
        Set_Cell_Count(stale.get(), 30);
        const QString path = projects() + "/stale.prg";
        QVERIFY(myOpenFile().WriteParaStream(path, *stale));
        QVERIFY(Save_File(projects() + "/stale.dsg", linesBytes({})).ok());
        const QByteArray written = fileBytes(path);
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << path;
        asked.clear();
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), path);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        for (const char* name : {"L1", "L2", "L3", "L4", "L-brakes", "30 cells"})
            QVERIFY2(told.first().text.contains(name), qPrintable(told.first().text));
        for (int slot = 0; slot < kLineGroupSlots; ++slot)
            QCOMPARE(GetDataStruct()->bridle.groups[slot].lineCount, 0);
        QCOMPARE(fileBytes(path), written);

        w->actionSave->trigger();
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(path, back.get()));
        QCOMPARE(back->cells, 30);
        for (int slot = 0; slot < kLineGroupSlots; ++slot) {
            QCOMPARE(back->bridle.groups[slot].lineCount, 0);
            for (const origRLS& a : back->bridle.groups[slot].attachArray)
                QVERIFY(!a.attached);
        }
        QCOMPARE(toldOf(asked).size(), 1);
    }

    void exitFollowsThePrompt()
    {
        acceptTerms();
        newProjectNamed("leaving");
        GetDataStruct()->span = 16.5;

        promptAnswer = UserInteraction::SaveAnswer::Cancel;
        w->actionExit->trigger();
        QVERIFY(w->isVisible());

        promptAnswer = UserInteraction::SaveAnswer::Save;
        w->close();                          // by the window frame
        QVERIFY(!w->isVisible());
        auto back = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(projects() + "/leaving.prg", back.get()));
        QCOMPARE(back->span, 16.5);

        w->show();
        asked.clear();
        GetDataStruct()->span = 17.5;
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        w->actionExit->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(asked.size(), 1);
        QVERIFY(myOpenFile().ReadParaStream(projects() + "/leaving.prg", back.get()));
        QCOMPARE(back->span, 16.5);
    }

    // The status bar says whether the design is as it is on disk: an edit
    // turns "new file" into "modified", a Save back into "saved file", and
    // an edit undone by hand back to the saved state is no change.
    void statusSaysWhetherSaved()
    {
        acceptTerms();
        newProjectNamed("marked");
        QVERIFY(statusTexts().contains("new file:  marked.prg"));
        ParaStruct* d = GetDataStruct();
        const double span = d->span;
        d->span = span + 0.5;
        Apply_Edit(d, DesignEdit::Wing);
        QVERIFY2(statusTexts().contains("modified:  marked.prg  (changes not saved)"),
                 qPrintable(statusTexts().join('|')));
        QVERIFY(!statusTexts().join('|').contains("saved file"));
        w->actionSave->trigger();
        QVERIFY(statusTexts().contains("saved file:  marked.prg"));
        d->lineGroupShares[0] += 0.01;
        Apply_Edit(d, DesignEdit::Parts);
        QVERIFY(statusTexts().contains("modified:  marked.prg  (changes not saved)"));
        d->lineGroupShares[0] -= 0.01;
        Apply_Edit(d, DesignEdit::Parts);
        QVERIFY2(statusTexts().contains("saved file:  marked.prg"), qPrintable(statusTexts().join('|')));
    }

    // Every project file holds its own name (its file name, as the title
    // shows it), however it was made: New, Save, Save as, the save on
    // leaving for a new project, a scaled copy. Decoded from the file's
    // first two texts, the version tag and the name.
    void everyProjectFileHoldsItsOwnName()
    {
        auto heldName = [](const QString& prg) {
            QFile file(prg);
            if (!file.open(QIODevice::ReadOnly))
                return QString("<no file>");
            QDataStream in(&file);
            in.setVersion(QDataStream::Qt_4_8);
            QString tag, name;
            in >> tag >> name;
            return in.status() == QDataStream::Ok && tag == "7.0.0.0" ? name : QString("<not a project file>");
        };
        auto edit = [] {
            GetDataStruct()->span += 0.25;
            Apply_Edit(GetDataStruct(), DesignEdit::Wing);
        };
        QCOMPARE(heldName(templatePath()), QString("template"));
        acceptTerms();
        const QString dir = projects() + "/";
        newProjectNamed("q");
        QCOMPARE(heldName(dir + "q.prg"), QString("q.prg"));
        edit();
        w->actionSave->trigger();
        QCOMPARE(heldName(dir + "q.prg"), QString("q.prg"));
        fileAnswers << dir + "R.PRG";
        w->actionSave_as->trigger();
        QCOMPARE(w->currentFileName(), dir + "R.PRG");
        QCOMPARE(heldName(dir + "R.PRG"), QString("R.PRG"));
        QCOMPARE(heldName(dir + "q.prg"), QString("q.prg"));

        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        WAIT_FOR_EXPOSED(s);
        typeKeyByKeyTurning(s->form()->squareEdit, "20");
        fileAnswers << dir + "s";
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        QCOMPARE(heldName(dir + "s.prg"), QString("s.prg"));

        // The open project saved on leaving it for a new one.
        edit();
        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Save;
        fileAnswers << dir + "t";
        w->actionNew->trigger();
        QCOMPARE(asked.value(1).kind, QString("prompt"));
        QCOMPARE(w->currentFileName(), dir + "t.prg");
        QCOMPARE(heldName(dir + "R.PRG"), QString("R.PRG"));
        QCOMPARE(heldName(dir + "t.prg"), QString("t.prg"));
        // Over an older project of that name, and shown under it.
        fileAnswers << dir + "q";
        questionAnswer = true;
        w->actionNew->trigger();
        QCOMPARE(heldName(dir + "q.prg"), QString("q.prg"));
        QCOMPARE(GetDataStruct()->projectName, QString("q.prg"));
        QCOMPARE(w->windowTitle(), QString("wingloft   WL9        Current file: q.prg"));
        // The window's design is the file's: nothing to save.
        asked.clear();
        w->actionExit->trigger();
        QVERIFY2(asked.isEmpty(), qPrintable(asked.value(0).text));
    }

    // Right after Save as or Open the design is the one on disk: Exit asks
    // nothing. The file Save as writes from another project holds its own
    // name.
    void savedProjectLeavesWithoutAQuestion()
    {
        acceptTerms();
        newProjectNamed("gamma");
        auto back = std::make_unique<ParaStruct>();
        GetDataStruct()->span = 13.25;
        Apply_Edit(GetDataStruct(), DesignEdit::Wing);

        fileAnswers << projects() + "/delta";
        w->actionSave_as->trigger();
        QVERIFY(myOpenFile().ReadParaStream(projects() + "/delta.prg", back.get()));
        QCOMPARE(back->projectName, QString("delta.prg"));
        QCOMPARE(back->span, 13.25);
        QVERIFY(statusTexts().contains("saved file:  delta.prg"));

        asked.clear();
        promptAnswer = UserInteraction::SaveAnswer::Cancel;
        w->actionExit->trigger();
        QCOMPARE(asked.size(), 0);
        QVERIFY(!w->isVisible());

        // Opened, the same.
        w->show();
        fileAnswers << projects() + "/gamma.prg";
        w->actionOpen->trigger();
        QCOMPARE(w->currentFileName(), projects() + "/gamma.prg");
        QCOMPARE(asked.size(), 1);   // the file chooser alone
        w->actionExit->trigger();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!w->isVisible());
    }

    // A project whose design-line file is not beside it opens without its
    // design lines, and the user is told which file is missing and what
    // follows; the file is not made until the project is saved.
    void openWithoutDesignLineFile()
    {
        acceptTerms();
        newProjectNamed("first");
        const QString prg = projects() + "/bare.prg";
        QVERIFY(QFile::copy(projects() + "/first.prg", prg));
        QVERIFY(!QFile::exists(projects() + "/bare.dsg"));
        QVERIFY(!GetDataStruct()->designSplines.isEmpty());
        asked.clear();
        fileAnswers << prg;
        w->actionOpen->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(w->currentFileName(), prg);
        QVERIFY(GetDataStruct()->designSplines.isEmpty());
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].kind, QString("warning"));
        QCOMPARE(told[0].text, QString("Open"));
        const QString dsg = QDir::toNativeSeparators(projects() + "/bare.dsg");
        QVERIFY2(told[0].more.startsWith("The design-line file of this project is missing:\n" + dsg + "\n"),
                 qPrintable(told[0].more));
        QVERIFY(told[0].more.contains("the project is open without design lines"));
        QVERIFY(told[0].more.contains("A Save before that writes a design-line file without lines."));
        QVERIFY(!QFile::exists(projects() + "/bare.dsg"));
    }

    // Help > "Home site" on a system that can start no web browser (none on
    // the search path, none named) says so and names the page, instead of
    // doing nothing.
    void homeSiteWithoutABrowserSaysSo()
    {
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
        QTemporaryDir empty;
        qputenv("PATH", QFile::encodeName(empty.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        w->actionHome_site->trigger();
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
        if (!defaultBrowser.isEmpty())
            qputenv("DEFAULT_BROWSER", defaultBrowser);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QString("warning"));
        QCOMPARE(asked[0].text, QString("Home site"));
        QVERIFY2(asked[0].more.contains("https://wingloft.example.org/"), qPrintable(asked[0].more));
        QVERIFY(asked[0].more.contains("No web browser"));
    }

    // About names the program and each of its companion programs.
    void aboutNamesEveryProgram()
    {
        const int before = user.count("about");
        w->actionAbout_program->trigger();
        QCOMPARE(user.count("about"), before + 1);
        QCOMPARE(user.asked.last().title, QString("About program"));
        QVERIFY(user.asked.last().text.contains("Wingloft"));
        for (const char* program : {"aerolyx", "splinora", "driftline"})
            QVERIFY2(user.aboutMore.contains(program), qPrintable(user.aboutMore));
    }

    // The main window waits for the companion program it starts, under the
    // wait cursor, its event loop turning meanwhile: what it is sent is
    // handled (it is drawn, a signal ends the program). Then it goes on. A
    // companion that cannot be started is told, and nothing waits.
    void companionProgramIsAwaited()
    {
        const QString appDir = QCoreApplication::applicationDirPath();
        const QString marker = appDir + "/aerolyx.ran";
        QFile::remove(marker);
        const QString started = appDir + "/aerolyx.started";
        const QString go = appDir + "/aerolyx.go";
        QFile::remove(started);
        QFile::remove(go);
        QFile script(appDir + "/aerolyx");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Runs until the test has looked at the waiting program.
        script.write("#!/bin/sh\ntouch aerolyx.started\nwhile [ ! -e aerolyx.go ]; do sleep 0.05; done\n"
                     "echo done > aerolyx.ran\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);

        // Looks, from the event loop of the waiting window, once the
        // companion runs.
        int shapeSeen = -1;
        bool looked = false;
        QTimer look;
        connect(&look, &QTimer::timeout, &look, [&] {
            if (!QFile::exists(started))
                return;
            look.stop();
            looked = true;
            if (const QCursor* c = QGuiApplication::overrideCursor())
                shapeSeen = c->shape();
            QFile(go).open(QIODevice::WriteOnly);
        });
        look.start(10);
        w->actionFoil_analysis->trigger();
        QVERIFY(looked);
        QVERIFY(QFile::exists(marker));
        QCOMPARE(shapeSeen, int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());

        QFile::remove(appDir + "/aerolyx");
        QFile::remove(started);
        QFile::remove(go);
        asked.clear();
        w->actionFoil_analysis->trigger();     // missing: returns at once
        QVERIFY(!QGuiApplication::overrideCursor());
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].more.contains(appDir + "/aerolyx") && told[0].more.contains("could not be started"),
                 qPrintable(told[0].more));
    }

    void scaledModel()
    {
        acceptTerms();
        newProjectNamed("wing");
        ParaStruct* d = GetDataStruct();
        d->span = 10.0;
        d->hangHeight = 7.0;
        d->diagBottomWidth = 3.0;
        // The action recomputes the design: give it outline tables to take
        // a positive area from (the design has no airfoils, so the outline
        // steps leave them as they are).
        for (int i = 0; i <= d->lastRib && i < kRibSlots; ++i) {
            d->cellWidth[i] = 1000.0 / std::max(1, d->lastRib);
            d->chord[i] = 200.0;
        }
        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QString("Generate scaled model"));
        const double area = d->flatArea;
        QVERIFY(area > 0);
        const double span = d->span, hang = d->hangHeight, diag = d->diagBottomWidth;

        // Nothing but a positive number changes the scale. The area field
        // shows six digits, so the scale it gives is 1 to that precision; a
        // text that is no area gives the scale of the design's own area, 1.
        const double shownFactor = s->factor();
        QVERIFY(qAbs(shownFactor - 1.0) < 1e-5);
        for (const char* bad : {"-80", "0", "abc"}) {
            s->form()->squareEdit->setText(bad);
            QCOMPARE(s->factor(), 1.0);
        }
        s->form()->squareEdit->setText(QString::number(4 * area, 'g', 17));
        QVERIFY(qAbs(s->factor() - 2.0) < 1e-5);
        QCOMPARE(s->form()->spanEdit->text(), QString::number(2 * span, 'f', 2));
        QCOMPARE(d->span, span);      // typing changes nothing yet

        const QString proposal = projects() + QString("/wing-%1.prg").arg(4 * area, 0, 'f', 0);
        fileAnswers << proposal;
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QCOMPARE(asked.last().more, proposal);
        QVERIFY(!s->isVisible());

        auto copy = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(proposal, copy.get()));
        QVERIFY(qAbs(copy->span / (2 * span) - 1) < 1e-5);
        QVERIFY(qAbs(copy->hangHeight / (2 * hang) - 1) < 1e-5);
        QVERIFY(qAbs(copy->diagBottomWidth / (2 * diag) - 1) < 1e-5);
        // The open design and its path are those from before.
        QCOMPARE(d->span, span);
        QCOMPARE(d->hangHeight, hang);
        QCOMPARE(GetGlobClass()->prgPath, projects() + "/wing.prg");
    }

    // The scaled model takes an area that gives it a span and a hang height
    // a design may have (from 1 to 50 m, from 0.25 to 40 m): another text is
    // refused at OK with the range of areas, nothing is saved and the dialog
    // stays open with the area the field held before the typing.
    void scaledModelTakesOnlyAreasOfAWing()
    {
        ParaStruct* d = nullptr;
        ScaleDialog* s = scaleModelOfTenMetreWing(&d);
        const double area = d->flatArea;
        QVERIFY(area > 0);
        // Scaled by f, the span is 10 f and the hang height 7 f: f from
        // 1 / 10 to 50 / 10 (the span's bounds, tighter than the hang
        // height's 0.25 / 7 and 40 / 7), the area f^2 times.
        const double least = area / 100, most = area * 25;
        const QString shown = s->form()->squareEdit->text();
        QCOMPARE(shown, QString("%1").arg(area));
        const QStringList refused = {"1e300", "nan", "-80", "", QString::number(least * 0.9),
                                     QString::number(most * 1.01), QString(5000, '9')};
        for (const QString& text : refused) {
            // An area on the way shows its span; the text that follows it is
            // none, and shows the span of the area before the typing.
            s->form()->squareEdit->setText(QString::number(4 * area, 'g', 17));
            QVERIFY(qAbs(s->factor() - 2.0) < 1e-5);
            s->form()->squareEdit->setText(text);
            QCOMPARE(s->factor(), 1.0);
            QCOMPARE(s->form()->spanEdit->text(), QString::number(10.0, 'f', 2));
            asked.clear();
            QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, QString("warning"));
            const QRegularExpressionMatch m =
                QRegularExpression("from (\\S+) to (\\S+) m²").match(asked[0].more);
            QVERIFY2(m.hasMatch(), qPrintable(asked[0].more));
            const double lo = m.captured(1).toDouble(), hi = m.captured(2).toDouble();
            QVERIFY2(lo >= least && lo < least * 1.01, qPrintable(m.captured(0)));
            QVERIFY2(hi <= most && hi > most * 0.99, qPrintable(m.captured(0)));
            QVERIFY(s->isVisible());
            QCOMPARE(s->form()->squareEdit->text(), shown);
            QCOMPARE(s->factor(), 1.0);
        }
        QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
    }

    // Typed key by key, as a user types, the new span follows each area on
    // the way ("1", "10", "100" on the way to "100000"); an area that ends
    // as none is refused at OK, and the field, the span shown and the design
    // are those from before the typing: nothing is scaled, no file asked for.
    void scaledModelTypedKeyByKey()
    {
        ParaStruct* d = nullptr;
        ScaleDialog* s = scaleModelOfTenMetreWing(&d);
        const double area = d->flatArea;
        QVERIFY(area > 0);
        const QString shown = s->form()->squareEdit->text();
        const QByteArray file = Project_File_Bytes(*d);
        // The least and most areas: a span of 1 m and of 50 m.
        QList<QPair<QString, bool>> typed;
        for (const auto& [name, text] : numbersOnTheWay())
            typed << qMakePair(text, false);
        typed << qMakePair(QString::number(area / 100 * 0.99), false) << qMakePair(QString::number(area * 25 * 1.01), false)
              << qMakePair(QString::number(area * 4, 'f', 2).replace('.', ','), true);
        for (const auto& [text, taken] : typed) {
            asked.clear();
            typeKeyByKey(s->form()->squareEdit, text);
            if (taken) {
                QVERIFY2(qAbs(s->factor() - 2.0) < 1e-3, qPrintable(text));
                continue;
            }
            fileAnswers.clear();
            QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, QString("warning"));
            QVERIFY2(asked[0].more.contains("The flat area keeps " + shown), qPrintable(asked[0].more));
            QVERIFY(s->isVisible());
            QCOMPARE(s->form()->squareEdit->text(), shown);
            QCOMPARE(s->factor(), 1.0);
            QCOMPARE(s->form()->spanEdit->text(), QString::number(10.0, 'f', 2));
            QVERIFY(Project_File_Bytes(*d) == file);
        }
        QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
        QVERIFY(Project_File_Bytes(*d) == file);
    }

    // One failure of the scaled save is one message, with the system's
    // reason.
    void failedScaledSaveIsOneMessage()
    {
        acceptTerms();
        newProjectNamed("small");
        GetDataStruct()->flatArea = 10.0;
        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        s->form()->squareEdit->setText(QString::number(4 * GetDataStruct()->flatArea));
        const QString prg = projects() + "/walled-big.prg";
        QVERIFY(QDir().mkpath(prg)); // a folder where the file should go
        fileAnswers << prg;
        asked.clear();
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QDir().rmdir(prg);
        const QList<Asked> told = toldOf(asked);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().more.contains(prg), qPrintable(told.first().more));
        QVERIFY2(told.first().more.contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
                 qPrintable(told.first().more));
    }

    // The scaled model is a whole project, written as one set: its project
    // file, the design lines of the design it was made from and its
    // coloured pieces, also over an older project of that name, whose
    // design lines would cut the copy's panels and whose colours would lie
    // on them. Opened, the copy shows the design's lines, and its colouring
    // takes the design's colours as its own pieces'.
    void scaledModelWritesAWholeProject_data()
    {
        QTest::addColumn<QString>("typed");   // the name given to the chooser
        QTest::addColumn<QString>("prg");     // the project file written
        QTest::addColumn<QString>("base");    // its companions' name without their ending
        QTest::addColumn<bool>("older");      // an older project of that name is there
        QTest::newRow("over an older project") << "old" << "old.prg" << "old" << true;
        QTest::newRow("under a new name") << "fresh" << "fresh.prg" << "fresh" << false;
        QTest::newRow("an ending in capitals, over an older project") << "D3.PRG" << "D3.PRG" << "D3" << true;
    }
    void scaledModelWritesAWholeProject()
    {
        QFETCH(QString, typed);
        QFETCH(QString, prg);
        QFETCH(QString, base);
        QFETCH(bool, older);
        acceptTerms();
        const QString dir = projects() + "/";
        for (const QString& f : {dir + prg, dir + base + ".dsg", dir + base + ".cnp"})
            QFile::remove(f);
        if (older) {
            auto olderDesign = defaultDesign();
            olderDesign->span = 9.5;
            QVERIFY(myOpenFile().WriteParaStream(dir + prg, *olderDesign));
            QList<Spline> olderLines = GetDataStruct()->designSplines.mid(0, 1);
            QVERIFY(Save_File(dir + base + ".dsg", linesBytes(olderLines)).ok());
            QVERIFY(Save_File(dir + base + ".cnp", "the older project's pieces").ok());
        }
        // The design: the default one with its design lines, some of its
        // pieces coloured and saved as the colouring saves them.
        newProjectNamed("wing");
        ParaStruct* d = GetDataStruct();
        const QByteArray lines = linesBytes(d->designSplines);
        QCOMPARE(fileBytes(dir + "wing.dsg"), lines);
        PieceColouring colouring(d);
        colouring.Show();
        QVERIFY(colouring.outlines.size() > d->lastRib);
        QList<QColor> colours;
        for (int i = 0; i < colouring.outlines.size(); ++i)
            colours << (i % 4 ? QColor() : QColor(30, 60, i % 256, 200));
        colouring.colours = colours;
        QVERIFY(colouring.Save_Canopy_Data());
        const QByteArray record = Project_File_Bytes(*d);
        const double span = d->span;

        asked.clear();
        questionAnswer = true;   // the older project may be replaced
        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        s->form()->squareEdit->setText(QString::number(4 * d->flatArea, 'g', 17));
        fileAnswers << dir + typed;
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        QVERIFY2(toldOf(asked).isEmpty(), qPrintable(toldOf(asked).value(0).more));
        // The open design is as it was.
        QVERIFY(Project_File_Bytes(*d) == record);
        QCOMPARE(GetGlobClass()->cnpPath, dir + "wing.cnp");

        // The three files of the copy, and nothing else under its name.
        QStringList names = {prg, base + ".dsg", base + ".cnp"};
        QStringList found = QDir(projects()).entryList({base + ".*", "." + base + ".*"}, QDir::Files | QDir::Hidden);
        std::sort(names.begin(), names.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, names);
        auto copy = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(dir + prg, copy.get()));
        QVERIFY(qAbs(copy->span / (2 * span) - 1) < 1e-5);
        QCOMPARE(copy->projectName, prg);
        QCOMPARE(fileBytes(dir + base + ".dsg"), lines);

        // Opened, the copy has the design's lines and colours, on its own
        // pieces.
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << dir + prg;
        w->actionOpen->trigger();
        QVERIFY2(toldOf(asked).isEmpty(), qPrintable(toldOf(asked).value(0).more));
        QCOMPARE(w->currentFileName(), dir + prg);
        QCOMPARE(GetGlobClass()->dsgPath, dir + base + ".dsg");
        QCOMPARE(GetGlobClass()->cnpPath, dir + base + ".cnp");
        QCOMPARE(linesBytes(GetDataStruct()->designSplines), lines);
        PieceColouring copyColouring(GetDataStruct());
        QCOMPARE(copyColouring.Show(), QString());
        QCOMPARE(copyColouring.colours.mid(0, colours.size()), colours);
    }

    // The scaled model is never written over a file of the open project:
    // the window would go on showing the design from before the scaling,
    // as saved, while the disk held the copy, and Exit would end it asking
    // nothing. The project's own file, or a name whose design lines and
    // coloured pieces are the project's ("wing.PRG"), is refused before any
    // question (no replace is agreed that would not be carried out), saying
    // which file and how the project becomes the scaled one; nothing is
    // written and the dialog stays open with the area typed, so that OK
    // with another name saves the copy. The window and the disk agree all
    // along: the status is the new project's, and Exit asks nothing.
    void scaledModelLeavesTheOpenProject_data()
    {
        QTest::addColumn<QString>("typed"); // the name given to the chooser
        QTest::addColumn<QString>("named"); // the project's file the refusal names
        QTest::newRow("the project's own file") << "wing.prg" << "wing.prg";
        QTest::newRow("the project's own name") << "wing" << "wing.prg";
        QTest::newRow("its name with the ending in capitals") << "wing.PRG" << "wing.dsg";
    }
    void scaledModelLeavesTheOpenProject()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        acceptTerms();
        const QString dir = projects() + "/";
        for (const char* name : {"wing.PRG", "wing-20.prg", "wing-20.dsg", "wing-20.cnp"})
            QFile::remove(dir + name);
        newProjectNamed("wing");
        ParaStruct* d = GetDataStruct();
        const double span = d->span;
        const double area = d->flatArea;
        const QByteArray record = Project_File_Bytes(*d);
        const QStringList files = QDir(projects()).entryList(QDir::Files | QDir::Hidden);
        QMap<QString, QByteArray> onDisk;
        for (const QString& f : files)
            onDisk[f] = fileBytes(dir + f);
        QVERIFY(onDisk.contains("wing.prg") && onDisk.contains("wing.dsg") && onDisk.contains("wing.cnp"));
        const QStringList status = statusTexts();
        QVERIFY2(status.contains("new file:  wing.prg"), qPrintable(status.join('|')));

        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        WAIT_FOR_EXPOSED(s);
        typeKeyByKeyTurning(s->form()->squareEdit, "20");
        asked.clear();
        questionAnswer = true; // a replace question would be agreed to
        fileAnswers << dir + typed;
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QStringList kinds;
        for (const Asked& a : asked)
            kinds << a.kind;
        QCOMPARE(kinds, (QStringList{"save", "warning"}));
        const QString refusal = asked.last().more;
        QCOMPARE(asked.last().text, QString("Generate scaled model"));
        for (const QString& part : {QDir::toNativeSeparators(dir + named), QString("open now"),
                                    QString("File > Open"), QString("File > Save as"),
                                    QString("Choose another name")})
            QVERIFY2(refusal.contains(part), qPrintable(part + " not in: " + refusal));
        // Nothing written, the dialog open as it was left.
        QCOMPARE(QDir(projects()).entryList(QDir::Files | QDir::Hidden), files);
        for (const QString& f : files)
            QVERIFY2(fileBytes(dir + f) == onDisk[f], qPrintable(f + " was written"));
        QVERIFY(s->isVisible());
        QCOMPARE(s->form()->squareEdit->text(), QString("20"));

        // Another name saves the copy; the project is as it was.
        fileAnswers << dir + "wing-20";
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        QVERIFY2(toldOf(asked).size() == 1, qPrintable(toldOf(asked).last().more));
        auto copy = std::make_unique<ParaStruct>();
        QVERIFY(myOpenFile().ReadParaStream(dir + "wing-20.prg", copy.get()));
        QVERIFY2(qAbs(copy->span / (span * std::sqrt(20 / area)) - 1) < 1e-9, qPrintable(QString::number(copy->span)));
        for (const QString& f : files)
            QVERIFY2(fileBytes(dir + f) == onDisk[f], qPrintable(f + " was written"));
        QCOMPARE(w->currentFileName(), dir + "wing.prg");
        QVERIFY(Project_File_Bytes(*d) == record);
        QCOMPARE(statusTexts(), status);
        asked.clear();
        w->actionExit->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY2(asked.isEmpty(), qPrintable(asked.value(0).text));
    }

    void scaledModelNameKeepsFolders()
    {
        acceptTerms();
        const QString folder = projects() + "/set.prg.d";
        QVERIFY(QDir().mkpath(folder));
        fileAnswers << folder + "/kite";
        w->actionNew->trigger();
        GetDataStruct()->flatArea = 10.0;
        w->actionGenerate_scaled_model->trigger();
        ScaleDialog* s = w->scaleDialog();
        s->form()->squareEdit->setText(QString::number(4 * GetDataStruct()->flatArea));
        fileAnswers << folder + "/kite small";
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(asked.last().more.startsWith(folder + "/kite-"));
        QVERIFY(QFile::exists(folder + "/kite small.prg"));

        // A cancelled save dialog keeps the dialog open, the 3-D view showing
        // the scaled design inflated; Cancel restores the design and the view.
        const double span = GetDataStruct()->span;
        GlViewState& view = w->openglwidget->viewState();
        view = GlViewState();
        view.ghostView = true;
        w->actionGenerate_scaled_model->trigger();
        s->form()->squareEdit->setText(QString::number(4 * GetDataStruct()->flatArea));
        QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        QVERIFY(s->isVisible());
        QVERIFY(view.inflatedView && !view.ghostView);
        QTest::mouseClick(s->form()->cancelButton, Qt::LeftButton);
        QCOMPARE(GetDataStruct()->span, span);
        QVERIFY(!view.inflatedView && view.ghostView);
    }

private:
    // A new project "wing" of 10 m span, 7 m hang height and 200 mm chords,
    // with the scaled model dialog opened on it.
    ScaleDialog* scaleModelOfTenMetreWing(ParaStruct** design)
    {
        acceptTerms();
        newProjectNamed("wing");
        ParaStruct* d = GetDataStruct();
        d->span = 10.0;
        d->hangHeight = 7.0;
        for (int i = 0; i <= d->lastRib && i < kRibSlots; ++i) {
            d->cellWidth[i] = 1000.0 / std::max(1, d->lastRib);
            d->chord[i] = 200.0;
        }
        w->actionGenerate_scaled_model->trigger();
        *design = d;
        return w->scaleDialog();
    }

    QString projects() const { return home + "/Desktop/WL9work/Paragliders"; }

    // Gives the name to the chooser of New, Save as or Generate scaled
    // model ("scaled model": the dialog's area "20" typed key by key first,
    // then its OK).
    void giveName(const QString& how, const QString& path)
    {
        fileAnswers << path;
        if (how == "New") {
            w->actionNew->trigger();
        } else if (how == "Save as") {
            w->actionSave_as->trigger();
        } else {
            ScaleDialog* s = w->scaleDialog();
            w->actionGenerate_scaled_model->trigger();
            WAIT_FOR_EXPOSED(s);
            typeKeyByKeyTurning(s->form()->squareEdit, "20");
            QTest::mouseClick(s->form()->okButton, Qt::LeftButton);
        }
    }

    // What was asked, by kind, in order.
    QStringList askedKinds() const
    {
        QStringList kinds;
        for (const Asked& a : asked)
            kinds << a.kind;
        return kinds;
    }

    QByteArray templateBytesNamed(const QString& name) const { return ::templateBytesNamed(templateBytes, name); }

    void acceptTerms()
    {
        QTest::mouseClick(w->termsDialog()->form()->wingloftButton, Qt::LeftButton);
        QVERIFY(GetGlobClass()->termsAccepted);
    }

    // The default design as <name>.prg beside the lines as <name>.dsg; the
    // project's path.
    QString projectWithLines(const QString& name, const QList<Spline>& lines)
    {
        const QString path = projects() + "/" + name + ".prg";
        [&] { QVERIFY(myOpenFile().WriteParaStream(path, *defaultDesign())); }();
        GetGlobClass()->dsgPath = projects() + "/" + name + ".dsg";
        [&] { QVERIFY(WriteSplineStream(lines)); }();
        return path;
    }

    // A project of the user's own: its design edited, design lines and
    // coloured pieces that are not the default's. Links and projects of
    // other names left by an earlier test go first. The project's path.
    QString makeOwnProject(const QString& name)
    {
        const QString dir = projects() + "/";
        for (const QString& f : QDir(projects()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (QFileInfo(dir + f).isSymLink() || f.startsWith(name, Qt::CaseInsensitive))
                QFile::remove(dir + f);
        auto edited = defaultDesign();
        edited->span = 9.25;
        QList<Spline> lines = defaultDesign()->designSplines;
        if (lines.isEmpty())
            lines = GetDataStruct()->designSplines;
        if (!lines.isEmpty())
            lines.removeLast();
        const QString path = dir + name + ".prg";
        [&] {
            QVERIFY(myOpenFile().WriteParaStream(path, *edited));
            QVERIFY(Save_File(dir + name + ".dsg", linesBytes(lines)).ok());
            QVERIFY(Save_File(dir + name + ".cnp", Canopy_File_Bytes({}) + "\n").ok());
            QVERIFY(fileBytes(dir + name + ".dsg") != templateLinesBytes);
        }();
        return path;
    }

    // A new project: one of that name left by an earlier test goes first,
    // so New has nothing to ask about it.
    void newProjectNamed(const QString& name)
    {
        for (const char* ending : {".prg", ".dsg", ".cnp"})
            QFile::remove(projects() + "/" + name + ending);
        promptAnswer = UserInteraction::SaveAnswer::Discard;
        fileAnswers << projects() + "/" + name;
        w->actionNew->trigger();
        QVERIFY(w->isProjectOpen());
        QCOMPARE(w->currentFileName(), projects() + "/" + name + ".prg");
    }

    QStringList statusTexts() const
    {
        QStringList texts;
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    }

    MainWindow* w = nullptr;
    QString home;
    QByteArray templateBytes;
    QByteArray templateLinesBytes;
    QList<Asked> asked;
    QStringList fileAnswers;
    bool questionAnswer = false;
    ScriptedUser user;
    int readyShown = 0;
    UserInteraction::SaveAnswer promptAnswer = UserInteraction::SaveAnswer::Cancel;
};


#endif
