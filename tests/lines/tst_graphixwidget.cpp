// The line-group editor worked as a user works it: selecting a group,
// adding lines through the menu and a press, the rules a press must meet,
// the placement of a small tree (against the geometry worked out here),
// removing lines (a removed line takes its branch, and a line left holding
// nothing goes with it), dragging nodes and line ends, zooming, the context
// menu's entries, the property dialogs, copy and paste into another group
// and into the brakes, an inconsistent stored group, and Cancel of the
// bridle manager's edit session after all of it.

#include <QTest>
#include <QBuffer>
#include <QSet>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QToolTip>
#include <QVector3D>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/transf.h"
#include "lines/bridlelists.h"
#include "lines/loading.h"
#include "lines/ui/bridleview.h"
#include "lines/ui/graphixwidget.h"
#include "geom/sheet.h"
#include "patterns/drawing3d.h"
#include "patterns/patternsheet.h"
#include "widgets/editsession.h"
#include "tests/common/dxfcheck.h"
#include "tests/common/printtopdf.h"
#include "tests/lines/editorfixture.h"

using namespace linesfixture;
using namespace editorfixture;

namespace {

enum Entry { AddLine = 0, RemoveUp = 1, RemoveDown = 2, SetLength = 3, SingleDiam = 5, ChildDiam = 6,
             FirstLevelDiam = 7, PointInfo = 8, AllDiam = 10 };

constexpr int kL1 = 2, kL2 = 3, kBrakes = 7;   // lineSelection values

// The editor on the live design, shown at the scene's size.
struct Editor {
    std::unique_ptr<GraphixWidget> w = std::make_unique<GraphixWidget>();
    ParaStruct* live;

    explicit Editor(const ParaStruct& design) : live(makeLive(design))
    {
        w->resize(1024, 768);
        w->show();
        // The cases read the scene at its own size and place.
        w->setView(TreeView());
    }
    void select(int selection)
    {
        w->setLineSelection(selection);
        w->Select_OneGrupLine();
        // A first group is fitted into the view: the cases read the scene
        // at its own size and place.
        w->setView(TreeView());
    }
    const BridleGroup& group() const { return w->workingGroup(); }
    QPoint node(int i) const { return group().points.at(i); }
    QPoint cell(int rib, int slot, int side = 0) const
    {
        return side == 0 ? w->frame()[rib][slot].pos : w->frame()[rib][slot].mirrorPos;
    }
    // Menu entry 0 over `from`, then a press at `to`: the line from `from` up to `to`.
    void addLine(QPoint from, QPoint to)
    {
        const MenuSeen seen = menuAt(*w, from, AddLine);
        QVERIFY(seen.opened);
        click(w.get(), w->widgetPoint(to));
    }
    MenuSeen menu(QPoint scene, int choose = -1) { return menuAt(*w, scene, choose); }
    const BridleGroup& stored(int slot) const { return live->bridle.groups[slot]; }
};

// The wing of 12 m span and 7 m hang height: a line of 0.1 hangs 116.67
// plan units below its parent.
std::unique_ptr<ParaStruct> wing12()
{
    auto d = fixture::makeWing(34, false);
    d->span = 12.0;
    d->hangHeight = 7.0;
    Refresh_Calculations(d.get());
    Refresh_Calculations(d.get());
    d->Reset_Dyn_LineInd();
    for (int k = 0; k < 8; ++k)
        d->lineWeights[k] = 10 * (k + 1);
    Layout_Frame(d.get(), d->bridle.frame);
    return d;
}

// The weight of an attachment on row A..G as the placement takes it: the
// cell's area share times the row weight.
double rowWeight(const ParaStruct* d, int rib, int slot)
{
    const int r = std::min(rib, d->lastRib - 1);
    return d->cellWidth[r] * d->chord[r] * d->lineWeights[slot] / (d->chord[1] * d->cellWidth[1] * 100);
}

// Two ends on row A (ribs 2 and 4) below free node X, X below root R.
struct ThreeLines {
    int x = -1, r = -1;
    explicit ThreeLines(Editor& e)
    {
        const int n = e.w->frameNodeCount();
        e.addLine(e.cell(2, 0), QPoint(400, 450));
        x = n;
        e.addLine(e.cell(4, 0), e.node(x));
        e.addLine(e.node(x), QPoint(400, 600));
        r = n + 1;
    }
};

BridleGroup listsOf(const BridleGroup& stored)
{
    BridleGroup g = stored;
    Rebuild_Group_Lists(&g);
    return g;
}

// The frame points of the tree editor's scene: rib r of ribs first..last at
// x = 512 +- (r - first) x 614.4 / (last - first), row s at
// y = 76.8 + (s + 1) x 153.6 / 9, each cut to whole points.
QSet<QPoint> framePoints(const ParaStruct* d)
{
    QSet<QPoint> points;
    for (int r = d->firstRib; r <= d->lastRib; ++r) {
        const double dx = (r - d->firstRib) * 614.4 / (d->lastRib - d->firstRib);
        for (int s = 0; s < 8; ++s) {
            const int y = int(76.8 + (s + 1) * 153.6 / 9);
            points << QPoint(int(512 + dx), y) << QPoint(int(512 - dx), y);
        }
    }
    return points;
}

// Why a bridle line of "Wl9_3D.dxf", written from `d` and read with ezdxf,
// ends in mid-air: an end that is neither an end of another line of the
// drawing (bridle or riser) nor an attachment point of the canopy (either
// half); empty when none does.
QString loseEnds(ParaStruct* d)
{
    QTemporaryDir out;
    PatternSheet sheet;
    sheet.design = d;
    if (Write_Sheet(Drawing3D_Sheet(sheet), out.path(), QStringLiteral("Wl9_3D.dxf")) != 0)
        return "Wl9_3D.dxf was not written";
    const QJsonObject dxf = ReadDxfWithEzdxf(QDir(out.path()).filePath("Wl9_3D.dxf"));
    if (!dxf.value("ok").toBool())
        return dxf.value("error").toString();
    struct End {
        QVector3D at;
        int line;
    };
    QList<End> ends;
    QList<bool> bridle;
    for (const QJsonValue& v : dxf.value("lines").toArray()) {
        const QJsonArray l = v.toArray();
        const QString layer = l.at(0).toString();
        if (layer != "Bridle" && layer != "Risers")
            continue;
        const int line = int(bridle.size());
        bridle << (layer == "Bridle");
        ends << End{QVector3D(l.at(2).toDouble(), l.at(3).toDouble(), l.at(4).toDouble()), line}
             << End{QVector3D(l.at(5).toDouble(), l.at(6).toDouble(), l.at(7).toDouble()), line};
    }
    if (!bridle.contains(true))
        return "no bridle line drawn";
    const float scale = float(d->dxfScale);
    const float near = 1e-3f * scale * float(d->ToScreen(1.0));   // a millimetre
    QList<QVector3D> canopy;
    for (int r = d->firstRib; r <= d->lastRib; ++r)
        for (int s = 0; s < 8; ++s) {
            const QVector3D p = Row_Attachment_Point(d, s == 7 ? 9 : s + 2, r) * scale;
            canopy << p << QVector3D(p.x(), -p.y(), p.z());
        }
    for (const End& e : std::as_const(ends)) {
        if (!bridle[e.line])
            continue;
        bool held = false;
        for (const End& other : std::as_const(ends))
            held = held || (other.line != e.line && (other.at - e.at).length() < near);
        for (const QVector3D& p : std::as_const(canopy))
            held = held || (p - e.at).length() < near;
        if (!held)
            return QString("a bridle line ends in mid-air at (%1, %2, %3)")
                .arg(e.at.x()).arg(e.at.y()).arg(e.at.z());
    }
    return QString();
}

bool sameStores(const BridleGroup& a, const BridleGroup& b)
{
    if (a.idCount != b.idCount || a.pointCount != b.pointCount || a.pairCount != b.pairCount
        || a.lineCount != b.lineCount || a.attachmentCount != b.attachmentCount)
        return false;
    for (int i = 0; i < a.lineCount; ++i) {
        const LineProp &x = a.lineArray[i], &y = b.lineArray[i];
        if (x.p1 != y.p1 || x.p2 != y.p2 || !qFuzzyCompare(x.q1, y.q1) || !qFuzzyCompare(x.q2, y.q2)
            || x.length != y.length || x.diameter != y.diameter || std::fabs(x.load - y.load) > 1e-9)
            return false;
        const origRLS &s = a.attachArray[i], &t = b.attachArray[i];
        if (s.attached != t.attached || s.rib != t.rib || s.row != t.row || s.side != t.side || s.node != t.node)
            return false;
        if (a.pairArray[i] != b.pairArray[i])
            return false;
    }
    for (int i = 0; i < a.pointCount; ++i)
        if (a.pointArray[i] != b.pointArray[i] || a.idArray[i] != b.idArray[i])
            return false;
    return true;
}

} // namespace

class TestGraphixWidget : public QObject
{
    Q_OBJECT

private slots:
    // L1 of a design without lines: its frame nodes only; one line added
    // from a frame node through the menu and a press below the frame.
    void emptyGroupAndFirstLine()
    {
        auto d = wing(34);
        Editor e(*d);
        QCOMPARE(e.w->headerText(), QStringLiteral("Current line group is not selected yet ***"));
        e.select(kL1);
        QCOMPARE(e.w->currentSlot(), 1);
        QCOMPARE(e.w->headerText(), QStringLiteral("Current line group: 1"));
        QCOMPARE(e.group().points.size(), 280);
        QCOMPARE(e.group().ids.size(), 280);
        QCOMPARE(e.group().lines.size(), 0);
        QCOMPARE(e.stored(1).pointCount, 0);   // stored only by the next store

        const QPoint cell = e.cell(5, 0);
        e.addLine(cell, QPoint(600, 500));
        QVERIFY(!e.w->joinPending());
        const BridleGroup& g = e.stored(1);
        QCOMPARE(g.idCount, 281);
        QCOMPARE(g.pointCount, 281);
        QCOMPARE(g.pairCount, 1);
        QCOMPARE(g.lineCount, 1);
        QCOMPARE(g.attachmentCount, 1);
        const int child = Frame_Node_Index(e.live, 5, 0, 0);
        QCOMPARE(g.idArray[280], 280);
        QCOMPARE(g.pointArray[280], QPoint(600, 500));
        QCOMPARE(g.pairArray[0], QPoint(280, child));
        const origRLS& a = g.attachArray[0];
        QVERIFY(a.attached);
        QCOMPARE(a.rib, 5);
        QCOMPARE(a.row, 0);
        QCOMPARE(a.side, 0);
        QCOMPARE(a.node, child);
        const LineProp& l = g.lineArray[0];
        QCOMPARE(l.q2, e.live->bridle.frame[5][0].pos3D);
        QCOMPARE(l.p2, cell);
        QCOMPARE(l.length, 0.1);
        QCOMPARE(l.diameter, 0.0005);
    }

    // A press inside the frame, or within 7 / zoom of the start node, ends
    // the join without a line; a frame node that has its line starts none.
    void pressRules_data()
    {
        QTest::addColumn<int>("turns");      // zoom 1.25^turns
        QTest::addColumn<QPoint>("offset");  // widget pixels from the start node's widget point
        QTest::addColumn<bool>("inFrame");
        QTest::addColumn<bool>("made");
        QTest::newRow("inside the frame") << 0 << QPoint(0, 0) << true << false;
        QTest::newRow("6 px from the start") << 0 << QPoint(0, 6) << false << false;
        QTest::newRow("8 px from the start") << 0 << QPoint(0, 8) << false << true;
        // Zoom 2.44: 7 px are 2.87 units; 5 px give 2 units, 9 px 4.
        QTest::newRow("zoom 2.44, 5 px") << 4 << QPoint(5, 0) << false << false;
        QTest::newRow("zoom 2.44, 9 px") << 4 << QPoint(9, 0) << false << true;
    }
    void pressRules()
    {
        QFETCH(int, turns);
        QFETCH(QPoint, offset);
        QFETCH(bool, inFrame);
        QFETCH(bool, made);
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        e.addLine(e.cell(3, 0), QPoint(500, 400));
        const int x = e.w->frameNodeCount();
        e.w->setView(TreeView{e.w->view().pan, std::pow(1.25, turns)});
        const qsizetype lines = e.group().lines.size();
        const QPoint start = inFrame ? e.cell(6, 1) : e.node(x);
        const MenuSeen seen = e.menu(start, AddLine);
        QVERIFY(seen.enabled[AddLine]);
        QVERIFY(e.w->joinPending());
        click(e.w.get(), inFrame ? e.w->widgetPoint(e.cell(7, 2)) : e.w->widgetPoint(start) + offset);
        QVERIFY(!e.w->joinPending());
        QCOMPARE(e.group().lines.size(), lines + (made ? 1 : 0));
        QCOMPARE(e.stored(1).lineCount, int(e.group().lines.size()));

        // The frame node of the first line already has its line to the root.
        e.menu(e.cell(3, 0), AddLine);
        QVERIFY(!e.w->joinPending());
    }

    // Three lines: the free node hangs 116.67 units (0.1 x 7 m) from the
    // root, aimed at the weighted centre of its two attachments; the angle
    // between them is the one the 3-D points give.
    void threeLineTree()
    {
        auto d = wing12();
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        QCOMPARE(e.w->rootNode(), t.r);
        const BridleGroup& g = e.group();
        QCOMPARE(g.lines.size(), 3);
        const LineProp& top = g.lines[2];
        QCOMPARE(g.pairs[2], QPoint(t.r, t.x));
        QVERIFY2(std::fabs((top.q2 - top.q1).length() - 116.67) < 0.01, qPrintable(QString::number((top.q2 - top.q1).length())));
        const QVector3D a = e.live->bridle.frame[2][0].pos3D, b = e.live->bridle.frame[4][0].pos3D;
        const double wa = rowWeight(e.live, 2, 0), wb = rowWeight(e.live, 4, 0);
        QVERIFY(wa != wb);
        const QVector3D centre = (float(wa) * a + float(wb) * b) / float(wa + wb);
        QVERIFY(((top.q2 - top.q1).normalized() - (centre - top.q1).normalized()).length() < 1e-5);
        // The lower lines start where the top line ends; the design has them.
        QCOMPARE(g.lines[0].q1, top.q2);
        QCOMPARE(g.lines[1].q1, top.q2);
        QCOMPARE(e.stored(1).lineArray[2].q2, top.q2);
        QCOMPARE(e.stored(1).lineCount, 3);
        // The group's riser top follows its attachments.
        QVERIFY(((e.live->riserTops[0] - centre).length()) < 1e-3);
    }

    // Upgoing: the lines to the node's children; downgoing: the line to its
    // parent. A line left holding nothing goes too (after "upgoing" the
    // node's own line), down to a node that still holds a line. Nodes stay;
    // later lines move down.
    void removeLines()
    {
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        const int c = Frame_Node_Index(e.live, 8, 0, 1);
        e.addLine(e.cell(8, 0, 1), QPoint(700, 450));
        const int y = t.r + 1;
        e.addLine(e.node(y), e.node(t.r));
        const int a = Frame_Node_Index(e.live, 2, 0, 0), b = Frame_Node_Index(e.live, 4, 0, 0);
        QCOMPARE(e.group().pairs, QPolygon({QPoint(t.x, a), QPoint(t.x, b), QPoint(t.r, t.x), QPoint(y, c),
                                             QPoint(t.r, y)}));
        const qsizetype nodes = e.group().points.size();
        ScriptedUser user;

        // A cancelled question removes nothing.
        e.menu(e.node(t.x), RemoveUp);
        QCOMPARE(e.group().lines.size(), 5);
        user.answerQuestions(true);
        e.menu(e.node(t.x), RemoveUp);
        QCOMPARE(user.all("question"), QStringLiteral(" removing  remove node branches: ?\n removing  remove node branches: ?"));
        QCOMPARE(e.group().pairs, QPolygon({QPoint(y, c), QPoint(t.r, y)}));
        QCOMPARE(e.group().attachments[0].node, c);
        QCOMPARE(e.group().points.size(), nodes);
        QCOMPARE(e.stored(1).lineCount, 2);

        // y holds a second end: taking one leaves its line to the root.
        const int f = Frame_Node_Index(e.live, 10, 0, 1);
        e.addLine(e.cell(10, 0, 1), e.node(y));
        e.menu(e.cell(8, 0, 1), RemoveDown);   // a frame node: its line to the parent
        QCOMPARE(e.group().pairs, QPolygon({QPoint(t.r, y), QPoint(y, f)}));
        e.menu(e.cell(10, 0, 1), RemoveDown);  // y's last end: y's line goes with it
        QVERIFY(e.group().pairs.isEmpty());
        QVERIFY(e.group().lines.isEmpty());
        QVERIFY(e.group().attachments.isEmpty());
        QCOMPARE(e.group().points.size(), nodes);
        QCOMPARE(e.stored(1).pairCount, 0);
        QCOMPARE(e.stored(1).pointCount, int(nodes));
    }

    // A removed line takes everything that hangs from it, and a line left
    // holding nothing goes too. On the shipped L1, at a middle node (a free
    // node with a free node above it) and at the node that holds the canopy
    // ends of ribs 1 and 3 (the bucket of "1-Remove upgoing lines bucket"):
    // "downgoing" removes the node's line to its parent and the branch
    // above it; "upgoing" removes the branch, and with it the node's own
    // line, which would end in mid-air. Either way one tree is left, every
    // line of it reached from the root and holding the canopy; its loads
    // still pass the riser line's load on, node by node; and the totals, the
    // table (on screen and printed) and "Wl9_3D.dxf" (read with ezdxf) hold
    // exactly those lines, none of them ending in mid-air.
    void removingTakesTheBranch_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("bucket");
        QTest::newRow("middle node, downgoing") << int(RemoveDown) << false;
        QTest::newRow("middle node, upgoing") << int(RemoveUp) << false;
        QTest::newRow("ribs 1 and 3, downgoing") << int(RemoveDown) << true;
        QTest::newRow("ribs 1 and 3, upgoing") << int(RemoveUp) << true;
    }
    void removingTakesTheBranch()
    {
        QFETCH(int, entry);
        QFETCH(bool, bucket);
        auto d = defaultDesign(34);
        QVERIFY(d);
        Editor e(*d);
        e.select(kL1);
        const int n = e.w->frameNodeCount();
        const BridleGroup before = e.group();
        // The lines above each node, by index.
        auto above = [](const BridleGroup& g, int node) {
            QList<int> lines, open{node};
            while (!open.isEmpty()) {
                const int at = open.takeLast();
                for (int i = 0; i < g.pairs.size(); ++i)
                    if (g.pairs[i].x() == at && !lines.contains(i)) {
                        lines << i;
                        open << g.pairs[i].y();
                    }
            }
            return lines;
        };
        int k = -1;
        if (bucket) {
            // The node whose lines go up to rows A of ribs 1 and 3, and nowhere else.
            const int a1 = Frame_Node_Index(e.live, 1, 0, 0), a3 = Frame_Node_Index(e.live, 3, 0, 0);
            for (int node = n; node < before.points.size() && k < 0; ++node) {
                QList<int> ends;
                for (int i : above(before, node))
                    ends << before.pairs[i].y();
                std::sort(ends.begin(), ends.end());
                if (ends == QList<int>({a1, a3}))
                    k = node;
            }
        } else {
            // A middle node: a free node with a line down and a free node above.
            for (int i = 0; i < before.pairs.size() && k < 0; ++i) {
                const int c = before.pairs[i].y();
                if (c < n)
                    continue;
                for (const QPoint& pair : before.pairs)
                    if (pair.x() == c && pair.y() >= n)
                        k = c;
            }
        }
        QVERIFY(k >= 0);
        const qsizetype branch = above(before, k).size();
        QVERIFY(branch >= 2);

        ScriptedUser user;
        user.answerQuestions(true);
        e.menu(e.node(k), entry);
        const BridleGroup& g = e.group();
        // The branch and the node's line down; the node below still holds
        // another branch.
        QCOMPARE(g.lines.size(), before.lines.size() - branch - 1);
        QCOMPARE(g.points.size(), before.points.size());
        // One root, and every line reached from it.
        QSet<int> roots;
        for (const QPoint& pair : g.pairs) {
            bool child = false;
            for (const QPoint& other : g.pairs)
                child = child || other.y() == pair.x();
            if (!child)
                roots << pair.x();
        }
        QCOMPARE(roots.size(), 1);
        const int root = *roots.begin();
        QCOMPARE(above(g, root).size(), g.lines.size());

        // Every line ends on the canopy or at a node that holds a line.
        const BridleGroup stored = listsOf(e.stored(1));
        for (int i = 0; i < stored.pairs.size(); ++i) {
            const int child = stored.pairs[i].y();
            bool holds = child < n;
            for (const QPoint& pair : stored.pairs)
                holds = holds || pair.x() == child;
            QVERIFY2(holds, qPrintable(QString("line %1 ends at node %2, which holds nothing").arg(i).arg(child)));
        }
        // The loads: at every node the tensions of the lines above it add up
        // to the load of the line below, and those leaving the root to the
        // load of the group's riser line.
        auto tension = [&stored](int i) {
            const LineProp& l = stored.lines[i];
            return float(l.load) * (l.q2 - l.q1).normalized();
        };
        const double riserLoad = RaiserGrupLineLoad(1, e.live->bridle.riserGroup);
        QVERIFY(riserLoad > 1.0);
        for (int node = n; node < stored.points.size(); ++node) {
            QVector3D up;
            bool holds = false;
            for (int i = 0; i < stored.pairs.size(); ++i)
                if (stored.pairs[i].x() == node) {
                    up += tension(i);
                    holds = true;
                }
            if (!holds)
                continue;
            double down = riserLoad;
            for (int i = 0; i < stored.pairs.size(); ++i)
                if (stored.pairs[i].y() == node)
                    down = stored.lines[i].load;
            QVERIFY2(std::fabs(up.length() - down) < 1e-4 * riserLoad,
                     qPrintable(QString("node %1: %2 kg above, %3 kg below").arg(node).arg(up.length()).arg(down)));
        }
        for (const LineProp& l : stored.lines)
            QVERIFY(l.load > 0.0);

        // The file, and the totals of its lines.
        auto read = std::make_unique<ParaStruct>();
        QBuffer file;
        file.setData(projectBytes(*e.live));
        file.open(QIODevice::ReadOnly);
        QVERIFY(Read_Project(&file, read.get()));
        QCOMPARE(read->bridle.groups[1].lineCount, int(g.lines.size()));
        double length = 0;
        for (int slot = 0; slot < kLineGroupSlots; ++slot)
            for (const LineProp& l : listsOf(read->bridle.groups[slot]).lines)
                length += e.live->R_X(double((l.q2 - l.q1).length()));
        QVERIFY(std::fabs(Line_Totals(e.live).length - 2 * length) < 1e-9 * length);

        // The table: a label per line, and every line ends on the frame or
        // where another line starts.
        BridleView view;
        view.resize(1024, 768);
        view.setLineSelection(kL1);
        view.getLineGrupData();
        QCOMPARE(view.labels().size(), g.lines.size());
        const BridleTable& table = view.table();
        const QSet<QPoint> frame = framePoints(e.live);
        for (const GraphRec& rec : table.graph) {
            bool held = frame.contains(table.nodes[rec.end]);
            for (const GraphRec& other : table.graph)
                held = held || other.start == rec.end;
            QVERIFY2(held, qPrintable(Bridle_Table_Label(rec, false) + " ends in mid-air"));
        }

        // The 3-D drawing: no bridle line ends in mid-air.
        const QString drawing = loseEnds(e.live);
        QVERIFY2(drawing.isEmpty(), qPrintable(drawing));

        // The printed table holds the labels.
        if (!QFileInfo::exists(kPdfToText))
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("l1.pdf");
        printToPdf(user, pdf);
        view.printPage();
        QString text = pdfText(pdf);
        text.remove(QRegularExpression(R"(\s)"));
        for (QString label : view.labels())
            QVERIFY2(text.contains(label.remove(' ')), qPrintable(label));
    }

    // A free node dragged down by 768 pixels shortens its line by one hang
    // height, never below 0.005; dragged up never beyond 1.0. A node without
    // a line to its parent moves and changes no length.
    void dragNode()
    {
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        QPoint p = e.w->widgetPoint(e.node(t.x));
        press(e.w.get(), p);
        moveTo(e.w.get(), p + QPoint(0, 768), Qt::LeftButton);
        QCOMPARE(e.group().lines[2].length, 0.005);
        moveTo(e.w.get(), p + QPoint(0, 768 - 2 * 768), Qt::LeftButton);
        QCOMPARE(e.group().lines[2].length, 1.0);
        moveTo(e.w.get(), p + QPoint(0, 768 - 2 * 768 + 192), Qt::LeftButton);
        QCOMPARE(e.group().lines[2].length, 0.75);
        release(e.w.get(), p);
        QCOMPARE(e.stored(1).lineArray[2].length, 0.75);

        // The root has no line to a parent: it follows the pointer, no length changes.
        QList<double> lengths;
        for (const LineProp& l : e.group().lines)
            lengths << l.length;
        const QPoint loose = e.w->widgetPoint(QPoint(900, 700));
        e.addLine(e.cell(9, 0), QPoint(900, 700));
        lengths << 0.1;
        const int z = int(e.group().points.size()) - 1;
        press(e.w.get(), loose);
        moveTo(e.w.get(), loose + QPoint(10, 20), Qt::LeftButton);
        QCOMPARE(e.node(z), QPoint(910, 720));
        for (int i = 0; i < lengths.size(); ++i)
            QCOMPARE(e.group().lines[i].length, lengths[i]);
        release(e.w.get(), loose);
    }

    // A line end pressed in the frame and released on another cell moves
    // there with its attachment; released where no frame node is, it stays.
    void dragLineEnd()
    {
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        const int target = Frame_Node_Index(e.live, 6, 1, 0);
        press(e.w.get(), e.w->widgetPoint(e.cell(2, 0)));
        moveTo(e.w.get(), e.w->widgetPoint(e.cell(6, 1)), Qt::LeftButton);
        QCOMPARE(QToolTip::text(), QStringLiteral("..target point hovered..!"));
        release(e.w.get(), e.w->widgetPoint(e.cell(6, 1)));
        QCOMPARE(e.group().pairs[0].y(), target);
        const origRLS& a = e.group().attachments[0];
        QVERIFY(a.attached);
        QCOMPARE(a.rib, 6);
        QCOMPARE(a.row, 1);
        QCOMPARE(a.side, 0);
        QCOMPARE(a.node, target);
        QCOMPARE(e.group().lines[0].q2, e.live->bridle.frame[6][1].pos3D);
        QCOMPARE(e.stored(1).attachArray[0].rib, 6);

        // Between two cells there is no frame node: nothing moves.
        const QByteArray before = projectBytes(*e.live);
        const QPoint between = (e.cell(6, 1) + e.cell(7, 1)) / 2;
        press(e.w.get(), e.w->widgetPoint(e.cell(6, 1)));
        moveTo(e.w.get(), e.w->widgetPoint(between), Qt::LeftButton);
        release(e.w.get(), e.w->widgetPoint(between));
        QCOMPARE(e.group().pairs[0].y(), target);
        QCOMPARE(projectBytes(*e.live), before);
    }

    void zoomAndPan()
    {
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        wheel(e.w.get(), 120);
        QVERIFY(std::fabs(e.w->view().zoom - std::cbrt(2.0)) < 1e-12);
        wheel(e.w.get(), 120 * 1000);
        QCOMPARE(e.w->view().zoom, 20.0);
        wheel(e.w.get(), -120 * 1000);
        QCOMPARE(e.w->view().zoom, 0.05);
        wheel(e.w.get(), 360 * 4);   // 2^4 x 0.05 = 0.8
        QVERIFY(std::fabs(e.w->view().zoom - 0.8) < 1e-12);
        // the pan stays in whole pixels, as the hit tests take it
        const QPointF pan = e.w->view().pan;
        QCOMPARE(pan, QPointF(std::round(pan.x()), std::round(pan.y())));
        press(e.w.get(), QPoint(100, 100), Qt::MiddleButton);
        moveTo(e.w.get(), QPoint(130, 80), Qt::MiddleButton);
        release(e.w.get(), QPoint(130, 80), Qt::MiddleButton);
        QCOMPARE(e.w->view().pan, pan + QPointF(30, -20));
        // The hit tests follow: the menu over a cell's new place finds its node.
        QVERIFY(e.menu(e.cell(4, 2)).enabled[AddLine]);
    }

    // Which entries the menu offers where, with the exact texts.
    void contextMenu_data()
    {
        QTest::addColumn<int>("where");   // 0 free node, 1 handle, 2 frame node, 3 empty
        QTest::addColumn<QList<bool>>("enabled");
        const bool T = true, F = false;
        QTest::newRow("free node") << 0 << QList<bool>{T, T, T, F, F, F, F, F, T, F, T};
        QTest::newRow("line handle") << 1 << QList<bool>{F, F, F, T, F, T, T, T, T, F, T};
        QTest::newRow("frame node") << 2 << QList<bool>{T, T, T, F, F, F, F, F, T, F, T};
        QTest::newRow("nothing") << 3 << QList<bool>{F, F, F, F, F, F, F, F, T, F, T};
    }
    void contextMenu()
    {
        QFETCH(int, where);
        QFETCH(QList<bool>, enabled);
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        const QPoint handle((e.node(t.x) + e.node(t.r)) / 2);
        const QPoint points[] = {e.node(t.x), handle, e.cell(11, 3), QPoint(100, 700)};
        const MenuSeen seen = e.menu(points[where]);
        QCOMPARE(seen.texts, QStringList({" 0-Add new line ? ", " 1-Remove upgoing lines bucket ? ",
                                          " 2-Remove downgoing line ? ", " 3-set rope length", " 4________________",
                                          " 5-set single parent rope diam.", " 6-set all child rope's diam.",
                                          " 7-set all 1_st level rope's diam.", " 8-set show point info",
                                          " 9--------------------", " 10-set all rope diam."}));
        QCOMPARE(seen.enabled, enabled);
        // A pending join makes the next menu request only end it.
        if (where == 0) {
            e.menu(e.node(t.r), AddLine);
            QVERIFY(e.w->joinPending());
            QVERIFY(!e.menu(e.node(t.r)).opened);
            QVERIFY(!e.w->joinPending());
        }
    }

    // The frame cell's information: on the menu entry, and whenever the
    // menu looks for the node under the pointer.
    void pointInfo()
    {
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        e.menu(e.cell(7, 4, 1), PointInfo);
        QCOMPARE(QToolTip::text(), QStringLiteral(" rib: 7 line: E   side: <--side \t\n node is active=false"));
        e.menu(e.cell(3, 0));
        QCOMPARE(QToolTip::text(), QStringLiteral(" rib: 3 line: A   side: side--> \t\n node is active=false"));
    }

    // The line dialogs: the lines each changes; Cancel and a diameter of 0
    // change nothing in the design.
    void lineDialogs_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("answer");   // < 0: Cancel
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QString>("title");
        // Lines: 0 (X, a), 1 (X, b), 2 (R, X), 3 (Y, c), 4 (R, Y); menu on line 0's handle.
        QTest::newRow("length") << int(SetLength) << 2.1 << QList<int>{0} << "change length";
        QTest::newRow("length 0") << int(SetLength) << 0.0 << QList<int>{0} << "change length";
        QTest::newRow("length cancelled") << int(SetLength) << -1.0 << QList<int>{} << "change length";
        QTest::newRow("single") << int(SingleDiam) << 1.5 << QList<int>{0} << "set rope diameter";
        QTest::newRow("single cancelled") << int(SingleDiam) << -1.0 << QList<int>{} << "set rope diameter";
        QTest::newRow("single 0 refused") << int(SingleDiam) << 0.0 << QList<int>{} << "set rope diameter";
        QTest::newRow("siblings") << int(ChildDiam) << 1.2 << QList<int>{0, 1} << "set rope diameter";
        QTest::newRow("siblings cancelled") << int(ChildDiam) << -1.0 << QList<int>{} << "set rope diameter";
        QTest::newRow("first level") << int(FirstLevelDiam) << 0.9 << QList<int>{0, 1, 3} << "set diameter";
        QTest::newRow("first level cancelled") << int(FirstLevelDiam) << -1.0 << QList<int>{} << "set diameter";
        QTest::newRow("all") << int(AllDiam) << 2.5 << QList<int>{0, 1, 2, 3, 4}
                             << "set default diameter for selected group line bridle?";
        QTest::newRow("all 0 refused") << int(AllDiam) << 0.0 << QList<int>{}
                                       << "set default diameter for selected group line bridle?";
    }
    void lineDialogs()
    {
        QFETCH(int, entry);
        QFETCH(double, answer);
        QFETCH(QList<int>, changed);
        QFETCH(QString, title);
        auto d = wing(34);
        Editor e(*d);
        e.select(kL1);
        ThreeLines t(e);
        e.addLine(e.cell(8, 0, 1), QPoint(700, 450));
        e.addLine(e.node(t.r + 1), e.node(t.r));
        const QList<LineProp> before = e.group().lines;
        const QByteArray bytes = projectBytes(*e.live);
        ScriptedUser user;
        double shown = -1;
        if (answer >= 0)
            user.onNumber = [answer, &shown](const QString&, const QString&, double value) {
                shown = value;
                return std::optional<double>(answer);
            };
        const QPoint handle((e.node(t.x) + e.group().points[e.group().pairs[0].y()]) / 2);
        const MenuSeen seen = e.menu(handle, entry);
        QVERIFY(seen.enabled[entry]);
        QCOMPARE(user.count("number"), 1);
        const auto number = std::find_if(user.asked.cbegin(), user.asked.cend(),
                                         [](const AskedEntry& a) { return a.kind == "number"; });
        QCOMPARE(number->title, title);
        if (entry == SingleDiam && answer >= 0)
            QCOMPARE(shown, 0.5);   // the line's own diameter in mm
        else if (entry != SetLength && answer >= 0)
            QCOMPARE(shown, 0.0);
        if (changed.isEmpty()) {
            QCOMPARE(projectBytes(*e.live), bytes);
            QCOMPARE(user.count("warning"), answer == 0 ? 1 : 0);
            return;
        }
        for (int i = 0; i < before.size(); ++i) {
            const LineProp& now = e.stored(1).lineArray[i];
            if (!changed.contains(i)) {
                QCOMPARE(now.diameter, before[i].diameter);
                QCOMPARE(now.length, before[i].length);
            } else if (entry == SetLength) {
                QVERIFY(std::fabs(e.live->R_X(e.live->ToScreen(e.live->hangHeight) * now.length)
                                  - std::max(answer, 0.001)) < 1e-12);
            } else {
                QCOMPARE(now.diameter, answer / 1000);
            }
        }
    }

    // L1 of the shipped design pasted into L2 and into the brakes: its ends
    // move one row down, or onto the brake row; pasted back into L1 it is
    // the group it was, with the same geometry and loads.
    void copyAndPaste_data()
    {
        QTest::addColumn<int>("into");
        QTest::addColumn<int>("row");
        QTest::newRow("L2") << kL2 << 1;
        QTest::newRow("brakes") << kBrakes << kBrakeSlot;
    }
    void copyAndPaste()
    {
        QFETCH(int, into);
        QFETCH(int, row);
        auto d = defaultDesign(34);
        QVERIFY(d);
        Editor e(*d);
        const BridleGroup source = d->bridle.groups[1];
        e.select(kL1);
        e.w->Copy_LineGrup();
        e.select(into);
        e.w->Paste_LineGrup();
        const int slot = get_curr_bridle_grup(into);
        BridleGroup pasted = e.stored(slot);
        Rebuild_Group_Lists(&pasted);
        QCOMPARE(pasted.lines.size(), source.lineCount);
        int ends = 0;
        for (int i = 0; i < pasted.lines.size(); ++i) {
            const LineProp& l = pasted.lines[i];
            QCOMPARE(l.length, source.lineArray[i].length);
            QCOMPARE(l.diameter, source.lineArray[i].diameter);
            const origRLS& a = pasted.attachments[i];
            if (!a.attached)
                continue;
            ++ends;
            QCOMPARE(a.rib, source.attachArray[i].rib);
            QCOMPARE(a.row, row);
            QCOMPARE(a.node, Frame_Node_Index(e.live, a.rib, row, a.side));
            QCOMPARE(pasted.pairs[i].y(), a.node);
            QCOMPARE(l.q2, a.side == 0 ? e.live->bridle.frame[a.rib][row].pos3D : e.live->bridle.frame[a.rib][row].mirrorPos3D);
        }
        QVERIFY(ends >= 8);
        // Placed from its new root: L2's riser line with its load, the brakes
        // from the carabiner without load.
        const QPoint root = find_root_index(pasted.pairs);
        if (slot == kBrakeGroupSlot) {
            QCOMPARE(pasted.lines[root.y()].q1, Carabiner_Point(e.live));
            for (const LineProp& l : pasted.lines)
                QCOMPARE(l.load, 0.0);
        } else {
            QCOMPARE(pasted.lines[root.y()].q1, RaiserGrupLineRoot(slot, e.live->bridle.riserGroup));
            QVERIFY(pasted.lines[root.y()].load > 0);
        }
        // The placement is settled: placing the stored group again moves nothing.
        BridleGroup again = pasted;
        Place_Line_Group(e.live, slot, &again, e.live->bridle.frame);
        for (int i = 0; i < again.lines.size(); ++i) {
            QVERIFY(qFuzzyCompare(again.lines[i].q2, pasted.lines[i].q2));
            QCOMPARE(again.lines[i].load, pasted.lines[i].load);
        }

        // Back into L1: the same group, geometry and loads.
        e.w->Copy_LineGrup();
        e.select(kL1);
        e.w->Paste_LineGrup();
        QVERIFY(sameStores(e.stored(1), source));
        // Nothing to paste before a copy, and a paste without a group does nothing.
        GraphixWidget fresh;
        fresh.Paste_LineGrup();
        QCOMPARE(fresh.currentSlot(), -1);
    }

    // A stored group whose lists disagree: the question; Cancel leaves the
    // design as it was and nothing stores over it; OK rebuilds the group
    // from its frame nodes.
    void inconsistentGroup()
    {
        auto d = defaultDesign(34);
        QVERIFY(d);
        d->bridle.groups[2].idCount -= 1;
        Editor e(*d);
        const QByteArray before = projectBytes(*e.live);
        ScriptedUser user;
        e.select(kL2);
        QCOMPARE(user.all("question"), QStringLiteral(" BIP BIP unexpected error - ropes will be cleared for current line-group  create them again !"));
        QCOMPARE(e.w->currentSlot(), -1);
        QVERIFY(e.group().points.isEmpty());
        e.w->Update_CurrentGrupLine();
        e.w->AttachToRiser_2D3D();
        e.w->Copy_LineGrup();
        click(e.w.get(), QPoint(500, 500));
        QCOMPARE(projectBytes(*e.live), before);

        user.answerQuestions(true);
        e.select(kL2);
        QCOMPARE(user.count("question"), 2);
        QCOMPARE(e.w->currentSlot(), 2);
        QCOMPARE(e.group().points.size(), 280);
        QCOMPARE(e.group().lines.size(), 0);
        QCOMPARE(e.stored(2).pointCount, 280);
        QCOMPARE(e.stored(2).idCount, 280);
        QCOMPARE(e.stored(2).lineCount, 0);
        QVERIFY(sameStores(e.stored(1), d->bridle.groups[1]));
    }

    // Driven before it was ever shown: a selection loads the line plan
    // first, so the design's group is what it edits and stores.
    void selectedBeforeShown()
    {
        auto d = defaultDesign(34);
        QVERIFY(d);
        ParaStruct* live = makeLive(*d);
        const QByteArray before = projectBytes(*live);
        GraphixWidget g;
        g.setLineSelection(kL1);
        g.Select_OneGrupLine();
        QCOMPARE(g.workingGroup().lines.size(), d->bridle.groups[1].lineCount);
        live->linesOutdated = d->linesOutdated;
        g.Update_CurrentGrupLine();
        QCOMPARE(projectBytes(*live), before);
    }

    // The bridle manager's Cancel after every kind of edit: the design is
    // byte for byte what it was when the session began, and the editor
    // shows the group as it was at the next activation.
    void cancelRestoresTheDesign()
    {
        auto d = defaultDesign(34);
        QVERIFY(d);
        ParaStruct* live = makeLive(*d);
        const QByteArray before = projectBytes(*live);
        QWidget host;
        EditSession session(&host, live);
        session.begin();
        Editor e(*d);
        ScriptedUser user;
        user.answerQuestions(true);
        user.onNumber = [](const QString&, const QString&, double) { return std::optional<double>(3.0); };
        e.select(kL1);
        const int free = e.w->frameNodeCount() + 2;
        const QPoint p = e.w->widgetPoint(e.node(free));
        press(e.w.get(), p);
        moveTo(e.w.get(), p + QPoint(0, 40), Qt::LeftButton);
        release(e.w.get(), p + QPoint(0, 40));
        e.menu(e.node(free), RemoveUp);
        e.menu(e.cell(2, 1), AddLine);
        click(e.w.get(), e.w->widgetPoint(QPoint(450, 500)));
        e.menu(e.cell(5, 1), FirstLevelDiam);
        e.w->Copy_LineGrup();
        e.select(kBrakes);
        e.w->Paste_LineGrup();
        e.w->Clear_LineGrup();
        QVERIFY(projectBytes(*live) != before);
        session.revert();
        QCOMPARE(projectBytes(*live), before);
        e.w->activate_graphix_widget();
        e.select(kL1);
        BridleGroup original = d->bridle.groups[1];
        Rebuild_Group_Lists(&original);
        QCOMPARE(e.group().pairs, original.pairs);
        QCOMPARE(e.group().points, original.points);
    }

    // The drawing of the shipped design's L1: black ground, the red rows A
    // to D, white nodes on the cells, the tree with its red handles, the
    // root in blue; nothing but the header without a group.
    void drawing()
    {
        auto d = defaultDesign(34);
        QVERIFY(d);
        Editor e(*d);
        QImage image = e.w->grab().toImage();
        QCOMPARE(image.pixelColor(500, 400), QColor(Qt::black));
        QCOMPARE(image.pixelColor(e.cell(5, 0) + QPoint(6, 0)), QColor(Qt::black));   // no frame yet
        e.select(kL1);
        image = e.w->grab().toImage();
        const QPoint a = (e.cell(5, 0) + e.cell(6, 0)) / 2;
        QCOMPARE(image.pixelColor(a), QColor(Qt::red));                            // row A
        QCOMPARE(image.pixelColor(e.cell(5, 6)), QColor(Qt::white));               // a cell's dot
        const QPoint root = e.node(e.w->rootNode());
        QCOMPARE(image.pixelColor(root + QPoint(4, 0)), QColor(Qt::blue));
        const QList<MidPnt> handles = Midpoint_Handles(e.group().pairs, e.group().points);
        QVERIFY(!handles.isEmpty());
        int red = 0;
        for (const MidPnt& h : handles)
            red += image.pixelColor(h.point) == QColor(Qt::red);
        QVERIFY(red > handles.size() / 2);
    }
};

QTEST_MAIN(TestGraphixWidget)
#include "tst_graphixwidget.moc"
