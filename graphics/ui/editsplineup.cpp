/*
 * The widget side of the design-line editor. It turns presses, drags, releases, arrow keys and
 * menu choices into SplineEditor calls, and paints only what the editor and the background hold.
 * One view transform maps design units to pixels: widget = offset + scale × design. Input comes
 * back through toDesign, hit tests go out through toWidget, and painting uses the painter's
 * translate and scale. The background, area and snap markers are rebuilt from the design when a
 * side is chosen or the widget is shown, and only then is the fit session told the drawing is
 * ready.
 */
#include "graphics/ui/editsplineup.h"
#include "widgets/widgetinteraction.h"

#include "core/parastruct.h"
#include "geom/designcurves.h"
#include "core/viewfit.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineF>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Indexed by entry number as Menu_Entry_Enabled and Action_From_Menu use them; the blank entries
// 0, 3 and 8 fall to their default case and are never enabled.
const char* const kMenuTexts[10] = {"  ",           "Add point,spline",   "Insert point",
                                    "  ",           "Remove point",      "Remove spline",
                                    "Reset spline   ", "Close spline curve", "  ",
                                    "SNAP to spline edges"};

// A width-0 cosmetic pen stays one pixel wide whatever scale paintEvent gives the painter, unlike
// the QPen(colour, 3) pens, which grow and shrink with the zoom.
QPen cosmetic(const QColor& colour, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

EditSplineUP::EditSplineUP(QWidget* parent)
    : QWidget(parent), edit(GetDataStruct()), fits(this, [this] { return fitView(); })
{
    connect(this, &QWidget::customContextMenuRequested, this, &EditSplineUP::ShowContextMenu);
    const ParaStruct* design = edit.design;
    // Read once here; the axes drawn by Coor_System do not follow later changes of the design.
    axisPos[0] = int(design->ribSpanPos[0]);
    axisPos[1] = int(design->trailingEdgeX[0]);
}

void EditSplineUP::setCurrentside(char side)
{
    // Order matters: the side is set first so Reload loads that side's lines; the background and
    // markers are built from the reloaded editor; drawingReady comes last because fitView measures
    // the background.
    edit.Set_DesignSide(side);
    edit.Reload();
    Rebuild_Background();
    fits.drawingReady();
    update();
}

void EditSplineUP::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    edit.Reload();
    Rebuild_Background();
    // The session saw the show before the background was built.
    fits.drawingReady();
    update();
}

QRectF EditSplineUP::drawingExtent() const
{
    const DesignBackground& b = background;
    // An empty rect for no side makes fitView return false, leaving the view as it is.
    if (b.side != 0 && b.side != 1)
        return QRectF();
    QRectF extent = b.areaOutline.boundingRect() | b.trailingEdge.boundingRect() | b.edge.boundingRect();
    if (!b.nose.isEmpty())
        extent |= b.nose.boundingRect();
    const QFontMetricsF metrics(font());
    extent |= QRectF(b.titleRect.topLeft(), QSizeF(metrics.horizontalAdvance(b.title), metrics.height()));
    if (b.billowShown) {
        // The label is drawn with its baseline at billowLabelPos, so its box starts one ascent
        // above that point.
        extent |= QRectF(b.billowLabelPos - QPointF(0, metrics.ascent()),
                         QSizeF(metrics.horizontalAdvance(b.billowLabel), metrics.height()));
        if (!b.billowLine.isEmpty())
            extent |= b.billowLine.boundingRect();
    }
    return extent;
}

bool EditSplineUP::fitView()
{
    const QRectF drawing = drawingExtent();
    // Written as !(> 0) so a NaN size is refused as well as an empty one.
    if (!(drawing.width() > 0) || !(drawing.height() > 0))
        return false;
    // Below the controls the dialog puts on the view and left of the
    // information text, which stands in the top right corner.
    constexpr double kMargin = 8;
    const double top = childrenRect().isValid() ? childrenRect().bottom() + kMargin : kMargin;
    // The pane, for example, in a widget 1001 wide: x from 8 to 0.8 × 1000 − 8 = 792, y from 8
    // below the dialog's controls down to 8 above the bottom.
    const QRectF beside(QPointF(kMargin, top), QPointF(0.8 * (width() - 1) - kMargin, height() - kMargin));
    // A side that lies whole in the pane at its own size and place keeps
    // them: its points stand where they always stood on the screen.
    if (beside.contains(drawing)) {
        scale = 1.0;
        offset = QPointF();
        update();
        return true;
    }
    const ViewFit fit = Fit_In(drawing, beside, 1.0, FitAlign::TopLeft);
    scale = fit.zoom;
    offset = fit.offset;
    update();
    return true;
}

int EditSplineUP::pointUnder(QPoint pos) const
{
    // Within 8 pixels on the screen, whatever the scale.
    const Spline& line = edit.workLine;
    // The clamp keeps a negative or oversized pointCount from reading outside points; the lowest
    // index within reach wins.
    const int n = std::clamp(line.pointCount, 0, kSplinePoints);
    for (int i = 0; i < n; ++i)
        if (QLineF(QPointF(pos), toWidget(line.points[i])).length() < 8.0)
            return i;
    return -1;
}

void EditSplineUP::Rebuild_Background()
{
    // With side -1 the previous area outline is kept, so drags are still bounded.
    background = Design_Background(edit.design, edit.side());
    if (background.side >= 0)
        area = background.areaOutline;
    markers = edit.Snap_Markers();
}

void EditSplineUP::Refresh_Background()
{
    Rebuild_Background();
    update();
}

void EditSplineUP::Update_Spline_list()
{
    edit.Update_Spline_list();
    update();
}

void EditSplineUP::Set_Current_Spline(int id)
{
    edit.Set_Current_Spline(id);
    // Redraws only for an id inside the copy; the editor ignores other ids.
    if (id >= 0 && id < edit.lineList.size())
        update();
}

// ---------------------------------------------------------------- mouse, keys

void EditSplineUP::mousePressEvent(QMouseEvent* event)
{
    // A press while another is pending, such as a second button during a drag, is ignored until
    // the release.
    if (edit.pressPending)
        return;
    const QPoint pos = event->position().toPoint();
    edit.pressPending = true;
    lastMousePos = pos;
    if (event->button() == Qt::LeftButton) {
        // A press away from every point stores the work line and starts an empty new one, since
        // Update_Spline_list runs when nothing is selected.
        edit.selectedPoint = pointUnder(pos);
        if (edit.selectedPoint < 0)
            edit.Update_Spline_list();
        setup_snapPoints();
    } else if (event->button() == Qt::MiddleButton && edit.currentLine < 0) {
        // Only with no line current: the id found, -1 included, becomes currentLine. With a line
        // current, a middle press only starts a pan.
        const int id = Select_Spline(edit.lineList, edit.side(), toDesign(pos).toPoint(), QPointF());
        edit.currentLine = id;
        if (id >= 0)
            edit.Set_Current_Spline(id);
    }
    update();
}

void EditSplineUP::mouseMoveEvent(QMouseEvent* event)
{
    if (!edit.pressPending)
        return;
    const QPoint pos = event->position().toPoint();
    const QPoint before = lastMousePos;
    lastMousePos = pos;
    if ((event->buttons() & Qt::LeftButton) && edit.Point_Is_Selected()) {
        if (edit.Drag_Selected_Point(toDesign(pos), area))
            update();
    } else if (event->buttons() & Qt::MiddleButton) {
        // Panning is vertical only: the y moved since the last event is added to the offset.
        offset.ry() += pos.y() - before.y();
        fits.userMoved();
        update();
    }
}

void EditSplineUP::mouseReleaseEvent(QMouseEvent*)
{
    // Every release tries to snap the selected point before the pending press is cleared; nothing
    // changes when no end is within reach.
    Snap_Current_Point();
    edit.pressPending = false;
    markers.clear();
    update();
}

void EditSplineUP::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // One design unit per key, so at a scale below 1 a step is less than a pixel on the screen.
    case Qt::Key_Left: Move_SelectedPoint(-1, 0); break;
    case Qt::Key_Right: Move_SelectedPoint(1, 0); break;
    case Qt::Key_Up: Move_SelectedPoint(0, -1); break;
    case Qt::Key_Down: Move_SelectedPoint(0, 1); break;
    // Escape and the other keys are the dialog's.
    default: QWidget::keyPressEvent(event); break;
    }
}

void EditSplineUP::Move_SelectedPoint(double dx, double dy)
{
    if (edit.Move_SelectedPoint(dx, dy, area))
        update();
}

void EditSplineUP::setup_snapPoints()
{
    markers = edit.Snap_Markers();
}

void EditSplineUP::Snap_Current_Point()
{
    if (edit.Snap_Current_Point())
        update();
}

// ---------------------------------------------------------------- menu

bool EditSplineUP::Menu_Entry_Enabled(int m) const
{
    const bool line = edit.Line_Is_Current();
    const bool point = edit.Point_Is_Selected();
    switch (m) {
    case 1: return true;
    // Insert, Remove point and Snap need both a current line and a selected point; Remove, Reset
    // and Close need only the line.
    case 2: case 4: case 9: return point && line;
    case 5: case 6: case 7: return line;
    default: return false;
    }
}

void EditSplineUP::ShowContextMenu(QPoint pos)
{
    QMenu menu;
    QList<QAction*> actions;
    for (int m = 0; m < 10; ++m) {
        QAction* a = menu.addAction(QString::fromLatin1(kMenuTexts[m]));
        a->setEnabled(Menu_Entry_Enabled(m));
        actions.append(a);
    }
    QAction* chosen = Popup_Menu(&menu, mapToGlobal(pos));
    // The release of the press that opened the menu went to the menu: the
    // next press must not wait for it.
    edit.pressPending = false;
    if (chosen)
        Action_From_Menu(pos, int(actions.indexOf(chosen)));
}

void EditSplineUP::Action_From_Menu(QPoint P, int m)
{
    switch (m) {
    case 1:
        edit.Append_New_Point(toDesign(P));
        break;
    case 2:
        // The press that opened the menu is the `pressed` point, used when the new point goes
        // between the selected point and the next one.
        edit.New_Point_Insert(toDesign(P), toDesign(lastMousePos));
        break;
    case 4:
        edit.Remove_Point();
        break;
    case 5:
        edit.Remove_Spline();
        break;
    case 7:
        edit.Close_Spline_Curve();
        // The line is stored whether or not it could be closed.
        edit.Update_Spline_list();
        break;
    case 9:
        Snap_Current_Point();
        break;
    default: // 6 "Reset spline" has no action of its own
        break;
    }
    // Rebuilt from the editor's state after the action, which may have changed the line or the
    // selection.
    markers = edit.Snap_Markers();
    update();
}

// ---------------------------------------------------------------- painting

void EditSplineUP::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width() - 1;
    const int h = height() - 1;
    QLinearGradient gradient(QPointF(0, 0), QPointF(w, h));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, edit.side() == 0 ? QColor(150, 100, 150, 100) : QColor(200, 200, 200, 200));
    // The gradient and the information text are drawn before the transform, so they stay put while
    // the view pans and zooms.
    painter.fillRect(QRect(0, 0, w + 1, h + 1), gradient);

    Paint_Info(&painter);

    // Translate before scale gives widget = offset + scale × design, the mapping toWidget and
    // toDesign use; the reverse order would scale the offset too.
    painter.translate(offset);
    painter.scale(scale, scale);
    painter.save();
    Coor_System(&painter);
    paintBackground(&painter);
    Paint_Work_Spline(&painter);
    paint_Snap_Points(&painter);
    painter.setPen(cosmetic(Qt::black));
    painter.drawPath(edit.linePath);
    painter.restore();
}

void EditSplineUP::Paint_Info(QPainter* painter)
{
    // In widget coordinates, with the painter's pen, right of the drawing.
    const int x = int(0.8 * (width() - 1));
    const QStringList lines = edit.Selection_Lines();
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(x, (6 + 2 * i) * textLine + 10, lines.at(i));
}

void EditSplineUP::Coor_System(QPainter* painter)
{
    // Axes through rib 0's trailing edge as it was when the editor was made,
    // across the whole view.
    const QPointF from = toDesign(QPoint(0, 0));
    const QPointF to = toDesign(QPoint(width() - 1, height() - 1));
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter->drawLine(QPointF(from.x(), axisPos[1]), QPointF(to.x(), axisPos[1]));
    painter->drawLine(QPointF(axisPos[0], from.y()), QPointF(axisPos[0], to.y()));
}

void EditSplineUP::paintBackground(QPainter* painter)
{
    const DesignBackground& b = background;
    if (b.side != 0 && b.side != 1)
        return;
    painter->setPen(QPen(Qt::black));
    painter->drawText(b.titleRect, b.title);
    // The area is outlined with the pen of the line drawn last: the O1
    // row's red on top, the trailing edge's blue below.
    if (b.side == 0) {
        painter->setPen(QPen(Qt::blue, 3));
        painter->drawPolyline(b.trailingEdge);
        painter->setPen(QPen(Qt::black, 2, Qt::DotLine));
        painter->drawPolyline(b.nose);
        painter->setPen(QPen(Qt::red, 2));
        painter->drawPolyline(b.edge);
    } else {
        painter->setPen(cosmetic(Qt::red));
        painter->drawPolyline(b.edge);
        painter->setPen(QPen(Qt::blue, 3));
        painter->drawPolyline(b.trailingEdge);
    }
    painter->setBrush(Qt::lightGray);
    painter->drawPolygon(b.areaOutline, Qt::OddEvenFill);
    // The brush is reset so the rib lines, the billow line and the control-point circles drawn
    // afterwards are not filled.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(cosmetic(Qt::black, Qt::DotLine));
    painter->drawLines(b.ribLines);
    if (b.billowShown) {
        // A used billow line gets a one-unit pen that scales with the zoom; an unused one gets a
        // hairline.
        painter->setPen(b.billowUsed ? QPen(Qt::blue, 1, Qt::DotLine) : cosmetic(Qt::blue, Qt::DotLine));
        painter->drawText(b.billowLabelPos, b.billowLabel);
        painter->drawPolyline(b.billowLine);
    }
}

void EditSplineUP::Paint_Work_Spline(QPainter* painter)
{
    // Its control points, the selected one marked, its curve (recomputed
    // by every change of the line, not here).
    const SplineEditor& e = edit;
    painter->setPen(QPen(Qt::red, 1));
    // Also bounded by kSplinePoints, so an oversized pointCount cannot read past the array.
    for (int i = 0; i < e.workLine.pointCount && i < kSplinePoints; ++i)
        painter->drawEllipse(e.workLine.points[i], 6, 6);
    if (e.Point_Is_Selected()) {
        const QPointF p = e.workLine.points[e.selectedPoint];
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::lightGray);
        painter->drawEllipse(p, 9, 9);
        painter->setBrush(Qt::darkGray);
        painter->drawEllipse(p, 6, 6);
        painter->setBrush(Qt::NoBrush);
    }
    painter->setPen(cosmetic(Qt::red));
    painter->drawPolyline(e.workLine.curve);
    // A dot at curve points 0, 100, 200 and so on.
    for (int i = 0; i < e.workLine.curve.size(); i += 100)
        painter->drawEllipse(e.workLine.curve.at(i), 1, 1);
}

void EditSplineUP::paint_Snap_Points(QPainter* painter)
{
    painter->setPen(cosmetic(Qt::red));
    for (const QPointF& m : std::as_const(markers)) {
        // Two flat ellipses, 6 by 1 and 1 by 6, draw a cross at each marker.
        painter->drawEllipse(m, 6, 1);
        painter->drawEllipse(m, 1, 6);
    }
}
