#include "apps/splinora/mainwindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include "core/savefailure.h"
#include "core/userinteraction.h"

#include "apps/splinora/editspline.h"
#include "apps/splinora/foilroutines.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"

namespace splinora {

QString Opening_Text(double percent)
{
    // Two decimals, as the fields have always shown an opening; the fewest
    // digits of the value kept where two decimals would show another value,
    // or a row of digits no field shows whole (1e300).
    constexpr int kLongest = 12;
    const QString two = QString::number(percent, 'f', 2);
    return two.size() <= kLongest && two.toDouble() == percent ? two : Shortest_Number(percent);
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    setupUi(this);
    Keep_Inside_Screen(this);
    setWindowFlags(Qt::FramelessWindowHint);
    opf = new myOpenFile(this);
    p = GetDataStruct();
    connect(this, SIGNAL(repaint_all()), spline_widget, SLOT(repaint()));
    connect(this, &MainWindow::to_repaint_opened_spline, spline_widget,
            &EditSpline::repaint_opened_spline);
}

void MainWindow::on_actionOpen_backround_template_triggered()
{
    const QString path = opf->DialogReadFromFile();
    if (path.isEmpty())
        return;
    // The airfoil shown stays until another one has been read.
    const QString title = QStringLiteral("Show background airfoil");
    QString why;
    bool declined = false;
    const QPolygonF airfoil = airfoil_Read_Asking(path, title, &why, &declined);
    if (declined)
        return;
    if (airfoil.isEmpty()) {
        User().warning(title,
                       QStringLiteral("The airfoil \"%1\" cannot be shown.\n%2").arg(QFileInfo(path).fileName(), why));
        return;
    }
    p->baseAirfoilName = path;
    p->baseAirfoil = airfoil;
    Write_BaseTable(p->baseAirfoil);
    emit repaint_all();
}

void MainWindow::on_actionOpen_foil_spline_triggered()
{
    // The current spline stays until another one has been read. A spline
    // file is known by what it holds, not by its ending: one saved under a
    // name typed with another ending opens too.
    const QString path = opf->DialogReadSplineFromFile();
    if (path.isEmpty())
        return;
    const QString showAirfoil = menuFiles->title() + " > " + actionOpen_backround_template->text();
    if (opf->ReadParaStream(path, QString(showAirfoil).remove(u'&'))) {
        spline_widget->Reset_view();
        // The edits show the file's openings, so that editing one of them
        // does not overwrite the other with stale text.
        setupEditO1_O2();
        emit to_repaint_opened_spline();
    }
}

void MainWindow::on_actionSave_as_table_triggered()
{
    const QString path = opf->DialogWriteToFile();
    if (path.isEmpty())
        return;
    const FileSaveResult saved = spline_widget->Save_airfoil_table(path);
    if (!saved.ok())
        User().warning(QStringLiteral("Save as table"), Save_Failure_Text(QStringLiteral("The airfoil table"), saved));
}

void MainWindow::on_actionSave_as_spline_file_triggered()
{
    JustSaveSplineFile(opf->DialogWriteSplineToFile());
}

void MainWindow::on_actionExit_triggered()
{
    close();
}

void MainWindow::on_actionAbout_program_triggered()
{
    About();
}

void MainWindow::on_plusButton_pressed()
{
    spline_widget->ScaleFoil(+1.0);
}

void MainWindow::on_minusButton_pressed()
{
    spline_widget->ScaleFoil(-1.0);
}

void MainWindow::on_rotplusButton_clicked()
{
    spline_widget->RotateSpline(0.5 * Pi / 360.0);
    emit repaint_all();
}

void MainWindow::on_rotminusButton_clicked()
{
    spline_widget->RotateSpline(-0.5 * Pi / 360.0);
    emit repaint_all();
}

void MainWindow::on_symetriclButton_clicked()
{
    spline_widget->Generate_symetric_spline();
    emit repaint_all();
}

void MainWindow::on_refreshButton_clicked()
{
    p->spline.init_knots();
    spline_widget->Normalize_Spline_Poly();
    spline_widget->repaint();
}

// Each field gives its own opening; a text that is no number leaves the
// opening as it was, shown again in the field, and the user is told.
void MainWindow::on_O1Edit_editingFinished()
{
    Take_Input(O1Edit, kOpeningStart, &p->spline.startVent, Opening_Text(p->spline.startVent));
}

void MainWindow::on_O2Edit_editingFinished()
{
    Take_Input(O2Edit, kOpeningEnd, &p->spline.endVent, Opening_Text(p->spline.endVent));
}

void MainWindow::setupEditO1_O2()
{
    O1Edit->setText(Opening_Text(p->spline.startVent));
    O2Edit->setText(Opening_Text(p->spline.endVent));
}

void MainWindow::JustSaveSplineFile(const QString& filename)
{
    if (filename.isEmpty())
        return;
    // The file carries its own name; a spline that was not saved keeps the
    // name it had.
    const QString before = p->spline.airfoilName;
    p->spline.airfoilName = filename;
    const FileSaveResult saved = opf->WriteParaStream(filename);
    if (saved.ok())
        return;
    p->spline.airfoilName = before;
    User().warning(QStringLiteral("Save as spline file"), Save_Failure_Text(QStringLiteral("The spline"), saved));
}

void MainWindow::Write_BaseTable(const QPolygonF& poly)
{
    tableEdit->clear();
    tableEdit->setPlainText(Airfoil_Table_PanelText(poly));
    tableEdit->update();
}

void MainWindow::About()
{
    User().about("About splinora",
                 "Splinora ver.1.0 \n"
                 "Edits an airfoil as one B-spline over a background airfoil.",
                 QString(), QImage());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The editing area takes its new frame and keeps the spline.
    spline_widget->Update_geometry();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
}

} // namespace splinora
