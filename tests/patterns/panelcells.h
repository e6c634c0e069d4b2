#pragma once

// The panel sheet's pieces put back where they lie in their cells: the
// sheet moves every piece as a whole to where its extent leaves room
// (piecelayout.h); checks of how pieces are sewn together compare them in
// their cell's developed strip, the cells side by side `column` apart.

#include <QLineF>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QString>

#include <algorithm>

#include "core/parastruct.h"
#include "geom/designcurves.h"
#include "patterns/cellstrip.h"
#include "patterns/panelmanager.h"
#include "patterns/panelsheet.h"
#include "patterns/seamallowance.h"
#include "tests/patterns/sewingcheck.h"

namespace panelcells {

// Moves each piece's layers (its own and its ".midline") to where the piece
// lies in its cell's strip, y turned over as the sheet turns it, each cell
// `column` plan units right of the one before: the piece of the cell (from the
// layer's name) whose cutting outline is the layer's cut line (colour 1),
// moved. A layer matching no piece stays where it is. With onlyCell, only
// the pieces of that cell are moved (and only its panels worked out).
inline void backIntoCells(QMap<QString, sewingcheck::Layer>* layers, const ParaStruct* d, bool lineSegments, double column,
                          int onlyCell = -1)
{
    const double s = d->dxfScale;
    QList<Spline> lines;
    RecreateSplineList(d, &lines);
    QMap<int, QList<QPolygonF>> outlines; // per cell, in the file's millimetres, where the cell's strip lies
    for (int cell = 0; cell < d->lastRib; ++cell) {
        if (onlyCell >= 0 && cell != onlyCell)
            continue;
        QList<WholePoly> pieces;
        UnFolder strip;
        Longpattern_Manager(*d, cell, &lines, lineSegments, &pieces, nullptr, &strip);
        for (WholePoly piece : pieces) {
            if (piece.outline.isEmpty())
                continue;
            FinalPart fp;
            Setup_One_FinalPart(d, cell, &piece, &fp);
            if (cell == 0 && d->centreCell)
                fp.allowanceOutline = RightPartPolyMirror(strip.midLine, fp.allowanceOutline);
            QPolygonF mm;
            for (const QPointF& p : std::as_const(fp.allowanceOutline))
                mm << QPointF(s * (p.x() + column * cell), s * (500 - p.y()));
            outlines[cell] << mm;
        }
    }
    auto nearest = [](QPointF p, const QPolygonF& poly) {
        double best = 1e18;
        for (const QPointF& q : poly)
            best = std::min(best, QLineF(p, q).length());
        return best;
    };
    for (const QString& name : layers->keys()) {
        if (name.endsWith(QLatin1String(".midline")))
            continue;
        const QPolygonF cut = sewingcheck::chain(layers->value(name), 1);
        if (cut.size() < 3)
            continue;
        const int cell = name.section(QLatin1Char('.'), 1, 1).toInt();
        if (onlyCell >= 0 && cell != onlyCell)
            continue;
        for (const QPolygonF& o : outlines.value(cell)) {
            const QPointF shift = o.first() - cut.first();
            bool same = true;
            for (int i = 0; same && i < cut.size(); i += std::max(1, int(cut.size()) / 20))
                same = nearest(cut.at(i) + shift, o) < 1e-3;
            if (!same)
                continue;
            for (const QString& on : {name, name + QStringLiteral(".midline")})
                if (layers->contains(on))
                    for (sewingcheck::Line& l : (*layers)[on].lines) {
                        l.a += shift;
                        l.b += shift;
                    }
            break;
        }
    }
}

} // namespace panelcells
