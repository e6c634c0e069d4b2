// Reading "wings.inp": every value of the main program's layout, the
// variants of spacing and number notation it may meet, and the inputs it must
// refuse with a reason rather than solve something nobody wrote.

#include "apps/panelsolver/panelsolver.h"
#include "apps/panelsolver/solverinput.h"
#include "tests/panelsolver/testmesh.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace panelsolver;

namespace {

// A small wing: 3 rows of 8 stations and their wake nodes (27 nodes), 16
// surface panels and 2 wake panels.
testmesh::Mesh smallWing()
{
    // With perSide 4 and strips 2 the mesh has the counts the refusal rows quote: 27 nodes and 18
    // panels, as in "ends after 10 of 27 nodes" and "5 of 18 panels".
    testmesh::WingShape shape;
    shape.perSide = 4;
    shape.strips = 2;
    return testmesh::Rectangular_Wing(shape);
}

// The file's lines; the header has 83, the node lines follow.
QStringList fileLines(const testmesh::Mesh& mesh)
{
    // Element k of the list is file line k + 1, so the "line N:" prefixes the tests expect are an
    // index plus one. Input_File ends without a line feed, so the last element is the closing
    // comment line and the panel lines end just before it.
    return QString::fromLatin1(testmesh::Input_File(mesh)).split('\n');
}

constexpr int kFirstNodeLine = 83; // index in the list
// Skips the node lines, the column comment line and the PANELS keyword line. For smallWing that is
// 83 + 27 + 2 = 112, so PANELS is at index 111 and panel k at index 111 + k.
int firstPanelLine(const testmesh::Mesh& m) { return kFirstNodeLine + int(m.nodes.size()) + 2; }

// Hands the text to the parser as std::string; on failure the reason is left in *why and the
// result is false.
bool parse(const QString& text, SolverInput* in, std::string* why)
{
    return Parse_Solver_Input(text.toStdString(), in, why);
}

using Edit = std::function<QString(QStringList)>;

} // namespace

// Registers the edit functions so QTest can carry them as a data column.
Q_DECLARE_METATYPE(Edit)

class TestSolverInput : public QObject {
    Q_OBJECT

private slots:
    // Span and area are overridden so that WINGSPAN and SURFACE are read back as values other than
    // the writer's defaults.
    void readsEveryValueOfTheLayout()
    {
        testmesh::Mesh mesh = smallWing();
        mesh.span = 12;
        mesh.area = 30;
        SolverInput in;
        std::string why;
        QVERIFY2(parse(QString::fromLatin1(testmesh::Input_File(mesh)), &in, &why), why.c_str());
        // QCOMPARE on doubles is a fuzzy comparison, so the six decimals written for the airspeed
        // compare equal to 11.111111.
        QCOMPARE(in.airspeed, 11.111111);
        QCOMPARE(in.density, 1.225);
        QCOMPARE(in.pressure, 101325.0);
        QCOMPARE(in.mach, 0.0);
        // Thirteen cases with alpha equal to the case index in degrees and beta 0.
        QCOMPARE(int(in.alpha.size()), 13);
        for (int c = 0; c < 13; ++c) {
            QCOMPARE(in.alpha[c], double(c));
            QCOMPARE(in.beta[c], 0.0);
        }
        QCOMPARE(in.span, 12.0);
        QCOMPARE(in.mac, 2.5);
        QCOMPARE(in.surface, 30.0);
        QCOMPARE(in.origin.x + in.origin.y + in.origin.z, 0.0);
        QCOMPARE(in.method, 0);
        QCOMPARE(in.error, 1e-7);
        QCOMPARE(in.collDist, 1e-7);
        QCOMPARE(in.farField, 5.0);
        QCOMPARE(in.collCalc, 0);
        QCOMPARE(in.velOrder, 2);
        QVERIFY(in.writeResults);
        QCOMPARE(in.nodes.size(), mesh.nodes.size());
        for (size_t k = 0; k < mesh.nodes.size(); ++k) {
            // The layout writes six decimals, so rounding leaves each coordinate at most half of
            // 1e-6 from the mesh value.
            QVERIFY(std::fabs(in.nodes[k].x - mesh.nodes[k].x) <= 5e-7);
            QVERIFY(std::fabs(in.nodes[k].y - mesh.nodes[k].y) <= 5e-7);
            QVERIFY(std::fabs(in.nodes[k].z - mesh.nodes[k].z) <= 5e-7);
        }
        QCOMPARE(in.panels.size(), mesh.panels.size());
        for (size_t k = 0; k < mesh.panels.size(); ++k) {
            QCOMPARE(in.panels[k].type, mesh.panels[k].type);
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(in.panels[k].nodes[c], mesh.panels[k].nodes[c]);
                QCOMPARE(in.panels[k].neighbours[c], mesh.panels[k].neighbours[c]);
            }
        }
        // The file ends with wake quads after the surface panels.
        QCOMPARE(in.panels.back().type, int(kWakeQuad));

        // The second argument of Input_File comes back as the velocity order, here 1 instead of 2;
        // the same SolverInput is reused for this read.
        QVERIFY(parse(QString::fromLatin1(testmesh::Input_File(mesh, 1)), &in, &why));
        QCOMPARE(in.velOrder, 1);
    }

    // The triangle lines of the layout: three corners, three neighbours.
    void readsTrianglePanels()
    {
        // Sphere(1, 4, 6) begins with triangles about a pole, so the first panel tests the
        // three-corner line.
        const testmesh::Mesh sphere = testmesh::Sphere(1, 4, 6);
        SolverInput in;
        std::string why;
        QVERIFY2(parse(QString::fromLatin1(testmesh::Input_File(sphere)), &in, &why), why.c_str());
        QCOMPARE(in.panels.size(), sphere.panels.size());
        QCOMPARE(in.panels.front().type, int(kSurfaceTriangle));
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(in.panels.front().nodes[c], sphere.panels.front().nodes[c]);
            QCOMPARE(in.panels.front().neighbours[c], sphere.panels.front().neighbours[c]);
        }
        // The unused fourth corner of a triangle reads as 0.
        QCOMPARE(in.panels.front().nodes[3], 0);
    }

    // Each row rewrites the reference wing's lines in a way the reader must accept;
    // toleratesVariants compares the result with the unedited file.
    void toleratesVariants_data()
    {
        QTest::addColumn<Edit>("edit");
        const testmesh::Mesh m = smallWing();
        const int nodes = int(m.nodes.size());
        // Windows line ends: each line keeps a trailing carriage return unless the reader strips
        // it.
        QTest::newRow("carriage returns") << Edit([](QStringList l) { return l.join("\r\n"); });
        QTest::newRow("carriage returns alone, as old Mac files end lines")
            << Edit([](QStringList l) { return l.join('\r') + '\r'; });
        QTest::newRow("final line feed") << Edit([](QStringList l) { return l.join('\n') + '\n'; });
        QTest::newRow("tabs and single blanks") << Edit([](QStringList l) {
            // Leading blanks become one tab, and blank runs between digits become tabs. Each match
            // consumes the digit after the gap, so in "0 1 2 3" only every other gap turns into a
            // tab: "0\t1 2\t3". The line then mixes both separators.
            for (QString& s : l)
                s.replace(QRegularExpression("^ +"), "\t").replace(QRegularExpression("(\\d) +(-?\\d)"), "\\1\t\\2");
            return l.join('\n');
        });
        // Inserted from the highest index down, so each insertion does not shift the places of
        // those still to come.
        QTest::newRow("blank and comment lines in the lists") << Edit([m](QStringList l) {
            l.insert(firstPanelLine(m) + 3, "# a remark");
            l.insert(firstPanelLine(m) + 1, "");
            l.insert(kFirstNodeLine + 5, "   ");
            l.insert(kFirstNodeLine + 2, "# another");
            return l.join('\n');
        });
        // Node lines only, e.g. " 0.439340" becomes " .439340" and " -0.5" becomes " -.5".
        QTest::newRow("reals without a leading zero") << Edit([nodes](QStringList l) {
            for (int k = kFirstNodeLine; k < kFirstNodeLine + nodes; ++k)
                l[k].replace(" 0.", " .").replace(" -0.", " -.");
            return l.join('\n');
        });
        // Rewrites each node line with 'E' notation and eight decimals. The first arg fills %1 to
        // %3 and the second fills %4. The extra digits differ from the six-decimal plain file by
        // at most 5e-7, inside the 1e-6 allowed at comparison.
        QTest::newRow("exponents with a capital E") << Edit([m, nodes](QStringList l) {
            for (int k = 0; k < nodes; ++k) {
                const testmesh::Node& n = m.nodes[k];
                // The node number stays k + 1, because the format numbers nodes from 1.
                l[kFirstNodeLine + k] = QString(" %1 %2 %3 node ID: %4 ")
                                            .arg(QString::number(n.x, 'E', 8), QString::number(n.y, 'E', 8),
                                                 QString::number(n.z, 'E', 8))
                                            .arg(k + 1);
            }
            return l.join('\n');
        });
        // Every digit after a blank gains a '+', the node number after "node ID:" included.
        // Negative values are untouched because their blank is followed by '-'.
        QTest::newRow("plus signs") << Edit([nodes](QStringList l) {
            for (int k = kFirstNodeLine; k < kFirstNodeLine + nodes; ++k)
                l[k].replace(QRegularExpression(" (\\d)"), " +\\1");
            return l.join('\n');
        });
        QTest::newRow("reference point on the keyword line") << Edit([](QStringList l) {
            // The plain file writes "ORIGIN * " with the point on the next line. Here the point
            // moves onto the keyword line and the following line is removed.
            const int at = l.indexOf("ORIGIN * ");
            l[at] = "ORIGIN 0 0 0";
            l.removeAt(at + 1);
            return l.join('\n');
        });
        QTest::newRow("no numbering text after the values") << Edit([](QStringList l) {
            // The numbering text is removed only where it ends the line with a blank, as the
            // writer puts it.
            for (QString& s : l)
                s.remove(QRegularExpression("(node ID|panelID): \\d+ $"));
            return l.join('\n');
        });
        QTest::newRow("words after the values") << Edit([](QStringList l) {
            l[5] += " m/s";
            l[l.indexOf("CASE_NUM   13  ")] += " cases";
            return l.join('\n');
        });
        QTest::newRow("commas and blanks between angles") << Edit([](QStringList l) {
            // The line after CASE_NUM holds the angles of attack, written here with commas.
            l[l.indexOf("CASE_NUM   13  ") + 1] = "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";
            return l.join('\n');
        });
        QTest::newRow("indented keywords") << Edit([](QStringList l) {
            // A line starting with a capital letter is taken as a keyword line; two blanks are put
            // before it.
            for (QString& s : l)
                if (!s.isEmpty() && s[0].isUpper())
                    s.prepend("  ");
            return l.join('\n');
        });
    }
    // The same mesh is read twice, plain and edited. Only the values the edits touch are compared:
    // angles, surface, nodes and panels.
    void toleratesVariants()
    {
        QFETCH(Edit, edit);
        const testmesh::Mesh mesh = smallWing();
        SolverInput plain, varied;
        std::string why;
        // The plain read must succeed, or the edited read would be compared against nothing.
        QVERIFY(parse(QString::fromLatin1(testmesh::Input_File(mesh)), &plain, &why));
        QVERIFY2(parse(edit(fileLines(mesh)), &varied, &why), why.c_str());
        QCOMPARE(varied.alpha, plain.alpha);
        QCOMPARE(varied.surface, plain.surface);
        QCOMPARE(varied.nodes.size(), plain.nodes.size());
        for (size_t k = 0; k < plain.nodes.size(); ++k)
            QVERIFY(norm(varied.nodes[k] - plain.nodes[k]) < 1e-6); // the six decimals of the layout
        QCOMPARE(varied.panels.size(), plain.panels.size());
        for (size_t k = 0; k < plain.panels.size(); ++k)
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(varied.panels[k].nodes[c], plain.panels[k].nodes[c]);
                QCOMPARE(varied.panels[k].neighbours[c], plain.panels[k].neighbours[c]);
            }
    }

    // The format's numbers as its writers spell them: the exponent written
    // with "E", "e", "D" or "d" (Fortran writes D for double precision),
    // with or without its sign and leading zeros. Each is read as the value
    // it spells, here as the x of the last node (a far wake node, which may
    // lie anywhere).
    void numberSpellings_data()
    {
        // Each row gives the spelling to write and the double it must read as.
        QTest::addColumn<QString>("spelled");
        QTest::addColumn<double>("value");
        QTest::newRow("E") << "1.388E-3" << 1.388e-3;
        QTest::newRow("e") << "1.388e-3" << 1.388e-3;
        QTest::newRow("D") << "1.388D-3" << 1.388e-3;
        QTest::newRow("d") << "1.388d-3" << 1.388e-3;
        QTest::newRow("exponent of two digits") << "1.388e-03" << 1.388e-3;
        QTest::newRow("exponent with a plus") << "1.388d+2" << 138.8;
        QTest::newRow("exponent without a sign") << "1.388D2" << 138.8;
        // 1388 times 10^-6, i.e. 1.388e-3 with no decimal point in the mantissa.
        QTest::newRow("no point") << "1388e-6" << 1.388e-3;
        QTest::newRow("no leading zero") << ".1388D-2" << 1.388e-3;
        QTest::newRow("negative") << "-1.388d-3" << -1.388e-3;
        QTest::newRow("plus sign") << "+1.388e-3" << 1.388e-3;
        QTest::newRow("no exponent") << "0.001388" << 1.388e-3;
    }
    void numberSpellings()
    {
        QFETCH(QString, spelled);
        QFETCH(double, value);
        const testmesh::Mesh mesh = smallWing();
        // Index of the last node line: 83 + 27 - 1 = 109, node 27.
        const int last = kFirstNodeLine + int(mesh.nodes.size()) - 1;
        QStringList l = fileLines(mesh);
        QStringList words = l[last].split(' ', Qt::SkipEmptyParts);
        // The line must be x, y, z followed by "node ID: 27", so words[0] is the x to overwrite.
        QCOMPARE(words.mid(3), (QStringList{"node", "ID:", QString::number(mesh.nodes.size())}));
        words[0] = spelled;
        // Rejoined with three blanks and a leading blank, so only the spelling of x differs from
        // the writer's layout.
        l[last] = " " + words.join("   ");
        SolverInput in;
        std::string why;
        QVERIFY2(parse(l.join('\n'), &in, &why), why.c_str());
        QCOMPARE(in.nodes.back().x, value);
        // An unchanged y shows that the new spelling did not shift the values after it.
        QCOMPARE(in.nodes.back().y, mesh.nodes.back().y);
    }

    // The bound on coordinates keeps the solver's arithmetic finite: a wing
    // scaled to just below it has the coefficients of the wing at its own
    // size (they do not depend on the unit of length); scaled beyond, it is
    // refused as too large, where the squared panel areas would be infinite
    // and the panels seem to have none.
    void coordinateBound()
    {
        SolverInput unit;
        std::string why;
        QVERIFY2(parse(QString::fromLatin1(testmesh::Input_File(smallWing())), &unit, &why), why.c_str());
        // Every value with a length is multiplied by f and the surface by f squared. The
        // nondimensional coefficients should then not change.
        const auto scaled = [&unit](double f) {
            SolverInput in = unit;
            for (Vec3& p : in.nodes)
                p = p * f;
            in.span *= f;
            in.mac *= f;
            in.surface *= f * f;
            in.collDist *= f;
            return in;
        };
        SolverResult atUnit, atBound;
        // Coefficients of the wing at its own size, the reference for the scaled run.
        QVERIFY2(Solve_Cases(unit, &atUnit, &why), why.c_str());
        // Coordinates up to 6 become up to 6e74, under the 1e75 limit the refusal rows show.
        const SolverInput large = scaled(1e74); // the wing is 12 long: coordinates up to 6E74
        // The scaled input passes the checks without going through the parser.
        QVERIFY2(Check_Solver_Input(large, &why), why.c_str());
        QVERIFY2(Solve_Cases(large, &atBound, &why), why.c_str());
        // Each case's lift, drag and moment coefficients must agree within 1e-9 absolute.
        for (size_t c = 0; c < atUnit.cases.size(); ++c) {
            QVERIFY(std::fabs(atBound.cases[c].clift - atUnit.cases[c].clift) <= 1e-9);
            QVERIFY(std::fabs(atBound.cases[c].cdrag - atUnit.cases[c].cdrag) <= 1e-9);
            QVERIFY(std::fabs(atBound.cases[c].cm - atUnit.cases[c].cm) <= 1e-9);
        }
        // At 1e77 the first node's coordinates are far past 1e75, so the check fails and names
        // node 1.
        QVERIFY(!Check_Solver_Input(scaled(1e77), &why));
        QVERIFY2(QString::fromStdString(why).startsWith("node 1: a coordinate is too large"), why.c_str());
    }

    // Each row corrupts the reference wing's file and gives a fragment the reason must contain.
    void refuses_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("reason");
        const testmesh::Mesh m = smallWing();
        const int nodes = int(m.nodes.size());
        const int panels = firstPanelLine(m);
        // Keeps the first `keep` lines, cutting the file there.
        auto cut = [](int keep) { return Edit([keep](QStringList l) { return l.mid(0, keep).join('\n'); }); };
        auto setLine = [](int at, QString text) {
            return Edit([at, text](QStringList l) {
                l[at] = text;
                return l.join('\n');
            });
        };
        auto replaceIn = [](int at, QString from, QString to) {
            return Edit([at, from, to](QStringList l) {
                l[at].replace(from, to);
                return l.join('\n');
            });
        };
        // An empty text fails at the first keyword looked for.
        QTest::newRow("empty file") << Edit([](QStringList) { return QString(); }) << "no AIRSPEED";
        // Forty lines end well before NODES at index 82.
        QTest::newRow("truncated in the header") << cut(40) << "no NODES";
        // Keeps the header and the first 10 of 27 node lines.
        QTest::newRow("truncated in the nodes") << cut(kFirstNodeLine + 10) << "ends after 10 of 27 nodes";
        QTest::newRow("truncated in the panels") << cut(panels + 5) << "ends after 5 of 18 panels";
        // Drops the closing comment and keeps 12 characters of panel 18's line. " 10    17   "
        // leaves two of its nine values.
        QTest::newRow("truncated inside a panel line") << Edit([](QStringList l) {
            l.removeLast();
            l.last().truncate(12);
            return l.join('\n');
        }) << "expected 9 values";
        // The file ends after the node list, and its last value is a mantissa with a bare 'E'.
        QTest::newRow("truncated inside a number") << Edit([nodes](QStringList l) {
            l = l.mid(0, kFirstNodeLine + nodes);
            l.last() = " 1.0   2.0   1.5E";
            return l.join('\n');
        }) << "not a finite number";
        QTest::newRow("panel naming a node that does not exist")
            << setLine(panels + 3, " 1    5    6    99    4    3    0    0   0  panelID: 4 ") << "names node 99";
        QTest::newRow("panel naming node 0")
            << setLine(panels + 3, " 1    0    6    7    4    3    0    0   0  panelID: 4 ") << "names node 0";
        QTest::newRow("neighbour that does not exist")
            << setLine(panels + 3, " 1    4    12    13    5    3    77    0   0  panelID: 4 ") << "neighbour 77";
        // Panel 3's line written over with panel 2's: the surface has a
        // hole where panel 3 was.
        QTest::newRow("two panels with the same nodes") << Edit([panels](QStringList l) {
            // Index panels + 2 is panel 3's line. It receives panel 2's values with only the ID
            // text changed.
            l[panels + 2] = QString(l[panels + 1]).replace("panelID: 2", "panelID: 3");
            return l.join('\n');
        }) << "panels 2 and 3 have the same nodes";
        // Panel 2's line once more after the last, the panel count raised:
        // nothing is missing, one panel is there twice.
        QTest::newRow("a panel listed once more") << Edit([panels](QStringList l) {
            // Index panels - 1 is the PANELS line. The duplicate goes before the closing comment,
            // so the raised count of 19 is filled.
            l[panels - 1] = "PANELS 19   ";
            l.insert(l.size() - 1, QString(l[panels + 1]).replace("panelID: 2", "panelID: 19"));
            return l.join('\n');
        }) << "panels 2 and 19 have the same nodes: the file lists one panel twice";
        // All four corners on node 4 give zero area.
        QTest::newRow("panel without area")
            << setLine(panels + 3, " 1    4    4    4    4    3    12    0   0  panelID: 4 ") << "panel 4 has no area";
        QTest::newRow("panel whose corners lie on a line") << Edit([nodes](QStringList l) {
            // Nodes 1, 2, 10, 9 (panel 1) all moved onto the x axis.
            for (int n : {1, 2, 9, 10})
                l[kFirstNodeLine + n - 1] = QString(" %1   0.000000   0.000000      node ID: %2 ").arg(0.1 * n).arg(n);
            return l.join('\n');
        }) << "panel 1 has no area";
        // Index kFirstNodeLine + 4 is node 5's line, where -6.000000 is a coordinate.
        QTest::newRow("nan coordinate") << replaceIn(kFirstNodeLine + 4, "-6.000000", "nan") << "not a number";
        QTest::newRow("NAN coordinate") << replaceIn(kFirstNodeLine + 4, "-6.000000", "NAN") << "not a number";
        QTest::newRow("infinite coordinate") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-inf") << "not a number";
        // The value overflows a double, so it would read as infinite.
        QTest::newRow("overflowing coordinate") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-6.0E+999")
                                                << "not a finite number";
        // The exponent letter has no exponent digits; the reason quotes the word as written.
        QTest::newRow("exponent letter without exponent") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-6.0d")
                                                          << "\"-6.0d\" is not a finite number";
        QTest::newRow("two exponents") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-6.0e1e1")
                                       << "\"-6.0e1e1\" is not a finite number";
        QTest::newRow("another letter for the exponent")
            << replaceIn(kFirstNodeLine + 4, "-6.000000", "-6.0x+00") << "not a number";
        // Beyond what the panel areas can be squared in.
        QTest::newRow("coordinate 1E308") << replaceIn(kFirstNodeLine + 4, "-6.000000", "1E308")
                                          << "node coordinates: \"1E308\" is too large";
        // -2d75 is the Fortran spelling of -2E75, just past the limit.
        QTest::newRow("coordinate -2d75") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-2d75")
                                          << "node coordinates: \"-2d75\" is too large";
        QTest::newRow("two points in a number") << replaceIn(kFirstNodeLine + 4, "-6.000000", "-6.0.0")
                                                << "not a finite number";
        // The panel lines show type 1 for the surface quads and 10 for the wake panels; 7 is
        // neither.
        QTest::newRow("unknown panel type")
            << setLine(panels, " 7    1    10    11    2    2    9    0   0  panelID: 1 ") << "unknown type 7";
        // Index kFirstNodeLine - 1 is the NODES line.
        QTest::newRow("negative node count") << setLine(kFirstNodeLine - 1, "NODES -3 ") << "out of range";
        // Five hundred million nodes cannot fit in a file this size, so the count is refused
        // before any list is made.
        QTest::newRow("node count far beyond the file")
            << setLine(kFirstNodeLine - 1, "NODES 500000000 ") << "cannot hold that many nodes";
        QTest::newRow("wake panel leaving no surface panels") << Edit([](QStringList l) {
            // Index size - 2 is panel 18's line, the last panel before the closing comment. Its
            // neighbour columns are zeroed, so this wake panel names no surface panel.
            l[l.size() - 2] = " 10    17    9    26    27    0    0    0   0  panelID: 18 ";
            return l.join('\n');
        }) << "wake panel 18";
        // Wake panel 18 names the trailing-edge panels of the other strip,
        // which share one node with it and no edge.
        QTest::newRow("wake panel naming another strip's panels") << Edit([](QStringList l) {
            l[l.size() - 2] = " 10    17    9    26    27    1    8    0   0  panelID: 18 ";
            return l.join('\n');
        }) << "wake panel 18 shares no edge with the surface panels it names (1 and 8)";
        // The far wake nodes (25 to 27) moved ahead of the nose (x = 0), 6.5
        // ahead of the trailing edge (x = 1.5): each wake would leave its
        // trailing edge against the flow.
        QTest::newRow("far wake nodes ahead of the wing") << Edit([nodes](QStringList l) {
            // Indexes nodes - 3 to nodes - 1 are nodes 25 to 27. Their x becomes -5, and 1.5 -
            // (-5) = 6.5 gives the distance the reason quotes.
            for (int k = nodes - 3; k < nodes; ++k)
                l[kFirstNodeLine + k].replace(QRegularExpression("^ \\S+"), " -5.000000");
            return l.join('\n');
        }) << "wake panel 17 runs upstream: its far end lies 6.5 ahead of its trailing edge";
        QTest::newRow("no case list") << Edit([](QStringList l) {
            // Only the CASE_NUM line goes; the angle lines stay behind it as lines with no
            // keyword.
            l.removeAt(l.indexOf("CASE_NUM   13  "));
            return l.join('\n');
        }) << "no CASE_NUM";
        QTest::newRow("fewer angles than cases") << Edit([](QStringList l) {
            // The count is raised to 14 while the angle line still holds 13 values.
            l[l.indexOf("CASE_NUM   13  ")] = "CASE_NUM   14  ";
            return l.join('\n');
        }) << "expected 14 values";
        QTest::newRow("another singularity method") << Edit([](QStringList l) {
            l[l.indexOf("METHOD 0 ")] = "METHOD 1 ";
            return l.join('\n');
        }) << "METHOD 1 is not supported";
        QTest::newRow("compressibility correction") << Edit([](QStringList l) {
            l[l.indexOf("MACH 0  ")] = "MACH 0.3  ";
            return l.join('\n');
        }) << "MACH must be 0";
        QTest::newRow("zero reference surface") << Edit([](QStringList l) {
            // Every SURFACE line is set to zero, wherever it stands.
            for (QString& s : l)
                if (s.startsWith("SURFACE"))
                    s = "SURFACE 0.000000    ";
            return l.join('\n');
        }) << "must be positive";
        QTest::newRow("empty mesh") << Edit([](QStringList l) {
            // Keeps the header up to just before NODES, then adds zero counts and the column and
            // closing comment lines.
            l = l.mid(0, kFirstNodeLine - 1);
            l << "NODES 0 " << "# type node_id1 node_id2 node_id3 node_id4  elem_id1 elem_id2 elem_id3 elem_id4 "
              << "PANELS 0   " << "# end of input file";
            return l.join('\n');
        }) << "no surface panels";
    }
    // Each row must fail, and the reason must hold the row's fragment on one line.
    void refuses()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, reason);
        SolverInput in;
        std::string why;
        QVERIFY(!parse(edit(fileLines(smallWing())), &in, &why));
        const QString said = QString::fromStdString(why);
        QVERIFY2(said.contains(reason), qPrintable(said));
        // A reason stays on one line.
        QVERIFY(!said.contains('\n'));
    }

    // Syntax faults name their line, counted from 1 as an editor shows them.
    void reasonsNameTheLine()
    {
        for (const char* value : {"nan", "1E308"}) {
            QStringList l = fileLines(smallWing());
            l[kFirstNodeLine + 4].replace("-6.000000", value);
            SolverInput in;
            std::string why;
            QVERIFY(!parse(l.join('\n'), &in, &why));
            QVERIFY2(QString::fromStdString(why).startsWith(QString("line %1: ").arg(kFirstNodeLine + 5)), why.c_str());
        }
    }

    // Lines that hold other values than the ones read, values written as
    // no writer of the format writes them, a node far outside the wing and
    // counts the file does not fill: each refused at the line that holds
    // the fault, with what is wrong there, before anything is solved. The
    // reference wing's node 3 is (0.439340, -6, 0.089996), on line 86.
    void refusesAtTheLine_data()
    {
        // Each row gives an edit, the 1-based file line the reason must start with, and a fragment
        // it must contain.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const testmesh::Mesh m = smallWing();
        const int node3 = kFirstNodeLine + 2;
        const int panels = firstPanelLine(m);
        const auto setLine = [](int at, QString text) {
            return Edit([at, text](QStringList l) {
                l[at] = text;
                return l.join('\n');
            });
        };
        const QString fourValues = "node coordinates: the line holds four values where three are read";
        // The blank splits 0.439340 into 0.439 and 340, which gives four values.
        QTest::newRow("a number split by a blank")
            << setLine(node3, " 0.439 340   -6.000000   0.089996      node ID: 3 ") << node3 + 1 << fourValues;
        // '#' inside the value separates it too, rather than ending the line's values.
        QTest::newRow("a number split by #")
            << setLine(node3, " 0.439#340   -6.000000   0.089996      node ID: 3 ") << node3 + 1 << fourValues;
        // NUL characters pass through toStdString as bytes and act as a separator.
        QTest::newRow("NUL bytes inside a number")
            << setLine(node3, QString(" 0.439") + QChar(0) + QChar(0) + "340   -6.000000   0.089996      node ID: 3 ")
            << node3 + 1 << fourValues;
        QTest::newRow("a fourth number before the words")
            << setLine(node3, " 0.439340   -6.000000   0.089996   7.5      node ID: 3 ") << node3 + 1 << fourValues;
        QTest::newRow("a fourth number, no words")
            << setLine(node3, " 0.439340   -6.000000   0.089996   3") << node3 + 1 << fourValues;
        // Only the first comma value is quoted in the reason, though all three have commas.
        QTest::newRow("decimal commas") << setLine(node3, " 0,439340   -6,000000   0,089996      node ID: 3 ")
                                        << node3 + 1 << "\"0,439340\" is written with a decimal comma";
        QTest::newRow("one decimal comma") << setLine(node3, " 0.439340   -6.000000   0,089996      node ID: 3 ")
                                           << node3 + 1 << "\"0,089996\" is written with a decimal comma";
        // Beyond some 1E6 wing sizes the other panels would seem to have no
        // area; 1E75 is the largest coordinate taken at all.
        QTest::newRow("node at 1E20") << setLine(node3, " 0.439340   1E20   0.089996      node ID: 3 ") << node3 + 1
                                      << "node 3 lies far outside the wing's surface: 1e+20 from its middle";
        // -1E75 is within the bound on numbers, so this refusal comes from the distance check.
        QTest::newRow("node at -1E75") << setLine(node3, " 0.439340   -6.000000   -1E75      node ID: 3 ")
                                       << node3 + 1 << "node 3 lies far outside the wing's surface: 1e+75 from its middle";
        QTest::newRow("node at 1E9") << setLine(node3, " 1000000000.0   -6.000000   0.089996      node ID: 3 ")
                                     << node3 + 1 << "node 3 lies far outside the wing's surface";
        // A count in E-notation is a whole number written otherwise than
        // the format writes counts.
        QTest::newRow("NODES in E-notation") << setLine(kFirstNodeLine - 1, "NODES 2.7E1 ") << kFirstNodeLine
                                             << "NODES: \"2.7E1\" is not written as a whole number";
        QTest::newRow("NODES with a fraction") << setLine(kFirstNodeLine - 1, "NODES 27.5 ") << kFirstNodeLine
                                               << "NODES: \"27.5\" is not a whole number";
        // Index panels - 1 holds PANELS, so the reason falls on file line panels, where the node
        // list runs out.
        QTest::newRow("fewer nodes than NODES")
            << setLine(kFirstNodeLine - 1, "NODES 34 ") << panels
            << "the list ends after 27 of 34 nodes: PANELS begins there";
        // RESULTS goes before the closing comment, at index panels + 18, which is file line panels
        // + 19.
        QTest::newRow("fewer panels than PANELS") << Edit([m](QStringList l) {
            l[firstPanelLine(m) - 1] = "PANELS 20   ";
            l.insert(l.size() - 1, "RESULTS 1");
            return l.join('\n');
        }) << panels + int(m.panels.size()) + 1 << "the list ends after 18 of 20 panels: RESULTS begins there";
        // Index panels + 3 is file line panels + 4.
        QTest::newRow("a tenth value on a panel line")
            << setLine(panels + 3, " 1    4    12    13    5    3    12    0   0   4  panelID: 4 ") << panels + 4
            << "panel: the line holds ten values where nine are read";
        QTest::newRow("an angle split by a blank") << Edit([](QStringList l) {
            l[l.indexOf("CASE_NUM   13  ") + 1] = "0 1 2 3 4 5 6 7 8 9 1 0 11 12   ";
            return l.join('\n');
        }) << 19 << "angles of attack: the line holds 14 values where 13 are read";
        QTest::newRow("two values after AIRSPEED") << Edit([](QStringList l) {
            // The blank splits 11.111111 into 11 and .111111.
            l[5] = "AIRSPEED    11 .111111 ";
            return l.join('\n');
        }) << 6 << "AIRSPEED: the line holds two values where one is read";
        QTest::newRow("no angles after CASE_NUM") << Edit([](QStringList l) {
            // Removes the two lines after CASE_NUM, so the reader meets the next keyword where the
            // angles should be.
            const int at = l.indexOf("CASE_NUM   13  ");
            l.removeAt(at + 1);
            l.removeAt(at + 1);
            return l.join('\n');
        }) << 23 << "the list ends before the angles of attack: WINGSPAN begins there";
        // Each value takes a character and a separator: counts the file
        // cannot fill are refused at their keyword, before any list is made.
        QTest::newRow("CASE_NUM beyond the file") << Edit([](QStringList l) {
            l[l.indexOf("CASE_NUM   13  ")] = "CASE_NUM   100000000  ";
            return l.join('\n');
        }) << 18 << "CASE_NUM 100000000: the rest of the file (";
        QTest::newRow("PANELS beyond the file")
            << setLine(panels - 1, "PANELS 100000000   ") << panels << "cannot hold that many panels";
    }
    void refusesAtTheLine()
    {
        QFETCH(Edit, edit);
        QFETCH(int, line);
        QFETCH(QString, reason);
        SolverInput in;
        std::string why;
        QVERIFY(!parse(edit(fileLines(smallWing())), &in, &why));
        const QString said = QString::fromStdString(why);
        QVERIFY2(said.startsWith(QString("line %1: ").arg(line)), qPrintable(said));
        QVERIFY2(said.contains(reason), qPrintable(said));
        QVERIFY(!said.contains('\n'));
    }

    // Which panels of a closed body face the other way, on a sphere of 24
    // panels (six triangles about each pole, two bands of six quadrilaterals
    // between): the fewer of the two ways, on a tie those facing in; none
    // when every panel faces in; a panel on nodes of its own, written at
    // the places of its neighbours' corners, judged against them all the
    // same.
    void findsTurnedPanels_data()
    {
        // Panels 0 to 5 are the northern triangles, 6 to 17 the two bands of quadrilaterals, and
        // 18 to 23 the southern triangles.
        QTest::addColumn<QList<int>>("turn"); // panel indexes from 0
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<bool>("ownNodes");
        const auto range = [](int from, int to) {
            QList<int> l;
            for (int k = from; k <= to; ++k)
                l << k;
            return l;
        };
        QTest::newRow("none") << QList<int>() << QList<int>() << false;
        QTest::newRow("a triangle at the pole") << QList<int>{2} << QList<int>{2} << false;
        QTest::newRow("a quadrilateral") << QList<int>{8} << QList<int>{8} << false;
        QTest::newRow("a band of quadrilaterals") << range(6, 11) << range(6, 11) << false;
        QTest::newRow("two apart") << QList<int>{0, 20} << QList<int>{0, 20} << false;
        QTest::newRow("the northern half") << range(0, 11) << range(0, 11) << false;
        QTest::newRow("the southern half") << range(12, 23) << range(12, 23) << false;
        // 18 panels turned and 6 not: the 6 are the fewer and are the ones reported.
        QTest::newRow("all but the southern triangles: those") << range(0, 17) << range(18, 23) << false;
        QTest::newRow("every panel") << range(0, 23) << QList<int>() << false;
        QTest::newRow("on nodes of its own") << QList<int>{8} << QList<int>{8} << true;
        QTest::newRow("on nodes of its own, not turned") << QList<int>() << QList<int>() << true;
    }
    void findsTurnedPanels()
    {
        QFETCH(QList<int>, turn);
        QFETCH(QList<int>, found);
        QFETCH(bool, ownNodes);
        testmesh::Mesh sphere = testmesh::Sphere(1, 4, 6);
        QCOMPARE(sphere.panels.size(), size_t(24));
        // Panel 8 gets copies of its corner nodes appended. Node numbers count from 1, so each
        // copy's number is the new node count.
        if (ownNodes)
            for (int& node : sphere.panels[8].nodes) {
                sphere.nodes.push_back(sphere.nodes[node - 1]);
                node = int(sphere.nodes.size());
            }
        SolverInput in;
        std::string why;
        QVERIFY2(parse(QString::fromLatin1(testmesh::Input_File(sphere)), &in, &why), why.c_str());
        // Reverses corners 1 to the last while corner 0 stays, so a quad 1-2-3-4 becomes 1-4-3-2
        // and its winding flips. Neighbours are left as read.
        for (int k : turn)
            std::reverse(in.panels[k].nodes + 1, in.panels[k].nodes + in.panels[k].cornerCount());
        const std::vector<int> turned = Turned_Panels(in);
        QCOMPARE(QList<int>(turned.begin(), turned.end()), found);
        // The checks pass exactly when no panel is found turned.
        QCOMPARE(Check_Solver_Input(in, &why), found.isEmpty());
    }

    // The far nodes of a wake may lie anywhere: the solver carries each
    // wake from its trailing edge. A count the file can just fill is read.
    void acceptsWhatItMay()
    {
        const testmesh::Mesh mesh = smallWing();
        QStringList l = fileLines(mesh);
        const int last = kFirstNodeLine + int(mesh.nodes.size()) - 1; // a far wake node
        // The same 1E20 that refuses node 3 is taken here, because node 27 is a far wake node.
        l[last] = " 1E20   6.000000   0.000000      node ID: 27 ";
        SolverInput in;
        std::string why;
        QVERIFY2(parse(l.join('\n'), &in, &why), why.c_str());
        QCOMPARE(in.nodes.back().x, 1e20);

        // Thirteen cases take 2 x 2 x 13 - 1 characters at the least.
        const QString tight = "CASE_NUM 13\n0 1 2 3 4 5 6 7 8 9 0 1 2\n0 0 0 0 0 0 0 0 0 0 0 0 0";
        QVERIFY(tight.size() - tight.indexOf('\n') - 1 == 2 * 2 * 13 - 1);
        // The failure is the missing AIRSPEED, not the count, so a CASE_NUM the rest just fills is
        // accepted.
        QVERIFY(!parse(tight, &in, &why));
        QVERIFY2(QString::fromStdString(why).startsWith("no AIRSPEED"), why.c_str());
    }

    void missingFileIsReported()
    {
        SolverInput in;
        std::string why;
        // Reading from a path that cannot be opened fails with a reason, and parsing is never
        // reached.
        QVERIFY(!Read_Solver_Input("/nonexistent/wings.inp", &in, &why));
        QVERIFY(QString::fromStdString(why).contains("cannot open"));
    }
};

// Builds a main with a QCoreApplication, so no GUI is needed to run the tests.
QTEST_GUILESS_MAIN(TestSolverInput)
#include "tst_solverinput.moc"
