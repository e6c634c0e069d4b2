/*
 * Places the bridle's line trees in both the editors' 2-D drawing and in 3-D. For each node it
 * first collects the leaves below it (line ends on the canopy frame or on the riser frame) with
 * their points and a weight; a walk from the root then puts every free node a line's length from
 * its parent, aimed at the weighted centre of its leaves, and loading follows. The whole plan runs
 * in a fixed order: foreign groups erased, brake relaxation and frame laid out, the riser, the
 * groups, the riser again, then the group loads. Warnings go to an installable callback, or to
 * Qt's log.
 */
#include "lines/linetree.h"

#include "core/notify.h"
#include "core/parastruct.h"
#include "core/skintension.h"
#include "core/transf.h"
#include "lines/loading.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kGroupWarning = QStringLiteral(" Warning: Clear current line-group,inconsistent bridle data ! ");
const QString kRiserWarning = QStringLiteral(" Warning: Clear and rebuild current riser,inconsistent bridle data ! ");

constexpr double kFrameReach = 3.0;   // a leaf lies on a frame cell closer than this
constexpr double kRiserReach = 5.0;   // ... on a riser frame point closer than this
constexpr double kRiserStep2D = 5.0;  // the riser editor draws its lines five times longer
// Leaves visited by one collection at most: a damaged tree whose nodes share
// children over and over must not take the program's time.
constexpr int kVisitBudget = 200000;

// Function-local static: one callback for the whole program, empty until Set_Bridle_Warning
// installs one.
BridleWarning& installedWarning()
{
    static BridleWarning warning;
    return warning;
}

void warn(QPoint at, const QString& text)
{
    // With no callback installed the text goes to Qt's warning log together with the point.
    if (const BridleWarning& w = installedWarning())
        w(at, text);
    else
        qWarning().noquote() << text << "at" << at;
}

// Halves upward, also below zero (the editors' rounding of scene points).
// A step of a wing without a span to speak of lands beyond any scene, or
// nowhere: such a point stays at the scene's far edge (with room for the
// sums and differences the editors take), or at its origin.
int roundHalfUp(double v)
{
    constexpr double kSceneEdge = 1 << 30;
    // Halves go up: 2.5 gives 3, -2.5 gives -2.
    const double r = std::floor(v + 0.5);
    // A NaN survives floor, so it is caught before the clamp; infinities are clamped to the edge.
    if (std::isnan(r))
        return 0;
    return int(std::clamp(r, -kSceneEdge, kSceneEdge));
}

int frameNodeIndex(const QPolygon* points, QPoint pt)
{
    // indexOf gives the first node at that point, so of nodes sharing a point the lowest index
    // decides whether it is a frame node.
    return points ? int(points->indexOf(pt)) : -1;
}

// The lines leaving node `node` (by index): (child node, line) in pair
// order. The tree is the pairs: a placement finds a node's lines by the
// node's index, so that where it puts the nodes in the editors' drawing
// (two nodes may come to lie on one point of it when the lines are short
// against the wing) never changes which line hangs from which node.
QPolygon linesFrom(int node, const QPolygon* pairs, const QPolygon* points)
{
    // The parent is matched by index; children outside the points are left out.
    QPolygon out;
    for (int j = 0; j < pairs->size(); ++j) {
        const QPoint pair = pairs->at(j);
        if (pair.x() == node && pair.y() >= 0 && pair.y() < points->size())
            out.append(QPoint(pair.y(), j));
    }
    return out;
}

// The nodes at a 2-D point, for the entries that name a node by its point.
QList<int> nodesAt(QPoint point, const QPolygon* points)
{
    QList<int> out;
    for (int i = 0; i < points->size(); ++i)
        if (points->at(i) == point)
            out.append(i);
    return out;
}

// Leaf collection below one node, for either kind of frame.
struct LeafCollector {
    // The members are set by aggregate initialisation in this order; `known` is the only one left
    // out of it.
    const ParaStruct* design;
    // The count of frame nodes: nodes with an index below it are leaves, the others are free nodes
    // to descend into.
    int n;
    const QPolygon* points;
    const QPolygon* pairs;
    const BridleFrame* frame = nullptr;
    const FrameRaiser* riserFrame = nullptr;
    LeafSet2D* set2D;
    LeafSet3D* set3D;
    // The nodes of the current descent, so that a cycle in the pairs ends instead of recursing
    // forever.
    QList<int> path;
    // Shared by every level of the recursion: once spent, each remaining loop stops at its next
    // line and the sets stay partial.
    int budget = kVisitBudget;
    // Where the leaves hang (by node index), kept for the other nodes above
    // them while the points stay put; a leaf on no frame cell is looked up,
    // and reported, each time.
    std::vector<std::optional<QVector4D>>* known = nullptr;

    // The leaves below every node at a 2-D point.
    void collectAt(QPoint point)
    {
        for (int node : nodesAt(point, points))
            collect(node);
    }

    void collect(int node)
    {
        // A node already on the path closes a cycle; its leaves are not collected again.
        if (path.contains(node))
            return;
        path.append(node);
        const QPolygon children = linesFrom(node, pairs, points);
        for (const QPoint& cj : children) {
            if (--budget < 0)
                break;
            const int index = cj.x();
            // linesFrom kept only indexes inside the points, so this lookup stays in range.
            const QPoint child = points->at(index);
            if (index < n) {
                int info[3] = {-1, -1, -1};
                set2D->append(child);
                if (frame) {
                    std::optional<QVector4D>* slot =
                        known && index < int(known->size()) ? &(*known)[index] : nullptr;
                    if (slot && *slot) {
                        set3D->append(**slot);
                    } else {
                        const QVector3D pos = get_PointInfo3D(design, child, n, points, *frame, info);
                        const QVector4D leaf = setup_PointInfo3D(design, child, n, points, pos, info);
                        set3D->append(leaf);
                        // Only a leaf found on a frame cell is kept; an unfound one is looked up,
                        // and warned about, again next time.
                        if (slot && info[0] >= 0)
                            *slot = leaf;
                    }
                } else {
                    // Riser leaves are not cached.
                    const QVector3D pos = get_Raiser_PointInfo3D(design, child, n, points, riserFrame, info);
                    set3D->append(setup_Raiser_PointInfo3D(design, child, n, points, pos, info));
                }
            } else {
                // A free node: its leaves go into the same set as the node's own.
                collect(index);
            }
        }
        // The node leaves the path, so a child shared by two branches is collected in each.
        path.removeLast();
    }
};

// The walk that places the free nodes of one tree.
struct NodeWalk {
    // Frame-node count, as in LeafCollector: children below it are canopy or riser ends, which
    // stay put.
    int n;
    // Factors from a line's length to its step in the drawing (t2) and in 3-D (t3).
    double t2, t3;
    QList<LineProp>* lines;
    const QPolygon* pairs;
    QPolygon* points;
    const QList<LeafSet2D>* sets2D;
    const QList<LeafSet3D>* sets3D;
    bool riser;
    QList<int> path;

    // The lines leaving every node at a 2-D point.
    void walkAt(QPoint point, QVector3D pos)
    {
        for (int node : nodesAt(point, points))
            walk(node, point, pos);
    }

    void walk(int node, QPoint nodePoint, QVector3D nodePos)
    {
        if (path.contains(node))
            return;
        path.append(node);
        const QPolygon children = linesFrom(node, pairs, points);
        for (const QPoint& cj : children) {
            const int c = cj.x(), j = cj.y();
            // A pair with no line record is skipped.
            if (j < 0 || j >= lines->size())
                continue;
            LineProp& line = (*lines)[j];
            // Every line gets its parent end, canopy lines included.
            line.p1 = nodePoint;
            line.q1 = nodePos;
            if (c < n)
                continue;   // a canopy end stays where it was fastened
            const double length = line.length;
            const QPoint p2 = riser ? raiser_2dLine(c, nodePoint, kRiserStep2D * t2 * length, sets2D)
                                    : calculate_2dLine(c, nodePoint, t2 * length, sets2D);
            const QVector3D q2 = raiser_3dLine(c, nodePos, t3 * length, sets3D);
            (*points)[c] = p2;
            line.p2 = p2;
            line.q2 = q2;
            // Depth first: a child's whole branch is placed before its next sibling.
            walk(c, p2, q2);
        }
        path.removeLast();
    }
};

template <typename MakeSets>
void allLeafSets(const QPolygon& points, QList<LeafSet2D>* sets2D, QList<LeafSet3D>* sets3D, MakeSets make)
{
    sets2D->clear();
    sets3D->clear();
    sets2D->reserve(points.size());
    sets3D->reserve(points.size());
    // One set per node, in node order, so the set of node c is found at index c by the step
    // functions.
    for (int node = 0; node < points.size(); ++node) {
        LeafSet2D s2;
        LeafSet3D s3;
        make(node, &s2, &s3);
        sets2D->append(s2);
        sets3D->append(s3);
    }
}

bool consistent(const BridleGroup& g)
{
    // Placement indexes lines by pair index and frame nodes by point index; lists that disagree in
    // length are not placed.
    return g.ids.size() == g.points.size() && g.pairs.size() == g.lines.size();
}

} // namespace

BridleWarning Set_Bridle_Warning(BridleWarning warning)
{
    // The previous callback is returned so a caller can put it back.
    BridleWarning previous = installedWarning();
    installedWarning() = std::move(warning);
    return previous;
}

// --- Leaves ------------------------------------------------------------------------

void make_last_child_set(const ParaStruct* design, QPoint node, int n, LeafSet2D* set2D, LeafSet3D* set3D,
                         const QPolygon* points, const QPolygon* pairs, const BridleFrame& frame)
{
    // With a null argument nothing is collected; the sets are appended to and not cleared here.
    if (!design || !set2D || !set3D || !points || !pairs)
        return;
    // No cache is passed, so every leaf is looked up on the frame.
    LeafCollector c{design, n, points, pairs, &frame, nullptr, set2D, set3D, {}};
    c.collectAt(node);
}

void make_raiser_LastChildSet(const ParaStruct* design, QPoint node, int n, LeafSet2D* set2D, LeafSet3D* set3D,
                              const QPolygon* points, const QPolygon* pairs, const FrameRaiser* riserFrame)
{
    if (!design || !set2D || !set3D || !points || !pairs || !riserFrame)
        return;
    LeafCollector c{design, n, points, pairs, nullptr, riserFrame, set2D, set3D, {}};
    c.collectAt(node);
}

void MakeLastChildSet(const ParaStruct* design, QPoint node, int n, LeafSet2D* set2D, LeafSet3D* set3D,
                      const QPolygon* points, const QPolygon* pairs, const BridleFrame& frame)
{
    if (!set2D || !set3D)
        return;
    // The Make* variants empty the sets first; the lower-case ones add to what is there.
    set2D->clear();
    set3D->clear();
    make_last_child_set(design, node, n, set2D, set3D, points, pairs, frame);
}

void MakeRaiserLastChildSet(const ParaStruct* design, QPoint node, int n, LeafSet2D* set2D, LeafSet3D* set3D,
                            const QPolygon* points, const QPolygon* pairs, const FrameRaiser* riserFrame)
{
    if (!set2D || !set3D)
        return;
    set2D->clear();
    set3D->clear();
    make_raiser_LastChildSet(design, node, n, set2D, set3D, points, pairs, riserFrame);
}

QVector3D get_PointInfo3D(const ParaStruct* design, QPoint pt, int n, const QPolygon* points,
                          const BridleFrame& frame, int info[3])
{
    // Reset so the caller sees -1 when no cell is found.
    info[0] = info[1] = info[2] = -1;
    const int index = frameNodeIndex(points, pt);
    // Only frame nodes (index below n) are looked up; any other point returns the origin without a
    // warning.
    if (!design || index < 0 || index >= n)
        return QVector3D(0, 0, 0);
    const int first = std::max(design->firstRib, 0);
    const int last = std::min(design->lastRib, kBridleRibs - 1);
    for (int r = first; r <= last; ++r) {
        for (int s = 0; s < kFrameSlots; ++s) {
            const FrameArr& cell = frame[r][s];
            for (int side = 0; side < 2; ++side) {
                if (side == 1 && r == 0)
                    continue;   // the centre rib has no mirror
                // The first close cell in rib, slot, side order wins; info then holds rib, slot
                // and side.
                if (intDist2(side == 0 ? cell.pos : cell.mirrorPos, pt) < kFrameReach) {
                    info[0] = r;
                    info[1] = s;
                    info[2] = side;
                    return side == 0 ? cell.pos3D : cell.mirrorPos3D;
                }
            }
        }
    }
    warn(pt, kGroupWarning);
    return QVector3D(0, 0, 0);
}

QVector4D setup_PointInfo3D(const ParaStruct* design, QPoint pt, int n, const QPolygon* points, QVector3D pos,
                            const int info[3])
{
    const int index = frameNodeIndex(points, pt);
    if (!design || index < 0 || index >= n) {
        warn(pt, kGroupWarning);
        return QVector4D(0, 0, 0, 1);
    }
    const int rib = info[0], slot = info[1];
    double w = 0.0;   // a leaf on no frame cell pulls no node towards the origin
    // The last rib takes the values of the rib before it.
    const int r = std::min(rib, design->lastRib - 1);
    if (rib >= 0 && r >= design->firstRib && r <= design->lastRib && r >= 0 && r < kRibSlots) {
        if (slot == kBrakeSlot) {
            // Brake ends weigh less the more their rib relaxes: relaxFactors 0 gives k = 1 and
            // weight 100, 0.01 gives k = 2 and weight 50; k not above 0 gives 0.
            const double k = 100 * design->relaxFactors[r] + 1;
            w = k > 0 ? 100 / k : 0.0;
        } else if (slot >= 0 && slot < kLaidOutSlots) {
            // Weights are relative to rib 1 at 100: a rib with rib 1's chord and cell width and a
            // row weight of 100 weighs 1; a zero unit leaves the weight 0.
            const double unit = design->chord[1] * design->cellWidth[1] * 100;
            if (unit != 0)
                w = design->cellWidth[r] * design->chord[r] * design->lineWeights[slot] / unit;
        }
    }
    return QVector4D(pos, float(w));
}

QVector3D get_Raiser_PointInfo3D(const ParaStruct* design, QPoint pt, int n, const QPolygon* points,
                                 const FrameRaiser* riserFrame, int info[3])
{
    info[0] = info[1] = info[2] = -1;
    const int index = frameNodeIndex(points, pt);
    if (!design || !riserFrame || index < 0 || index >= n)
        return QVector3D(0, 0, 0);
    // Only the first lineGroupCount riser frame points are searched; info[0] becomes the frame
    // index, info[1] and info[2] stay -1.
    const int count = std::min(design->lineGroupCount, kRiserFrames);
    for (int j = 0; j < count; ++j) {
        if (intDist2(riserFrame[j].pos, pt) < kRiserReach) {
            info[0] = j;
            return riserFrame[j].pos3D;
        }
    }
    warn(pt, kGroupWarning);
    return QVector3D(0, 0, 0);
}

QVector4D setup_Raiser_PointInfo3D(const ParaStruct* design, QPoint pt, int n, const QPolygon* points,
                                   QVector3D pos, const int info[3])
{
    const int index = frameNodeIndex(points, pt);
    if (!design || index < 0 || index >= n) {
        warn(pt, kRiserWarning);
        return QVector4D(0, 0, 0, 1);
    }
    const int j = info[0];
    // A share that is no part of the weight (a damaged file) weighs nothing
    // rather than turning every position below into no number.
    const bool share = j >= 0 && j < 4 && Group_Share_Valid(design->lineGroupShares[j]);
    // The share is a percentage of the total weight: share 25 of 90 kg weighs 22.5.
    const double w = share && std::isfinite(design->totalWeight) ? design->lineGroupShares[j] * design->totalWeight / 100
                           : 0.0;
    return QVector4D(pos, float(w));
}

// --- Centres and steps -----------------------------------------------------------

QPointF Center2d(const LeafSet2D& set)
{
    if (set.isEmpty())
        return QPointF(0, 0);
    double x = 0, y = 0;
    for (const QPoint& p : set) {
        x += p.x();
        y += p.y();
    }
    // Plain mean, rounded half up: leaves (0,0) and (3,1) give (1.5, 0.5), drawn at (2,1).
    return QPointF(roundHalfUp(x / set.size()), roundHalfUp(y / set.size()));
}

QVector3D Center3d(const LeafSet3D& set)
{
    if (set.isEmpty())
        return QVector3D(0, 0, 0);
    double W = 0, x = 0, y = 0, z = 0;
    for (const QVector4D& p : set) {
        // Negative weights count as zero.
        const double w = std::max(0.0, double(p.w()));
        W += w;
        x += w * p.x();
        y += w * p.y();
        z += w * p.z();
    }
    if (W == 0)
        return set.last().toVector3D();
    return QVector3D(float(x / W), float(y / W), float(z / W));
}

QPointF nextT2d(double t, QPoint P, QPointF Q)
{
    double dx = Q.x() - P.x(), dy = Q.y() - P.y();
    const double L = std::sqrt(dx * dx + dy * dy);
    // When P and Q coincide the direction stays zero and the result is the start point.
    if (L > 0) {
        dx /= L;
        dy /= L;
    }
    // t ≥ 0 steps from P toward Q: P = (0,0), Q = (3,4), t = 10 gives (6,8); a negative t starts
    // from Q and steps back toward P.
    const QPointF from = t >= 0 ? QPointF(P) : Q;
    return from + QPointF(t * dx, t * dy);
}

QVector3D nextT3d(double t, QVector3D P, QVector3D Q)
{
    const QVector3D d = Q - P;
    const double L = norma3(d.x(), d.y(), d.z());
    float ux = d.x(), uy = d.y(), uz = d.z();
    if (L > 0) {
        ux = float(d.x() / L);
        uy = float(d.y() / L);
        uz = float(d.z() / L);
    }
    // Same rule as nextT2d, in 3-D and in floats.
    const QVector3D from = t >= 0 ? P : Q;
    return QVector3D(from.x() + float(t * ux), from.y() + float(t * uy), from.z() + float(t * uz));
}

QPoint calculate_2dLine(int c, QPoint parent, double t, const QList<LeafSet2D>* sets2D)
{
    // A node without a leaf set aims at the drawing's origin.
    const QPointF centre = sets2D && c >= 0 && c < sets2D->size() ? Center2d(sets2D->at(c)) : QPointF(0, 0);
    const QPointF p = nextT2d(t, parent, centre);
    return QPoint(roundHalfUp(p.x()), roundHalfUp(p.y()));
}

QPoint raiser_2dLine(int c, QPoint parent, double t, const QList<LeafSet2D>* sets2D)
{
    return calculate_2dLine(c, parent, t, sets2D);
}

QVector3D raiser_3dLine(int c, QVector3D parentPos, double t, const QList<LeafSet3D>* sets3D)
{
    const QVector3D centre = sets3D && c >= 0 && c < sets3D->size() ? Center3d(sets3D->at(c)) : QVector3D(0, 0, 0);
    return nextT3d(t, parentPos, centre);
}

// --- Walks -------------------------------------------------------------------------

namespace {
void walkTree(bool riser, QPoint node, QVector3D nodePos, int n, double t2, double t3, QList<LineProp>* lines,
              const QPolygon* pairs, QPolygon* points, const QList<LeafSet2D>* sets2D,
              const QList<LeafSet3D>* sets3D)
{
    if (!lines || !pairs || !points)
        return;
    NodeWalk w{n, t2, t3, lines, pairs, points, sets2D, sets3D, riser, {}};
    // walkAt walks every node lying at `node`'s point.
    w.walkAt(node, nodePos);
}

// The walk from the root node itself: the nodes that come to lie on the
// root's point in the drawing are not the root.
void walkFromRoot(bool riser, int root, QVector3D rootPos, int n, double t2, double t3, BridleGroup* g,
                  const QList<LeafSet2D>* sets2D, const QList<LeafSet3D>* sets3D)
{
    NodeWalk w{n, t2, t3, &g->lines, &g->pairs, &g->points, sets2D, sets3D, riser, {}};
    // Walks the root by index, so nodes only sharing its point are not taken for it; `g` must not
    // be null.
    w.walk(root, g->points.at(root), rootPos);
}
} // namespace

void WalkOverRoot(QPoint node, QVector3D nodePos, int n, double t2, double t3, QList<LineProp>* lines,
                  const QPolygon* pairs, QPolygon* points, const QList<LeafSet2D>* sets2D,
                  const QList<LeafSet3D>* sets3D)
{
    walkTree(false, node, nodePos, n, t2, t3, lines, pairs, points, sets2D, sets3D);
}

void Walk_Cross_Raiser(QPoint node, QVector3D nodePos, int n, double t2, double t3, QList<LineProp>* lines,
                       const QPolygon* pairs, QPolygon* points, const QList<LeafSet2D>* sets2D,
                       const QList<LeafSet3D>* sets3D)
{
    walkTree(true, node, nodePos, n, t2, t3, lines, pairs, points, sets2D, sets3D);
}

// --- Riser tops and roots -------------------------------------------------------

void Raiser_Center3d(ParaStruct* design, int slot)
{
    if (!design || slot < 1 || slot > 4)
        return;
    // Slots 1..4 map to riserTops 0..3; the top is the weighted centre of the leaves stored for
    // that slot.
    design->riserTops[slot - 1] = Center3d(design->riserHashes[slot]);
}

namespace {
int riserLineOf(int k, const BridleGroup& riser)
{
    // A count outside 0..kLineEntries counts as no lines.
    auto stored = [](int count) { return count >= 0 && count <= kLineEntries ? count : 0; };
    const int count = std::min(stored(riser.lineCount), stored(riser.pairCount));
    for (int j = 0; j < count; ++j)
        if (riser.pairArray[j].y() + 1 == k)
            return j;
    return -1;
}
} // namespace

QVector3D RaiserGrupLineRoot(int k, const BridleGroup& riser)
{
    const int j = riserLineOf(k, riser);
    // q1 is the line's parent end, as the walk sets it.
    return j < 0 ? QVector3D(0, 0, 0) : riser.lineArray[j].q1;
}

double RaiserGrupLineLoad(int k, const BridleGroup& riser)
{
    const int j = riserLineOf(k, riser);
    return j < 0 ? 0.0 : riser.lineArray[j].load;
}

QVector3D Carabiner_Point(const ParaStruct* d)
{
    // Each coordinate is taken through ToScreen: x from legaX, y half the carabiner distance, z
    // the hang height.
    return QVector3D(float(d->ToScreen(d->legaX)), float(d->ToScreen(0.5 * d->carabinerDistance)),
                     float(d->ToScreen(d->hangHeight)));
}

// --- Placing whole trees ---------------------------------------------------------

TreePlacement Place_Line_Group(ParaStruct* d, int slot, BridleGroup* g, const BridleFrame& frame)
{
    TreePlacement result;
    // A tree needs at least two lines to be placed; result.placed stays false otherwise.
    if (!d || !g || g->lines.size() < 2 || g->points.isEmpty())
        return result;
    const QPoint root = find_root_index(g->pairs);
    if (root.x() < 0 || root.x() >= g->points.size())
        return result;
    // The count of canopy frame nodes; these lead the group's points.
    const int n = f_start_id(d);
    QList<LeafSet2D> sets2D;
    QList<LeafSet3D> sets3D;
    // Every node collects the leaves below it: each leaf is placed on the
    // frame once for all of them.
    std::vector<std::optional<QVector4D>> known(std::max(n, 0));
    allLeafSets(g->points, &sets2D, &sets3D, [&](int node, LeafSet2D* s2, LeafSet3D* s3) {
        LeafCollector c{d, n, &g->points, &g->pairs, &frame, nullptr, s2, s3, {}};
        c.known = &known;
        c.collect(node);
    });

    // L1..L4 hang from their riser line and carry its load; any other slot hangs from the
    // carabiner point and is not loaded here.
    const bool loaded = slot >= 1 && slot <= 4;
    QVector3D rootPos = Carabiner_Point(d);
    double load = 0.0;
    if (loaded) {
        rootPos = RaiserGrupLineRoot(slot, d->bridle.riserGroup);
        load = RaiserGrupLineLoad(slot, d->bridle.riserGroup);
    }
    walkFromRoot(false, root.x(), rootPos, n, 0.5 * d->scrlength_100(), d->ToScreen(d->hangHeight), g, &sets2D,
                 &sets3D);
    result.placed = true;
    if (loaded) {
        // Loading starts from the root's first line.
        result.unsplitNodes = Loading_Walk(root.y(), load, &g->lines, &g->pairs, &g->points, 1);
        // The leaves below the root: those collected for it above.
        d->riserHashes[slot] = sets3D.at(root.x());
        Raiser_Center3d(d, slot);
    }
    return result;
}

TreePlacement Place_Riser(const ParaStruct* d, BridleGroup* riser, const FrameRaiser* riserFrame)
{
    TreePlacement result;
    if (!d || !riser || !riserFrame || riser->lines.size() < 2 || riser->points.isEmpty())
        return result;
    // The riser's frame nodes are one per line group.
    const int n = d->lineGroupCount;
    const QPoint root = Riser_Root_Index(riser->pairs, n);
    if (root.x() < 0 || root.x() >= riser->points.size())
        return result;
    QList<LeafSet2D> sets2D;
    QList<LeafSet3D> sets3D;
    allLeafSets(riser->points, &sets2D, &sets3D, [&](int node, LeafSet2D* s2, LeafSet3D* s3) {
        LeafCollector c{d, n, &riser->points, &riser->pairs, nullptr, riserFrame, s2, s3, {}};
        c.collect(node);
    });
    walkFromRoot(true, root.x(), Carabiner_Point(d), n, 0.5 * d->scrlength_100(), d->ToScreen(d->hangHeight), riser,
                 &sets2D, &sets3D);
    result.placed = true;
    // The riser carries half the total weight, one half wing.
    result.unsplitNodes = Loading_Walk(root.y(), 0.5 * d->totalWeight, &riser->lines, &riser->pairs,
                                       &riser->points, 2);
    return result;
}

bool Group_Fits_Frame(const ParaStruct* d, const BridleGroup& g)
{
    const int n = d ? f_start_id(d) : 0;
    if (n <= 0 || g.points.size() < n)
        return false;
    const int first = std::max(d->firstRib, 0);
    const int last = std::min(d->lastRib, kBridleRibs - 1);
    int i = 0;
    for (int s = 0; s < kLaidOutSlots; ++s) {
        for (int r = first; r <= last; ++r) {
            for (int side = 0; side < (r == 0 ? 1 : 2); ++side) {
                // The leading nodes must be the frame points in order: slot by slot, rib by rib,
                // the mirror after each rib but the centre one; ribs 0..2 give 5 nodes per slot.
                if (i >= n || g.points.at(i) != Frame_Point_2D(d, r, s, side == 1))
                    return false;
                ++i;
            }
        }
    }
    // Exactly n frame nodes, no fewer.
    return i == n;
}

namespace {

bool hasLines(const BridleGroup& g)
{
    return g.lineCount > 0 && g.lineCount <= kLineEntries;
}

bool cellOnWing(const ParaStruct* d, const origRLS& a)
{
    const int first = std::max(d->firstRib, 0);
    const int last = std::min(d->lastRib, kBridleRibs - 1);
    // A mirrored end on rib 0 is off the wing: the centre rib has no mirror.
    return a.rib >= first && a.rib <= last && a.row >= 0 && a.row < kLaidOutSlots
           && (a.side == 0 || (a.side == 1 && a.rib != 0));
}

QString groupName(int slot)
{
    if (slot == kBrakeGroupSlot)
        return GrupLineLetter(7);
    if (slot >= 1 && slot <= 4)
        return GrupLineLetter(slot + 1);
    return QStringLiteral("(unnamed, slot %1)").arg(slot);
}

void tellErased(const ParaStruct* d, const QList<int>& erased)
{
    if (erased.isEmpty())
        return;
    QStringList names;
    for (int slot : erased)
        names << groupName(slot);
    // One message names every erased group, in singular or plural.
    const bool one = names.size() == 1;
    Notify_User(QStringLiteral("The line %1 %2 drawn for a wing of another number of cells: %3 lines name cells"
                               " this wing of %4 cells does not have, or end off its attachment points.\n\n"
                               "%5 erased; draw %6 again in the bridle manager.")
                    .arg(one ? QStringLiteral("group ") + names.first()
                             : QStringLiteral("groups ") + names.join(QStringLiteral(", ")))
                    .arg(one ? QStringLiteral("was") : QStringLiteral("were"))
                    .arg(one ? QStringLiteral("its") : QStringLiteral("their"))
                    .arg(d->cells)
                    .arg(one ? QStringLiteral("It was") : QStringLiteral("They were"))
                    .arg(one ? QStringLiteral("it") : QStringLiteral("them")));
}

// The riser, every line group and the riser again placed, loaded and stored.
// A group without lines is made its frame nodes when `initEmpty`, otherwise
// left alone. A group drawn for another wing goes first, and the user is
// told: its node indexes name other points, its ends other ribs.
int placeLinePlan(ParaStruct* d, bool initEmpty)
{
    // Foreign groups go first: their node indexes and ends would name other points and ribs.
    tellErased(d, Erase_Foreign_Line_Groups(d));
    Calculate_RelaxLengths(d);
    // The frame is laid out before any leaf is looked up on it.
    Layout_Frame(d, d->bridle.frame);

    auto placeRiser = [d] {
        BridleGroup& riser = d->bridle.riserGroup;
        Rebuild_Group_Lists(&riser);
        if (!consistent(riser))
            return 0;
        const TreePlacement p = Place_Riser(d, &riser, d->bridle.riserFrames);
        Store_Group_Lists(&riser);
        return p.unsplitNodes;
    };

    // The riser comes first so each group can hang from its riser line and take its load.
    placeRiser();
    int unsplit = 0;
    for (int slot = 1; slot <= kBrakeGroupSlot; ++slot) {
        BridleGroup& g = d->bridle.groups[slot];
        // Without `initEmpty`, a group without lines is left as stored.
        if (!initEmpty && !hasLines(g))
            continue;
        Rebuild_Group_Lists(&g);
        if (!consistent(g)) {
            warn(QPoint(0, 0), kGroupWarning);
            continue;
        }
        if (g.lines.isEmpty()) {
            // A lineless group becomes its frame nodes.
            Init_Line_Group(d, d->bridle.frame, &g);
        } else {
            // Canopy ends are put back on the current frame before the walk.
            Reattach_Canopy_Ends(&g, d->bridle.frame);
            unsplit += Place_Line_Group(d, slot, &g, d->bridle.frame).unsplitNodes;
        }
        // The lists go back into the stores in every placed case.
        Store_Group_Lists(&g);
    }
    // Placed again after the groups rewrote riserHashes and riserTops; only this pass's unsplit
    // count is added.
    unsplit += placeRiser();
    SetUpLineGrupLoadings(d);
    return unsplit;
}

} // namespace

bool Group_On_Wing(const ParaStruct* d, const BridleGroup& g)
{
    if (!Group_Fits_Frame(d, g))
        return false;
    for (const origRLS& a : g.attachments)
        if (a.attached && !cellOnWing(d, a))
            return false;
    return true;
}

QList<int> Erase_Foreign_Line_Groups(ParaStruct* d)
{
    QList<int> erased;
    if (!d)
        return erased;
    // Every slot is checked, slot 0 included; the erased slots are returned in slot order.
    for (int slot = 0; slot < kLineGroupSlots; ++slot) {
        BridleGroup& g = d->bridle.groups[slot];
        if (!hasLines(g))
            continue;
        Rebuild_Group_Lists(&g);
        // A group that still fits the frame and ends only on existing cells stays.
        if (Group_On_Wing(d, g))
            continue;
        Erase_Line_Group(&g);
        erased << slot;
    }
    return erased;
}

int Recalculate_Line_Plan(ParaStruct* d)
{
    if (!d)
        return 0;
    // Lineless groups are made their frame nodes.
    return placeLinePlan(d, true);
}

void Place_Line_Plan(ParaStruct* d)
{
    if (!d)
        return;
    bool any = hasLines(d->bridle.riserGroup);
    for (const BridleGroup& g : d->bridle.groups)
        any = any || hasLines(g);
    // A design without lines keeps its line plan exactly as stored.
    if (!any)
        return;
    // Lineless groups are left alone here.
    placeLinePlan(d, false);
}
