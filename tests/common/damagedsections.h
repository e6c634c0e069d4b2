#pragma once

// Airfoils damaged the way retyped files are, taken as written (the window's
// question answered with OK), and designs built on them: what the cut
// sheets and the analysis must tell of. Each damage works on a contour as
// the reader lays one out, from the trailing edge over the upper side round
// the nose and back over the lower side. Header only.

#include "core/airfoil.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "tests/common/foilgen.h"
#include "tools/template/defaultdesign.h"

#include <QList>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <memory>

namespace damagedsections {

// A published section as its file gives it (tests/airfoils/data/published).
inline QPolygonF published(const QString& name)
{
    return Read_Airfoil(qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/tests/airfoils/data/published/")
                        + name)
        .points;
}

// The point of points from .. to nearest x.
inline int nearX(const QPolygonF& c, int from, int to, double x)
{
    int best = from;
    for (int i = from; i <= to; ++i)
        if (std::abs(c[i].x() - x) < std::abs(c[best].x() - x))
            best = i;
    return best;
}

// The upper side's y at x (between its points).
inline double upperAt(const QPolygonF& c, double x)
{
    const int nose = foilgen::noseIndex(c);
    for (int i = 0; i < nose; ++i) {
        const QPointF a = c[i], b = c[i + 1];
        if (a.x() != b.x() && (a.x() - x) * (b.x() - x) <= 0)
            return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    }
    return 0;
}

// The lower side behind `from` of the chord mirrored about the upper side:
// lifted above it, the contour crosses itself there, a figure eight.
inline QPolygonF figureEight(QPolygonF c, double from = 0.45)
{
    for (int i = foilgen::noseIndex(c); i < c.size(); ++i)
        if (c[i].x() > from)
            c[i].setY(2 * upperAt(c, c[i].x()) - c[i].y());
    return c;
}

// The upper point nearest x with its y written ten times.
inline QPolygonF yTenTimes(QPolygonF c, double x = 0.3)
{
    const int k = nearX(c, 0, foilgen::noseIndex(c), x);
    c[k].setY(10 * c[k].y());
    return c;
}

// The lower point nearest x with its x written a tenth.
inline QPolygonF xATenth(QPolygonF c, double x = 0.6)
{
    const int k = nearX(c, foilgen::noseIndex(c), int(c.size()) - 1, x);
    c[k].setX(c[k].x() / 10);
    return c;
}

// A point written into the lower side halfway between the two around x,
// a hundredth of the chord below the upper side: a slit into the lower
// side, the contour not crossing itself.
inline QPolygonF slit(QPolygonF c, double x = 0.5)
{
    const int k = nearX(c, foilgen::noseIndex(c), int(c.size()) - 2, x);
    const double mid = 0.5 * (c[k].x() + c[k + 1].x());
    c.insert(k + 1, QPointF(mid, upperAt(c, mid) - 0.01));
    return c;
}

// Three upper lines from the one nearest x with x and y exchanged.
inline QPolygonF xyExchanged(QPolygonF c, double x = 0.4)
{
    const int k = nearX(c, 0, foilgen::noseIndex(c), x);
    for (int i = k; i < k + 3; ++i)
        c[i] = QPointF(c[i].y(), c[i].x());
    return c;
}

struct Damaged {
    QString name;
    QPolygonF contour;
};

// Each damage, on clarky.dat.
inline QList<Damaged> onClarkY()
{
    const QPolygonF c = published(QStringLiteral("clarky.dat"));
    return {{QStringLiteral("figure eight"), figureEight(c)},
            {QStringLiteral("one y written ten times"), yTenTimes(c)},
            {QStringLiteral("one x written a tenth"), xATenth(c)},
            {QStringLiteral("a slit into the lower side"), slit(c)},
            {QStringLiteral("x and y exchanged on three lines"), xyExchanged(c)}};
}

// The template tool's design of `cells` cells with the contour, taken as
// written, as its airfoil at every position (the standard airfoil the
// import makes of it), recomputed; null when the import refuses it.
inline std::unique_ptr<ParaStruct> designWith(const QPolygonF& contour, int cells)
{
    QPolygonF standard = Import_Airfoil_Contour(contour);
    if (standard.isEmpty())
        return nullptr;
    auto d = Build_Default_Design(cells);
    for (int k = 0; k < 4; ++k)
        d->designAirfoils[k] = setStandFoil(&standard);
    Apply_Edit(d.get(), DesignEdit::Wing);
    return d;
}

} // namespace damagedsections
