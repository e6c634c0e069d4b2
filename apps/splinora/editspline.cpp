/*
 * Implements the spline's editing area: control points are kept in chords in `p->spline`, and
 * `Frame` maps them onto pixels by a chord that starts at a tenth of the width and spans eight
 * tenths, with its line centred in the space below the band of fields and figures. Mouse, key and
 * context-menu handlers change the control points, using `pnt_selected` and `mousepressed` as
 * their shared selection state. Each edit ends in `Settle_Spline`, either through `Spline_Edited`
 * or at the end of `Action_From_Menu`, before the area is drawn again. Inserting or removing a
 * point shifts the `CP` array and remakes the knots for the new count.
 */
#include "apps/splinora/editspline.h"
#include "widgets/widgetinteraction.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "apps/splinora/foilroutines.h"
#include "apps/splinora/myopenfile.h"
#include "apps/splinora/shared_links.h"

namespace splinora {

namespace {

// Starting spline of button "S" in chords (x along the chord, y down).
constexpr double symX[10] = {1.0, 0.7, 0.3, 0.05, 0.0, 0.0, 0.05, 0.3, 0.7, 1.0};
// The table is mirrored: entries i and 9-i share x and have opposite y, and both ends sit at the
// trailing edge (1, 0).
constexpr double symY[10] = {0.0, 0.025, 0.07, 0.08, 0.01, -0.01, -0.08, -0.07, -0.025, 0.0};

// `SelectPoint` compares the `Dist2` of a point's view position and the press position against
// this value.
constexpr double selectRadius = 8.0;

} // namespace

EditSpline::EditSpline(QWidget* parent)
    : View2D(parent)
    , p(GetDataStruct())
{
    setZoomBounds(0.5, 4.0);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Called last, because it writes into the record that `p` must already point to.
    Init_widget();
}

QSize EditSpline::minimumSizeHint() const
{
    return QSize(W_res, H_res);
}

EditSpline::ChartFrame EditSpline::Frame() const
{
    ChartFrame f;
    f.rect = rect();
    f.wr = f.rect.right() - f.rect.left();
    f.H = f.rect.bottom() - f.rect.top();
    // Example: a width of 1001 gives `rect().right()` 1000, so `wr` is 1000, `xc` is 100 and `L_T`
    // is 800, and the chord runs from x 100 to x 900.
    f.xc = int(f.wr * 0.1);
    f.L_T = f.wr - 2 * f.xc;
    // Below the fields and the figures, in the middle of the rest.
    f.band = Band_Bottom();
    // Example: with `H` 767 and `band` 120, `yc` is 120 + 647/2 = 443; when the area is shorter
    // than the band, `yc` stays at the band.
    f.yc = f.band + std::max(0, f.H - f.band) / 2;
    f.Orig = QPointF(f.xc, f.yc);
    f.TE = QPointF(f.L_T + f.xc, f.yc);
    return f;
}

namespace {
constexpr int kInfoLines = 4;
constexpr int kMargin = 10;
} // namespace

int EditSpline::Band_Bottom() const
{
    const QFontMetrics metrics(font());
    // With no child fields, `childrenRect` is invalid and the band starts at 0.
    const int fields = childrenRect().isValid() ? childrenRect().bottom() + 1 : 0;
    // A 6-pixel gap, then the four figure lines (`kInfoLines`), then 4 more pixels;
    // `Info_Line_Boxes` starts its lines at the same 6-pixel offset.
    return fields + 6 + kInfoLines * metrics.lineSpacing() + 4;
}

QRect EditSpline::Chart_Area() const
{
    const int top = Band_Bottom();
    return QRect(0, top, width(), std::max(0, height() - top));
}

QStringList EditSpline::Info_Lines() const
{
    return Thickness_Lines(p->baseAirfoil, QStringLiteral("Background foil: "),
                           QFileInfo(p->baseAirfoilName).baseName())
         + Thickness_Lines(p->workAirfoil, QStringLiteral("Spline ....... : "),
                           QFileInfo(p->spline.airfoilName).baseName());
}

QList<QRectF> EditSpline::Info_Line_Boxes() const
{
    const QStringList infoLines = Info_Lines();
    const QFontMetricsF metrics(font());
    const double top = (childrenRect().isValid() ? childrenRect().bottom() + 1 : 0) + 6;
    QList<QRectF> boxes;
    for (int k = 0; k < infoLines.size(); ++k)
        boxes << QRectF(kMargin, top + k * metrics.lineSpacing(), metrics.horizontalAdvance(infoLines[k]),
                        metrics.height());
    return boxes;
}

QStringList EditSpline::Thickness_Lines(const QPolygonF& poly, const QString& label, const QString& name) const
{
    // An empty airfoil still gives two (empty) lines, so `Info_Lines` always has the four lines
    // the band is sized for.
    if (poly.isEmpty())
        return {QString(), QString()};
    QString St[2];
    FindThickness(&poly, St);
    const QFontMetrics metrics(font());
    // The name gets what is left of the width after the margins, the label and the thickness
    // figure; the value is clamped at 0 so eliding never gets a negative width.
    const int room = width() - 2 * kMargin - metrics.horizontalAdvance(label + ": " + St[0]);
    return {label + metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)) + ": " + St[0],
            QStringLiteral("      || ") + St[1]};
}

void EditSpline::Init_widget()
{
    fontheight = 10;
    mousepressed = false;
    knot_string = " //////";
    pnt_selected = -1;
    p->spline.startVent = 0.0;
    p->spline.endVent = 0.0;
    top_p = 0.0;
    bot_p = 0.0;
    // The point and knot counts are zeroed before `Settle_Spline`, so it settles an empty spline.
    p->spline.num_pnt = 0;
    p->spline.num_knt = 0;
    Settle_Spline(p);
    fitView();
}

void EditSpline::Update_geometry()
{
    // The spline is in chords: only its drawing moves.
    update();
}

QPointF EditSpline::Drawing_Point(QPointF cp) const
{
    const ChartFrame f = Frame();
    // Both axes scale by `L_T`, so shapes keep their proportions; example: cp (0.5, 0.02) with
    // `xc` 100, `L_T` 800 and `yc` 443 lands at (500, 459).
    return QPointF(f.xc + cp.x() * f.L_T, f.yc + cp.y() * f.L_T);
}

QPointF EditSpline::Spline_Point(QPointF drawing) const
{
    const ChartFrame f = Frame();
    // `L_T` is 0 or less only for a zero-width area; returning here avoids dividing by it.
    if (f.L_T <= 0)
        return QPointF();
    return QPointF((drawing.x() - f.xc) / f.L_T, (drawing.y() - f.yc) / f.L_T);
}

void EditSpline::Spline_Edited()
{
    Settle_Spline(p);
    repaint();
}

void EditSpline::Reset_view()
{
    mousepressed = false;
    pnt_selected = -1;
    fitView();
}

std::optional<ViewFit> EditSpline::fittedView()
{
    // The chart is laid out for the area's size: the whole of it shows one
    // to one.
    return ViewFit();
}

void EditSpline::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        View2D::showEvent(event);
        return;
    }
    // `showEvent` runs on every show, so the menu is connected only once.
    if (!contextMenuConnected) {
        connect(this, &QWidget::customContextMenuRequested, this, &EditSpline::ShowContextMenu);
        contextMenuConnected = true;
    }
    repaint();
}

void EditSpline::repaint_opened_spline()
{
    // A spline read from a file settles as an edit does: one an earlier
    // version saved in the pixels of its window comes out in chords.
    Spline_Edited();
}

// --- Mouse, wheel and keys -------------------------------------------------

void EditSpline::mousePressEvent(QMouseEvent* event)
{
    // A second press while one is held is ignored until the release.
    if (mousepressed)
        return;
    lastPos = event->position().toPoint();
    lastPosF = event->position();
    mousepressed = true;
    // Only the left button selects; presses of other buttons keep the current selection.
    if (event->buttons() & Qt::LeftButton)
        pnt_selected = SelectPoint();
    repaint();
}

void EditSpline::mouseMoveEvent(QMouseEvent* event)
{
    // The middle button's pan is the view's own.
    if (!mousepressed)
        return;
    const QPoint pos = event->position().toPoint();
    lastPos = pos;
    // The bounds are checked again because a point can have been removed while the button was
    // held.
    if ((event->buttons() & Qt::LeftButton) && pnt_selected >= 0
        && pnt_selected < p->spline.num_pnt && Frame().L_T > 0) {
        // The pointer goes through `toDrawing` into drawing coordinates and then through
        // `Spline_Point` into chords, so dragging works at any zoom or pan.
        p->spline.CP[pnt_selected] = Spline_Point(toDrawing(QPointF(pos)));
        Spline_Edited();
    }
}

void EditSpline::mouseReleaseEvent(QMouseEvent*)
{
    mousepressed = false;
    repaint();
}

void EditSpline::mouseDoubleClickEvent(QMouseEvent*)
{
    fitView();
    Spline_Edited();
}

void EditSpline::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape only drops the selection; the area stays.
        mousepressed = false;
        pnt_selected = -1;
        repaint();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mousepressed = false;
        repaint();
        break;
    case Qt::Key_Delete:
        Remove_Point();
        mousepressed = false;
        pnt_selected = -1;
        Spline_Edited();
        break;
    // Each arrow key moves the selected point by one drawing pixel, that is 1/`L_T` chords (1/800
    // for an 800-pixel chord).
    case Qt::Key_Left:
        MovePoint(-1, 0);
        break;
    case Qt::Key_Up:
        MovePoint(0, -1);
        break;
    case Qt::Key_Right:
        MovePoint(1, 0);
        break;
    case Qt::Key_Down:
        MovePoint(0, 1);
        break;
    default:
        break;
    }
}

// --- Context menu -----------------------------------------------------------

void EditSpline::ShowContextMenu(const QPoint& pos)
{
    const SplineFoil& s = p->spline;
    const bool room = s.num_pnt < MAXNUMPOINTS;
    QMenu menu;
    QList<QAction*> entries;
    // Entries 0 and 5 are separators; the entry indexes are the cases of `Action_From_Menu`, which
    // ignores 0 and 5.
    entries << menu.addAction("________________");
    entries << menu.addAction("Normalize spline");
    entries[1]->setEnabled(s.num_pnt >= 1);
    entries << menu.addAction("Append point to spline");
    entries[2]->setEnabled(room);
    entries << menu.addAction("Insert point after selected point");
    entries[3]->setEnabled(pnt_selected >= 0 && room);
    entries << menu.addAction("Remove selected point");
    entries[4]->setEnabled(pnt_selected >= 0);
    entries << menu.addAction("________________");
    entries << menu.addAction("set hull        ");
    QAction* chosen = Popup_Menu(&menu, mapToGlobal(pos));
    // The menu takes the release of the press that opened it.
    mousepressed = false;
    const int index = entries.indexOf(chosen);
    // A result that is none of the entries (index -1) leaves the spline as it was.
    if (index < 0)
        return;
    Action_From_Menu(pos, index);
    // `Action_From_Menu` has already settled the spline; this call settles it again and repaints.
    Spline_Edited();
}

void EditSpline::Action_From_Menu(QPoint P, int m)
{
    switch (m) {
    case 1:
        Normalize_Spline_Poly();
        break;
    case 2:
        Append_New_Point(P);
        break;
    case 3:
        New_Point_Insert(P);
        break;
    case 4:
        Remove_Point();
        break;
    case 6:
        Toggle_Conic_Control();
        break;
    default:
        break;
    }
    Settle_Spline(p);
}

// --- Editing ----------------------------------------------------------------

int EditSpline::SelectPoint()
{
    const SplineFoil& s = p->spline;
    // The first and last control points cannot be selected; when several points are within range,
    // the lowest index wins.
    for (int i = 1; i <= s.num_pnt - 2; ++i) {
        const QPointF screen = toView(Drawing_Point(s.CP[i]));
        if (Dist2(screen, QPointF(lastPos)) < selectRadius)
            return i;
    }
    return -1;
}

void EditSpline::MovePoint(int dx, int dy)
{
    const int L_T = Frame().L_T;
    if (pnt_selected < 0 || pnt_selected >= p->spline.num_pnt || L_T <= 0)
        return;
    // By a pixel of the drawing.
    p->spline.CP[pnt_selected] += QPointF(dx, dy) / L_T;
    Spline_Edited();
}

void EditSpline::Append_New_Point(QPoint P)
{
    SplineFoil& s = p->spline;
    if (pnt_selected >= 1 || s.num_pnt >= MAXNUMPOINTS || Frame().L_T <= 0)
        return;
    curPnt = toDrawing(QPointF(P));
    s.CP[s.num_pnt] = Spline_Point(curPnt);
    s.num_pnt += 1;
    // The knots are remade for the new point count.
    s.init_knots();
}

void EditSpline::New_Point_Insert(QPoint P)
{
    SplineFoil& s = p->spline;
    const int k = pnt_selected;
    if (k < 0 || k >= s.num_pnt || s.num_pnt >= MAXNUMPOINTS || Frame().L_T <= 0)
        return;
    if (k == s.num_pnt - 1) {
        Append_New_Point(P);
        return;
    }
    curPnt = toDrawing(QPointF(lastPos));
    // The new point goes halfway between the press position and the next point; example: a press
    // at (0.2, 0.0) and `CP[k+1]` at (0.4, 0.06) give (0.3, 0.03).
    const QPointF added = 0.5 * (Spline_Point(curPnt) + s.CP[k + 1]);
    // Points are shifted from the end down to k+2 so none is overwritten; the earlier check keeps
    // index `num_pnt` below `MAXNUMPOINTS`.
    for (int i = s.num_pnt; i > k + 1; --i)
        s.CP[i] = s.CP[i - 1];
    s.CP[k + 1] = added;
    s.num_pnt += 1;
    s.init_knots();
}

void EditSpline::Remove_Point()
{
    SplineFoil& s = p->spline;
    const int k = pnt_selected;
    if (k < 0 || k >= s.num_pnt)
        return;
    // The points after k move down one place, overwriting point k.
    for (int i = k; i < s.num_pnt - 1; ++i)
        s.CP[i] = s.CP[i + 1];
    s.num_pnt -= 1;
    mousepressed = false;
    pnt_selected = -1;
    s.init_knots();
}

void EditSpline::Toggle_Conic_Control()
{
    SplineFoil& s = p->spline;
    if (pnt_selected < 0 || !is_between(s.degree, s.num_knt - s.degree, pnt_selected))
        return;
    // Keeps the written knot index below `MAXNUMKNOTS`.
    if (pnt_selected + 2 >= MAXNUMKNOTS)
        return;
    // Sets the following knot just 0.0001 above knot `pnt_selected+1`.
    s.b_knots[pnt_selected + 2] = s.b_knots[pnt_selected + 1] + 0.0001;
}

void EditSpline::ScaleFoil(double fac)
{
    // The distances from the chord line.
    SplineFoil& s = p->spline;
    for (int i = 0; i < s.num_pnt; ++i)
        s.CP[i].setY((1.0 + 0.02 * fac) * s.CP[i].y());
    Spline_Edited();
}

void EditSpline::RotateSpline(double fi)
{
    // About the trailing edge, clockwise on the screen for a positive
    // angle (y down).
    SplineFoil& s = p->spline;
    for (int i = 0; i < s.num_pnt; ++i)
        s.CP[i] = RotFixP(fi, QPointF(1.0, 0.0), s.CP[i]);
    // The spline is settled here but the area is not repainted, unlike `ScaleFoil`.
    Settle_Spline(p);
}

void EditSpline::Generate_symetric_spline()
{
    SplineFoil& s = p->spline;
    // Ten points fit, since `MAXNUMPOINTS` is 30.
    for (int i = 0; i < 10; ++i)
        s.CP[i] = QPointF(symX[i], symY[i]);
    s.num_pnt = 10;
    s.init_knots();
    pnt_selected = -1;
    Settle_Spline(p);
}

FileSaveResult EditSpline::Save_airfoil_table(const QString& filename)
{
    // From the spline itself: the drawing has no part in it.
    return Save_File(filename, Airfoil_Table_FileText(filename, Spline_Airfoil(p->spline)).toUtf8());
}

// --- Normalisation ----------------------------------------------------------

QPolygonF EditSpline::normalize_FromScreen(const QPolygonF& poly) const
{
    QPolygonF result;
    const ChartFrame f = Frame();
    if (f.L_T <= 0)
        return result;
    result.reserve(poly.size());
    for (const QPointF& pt : poly)
        result.append(QPointF((pt.x() - f.xc) / f.L_T, -(pt.y() - f.yc) / f.L_T));
    return result;
}

void EditSpline::Normalize_Spline_Poly()
{
    Settle_Spline(p);
}

// --- Helpers nothing in the program calls ------------------------------------

QPointF EditSpline::myAnchor() const
{
    return QPointF(mapFromGlobal(QCursor::pos()));
}

QSize EditSpline::SizeHint() const
{
    return QSize(width(), height());
}

void EditSpline::Translate_Spline(QPointF delta)
{
    SplineFoil& s = p->spline;
    const int L_T = Frame().L_T;
    if (s.num_pnt <= 0 || L_T <= 0)
        return;
    // delta in drawing pixels.
    for (int i = 0; i < s.num_pnt; ++i)
        s.CP[i] += delta / L_T;
    // After the shift, both ends are pinned back to the trailing edge.
    s.CP[0] = QPointF(1.0, 0.0);
    s.CP[s.num_pnt - 1] = QPointF(1.0, 0.0);
    Settle_Spline(p);
}

double Dist_Spline_Pnt(const QPolygonF& poly, QVector2D P)
{
    // With no points, the starting value 1e18 is returned.
    double d = 1e18;
    for (const QPointF& pt : poly)
        d = std::min(d, Dist2(pt, P.toPointF()));
    return d;
}

} // namespace splinora
