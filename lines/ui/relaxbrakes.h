#pragma once

// The diagram in the "brake's relaxation" box of the bridle manager: how much
// each brake line is let out along the span, from the brake centre rib and
// the middle and edge relaxation set beside it. It draws the brake settings
// it is handed, on the design's span; it writes nothing.

#include <QPainter>
#include <QWidget>

#include "core/parastruct.h"
#include "core/skintension.h"

// Text turned by `angle` degrees with its baseline starting at the point.
void drawVerticalText(QPainter* painter, float angle, QPointF point, const QString& text);

class RelaxBrakes : public QWidget
{
    Q_OBJECT

public:
    explicit RelaxBrakes(QWidget* parent = nullptr);
    // The design whose span the diagram is drawn on.
    void setDesign(const ParaStruct* shown) { design = shown; }

    double middleRelax() const { return middle; }
    int centreRib() const { return centre; }
    // The relaxation drawn at a rib (m); 0 beyond the tip.
    double relaxation(int rib) const { return rib >= 0 && rib < count ? relax[rib] : 0.0; }

public slots:
    // Shows the relaxation these brake settings give.
    void relaxbrakes_Update(const BrakeRelax& brakes);
    void PaintRelaxBrakes(QPainter* painter, int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ParaStruct* design;
    double middle = 0.0;
    double edge = 0.0;
    int centre = 0;
    double relax[kStructSlots]{};
    int count = 0;
};
