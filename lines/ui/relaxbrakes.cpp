/*
 * Keeps the last brake settings it was handed, the middle and edge values capped at their input
 * maxima, together with the per-rib relaxation Brake_Relaxation gives for the design's last rib,
 * and paints them as a diagram. relaxbrakes_Update stores these values and asks for a repaint.
 * paintEvent passes the widget's size to PaintRelaxBrakes, which takes every position from
 * Relax_Diagram and only draws.
 */
#include "lines/ui/relaxbrakes.h"

#include "core/designinputs.h"
#include "core/skintension.h"
#include "lines/bridlelists.h"

#include <QFontMetricsF>

#include <algorithm>

void drawVerticalText(QPainter* painter, float angle, QPointF point, const QString& text)
{
    // Saving and restoring keeps the translation and rotation out of the caller's later drawing.
    painter->save();
    painter->translate(point);
    painter->rotate(angle);
    painter->drawText(QPointF(0, 0), text);
    painter->restore();
}

RelaxBrakes::RelaxBrakes(QWidget* parent) : QWidget(parent), design(GetDataStruct()) {}

void RelaxBrakes::relaxbrakes_Update(const BrakeRelax& brakes)
{
    // Values above the input's upper bound are drawn at the bound, while lower values pass as they
    // are.
    middle = std::min(brakes.middle, designinput::kBrakeMiddleRelax.range.hi);
    edge = std::min(brakes.edge, designinput::kBrakeEdgeRelax.range.hi);
    centre = brakes.centreRib;
    const std::vector<double> shown = Brake_Relaxation(brakes, design->lastRib);
    // At most kStructSlots values fit in relax, so any beyond are dropped and relaxation() returns
    // 0 for those ribs.
    count = std::clamp(int(shown.size()), 0, kStructSlots);
    std::copy(shown.begin(), shown.begin() + count, relax);
    update();
}

void RelaxBrakes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintRelaxBrakes(&painter, width(), height());
}

void RelaxBrakes::PaintRelaxBrakes(QPainter* p, int w, int h)
{
    const QFontMetricsF metrics(p->font());
    const RelaxDiagram d =
        Relax_Diagram(design, middle, edge, centre, relax, count, w, h, metrics.ascent(), metrics.descent());
    // Without a design there is nothing to scale the diagram by.
    if (!d.valid)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(Qt::black, 0));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(0, 0, w - 1, h - 1));
    p->drawLine(QPointF(w / 10, d.baseY), QPointF(0.9 * w, d.baseY));
    p->drawLine(d.middleFoot, d.middleTop);
    p->drawLine(d.edgeFoot, d.edgeTop);
    drawVerticalText(p, -90, d.middleTextAt, QString(" %1").arg(d.middle, 0, 'f', 2));
    drawVerticalText(p, -90, d.edgeTextAt, QString(" %1").arg(d.edge, 0, 'f', 2));
    for (const RelaxBar& bar : d.bars) {
        p->drawEllipse(bar.foot, 1, 1);
        p->drawEllipse(bar.top, 1, 1);
        p->drawLine(bar.foot, bar.top);
        p->drawText(bar.label, QString("%1").arg(bar.rib));
    }
    p->setBrush(Qt::red);
    p->drawEllipse(d.centre, 8, 8);
    p->restore();
}
