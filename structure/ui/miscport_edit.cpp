/*
 * CrossEdit lays rib 1 out flat at kScale drawing pixels to the chord and lets the user drag the
 * inner points of three reinforcement curves: the mylar, the upper rod and the lower rod. A
 * non-spontaneous show builds the work airfoil, the cross-port context and the three working
 * curves, then unfolds the flat mylar and rod shapes. A drag or an arrow key goes through
 * repaintPoints, which moves one point and calls Store_Curve. Store_Curve writes that curve into
 * the design at once, rebuilds the in-spline for the mylar and unfolds the flat shapes again.
 * Every flat shape is computed from the untwisted wing's record, so the design keeps its twist.
 */
#include "structure/ui/miscport_edit.h"

#include "airfoils/foilunfold.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "geom/designcurves.h"
#include "geom/ribunfold.h"
#include "structure/crossports.h"
#include "structure/holefun.h"
#include "structure/structfun.h"
#include "structure/untwistedwing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// SelectPoint compares Dist2 between a handle's screen position and the press against this limit.
constexpr double kHitPixels = 10;
// Every per-rib lookup here (chord, airfoil, unfolding, cross-port indices, line attachments)
// reads this rib.
constexpr int kWorkRib = 1;
// Handle numbers: the mylar's points from 0, the upper rod's from 10, the
// lower rod's from 20.
constexpr int kHandleBase[3] = {0, 10, 20};

// Converts a flat shape from plan units to drawing pixels, with s = kScale / chord. Example: chord
// 2 gives s = 512, so (1.0, 0.1) becomes (512, 51.2).
QPolygonF scaled(const QPolygonF& poly, double s)
{
    QPolygonF out;
    out.reserve(poly.size());
    for (const QPointF& p : poly)
        out.append(s * p);
    return out;
}

} // namespace

CrossEdit::CrossEdit(QWidget* parent)
    : View2D(parent), design(GetDataStruct()), wing(std::make_unique<UntwistedWing>())
{
    setAttribute(Qt::WA_StyledBackground, true);
    setZoomBounds(0.5, 10.0);
}

CrossEdit::~CrossEdit() = default;

void CrossEdit::Setup_MylarPoints()
{
    curves[0] = Mylar_Curve(design);
    // A cubic spline, whose order is its degree plus one.
    inSpline.degree = 3;
    inSpline.order = 4;
    inSpline.knotCount = 0;
    inSpline.side = 0;
    SetupMiSpline();
}

void CrossEdit::SetupMiSpline()
{
    const ReinforceCurve& m = curves[0];
    // The old curve is dropped first, so a mylar without five inner points draws no stale
    // in-spline.
    inSpline.curve.clear();
    if (m.points.size() != 5) {
        inSpline.pointCount = 0;
        return;
    }
    // Seven control points in drawing pixels: the first end, the five inner points, then the
    // second end.
    inSpline.pointCount = 7;
    inSpline.points[0] = kScale * m.first;
    for (int k = 0; k < 5; ++k)
        inSpline.points[k + 1] = kScale * m.points[k];
    inSpline.points[6] = kScale * m.second;
    Calculate_Spline_Poly(design, &inSpline);
}

void CrossEdit::Update_Reinforcements()
{
    mylarSheet.clear();
    upperRodCurve.clear();
    lowerRodCurve.clear();
    const double chord = design->chord[kWorkRib];
    // With no work airfoil or a chord that is not positive (NaN included), all three shapes stay
    // empty and kScale / chord is never computed.
    if (workFoil.isEmpty() || !(chord > 0))
        return;
    RibUnfolding flat;
    // The unfolding reads the untwisted wing's copy of the design, not the design itself.
    Unfold_AirFoil(wing->view(*design), kWorkRib, &flat);
    // The flat rib is in plan units; the drawing has the chord at its scale.
    mylarSheet = scaled(flat.mylar, kScale / chord);
    upperRodCurve = scaled(flat.rod1, kScale / chord);
    lowerRodCurve = scaled(flat.rod2, kScale / chord);
}

void CrossEdit::Setup_RodPoints()
{
    curves[1] = Upper_Rod_Curve(design);
}

void CrossEdit::Setup_Rod2Point()
{
    curves[2] = Lower_Rod_Curve(design);
}

void CrossEdit::Store_Curve(int c)
{
    switch (c) {
    // Only the mylar store rebuilds the in-spline; an unknown curve number returns before anything
    // is unfolded.
    case 0: Store_Mylar(design, curves[0]); SetupMiSpline(); break;
    case 1: Store_Upper_Rod(design, curves[1]); break;
    case 2: Store_Lower_Rod(design, curves[2]); break;
    default: return;
    }
    // Any stored curve unfolds all three flat shapes again, because they come from one unfolding.
    Update_Reinforcements();
}

void CrossEdit::update_milar_rods()
{
    // Writes all three curves, then rebuilds the spline and unfolds once, instead of three times
    // as separate Store_Curve calls would.
    Store_Mylar(design, curves[0]);
    Store_Upper_Rod(design, curves[1]);
    Store_Lower_Rod(design, curves[2]);
    SetupMiSpline();
    Update_Reinforcements();
}

void CrossEdit::resetMylar()
{
    // The mylar is reset from its working ends as they stand; it is not reloaded from the record
    // first.
    Reset_Curve(&curves[0]);
    Store_Curve(0);
    repaint();
}

void CrossEdit::resetRods()
{
    // Reloads the rod from the record before the reset, so ends that the sliders wrote into the
    // design are picked up.
    Setup_RodPoints();
    Reset_Curve(&curves[1]);
    Store_Curve(1);
    repaint();
}

void CrossEdit::resetRod2()
{
    Setup_Rod2Point();
    Reset_Curve(&curves[2]);
    Store_Curve(2);
    repaint();
}

bool CrossEdit::handle(int number, int* curve, int* point) const
{
    // The curves are tried in order and the first one whose range holds number minus its base
    // wins. Example: with five mylar points, 12 fails for curve 0 and gives curve 1, point 2.
    // Numbers stay unambiguous while each curve has at most ten points.
    for (int c = 0; c < 3; ++c) {
        const int k = number - kHandleBase[c];
        if (k >= 0 && k < curves[c].points.size()) {
            *curve = c;
            *point = k;
            return true;
        }
    }
    return false;
}

void CrossEdit::repaintPoints(double dx, double dy)
{
    // Example: at zoom 2, a 4-pixel drag moves the point 4 / (1024 × 2), about 0.002 of the chord.
    int c = 0, k = 0;
    // With no selection (-1) or a number no curve holds, nothing moves and nothing is stored.
    if (!handle(selected, &c, &k))
        return;
    // A pointer step in pixels is a step of the drawing divided by its
    // scale and the zoom.
    Move_Curve_Point(&curves[c], k, QPointF(dx, dy) / (kScale * zoom()));
    // The move reaches the design at once; the dialog's Cancel is what undoes it.
    Store_Curve(c);
}

int CrossEdit::SelectPoint(QPoint pos) const
{
    // Handles are scanned mylar first, then upper rod, then lower rod, so where handles overlap
    // the earlier curve takes the press.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < curves[c].points.size(); ++k)
            if (Dist2(toScreen(curves[c].points[k]), pos) < kHitPixels)
                return kHandleBase[c] + k;
    return -1;
}

void CrossEdit::buildCrossPorts()
{
    // Stale context is cleared before the empty-airfoil check, so a rib without an airfoil shows
    // no cross-ports.
    holes.clear();
    for (QPolygonF& t : triangles)
        t.clear();
    if (workFoil.isEmpty())
        return;
    // Context only: the cross ports manager edits them, and the layout is
    // the picture's own.
    const ParaStruct& flat = *wing->view(*design);
    HoleLayout layout = Hole_Layout_Of(flat);
    Set_Triang_Index_Values(flat, kWorkRib, &layout);
    Reset_baseTri_Array(flat, workFoil, 0, false, &layout);
    Calc_current_grup_all_tribase(flat, 0, &layout);
    // Thirteen anchor points and cross-port group 0's eleven triangles are copied into the arrays
    // that paintEvent draws.
    for (int i = 0; i < 13; ++i)
        anchors[i] = layout.baseTriPoints[i];
    for (int i = 0; i < 11; ++i) {
        const Triang& t = layout.crossPorts[0].triangles[i];
        triangles[i] = QPolygonF({t.corner[0], t.corner[1], t.corner[2]});
        // Holes accumulate over all eleven base triangles.
        holes += Create_div_Triangles(&flat, layout.baseTriangles[i], false);
    }
}

void CrossEdit::Update_Miniribs()
{
    frontOutline.clear();
    rearOutline.clear();
    const double chord = design->chord[kWorkRib];
    // Same guard as Update_Reinforcements: no airfoil or no positive chord leaves both outlines
    // empty.
    if (workFoil.isEmpty() || !(chord > 0))
        return;
    QList<QVector3D> outline3D;
    const ParaStruct& flat = *wing->view(*design);
    // The flat outlines are in plan units; the drawing has the chord at
    // its scale.
    frontOutline = scaled(unfold_FrontFoil(flat, kWorkRib, &outline3D).outline, kScale / chord);
    rearOutline = scaled(unfold_RearFoil(flat, kWorkRib, &outline3D).outline, kScale / chord);
}

QRectF CrossEdit::drawingExtent() const
{
    // The airfoil with its row letters and attachment marks around it.
    if (workFoil.isEmpty())
        return QRectF();
    // The larger bottom margin covers the row letters, which are drawn 20 pixels below each
    // attachment.
    return workFoil.boundingRect().adjusted(-12, -12, 12, 28);
}

std::optional<ViewFit> CrossEdit::fittedView()
{
    // The whole rib in the view, clear of its edges, as large as the pane
    // holds it: a maximized window shows it larger.
    const QRectF drawing = drawingExtent();
    // An 8-pixel inset keeps the rib clear of the widget's edges; an empty drawing or a pane too
    // small to inset gives no fit.
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    if (drawing.isEmpty() || area.isEmpty())
        return std::nullopt;
    return Fit_In(drawing, area);
}

void CrossEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar shows the view as it was left.
    if (event->spontaneous())
        return;
    // workFoil is set before drawingReady because drawingExtent and fittedView read it, and before
    // the cross-ports, which return early without it.
    workFoil = init_Work_Airfoil(design->ribAirfoils[kWorkRib], kScale);
    drawingReady();
    buildCrossPorts();
    Setup_MylarPoints();
    Setup_RodPoints();
    Setup_Rod2Point();
    Update_Reinforcements();
    repaint();
}

void CrossEdit::mousePressEvent(QMouseEvent* event)
{
    // A second button pressed while one is held is ignored; only a release clears the flag.
    if (pressed)
        return;
    pressed = true;
    // Each press clears the selection, so a right-button press, which fits the view, leaves no
    // handle selected.
    selected = -1;
    lastMouse = event->pos();
    if (event->button() == Qt::LeftButton) {
        selected = SelectPoint(event->pos());
    } else if (event->button() == Qt::RightButton) {
        fitView();
    }
}

void CrossEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed)
        return;
    // Moves go by the step since the last event, and lastMouse advances even while the left button
    // is up.
    const QPoint d = event->pos() - lastMouse;
    lastMouse = event->pos();
    if (event->buttons() & Qt::LeftButton)
        repaintPoints(d.x(), d.y());
    repaint();
}

void CrossEdit::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    repaint();
}

void CrossEdit::keyPressEvent(QKeyEvent* event)
{
    // Each arrow moves the selected handle by one screen pixel; any other key goes to the base
    // class.
    switch (event->key()) {
    case Qt::Key_Left: repaintPoints(-1, 0); break;
    case Qt::Key_Up: repaintPoints(0, -1); break;
    case Qt::Key_Right: repaintPoints(1, 0); break;
    case Qt::Key_Down: repaintPoints(0, 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    update();
}

void CrossEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing order puts handles above the rib and the cross-port context on top.
    applyView(painter);
    drawRib(painter);
    drawAnchors(painter);
    drawHandles(painter);
    drawCrossPorts(painter);
}

// The rib: its line attachments, airfoil, mylar, rods, mini-ribs and
// mylar in-spline.
void CrossEdit::drawRib(QPainter& painter) const
{
    // 1: line attachments and the airfoil
    painter.setPen(QPen(Qt::black, 0));
    for (int i = 0; i < workFoil.size(); ++i) {
        // Only airfoil points with a line row (a non-negative index) get an attachment circle and
        // a letter.
        const int row = getLineIndex(design, i, kWorkRib);
        if (row < 0)
            continue;
        painter.drawEllipse(workFoil[i], 5, 5);
        painter.drawText(workFoil[i] + QPointF(-5, 20), LineLetter(row));
    }
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolygon(workFoil);

    // 2: the flat mylar sheet and rods of rib 1
    QPen cosmetic(Qt::black, 0);
    if (!mylarSheet.isEmpty()) {
        painter.setPen(cosmetic);
        painter.setBrush(Qt::lightGray);
        painter.drawPolygon(mylarSheet);
        painter.setBrush(Qt::NoBrush);
    }
    if (!upperRodCurve.isEmpty()) {
        painter.setPen(QPen(Qt::green, 2));
        painter.drawPolyline(upperRodCurve);
    }
    if (!lowerRodCurve.isEmpty()) {
        painter.setPen(QPen(Qt::darkGreen, 2));
        painter.drawPolyline(lowerRodCurve);
    }

    // 3, 4: the mini-rib outlines
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(QBrush(Qt::black, Qt::Dense4Pattern));
    if (!frontOutline.isEmpty())
        painter.drawPolygon(frontOutline);
    painter.setBrush(Qt::lightGray);
    if (!rearOutline.isEmpty())
        painter.drawPolygon(rearOutline);
    painter.setBrush(Qt::NoBrush);

    // 5: the mylar in-spline
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(inSpline.curve);
}

// The cross-port anchors of rib 1.
void CrossEdit::drawAnchors(QPainter& painter) const
{
    const QPen blue(Qt::blue, 0);
    const QPen red(Qt::red, 0);
    const QPen whiteDots(Qt::white, 0, Qt::DotLine);
    if (!workFoil.isEmpty()) {
        painter.setPen(blue);
        for (const QPointF& a : anchors)
            painter.drawEllipse(a, 3, 3);
        painter.setPen(red);
        // Anchors 7 to 12 get an extra red ring over the blue dot every anchor has.
        for (int i = 7; i < 13; ++i)
            painter.drawEllipse(anchors[i], 5, 5);
        painter.setPen(whiteDots);
        const int links[11][2] = {{0, 1}, {7, 1}, {8, 1}, {8, 2}, {9, 2}, {9, 3},
                                  {10, 3}, {10, 4}, {11, 4}, {11, 5}, {12, 5}};
        for (const auto& l : links)
            painter.drawLine(anchors[l[0]], anchors[l[1]]);
    }
}

// The handles, the same size on screen at every zoom.
void CrossEdit::drawHandles(QPainter& painter) const
{
    const QPen red(Qt::red, 0);
    const QPen whiteDots(Qt::white, 0, Qt::DotLine);
    // Handles are placed in chord units; multiplying the radius by px keeps it r screen pixels.
    // Example: at zoom 2, r = 4 is 4 / 2048 of the chord.
    painter.scale(kScale, kScale);
    const double px = 1.0 / (kScale * zoom());
    auto disc = [&](QPointF p, double r, const QColor& fill, const QPen& outline) {
        painter.setPen(outline);
        painter.setBrush(fill);
        painter.drawEllipse(p, r * px, r * px);
    };
    const QPen noPen(Qt::NoPen);
    for (int k = 0; k < curves[0].points.size(); ++k) {
        const bool sel = selected == kHandleBase[0] + k;
        disc(curves[0].points[k], sel ? 8 : 4, sel ? QColor(Qt::blue) : QColor(Qt::lightGray), whiteDots);
    }
    // A rod's end discs are drawn only while it has inner points.
    if (!curves[1].points.isEmpty()) {
        disc(curves[1].first, 9, Qt::lightGray, red);
        disc(curves[1].second, 9, Qt::lightGray, red);
    }
    for (int k = 0; k < curves[1].points.size(); ++k) {
        const bool sel = selected == kHandleBase[1] + k;
        disc(curves[1].points[k], sel ? 8 : 4, sel ? QColor(Qt::blue) : QColor(Qt::green), noPen);
    }
    if (!curves[2].points.isEmpty()) {
        disc(curves[2].first, 9, Qt::darkGray, noPen);
        disc(curves[2].second, 9, Qt::darkGray, noPen);
    }
    for (int k = 0; k < curves[2].points.size(); ++k) {
        const bool sel = selected == kHandleBase[2] + k;
        disc(curves[2].points[k], sel ? 8 : 5, sel ? QColor(Qt::blue) : QColor(Qt::magenta), noPen);
    }
    // Undoes the scale so drawCrossPorts draws in drawing pixels again.
    painter.scale(1 / kScale, 1 / kScale);
}

// The loaded-rib cross-ports of rib 1.
void CrossEdit::drawCrossPorts(QPainter& painter) const
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    // Cross-port triangles are drawn dotted black and their holes dotted blue, with no fill, so
    // the rib stays visible beneath them.
    for (const QPolygonF& t : triangles)
        painter.drawPolygon(t);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    for (const QPolygonF& h : holes)
        painter.drawPolygon(h);
}
