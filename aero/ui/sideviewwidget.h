#pragma once

// The two side views of the centre rib: MidLineView, the pilot position view
// of the pilot dialog, and ApameCross, the mesh-station view of the CFD
// dialog. They share zoom and pan (the wheel zooms about the pointer, the
// middle button pans (widgets/view2d.h), a left click brings the start view
// back) and differ in what they paint, which
// comes ready from aero/sideviews.h.

#include "aero/sideviews.h"

#include <QFont>
#include <QPoint>
#include <QPolygonF>
#include <QRect>

#include "widgets/view2d.h"

class ParaStruct;
class QPainter;

class SideViewWidget : public View2D
{
    Q_OBJECT

public:
    explicit SideViewWidget(QWidget* parent = nullptr);

    // The design drawn: the CFD analysis's draft while it is open.
    void setDesign(const ParaStruct* shown)
    {
        design = shown;
        update();
    }
    // The painter set to the view's transform, replacing any earlier one.
    void transformPainter(QPainter& painter) const;

    // The airfoil of the half's first rib at the frame's chord, y downward,
    // without the leading-edge offset; the argument is not used.
    void init_Work_Airfoil(double);
    const QPolygonF& workAirfoilPoints() const { return workAirfoil; }

protected:
    void showStart();
    void mousePressEvent(QMouseEvent* event) override;
    // Both views open at the start view and keep what the user made of it.
    std::optional<ViewFit> fittedView() override { return std::nullopt; }
    // Fills the widget from white at the top left to `corner` at the bottom
    // right.
    void paintBackground(QPainter& painter, const QColor& corner) const;

    const ParaStruct* design;
    QRect xLabelRect; // bounding rectangles of "x" and "y" in the view's first font
    QRect yLabelRect;
    QPolygonF workAirfoil;
};

// The centre rib with the line rows, the aerodynamic centre, the hang
// height and the pilot on his lines.
class MidLineView : public SideViewWidget
{
    Q_OBJECT

public:
    explicit MidLineView(QWidget* parent = nullptr);

    // The letters and texts of the view are written in its own pixels, at
    // this size whatever the zoom, and the row letters this far apart.
    static constexpr int kLabelPixels = 14;
    static constexpr double kLabelGap = 6;
    QFont labelFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintAirfoil(QPainter* painter, const PilotScene& scene);
    void drawCrossview(QPainter* painter, const PilotScene& scene);
};

// The pilot part of the side view; its texts in `labelFont`, in the view's
// pixels.
void pilot_Position(const PilotScene& scene, QPainter* painter, const QFont& labelFont);

// The first rib of the half with the chordwise stations of the solver mesh.
class ApameCross : public SideViewWidget
{
    Q_OBJECT

public:
    explicit ApameCross(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintAirfoil(QPainter* painter);
};
