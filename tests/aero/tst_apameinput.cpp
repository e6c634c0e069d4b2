// The solver input "wings.inp": byte for byte against a golden file of an
// 11-cell smooth mesh, the fixed lines against the layout typed out here,
// number formats, the trailer, and failed writes.
//
// To renew the golden file after an intended change of the layout, run the
// test with WL_WRITE_GOLDEN=1 and review the difference.

#include "aero/apameinput.h"
#include "aero/apameres.h"
#include "tests/common/recordimage.h"
#include "tests/aero/aerofixture.h"

#include "core/filesave.h"
#include "core/parastruct.h"

#include <QDir>
#include <cerrno>
#include <limits>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>

namespace {

QString goldenPath()
{
    // The golden file is found through WL_SOURCE_DIR. The same path is read for the comparison
    // and, under WL_WRITE_GOLDEN, overwritten first.
    return qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/aero/data/wings_11cells_smooth.inp";
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same; callers that need content check isEmpty themselves.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 83 fixed lines as the solver expects them, with the values of the
// formula wing (span 10 m, area 20 m2) and the node count put in.
QStringList fixedLines(int nodes)
{
    // Every entry keeps its trailing blanks exactly, because the comparison is per character:
    // readBack shows that dropping one blank after "MACH 0" makes the reader refuse the file. The
    // last entry is the only one that varies, for example "NODES 504 " for 504 nodes.
    return {
        "APAME input file ",
        "VERSION 3.0 ",
        "# FLOW PARAMETERS ",
        "       ",
        "# airspeed   [m/s] ",
        "AIRSPEED    11.111111 ",
        "# air density               [kg/m^3] ",
        "DENSITY 1.225   ",
        "# atmospheric pressure      [Pa] ",
        "PRESSURE 101325 ",
        "# prandtl-glauert correction: ",
        "#   0-no correction ",
        "#   *-Mach number ",
        "MACH 0  ",
        "# number of cases ",
        "# angles of attack          [degrees] ",
        "# sideslip angles           [degrees] ",
        "CASE_NUM   13  ",
        "0 1 2 3 4 5 6 7 8 9 10 11 12   ",
        "0 0 0 0 0 0 0 0 0 0 0 0 0    ",
        "    ",
        "# REFERENCE VALUES ",
        "  ",
        "# wing span                 [m] ",
        "WINGSPAN    10.000000    ",
        "# mean aerodynamic chord    [m]    ",
        "MAC  2.000000    ",
        "  ",
        "# wing surface              [m^2]  ",
        "SURFACE 20.000000    ",
        "  ",
        "# reference point           [m] ",
        "ORIGIN * ",
        "0 0 0 ",
        "       ",
        "# SOLVER PARAMETERS ",
        "       ",
        "# singularity method: ",
        "#   0-constant source/doublet ",
        "#   1-constant doublet ",
        "METHOD 0 ",
        "# error ",
        "ERROR 0.0000001 ",
        "# collocation point depth ",
        "COLLDIST 0.0000001 ",
        "# 'far field' coefficient ",
        "FARFIELD 5 ",
        "# collocation point calculation: ",
        "#   0-approximative ",
        "#   1-accurate ",
        "COLLCALC 0  ",
        "# interpolation method/order for velocity calculations: ",
        "#   0-nodal ",
        "#   1-first ",
        "#   2-second ",
        "VELORDER 2 ",
        "        ",
        "        ",
        "# RESULT REQUESTS ",
        "#   0-no    ",
        "#   1-yes    ",
        "# RESULTS <1> or <0> (yes or no will the result file be written)    ",
        "#  1 coefficients    ",
        "#  2 forces    ",
        "#  3 geometry    ",
        "#  4 velocity    ",
        "#  5 pressure    ",
        "#  6 center points    ",
        "#  7 dipole values    ",
        "#  8 source values    ",
        "#  9 velocity components    ",
        "# 10 mesh characteristics    ",
        "# 11 static pressure    ",
        "# 12 dynamic pressure    ",
        "# 13 manometer pressure    ",
        "RESULTS 1    ",
        "  1  1  1  1  1  1  1  1  1  1  1  1  1    ",
        "# 1  2  3  4  5  6  7  8  9 10 11 12 13    ",
        "        ",
        "        ",
        "# GEOMETRY    ",
        "# x y z                     [m]    ",
        QStringLiteral("NODES %1 ").arg(nodes),
    };
}

// The design stays alive beside the mesh built from it. stations and J come from f_CreateIndJ, and
// bytes holds wings.inp as read back from disk.
struct Written {
    std::unique_ptr<ParaStruct> design;
    int stations[kChordStations]{};
    int J = 0;
    WingMeshData mesh;
    QByteArray bytes;
};

// Writes wings.inp for the formula wing with velocity order 2, then builds the mesh again from the
// same design, model flag, J and stations. Tests can then compare what the file says with what the
// mesh holds.
Written writeWing(int cells, bool smooth, const QString& dir)
{
    Written w;
    w.design = aerofixture::archedWing(cells);
    // J and the filled station table are passed unchanged to both the writer and the mesh builder,
    // so both see the same chord stations.
    w.J = f_CreateIndJ(w.design.get(), w.stations);
    GlobClass glob;
    glob.dxfDir = dir;
    QString problem;
    // qFatal ends the whole run, because QVERIFY cannot be used in a function that returns a
    // value; a helper that failed to write would otherwise hand back empty bytes.
    if (!CreateApameInputFile(w.design.get(), &glob, 2, smooth, w.J, w.stations, &problem))
        qFatal("%s", qPrintable(problem));
    // The mesh is built only after the file is written, from the same inputs, so any difference
    // between file and mesh comes from the writer.
    Build_Wing_Mesh(w.design.get(), smooth, w.J, w.stations, &w.mesh);
    w.bytes = fileBytes(dir + "/wings.inp");
    return w;
}

} // namespace

class TestApameInput : public QObject
{
    Q_OBJECT

private slots:
    // Byte-for-byte comparison with the stored file. With WL_WRITE_GOLDEN set, the golden file is
    // overwritten first, so the comparison then passes by construction and the review of the
    // difference is the real check.
    void goldenSmooth11Cells()
    {
        QTemporaryDir dir;
        const Written w = writeWing(11, true, dir.path());
        if (qEnvironmentVariableIsSet("WL_WRITE_GOLDEN")) {
            QFile f(goldenPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(w.bytes);
        }
        const QByteArray golden = fileBytes(goldenPath());
        // An empty golden means it is missing or unreadable; failing here gives a clearer message
        // than a comparison against nothing.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(w.bytes, golden);
    }

    // The golden file itself, line by line against the layout: the fixed
    // lines, one node line per node, one panel line per panel, the trailer
    // without a line feed.
    void goldenFollowsTheLayout()
    {
        QTemporaryDir dir;
        const Written w = writeWing(11, true, dir.path());
        const QByteArray golden = fileBytes(goldenPath());
        // Lines end in a bare line feed, so splitting on '\n' yields each line exactly, with no
        // carriage return left at its end.
        QVERIFY(!golden.contains('\r'));
        // The trailer is not followed by a line feed, so the split produces no empty last element.
        QVERIFY(golden.endsWith("\n# end of input file"));
        // fromLatin1 maps each byte to one character, so the lengths and blanks compared below are
        // byte counts.
        const QStringList lines = QString::fromLatin1(golden).split('\n');
        const int N = int(w.mesh.nodes.size());
        const int P = int(w.mesh.panels.size());
        // 11 smooth cells give 12 rows of J + 1 stations plus one wake node per row; with J = 40
        // that is 12 × 41 + 12 = 504 nodes.
        QCOMPARE(N, 12 * (w.J + 1) + 12);
        // 83 fixed lines ending in NODES, N node lines, the panel comment and PANELS header, P
        // panel lines, and the trailer; with N = 504 the file has 83 + 504 + 2 + P + 1 lines.
        QCOMPARE(lines.size(), 83 + N + 2 + P + 1);

        const QStringList fixed = fixedLines(N);
        // The fixed lines are compared by position, so an inserted or removed line shows at its
        // index.
        for (int k = 0; k < 83; ++k)
            QCOMPARE(lines.at(k), fixed.at(k));

        // Three coordinates with six decimals and an optional minus, three blanks between them,
        // six blanks before "node ID:", and one trailing blank.
        const QRegularExpression node(R"(^ (-?\d+\.\d{6})   (-?\d+\.\d{6})   (-?\d+\.\d{6})      node ID: (\d+) $)");
        for (int k = 0; k < N; ++k) {
            const auto m = node.match(lines.at(83 + k));
            QVERIFY2(m.hasMatch(), qPrintable(lines.at(83 + k)));
            const NodeInfo& n = w.mesh.nodes.at(k);
            // Node ids in the file run from 1 in mesh order.
            QCOMPARE(m.captured(4).toInt(), k + 1);
            // The tolerance lies just above half the last printed digit (5e-7), so rounding to six
            // decimals passes while a wrong digit does not.
            QVERIFY(std::fabs(m.captured(1).toDouble() - n.x) < 6e-7);
            QVERIFY(std::fabs(m.captured(2).toDouble() - n.y) < 6e-7);
            QVERIFY(std::fabs(m.captured(3).toDouble() - n.z) < 6e-7);
        }
        QCOMPARE(lines.at(83 + N), QStringLiteral("# type node_id1 node_id2 node_id3 node_id4  elem_id1 elem_id2 "
                                                  "elem_id3 elem_id4 "));
        // The panel lines start at index 85 + N, right after this header.
        QCOMPARE(lines.at(84 + N), QStringLiteral("PANELS %1   ").arg(P));
        // The wake panel of strip 4: trailing-edge nodes of rows 5 and 4,
        // wake nodes of rows 4 and 5, the panels of stations 0 and J.
        const int J = w.J, R = 11, S = 12 * (J + 1);
        // Surface panels come first, R strips times J + 1 stations, then one wake panel per strip.
        // Strip 4's wake panel therefore has number R(J + 1) + 5, for example 11 × 41 + 5 = 456
        // when J = 40. S counts the surface nodes, so row i's wake node is S + i + 1.
        const int wake = R * (J + 1) + 4 + 1;
        // Type 10, then the four nodes, then the neighbour fields. These hold strip 4's panels at
        // station 0 and station J, followed by two zeros.
        QCOMPARE(lines.at(85 + N + wake - 1), QStringLiteral(" 10    %1    %2    %3    %4    %5    %6    0   0  panelID: %7 ")
                                                 .arg(5 * (J + 1) + 1)
                                                 .arg(4 * (J + 1) + 1)
                                                 .arg(S + 5)
                                                 .arg(S + 6)
                                                 .arg(4 * (J + 1) + 1)
                                                 .arg(4 * (J + 1) + J + 1)
                                                 .arg(wake));
        // Strip 0, station 0: two neighbours, then zeros.
        QCOMPARE(lines.at(85 + N), QStringLiteral(" 1    1    %1    %2    2    %3    2    0   0  panelID: 1 ")
                                       .arg(J + 2)
                                       .arg(J + 3)
                                       .arg(J + 2));
        // The split's last element is the trailer itself, since no line feed follows it.
        QCOMPARE(lines.last(), QStringLiteral("# end of input file"));
    }

    // Read back through the file's own description: the same mesh.
    void readBack_data()
    {
        // One case per model: 11 cells smooth (centre cell) and 10 cells inflated (centre rib).
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("smooth");
        QTest::newRow("11 smooth") << 11 << true;
        QTest::newRow("10 inflated") << 10 << false;
    }
    void readBack()
    {
        QFETCH(int, cells);
        QFETCH(bool, smooth);
        QTemporaryDir dir;
        const Written w = writeWing(cells, smooth, dir.path());
        apameinput::InputValues v;
        QString problem;
        // Read_Input_File checks the bytes against the expected layout and fills v; on failure
        // problem holds the reason.
        QVERIFY2(apameinput::Read_Input_File(w.bytes, &v, &problem), qPrintable(problem));
        // The formula wing's reference values: span 10, MAC 2 and area 20, so MAC equals area over
        // span.
        QCOMPARE(v.span, 10.0);
        QCOMPARE(v.mac, 2.0);
        QCOMPARE(v.surface, 20.0);
        // 2 is the velocity order that writeWing passes to the writer.
        QCOMPARE(v.velOrder, 2);
        QCOMPARE(v.nodes.size(), w.mesh.nodes.size());
        QCOMPARE(v.panels.size(), w.mesh.panels.size());
        // Each node's id, x and z are checked against the mesh, within the six-decimal rounding.
        for (int k = 0; k < v.nodes.size(); ++k) {
            QCOMPARE(v.nodes.at(k).id, k + 1);
            QVERIFY(std::fabs(v.nodes.at(k).x - w.mesh.nodes.at(k).x) < 6e-7);
            QVERIFY(std::fabs(v.nodes.at(k).z - w.mesh.nodes.at(k).z) < 6e-7);
        }
        for (int k = 0; k < v.panels.size(); ++k) {
            const PanelInfo& a = v.panels.at(k);
            const PanelInfo& b = w.mesh.panels.at(k);
            // Panels must match in id, type, all four nodes and all four neighbours, including the
            // zero fillers.
            QCOMPARE(a.id, b.id);
            QCOMPARE(a.type, b.type);
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(a.nodes[c], b.nodes[c]);
                QCOMPARE(a.neighbours[c], b.neighbours[c]);
            }
        }
        // A trailing line feed or a changed blank is a different file.
        QVERIFY(!apameinput::Read_Input_File(w.bytes + "\n", &v));
        QByteArray changed = w.bytes;
        // Removing one of the two blanks after "MACH 0" changes the 14th line (counting from 1),
        // which the reader names in its reason.
        changed.replace("MACH 0  \n", "MACH 0 \n");
        QVERIFY(!apameinput::Read_Input_File(changed, &v, &problem));
        QVERIFY(problem.contains("line 14"));
    }

    // A coordinate just below zero, as the default design's wing has them,
    // is written "-0.000000" and reads back.
    void coordinateJustBelowZeroReadsBack()
    {
        apameinput::InputValues v;
        QString problem;
        // The values are built by hand, without a design, to exercise Input_File_Bytes directly.
        apameinput::InputValues tiny;
        tiny.span = 10;
        tiny.mac = 2;
        tiny.surface = 20;
        NodeInfo n;
        n.id = 1;
        // x = -1e-9 and z = -4e-7 both round to zero at six decimals but keep their minus sign
        // when printed.
        n.x = -1e-9;
        n.y = 0.5;
        n.z = -4e-7;
        tiny.nodes.append(n);
        const QByteArray tinyBytes = apameinput::Input_File_Bytes(tiny);
        // The blanks on both sides show that a whole coordinate field is printed as "-0.000000".
        QVERIFY(tinyBytes.contains(" -0.000000 "));
        QVERIFY2(apameinput::Read_Input_File(tinyBytes, &v, &problem), qPrintable(problem));
        QCOMPARE(v.nodes.size(), 1);
        // -0.0 compares equal to 0.0, so this checks the value read back, not its sign.
        QCOMPARE(v.nodes.at(0).x, 0.0);
    }

    void referenceLines()
    {
        apameinput::InputValues v;
        v.span = 12;
        v.mac = 30.0 / 12;
        v.surface = 30;
        // Indices here count from 0: WINGSPAN is at 24, MAC at 26 and SURFACE at 29, the same
        // places as in fixedLines.
        const QStringList lines = QString::fromLatin1(apameinput::Input_File_Bytes(v)).split('\n');
        QCOMPARE(lines.at(24), QStringLiteral("WINGSPAN    12.000000    "));
        // 30 / 12 = 2.5 is printed with six decimals as "2.500000".
        QCOMPARE(lines.at(26), QStringLiteral("MAC  2.500000    "));
        QCOMPARE(lines.at(29), QStringLiteral("SURFACE 30.000000    "));
        // An empty mesh: no node lines, the panel header and no panels.
        QCOMPARE(lines.mid(82), QStringList({"NODES 0 ",
                                             "# type node_id1 node_id2 node_id3 node_id4  elem_id1 elem_id2 elem_id3 "
                                             "elem_id4 ",
                                             "PANELS 0   ", "# end of input file"}));
    }

    void numberAndPanelLines()
    {
        // The expected line shows the first field as the node id and the last three as the printed
        // coordinates.
        NodeInfo n{7, 0, 0, -1.25f, 0.5f, -0.0625f};
        QCOMPARE(apameinput::nodeLine(n), QStringLiteral(" -1.250000   0.500000   -0.062500      node ID: 7 "));
        PanelInfo quad{3, 1, {1, 2, 3, 4}, {5, 6, 0, 0}};
        // Quad line: type, four nodes, then four neighbours; the second argument is the number
        // printed after "panelID:".
        QCOMPARE(apameinput::panelLine(quad, 3), QStringLiteral(" 1    1    2    3    4    5    6    0   0  panelID: 3 "));
        PanelInfo tri{9, 2, {11, 12, 13, 0}, {21, 22, 23, 0}};
        // A type-2 triangle prints three nodes and three neighbours, with six blanks before
        // "panelID:" where the fourth fields would be.
        QCOMPARE(apameinput::panelLine(tri, 9), QStringLiteral(" 2    11    12    13    21    22    23      panelID: 9 "));
        // A panel kind the solver has no line for still counts.
        apameinput::InputValues v;
        // The middle panel has type 5. It produces no line of its own, but PANELS still counts 3,
        // and the triangle after it is written as panelID 3. Panel numbers in the file are
        // therefore positions in the list, not the ids stored in PanelInfo: the quad with id 3 is
        // written as panelID 1.
        v.panels = {quad, PanelInfo{4, 5, {}, {}}, tri};
        const QString text = QString::fromLatin1(apameinput::Input_File_Bytes(v));
        QVERIFY(text.contains("PANELS 3   \n 1    1    2    3    4    5    6    0   0  panelID: 1 \n 2    11"));
        QVERIFY(text.contains("panelID: 3 \n# end of input file"));
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        auto d = aerofixture::archedWing(11);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        GlobClass glob;
        QString problem;
        // dxfDir is the folder the writer puts wings.inp into; a folder that does not exist must
        // fail, with the full target path in the reason.
        glob.dxfDir = dir.path() + "/missing";
        QVERIFY(!CreateApameInputFile(d.get(), &glob, 2, true, J, stations, &problem));
        QVERIFY2(problem.contains(dir.path() + "/missing/wings.inp"), qPrintable(problem));
        // The output "directory" is a file.
        QFile blocker(dir.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The output path names a regular file, so no wings.inp can be created under it.
        glob.dxfDir = blocker.fileName();
        QVERIFY(!CreateApameInputFile(d.get(), &glob, 2, true, J, stations, &problem));
        QVERIFY(!problem.isEmpty());
        // No output directory at all.
        glob.dxfDir.clear();
        // An empty output folder is refused as well.
        QVERIFY(!CreateApameInputFile(d.get(), &glob, 2, true, J, stations, &problem));
        // Stations the grid cannot hold: nothing is written.
        glob.dxfDir = dir.path();
        // J = 60 is more stations than the grid holds. The writer refuses, and the folder gains no
        // wings.inp, since no earlier write here succeeded.
        QVERIFY(!CreateApameInputFile(d.get(), &glob, 2, true, 60, stations, &problem));
        QVERIFY(!QFile::exists(dir.path() + "/wings.inp"));
        // An earlier input is replaced whole.
        QVERIFY(CreateApameInputFile(d.get(), &glob, 2, true, J, stations, &problem));
        const QByteArray first = fileBytes(dir.path() + "/wings.inp");
        QVERIFY(CreateApameInputFile(d.get(), &glob, 1, true, J, stations, &problem));
        QByteArray second = fileBytes(dir.path() + "/wings.inp");
        QCOMPARE(second.size(), first.size());
        QVERIFY(second.contains("VELORDER 1 \n"));
    }
    // A write that the disk refuses (full): the user reads the system's
    // reason and advice that fits it, and the input written before stays.
    void refusedWriteTellsTheReason_data()
    {
        // The save step is stored as an int, because the data table holds it by column type; it is
        // compared as an int inside the fault hook.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("code");
        // ENOSPC is injected at the write step and EROFS at the replace step.
        QTest::newRow("disk full while writing") << int(FileSaveStep::Write) << ENOSPC;
        QTest::newRow("read-only disk at the rename") << int(FileSaveStep::Replace) << EROFS;
    }
    void refusedWriteTellsTheReason()
    {
        QFETCH(int, step);
        QFETCH(int, code);
        QTemporaryDir dir;
        auto d = aerofixture::archedWing(11);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        GlobClass glob;
        glob.dxfDir = dir.path();
        QString problem;
        // This first write creates the earlier input that the failed write must leave untouched.
        QVERIFY(CreateApameInputFile(d.get(), &glob, 2, true, J, stations, &problem));
        const QString path = dir.path() + "/wings.inp";
        const QByteArray before = fileBytes(path);
        // The hook is asked for each save step and path. It returns the chosen errno only for the
        // selected step on this file's path, and 0 otherwise, so every other step proceeds
        // normally.
        Set_File_Save_Fault([&](FileSaveStep s, const QString& p) {
            return int(s) == step && p == path ? code : 0;
        });
        const bool written = CreateApameInputFile(d.get(), &glob, 1, true, J, stations, &problem);
        // The hook is cleared before any check, because a failing QVERIFY returns early and would
        // otherwise leave the fault in place for later tests.
        Set_File_Save_Fault({});
        QVERIFY(!written);
        QVERIFY2(problem.contains(path), qPrintable(problem));
        // The reason and advice texts for that errno must both appear in the message.
        QVERIFY2(problem.contains(File_Error_Reason(code)), qPrintable(problem));
        QVERIFY2(problem.contains(File_Error_Advice(code)), qPrintable(problem));
        QCOMPARE(fileBytes(path), before);
        // Apart from wings.inp, no file, hidden or not, remains in the folder after the refused
        // save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wings.inp"});
    }

    // A number that is not finite anywhere the solver would read it: the
    // input is refused before anything is written, the earlier input stays,
    // and the reason says so. A value the chosen model does not read is no
    // reason; the input then holds finite numbers only.
    void nonFiniteInputIsRefused_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("rib point, smooth model") << "rib" << true << true;
        QTest::newRow("rib point, inflated model") << "rib" << false << false;
        QTest::newRow("cell grid point, inflated model") << "grid" << false << true;
        QTest::newRow("cell grid point, smooth model") << "grid" << true << false;
        QTest::newRow("infinite span") << "span" << true << true;
        QTest::newRow("infinite area") << "area" << false << true;
        // Finite in the design, beyond single precision once in metres.
        QTest::newRow("scale beyond a float") << "scale" << true << true;
    }
    void nonFiniteInputIsRefused()
    {
        QFETCH(QString, spoil);
        QFETCH(bool, smooth);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        auto d = aerofixture::archedWing(11);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        GlobClass glob;
        glob.dxfDir = dir.path();
        QString problem;
        QVERIFY(CreateApameInputFile(d.get(), &glob, 2, smooth, J, stations, &problem));
        const QString path = dir.path() + "/wings.inp";
        const QByteArray before = fileBytes(path);

        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // Exactly one value is spoiled per row. The rib point only matters to the smooth model and
        // the cell grid point only to the inflated model, which is what the refused column
        // expects.
        if (spoil == "rib")
            d->ribCurves3D[3][stations[5]].setZ(nan);
        else if (spoil == "grid")
            d->inflatedGrid[4][2][stations[J - 2]].setX(-inf);
        else if (spoil == "span")
            d->span = double(inf);
        else if (spoil == "area")
            d->flatArea = double(inf);
        else if (spoil == "scale")
            d->dxfScale = 1e300;
        // This rewrite uses velocity order 1, so "VELORDER 1" in the file shows that the rewrite
        // took place.
        const bool written = CreateApameInputFile(d.get(), &glob, 1, smooth, J, stations, &problem);
        QCOMPARE(written, !refused);
        const QByteArray after = fileBytes(path);
        if (refused) {
            QVERIFY2(problem.contains("not a finite number"), qPrintable(problem));
            QCOMPARE(after, before);
            // The in-memory builder refuses the same input by returning empty bytes.
            QVERIFY(Apame_Input_Bytes(d.get(), 1, smooth, J, stations).isEmpty());
        } else {
            QVERIFY(after.contains("VELORDER 1 \n"));
        }
        // Every blank-separated word of whichever file stands now, the earlier one or the rewrite,
        // is checked in lower case for "nan" and "inf".
        for (const QByteArray& word : after.simplified().split(' ')) {
            const QByteArray w = word.toLower();
            QVERIFY2(!w.contains("nan") && !w.contains("inf"), word.constData());
        }
    }

    // Writing the input, refusing it and comparing it with the input beside
    // earlier results read the design: it stays as it was, byte for byte
    // (the mesh is a value of its own), and the input the comparison builds
    // is the one written.
    void meshingLeavesTheDesignAsItWas_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("spoiled"); // a rib point that is no number: refused
        QTest::newRow("smooth") << true << false;
        QTest::newRow("inflated") << false << false;
        QTest::newRow("smooth, refused") << true << true;
    }
    void meshingLeavesTheDesignAsItWas()
    {
        QFETCH(bool, smooth);
        QFETCH(bool, spoiled);
        QTemporaryDir dir;
        auto d = aerofixture::archedWing(11);
        d->smoothModel = smooth;
        const int J = f_CreateIndJ(d.get(), d->chordStations);
        // The design itself holds the model flag and station table, and every call below passes
        // these same values.
        d->chordStationCount = J;
        if (spoiled)
            d->ribCurves3D[3][d->chordStations[5]].setZ(std::numeric_limits<float>::quiet_NaN());
        GlobClass glob;
        glob.dxfDir = dir.path();
        // The design's byte image is recorded before any meshing, so later comparisons can detect
        // any change to the design.
        const QByteArray before = recordImage(*d);

        QString problem;
        // Builds the input in memory. The result is empty exactly when the rib point was spoiled.
        const QByteArray bytes = Apame_Input_Bytes(d.get(), 2, smooth, J, d->chordStations, &problem);
        QCOMPARE(bytes.isEmpty(), spoiled);
        QCOMPARE(CreateApameInputFile(d.get(), &glob, 2, smooth, J, d->chordStations, &problem), !spoiled);
        // The design is unchanged byte for byte, whether the input was written or refused.
        QVERIFY(recordImage(*d) == before);
        if (spoiled)
            return;
        // The file on disk equals the bytes built in memory.
        QCOMPARE(fileBytes(dir.filePath("wings.inp")), bytes);

        // Results of an unknown run beside it, written after the input.
        QFile res(dir.filePath("wings.res"));
        // An empty results file beside the input stands in for the results of an earlier run.
        QVERIFY(res.open(QIODevice::WriteOnly));
        res.close();
        ApameRes results;
        results.caseNum = 1;
        results.source = Results_File_Identity(res.fileName());
        // The modification time in the identity is moved 60000 later, so the results count as
        // written after the input.
        results.source.fileModified += 60000;
        // The results are adopted and marked known, and the design still matches its earlier
        // image.
        QVERIFY(Adopt_Results_Of_Input(d.get(), &glob, &results));
        QVERIFY(results.source.known);
        QVERIFY(recordImage(*d) == before);
    }

    // The input is written with the folder's mark, naming the project. The
    // results beside it are known by that mark: those of another project
    // whose name begins the same are not taken for this design even where
    // its input is the same, and the user reads whose they are.
    void resultsOfAnotherProject_data()
    {
        // The row's bytes replace the mark file's content; an empty value means the mark file is
        // removed and not rewritten.
        QTest::addColumn<QByteArray>("mark");   // "": none
        QTest::addColumn<bool>("taken");
        // Only an exact match of the path counts. "/designs/des3.prg" is a different project from
        // "/designs/des3.PRG.prg", even though they begin the same.
        QTest::newRow("marked for this project") << QByteArray("/designs/des3.PRG.prg\n") << true;
        QTest::newRow("no mark") << QByteArray() << true;
        QTest::newRow("marked for another project") << QByteArray("/designs/des3.prg\n") << false;
    }
    void resultsOfAnotherProject()
    {
        QFETCH(QByteArray, mark);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        auto d = aerofixture::archedWing(11);
        d->chordStationCount = f_CreateIndJ(d.get(), d->chordStations);
        GlobClass glob;
        glob.dxfDir = dir.path();
        // This path is what the writer records as the folder's mark.
        glob.prgPath = "/designs/des3.PRG.prg";
        QString problem;
        QVERIFY2(CreateApameInputFile(d.get(), &glob, kApameVelOrder, d->smoothModel, d->chordStationCount,
                                      d->chordStations, &problem),
                 qPrintable(problem));
        const QString markPath = dir.filePath(".wingloft-project");
        // The writer's mark is the project path followed by one line feed.
        QCOMPARE(fileBytes(markPath), QByteArray("/designs/des3.PRG.prg\n"));
        QFile::remove(markPath);
        if (!mark.isEmpty()) {
            QFile f(markPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mark);
        }
        QFile res(dir.filePath("wings.res"));
        QVERIFY(res.open(QIODevice::WriteOnly));
        res.close();
        ApameRes results;
        results.caseNum = 1;
        results.source = Results_File_Identity(res.fileName());
        results.source.fileModified += 60000;
        // The identity reads the project from the mark, trimmed of its line feed; it is empty when
        // there is no mark.
        QCOMPARE(results.source.project, QString::fromUtf8(mark).trimmed());
        // Results are taken with a matching mark or with none at all, and refused for another
        // project.
        QCOMPARE(Adopt_Results_Of_Input(d.get(), &glob, &results), taken);
        QCOMPARE(results.source.known, taken);

        const QString shown = GetGlobClass()->prgPath;
        // The application-wide GlobClass is pointed at this project for the call and restored
        // afterwards, so the message names the project open here.
        GetGlobClass()->prgPath = glob.prgPath;
        const QString why = Results_Design_Mismatch(results, *d);
        GetGlobClass()->prgPath = shown;
        if (taken)
            QCOMPARE(why, QString());
        else
            QCOMPARE(why, QStringLiteral("These solver results belong to project /designs/des3.prg, not to the "
                                         "project open (/designs/des3.PRG.prg). Press RECALCULATE in the CFD "
                                         "analysis for results of the design shown."));
    }
};

// QTEST_APPLESS_MAIN creates no application object, and none of the tests above needs one.
QTEST_APPLESS_MAIN(TestApameInput)
#include "tst_apameinput.moc"
