// The line plan an edit leaves is the one the design makes. Designs of 3,
// 34 and 120 cells (the default design built for each count, its lines
// drawn as in the bridle manager) take a span and a hang height at the
// edges of their ranges and are recomputed as General data OK recomputes
// them; saved, opened again as Open opens (its recompute included) and
// saved again, they write the same bytes. And every line group hangs from
// its riser: its first line starts where the riser's branch of that group
// ends, the riser starts at the hanging point below the wing, and each
// line of the trees is as long as its length makes it. The oracle of the
// places is the trees' own structure (which line ends at which node, by
// index), not the placement's lookup of nodes by their points.

#include <QTest>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

#include "core/designedit.h"
#include "core/designinputs.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "lines/lineplan.h"
#include "lines/linetree.h"
#include "shell/model/installhooks.h"
#include "tests/common/projectfields.h"
#include "tests/common/scripteduser.h"
#include "tools/template/defaultdesign.h"

namespace {

BridleGroup listsOf(const BridleGroup& stored)
{
    BridleGroup g = stored;
    Rebuild_Group_Lists(&g);
    return g;
}

double metres(const ParaStruct& d, QVector3D a, QVector3D b)
{
    return d.R_X(double((b - a).length()));
}

// The index of the line ending at node `child`, or -1.
int lineTo(const BridleGroup& g, int child)
{
    for (int j = 0; j < g.pairs.size(); ++j)
        if (g.pairs[j].y() == child)
            return j;
    return -1;
}

// Why the lines of the design do not hang as their trees say; empty when
// they do. Lengths and places to a millionth of the hang height.
QString misplaced(const ParaStruct& d)
{
    const double tolerance = 1e-5 * d.hangHeight + 1e-6;
    const BridleGroup riser = listsOf(d.bridle.riserGroup);
    const int frameNodes = d.lineGroupCount;
    // The riser: from the hanging point, each free line its length long,
    // each line starting where the line to its parent node ends.
    for (int j = 0; j < riser.lines.size(); ++j) {
        const LineProp& l = riser.lines[j];
        const int parent = riser.pairs[j].x();
        const int above = lineTo(riser, parent);
        const QVector3D start = above < 0 ? Carabiner_Point(&d) : riser.lines[above].q2;
        if (metres(d, l.q1, start) > tolerance)
            return QString("riser line %1 starts %2 m away from %3").arg(j).arg(metres(d, l.q1, start))
                .arg(above < 0 ? QString("the hanging point") : QString("the end of riser line %1").arg(above));
        if (riser.pairs[j].y() >= frameNodes
            && std::fabs(metres(d, l.q1, l.q2) - l.length * d.hangHeight) > tolerance)
            return QString("riser line %1 is %2 m long, its length makes %3 m")
                .arg(j).arg(metres(d, l.q1, l.q2)).arg(l.length * d.hangHeight);
    }
    const int n = f_start_id(&d);
    for (int slot = 1; slot <= kBrakeGroupSlot; ++slot) {
        const BridleGroup g = listsOf(d.bridle.groups[slot]);
        if (g.lines.isEmpty())
            continue;
        const QPoint root = find_root_index(g.pairs);
        if (root.y() < 0)
            return QString("group %1 has no root").arg(slot);
        // The group's top: the end of the riser branch that holds the
        // group's riser top (the brakes hang from the hanging point).
        QVector3D top = Carabiner_Point(&d);
        if (slot <= 4) {
            const int virtualLine = lineTo(riser, slot - 1);
            if (virtualLine < 0)
                return QString("the riser holds no top of group %1").arg(slot);
            const int branch = lineTo(riser, riser.pairs[virtualLine].x());
            if (branch < 0)
                return QString("the riser top of group %1 hangs from nothing").arg(slot);
            top = riser.lines[branch].q2;
        }
        for (int j = 0; j < g.lines.size(); ++j) {
            const LineProp& l = g.lines[j];
            const int parent = g.pairs[j].x();
            const int above = parent == root.x() ? -1 : lineTo(g, parent);
            const QVector3D start = above < 0 ? top : g.lines[above].q2;
            if (metres(d, l.q1, start) > tolerance)
                return QString("group %1 line %2 starts %3 m away from %4")
                    .arg(slot).arg(j).arg(metres(d, l.q1, start))
                    .arg(above < 0 ? QString("its riser") : QString("the end of line %1").arg(above));
            if (g.pairs[j].y() >= n && std::fabs(metres(d, l.q1, l.q2) - l.length * d.hangHeight) > tolerance)
                return QString("group %1 line %2 is %3 m long, its length makes %4 m")
                    .arg(slot).arg(j).arg(metres(d, l.q1, l.q2)).arg(l.length * d.hangHeight);
        }
    }
    return QString();
}

} // namespace

class TestLinePlanReopen : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<ParaStruct>> built;
    std::unique_ptr<ParaStruct> design;
    std::unique_ptr<ParaStruct> read;

    // Opened as Open opens it: read, airfoils repaired, recomputed.
    QString reopen(const QByteArray& bytes)
    {
        const QString path = dir.filePath("plan.prg");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return "not written";
        file.close();
        myOpenFile files;
        if (!files.ReadParaStream(path, read.get(), myOpenFile::Report::Silently))
            return "not opened: " + files.lastError();
        read->Repair_Airfoils();
        Apply_Edit(read.get(), DesignEdit::Wing);
        return QString();
    }

private slots:
    void initTestCase()
    {
        Install_Recompute_Hooks();
        QVERIFY(dir.isValid());
        // The notices of the recompute (none expected) are answered here.
        user.answerQuestions(true);
        for (int cells : {3, 34, 120}) {
            built[cells] = Build_Default_Design(cells);
            QVERIFY(built[cells]);
            QVERIFY2(built[cells]->bridle.groups[1].lineCount >= 2, qPrintable(QString::number(built[cells]->bridle.groups[1].lineCount)));
            QVERIFY2(misplaced(*built[cells]).isEmpty(), qPrintable(misplaced(*built[cells])));
        }
        design = std::make_unique<ParaStruct>();
        read = std::make_unique<ParaStruct>();
    }

    void editSaveReopenSave_data()
    {
        using namespace designinput;
        QTest::addColumn<int>("cells");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("hang");
        for (int cells : {3, 34, 120})
            for (double span : {kSpan.range.lo, 11.6, kSpan.range.hi})
                for (double hang : {kHangHeight.range.lo, 0.45, kHangHeight.range.hi})
                    QTest::addRow("%d cells, span %g m, hang height %g m", cells, span, hang)
                        << cells << span << hang;
        // Where the line steps are short against the wing.
        QTest::addRow("34 cells, span 11.6 m, hang height 0.3 m") << 34 << 11.6 << 0.3;
        QTest::addRow("34 cells, span 50 m, hang height 0.5 m") << 34 << 50.0 << 0.5;
        QTest::addRow("34 cells, span 50 m, hang height 1 m") << 34 << 50.0 << 1.0;
    }
    void editSaveReopenSave()
    {
        QFETCH(int, cells);
        QFETCH(double, span);
        QFETCH(double, hang);
        *design = *built.at(cells);
        design->span = span;
        design->hangHeight = hang;
        Apply_Edit(design.get(), DesignEdit::Wing);
        const QString off = misplaced(*design);
        QVERIFY2(off.isEmpty(), qPrintable(off));

        const QByteArray saved = Project_File_Bytes(*design);
        QVERIFY(!saved.isEmpty());
        const QString problem = reopen(saved);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QByteArray again = Project_File_Bytes(*read);
        if (again != saved) {
            // The file is its own name: the values it holds that differ.
            const QString path = dir.filePath("plan.prg");
            auto first = std::make_unique<ParaStruct>();
            QVERIFY(myOpenFile().ReadParaStream(path, first.get(), myOpenFile::Report::Silently));
            const QStringList differ = projectfields::differences(*first, *read, 12);
            QFAIL(qPrintable("saved again after Open, the project differs:\n" + differ.join('\n')));
        }
    }
};

QTEST_MAIN(TestLinePlanReopen)
#include "tst_lineplanreopen.moc"
