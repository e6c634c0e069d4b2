// The flow analyser's analysis, alone and as its user meets it beside
// Debian's xfoil.
//
//   aerolyx_polar FILE [ANGLE ...] [--runs N]
//   aerolyx_polar --xfoil NACA [ANGLE ...] [--runs N]
//   aerolyx_polar --vs-xfoil [ANGLE ...] [--starts N] [--analyses K] [--processes P]
//
// FILE: the analysis alone, without a window: the lift and moment
// coefficients at the angles, the mapping iterations and what one analysis
// costs (processor time, wall time, page faults), the first of the process
// and the median of the runs after it, all in one workspace as the
// window's analyses are. With --xfoil, on the file xfoil makes of the NACA
// section (160 points, blunt trailing edge), xfoil's inviscid polar beside.
//
// --vs-xfoil: both programs as their user meets them, on xfoil's NACA 2412
// and 4415 (160 points each) at the angles (0 2 4 6 8 when none are
// given). An analysis is: the file opened, loaded and prepared (xfoil:
// LOAD and PANE), then each angle typed, its pressure plot drawn at each
// (xfoil's OPER and ALFA; the analyser's window on its "C p polar" tab,
// maximized as it starts, each typed angle drawn with all it changes).
// The window also draws the file's analysis as it opens it, at the angle
// it shows: one drawing more than xfoil's plots, as its user sees it.
// Both programs run as processes of their own that read their commands on
// standard input and answer when the analysis is drawn; the figures are the
// processor time (user and system, all threads) of that process, read
// between the commands, so that each is one analysis and nothing else, and
// for the analyser its own clock beside: the time from the command read to
// all it changed drawn, as its user waits for it:
//  - the first analysis of a started program: a program started and shown
//    (the analyser's window up, xfoil at its prompt) and then idle, as it
//    is when its user chooses the file, from the file opened (xfoil: LOAD)
//    to its analysis drawn (xfoil's plot window opened by its first plot),
//    N processes of each (20), the two files in turn; beside it, what the
//    process took from its start to that analysis drawn, its start and
//    the idle time included;
//  - an analysis of another file in a running program: P processes of each
//    (16), the programs' processes in turn, each opening NACA 2412 and
//    then K times (40) another file, NACA 4415 and a copy of the 2412 under
//    another name in turn;
//  - the same file opened again, which the analyser's window takes back
//    from its last analysis (a reuse, no analysis; its pressure plots are
//    drawn again) while xfoil loads and panels it again;
//  - S angles (40) typed one after another on the file analysed last, from
//    -10 degrees up (xfoil: ALFA for each), each drawn, in all.
// aerolyx analyses the 128 points it resamples a file to, xfoil the panels
// it lays on it: xfoil runs twice over, at its default 160 panels and at
// aerolyx's 128 (a settings file beside it says so). With --against, the
// same figures of a second build of this bench (the analyser of another
// version, built from this same source) are taken in turn with the rest,
// and set beside. Each figure is the median, with the quartiles beside it;
// each ratio is aerolyx's time over the other program's, said in words (for
// xfoil at each program's own count and at the same count). A program that
// does not do as told is named with what it was doing, how it ended and
// what it wrote on its error output. The cores the bench runs on are what
// the programs get: run it on cores nothing else uses, on a display of its
// own and with a session bus, as a desktop has one (without one, Qt's start
// looks for one in vain):
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session --
//       taskset -c 0,1 aerolyx_polar --vs-xfoil [--against OTHER]
// xfoil draws its plots through the display server, which draws them from
// what xfoil sends; the analyser's window draws its own, and the server
// copies them. So each figure is printed twice: the program's processor
// time alone, and with the display server's meanwhile, the same work on
// both sides (the server's own for each analysis of another file beside).
//
// --instructions [--against OTHER]: the same steps in the analyser's window
// (a file, then K others in turn, the last again, S angles), counted in
// instructions by valgrind's callgrind, each command apart: the first file,
// another file and a reuse (medians) and an angle (the S angles' mean),
// beside the second build's where one is named. Repeatable where the times
// are not.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "apps/aerolyx/ui/cpview.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "core/gslsetup.h"
#include "tests/common/paintcounter.h"
#include "tests/common/xfoilrun.h"
#include "widgets/displaycheck.h"
#include "widgets/screenroom.h"
#include "widgets/widgetinteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <dirent.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

using namespace aerolyx;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? std::nan("") : v[v.size() / 2];
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long pageFaults()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt + r.ru_majflt;
}

// ---------------------------------------------------------------------------
// The analyser's window as a driven program.

// Writes text on standard output at once: the bench waits for it.
void Say(const char* text)
{
    const size_t n = std::strlen(text);
    if (write(1, text, n) != ssize_t(n))
        std::perror("answer");
}

// One command to the analyser's window: "FILE ANGLE ..." opens the file and
// types each angle, "- ANGLE ..." types the angles on the file it shows;
// each change drawn, as its user sees it, before the next. Says "drawn T"
// with its own clock T (ms, from the command read to the last drawing), or
// "refused". (A function of its own, so that callgrind can count each
// command apart.)
Q_NEVER_INLINE void Answer_Line(MainWindow& window, const PaintCounter& paints, const QList<QByteArray>& words)
{
    QElapsedTimer clock;
    clock.start();
    // The window draws what changed when its next frame is due: the
    // program waits for the pressure plot drawn after the file is opened
    // and after each angle that changed it.
    auto drawn = [&](int before) {
        while (paints.paints == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    int before = paints.paints;
    if (words[0] != "-") {
        if (!window.Open_Airfoil(QString::fromLocal8Bit(words[0]))) {
            Say("refused\n");
            return;
        }
        drawn(before);
    }
    for (int k = 1; k < words.size(); ++k) {
        before = paints.paints;
        const double angle = window.Incidence();
        window.attangleEdit->setText(QString::fromLatin1(words[k]));
        emit window.attangleEdit->editingFinished();
        if (window.Incidence() != angle)
            drawn(before);
    }
    Say(QByteArray("drawn " + QByteArray::number(clock.nsecsElapsed() / 1e6, 'f', 3) + "\n").constData());
}

// The analyser as its program starts it (apps/aerolyx/main.cpp), on its
// "C p polar" tab. Once its window is up it says "shown" and reads lines
// (Answer_Line) on standard input. Ends at the end of its input.
int Window_Program(int argc, char** argv)
{
    if (!Display_Available(argv[0]))
        return 1;
    QApplication app(argc, argv);
    Gsl_Errors_Off();
    Install_Widget_Interaction();
    MainWindow window;
    window.tabWidget->setCurrentWidget(window.cpwidget->parentWidget());
    Show_Maximized_In_Screen(&window);
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    Say("shown\n");

    PaintCounter paints;
    window.cpwidget->installEventFilter(&paints);
    QByteArray pending;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t got = read(0, chunk, sizeof chunk);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, int(got));
        // (not read again while the window draws: its end would quit the
        // program, which closes the window)
        input.setEnabled(false);
        for (int end; (end = pending.indexOf('\n')) >= 0;) {
            const QList<QByteArray> words = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            if (!words.isEmpty() && !words[0].isEmpty())
                Answer_Line(window, paints, words);
        }
        input.setEnabled(true);
    });
    return app.exec();
}

// ---------------------------------------------------------------------------
// Driving a program through its standard input.

// A program started with pipes on its standard input and output, given
// commands and waited for until it says what it says when done. What it
// writes on its error output is kept in a file of its own, so that a
// program that does not do as told can be shown with its reason.
class Driven {
public:
    Driven() = default;
    Driven(const Driven&) = delete;
    Driven& operator=(const Driven&) = delete;
    ~Driven()
    {
        Stop();
        if (!errorPath.empty())
            unlink(errorPath.c_str());
    }

    bool Start(const std::vector<std::string>& argv, const std::string& dir)
    {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return false;
        char name[] = "/tmp/aerolyx_polar_stderr_XXXXXX";
        const int errors = mkstemp(name);
        if (errors >= 0)
            errorPath = name;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        if (errors >= 0)
            posix_spawn_file_actions_adddup2(&actions, errors, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errors})
            if (fd >= 0)
                posix_spawn_file_actions_addclose(&actions, fd);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        if (errors >= 0)
            close(errors);
        in = toChild[1];
        out = fromChild[0];
        if (spawned != 0) {
            startError = std::string("cannot be started: ") + std::strerror(spawned);
            pid = -1;
            return false;
        }
        if (clock_getcpuclockid(pid, &clock) != 0) {
            startError = "its processor time cannot be read";
            return false;
        }
        return true;
    }

    // Writes the commands, then reads until the program has said marker;
    // false when it ended or said refusal first. With rest, what it says
    // after the marker up to the end of that line is read too, into answer.
    bool Run(const std::string& commands, const std::string& marker, const std::string& refusal = {},
             bool rest = false)
    {
        if (pid < 0 || outputClosed)
            return false;
        // A program that ended takes no commands (the write fails instead
        // of ending the bench): what it said last is read to its end.
        const sighandler_t before = signal(SIGPIPE, SIG_IGN);
        const bool written = write(in, commands.data(), commands.size()) == ssize_t(commands.size());
        signal(SIGPIPE, before);
        for (;;) {
            const size_t at = written ? said.find(marker) : std::string::npos;
            const size_t lineEnd = at == std::string::npos ? at : said.find('\n', at + marker.size());
            if (at != std::string::npos && (!rest || lineEnd != std::string::npos)) {
                answer = rest ? said.substr(at + marker.size(), lineEnd - at - marker.size()) : std::string();
                said.erase(0, rest ? lineEnd + 1 : at + marker.size());
                return true;
            }
            if (!refusal.empty() && said.find(refusal) != std::string::npos) {
                refused = true;
                return false;
            }
            char chunk[4096];
            const ssize_t got = read(out, chunk, sizeof chunk);
            if (got <= 0) {
                outputClosed = true;
                return false;
            }
            said.append(chunk, size_t(got));
        }
    }

    // Why the program did not do as told: how it ended (or that it refused
    // the file, or could not be started) and what it wrote on its error
    // output.
    std::string Why()
    {
        std::string why;
        if (!startError.empty()) {
            why = startError;
        } else if (refused) {
            why = "it refused the file";
        } else if (pid >= 0 && outputClosed) {
            // Its output closed: it is ending.
            int status = 0;
            if (waitpid(pid, &status, 0) == pid) {
                pid = -1;
                why = WIFEXITED(status)     ? "it ended with exit code " + std::to_string(WEXITSTATUS(status))
                      : WIFSIGNALED(status) ? "it was ended by signal " + std::to_string(WTERMSIG(status)) + " ("
                                                  + strsignal(WTERMSIG(status)) + ")"
                                            : "it ended";
            } else {
                why = "its output closed";
            }
        } else {
            why = "it did not answer";
        }
        std::string errors;
        if (!errorPath.empty()) {
            QFile file(QString::fromStdString(errorPath));
            if (file.open(QIODevice::ReadOnly))
                errors = file.readAll().right(4000).trimmed().toStdString();
        }
        if (!errors.empty())
            return why + "; its error output:\n" + errors;
        // (xfoil tells on its standard output)
        const std::string last = said.size() > 2000 ? said.substr(said.size() - 2000) : said;
        return why + "; it wrote nothing on its error output"
               + (last.empty() ? std::string() : "; the last it said:\n" + last);
    }

    // The processor time of the process so far, ms: user and system, every
    // thread, from its start.
    double Cpu_Ms() const
    {
        timespec t{};
        if (pid < 0 || clock_gettime(clock, &t) != 0)
            return std::nan("");
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    // Waits until the program takes no processor time, as a program does
    // that waits for its user: less than a hundredth of a core over a
    // tenth of a second.
    void Wait_Idle() const
    {
        for (double before = Cpu_Ms();;) {
            const timespec pause{0, 100'000'000};
            nanosleep(&pause, nullptr);
            const double now = Cpu_Ms();
            if (!(now - before >= 1.0))
                return;
            before = now;
        }
    }

    // Writes quit (if any), ends its input and waits for the end.
    void Stop(const std::string& quit = {})
    {
        if (in >= 0) {
            const sighandler_t before = signal(SIGPIPE, SIG_IGN);
            if (pid >= 0 && !quit.empty() && write(in, quit.data(), quit.size()) != ssize_t(quit.size()))
                kill(pid, SIGTERM);
            signal(SIGPIPE, before);
            close(in);
            in = -1;
        }
        if (out >= 0) {
            // What it still says is read, so that it never waits on a full pipe.
            char chunk[4096];
            while (read(out, chunk, sizeof chunk) > 0) {
            }
            close(out);
            out = -1;
        }
        if (pid >= 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }

    // What the program said after the marker on its line (Run with rest).
    std::string answer;

private:
    pid_t pid = -1;
    int in = -1, out = -1;
    clockid_t clock{};
    std::string said;
    std::string errorPath;
    std::string startError;
    bool outputClosed = false;
    bool refused = false;
};

// The processor time (ms) of the display server, which draws what xfoil
// sends it and copies what the analyser's window drew: not a number when
// it cannot be read (xvfb-run -a starts one for the bench alone; its lock
// file names it).
class Display_Server {
public:
    Display_Server()
    {
        const QByteArray display = qgetenv("DISPLAY");
        bool ok = false;
        const int number = display.startsWith(':') ? display.mid(1).split('.').first().toInt(&ok) : -1;
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
        if (!ok || !lock.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = pid_t(lock.readAll().trimmed().toInt(&ok));
        known = ok && pid > 0 && clock_getcpuclockid(pid, &clock) == 0;
    }
    double Cpu_Ms() const
    {
        timespec t{};
        if (!known || clock_gettime(clock, &t) != 0)
            return std::nan("");
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

private:
    bool known = false;
    clockid_t clock{};
};

// What a program is told and says.
struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::string (*analysis)(const std::string& file, const std::vector<double>& angles);
    std::string marker, refusal, quit;
    // What it is told and says once it has started and is shown.
    std::string shown, shownMarker;
    // What it is told first, before anything else (its start's question).
    std::string atStart;
    // The folder it runs in, below the files' (empty: theirs).
    std::string folder;
    // Angles typed on the file analysed last, each drawn (null: none).
    std::string (*sweep)(const std::vector<double>& angles);
    // Whether it answers with its own clock after the marker (the analyser).
    bool ownClock;
};

std::string Number(double v)
{
    return QByteArray::number(v).toStdString();
}

// xfoil: the file loaded (a plain coordinate file: LOAD asks for a name)
// and panelled, then each angle; an unknown command at its top level
// makes it answer that it does not know it, once the analysis is done.
std::string Xfoil_Analysis(const std::string& file, const std::vector<double>& angles)
{
    std::string c = "LOAD " + file + "\nfoil\nPANE\nOPER\n";
    for (double a : angles)
        c += "ALFA " + Number(a) + "\n";
    return c + "\nDONE\n";
}

std::string Window_Analysis(const std::string& file, const std::vector<double>& angles)
{
    std::string c = file;
    for (double a : angles)
        c += " " + Number(a);
    return c + "\n";
}

std::string Xfoil_Sweep(const std::vector<double>& angles)
{
    std::string c = "OPER\n";
    for (double a : angles)
        c += "ALFA " + Number(a) + "\n";
    return c + "\nDONE\n";
}

std::string Window_Sweep(const std::vector<double>& angles)
{
    return Window_Analysis("-", angles);
}

// Processor times of one kind of analysis (ms).
struct Times {
    std::vector<double> ms;
    void Add(double v) { ms.push_back(v); }
    double Median() const { return median(ms); }
    double Quartile(int q) const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? std::nan("") : v[std::min(v.size() - 1, v.size() * size_t(q) / 4)];
    }
};

struct Measured {
    Times first, fromStart, another, again, sweep;
    Times anotherServer; // the display server's, for each analysis of another file
    // The process's and the display server's together, for the same: xfoil
    // draws its plots through the server (the server draws them), aerolyx
    // draws its own and the server copies them, so that only the two
    // together are the same work on both sides.
    Times firstWith, anotherWith, againWith, sweepWith;
    // The analyser's own clock for the same (Answer_Line).
    Times firstOwn, anotherOwn, againOwn, sweepOwn;
    bool ok = true;
};

// The analyser's own clock in its answer ("drawn T": T).
void Add_Own(const Program& p, const Driven& run, Times* into)
{
    if (p.ownClock)
        into->Add(std::atof(run.answer.c_str()));
}

// A program that did not do as told: said at once, with its reason.
void Failed(const Program& p, const char* step, Driven& run, Measured* m)
{
    std::fprintf(stderr, "%s did not do as told (%s): %s\n", p.name, step, run.Why().c_str());
    m->ok = false;
}

std::string Folder_Of(const Program& p, const std::string& dir)
{
    return p.folder.empty() ? dir : dir + "/" + p.folder;
}

// The first analysis of a started program: the processor time of a
// process started, shown and idle, from the file opened to its analysis
// drawn; and from the start of the process to that analysis drawn.
void Measure_First(const Program& p, const std::string& dir, const std::string& file,
                   const std::vector<double>& angles, const Display_Server& server, Measured* m)
{
    Driven run;
    if (!run.Start(p.argv, Folder_Of(p, dir)) || !run.Run(p.atStart + p.shown, p.shownMarker)) {
        Failed(p, "started, to show itself", run, m);
        return;
    }
    run.Wait_Idle();
    const double before = run.Cpu_Ms(), serverBefore = server.Cpu_Ms();
    if (!run.Run(p.analysis(file, angles), p.marker, p.refusal, p.ownClock)) {
        Failed(p, ("its first analysis, of " + file).c_str(), run, m);
        return;
    }
    const double after = run.Cpu_Ms();
    m->first.Add(after - before);
    m->firstWith.Add(after - before + server.Cpu_Ms() - serverBefore);
    m->fromStart.Add(after);
    Add_Own(p, run, &m->firstOwn);
    run.Stop(p.quit);
}

// Analyses in a running program: after its first (files[0]), `count`
// analyses of the other files in turn, each of another file than the one
// before it; then the last file opened again `again` times, and the sweep's
// angles typed on it.
void Measure_Running(const Program& p, const std::string& dir, const std::vector<std::string>& files,
                     const std::vector<double>& angles, int count, int again, const std::vector<double>& sweep,
                     const Display_Server& server, Measured* m)
{
    Driven run;
    if (!run.Start(p.argv, Folder_Of(p, dir))
        || !run.Run(p.atStart + p.analysis(files[0], angles), p.marker, p.refusal, p.ownClock)) {
        Failed(p, ("started, its first analysis, of " + files[0]).c_str(), run, m);
        return;
    }
    std::string last = files[0];
    auto one = [&](const std::string& commands, Times* into, Times* own, Times* with, Times* serverInto) {
        const double before = run.Cpu_Ms(), serverBefore = server.Cpu_Ms();
        if (!run.Run(commands, p.marker, p.refusal, p.ownClock))
            return false;
        const double took = run.Cpu_Ms() - before, serverTook = server.Cpu_Ms() - serverBefore;
        into->Add(took);
        with->Add(took + serverTook);
        Add_Own(p, run, own);
        if (serverInto && std::isfinite(serverBefore))
            serverInto->Add(serverTook);
        return true;
    };
    for (int k = 0; k < count; ++k) {
        last = files[1 + k % (files.size() - 1)];
        if (!one(p.analysis(last, angles), &m->another, &m->anotherOwn, &m->anotherWith, &m->anotherServer)) {
            Failed(p, ("an analysis of another file, " + last).c_str(), run, m);
            return;
        }
    }
    for (int k = 0; k < again; ++k)
        if (!one(p.analysis(last, angles), &m->again, &m->againOwn, &m->againWith, nullptr)) {
            Failed(p, ("the same file again, " + last).c_str(), run, m);
            return;
        }
    if (!sweep.empty() && !one(p.sweep(sweep), &m->sweep, &m->sweepOwn, &m->sweepWith, nullptr)) {
        Failed(p, ("angles typed one after another on " + last).c_str(), run, m);
        return;
    }
    run.Stop(p.quit);
}

// "aerolyx / OTHER R" and what R says, in words, after what is compared.
void Print_Ratio(const char* compared, double ours, double theirs, const char* other = "xfoil",
                 const char* measure = "processor time")
{
    const double r = ours / theirs;
    if (!std::isfinite(r)) {
        std::printf("    %s: not timed\n", compared);
        return;
    }
    std::printf("    %s: aerolyx / %s %.2f: %s\n", compared, other, r,
                qPrintable(r < 1   ? QString("aerolyx takes less %1 than %2 (below 1 aerolyx is faster)").arg(measure, other)
                           : r > 1 ? QString("aerolyx takes more %1 than %2 (above 1 aerolyx is slower)").arg(measure, other)
                                   : QString("both take the same %1").arg(measure)));
}

// What = what each time is of, as many as were timed ("analyses").
void Print_Times(const char* program, const Times& t, const char* what = "analyses")
{
    std::printf("    %-10s %8.2f ms  (quartiles %.2f-%.2f, %zu %s)\n", program, t.Median(), t.Quartile(1),
                t.Quartile(3), t.ms.size(), what);
}

// The load of the machine and the cores this process may run on, for the
// conditions of the figures.
void Print_Conditions()
{
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = std::nan("");
    cpu_set_t set;
    CPU_ZERO(&set);
    QStringList cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cores << QString::number(c);
    std::printf("conditions: cores %s of %ld, load average %.2f %.2f %.2f, %s\n", qPrintable(cores.join(',')),
                sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2],
                qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                    ? "no session bus (Qt's start looks for one in vain: dbus-run-session gives one, as a desktop "
                      "does)"
                    : "a session bus");
}

// The files the programs analyse, made by xfoil in a folder of its own:
// NACA 2412 and 4415 as xfoil saves them (points only) and a copy of the
// 2412 under another name; and a folder whose settings file (xfoil.def,
// which xfoil offers to read as it starts) gives xfoil 128 panels, with
// the same files. False, said on the error output, where xfoil did not.
bool Make_Files(const QTemporaryDir& made, const std::string& at128)
{
    const std::string xfoil = xfoilrun::program().toStdString();
    const std::string dir = made.path().toStdString();
    for (const std::string f : {"naca2412.dat", "naca4415.dat"}) {
        const std::string naca = f.substr(4, 4);
        Driven maker;
        const std::string script = "NACA " + naca + "\nPPAR\nN\n160\n\n\nPSAV " + f + "\n\nDONE\n";
        if (!made.isValid() || !maker.Start({xfoil}, dir) || !maker.Run(script, "DONE")
            || (maker.Stop("QUIT\n"), !QFileInfo::exists(made.filePath(QString::fromStdString(f))))) {
            std::fprintf(stderr, "xfoil did not make NACA %s: %s\n", naca.c_str(), maker.Why().c_str());
            return false;
        }
    }
    QFile::copy(made.filePath("naca2412.dat"), made.filePath("copy2412.dat"));
    QDir(made.path()).mkdir(QString::fromStdString(at128));
    for (const char* f : {"naca2412.dat", "naca4415.dat", "copy2412.dat"})
        QFile::copy(made.filePath(f), made.filePath(QString::fromStdString(at128 + "/") + f));
    Driven maker;
    const std::string script = "LOAD naca2412.dat\nfoil\nPPAR\nN\n128\n\n\nWDEF xfoil.def\n\nDONE\n";
    if (!maker.Start({xfoil}, dir + "/" + at128) || !maker.Run(script, "DONE")
        || (maker.Stop("QUIT\n"), !QFileInfo::exists(made.filePath(QString::fromStdString(at128 + "/xfoil.def"))))) {
        std::fprintf(stderr, "xfoil did not write its settings for 128 panels: %s\n", maker.Why().c_str());
        return false;
    }
    return true;
}

// The angles typed after each file, as the figures name them ("0 2 4").
QString Typed_Angles(const std::vector<double>& angles)
{
    QStringList typed;
    for (double a : angles)
        typed << QString::number(a);
    return typed.join(' ');
}

// The angles typed one after another: count of them from -10 degrees up,
// half a degree apart.
std::vector<double> Sweep_Angles(int count)
{
    std::vector<double> angles;
    for (int k = 0; k < count; ++k)
        angles.push_back(-10 + 0.5 * k);
    return angles;
}

int Versus_Xfoil(const QString& self, const QString& against, const std::vector<double>& angles, int starts,
                 int count, int processes, int sweepCount)
{
    if (xfoilrun::program().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "against xfoil: not timed (it needs %s)\n",
                     xfoilrun::program().isEmpty() ? "xfoil installed" : "a display: xvfb-run -a");
        return 1;
    }
    const std::string xfoil = xfoilrun::program().toStdString();
    QTemporaryDir made;
    const std::string dir = made.path().toStdString();
    // aerolyx analyses the 128 points it resamples the file to, xfoil the
    // panels it lays on it, 160 unless told otherwise: xfoil is timed both
    // at its own count and at aerolyx's.
    const std::string at128 = "128panels";
    if (!Make_Files(made, at128))
        return 1;
    const std::vector<std::string> files = {"naca2412.dat", "naca4415.dat", "copy2412.dat"};
    const std::vector<double> sweep = Sweep_Angles(sweepCount);

    std::vector<Program> programs = {
        {"aerolyx", {self.toStdString(), "--window"}, Window_Analysis, "drawn", "refused", "", "", "shown\n", "", "",
         Window_Sweep, true},
        // (at its prompt it answers that it does not know DONE)
        {"xfoil", {xfoil}, Xfoil_Analysis, "DONE", "", "QUIT\n", "DONE\n", "DONE", "", "", Xfoil_Sweep, false},
        // (it asks first whether to read its settings file)
        {"xfoil 128", {xfoil}, Xfoil_Analysis, "DONE", "", "QUIT\n", "DONE\n", "DONE", "Y\n", at128, Xfoil_Sweep,
         false},
    };
    if (!against.isEmpty())
        programs.push_back({"the other", {against.toStdString(), "--window"}, Window_Analysis, "drawn", "refused",
                            "", "", "shown\n", "", "", Window_Sweep, true});
    const int kPrograms = int(programs.size());
    std::vector<Measured> measured(programs.size());
    const Display_Server server;
    Print_Conditions();
    // The programs and the files in turn, so that what else the machine
    // does falls on all alike.
    for (int r = 0; r < starts; ++r)
        for (int k = 0; k < kPrograms; ++k) {
            const int p = (r + k) % kPrograms;
            Measure_First(programs[size_t(p)], dir, files[size_t((r / 2) % 2)], angles, server, &measured[size_t(p)]);
        }
    // The programs take turns, each process making a few analyses, so that
    // what else the machine does falls on all alike. (Not side by side: a
    // window the other covers is not drawn.)
    for (int r = 0; r < processes; ++r)
        for (int k = 0; k < kPrograms; ++k) {
            const int p = (r + k) % kPrograms;
            Measure_Running(programs[size_t(p)], dir, files, angles, count, std::max(2, count / 4), sweep, server,
                            &measured[size_t(p)]);
        }
    for (const Measured& m : measured)
        if (!m.ok) {
            std::fprintf(stderr, "a program did not analyse the files as told (which, and why, above)\n");
            return 1;
        }

    std::printf("aerolyx against xfoil: NACA 2412 and 4415 as xfoil saves them (160 points), angles %s, each "
                "angle's pressure plot drawn; processor time of each program's process (user and system, all "
                "threads), medians. aerolyx analyses the 128 points it resamples each file to; \"xfoil\" lays "
                "its default 160 panels on it, \"xfoil 128\" 128 panels, aerolyx's count%s\n",
                qPrintable(Typed_Angles(angles)),
                against.isEmpty() ? "" : qPrintable(", \"the other\" is " + against));
    const Measured& ours = measured[0];
    const Measured& theirs = measured[1];
    const Measured& theirs128 = measured[2];
    const Measured* other = against.isEmpty() ? nullptr : &measured[3];
    // Each program's figure of a kind, and the ratios; counted names what
    // the figures take in beyond the processes' own time, if anything.
    const auto figures = [&](Times Measured::*t, const char* what, const QString& counted) {
        Print_Times("aerolyx", ours.*t, what);
        Print_Times("xfoil", theirs.*t, what);
        Print_Times("xfoil 128", theirs128.*t, what);
        if (other)
            Print_Times("the other", other->*t, what);
        Print_Ratio(qPrintable("at each program's own count (aerolyx 128 points, xfoil 160 panels)" + counted),
                    (ours.*t).Median(), (theirs.*t).Median());
        Print_Ratio(qPrintable("at the same count (128 points, 128 panels)" + counted), (ours.*t).Median(),
                    (theirs128.*t).Median());
        if (other)
            Print_Ratio(qPrintable("against the other build" + counted), (ours.*t).Median(), (other->*t).Median(),
                        "the other");
    };
    auto compare = [&](Times Measured::*times, Times Measured::*own, Times Measured::*with, const char* what) {
        figures(times, what, QString());
        if (with && std::isfinite((ours.*with).Median())) {
            std::printf("    with the display server's processor time meanwhile (the same work on both sides: it "
                        "draws xfoil's plots, and copies what aerolyx drew):\n");
            figures(with, what, ", with the display server");
        }
        if (own) {
            std::printf("    aerolyx's own clock, from the command read to all it changed drawn:\n");
            Print_Times("aerolyx", ours.*own, what);
            if (other) {
                Print_Times("the other", other->*own, what);
                Print_Ratio("against the other build", (ours.*own).Median(), (other->*own).Median(), "the other",
                            "time");
            }
        }
    };
    std::printf("  first analysis of a started program (started, shown and idle), from the file opened to the "
                "analysis drawn:\n");
    compare(&Measured::first, &Measured::firstOwn, &Measured::firstWith, "analyses");
    std::printf("  from the start of the program to its first analysis drawn (its start, window or prompt, and "
                "that analysis):\n");
    compare(&Measured::fromStart, nullptr, nullptr, "analyses");
    std::printf("  analysis of another file in a running program (NACA 4415 and a copy of the 2412 under another "
                "name in turn):\n");
    compare(&Measured::another, &Measured::anotherOwn, &Measured::anotherWith, "analyses");
    if (!ours.anotherServer.ms.empty() && !theirs.anotherServer.ms.empty() && !theirs128.anotherServer.ms.empty())
        std::printf("    the display server meanwhile (drawing what xfoil sends, copying what aerolyx drew): "
                    "aerolyx %.2f ms, xfoil %.2f ms, xfoil 128 %.2f ms%s\n",
                    ours.anotherServer.Median(), theirs.anotherServer.Median(), theirs128.anotherServer.Median(),
                    other && !other->anotherServer.ms.empty()
                        ? qPrintable(QString(", the other %1 ms").arg(other->anotherServer.Median(), 0, 'f', 2))
                        : "");
    std::printf("  the same file opened again: aerolyx takes its last analysis back (a reuse, not an analysis; "
                "the plots drawn again), xfoil loads and panels it again (an analysis):\n");
    compare(&Measured::again, &Measured::againOwn, &Measured::againWith, "reuses or analyses");
    std::printf("  %d angles typed one after another on the file analysed last (xfoil: ALFA), each drawn, in all "
                "(one angle: a %dth of it):\n",
                sweepCount, sweepCount);
    compare(&Measured::sweep, &Measured::sweepOwn, &Measured::sweepWith, "runs");
    Print_Conditions();
    return 0;
}

// ---------------------------------------------------------------------------
// Instructions, counted by callgrind.

// The instructions callgrind counted in each dump of out (out.1, out.2 ...,
// the dumps after each command), in order.
std::vector<double> Dumped_Instructions(const QString& out)
{
    std::vector<double> counts;
    for (int k = 1;; ++k) {
        QFile dump(QString("%1.%2").arg(out).arg(k));
        if (!dump.open(QIODevice::ReadOnly))
            break;
        double total = std::nan("");
        while (!dump.atEnd()) {
            const QByteArray line = dump.readLine();
            if (line.startsWith("totals:") || line.startsWith("summary:"))
                total = line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        counts.push_back(total);
    }
    return counts;
}

// The window program of bench (this one or another build's) run under
// callgrind, the commands given one by one; the instructions of each
// command (Answer_Line), or none where it did not do as told.
std::vector<double> Counted_Commands(const QString& bench, const std::string& dir,
                                     const std::vector<std::string>& commands, const QString& outDir)
{
    const QString out = outDir + "/callgrind.out";
    Driven run;
    // (a dump is asked for by the function's whole name, as callgrind
    // writes it)
    const std::string answer =
        "(anonymous namespace)::Answer_Line(aerolyx::MainWindow&, PaintCounter const&, QList<QByteArray> const&)";
    const std::vector<std::string> argv = {"/usr/bin/valgrind", "--tool=callgrind", "--toggle-collect=" + answer,
                                           "--dump-after=" + answer, "--dump-instr=no",
                                           "--callgrind-out-file=" + out.toStdString(), bench.toStdString(),
                                           "--window"};
    if (!run.Start(argv, dir) || !run.Run("", "shown\n")) {
        std::fprintf(stderr, "%s under callgrind did not show its window: %s\n", qPrintable(bench), run.Why().c_str());
        return {};
    }
    for (const std::string& c : commands)
        if (!run.Run(c, "drawn", "refused", true)) {
            std::fprintf(stderr, "%s under callgrind did not draw \"%s\": %s\n", qPrintable(bench),
                         c.substr(0, c.size() - 1).c_str(), run.Why().c_str());
            return {};
        }
    run.Stop();
    std::vector<double> counts = Dumped_Instructions(out);
    if (counts.size() != commands.size()) {
        std::fprintf(stderr, "%s under callgrind: %zu counts for %zu commands\n", qPrintable(bench), counts.size(),
                     commands.size());
        return {};
    }
    return counts;
}

int Instructions(const QString& self, const QString& against, const std::vector<double>& angles, int count,
                 int sweepCount)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFileInfo::exists("/usr/bin/valgrind")
        || xfoilrun::program().isEmpty()) {
        std::fprintf(stderr, "instructions: not counted (it needs valgrind, xfoil to make the files and a display: "
                             "xvfb-run -a)\n");
        return 1;
    }
    QTemporaryDir made;
    if (!Make_Files(made, "128panels"))
        return 1;
    const std::vector<std::string> files = {"naca2412.dat", "naca4415.dat", "copy2412.dat"};
    const int again = std::max(2, count / 4);
    std::vector<std::string> commands = {Window_Analysis(files[0], angles)};
    std::string last = files[0];
    for (int k = 0; k < count; ++k)
        commands.push_back(Window_Analysis(last = files[size_t(1 + k % 2)], angles));
    for (int k = 0; k < again; ++k)
        commands.push_back(Window_Analysis(last, angles));
    commands.push_back(Window_Sweep(Sweep_Angles(sweepCount)));

    struct Counted {
        const char* name;
        QString bench;
        std::vector<double> counts;
    };
    std::vector<Counted> builds = {{"aerolyx", self, {}}};
    if (!against.isEmpty())
        builds.push_back({"the other", against, {}});
    for (size_t b = 0; b < builds.size(); ++b) {
        const QString out = made.filePath(QString("counts%1").arg(b));
        QDir().mkpath(out);
        builds[b].counts = Counted_Commands(builds[b].bench, made.path().toStdString(), commands, out);
        if (builds[b].counts.empty())
            return 1;
    }
    std::printf("instructions (callgrind) of the analyser's window for each command, from the command read to all "
                "it changed drawn: NACA 2412, then %d times another file (NACA 4415 and a copy of the 2412 in turn), "
                "angles %s typed after each; the last file again %d times; then %d angles typed one after another%s\n",
                count, qPrintable(Typed_Angles(angles)), again, sweepCount,
                against.isEmpty() ? "" : qPrintable(", beside \"the other\", " + against));
    const auto figure = [&](const char* what, const std::function<double(const std::vector<double>&)>& of) {
        std::printf("  %s:\n", what);
        for (const Counted& c : builds)
            std::printf("    %-10s %14.0f\n", c.name, of(c.counts));
        if (builds.size() > 1)
            Print_Ratio("against the other build", of(builds[0].counts), of(builds[1].counts), "the other",
                        "instructions");
    };
    figure("the first file", [](const std::vector<double>& c) { return c[0]; });
    figure("another file (median)", [&](const std::vector<double>& c) {
        return median(std::vector<double>(c.begin() + 1, c.begin() + 1 + count));
    });
    figure("the same file again, a reuse (median)", [&](const std::vector<double>& c) {
        return median(std::vector<double>(c.begin() + 1 + count, c.begin() + 1 + count + again));
    });
    figure("an angle typed (the mean of the angles typed one after another)",
           [&](const std::vector<double>& c) { return c.back() / sweepCount; });
    return 0;
}

// ---------------------------------------------------------------------------
// The analysis alone.

int Analysis_Alone(QString path, const QString& naca, std::vector<double> angles, int runs)
{
    if (angles.empty())
        angles = {-4, 0, 4, 8};
    QTemporaryDir made;
    QList<xfoilrun::PolarPoint> reference;
    if (!naca.isEmpty()) {
        xfoilrun::Session session;
        session.naca = naca;
        session.alphas = QList<double>(angles.begin(), angles.end());
        QString log;
        if (!made.isValid() || !xfoilrun::run(made.path(), session, &log)) {
            std::fprintf(stderr, "xfoil did not make NACA %s\n%s\n", qPrintable(naca), qPrintable(log.right(2000)));
            return 1;
        }
        path = made.filePath(xfoilrun::fileName(session, 160));
        reference = xfoilrun::readPolar(made.filePath(xfoilrun::polarName(session)));
    }

    AnalysisWorkspace workspace;
    auto data = std::make_unique<myData>();
    std::vector<double> cpu, wall, faults, cl(angles.size()), cm(angles.size());
    for (int r = 0; r < runs; ++r) {
        auto fresh = std::make_unique<myData>();
        QString why;
        const long faultsBefore = pageFaults();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (!Load_Airfoil(fresh.get(), path, &why, workspace)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(why));
            return 1;
        }
        const double zero = fresh->zeroLiftAngle;
        for (size_t k = 0; k < angles.size(); ++k) {
            cl[k] = f_Clift(fresh.get(), angles[k] - zero * 180.0 / M_PI);
            cm[k] = f_Moment(fresh.get(), angles[k] * M_PI / 180.0 - zero, 0.25);
        }
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuBefore);
        faults.push_back(double(pageFaults() - faultsBefore));
        data = std::move(fresh);
    }

    std::printf("%s: %d iterations, zero-lift angle %.3f deg, thickness %s %%\n",
                qPrintable(data->foilName), data->iterationCount,
                data->zeroLiftAngle * 180.0 / M_PI, qPrintable(FindThickness(data->workFoil)));
    if (reference.isEmpty())
        std::printf("%8s %9s %9s\n", "alpha", "CL", "Cm0.25");
    else
        std::printf("%8s %9s %9s %9s %9s\n", "alpha", "CL", "Cm0.25", "xfoil CL", "xfoil Cm");
    for (size_t k = 0; k < angles.size(); ++k) {
        std::printf("%8.2f %9.4f %9.4f", angles[k], cl[k], cm[k]);
        for (const xfoilrun::PolarPoint& p : reference)
            if (std::fabs(p.alpha - angles[k]) < 1e-6)
                std::printf(" %9.4f %9.4f", p.cl, p.cm);
        std::printf("\n");
    }
    // The map itself to the last digit, so that a change meant to leave the
    // results alone can be checked against the program before it.
    double sumA = 0, sumB = 0;
    for (int k = 0; k < kMapCoefs; ++k) {
        sumA += data->mapCoefA[k];
        sumB += data->mapCoefB[k];
    }
    std::printf("map: scale %.17g shift %.17g %.17g coefficient sums %.17g %.17g\n", data->mapScale,
                data->mapShiftX, data->mapShiftY, sumA, sumB);
    std::printf("one analysis, the first of this process: %.2f ms processor time, %.2f ms wall time, %.0f page "
                "faults\n",
                cpu.front(), wall.front(), faults.front());
    if (runs > 1) {
        const std::vector<double> later(cpu.begin() + 1, cpu.end()), laterWall(wall.begin() + 1, wall.end()),
            laterFaults(faults.begin() + 1, faults.end());
        std::printf("one analysis of the same file again, without a window (median of the %d after the first): "
                    "%.2f ms processor time, %.2f ms wall time, %.0f page faults\n",
                    runs - 1, median(later), median(laterWall), median(laterFaults));
    }
    return 0;
}

// The value after option name in args, removed with it; fallback without.
int Take_Option(QStringList* args, const QString& name, int fallback)
{
    const int at = args->indexOf(name);
    if (at < 0 || at + 1 >= args->size())
        return fallback;
    const int value = std::max(1, args->at(at + 1).toInt());
    args->remove(at, 2);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--window")
        return Window_Program(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = Take_Option(&args, "--runs", 5);
    const int starts = Take_Option(&args, "--starts", 20);
    const int count = Take_Option(&args, "--analyses", 40);
    const int processes = Take_Option(&args, "--processes", 16);
    const int sweepCount = Take_Option(&args, "--sweep", 40);
    const bool versus = args.removeAll("--vs-xfoil") > 0;
    const bool instructions = args.removeAll("--instructions") > 0;
    QString against;
    const int ag = args.indexOf("--against");
    if (ag >= 0 && ag + 1 < args.size()) {
        against = QFileInfo(args[ag + 1]).absoluteFilePath();
        args.remove(ag, 2);
    }
    QString naca;
    const int xf = args.indexOf("--xfoil");
    if (xf >= 0 && xf + 1 < args.size()) {
        naca = args[xf + 1];
        args.remove(xf, 2);
    }
    if (!versus && !instructions && naca.isEmpty() && args.isEmpty()) {
        std::fprintf(stderr, "usage: aerolyx_polar FILE [ANGLE ...] [--runs N]\n"
                             "       aerolyx_polar --xfoil NACA [ANGLE ...] [--runs N]\n"
                             "       aerolyx_polar --vs-xfoil [ANGLE ...] [--against OTHER] [--starts N] "
                             "[--analyses K] [--processes P] [--sweep S]\n"
                             "       aerolyx_polar --instructions [ANGLE ...] [--against OTHER] [--analyses K] "
                             "[--sweep S]\n");
        return 2;
    }
    const QString path = versus || instructions || !naca.isEmpty() ? QString() : args.takeFirst();
    std::vector<double> angles;
    for (const QString& a : std::as_const(args))
        angles.push_back(a.toDouble());
    if (angles.empty() && (versus || instructions))
        angles = {0, 2, 4, 6, 8};
    if (versus)
        return Versus_Xfoil(QCoreApplication::applicationFilePath(), against, angles, starts, count, processes,
                            sweepCount);
    if (instructions)
        return Instructions(QCoreApplication::applicationFilePath(), against, angles, count, sweepCount);
    return Analysis_Alone(path, naca, angles, runs);
}
