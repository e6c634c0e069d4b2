#include "structure/ui/crosslab_edit.h"

#include "airfoils/foilunfold.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/crossports.h"
#include "structure/crossportview.h"
#include "structure/holefun.h"
#include "structure/structfun.h"
#include "structure/untwistedwing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// Texts and marks stand on the editor's dark background.
const QColor kInk(230, 230, 230);

} // namespace

CrossLab::CrossLab(QWidget* parent)
    : View2D(parent), data(GetDataStruct()), wing(std::make_shared<UntwistedWing>())
{
    setAttribute(Qt::WA_StyledBackground, true);
    setZoomBounds(0.5, 10.0);
}

void CrossLab::takeShownValues(int slot)
{
    using namespace designvalue;
    const bool triangles = Cross_Port_Triangles(group);
    shown[0] = (triangles ? kCrossPortTriangleHoles : kCrossPortBandHoles).at(*data, group, slot);
    shown[1] = (triangles ? kCrossPortTriangleWeb : kCrossPortBandWeb).at(*data, group, slot);
    shown[2] = (triangles ? kCrossPortTriangleRounding : kCrossPortBandRounding).at(*data, group, slot);
}

void CrossLab::Set_Index_Type(int g)
{
    group = g;
    selected = -1;
    Get_Crossport_grup();
    setObjectPosition();
    setup_CurrentGrup(false);
    update();
}

void CrossLab::Get_Crossport_grup()
{
    if (group < 0 || group > 3)
        return;
    takeShownValues(0);
    setWorkFoil(workRib);
}

void CrossLab::Load_Own_Values()
{
    if (group < 0 || group > 3)
        return;
    // Taking a shape's values is no edit: they are its own already.
    takeShownValues(selected >= 0 ? selected : 0);
    update();
}

void CrossLab::setWorkFoil(int rib)
{
    if (group < 0)
        return;
    foil = init_Work_Airfoil(data->ribAirfoils[rib], viewScale);
    workFoil = Cross_Port_Inner_Outline(data, rib, viewScale);
    selected = -1;
}

void CrossLab::setup_CurrentGrup(bool reset)
{
    if (reset)
        keepCurrentValues();
    setWorkFoil(workRib);
    layOutGroup(reset);
    // What is laid out only to be shown stays the editor's own: a design
    // from elsewhere may hold its shapes where this editor would not put
    // them, and showing it is no edit. A reset is one, and the design keeps
    // the group as it is shown.
    if (reset)
        Keep_Group_Layout(data, layout, group);
    rebuildView();
}

void CrossLab::layOutGroup(bool reset)
{
    Refresh_Hole_Layout(*data, &layout);
    if (Cross_Port_Triangles(group)) {
        Set_Triang_Index_Values2(*data, workRib, foil, workFoil, &layout);
        Reset_baseTri_Array(*data, workFoil, group, reset, &layout);
        Calc_current_grup_all_tribase(*data, group, &layout);
    } else if (group == 2 || group == 3) {
        // The stations are found on the airfoil itself, the bands built on
        // the inner outline.
        Set_Trap_Index_Values23(*data, foil, &layout);
        Reset_baseTrap_Array(*data, workFoil, group, reset, &layout);
        Calc_current_grup_all_trap(group, &layout);
    }
}

void CrossLab::keepCurrentValues()
{
    // The values a reset gives every shape; a rounding below 2 makes round
    // holes.
    data->crossPortHoles = shown[0];
    data->crossPortOffset = shown[1];
    data->crossPortCorner = shown[2] < 2 ? 1.0 : shown[2];
}

void CrossLab::rebuildView()
{
    holes = Cross_Port_Group_Holes(data, layout, group);
    miniribOutline.clear();
    const double chord = workRib >= 0 && workRib < kRibSlots ? data->chord[workRib] : 0;
    if ((group == 2 || group == 3) && chord > 0 && !data->ribAirfoils[workRib].isEmpty()) {
        // Laid flat from the untwisted wing, over the rib's own airfoil.
        QList<QVector3D> outline3D;
        const ParaStruct& flat = *wing->view(*data);
        const MiniRibFlat mini =
            group == 2 ? unfold_FrontFoil(flat, workRib, &outline3D) : unfold_RearFoil(flat, workRib, &outline3D);
        const double s = viewScale / chord;
        for (const QPointF& p : mini.outline)
            miniribOutline.append(s * p);
    }
}

void CrossLab::set_cross_port_Param()
{
    if (selected < 0 || group < 0 || group > 3)
        return;
    keepCurrentValues();
    // The shape takes the current values; laying the group out again, as the
    // design now has it, gives the shape what follows from them.
    using namespace designvalue;
    const bool triangles = Cross_Port_Triangles(group);
    (triangles ? kCrossPortTriangleHoles : kCrossPortBandHoles).at(*data, group, selected) = data->crossPortHoles;
    (triangles ? kCrossPortTriangleRounding : kCrossPortBandRounding).at(*data, group, selected) =
        int(data->crossPortCorner);
    (triangles ? kCrossPortTriangleWeb : kCrossPortBandWeb).at(*data, group, selected) = data->crossPortOffset;
    // Where this editor shows it; the design keeps the group as it is shown.
    layOutGroup(false);
    Keep_Group_Layout(data, layout, group);
    rebuildView();
}

void CrossLab::set_n_holes(int v)
{
    shown[0] = v;
    set_cross_port_Param();
    repaint();
}

void CrossLab::set_n_offset(int v)
{
    shown[1] = v;
    set_cross_port_Param();
    repaint();
}

void CrossLab::set_n_corner(int v)
{
    shown[2] = v;
    set_cross_port_Param();
    repaint();
}

void CrossLab::setObjectPosition()
{
    drawingReady();
}

QRectF CrossLab::drawingExtent() const
{
    // The rib with its row letters and attachment marks around it.
    if (foil.isEmpty())
        return QRectF();
    return foil.boundingRect().adjusted(-12, -12, 12, 28);
}

std::optional<ViewFit> CrossLab::fittedView()
{
    // The whole rib in the view below the header line, clear of its edges,
    // at most at its own size.
    const QRectF drawing = drawingExtent();
    const QRectF area = QRectF(rect()).adjusted(8, 30, -8, -8);
    if (drawing.isEmpty() || area.isEmpty())
        return std::nullopt;
    return Fit_In(drawing, area, 1.0);
}

void CrossLab::Apply_EdgeOffset()
{
    setup_CurrentGrup(true);
    repaint();
}

void CrossLab::Reset_Whole_Group()
{
    if (selected < 0)
        return;
    setup_CurrentGrup(true);
    repaint();
}

void CrossLab::SelectPointRegion()
{
    const QPointF p = toDrawing(lastMouse);
    const int slot = Cross_Port_Shape_At(layout, group, p);
    if (slot < 0)
        return;
    selected = slot;
    takeShownValues(slot);
    emit to_setupboxes();
}

double CrossLab::Solid_Area() const
{
    return Solid_Area_Percent(foil, holes);
}

void CrossLab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar keeps the selected shape and the
    // values in the boxes.
    if (event->spontaneous())
        return;
    viewScale = 1024;
    selected = -1;
    workRib = data->firstRib;
    setup_CurrentGrup(false);
    drawingReady();
    emit to_setupboxes();
    repaint();
}

void CrossLab::mousePressEvent(QMouseEvent* event)
{
    selected = -1;
    if (dragging)
        return;
    dragging = true;
    lastMouse = event->pos();
    if (event->button() == Qt::LeftButton) {
        SelectPointRegion();
        repaint();
    } else if (event->button() == Qt::RightButton) {
        fitView();
        repaint();
    }
}

void CrossLab::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    lastMouse = event->pos();
    repaint();
}

void CrossLab::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    repaint();
}

void CrossLab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kInk);
    painter.drawText(QPointF(20, 20), QStringLiteral("cross port group: %1    %solid area: %2")
                                          .arg(group)
                                          .arg(Solid_Area(), 0, 'f', 2));
    painter.drawText(QPointF(int(2 * viewScale / 3), 20), QStringLiteral("WORKING RIB: %1").arg(workRib));

    applyView(painter);
    for (int i = 0; i < foil.size(); ++i) {
        const int row = getLineIndex(data, i, workRib);
        if (row < 0)
            continue;
        painter.drawEllipse(foil[i], 5, 5);
        painter.drawText(foil[i] + QPointF(-5, 20), LineLetter(row));
    }
    painter.setPen(QPen(Qt::yellow, 2));
    painter.drawPolygon(foil);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::white);
    painter.drawPolygon(workFoil);

    if (!miniribOutline.isEmpty()) {
        painter.setPen(QPen(Qt::darkRed, 2));
        painter.setBrush(Qt::lightGray);
        painter.drawPolygon(miniribOutline);
    }

    QPen dotted(Qt::black, 0, Qt::DotLine);
    dotted.setCosmetic(true);
    painter.setPen(dotted);
    for (int i = 0; i < Cross_Port_Shape_Count(group); ++i) {
        painter.setBrush(i == selected ? QBrush(Qt::darkGray) : QBrush(Qt::NoBrush));
        painter.drawPolygon(Cross_Port_Shape_Outline(layout, group, i));
    }
    QPen blue(Qt::blue, 0);
    blue.setCosmetic(true);
    painter.setPen(blue);
    painter.setBrush(Qt::lightGray);
    for (const QPolygonF& hole : holes)
        painter.drawPolygon(hole);
}
