// Every window of the main program on a laptop's 1280 x 720 screen: the
// main window and each editor and window it opens, opened the way the user
// opens it, fits the screen with room for a title bar, can be made as small
// as the screen, and shows each of its buttons, fields and tab bars on the
// screen, on every page. A window shown again after it was moved or made
// larger than the screen comes back inside it.
//
// The program runs on a display of its own with a screen of that size
// (tests/common/screenfit.h).

#include "aero/ui/apamedialog.h"
#include "aero/ui/pilotdialog.h"
#include "airfoils/ui/editairfoildialog.h"
#include "airfoils/ui/importairfoildialog.h"
#include "graphics/ui/designdialog.h"
#include "lines/ui/bridledialog.h"
#include "lines/ui/linemorphdialog.h"
#include "lines/ui/midlinedialog.h"
#include "patterns/ui/dxfpreviewdialog.h"
#include "shape/ui/datadialog.h"
#include "shape/ui/flatwing.h"
#include "shape/ui/frontviewdialog.h"
#include "shape/ui/skintdialog.h"
#include "shell/scaledialog.h"
#include "structure/ui/crosslab_dialog.h"
#include "structure/ui/diagdialog.h"
#include "structure/ui/miscport_dialog.h"
#include "structure/ui/stripesdialog.h"
#include "shell/glwidget.h"
#include "shell/mainwindow.h"
#include "shell/termsdialog.h"
#include "tests/common/scripteduser.h"
#include "tests/common/screenfit.h"
#include "tests/common/statewait.h"
#include "tests/shell/shellfixture.h"
#include "widgets/screenroom.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

template <typename T>
T* named(QWidget* in, const char* name)
{
    T* found = in->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s in %s", name, in->metaObject()->className());
    return found;
}

// Turns the event loop until the window is on the screen.
void waitShown(QWidget* window)
{
    statewait::waitUntil([window] { return statewait::windowExposed(window); }, "a window on the screen", __FILE__,
                         __LINE__);
}

// The window another window opens: the newest visible window of `parent`
// that is not `parent` itself.
QWidget* openedBy(QWidget* parent)
{
    const QList<QDialog*> dialogs = parent->findChildren<QDialog*>();
    for (QDialog* d : dialogs)
        if (d->isWindow() && d->isVisible() && d != parent)
            return d;
    return nullptr;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    std::unique_ptr<MainWindow> w;

    // Triggers the main window's action and gives the window it shows.
    QWidget* byAction(const char* action, QWidget* shown)
    {
        auto* a = w->findChild<QAction*>(QLatin1String(action));
        if (!a)
            return nullptr;
        a->trigger();
        return shown;
    }

    // Each way the user opens a window, by the row's name.
    QWidget* open(const QString& row, QList<QWidget*>* alsoClose)
    {
        if (row == "main window")
            return w.get();
        if (row == "terms of use")
            return byAction("actionTerm_of_use", w->termsDialog());
        if (row == "general data")
            return byAction("actionGeneral_data_2", w->dataDialog());
        if (row == "airfoils")
            return byAction("actionAirfoils_import_morph", w->importAirFoilDialog());
        if (row == "morphing airfoil shape") {
            // Shown from the airfoils dialog's "morphing" button.
            w->editAirFoilDialog()->show();
            return w->editAirFoilDialog();
        }
        if (row == "base line")
            return byAction("actionBase_line_face_view", w->frontViewDialog());
        if (row == "flat shape")
            return byAction("action_flat_shape", w->flatWingDialog());
        if (row == "line positions")
            return byAction("actionLine_positins", w->midLineDialog());
        if (row == "lines morphing")
            return byAction("actionLine_s_morfing_closed_cells", w->lineMorphDialog());
        if (row == "bridle manager")
            return byAction("actionBridle_2", w->bridleDialog());
        if (row == "bridle 2-D lines" || row == "bridle 3-D view") {
            QWidget* bridle = byAction("actionBridle_2", w->bridleDialog());
            alsoClose->append(bridle);
            waitShown(bridle);
            const bool flat = row == "bridle 2-D lines";
            auto* box = named<QCheckBox>(bridle, flat ? "ropeswindow_checkBox" : "brwindow_checkBox");
            if (!box)
                return nullptr;
            box->click();
            const QList<QWidget*> windows = QApplication::topLevelWidgets();
            for (QWidget* t : windows)
                if (t->isVisible() && t != w.get() && t != bridle && t->inherits(flat ? "RopesWidget" : "BrWidget"))
                    return t;
            return nullptr;
        }
        if (row == "billow compensation")
            return byAction("actionBillow_compensation_2", w->skintDialog());
        if (row == "billow extension graphs") {
            QWidget* billow = byAction("actionBillow_compensation_2", w->skintDialog());
            alsoClose->append(billow);
            waitShown(billow);
            auto* box = named<QCheckBox>(billow, "crossviewcheckBox");
            if (!box)
                return nullptr;
            box->click();
            return w->skintDialog()->extensionWindow();
        }
        if (row == "diagonals")
            return byAction("actionDiagonals", w->diagDialog());
        if (row == "cross ports")
            return byAction("actionCross_ports_menu", w->crossLabDialog());
        if (row == "miniribs")
            return byAction("actionReinforcements_menu", w->miscPortDialog());
        if (row == "stripes manager")
            return byAction("actionManage_stripes_2", w->stripesDialog());
        if (row == "design dialog")
            return byAction("actionDesign_lower_and_upper_surface", w->designDialog());
        if (row == "preview and export")
            return byAction("actionDxf_preview_and_export", w->dxfPreviewDialog());
        if (row == "seam allowances") {
            // Shown from the preview's "data" button.
            w->overSewDataDialog()->show();
            return w->overSewDataDialog();
        }
        if (row == "pilot position")
            return byAction("actionView_pilot_s_position", w->pilotDialog());
        if (row == "cfd analysis")
            return byAction("actionCFD_analysis_2", w->apameDialog());
        if (row == "polar") {
            QWidget* cfd = byAction("actionCFD_analysis_2", w->apameDialog());
            alsoClose->append(cfd);
            waitShown(cfd);
            auto* button = named<QPushButton>(cfd, "polarButton");
            if (!button)
                return nullptr;
            QTest::mousePress(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton);
            return openedBy(cfd);
        }
        if (row == "scaled model")
            return byAction("actionGenerate_scaled_model", w->scaleDialog());
        if (row == "colours") {
            auto* view = w->findChild<glWidget*>();
            if (!view)
                return nullptr;
            view->check_Colors();
            return openedBy(view);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        qApp->setQuitOnLastWindowClosed(false);
        useFreshHome();
        QVERIFY(writeTemplate());
        user.answerQuestions(true);
        w = std::make_unique<MainWindow>();
        // As the program starts it.
        Show_Maximized_In_Screen(w.get());
        WAIT_FOR_EXPOSED(w.get());
        WAIT_FOR_STATE(w->termsDialog()->isVisible());
        w->termsDialog()->hide();
        w->Enable_Objects(true);
    }

    void cleanupTestCase() { w.reset(); }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("row");
        for (const char* row :
             {"main window", "terms of use", "general data", "airfoils", "morphing airfoil shape", "base line",
              "flat shape", "line positions", "lines morphing", "bridle manager", "bridle 2-D lines",
              "bridle 3-D view", "billow compensation", "billow extension graphs", "diagonals", "cross ports",
              "miniribs", "stripes manager", "design dialog", "preview and export", "seam allowances",
              "pilot position", "cfd analysis", "polar", "scaled model", "colours"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }

    void everyWindowFits()
    {
        QFETCH(QString, row);
        QList<QWidget*> alsoClose;
        QWidget* window = open(row, &alsoClose);
        QVERIFY2(window, qPrintable(row + " did not open"));
        WAIT_FOR_EXPOSED(window);
        const QStringList problems = screenfit::windowProblems(window, row);
        if (window != w.get())
            window->close();
        for (QWidget* other : std::as_const(alsoClose))
            other->hide();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // A window shown again comes back where it was and at the size it had:
    // after a larger screen, or a move past the screen's edge, it is brought
    // inside the screen it opens on, with room for its title bar.
    void windowShownAgainComesInside_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QRect>("left");
        QTest::newRow("general data, moved off") << "general data" << QRect(1500, 900, 560, 400);
        QTest::newRow("scaled model, made large") << "scaled model" << QRect(0, 0, 1580, 960);
        QTest::newRow("pilot position, above the screen") << "pilot position" << QRect(-200, -300, 600, 600);
        QTest::newRow("airfoils, large and low") << "airfoils" << QRect(100, 500, 1500, 900);
    }

    void windowShownAgainComesInside()
    {
        QFETCH(QString, row);
        QFETCH(QRect, left);
        QList<QWidget*> alsoClose;
        QWidget* window = open(row, &alsoClose);
        QVERIFY(window);
        WAIT_FOR_EXPOSED(window);
        window->hide();
        // Where it stood on another screen, or where the user dragged it.
        window->setGeometry(left);
        QCOMPARE(open(row, &alsoClose), window);
        WAIT_FOR_EXPOSED(window);
        QCoreApplication::processEvents();
        const QRect room = screenfit::room(window);
        const QRect frame = window->frameGeometry();
        const QSize size = window->size();
        window->hide();
        for (QWidget* other : std::as_const(alsoClose))
            other->hide();
        QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1 x %2 + %3 + %4")
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(frame.x())
                                                      .arg(frame.y())));
        QVERIFY(size.height() <= room.height() - screenfit::kTitleBar);
    }
};

SCREENFIT_MAIN(TestScreenFit)
#include "tst_screenfit_gui.moc"
