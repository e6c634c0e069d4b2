/*
 * Reads the structure of a line tree from its pairs, each a (parent node, child node) of node
 * indexes, and from its nodes' 2-D points: which node is the root, with its first line, and which
 * lines and points hang below a node. Every function only reads its inputs and returns results in
 * pair order.
 */
#include "lines/linenodes.h"

#include <algorithm>
#include <vector>

QPoint find_root_index(const QPolygon& pairs)
{
    // The child indexes, sorted, let each parent be tested with a binary search instead of a scan
    // of all pairs.
    std::vector<int> children;
    children.reserve(pairs.size());
    for (const QPoint& p : pairs)
        children.push_back(p.y());
    std::sort(children.begin(), children.end());
    // The pair found is also the parent's first line: an earlier pair with that parent would have
    // been found first.
    for (int i = 0; i < pairs.size(); ++i) {
        const int parent = pairs.at(i).x();
        if (!std::binary_search(children.begin(), children.end(), parent))
            return QPoint(parent, i);
    }
    return QPoint(-1, -1);
}

QPoint Riser_Root_Index(const QPolygon& pairs, int frameNodes)
{
    for (int i = 0; i < pairs.size(); ++i) {
        const int parent = pairs.at(i).x();
        // A candidate whose line ends on a frame node is skipped, so a parent hanging only frame
        // lines is not taken here.
        if (pairs.at(i).y() < frameNodes)
            continue;
        bool child = false;
        for (const QPoint& other : pairs)
            child = child || other.y() == parent;
        if (child)
            continue;
        // Pair i need not be the parent's first line (an earlier one may end on a frame node), so
        // the first is searched again.
        for (int first = 0; first < pairs.size(); ++first)
            if (pairs.at(first).x() == parent)
                return QPoint(parent, first);
    }
    // Every candidate hangs only frame lines: the plain root rule decides.
    return find_root_index(pairs);
}

QPolygon get_childs_id_list(QPoint node, const QPolygon* pairs, const QPolygon* points)
{
    QPolygon out;
    if (!pairs || !points)
        return out;
    for (int j = 0; j < pairs->size(); ++j) {
        const int parent = pairs->at(j).x();
        // Parents are matched by point, so children of every node at that point are collected; a
        // parent index outside the points is skipped.
        if (parent >= 0 && parent < points->size() && points->at(parent) == node)
            out.append(QPoint(pairs->at(j).y(), j));
    }
    return out;
}

QPolygon get_firstchilds_list(QPoint node, const QPolygon* points, const QPolygon* pairs)
{
    QPolygon out;
    const QPolygon children = get_childs_id_list(node, pairs, points);
    for (const QPoint& c : children)
        if (c.x() >= 0 && c.x() < points->size())
            out.append(points->at(c.x()));
    return out;
}
