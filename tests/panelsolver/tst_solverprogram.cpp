// The solver program as the main program runs it: "./apame_lnx32" from the
// application directory with the case path as its one argument; its result
// file read back by the main program's keyword and field rules, and its
// refusals of bad input.

#include "apps/panelsolver/panelsolver.h"
#include "tests/panelsolver/testmesh.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace {

// Outcome of one solver run; the defaults (crashed, exit code -1, no message) are what a run that
// fails to start or finish reports, so a failed launch fails every check that needs a normal exit.
struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString err;
};

// Starts "./apame_lnx32" from WL_APP_DIR as its working directory, so the path only resolves
// there; it waits with no time limit (-1) for start and finish, and keeps only standard error,
// since standard output is never read.
Run runSolver(const QStringList& args)
{
    const QString appDir = qEnvironmentVariable("WL_APP_DIR");
    QProcess p;
    p.setWorkingDirectory(appDir);
    p.start("./apame_lnx32", args);
    Run r;
    // If either wait fails, the default Run goes back, still marked as crashed.
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1))
        return r;
    // The exit code is taken only after a normal exit has been checked for; after a crash it is
    // kept but does not count.
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The one wing every test solves; the result test counts six of its panels outside the no-wake
// count.
testmesh::Mesh smallWing()
{
    testmesh::WingShape shape;
    shape.perSide = 6;
    shape.strips = 6;
    return testmesh::Rectangular_Wing(shape);
}

// True only if the file opened and every byte was written; WriteOnly truncates a file already
// there.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestSolverProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Stops the whole run at once when the solver program is missing or not executable, rather
        // than failing each test one by one.
        QVERIFY(QFileInfo(qEnvironmentVariable("WL_APP_DIR") + "/apame_lnx32").isExecutable());
    }

    void resultFileReadsCompletely()
    {
        QTemporaryDir dir;
        const testmesh::Mesh mesh = smallWing();
        const QByteArray input = testmesh::Input_File(mesh);
        QVERIFY(writeFile(dir.filePath("wings.inp"), input));
        const Run run = runSolver({dir.filePath("wings")});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        // Progress line by line, the factorisation's too, rising to the whole.
        QVERIFY(run.err.contains("assembly 100 %"));
        QVERIFY(run.err.contains("factorisation 100 %"));
        // Assembly must reach 100 % before factorisation does in the stream.
        QVERIFY(run.err.indexOf("assembly 100 %") < run.err.indexOf("factorisation 100 %"));

        QFile file(dir.filePath("wings.res"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        // Case-insensitive, so "NaN", "nan" and "-Inf" are all caught.
        QVERIFY(!text.contains("nan", Qt::CaseInsensitive));
        QVERIFY(!text.contains("inf", Qt::CaseInsensitive));
        // Every line but the keywords holds numbers only, after a blank.
        const QRegularExpression keyword("^ [A-Z_]+$"), values("^( [-+]?[0-9]+(\\.[0-9]+E[-+][0-9]+)?)+$");
        // Empty lines are dropped, and the loop starts at index 1, so the first line is not held
        // to either pattern; " 13" and " -1.234567E+00 2" match the values pattern.
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        for (int k = 1; k < lines.size(); ++k)
            QVERIFY2(keyword.match(lines[k]).hasMatch() || values.match(lines[k]).hasMatch(), qPrintable(lines[k]));

        testmesh::Results res;
        QVERIFY(testmesh::Read_Results(dir.filePath("wings.res"), &res));
        // The surface panels are all but six; only these carry pressure coefficients.
        const int surface = int(mesh.panels.size()) - 6;
        QCOMPARE(res.panelNum, int(mesh.panels.size()));
        QCOMPARE(res.panelNumNoWake, surface);
        QCOMPARE(res.nodeNum, int(mesh.nodes.size()));
        // Thirteen cases with alpha 0 to 12 in steps of one and beta 0 throughout.
        QCOMPARE(res.caseNum, 13);
        for (int c = 0; c < 13; ++c) {
            QCOMPARE(res.alpha[c], double(c));
            QCOMPARE(res.beta[c], 0.0);
        }
        QCOMPARE(res.nodes.size(), qsizetype(mesh.nodes.size()));
        // Only the spanwise coordinate is compared, to 1e-6.
        for (int k = 0; k < res.nodes.size(); ++k)
            QVERIFY(std::fabs(res.nodes[k].y() - mesh.nodes[k].y) < 1e-6);
        // The panels come back as given: the pressure view colours each
        // panel from its neighbours.
        QCOMPARE(res.panels.size(), qsizetype(mesh.panels.size()));
        for (int k = 0; k < res.panels.size(); ++k) {
            QCOMPARE(res.panels[k].type, mesh.panels[k].type);
            QCOMPARE(res.panels[k].nodes, mesh.panels[k].nodes);
            QCOMPARE(res.panels[k].neighbours, mesh.panels[k].neighbours);
        }
        QCOMPARE(res.normals.size(), qsizetype(mesh.panels.size()));
        for (const QVector3D& n : res.normals)
            QVERIFY(std::fabs(n.length() - 1) < 1e-6);
        // Panel 1 lies on the upper side at the trailing edge, the strip's
        // last panel on the lower side: their normals point up and down.
        QVERIFY(res.normals[0].z() > 0.5);
        // Index 11 is the strip's last panel, the twelfth, six per side.
        QVERIFY(res.normals[11].z() < -0.5);
        QCOMPARE(res.cp.size(), qsizetype(surface));

        // The coefficients are those of the solver, to the digits written.
        panelsolver::SolverInput in;
        panelsolver::SolverResult direct;
        std::string why;
        // The same input bytes parsed and solved in-process give the reference; agreement to 1e-8
        // means the written digits carry the solver's values.
        QVERIFY(panelsolver::Parse_Solver_Input(input.toStdString(), &in, &why));
        QVERIFY(panelsolver::Solve_Cases(in, &direct, &why));
        for (int c = 0; c < 13; ++c) {
            QVERIFY(std::fabs(res.clift[c] - direct.cases[c].clift) < 1e-8);
            QVERIFY(std::fabs(res.cdrag[c] - direct.cases[c].cdrag) < 1e-8);
            QVERIFY(std::fabs(res.cm[c] - direct.cases[c].cm) < 1e-8);
            QVERIFY(std::fabs(res.cx[c] - direct.cases[c].cx) < 1e-8);
            QVERIFY(std::fabs(res.cz[c] - direct.cases[c].cz) < 1e-8);
            // Lift must rise strictly from one case to the next.
            if (c > 0)
                QVERIFY(res.clift[c] > res.clift[c - 1]);
            // The expected pressure is the solver's value floored at -1.5: a direct -2.3 must be
            // read back as -1.5, and a direct -0.4 as -0.4.
            for (int k = 0; k < surface; ++k)
                QVERIFY(std::fabs(res.cp[k][c] - std::max(-1.5, direct.pressure(k, c))) < 1e-8);
        }
    }

    // Node coordinates with their exponent written in any of the letters
    // the format's writers use ("1.5e0", "1.5d0", "1.5D+00"): the solver
    // solves the wing it solves from the main program's file, to the byte.
    void exponentLettersSolveAlike()
    {
        const QByteArray plain = testmesh::Input_File(smallWing());
        // Each suffix means an exponent of zero, so every coordinate keeps its value; the six are
        // used in turn across all node coordinates.
        const QStringList suffixes{"e0", "d0", "D+00", "E-0", "e+000", "d-00"};
        QStringList lines = QString::fromLatin1(plain).split('\n');
        int spelled = 0;
        for (QString& line : lines) {
            if (!line.contains("node ID:"))
                continue;
            // The first three words of a node line are its coordinates; the line is rebuilt with
            // three blanks between words and one blank at each end.
            QStringList words = line.split(' ', Qt::SkipEmptyParts);
            for (int c = 0; c < 3; ++c)
                words[c] += suffixes[spelled++ % suffixes.size()];
            line = " " + words.join("   ") + " ";
        }
        // Three suffixes per node proves that every node line was found, and each only once.
        QCOMPARE(spelled, 3 * int(smallWing().nodes.size()));
        QByteArray results[2];
        // Run 0 solves the plain file, run 1 the respelled one, each in its own folder; the result
        // files must then match byte for byte.
        for (int k = 0; k < 2; ++k) {
            QTemporaryDir dir;
            QVERIFY(writeFile(dir.filePath("wings.inp"), k == 0 ? plain : lines.join('\n').toLatin1()));
            const Run run = runSolver({dir.filePath("wings")});
            QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
            QFile file(dir.filePath("wings.res"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            results[k] = file.readAll();
        }
        QVERIFY(!results[0].isEmpty());
        QVERIFY(results[1] == results[0]);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("reason");
        const QByteArray good = testmesh::Input_File(smallWing());
        // Everything up to, but not including, the first "PANELS".
        QByteArray truncated = good.left(good.indexOf("PANELS"));
        QByteArray unknownNode = good;
        // The pattern is panel 1's line with corners 1 13 14 2; corner 14 becomes 999.
        unknownNode.replace(" 1    1    13    14    2    ", " 1    1    13    999    2    ");
        QByteArray noArea = good;
        // All four corners become node 1, so the panel encloses nothing.
        noArea.replace(" 1    1    13    14    2    ", " 1    1    1    1    1    ");
        QByteArray nan = good;
        // QByteArray::replace changes every occurrence, so each coordinate written "-6.000000"
        // becomes "nan".
        nan.replace("-6.000000   ", "nan   ");
        // An empty input means no input file is written at all.
        QTest::newRow("no input file") << QByteArray() << "cannot open";
        QTest::newRow("truncated file") << truncated << "no PANELS";
        QTest::newRow("unknown node") << unknownNode << "names node 999";
        QTest::newRow("panel without area") << noArea << "has no area";
        QTest::newRow("nan coordinate") << nan << "not a number";
        QByteArray tooLarge = good;
        tooLarge.replace("-6.000000   ", "1E308   ");
        QTest::newRow("coordinate too large") << tooLarge << "node coordinates: \"1E308\" is too large";
        // Node 3 of this wing, on line 86, and what a damaged copy makes of
        // it: each refused at its line before anything is solved.
        const QByteArray node3 = " 0.750000   -6.000000   0.079292      node ID: 3 ";
        // Exactly one occurrence, so the replacements below change node 3 alone.
        QVERIFY(good.count(node3) == 1);
        // Copies good first, since replace edits the array in place and good must stay whole for
        // later rows.
        const auto node3As = [&good, &node3](const QByteArray& line) { return QByteArray(good).replace(node3, line); };
        QTest::newRow("a number split by a blank")
            << node3As(" 0.750 000   -6.000000   0.079292      node ID: 3 ")
            << "line 86: node coordinates: the line holds four values where three are read";
        QTest::newRow("a fourth number") << node3As(" 0.750000   -6.000000   0.079292   2   node ID: 3 ")
                                         << "line 86: node coordinates: the line holds four values where three are read";
        QTest::newRow("decimal commas") << node3As(" 0,750000   -6,000000   0,079292      node ID: 3 ")
                                        << "line 86: node coordinates: \"0,750000\" is written with a decimal comma";
        QTest::newRow("node at 1E20") << node3As(" 0.750000   1E20   0.079292      node ID: 3 ")
                                      << "line 86: node 3 lies far outside the wing's surface";
        // The header promises 98 nodes while 91 are listed.
        QTest::newRow("fewer nodes than NODES") << QByteArray(good).replace("NODES 91 ", "NODES 98 ")
                                                << "the list ends after 91 of 98 nodes: PANELS begins there";
        QTest::newRow("CASE_NUM beyond the file")
            << QByteArray(good).replace("CASE_NUM   13  ", "CASE_NUM   100000000  ")
            << "line 18: CASE_NUM 100000000: the rest of the file";
        // Panel 1, at the tip and the trailing edge, listed the other way
        // round: told at its line, by its number.
        QList<QByteArray> lines = good.split('\n');
        // When no line ends with "panelID: 1 ", the index equals the list size, and the next check
        // fails.
        const int panel1 = int(std::find_if(lines.begin(), lines.end(),
                                            [](const QByteArray& l) { return l.endsWith("panelID: 1 "); })
                               - lines.begin());
        QVERIFY(panel1 < lines.size());
        QList<QByteArray> words = lines[panel1].simplified().split(' ');
        // Word 1 is corner 1 and stays; reversing words 2 to 4 turns 1 13 14 2 into 1 2 14 13, the
        // same corners the other way round; the four words after them are reversed as a whole.
        std::reverse(words.begin() + 2, words.begin() + 5);
        std::reverse(words.begin() + 5, words.begin() + 9);
        const QByteArray drawn = lines[panel1];
        lines[panel1] = " " + words.join("    ") + " ";
        // Lines are counted from 0 in the list, so the message's line number is panel1 + 1.
        QTest::newRow("panel 1 turned")
            << lines.join('\n')
            << QString("line %1: panel 1 faces the other way from its neighbours: its corners are listed the other way "
                       "round")
                   .arg(panel1 + 1);
        // Its corners 1 13 14 2 written 1 13 2 14, a bow tie: told at its
        // line as crossed, naming the two sides that cross.
        lines[panel1] = QByteArray(drawn).replace(" 1    1    13    14    2    ", " 1    1    13    2    14    ");
        // Proves the pattern matched, so the row really tests a crossed panel.
        QVERIFY(lines[panel1] != drawn);
        QTest::newRow("panel 1 crossed")
            << lines.join('\n')
            << QString("line %1: panel 1 has its corners crossed: its side from node 13 to node 2 crosses its side "
                       "from node 14 to node 1, as where two corners are listed in each other's place")
                   .arg(panel1 + 1);
    }
    void badInputIsRefused()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Without an input file the solver must report that it cannot open one.
        if (!input.isEmpty())
            QVERIFY(writeFile(dir.filePath("wings.inp"), input));
        // A result left from an earlier run must not pass for this one's.
        QVERIFY(writeFile(dir.filePath("wings.res"), " PANEL_NUM\n 1\n"));
        const Run run = runSolver({dir.filePath("wings")});
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 1);
        // The refusal is exactly one line, prefixed with the program name and ending in a newline.
        QVERIFY2(run.err.startsWith("apame_lnx32: ") && run.err.count('\n') == 1 && run.err.endsWith('\n'),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath("wings.res")));
    }

    void resultsSwitchedOffWritesNoFile()
    {
        QTemporaryDir dir;
        QByteArray input = testmesh::Input_File(smallWing());
        // The RESULTS flag set to 0: the run still succeeds but leaves no result file.
        input.replace("RESULTS 1    ", "RESULTS 0    ");
        QVERIFY(writeFile(dir.filePath("wings.inp"), input));
        const Run run = runSolver({dir.filePath("wings")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFile::exists(dir.filePath("wings.res")));
    }

    void withoutTheCasePathItTellsItsUse()
    {
        const Run run = runSolver({});
        QVERIFY(!run.crashed);
        // Exit code 2 for misuse, apart from the 1 given for bad input.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith("usage: apame_lnx32 CASE"));
    }
};

// A test main with no GUI application object, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSolverProgram)
#include "tst_solverprogram.moc"
