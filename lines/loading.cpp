/*
 * Spreads a load from a tree's top line down to every line and sums line length and frontal area.
 * Loading_Walk builds a LoadWalk, whose spread recurses through the pairs. At each node it gathers
 * the lines whose parent index is that node and asks Calc_Loading for their tensions. It then
 * recurses into each of those lines in mode 2, which stores the tension as that line's load.
 * SetUpLineGrupLoadings folds the four shares into the active group count. Line_Totals reads the
 * group slots' stored lines, not the tree.
 */
#include "lines/loading.h"

#include "core/designinputs.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "lines/linenodes.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Below this |cos| between a line and the load it shares the split would
// give a line the load times 1 / |cos|: a line at right angles takes none.
constexpr double kSplitLimit = 1e-6;

QVector3D direction(const LineProp& line)
{
    return (line.q2 - line.q1).normalized();
}

struct LoadWalk {
    QList<LineProp>* lines;
    const QPolygon* pairs;
    const QPolygon* points;
    QList<int> path;   // the nodes being split, to stop at a cycle
    // Counts nodes where Calc_Loading left at least one line without a share.
    int unsplit = 0;

    void spread(int j, double F, int mode)
    {
        if (j < 0) {
            qDebug() << " lpIndex < 0 ";
            return;
        }
        if (j >= lines->size() || j >= pairs->size())
            return;
        LineProp& line = (*lines)[j];
        if (mode == 2)
            line.load = F;
        // The node is the line's child (mode 2) or parent (mode 1) by index:
        // the tree is the pairs, whatever points the drawing gives its nodes.
        const int node = mode == 2 ? pairs->at(j).y() : pairs->at(j).x();
        const QVector3D u = direction(line);
        std::vector<QVector3D> d;
        std::vector<int> index;
        for (int k = 0; k < pairs->size(); ++k) {
            const QPoint pair = pairs->at(k);
            // Lines are matched by pair index, so a pair with no matching LineProp is skipped.
            if (pair.x() == node && k < lines->size()) {
                d.push_back(direction(lines->at(k)));
                index.push_back(k);
            }
        }
        // A node with no leaving line ends the branch, with its load already stored. A node
        // already on the current path also returns, so a cyclic pairs list cannot recurse forever.
        if (index.empty() || path.contains(node))
            return;
        std::vector<double> T(d.size(), 0.0);
        if (Calc_Loading(int(d.size()), u, F, d.data(), T.data()) > 0)
            ++unsplit;
        // The path holds only the current chain, so a node reached through two branches is spread
        // twice.
        path.append(node);
        for (size_t k = 0; k < index.size(); ++k)
            spread(index[k], T[k], 2);
        path.removeLast();
    }
};

} // namespace

bool Group_Share_Valid(double share)
{
    return designinput::kLoadShare.range.holds(share);
}

void SetUpLineGrupLoadings(ParaStruct* d)
{
    if (!d)
        return;
    const double* s = d->lineGroupShares;
    double* L = d->lineGroupLoads;
    switch (d->lineGroupCount) {
    case 4:
        std::copy(s, s + 4, L);
        break;
    // Example: shares 0.3, 0.3, 0.2, 0.2 give loads 0.3, 0.3, 0.4, 0.
    case 3:
        L[0] = s[0];
        L[1] = s[1];
        L[2] = s[2] + s[3];
        L[3] = 0;
        break;
    case 2:
        L[0] = s[0];
        L[1] = s[1] + s[2] + s[3];
        L[2] = 0;
        L[3] = 0;
        break;
    default:
        break;
    }
}

// Example: u=(0,0,1) and d=(±0.6,0,0.8) give cos 0.8 each. Then d/cos=(±0.75,0,1), S=2, and each
// T=F/2/0.8=0.625F. The vector sum 0.625F·(0,0,1.6) is F.
int Calc_Loading(int n, QVector3D u, double F, const QVector3D* d, double* T)
{
    if (n <= 0 || !d || !T)
        return 0;
    int unshared = 0;
    std::vector<float> cosine(n, 0.0f);
    float Sx = 0, Sy = 0, Sz = 0;
    for (int i = 0; i < n; ++i) {
        cosine[i] = QVector3D::dotProduct(u, d[i]);
        // The negated test also counts a NaN cosine as unshared.
        if (!(std::fabs(cosine[i]) > kSplitLimit)) {
            ++unshared;
            continue;
        }
        Sx += float(d[i].x() / cosine[i]);
        Sy += float(d[i].y() / cosine[i]);
        Sz += float(d[i].z() / cosine[i]);
    }
    const double S = norma3(Sx, Sy, Sz);
    // When S is 0, every tension is 0.
    const double Fs = S > 0 ? F / S : 0.0;
    for (int i = 0; i < n; ++i)
        T[i] = std::fabs(cosine[i]) > kSplitLimit && S > 0 ? Fs / std::fabs(cosine[i]) : 0.0;
    return unshared;
}

int Loading_Walk(int j, double F, QList<LineProp>* lines, const QPolygon* pairs, const QPolygon* points, int mode)
{
    if (!lines || !pairs || !points)
        return 0;
    LoadWalk walk{lines, pairs, points, {}, 0};
    walk.spread(j, F, mode);
    return walk.unsplit;
}

LineTotals Line_Totals(const ParaStruct* d)
{
    LineTotals totals;
    if (!d)
        return totals;
    for (const BridleGroup& g : d->bridle.groups) {
        // A count outside 0..kLineEntries adds nothing.
        const int count = g.lineCount >= 0 && g.lineCount <= kLineEntries ? g.lineCount : 0;
        for (int i = 0; i < count; ++i) {
            const LineProp& line = g.lineArray[i];
            const double L = d->R_X(Dist3(line.q2, line.q1));
            totals.length += L;
            totals.area += L * line.diameter;
        }
    }
    totals.length *= 2;
    totals.area *= 2;
    return totals;
}

LineTotals getTotalBridleLength(const ParaStruct& d, bool withBridleData)
{
    return withBridleData ? Line_Totals(&d) : LineTotals();
}
