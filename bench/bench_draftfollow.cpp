// What a kept edit costs the user with the editors that stay open beside the
// main window: General data's span typed and OK, through the path the window
// takes (the dialog's OK, the recompute, every open draft following it, the
// windows drawn again), with no modeless editor open, with the bridle
// manager, the CFD analysis or both open, and with each holding an edit of
// its own; at 34 and 120 cells. Each is timed from the OK to the windows
// drawn, wall time and processor time: the first edit kept after the editors
// opened (the drafts' first follow) and the one after it, each as the median
// of RUNS (the configurations taken in turn), and printed against the edit
// alone.
//   bench_draftfollow [RUNS]
// Needs a display (run it under xvfb-run).

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "aero/ui/apamedialog.h"
#include "bench/benchtime.h"
#include "core/designedit.h"
#include "core/filesave.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "graphics/pattspline.h"
#include "core/userinteraction.h"
#include "lines/ui/bridledialog.h"
#include "shape/ui/datadialog.h"
#include "shell/mainwindow.h"
#include "shell/shellservices.h"
#include "shell/termsdialog.h"
#include "tools/template/defaultdesign.h"
#include "widgets/draftsession.h"
#include "ui_termsdialog.h"

namespace {

// Answers as a user who makes a project where told and says OK.
class BenchUser final : public UserInteraction
{
public:
    QString projectPath;
    bool question(const QString&, const QString&) override { return true; }
    SaveAnswer saveChanges(const QString&, const QString&) override { return SaveAnswer::Discard; }
    void warning(const QString&, const QString& text) override { told << text; }
    void information(const QString&, const QString& text) override { told << text; }
    void about(const QString&, const QString&, const QString&, const QImage&) override {}
    QString openFileName(const QString&, const QString&, const QString&) override { return projectPath; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return projectPath; }
    std::optional<double> number(const QString&, const QString&, double, double, double, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> text(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QColor color(const QColor&, const QString&) override { return {}; }
    bool print(QPrinter*, const QString&) override { return false; }
    QAction* menu(QMenu*, const QList<QAction*>&, const QPoint&) override { return nullptr; }
    void waitBegins() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void waitEnds() override { QApplication::restoreOverrideCursor(); }
    QStringList told;
};

double processMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Everything the edit left to do: posted events, repaints.
void settle()
{
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

struct Figures {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// The first edit after the editors opened, and the next.
struct Edits {
    Figures first;
    Figures next;
};

// What is open beside the main window while the edit is kept.
struct Configuration {
    const char* name;
    bool bridle;
    bool cfd;
    // An edit of the editor's own pending in it: a load share, a constant
    // of the polar (nothing for the recompute), the twist (a wing of its own).
    const char* pending;
};

const Configuration kConfigurations[] = {
    {"the edit alone (no modeless editor open)", false, false, ""},
    {"bridle manager open", true, false, ""},
    {"CFD analysis open", false, true, ""},
    {"both open", true, true, ""},
    {"bridle manager open, a load share pending", true, false, "share"},
    {"CFD analysis open, Oswald's factor pending", false, true, "oswald"},
    {"CFD analysis open, a twist pending (its own wing to derive)", false, true, "twist"},
};

class Bench
{
public:
    Bench(MainWindow* window, BenchUser* user) : w(window), user(user) {}

    void open(const Configuration& c)
    {
        if (c.bridle) {
            w->findChild<QAction*>("actionBridle")->trigger();
            settle();
            if (std::string(c.pending) == "share") {
                QLineEdit* share = w->bridleDialog()->pL1Edit;
                share->setText("0.45");
                emit share->editingFinished();
            }
        }
        if (c.cfd) {
            w->findChild<QAction*>("actionCFD_analysis")->trigger();
            settle();
            ApameDialog* cfd = w->apameDialog();
            if (std::string(c.pending) == "twist") {
                cfd->maxtwistangleEdit->setText("5.5");
                emit cfd->maxtwistangleEdit->editingFinished();
            } else if (std::string(c.pending) == "oswald") {
                // As the polar window stores it.
                cfd->editedDesign()->oswaldFactor = 1.25;
                cfd->draftSession()->noteEdit();
            }
        }
        settle();
    }

    void close()
    {
        w->bridleDialog()->draftSession()->dropAndClose();
        w->apameDialog()->draftSession()->dropAndClose();
        settle();
    }

    // General data: the span typed, OK; timed from the OK to the windows
    // drawn.
    void keepSpan(Figures* f)
    {
        w->findChild<QAction*>("actionGeneral_data")->trigger();
        DataDialog* d = w->dataDialog();
        settle();
        span = span == 9.0 ? 9.5 : 9.0;
        d->tableWidget->item(0, 1)->setText(QString::number(span, 'f', 1));
        settle();
        QElapsedTimer wall;
        const double cpu = processMs();
        wall.start();
        d->okButton->click();
        settle();
        if (f) {
            f->wall.push_back(wall.nsecsElapsed() / 1e6);
            f->cpu.push_back(processMs() - cpu);
        }
    }

private:
    MainWindow* w;
    BenchUser* user;
    double span = 9.0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Install_Shell_Services();
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 11;

    // A home of its own: the work tree the program makes goes there.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DESKTOP_DIR");
    BenchUser user;
    Install_User_Interaction(&user);

    MainWindow window;
    window.resize(1280, 900);
    window.show();
    settle();
    window.termsDialog()->form()->wingloftButton->click();
    settle();
    Bench bench(&window, &user);

    std::printf("General data's span kept (OK to the windows drawn), median of %d edits, milliseconds;\n"
                "each against the edit alone: a ratio above 1.00 is that much slower than it\n",
                runs);
    for (int cells : {34, 120}) {
        // The default design of that many cells, opened as a project.
        const std::unique_ptr<ParaStruct> made = Build_Default_Design(cells);
        const QString folder = home.path() + "/Desktop/WL9work/Paragliders/";
        user.projectPath = folder + QStringLiteral("bench%1.prg").arg(cells);
        made->projectName = QStringLiteral("bench%1").arg(cells);
        if (!Save_Files({{folder + QStringLiteral("bench%1.dsg").arg(cells), Spline_File_Bytes(made->designSplines)},
                         {user.projectPath, Project_File_Bytes(*made)}})
                 .ok()) {
            std::fprintf(stderr, "bench_draftfollow: cannot write %s\n", qPrintable(user.projectPath));
            return 1;
        }
        window.findChild<QAction*>("actionOpen")->trigger();
        settle();
        if (window.currentFileName() != user.projectPath || GetDataStruct()->cells != cells) {
            std::fprintf(stderr, "bench_draftfollow: %s did not open\n", qPrintable(user.projectPath));
            return 1;
        }
        std::map<const Configuration*, Edits> figures;
        for (int run = 0; run < runs; ++run)
            for (const Configuration& c : kConfigurations) {
                bench.open(c);
                bench.keepSpan(&figures[&c].first);
                bench.keepSpan(&figures[&c].next);
                bench.close();
            }
        std::printf("\n%d cells\n", cells);
        for (const auto& [which, edits] : {std::pair{"first edit after the editors opened", &Edits::first},
                                           std::pair{"the edit after it", &Edits::next}}) {
            std::printf("  %s\n", which);
            const Figures& alone = figures[&kConfigurations[0]].*edits;
            const double aloneWall = bench::median(alone.wall), aloneCpu = bench::median(alone.cpu);
            for (const Configuration& c : kConfigurations) {
                const Figures& f = figures[&c].*edits;
                const double wall = bench::median(f.wall), cpu = bench::median(f.cpu);
                std::printf("    %-62s wall %7.1f (%.2fx)   processor %7.1f (%.2fx)\n", c.name, wall,
                            wall / aloneWall, cpu, cpu / aloneCpu);
            }
        }
    }
    if (!user.told.isEmpty())
        std::printf("\n(told on the way: %s)\n", qPrintable(user.told.join(" | ").left(300)));
    return 0;
}
