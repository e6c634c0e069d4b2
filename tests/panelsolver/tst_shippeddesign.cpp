// The analysis road on the design the build ships: the main program's mesh
// and "wings.inp" of the default design, this solver started as the main
// program starts it, and "wings.res" read back by the main program's reader.
// It needs the analysis library; without it there is nothing to test.

#include <QTest>
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#ifdef WL_WITH_AERO

#include "aero/apameinput.h"
#include "aero/apamemesh.h"
#include "aero/apameres.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "shell/model/installhooks.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "apps/panelsolver/panelsolver.h"
#include "apps/panelsolver/solverinput.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// "wings.inp" of the default design as the analysis writes it, of its own
// cell count or of `cells`.
bool designText(bool smooth, QByteArray* text, QString* problem, int cells = 0)
{
    QFile file(qEnvironmentVariable("WL_APP_DIR") + "/template.ini");
    auto design = std::make_unique<ParaStruct>();
    if (!file.open(QIODevice::ReadOnly) || !Read_Project(&file, design.get(), problem))
        return false;
    Install_Recompute_Hooks();
    Refresh_Calculations(design.get());
    if (cells && cells != design->cells && !Change_Cell_Count(design.get(), cells)) {
        *problem = QString("no design of %1 cells").arg(cells);
        return false;
    }
    QTemporaryDir dir;
    int stations[kChordStations]{};
    const int J = f_CreateIndJ(design.get(), stations);
    GlobClass glob;
    glob.dxfDir = dir.path();
    if (!CreateApameInputFile(design.get(), &glob, 2, smooth, J, stations, problem))
        return false;
    QFile written(dir.filePath("wings.inp"));
    if (!written.open(QIODevice::ReadOnly)) {
        *problem = "no wings.inp";
        return false;
    }
    *text = written.readAll();
    return true;
}

// The same, read by the solver's own reader.
bool designInput(bool smooth, panelsolver::SolverInput* in, QString* problem)
{
    QByteArray text;
    if (!designText(smooth, &text, problem))
        return false;
    std::string why;
    if (!panelsolver::Parse_Solver_Input(text.toStdString(), in, &why)) {
        *problem = QString::fromStdString(why);
        return false;
    }
    return true;
}

// The line of panel `number` (from 1) in the text, counted from 1, or 0.
int panelLine(const QList<QByteArray>& lines, int number)
{
    const QByteArray id = "panelID: " + QByteArray::number(number);
    for (int k = 0; k < lines.size(); ++k)
        if (lines[k].trimmed().endsWith(id))
            return k + 1;
    return 0;
}

// A panel line with its corners listed the other way round, as a hand edit
// or a converter that mirrors a mesh leaves it: corner 0 stays, the others
// run backwards, and each neighbour stays with its edge.
QByteArray turnedLine(const QByteArray& line)
{
    QList<QByteArray> words = line.simplified().split(' ');
    const int n = words[0] == "2" ? 3 : 4;
    std::reverse(words.begin() + 2, words.begin() + 1 + n);
    std::reverse(words.begin() + 1 + n, words.begin() + 1 + 2 * n);
    return " " + words.join("    ") + " ";
}

} // namespace

class TestShippedDesign : public QObject {
    Q_OBJECT

private slots:
    void solvesTheDefaultDesign_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("smooth model") << true;
        QTest::newRow("inflated model") << false;
    }
    void solvesTheDefaultDesign()
    {
        QFETCH(bool, smooth);
        const QString appDir = qEnvironmentVariable("WL_APP_DIR");
        QFile file(appDir + "/template.ini");
        auto design = std::make_unique<ParaStruct>();
        QString problem;
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(Read_Project(&file, design.get(), &problem), qPrintable(problem));
        Install_Recompute_Hooks();
        Refresh_Calculations(design.get());

        QTemporaryDir dir;
        int stations[kChordStations]{};
        const int J = f_CreateIndJ(design.get(), stations);
        GlobClass glob;
        glob.dxfDir = dir.path();
        QVERIFY2(CreateApameInputFile(design.get(), &glob, 2, smooth, J, stations, &problem), qPrintable(problem));

        QProcess solver;
        solver.setWorkingDirectory(appDir);
        solver.start("./apame_lnx32", {dir.filePath("wings")});
        QVERIFY(solver.waitForFinished(-1));
        QVERIFY2(solver.exitStatus() == QProcess::NormalExit && solver.exitCode() == 0,
                 solver.readAllStandardError().constData());

        ApameRes res;
        QVERIFY2(Read_Apame_Results(dir.filePath("wings.res"), &res, &problem), qPrintable(problem));
        QCOMPARE(res.caseNum, 13);
        QVERIFY(res.panelNumNoWake > 1000);
        QCOMPARE(res.cp.size(), qsizetype(res.panelNumNoWake));
        QCOMPARE(res.normals.size(), qsizetype(res.panelNum));
        // A cambered wing: lift at 0 degrees, growing with every degree at
        // a rate below the lift slope of a flat wing of its aspect ratio by
        // Helmbold (the arc of the canopy takes a good part of it).
        const double aspect = design->span * design->span / design->flatArea;
        const double helmbold = 2 * M_PI * aspect / (2 + std::sqrt(aspect * aspect + 4)) * M_PI / 180;
        QVERIFY(res.clift[0] > 0);
        for (int c = 1; c < 13; ++c) {
            const double slope = res.clift[c] - res.clift[c - 1];
            QVERIFY2(slope > 0.5 * helmbold && slope < helmbold, qPrintable(QString::number(slope / helmbold)));
            QVERIFY(res.cdrag[c] > res.cdrag[c - 1]);
            QVERIFY(res.cm[c] < res.cm[c - 1]); // nose-down about the leading edge
        }
        QVERIFY(res.cdrag[0] > 0);
        for (const auto& row : res.cp)
            for (int c = 0; c < 13; ++c)
                QVERIFY(row.values[c] >= -1.5 && row.values[c] <= 1.0 + 1e-9);
    }

    // The inflated mesh with its wake drawn ten mean chords along the
    // bisector of each row's trailing edge, as the analysis once wrote it
    // (at three): on the billowed trailing edge the bisector swings from row
    // to row, so that some strips cross. The solver carries the wake from
    // the trailing edge along the flow and finds the lift of the file as
    // written, telling each strip's upper side (the first station, over
    // which the stations run first) from the trailing-edge panels.
    void wakeAlongTheBisectorGivesTheSameLift()
    {
        using namespace panelsolver;
        SolverInput in;
        QString problem;
        QVERIFY2(designInput(false, &in, &problem), qPrintable(problem));
        SolverResult written, stretched;
        std::string why;
        QVERIFY2(Solve_Cases(in, &written, &why), why.c_str());
        QVERIFY(written.mirrored);
        QCOMPARE(written.unknowns, int(written.surface.size()) / 2);

        const int wakes = int(in.panels.size() - written.surface.size());
        const int S = int(in.nodes.size()) - (wakes + 1), J = S / (wakes + 1) - 1;
        int crossed = 0;
        for (int i = 0; i <= wakes; ++i) {
            const Vec3 T = in.nodes[i * (J + 1)];
            const Vec3 mid = (in.nodes[i * (J + 1) + 5] + in.nodes[i * (J + 1) + J - 6]) * 0.5;
            in.nodes[S + i] = T + (T - mid) * (10 * in.mac / norm(T - mid));
        }
        for (int i = 0; i < wakes; ++i) {
            // The far edge against the trailing edge: backwards in a crossed strip.
            const Vec3 edge = in.nodes[(i + 1) * (J + 1)] - in.nodes[i * (J + 1)];
            crossed += dot(in.nodes[S + i + 1] - in.nodes[S + i], edge) < 0 ? 1 : 0;
        }
        QVERIFY(crossed > 0);
        QVERIFY2(Solve_Cases(in, &stretched, &why), why.c_str());
        for (int c = 0; c < 13; ++c)
            QVERIFY2(std::fabs(stretched.cases[c].clift / written.cases[c].clift - 1) < 0.01,
                     qPrintable(QString("%1 deg: CL %2 as written, %3 along the bisector")
                                    .arg(c)
                                    .arg(written.cases[c].clift)
                                    .arg(stretched.cases[c].clift)));
        for (int i = 0; i < wakes; ++i) {
            QCOMPARE(stretched.surface[stretched.wakeUpper[i]], i * (J + 1));
            QCOMPARE(stretched.surface[stretched.wakeLower[i]], i * (J + 1) + J);
        }
        qInfo("%d of %d strips crossed; CL at 6 deg %.4f as written, %.4f along the bisector", crossed, wakes,
              written.cases[6].clift, stretched.cases[6].clift);
    }

    // The program's own meshes, of both models, have every panel facing
    // out: nothing is taken for turned.
    void ownMeshesHaveNoTurnedPanel_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("smooth model") << true;
        QTest::newRow("inflated model") << false;
    }
    void ownMeshesHaveNoTurnedPanel()
    {
        QFETCH(bool, smooth);
        panelsolver::SolverInput in;
        QString problem;
        QVERIFY2(designInput(smooth, &in, &problem), qPrintable(problem));
        QVERIFY(panelsolver::Turned_Panels(in).empty());
    }

    // The inflated mesh with panels listed the other way round, in the file
    // as a hand edit leaves them: refused at the line of the first turned
    // panel, naming it, how many more there are and the last; in memory,
    // exactly the turned panels are found. Panel (strip i, station j) is
    // i (J + 1) + j + 1; station 0 is the upper trailing-edge panel, J the
    // lower one, which meet at the trailing edge.
    void turnedPanelsAreRefusedNamingThem_data()
    {
        QTest::addColumn<QString>("what"); // which panels: resolved once J and the strips are known
        QTest::newRow("one panel on the upper side") << "one";
        QTest::newRow("panel 1, at the tip and the trailing edge") << "first";
        QTest::newRow("panels 100 to 104") << "100-104";
        QTest::newRow("a lower panel at the trailing edge") << "lower trailing edge";
        QTest::newRow("a chord-wise strip") << "strip";
        QTest::newRow("a span-wise row of stations") << "row";
        QTest::newRow("three panels apart") << "apart";
    }
    void turnedPanelsAreRefusedNamingThem()
    {
        QFETCH(QString, what);
        using namespace panelsolver;
        QByteArray text;
        QString problem;
        QVERIFY2(designText(false, &text, &problem), qPrintable(problem));
        SolverInput in;
        std::string why;
        QVERIFY2(Parse_Solver_Input(text.toStdString(), &in, &why), why.c_str());
        int strips = 0;
        for (const InputPanel& p : in.panels)
            strips += p.isWake() ? 1 : 0;
        const int perStrip = int(in.panels.size()) / strips - 1; // J + 1 surface panels and a wake
        QCOMPARE((perStrip + 1) * strips, int(in.panels.size()));
        const auto panel = [perStrip](int strip, int station) { return strip * perStrip + station + 1; };

        std::set<int> turned; // panel numbers from 1
        if (what == "one")
            turned = {panel(strips / 2 - 3, 8)};
        else if (what == "first")
            turned = {1};
        else if (what == "100-104")
            turned = {100, 101, 102, 103, 104};
        else if (what == "lower trailing edge")
            turned = {panel(5, perStrip - 1)};
        else if (what == "apart")
            turned = {50, panel(strips / 2, 3), panel(strips - 2, perStrip - 1)};
        for (int j = 0; what == "strip" && j < perStrip; ++j)
            turned.insert(panel(7, j));
        for (int i = 0; what == "row" && i < strips; ++i)
            turned.insert(panel(i, 10));
        QVERIFY(!turned.empty());

        QList<QByteArray> lines = text.split('\n');
        const int firstLine = panelLine(lines, *turned.begin());
        for (int number : turned) {
            const int line = panelLine(lines, number);
            QVERIFY(line > 0);
            lines[line - 1] = turnedLine(lines[line - 1]);
        }
        SolverInput edited;
        QVERIFY(!Parse_Solver_Input(lines.join('\n').toStdString(), &edited, &why));
        const int first = *turned.begin(), last = *turned.rbegin();
        QString expected = QString("line %1: panel %2 faces the other way from its neighbours: its corners are "
                                   "listed the other way round")
                               .arg(firstLine)
                               .arg(first);
        // Up to twelve in words, as a reader says them.
        const QStringList few{"", "", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                              "eleven", "twelve"};
        const int more = int(turned.size()) - 1;
        if (more == 1)
            expected += QString(", and so are those of panel %1").arg(last);
        else if (more > 1)
            expected += QString(", and so are those of %1 more panels up to panel %2")
                            .arg(more < few.size() ? few[more] : QString::number(more))
                            .arg(last);
        QCOMPARE(QString::fromStdString(why), expected);

        // The same in memory, and the solver refuses it too.
        for (int number : turned) {
            InputPanel& p = in.panels[number - 1];
            std::reverse(p.nodes + 1, p.nodes + p.cornerCount());
            std::reverse(p.neighbours, p.neighbours + p.cornerCount());
        }
        const std::vector<int> found = Turned_Panels(in);
        QCOMPARE(std::set<int>(found.begin(), found.end()).size(), turned.size());
        for (int k : found)
            QVERIFY2(turned.count(k + 1), qPrintable(QString::number(k + 1)));
        SolverResult res;
        QVERIFY(!Solve_Cases(in, &res, &why));
        QVERIFY2(QString::fromStdString(why).startsWith(QString("panel %1 faces the other way from its neighbours")
                                                            .arg(first)),
                 why.c_str());
    }

    // The program's own meshes, of both models, at the fewest cells, the
    // most and between, are taken as they are written: no panel of theirs
    // is crossed, turned or without area.
    void ownMeshesAreTaken_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("cells");
        for (int cells : {2, 7, 34, 120})
            for (bool smooth : {true, false})
                QTest::addRow("%s, %d cells", smooth ? "smooth" : "inflated", cells) << smooth << cells;
    }
    void ownMeshesAreTaken()
    {
        QFETCH(bool, smooth);
        QFETCH(int, cells);
        QByteArray text;
        QString problem;
        QVERIFY2(designText(smooth, &text, &problem, cells), qPrintable(problem));
        panelsolver::SolverInput in;
        std::string why;
        QVERIFY2(panelsolver::Parse_Solver_Input(text.toStdString(), &in, &why), why.c_str());
    }

    // A quadrilateral of the program's own mesh with two of its corners
    // listed in each other's place, as a hand edit leaves it ("300 332 301
    // 333" for "300 332 333 301"): a bow tie, whose two halves turn opposite
    // ways. Refused at its line, naming the panel and the two sides that
    // cross: those of the line that join corners lying across the panel
    // from each other as it was written. Where the two sides the panel has
    // across its span or its chord are about as long, the bow tie has no
    // area, and it is told as crossed all the same; where they differ, it
    // has some and is refused too.
    void crossedCornersAreRefusedAtTheirLine_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("panel");  // from 1
        QTest::addColumn<int>("swapped"); // the corner listed in the next one's place
        for (bool smooth : {false, true})
            for (int panel : {1, 300})
                for (int swapped : {0, 1, 2, 3})
                    QTest::addRow("%s, panel %d, corners %d and %d", smooth ? "smooth" : "inflated", panel,
                                  swapped, (swapped + 1) % 4)
                        << smooth << panel << swapped;
    }
    void crossedCornersAreRefusedAtTheirLine()
    {
        QFETCH(bool, smooth);
        QFETCH(int, panel);
        QFETCH(int, swapped);
        using namespace panelsolver;
        // Made and read once a model: each row edits its own copy.
        static struct {
            QByteArray text;
            SolverInput in;
        } made[2];
        const QByteArray& text = made[smooth ? 1 : 0].text;
        std::string why;
        if (text.isEmpty()) {
            QString problem;
            QVERIFY2(designText(smooth, &made[smooth ? 1 : 0].text, &problem), qPrintable(problem));
            QVERIFY2(Parse_Solver_Input(text.toStdString(), &made[smooth ? 1 : 0].in, &why), why.c_str());
        }
        QList<QByteArray> lines = text.split('\n');
        const int line = panelLine(lines, panel);
        QVERIFY(line > 0);
        QList<QByteArray> words = lines[line - 1].simplified().split(' ');
        QCOMPARE(words[0], QByteArray("1")); // a quadrilateral
        int drawn[4], listed[4];
        for (int c = 0; c < 4; ++c)
            drawn[c] = listed[c] = words[1 + c].toInt();
        std::swap(listed[swapped], listed[(swapped + 1) % 4]);
        for (int c = 0; c < 4; ++c)
            words[1 + c] = QByteArray::number(listed[c]);
        lines[line - 1] = " " + words.join("    ") + " ";

        // The sides of the line that join corners across the panel as drawn.
        const auto across = [&drawn](int a, int b) {
            for (int c = 0; c < 2; ++c)
                if ((a == drawn[c] && b == drawn[c + 2]) || (b == drawn[c] && a == drawn[c + 2]))
                    return true;
            return false;
        };
        QStringList sides;
        for (int c = 0; c < 4; ++c)
            if (across(listed[c], listed[(c + 1) % 4]))
                sides << QString("from node %1 to node %2").arg(listed[c]).arg(listed[(c + 1) % 4]);
        QCOMPARE(sides.size(), 2);
        const QString expected = QString("panel %1 has its corners crossed: its side %2 crosses its side %3, as where "
                                         "two corners are listed in each other's place")
                                     .arg(panel)
                                     .arg(sides[0], sides[1]);
        SolverInput edited;
        QVERIFY(!Parse_Solver_Input(lines.join('\n').toStdString(), &edited, &why));
        QCOMPARE(QString::fromStdString(why), QString("line %1: ").arg(line) + expected);

        // In memory the same, and the solver refuses it before solving.
        SolverInput in = made[smooth ? 1 : 0].in;
        std::copy(listed, listed + 4, in.panels[panel - 1].nodes);
        QVERIFY(!Check_Solver_Input(in, &why));
        QCOMPARE(QString::fromStdString(why), expected);
        SolverResult res;
        QVERIFY(!Solve_Cases(in, &res, &why));
        QCOMPARE(QString::fromStdString(why), expected);
    }

    // The smooth model solved by halves and whole: the same results.
    void halfAndWholeSolvesAgree()
    {
        using namespace panelsolver;
        SolverInput in;
        QString problem;
        QVERIFY2(designInput(true, &in, &problem), qPrintable(problem));
        SolverResult half, whole;
        SolverOptions options;
        options.useSymmetry = false;
        std::string why;
        QVERIFY2(Solve_Cases(in, &half, &why), why.c_str());
        QVERIFY2(Solve_Cases(in, &whole, &why, nullptr, nullptr, options), why.c_str());
        QVERIFY(half.mirrored);
        QCOMPARE(half.unknowns, int(half.surface.size()) / 2);
        QCOMPARE(whole.unknowns, int(whole.surface.size()));
        for (int c = 0; c < 13; ++c) {
            QVERIFY(std::fabs(half.cases[c].clift - whole.cases[c].clift) <= 1e-9 * std::fabs(whole.cases[c].clift));
            QVERIFY(std::fabs(half.cases[c].cdrag - whole.cases[c].cdrag) <= 1e-9 * std::fabs(whole.cases[c].cdrag));
            QVERIFY(std::fabs(half.cases[c].cm - whole.cases[c].cm) <= 1e-9 * std::fabs(whole.cases[c].cm));
            for (size_t k = 0; k < half.surface.size(); ++k)
                QVERIFY(std::fabs(half.pressure(int(k), c) - whole.pressure(int(k), c)) <= 1e-9);
        }
    }
};

#else

class TestShippedDesign : public QObject {
    Q_OBJECT

private slots:
    void needsTheAnalysisLibrary() { QSKIP("the analysis library is not part of this build"); }
};

#endif

QTEST_GUILESS_MAIN(TestShippedDesign)
#include "tst_shippeddesign.moc"
