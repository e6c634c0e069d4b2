// Writes what the program makes of one design into a folder, so that the
// folders two builds write for the same design can be compared byte for
// byte (tools/byteident/compare.sh does so):
//
//   wl_byteident [--solver-dir DIR | --no-solver] DESIGN OUTPUT
//
// DESIGN is a project file with its design lines beside it (the ".dsg" of
// its base name), as wl_template writes them. It is opened as File > Open
// opens a project, into the program's one design record, and then:
//   project/            the project and design-line files as Save writes them
//   export-segments/    "Export all": the seven files and the report, the
//   export-curves/        cut across a cell straight or along the curve,
//   export-wide/          and wide spacing
//   sheets-*/           every sheet of those exports as its entities (with
//                       what only the preview shows) and the preview's path
//   flatshape/          the flat-shape drawing: its file and its entities
//   colouring/          the coloured pieces as the design dialog lays them out
//   textured-preview/   its texture image, NURBS net, bridle and risers
//   solver-input-*/     "wings.inp" of the smooth and the inflated model
//   solver/             a run of the solver on the design's own model, its
//                       results read back by the program's reader, and the
//                       glide polar with and without the lines
//   messages.txt        what the program told or asked the user, in order
// OUTPUT must be a new or empty folder. Exit code 0 when everything was
// written (whatever the program refused on the way is part of the output),
// 1 when the design cannot be opened or a file not written, 2 on a wrong
// call.
//
// The solver runs on one core: its thread count changes the last digits of
// its sums. The figures on standard error are each step's time, a step's
// sheets each with its own before it.

#include "aero/apameinput.h"
#include "aero/apamemesh.h"
#include "aero/apameres.h"
#include "aero/apamerun.h"
#include "aero/polar.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"
#include "geom/flatwingdxf.h"
#include "geom/sheet.h"
#include "graphics/nurbspreview.h"
#include "graphics/pattspline.h"
#include "graphics/piececolouring.h"
#include "patterns/patternsheet.h"
#include "shell/model/installhooks.h"
#include "tools/byteident/textdump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>
#include <memory>

namespace {

// What the user would have been told or asked, with the folders of this run
// named by their part, so that two runs in other folders say the same. A
// question is answered as a user who cancels.
class RecordingUser : public UserInteraction
{
public:
    RecordingUser() { Install_User_Interaction(this); }
    ~RecordingUser() override { Install_User_Interaction(nullptr); }
    RecordingUser(const RecordingUser&) = delete;
    RecordingUser& operator=(const RecordingUser&) = delete;

    QString stage;
    QList<QPair<QString, QString>> folders; // path, what it stands for
    QString log;

    QString plain(QString text) const
    {
        for (const auto& f : folders)
            text.replace(f.first, f.second);
        return text;
    }
    void say(const char* kind, const QString& title, const QString& text)
    {
        log += QStringLiteral("[%1] %2: %3\n%4\n\n").arg(stage, QLatin1String(kind), plain(title), plain(text));
    }

    bool question(const QString& text, const QString& informative) override
    {
        say("question", text, informative);
        return false;
    }
    SaveAnswer saveChanges(const QString& text, const QString& informative) override
    {
        say("save changes", text, informative);
        return SaveAnswer::Cancel;
    }
    void warning(const QString& title, const QString& text) override { say("warning", title, text); }
    void information(const QString& title, const QString& text) override { say("information", title, text); }
    void about(const QString& title, const QString& text, const QString&, const QImage&) override
    {
        say("about", title, text);
    }
    QString openFileName(const QString& caption, const QString& dir, const QString&) override
    {
        say("open file", caption, dir);
        return QString();
    }
    QString saveFileName(const QString& caption, const QString& dir, const QString&) override
    {
        say("save file", caption, dir);
        return QString();
    }
    std::optional<double> number(const QString& title, const QString& label, double, double, double, int) override
    {
        say("number", title, label);
        return std::nullopt;
    }
    std::optional<QString> text(const QString& title, const QString& label, const QString&) override
    {
        say("text", title, label);
        return std::nullopt;
    }
    QColor color(const QColor&, const QString& title) override
    {
        say("colour", title, QString());
        return QColor();
    }
    bool print(QPrinter*, const QString& title) override
    {
        say("print", title, QString());
        return false;
    }
    QAction* menu(QMenu*, const QList<QAction*>&, const QPoint&) override
    {
        say("menu", QString(), QString());
        return nullptr;
    }
};

struct Run {
    QDir out;
    RecordingUser user;
    QElapsedTimer clock;
    bool ok = true;

    QString folder(const QString& name)
    {
        if (!out.mkpath(name)) {
            std::fprintf(stderr, "wl_byteident: cannot make %s\n", qPrintable(out.filePath(name)));
            ok = false;
        }
        return out.filePath(name);
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(out.filePath(path));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            std::fprintf(stderr, "wl_byteident: cannot write %s\n", qPrintable(f.fileName()));
            ok = false;
        }
    }
    void write(const QString& path, const QString& text) { write(path, text.toUtf8()); }
    // Starts a step: its time goes to standard error when the next starts.
    void step(const QString& name)
    {
        if (!user.stage.isEmpty())
            std::fprintf(stderr, "%-24s %8.2f s\n", qPrintable(user.stage), clock.nsecsElapsed() * 1e-9);
        user.stage = name;
        clock.restart();
    }
};

// The choices of the preview and export dialog each export is made with.
struct Choice {
    const char* name;
    PatternOptions options;
};
const Choice kChoices[] = {
    {"segments", {false, true}},
    {"curves", {false, false}},
    {"wide", {true, true}},
};

// The label font of the preview (the dialog's own): one named family, so
// that the file does not follow the platform's default.
QFont sheetFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}

// The solver started from this thread runs on the one core this thread is on
// now; the thread keeps its cores afterwards.
class OneCore
{
public:
    OneCore()
    {
        pinned = sched_getaffinity(0, sizeof before, &before) == 0;
        const int core = sched_getcpu();
        if (pinned && core >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        }
    }
    ~OneCore()
    {
        if (pinned)
            sched_setaffinity(0, sizeof before, &before);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;
    bool pinned = false;

private:
    cpu_set_t before;
};

const char* outcomeName(ApameOutcome::Kind kind)
{
    switch (kind) {
    case ApameOutcome::Solved: return "solved";
    case ApameOutcome::NotStarted: return "not started";
    case ApameOutcome::Crashed: return "crashed";
    case ApameOutcome::Failed: return "failed";
    case ApameOutcome::NoResults: return "no results";
    case ApameOutcome::Cancelled: return "cancelled";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    // The sheets measure their labels in a font: a platform without display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const char* usage = "usage: wl_byteident [--solver-dir DIR | --no-solver] DESIGN OUTPUT\n";
    QString solverDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    bool solve = true;
    QStringList files;
    bool understood = true;
    while (!args.isEmpty() && understood) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--solver-dir") && !args.isEmpty())
            solverDir = args.takeFirst();
        else if (a == QLatin1String("--no-solver"))
            solve = false;
        else if (a.startsWith(QLatin1Char('-')))
            understood = false;
        else
            files << a;
    }
    if (!understood || files.size() != 2) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const QFileInfo designFile(files.at(0));
    const QString linesFile = designFile.absolutePath() + QLatin1Char('/') + designFile.completeBaseName() + ".dsg";
    Run run;
    run.out = QDir(QDir(files.at(1)).absolutePath());
    if (run.out.exists() && !run.out.isEmpty()) {
        std::fprintf(stderr, "wl_byteident: %s is not empty\n", qPrintable(run.out.path()));
        return 2;
    }
    const QString executable = QDir(solverDir).filePath(QLatin1String(ApameRun::kProgramName));
    if (solve && !QFileInfo(executable).isExecutable()) {
        std::fprintf(stderr, "wl_byteident: no solver %s (--solver-dir, or --no-solver)\n", qPrintable(executable));
        return 2;
    }
    run.out.mkpath(QStringLiteral("."));

    // The project opened from a folder of its own, as File > Open opens it:
    // opening may set aside a damaged design-line file beside it.
    QTemporaryDir scratch;
    const QString project = scratch.filePath(QStringLiteral("design.prg"));
    if (!scratch.isValid() || !QFile::copy(designFile.absoluteFilePath(), project)
        || (QFile::exists(linesFile) && !QFile::copy(linesFile, scratch.filePath(QStringLiteral("design.dsg"))))) {
        std::fprintf(stderr, "wl_byteident: cannot copy %s\n", qPrintable(designFile.filePath()));
        return 1;
    }
    run.user.folders = {{run.out.path(), QStringLiteral("<output>")}, {scratch.path(), QStringLiteral("<project>")}};
    Install_Recompute_Hooks();
    GlobClass* glob = GetGlobClass();
    glob->prgPath = project;
    glob->dsgPath = scratch.filePath(QStringLiteral("design.dsg"));
    glob->cnpPath = scratch.filePath(QStringLiteral("design.cnp"));
    glob->dxfDir = scratch.filePath(QStringLiteral("output"));
    ParaStruct* design = GetDataStruct();

    run.step(QStringLiteral("open"));
    myOpenFile reader;
    if (!reader.ReadParaStream(project, design, myOpenFile::Report::Silently)) {
        std::fprintf(stderr, "wl_byteident: cannot open %s: %s\n", qPrintable(designFile.filePath()),
                     qPrintable(reader.lastError()));
        return 1;
    }
    design->designSplines = Open_Design_Lines();
    design->Repair_Airfoils();
    Apply_Edit(design, DesignEdit::Wing);

    run.step(QStringLiteral("project"));
    run.folder(QStringLiteral("project"));
    QString refusal;
    const QByteArray record = Checked_Project_File_Bytes(*design, project, &refusal);
    run.write(QStringLiteral("project/design.prg"), record);
    if (record.isEmpty())
        run.write(QStringLiteral("project/refused.txt"), refusal + QLatin1Char('\n'));
    run.write(QStringLiteral("project/design.dsg"), Spline_File_Bytes(design->designSplines));

    for (const Choice& choice : kChoices) {
        const QString name = QLatin1String(choice.name);
        PatternSheet sheet;
        sheet.design = design;
        sheet.options = choice.options;
        sheet.font = sheetFont();

        run.step(QStringLiteral("export ") + name);
        glob->dxfDir = run.folder(QStringLiteral("export-") + name);
        const ExportReport report = Export_All_Patterns(sheet);
        run.write(QStringLiteral("export-%1/report.txt").arg(name), run.user.plain(report.text()) + QLatin1Char('\n'));

        run.step(QStringLiteral("sheets ") + name);
        const QString sheets = QStringLiteral("sheets-") + name;
        run.folder(sheets);
        for (const PatternWriter& w : Pattern_Writers()) {
            QStringList notes;
            sheet.notes = &notes;
            QString why;
            QElapsedTimer drawing;
            drawing.start();
            const PieceSheet drawn = Pattern_Sheet(sheet, w.kind, &why);
            std::fprintf(stderr, "%-24s %8.2f s\n", qPrintable(QStringLiteral("  ") + w.fileName),
                         drawing.nsecsElapsed() * 1e-9);
            QString head = QStringLiteral("refusal \"%1\"\n").arg(why);
            for (const QString& n : notes)
                head += QStringLiteral("note ") + n + QLatin1Char('\n');
            const QString base = QFileInfo(w.fileName).completeBaseName();
            run.write(QStringLiteral("%1/%2.txt").arg(sheets, base), head.toUtf8() + textdump::sheet(drawn));
            // What the preview tab of the kind draws of that sheet.
            if (w.kind != Drawing3D)
                run.write(QStringLiteral("%1/%2-preview.txt").arg(sheets, base), textdump::path(Sheet_Preview(drawn)));
        }
    }

    run.step(QStringLiteral("flat shape"));
    glob->dxfDir = run.folder(QStringLiteral("flatshape"));
    const PieceSheet flat = FlatWing_Sheet(*design, sheetFont(), 30);
    if (Write_Sheet(flat, glob->dxfDir, QString::fromLatin1(FlatWingDxfFileName())) != 0)
        run.write(QStringLiteral("flatshape/refused.txt"), QStringLiteral("not written\n"));
    run.write(QStringLiteral("flatshape/sheet.txt"), textdump::sheet(flat));

    run.step(QStringLiteral("colouring"));
    glob->dxfDir = run.folder(QStringLiteral("textured-preview"));
    run.folder(QStringLiteral("colouring"));
    PieceColouring colouring(design);
    const QString notice = colouring.Show();
    const ViewFit opening = Colouring_Fit(colouring.outlines, QRect(0, 0, 1200, 800)).value_or(ViewFit());
    run.write(QStringLiteral("colouring/pieces.txt"), QStringLiteral("notice \"%1\"\n").arg(run.user.plain(notice)).toUtf8()
                                                          + textdump::colouring(colouring, opening));

    run.step(QStringLiteral("textured preview"));
    QString imageProblem;
    if (!Create_DesignImage(&imageProblem))
        run.write(QStringLiteral("textured-preview/image-refused.txt"), run.user.plain(imageProblem) + '\n');
    auto net = std::make_unique<NurbsSurface>();
    const bool built = Set_Inflated_Surface_Points(design, nurbs::kModelScale, net.get());
    run.write(QStringLiteral("textured-preview/surface.txt"),
              QStringLiteral("built %1\n").arg(int(built)).toUtf8() + textdump::surface(*net));
    run.write(QStringLiteral("textured-preview/bridle.txt"),
              textdump::previewLines(Preview_Bridle_Lines(design->bridle, nurbs::kModelScale)));
    run.write(QStringLiteral("textured-preview/risers.txt"),
              textdump::previewLines(
                  Preview_Riser_Lines(design->bridle, design->lineGroupCount, nurbs::kModelScale)));

    // On the mesh stations the recompute laid out, as the CFD window uses
    // them.
    for (const bool smooth : {true, false}) {
        const QString name = QStringLiteral("solver-input-") + (smooth ? "smooth" : "inflated");
        run.step(name);
        glob->dxfDir = run.folder(name);
        QString why;
        if (!CreateApameInputFile(design, glob, kApameVelOrder, smooth, design->chordStationCount,
                                  design->chordStations, &why))
            run.write(name + QStringLiteral("/refused.txt"), run.user.plain(why) + QLatin1Char('\n'));
    }

    if (solve) {
        run.step(QStringLiteral("solver"));
        glob->dxfDir = run.folder(QStringLiteral("solver"));
        QString why;
        ApameRes res;
        ApameOutcome outcome;
        // A design the solver input refuses is an output of its own; a
        // solver that cannot be started is a fault of the run.
        if (!CreateApameInputFile(design, glob, kApameVelOrder, design->smoothModel, design->chordStationCount,
                                  design->chordStations, &why)) {
            outcome.message = why;
        } else {
            const OneCore core;
            if (!core.pinned)
                std::fprintf(stderr, "wl_byteident: the solver could not be kept to one core\n");
            outcome = ApameInputExec(QDir(glob->dxfDir).filePath(QStringLiteral("wings")), design, glob, &res, {},
                                     solverDir);
            if (outcome.kind == ApameOutcome::NotStarted) {
                std::fprintf(stderr, "wl_byteident: %s\n", qPrintable(outcome.message));
                run.ok = false;
            }
        }
        run.write(QStringLiteral("solver/results.txt"),
                  QStringLiteral("model %1 outcome %2 exit %3 \"%4\"\n")
                          .arg(design->smoothModel ? "smooth" : "inflated", outcomeName(outcome.kind))
                          .arg(outcome.exitCode)
                          .arg(run.user.plain(outcome.message))
                          .toUtf8()
                      + textdump::results(res));

        run.step(QStringLiteral("polar"));
        for (const bool lines : {true, false}) {
            Polar polar;
            QString message;
            const bool made = createPolar_BaseTable(*design, res, lines, &polar, &message);
            run.write(QStringLiteral("solver/polar-%1.txt").arg(lines ? "with-lines" : "without-lines"),
                      QStringLiteral("made %1 \"%2\"\n").arg(int(made)).arg(message).toUtf8()
                          + textdump::polar(*design, polar));
        }
    }
    run.step(QString());
    run.write(QStringLiteral("messages.txt"), run.user.log);
    return run.ok ? 0 : 1;
}
