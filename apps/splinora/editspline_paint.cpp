// Drawing of the editing area: grid, openings, background airfoil, spline
// and the thickness texts. Painting draws the record as the edits left it
// and changes nothing, in it or in the area: what it lays out for the size
// (Frame, Info_Lines, Scale_Label_Boxes) the mouse and the tests ask for
// alike.

#include "apps/splinora/editspline.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "apps/splinora/foilroutines.h"

namespace splinora {

void EditSpline::paintEvent(QPaintEvent*)
{
    // A new size, or fields laid out anew, move the chart (the drawing's
    // frame only: the spline is in chords).
    const ChartFrame f = Frame();
    QPainter painter(this);
    painter.setWindow(f.rect);

    const QStringList infoLines = Info_Lines();
    const QFontMetricsF metrics(font());
    const QList<QRectF> boxes = Info_Line_Boxes();
    for (int k = 0; k < boxes.size(); ++k)
        painter.drawText(boxes[k].topLeft() + QPointF(0, metrics.ascent()), infoLines[k]);

    if (mousepressed && pnt_selected >= 0 && pnt_selected < p->spline.num_pnt && f.L_T > 0) {
        // In airfoil coordinates: y up.
        const QPointF cp = p->spline.CP[pnt_selected];
        const double x = cp.x();
        const double y = -cp.y();
        painter.drawText(QPointF(lastPos + QPoint(0, -20)),
                         QString("(%1;%2)").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3));
    }
    ShowKnotString(&painter);

    // The chart keeps below the fields and the figures, however it is
    // zoomed and panned.
    painter.setClipRect(Chart_Area());
    applyView(painter);
    painter.save();
    Coor_System(&painter);
    Paint_BackgroundPoly(&painter);
    Paint_Spline(&painter);
    painter.restore();
}

void EditSpline::Coor_System(QPainter* painter) const
{
    const ChartFrame f = Frame();
    const int xc = f.xc, yc = f.yc, L_T = f.L_T, H = f.H;
    const QPointF TE = f.TE;
    painter->drawLine(QPointF(0, yc), QPointF(2 * xc + L_T, yc));
    painter->drawLine(QPointF(xc, 0), QPointF(xc, L_T));
    if (L_T <= 0)
        return;

    const QPen dotted(QBrush(Qt::darkRed), 0, Qt::DotLine);
    const QPen solid(QBrush(Qt::darkRed), 0, Qt::SolidLine);

    const QFontMetricsF metrics(painter->font());
    painter->setPen(solid);
    for (const ScaleLabel& l : Scale_Label_Boxes())
        painter->drawText(l.box.topLeft() + QPointF(0, metrics.ascent()), l.text);

    // Chord scale in percent of the chord, a grid line every 10 %.
    const double step = L_T / 100.0;
    for (int k = 0;; ++k) {
        const double x = xc + k * step;
        if (x > TE.x() + 1e-9)
            break;
        if (k % 10 == 0) {
            painter->setPen(dotted);
            painter->drawLine(QPointF(x, 0), QPointF(x, H));
        }
        painter->setPen(solid);
        painter->drawLine(QPointF(x, yc), QPointF(x, yc + 10));
        if (k % 5 == 0)
            painter->drawLine(QPointF(x, yc), QPointF(x, yc + 15));
    }

    // Thickness scale in tenths of the chord, within +-0.4.
    const int tstep = L_T / 10;
    if (tstep > 0) {
        for (int y = yc + 10 * tstep; y > -H; y -= tstep) {
            const long tenths = std::lround(double(yc - y) / tstep);
            if (std::labs(tenths) > 4)
                continue;
            painter->setPen(dotted);
            painter->drawLine(QPointF(xc, y), QPointF(TE.x(), y));
        }
    }

    // The two opening positions.
    painter->setPen(QPen(QBrush(Qt::darkBlue), 1, Qt::SolidLine));
    const double x1 = xc + L_T * p->spline.startVent / 100.0;
    const double x2 = xc + L_T * p->spline.endVent / 100.0;
    // An opening typed far outside the chord has no line on any screen.
    if (std::fabs(x1) < 1e6)
        painter->drawLine(QPointF(x1, yc), QPointF(x1, H));
    if (std::fabs(x2) < 1e6)
        painter->drawLine(QPointF(x2, yc), QPointF(x2, H));
}

QList<ScaleLabel> EditSpline::Scale_Label_Boxes() const
{
    const ChartFrame f = Frame();
    const QFontMetricsF metrics(font());
    return Scale_Labels(QPointF(f.xc, f.yc), f.L_T, 15, Drawn_Foils(),
                        [&metrics](const QString& t) { return metrics.horizontalAdvance(t); }, metrics.height());
}

QList<QPolygonF> EditSpline::Drawn_Foils() const
{
    const ChartFrame f = Frame();
    const int xc = f.xc, yc = f.yc, L_T = f.L_T;
    QList<QPolygonF> foils;
    for (const QPolygonF* foil : {&p->baseAirfoil, &p->workAirfoil}) {
        QPolygonF drawn;
        drawn.reserve(foil->size());
        for (const QPointF& pt : *foil)
            drawn.append(QPointF(xc + pt.x() * L_T, yc - pt.y() * L_T));
        foils << drawn;
    }
    return foils;
}

QList<ScaleLabel> Scale_Labels(QPointF origin, double chord, double tickLength, const QList<QPolygonF>& foils,
                               const std::function<double(const QString&)>& textWidth, double lineHeight)
{
    QList<ScaleLabel> labels;
    if (!(chord > 0))
        return labels;
    // The chord's figures stand in one row under its ticks, lowered below
    // the airfoils' lower sides: written on the chord line they sat on the
    // nose and the tail of the airfoil they measure.
    double rowTop = origin.y() + tickLength + 1;
    for (const QPolygonF& foil : foils)
        for (const QPointF& pt : foil)
            if (std::isfinite(pt.y()) && pt.x() >= origin.x() - 1 && pt.x() <= origin.x() + chord + 1)
                rowTop = std::max(rowTop, pt.y() + 2);
    for (int k = 0; k <= 10; ++k) {
        const QString text = QString::number(0.1 * k, 'f', 1);
        const double w = textWidth(text);
        const double x = origin.x() + chord * k / 10.0;
        // (right of its grid line, which would cross it in its middle)
        labels.append({QRectF(x + 2, rowTop, w, lineHeight), text});
    }
    // The thickness figures left of their axis, where nothing is drawn.
    for (int tenths = 4; tenths >= -4; --tenths) {
        if (tenths == 0)
            continue;
        const QString text = QString::number(0.1 * tenths, 'f', 1);
        const double w = textWidth(text);
        // (on the grid's lines, a whole number of pixels apart)
        const double y = origin.y() - std::floor(chord / 10) * tenths;
        labels.append({QRectF(origin.x() - 3 - w, y - lineHeight / 2, w, lineHeight), text});
    }
    return labels;
}

void EditSpline::Paint_BackgroundPoly(QPainter* painter) const
{
    const QPolygonF& foil = p->baseAirfoil;
    if (foil.isEmpty())
        return;
    const ChartFrame f = Frame();
    const int xc = f.xc, yc = f.yc, L_T = f.L_T;
    QPolygonF mapped;
    mapped.reserve(foil.size());
    for (const QPointF& pt : foil)
        mapped.append(QPointF(xc + pt.x() * L_T, yc - pt.y() * L_T));
    painter->setBrush(QBrush(Qt::red));
    for (const QPointF& pt : mapped)
        painter->drawEllipse(pt, 3, 3);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(Qt::blue), 2));
    painter->drawPolygon(mapped);
}

void EditSpline::Paint_Spline(QPainter* painter) const
{
    const SplineFoil& s = p->spline;
    if (s.num_pnt <= 0)
        return;
    QPointF drawn[MAXNUMPOINTS];
    for (int k = 0; k < s.num_pnt; ++k)
        drawn[k] = Drawing_Point(s.CP[k]);
    for (int k = 0; k < s.num_pnt; ++k)
        Paint_Spline_Aux(painter, s.num_pnt, k, drawn, pnt_selected < s.num_pnt ? pnt_selected : -1);
    const QPolygonF curve = Drawn_Foils().at(1);
    painter->setPen(QPen(QBrush(Qt::black), 0));
    for (int i = 0; i < curve.size(); i += 4)
        painter->drawEllipse(curve[i], 2, 2);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(Qt::red), 1));
    painter->drawPolyline(curve);
}

void Paint_Spline_Aux(QPainter* painter, int num_pnt, int k, QPointF* CP, int pnt_selected)
{
    if (pnt_selected >= 0) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QBrush(Qt::red), 1));
        painter->drawEllipse(CP[pnt_selected], 9, 9);
    }
    painter->setBrush(QBrush(Qt::white));
    painter->drawEllipse(CP[k], 5, 5);
    painter->setPen(QPen(QBrush(Qt::black), 0));
    if (k < num_pnt - 1)
        painter->drawLine(CP[k], CP[k + 1]);
}

void EditSpline::Paint_thickness(QPolygonF* poly, QPointF pnt, QString S, QPainter* painter) const
{
    if (poly->isEmpty())
        return;
    QString St[2];
    FindThickness(poly, St);
    painter->drawText(pnt, QString("%1 || %2").arg(S + St[0], St[1]));
}

void EditSpline::ShowKnotString(QPainter*) const {}

} // namespace splinora
