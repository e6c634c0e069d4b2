/*
 * Helpers shared by the tree editors: mapping between widget and scene points for a zoom and pan,
 * hit tests on nodes and line midpoints, the angle labels where lines leave one node, the length
 * and diameter dialogs, and lettering, pens and widget setup. toScene and toWidget truncate the
 * pan while apply does not, so drawing and hits agree only for a whole-pixel pan. Angles use the
 * 3D ends (q1, q2), while labels sit at plan points (p1, p2).
 */
#include "lines/ui/treeview.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "core/userinteraction.h"
#include "widgets/uihelpers.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

int Round_Half_Up(double v)
{
    // Ties go up, negatives included: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(v + 0.5));
}

QPoint TreeView::toScene(QPointF w) const
{
    const double px = std::trunc(pan.x()), py = std::trunc(pan.y());
    // Example: zoom 2, pan x 10.7, widget x 31 gives (31 − 10) / 2 = 10.5, which rounds to scene x
    // 11.
    return QPoint(Round_Half_Up((w.x() - px) / zoom), Round_Half_Up((w.y() - py) / zoom));
}

QPointF TreeView::toWidget(QPointF s) const
{
    return QPointF(s.x() * zoom + std::trunc(pan.x()), s.y() * zoom + std::trunc(pan.y()));
}

void TreeView::apply(QPainter* painter) const
{
    painter->translate(pan);
    painter->scale(zoom, zoom);
}

int Node_At(const QPolygon& points, QPoint p, double radius, int count)
{
    // A negative count searches every node; otherwise only the first count are searched.
    const int n = count < 0 ? int(points.size()) : std::min<int>(count, points.size());
    for (int i = 0; i < n; ++i)
        if (intDist2(points.at(i), p) < radius)
            return i;
    return -1;
}

QPoint Nearest_Node_Point(const QPolygon& points, QPoint p)
{
    QPoint best(0, 0);
    int bestDist = -1;
    for (const QPoint& q : points) {
        const int d = (q - p).manhattanLength();
        // Because of <=, the last of equally near nodes wins, by Manhattan distance. An empty
        // polygon returns (0,0).
        if (bestDist < 0 || d <= bestDist) {
            bestDist = d;
            best = q;
        }
    }
    return best;
}

QList<MidPnt> Midpoint_Handles(const QPolygon& pairs, const QPolygon& points, int bareChildren)
{
    QList<MidPnt> handles;
    for (int i = 0; i < pairs.size(); ++i) {
        const int a = pairs.at(i).x(), b = pairs.at(i).y();
        // Pairs naming a missing node are skipped, as are lines whose child lies below
        // bareChildren. A handle keeps its pair index, not its place in the list.
        if (a < 0 || b < 0 || a >= points.size() || b >= points.size() || b < bareChildren)
            continue;
        const QPoint A = points.at(a), B = points.at(b);
        // Ends (0,0) and (3,1) give the handle (2,1).
        handles.append({QPoint(Round_Half_Up((A.x() + B.x()) / 2.0), Round_Half_Up((A.y() + B.y()) / 2.0)), i});
    }
    return handles;
}

int Handle_At(const QList<MidPnt>& handles, QPoint p, double radius)
{
    for (const MidPnt& h : handles)
        if ((h.point - p).manhattanLength() < radius)
            return h.line;
    return -1;
}

namespace {

// The angle between two directions in degrees; 0 when one has no length.
double angleBetween(QVector3D u, QVector3D v)
{
    const double lu = u.length(), lv = v.length();
    if (lu == 0 || lv == 0)
        return 0.0;
    // Rounding can put the cosine just outside [−1, 1], where acos would return NaN.
    const double c = std::clamp(double(QVector3D::dotProduct(u, v)) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 180 / 3.141592653;
}

} // namespace

QList<AngleEntry> set_angles_List(const QPolygon& pairs, const QList<LineProp>& lines, int parent)
{
    QList<AngleEntry> list;
    // Entry i of pairs and of lines is the same line, and the surplus of the longer list is
    // ignored.
    const int count = std::min<int>(pairs.size(), lines.size());
    for (int i = 0; i < count; ++i)
        if (pairs.at(i).x() == parent) {
            const LineProp& l = lines.at(i);
            list.append({l.q1, l.q2, l.p1, l.p2});
        }
    return list;
}

QList<AngleLabel> calc_paint_angle(const QList<AngleEntry>& list)
{
    QList<AngleLabel> labels;
    if (list.size() < 2)
        return labels;
    // Angles are measured at the first line's q1, taken as the shared parent node.
    const QVector3D o = list.first().q1;
    // The column pass (lines to one rib), then the row pass (lines to one row).
    for (const bool column : {true, false}) {
        double best = 0.0;
        QPoint at;
        for (int i = 0; i < list.size(); ++i) {
            const AngleEntry& li = list.at(i);
            for (int j = i + 1; j < list.size(); ++j) {
                const AngleEntry& lj = list.at(j);
                // Two lines are compared only when their plan child ends share x (column pass) or
                // y (row pass).
                if (column ? li.p2.x() != lj.p2.x() : li.p2.y() != lj.p2.y())
                    continue;
                const double a = angleBetween(li.q2 - o, lj.q2 - o);
                // The strict > keeps the first pair of equal widest angle. The label goes at that
                // line's plan midpoint in the column pass, at its parent end in the row pass.
                if (a > best) {
                    best = a;
                    at = column ? QPoint(Round_Half_Up((li.p1.x() + li.p2.x()) / 2.0),
                                         Round_Half_Up((li.p1.y() + li.p2.y()) / 2.0))
                                : li.p1;
                }
            }
        }
        // A pass with no eligible pair, or only parallel lines, leaves best at 0 and adds no
        // label.
        if (best > 0)
            labels.append({at, (column ? QStringLiteral("  %1") : QStringLiteral("   %1")).arg(best, 0, 'f', 1),
                           column});
    }
    return labels;
}

QList<AngleLabel> Angle_Labels(const QPolygon& pairs, const QList<LineProp>& lines, int frameNodes)
{
    QList<AngleLabel> labels;
    const int count = std::min<int>(pairs.size(), lines.size());
    QSet<int> done;
    for (int k = 0; k < count; ++k) {
        const int parent = pairs.at(k).x();
        // Only parents with a line down to a frame node get labels, each parent once, and its list
        // then takes every line from it.
        if (pairs.at(k).y() >= frameNodes || done.contains(parent))
            continue;
        done.insert(parent);
        labels += calc_paint_angle(set_angles_List(pairs, lines, parent));
    }
    return labels;
}

bool Ask_Line_Length(const ParaStruct* design, double unit3D, LineProp* line)
{
    // unit3D divides the answer below, so 0 is refused.
    if (!design || !line || unit3D == 0)
        return false;
    const std::optional<double> answer = User().number(QStringLiteral("change length"), QStringLiteral("length [m]:"),
                                                       design->R_X(unit3D * line->length), 0, 100, 2);
    if (!answer)
        return false;
    // The answer is kept at 1 mm at least and stored in units of unit3D.
    line->length = design->ToScreen(std::max(*answer, 0.001)) / unit3D;
    return true;
}

LineProp New_Tree_Line(QVector3D childEnd, double length, double diameter)
{
    LineProp line;
    line.q1 = QVector3D(0, 0, 0);
    line.q2 = childEnd;
    line.length = length;
    line.load = 0;
    line.diameter = diameter;
    return line;
}

std::optional<double> Ask_Diameter(const QString& title, double initialMm)
{
    const std::optional<double> answer = User().number(title, QStringLiteral("diameter [mm]:"), initialMm, 0, 30, 2);
    if (!answer)
        return std::nullopt;
    if (!(*answer > 0)) {
        Show_Warning(title, QStringLiteral(" a line needs a diameter above 0 mm: nothing was changed "));
        return std::nullopt;
    }
    // Taken in millimetres, returned in metres: 1.2 gives 0.0012.
    return *answer / 1000;
}

void Connect_To_Ancestor(QWidget* editor, const char* signal, const char* slot)
{
    if (!editor || !signal || !slot)
        return;
    // SLOT() puts a code digit before the signature.
    const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
    // Only the nearest ancestor having the slot is connected, once, thanks to UniqueConnection;
    // without such an ancestor nothing connects.
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget()) {
        if (w->metaObject()->indexOfSlot(signature.constData()) >= 0) {
            QObject::connect(editor, signal, w, slot, Qt::UniqueConnection);
            return;
        }
    }
}

QRect Circle_Rect(QPoint c, int lo, int hi)
{
    // With lo 3 and hi 4 around (10,10), the corners are (7,7) and (14,14).
    return QRect(QPoint(c.x() - lo, c.y() - lo), QPoint(c.x() + hi, c.y() + hi));
}

int EditorLettering::headerPoints(double span) const
{
    return std::max(6, letterWidth > 0 ? int(span / letterWidth) : 6);
}

EditorLettering Editor_Lettering()
{
    EditorLettering l;
    l.header.setBold(true);
    l.header.setStyle(QFont::StyleNormal);
    l.header.setPointSize(10);
    const QRect x = QFontMetrics(l.header).boundingRect(QStringLiteral("X"));
    // For a QRect, right − left is one less than its width, as bottom − top is one less than its
    // height.
    l.letterWidth = x.right() - x.left();
    l.letterHeight = x.bottom() - x.top();
    return l;
}

void Prepare_Tree_Editor(QWidget* editor)
{
    editor->setAttribute(Qt::WA_MouseTracking);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    editor->setCursor(Qt::ArrowCursor);
}

QPen Hairline_Pen(const QColor& color, Qt::PenStyle style)
{
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}
