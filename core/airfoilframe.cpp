/*
 * Maps chord-1 airfoil polygons into the shared drawing frame, and finds the airfoil segment whose
 * frame x range holds a given frame point on a chosen side. Find_Frame_Index runs that search and
 * keeps only the segment index.
 */
#include "core/airfoilframe.h"

#include <cmath>

using namespace airfoilframe;

QPolygonF Airfoil_To_Frame(const QPolygonF& airfoil)
{
    QPolygonF out;
    out.reserve(airfoil.size());
    for (const QPointF& p : airfoil)
        out.append(Airfoil_To_Frame(p));
    return out;
}

QPointF Near_Frame_Point(QPointF p, char side, const QPolygonF& airfoil, int* index)
{
    double x = p.x();
    if (std::fabs(x) > 1000)
        x = 0;
    if (index)
        *index = -1;
    for (int i = 0; i + 1 < airfoil.size(); ++i) {
        // Segment ends are converted with the same sum used for markers, so a marker exactly on a
        // vertex compares equal.
        const double a = Airfoil_To_Frame(airfoil.at(i)).x();
        const double b = Airfoil_To_Frame(airfoil.at(i + 1)).x();
        const bool match = side == 'D' ? (a <= x && x <= b) : (b <= x && x <= a);
        if (match) {
            // y is vertex i's own value, not interpolated: y 0.05 gives -28 across the segment.
            double y = -kChord * airfoil.at(i).y();
            if (std::fabs(y) > 500)
                y = 0;
            if (index)
                *index = i;
            return QPointF(x, y);
        }
    }
    return QPointF(0, 0);
}

int Find_Frame_Index(QPointF p, char side, const QPolygonF& airfoil)
{
    int index = -1;
    Near_Frame_Point(p, side, airfoil, &index);
    return index;
}
