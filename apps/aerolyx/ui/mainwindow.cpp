#include "apps/aerolyx/ui/mainwindow.h"
#include "widgets/widgetinteraction.h"

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/ui/foiltable.h"
#include "apps/aerolyx/ui/outputfiles.h"
#include "core/airfoil.h"
#include "core/chartlabels.h"
#include "core/designinputs.h"
#include "core/savefailure.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMenu>
#include "core/userinteraction.h"
#include "widgets/numberfield.h"
#include "widgets/screenroom.h"
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace aerolyx {

namespace {
constexpr double kMaxIncidence = 20.0;
// What the angle field takes: the slider's range, read as every number field
// of the programs reads (a decimal comma will do).
constexpr DesignInput kIncidence{"incidence", "angle of incidence", "degrees", {-kMaxIncidence, kMaxIncidence}};

QString Angle_Text(double degrees)
{
    return QString("%1").arg(degrees, 0, 'f', 2);
}

// The bytes of the file at path as they are now; false when it is no
// plain file, cannot be read or is larger than the reader reads.
bool File_Bytes(const QString& path, QByteArray* bytes)
{
    // (A larger file is refused by the reader by its size, unread.)
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > kLargestAirfoilFile || !file.open(QIODevice::ReadOnly))
        return false;
    // Room for the file as it is and a byte more, which shows whether it
    // has grown; one that grew is read on up to the largest the reader
    // reads.
    *bytes = file.read(info.size() + 1);
    if (bytes->size() > info.size())
        *bytes += file.read(kLargestAirfoilFile + 1 - bytes->size());
    return bytes->size() <= kLargestAirfoilFile && file.error() == QFileDevice::NoError;
}

// A symmetric airfoil's zero-lift angle comes out a hair below zero: it
// reads 0.000, not -0.000.
QString Zero_Lift_Text(double radians)
{
    return Tick_Text(180.0 * radians / M_PI, 3);
}
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , record(GetMyData())
{
    // The panel's texts are placed for Times New Roman. Where it is not
    // installed, the face with its metrics takes its place by name: any
    // other serif face is wider, and the labels lose their ends.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    setupUi(this);
    Keep_Inside_Screen(this);
    loadCount = 0;
    InitMainWindow();
    Set_Connections();
    curFile = "empty";
    currentFileLabel->setText(curFile);
    setWindowTitle("Aerolyx - airfoil flow analyser of the wingloft suite");
}

void MainWindow::InitMainWindow()
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    incidence = 0;
    angleSlider->setValue(0);
    attangleEdit->setText(Angle_Text(incidence));
    record->gridDensity = 2.5;
    Set_Attack_Angle(record, incidence);
    Show_Circulation();
}

void MainWindow::Set_Connections()
{
    connect(actionOpen, &QAction::triggered, this, &MainWindow::OpenAirfoilFile);
    connect(actionExit, &QAction::triggered, this, &MainWindow::Quit);
    connect(actionAbout_program, &QAction::triggered, this, &MainWindow::About);
    connect(actionSave_aifroil_table, &QAction::triggered, this, &MainWindow::Create_airfoil_table);
    connect(actionPrinttable, &QAction::triggered, this, &MainWindow::Print_airfoil_table);
    connect(this, &MainWindow::statusEvent, this, &MainWindow::InfoBarText);
    connect(this, &QWidget::customContextMenuRequested, this, &MainWindow::ShowContextMenu);
}

void MainWindow::Show_Circulation()
{
    circulationEdit->setText(QString("%1").arg(-Circulation(record), 0, 'f', 4));
}

void MainWindow::Repaint_Angle_Views()
{
    velocitywidget->update();
    potwidget->update();
    streamwidget->update();
    cpwidget->Results_Changed();
}

void MainWindow::Repaint_All_Views()
{
    for (QWidget* view : std::initializer_list<QWidget*>{fftwidget, potwidget, streamwidget, velocitywidget, widget})
        view->update();
    // (the polars lay out their labels for the new sweep)
    cliftwidget_2->Results_Changed();
    momentumwidget->Results_Changed();
    // (the pressure chart takes the drawing it now shows and draws again
    // only where it changed)
    cpwidget->Results_Changed();
}

QString MainWindow::strippedName(const QString& path)
{
    return QFileInfo(path).fileName();
}

bool MainWindow::Open_Airfoil(const QString& path, QString* why, bool* declined)
{
    if (declined)
        *declined = false;
    // The file is read once each time, and what was read is analysed; one
    // whose bytes are those the window analysed last gives the same airfoil
    // and map, which are taken from that analysis instead of being made
    // again. A file read as written on the user's word is asked about
    // again the next time: the answer was given for that Open.
    QByteArray bytes;
    const bool read = File_Bytes(path, &bytes);
    if (read && keptLoad && path == keptPath && bytes == keptBytes) {
        Take_Load(record, *keptLoad);
    } else {
        QString reason;
        // (a file that cannot be read is refused by the reader, which says
        // why)
        bool asked = false;
        if (read) {
            AirfoilRead points = Read_Airfoil_From_Bytes(bytes);
            asked = points.askable;
            // A file the check would put to its user is analysed as written
            // first: one the analysis cannot take is refused plainly, with
            // the check's words, and OK shows the analysis made here.
            std::unique_ptr<myData> asWritten;
            if (asked && !points.asWritten.isEmpty()) {
                asWritten = std::make_unique<myData>(*record);
                if (!Load_Airfoil_As_Written(asWritten.get(), points, bytes, strippedName(path), &reason, workspace)) {
                    if (why)
                        *why = reason;
                    return false;
                }
            }
            const AskedAirfoil answer = Ask_About_Airfoil(std::move(points), strippedName(path), tr("Open airfoil"));
            if (answer.declined) {
                if (declined)
                    *declined = true;
                return false;
            }
            if (asWritten && answer.read.refusal.isEmpty())
                *record = *asWritten;
            else if (!Load_Airfoil_Read(record, answer.read, bytes, strippedName(path), &reason, workspace)) {
                if (why)
                    *why = reason;
                return false;
            }
        } else if (!Load_Airfoil(record, path, &reason, workspace)) {
            if (why)
                *why = reason;
            return false;
        }
        if (read && !asked) {
            keptPath = path;
            keptBytes = bytes;
            keptLoad = std::make_unique<myData>(*record);
        } else {
            keptLoad.reset();
        }
    }
    curFile = strippedName(path);
    currentFileLabel->setText(curFile);
    resampledPoly = record->workFoil;
    foilPoly = resampledPoly;
    nonliftangleEdit->setText(Zero_Lift_Text(record->zeroLiftAngle));
    thicknessEdit->setText(aerolyx::FindThickness(record->workFoil));
    // The circulation depends on the zero-lift angle of the new airfoil.
    Show_Circulation();
    ++loadCount;
    // The panel's fields redraw themselves as their texts change; of the
    // views, those shown (Repaint_All_Views).
    Repaint_All_Views();
    return true;
}

void MainWindow::OpenAirfoilFile()
{
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/WL9work/Airfoils";
    const QString path = User().openFileName(tr("Select airfoil"), dir, "*.out *.txt *.dat *.pfl *.PFL *.DAT *.TXT");
    if (path.isEmpty())
        return;
    QString why;
    bool opened = false, declined = false;
    {
        // Reading, mapping and drawing a long file take a moment: the wait
        // cursor stands until the views have drawn the analysis.
        const UserWait wait;
        opened = Open_Airfoil(path, &why, &declined);
    }
    if (declined)
        return;
    if (!opened)
        User().warning(tr("Open airfoil"), tr("The airfoil \"%1\" cannot be analysed.").arg(strippedName(path))
                                                 + (why.isEmpty() ? QString() : "\n" + why));
    else if (!record->notice.isEmpty())
        User().information(tr("Open airfoil"),
                           tr("The airfoil \"%1\" is analysed.").arg(curFile) + "\n" + record->notice);
}

void MainWindow::Quit()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (fileOpened)
        emit fileStillOpened();
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!preparationDue && !watchingExposure && windowHandle()) {
        windowHandle()->installEventFilter(this);
        watchingExposure = true;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window draws itself as it is exposed; the preparation waits for
    // what is queued behind that.
    if (watchingExposure && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        watchingExposure = false;
        preparationDue = true;
        QTimer::singleShot(0, this, &MainWindow::Prepare_While_Idle);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Prepare_While_Idle()
{
    Prepare_Analysis(workspace);
    cpwidget->Prepare();
    preparedAhead = true;
}

void MainWindow::Save_Changes()
{
    emit statusEvent(" Save_Changes");
    JustSaveFile(curFile);
}

void MainWindow::JustSaveFile(const QString& name)
{
    emit statusEvent(" Just Save File");
    if (name.isEmpty())
        return;
    curFile = name;
    currentFileLabel->setText(strippedName(name));
}

void MainWindow::About()
{
    User().about(tr("About"),
                 tr("Aerolyx\n\nPotential flow around one airfoil: the airfoil is mapped conformally "
                    "onto a circle, and velocity, stream lines, pressure, lift and moment follow "
                    "for any angle of incidence.\n\nPart of the wingloft suite."),
                 QString(), QImage());
}

bool MainWindow::Save_Airfoil_Table(const QString& path)
{
    if (path.isEmpty())
        return false;
    const FileSaveResult saved = Write_Airfoil_Table(record, path);
    if (!saved.ok())
        User().warning(tr("Save airfoil table"), Save_Failure_Text(tr("The airfoil table"), saved));
    return saved.ok();
}

void MainWindow::Create_airfoil_table()
{
    // A bare name gets the ending the airfoil choosers look for; a name typed
    // with an ending is meant as typed.
    const QString path =
        Choose_Save_File(tr("Save File as"), QString(), tr("Files (*.dat)"), ".dat", SaveEnding::Default);
    Save_Airfoil_Table(path);
}

bool MainWindow::Save_Dcp_Polar(const QString& dir)
{
    if (loadCount < 1)
        return false;
    // The results the analysis computed for the angle as it is now, which
    // the pressure view draws whether or not it has been drawn.
    const PressureResults& r = record->pressure;
    const DcpResults results{r.effAngle, r.cpPosition, r.acPosition, r.cp1Position, r.cp2Position};
    const FileSaveResult saved = Write_Dcp_Polar(dir, results);
    if (!saved.ok())
        User().warning(tr("Save pressure results"), Save_Failure_Text(tr("The pressure results"), saved));
    return saved.ok();
}

void MainWindow::on_dcpButton_pressed()
{
    Save_Dcp_Polar(QDir::currentPath());
}

void MainWindow::on_conmapButton_pressed()
{
    if (loadCount < 1)
        return;
    setCursor(Qt::WaitCursor);
    Perform_Conform_Map(record, workspace);
    nonliftangleEdit->setText(Zero_Lift_Text(record->zeroLiftAngle));
    setCursor(Qt::ArrowCursor);
    Repaint_All_Views();
}

void MainWindow::on_angleSlider_valueChanged(int value)
{
    incidence = value / 10.0;
    Set_Attack_Angle(record, incidence);
    attangleEdit->setText(Angle_Text(incidence));
    Show_Circulation();
    Repaint_Angle_Views();
}

void MainWindow::on_angleSlider_sliderReleased()
{
    Repaint_Angle_Views();
}

void MainWindow::on_attangleEdit_editingFinished()
{
    // A text that is no angle of the range leaves the angle analysed, shown
    // again in the field, and the user is told what the field takes.
    double typed = incidence;
    if (!Take_Input(attangleEdit, kIncidence, &typed, Angle_Text(incidence)))
        return;
    // The field has always read an angle to a float's precision.
    const double value = double(float(typed));
    // The slider follows to the angle cut to a tenth of a degree, quietly:
    // its own handler would take that tenth for the angle, and the angle
    // typed is the angle analysed and shown, the first time as every time.
    const int position = int(10 * value);
    const int before = angleSlider->value();
    {
        const QSignalBlocker quiet(angleSlider);
        angleSlider->setValue(position);
        angleSlider->setSliderPosition(position);
    }
    // The angle analysed already: its results stand.
    if (angleSlider->value() == before && value == incidence && record->attackAngle == incidence)
        return;
    incidence = value;
    Set_Attack_Angle(record, incidence);
    Show_Circulation();
    Repaint_Angle_Views();
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    if (loadCount < 1)
        return;
    if (QWidget* page = tabWidget->widget(index)) {
        page->update();
        for (QWidget* view : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            view->update();
    }
}

QMenu* MainWindow::Build_Print_Menu()
{
    auto* menu = new QMenu(this);
    const char* entries[] = {"print Conformal map", "print Stream lines", "print V polar", "print Cp polar"};
    for (int k = 0; k < 4; ++k)
        menu->addAction(tr(entries[k]), this, [this, k] { PrintSelectedPage(k); });
    return menu;
}

void MainWindow::ShowContextMenu(const QPoint& pos)
{
    QMenu* menu = Build_Print_Menu();
    Popup_Menu(menu, mapToGlobal(pos));
    menu->deleteLater();
}

bool MainWindow::Run_Print_Dialog(QPrinter* printer)
{
    return User().print(printer, tr("Print Document"));
}

void MainWindow::PrintSelectedPage(int page)
{
    QWidget* const views[] = {fftwidget, streamwidget, velocitywidget, cpwidget};
    if (page < 0 || page > 3)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setColorMode(QPrinter::GrayScale);
    if (!Run_Print_Dialog(&printer))
        return;
    const QPixmap pixmap = views[page]->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect target(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
    // The source has the window's size: the view lands in the upper left.
    painter.drawPixmap(target, pixmap, QRect(0, 0, width(), height()));
    painter.end();
}

void MainWindow::Print_airfoil_table()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!Run_Print_Dialog(&printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    FoilTable::Foil_Table(&painter, record, page.width() - 1, page.height() - 1);
    painter.end();
}

} // namespace aerolyx
