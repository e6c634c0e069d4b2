/*
 * Three widgets edit the billow compensation of the shared design. SkintEdit draws a strip of
 * airfoil points with five markers, the tension curves and an exaggerated inflated rib, and turns
 * mouse, key and wheel input into marker moves. ViewCross plots the relative cloth extension of
 * rib 1's two sides against theory. SkintDialog hosts the editor, creates the extension window
 * once, and routes the rib box, check boxes and sliders into the design. A marker move or a slider
 * change goes through Apply_Edit with DesignEdit::Wing and then Billow_Compensation, which
 * refreshes the editor's cached billow, rib and curves through takeDesign; initSkintEdit must lay
 * the strip out before pixels can map to points.
 */
#include "shape/ui/skintdialog.h"
#include "widgets/editsession.h"

#include "ui_skintdialog.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "widgets/uihelpers.h"
#include "core/canopy.h"
#include "core/cellgrid.h"
#include "core/skintension.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <limits>
#include <cmath>

// Used for the cut marker (3): the apex is the bottom middle, and repeating the first point closes
// the outline.
QPolygonF rect_to_triangle(QRectF r)
{
    QPolygonF t;
    t << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom()) << r.topLeft();
    return t;
}

namespace {
QPointF foilPoint(const QPolygonF& foil, int i)
{
    // Any index outside the polygon gives the origin instead of reading past the end, so a design
    // index beyond the picture draws its circle at (0,0).
    return (i >= 0 && i < foil.size()) ? foil.at(i) : QPointF();
}
} // namespace

// --- The marker strip ----------------------------------------------------------

namespace {

// The wheel's factor at every show: the curves then rise one strip half
// height above the strip at their highest.
constexpr double kOpeningWheel = 7.0;

} // namespace

// Panning is off because the strip is laid out in the widget's own pixels; the editor reads and
// edits the shared design through the marker calls.
SkintEdit::SkintEdit(QWidget* parent)
    : View2D(parent), design(GetDataStruct())
{
    setPanning(false);
    // the form's style sheet gives the strip its background colour
    setAttribute(Qt::WA_StyledBackground, true);
}

void SkintEdit::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QWidget::showEvent(event);
        return;
    }
    // Order matters: the strip is laid out first, the caches are then taken from the design as it
    // is now, and the wheel factor is reset so each opening starts at kOpeningWheel.
    initSkintEdit();
    takeDesign();
    wheelScale = kOpeningWheel;
    repaint();
    QWidget::showEvent(event);
}

void SkintEdit::takeDesign()
{
    // folds is true when the inflated outline crosses itself; Airfoil_Inflation then fills it red
    // instead of cyan.
    billow = Design_Nose_Billow(design);
    rib = Inflated_Rib(design);
    folds = Crosses_Itself(rib.inflated);
    takeCurves();
}

void SkintEdit::takeCurves()
{
    // The rib box can go past the table, so the rib is clamped into its slots; the last slot is
    // read instead of running out of range.
    const int r = std::clamp(currentRib, 0, kRibSlots - 1);
    halfOversize.resize(kAirfoilPoints);
    tension.resize(kAirfoilPoints);
    // Skin_Norma_Tension_Row fills this stack row with one value per airfoil point.
    double row[kAirfoilPoints];
    Skin_Norma_Tension_Row(design, r, row);
    for (int k = 0; k < kAirfoilPoints; ++k) {
        // Both series are scaled 2.5 times, like the rib picture; for example, a Delta_Half of
        // 0.004 is stored as 0.01.
        halfOversize[k] = 2.5 * Delta_Half(design, r, k);
        tension[k] = 2.5 * row[k];
    }
    // The trailing edge stays on the strip.
    halfOversize.last() = 0.0;
    tension.last() = 0.0;
}

void SkintEdit::set_curr_rib(int rib)
{
    // Values below 1 become 1. There is no upper bound here: takeCurves and BillowInfo clamp to
    // their tables.
    currentRib = std::max(rib, 1);
    takeCurves();
    repaint();
}

void SkintEdit::initSkintEdit()
{
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    // cw is the pixel width of a bold 12 px "X". paintEvent sets the same font, so the label
    // offsets fit the drawn text.
    const QRect xr = QFontMetrics(f).boundingRect(QStringLiteral("X"));
    cw = xr.right() - xr.left();
    const QRect r = rect();
    // resizeEvent calls this again, so the markers, the curves and the mouse mapping all follow
    // the same layout.
    strip = SkinStrip::inPane(QSizeF(r.right() - r.left(), r.bottom() - r.top()));
}

QPointF SkintEdit::markerPosition(int i) const
{
    // Only markers 1 to 5 exist. The position is rebuilt from skinControlIndex at each call, so it
    // follows any change of the design.
    if (i < 1 || i > 5)
        return QPointF();
    return strip.marker(i, design->skinControlIndex[i]);
}

void SkintEdit::moveMarkerTo(int i, int index)
{
    // On a false return the marker kept its point, so no edit is applied and the billow is not
    // recomputed; dragging within one point costs nothing.
    if (!Move_Skin_Marker(design, i, index))
        return;
    // The billow is worked out on the wing the moved marker makes.
    Apply_Edit(design, DesignEdit::Wing);
    Billow_Compensation();
}

void SkintEdit::MoveButton(int i, double x)
{
    if (i < 1 || i > 5)
        return;
    // find_j_pos turns the pixel x into the airfoil point under it on the strip.
    moveMarkerTo(i, find_j_pos(x));
}

void SkintEdit::select_button()
{
    // The first marker, counting from 1, whose Dist2 to the mouse is below 16 wins; if none does,
    // selectedMarker stays 0 and drags and arrow keys do nothing.
    selectedMarker = 0;
    for (int i = 1; i <= 5; ++i)
        if (Dist2(markerPosition(i), QPointF(mousePos)) < 16) {
            selectedMarker = i;
            return;
        }
}

void SkintEdit::BillowInfo()
{
    // The point is taken under the mouse x, whatever its height. Width and thickness are R_X
    // values times 1000, printed 4 wide with no decimals; tension is times 10, with one decimal.
    const int j = find_j_pos(mousePos.x());
    const int rib = std::clamp(currentRib, 0, kRibSlots - 1);
    const QString text = QStringLiteral(" W: %1 [mm] \n  H-Thick:%2 [mm] \n  B.C.: %3 [mm]")
                             .arg(1000 * design->R_X(design->cellWidth[rib]), 4, 'f', 0)
                             .arg(1000 * design->R_X(find_Thick(design, rib, j)), 4, 'f', 0)
                             .arg(10 * f_skin_norma_tension(design, rib, j), 3, 'f', 1);
    showToolTip(mapToGlobal(mousePos), text);
}

void SkintEdit::Billow_Compensation()
{
    ::Billow_Compensation(design);
    // The free function reworks the design, and takeDesign then refreshes the strip, the curves
    // and the rib picture from the result.
    takeDesign();
}

void SkintEdit::mousePressEvent(QMouseEvent* event)
{
    // Kept for select_button, BillowInfo and the right-button vertical in paintEvent.
    mousePos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        select_button();
        // A repaint only when a marker was hit, to draw it magenta.
        if (selectedMarker != 0)
            repaint();
    } else if (event->button() == Qt::RightButton) {
        // While this is set, paintEvent draws a cyan vertical at the mouse; release clears it.
        rightButtonDown = true;
        BillowInfo();
        repaint();
    }
}

void SkintEdit::mouseMoveEvent(QMouseEvent* event)
{
    mousePos = event->position().toPoint();
    // A drag needs a marker chosen at press. Each move applies the edit at once, so there is no
    // commit on release.
    if ((event->buttons() & Qt::LeftButton) && selectedMarker != 0) {
        MoveButton(selectedMarker, mousePos.x());
        repaint();
    } else if (event->buttons() & Qt::RightButton) {
        BillowInfo();
        repaint();
    }
}

void SkintEdit::mouseReleaseEvent(QMouseEvent*)
{
    rightButtonDown = false;
    // A moved marker was applied as it moved.
    repaint();
}

void SkintEdit::keyPressEvent(QKeyEvent* event)
{
    const int i = selectedMarker;
    if (i >= 1 && i <= 5 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // Two pixels, and one point at the least where the strip is wider
        // than the airfoil has points; left is toward the higher points.
        const bool left = event->key() == Qt::Key_Left;
        const int at = design->skinControlIndex[i];
        // For example, at point 300, if 2 px to the left still maps to point 300, the marker goes
        // to 301.
        int to = find_j_pos(markerPosition(i).x() + (left ? -2 : 2));
        if (to == at)
            to = at + (left ? 1 : -1);
        moveMarkerTo(i, to);
        repaint();
        return;
    }
    // Escape and the other keys are the dialog's.
    QWidget::keyPressEvent(event);
}

void SkintEdit::wheelTurned(int angleDeltaY, QPointF)
{
    // The curves at their own size at the least.
    wheelScale = Zoom_By_Wheel(wheelScale, angleDeltaY, 1.0, std::numeric_limits<double>::infinity());
    // update schedules a paint, so fast wheel turns merge into one.
    update();
}

void SkintEdit::resizeEvent(QResizeEvent* event)
{
    View2D::resizeEvent(event);
    // The strip follows the editor's size: laid out here, for the paint and
    // the mouse alike.
    initSkintEdit();
}

void SkintEdit::paintEvent(QPaintEvent*)
{
    // Without a first airfoil nothing is drawn, not even the strip.
    if (design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    painter.setFont(f);
    // Paint order: the strip, the curves, the cursor vertical, the markers with their verticals,
    // the billow line, and the rib picture last, over the labels above the strip.
    PaintShema(&painter);
    Paint_PatternTension(&painter);
    if (rightButtonDown) {
        painter.setPen(QPen(Qt::cyan, 1));
        PaintInfoVertical(&painter, mousePos.x(), -1, false);
    }
    Paint_SkinTenPoints(&painter);
    paint_billow_line(&painter);
    Airfoil_Inflation(&painter);
}

void SkintEdit::PaintShema(QPainter* painter)
{
    // Slot 1 of the design's index tables places the lines; pos(1000) and pos(0) bound the strip
    // at its two ends.
    const int nose = design->noseIndex[1];
    const int o1 = design->lineIndex[0][1];
    const int o2 = design->lineIndex[1][1];
    const double m = strip.left, x0 = strip.right, yc = strip.centre, dy = strip.halfHeight;
    painter->setPen(QPen(Qt::blue, 1));
    painter->drawLine(QPointF(m, yc - dy), QPointF(x0, yc - dy));
    painter->drawLine(QPointF(m, yc + dy), QPointF(x0, yc + dy));
    for (int i : {1000, 0, o1, nose})
        painter->drawLine(QPointF(pos(i), yc - dy), QPointF(pos(i), yc + dy));
    // normalized, so the fill works whichever of O1 and O2 lies further left.
    painter->fillRect(QRectF(QPointF(pos(o2), yc - dy), QPointF(pos(o1), yc + dy)).normalized(), Qt::green);
    // Both ends' names inside the band, whatever the font's width.
    const QFontMetricsF metrics(painter->font());
    painter->drawText(QPointF(m + 4, yc), QStringLiteral("TE down"));
    painter->drawText(QPointF(x0 - 4 - metrics.horizontalAdvance(QStringLiteral("TE up")), yc), QStringLiteral("TE up"));
    // The labels start one character width left of their line, so they straddle it.
    painter->drawText(QPointF(pos(nose) - cw, yc), QStringLiteral("LE"));
    painter->drawText(QPointF(pos(o1) - cw, yc), QStringLiteral("O1"));
    painter->drawText(QPointF(pos(o2) - cw, yc), QStringLiteral("O2"));
    painter->setPen(QPen(Qt::cyan, 3));
    // Thick cyan lines mark the top and bottom points.
    for (int i : {design->topIndex[1], design->bottomIndex[1]})
        painter->drawLine(QPointF(pos(i), yc - dy), QPointF(pos(i), yc + dy));
}

QList<QPolygonF> SkintEdit::tensionCurves() const
{
    // Lengths on the plan drawn in proportion to the strip: at the opening
    // wheel the highest of the curves rises one strip half height above it,
    // whatever the cell width makes of the oversize.
    double highest = 0.0;
    // Non-finite values are left out of the maximum, but they are still plotted.
    for (const QList<double>* values : {&halfOversize, &tension})
        for (double v : *values)
            if (std::isfinite(v))
                highest = std::max(highest, std::fabs(v));
    // For example, with halfHeight 30 and highest 0.01, unit is 30/(7·0.01) ≈ 428.6. At wheelScale
    // 7, k is 3000, so the highest value rises 30 px, one half height. If highest is 0, every
    // curve lies flat on the strip's edges.
    const double unit = highest > 0 ? strip.halfHeight / (kOpeningWheel * highest) : 0.0;
    const double k = unit * wheelScale;
    const double above = strip.centre - strip.halfHeight;
    const double below = strip.centre + strip.halfHeight;
    QPolygonF half, upper, lower;
    // takeCurves sizes both lists alike; the double guard bounds the loop by the shorter one
    // anyway.
    for (int i = 0; i < halfOversize.size() && i < tension.size(); ++i) {
        const double x = pos(i);
        half << QPointF(x, above - k * halfOversize.at(i));
        upper << QPointF(x, above - k * tension.at(i));
        // The lower curve mirrors the tension below the strip's bottom edge.
        lower << QPointF(x, below + k * tension.at(i));
    }
    return {half, upper, lower};
}

void SkintEdit::Paint_PatternTension(QPainter* painter)
{
    const QList<QPolygonF> curves = tensionCurves();
    painter->setPen(QPen(Qt::cyan, 1, Qt::DotLine));
    // Curve 0 is the half oversize (dotted cyan); 1 and 2 are the tension above and below (red).
    painter->drawPolyline(curves.at(0));
    painter->setPen(QPen(Qt::red, 1, Qt::SolidLine));
    painter->drawPolyline(curves.at(1));
    painter->drawPolyline(curves.at(2));
}

void SkintEdit::PaintInfoVertical(QPainter* painter, double x, int marker, bool withText)
{
    // x is truncated to whole pixels so the line falls on one column.
    const int ix = int(x);
    const double yc = strip.centre, dy = strip.halfHeight;
    // The vertical runs from one half height above the strip to one half height below it. Marker
    // 3's vertical goes 20 px higher, so its percent label clears the others'.
    const double top = yc - 2 * dy - (marker == 3 ? 20 : 0);
    painter->drawLine(QPointF(ix, top), QPointF(ix, yc + 2 * dy));
    if (!withText)
        return;
    // The rib is clamped into the airfoil slots.
    const QPolygonF& foil = design->ribAirfoils[std::clamp(currentRib, 0, kAirfoilSlots - 1)];
    const double percent = Chord_Percent(foil, design->noseIndex[0], find_j_pos(x));
    painter->drawText(QPointF(ix, top), QStringLiteral("%1 %").arg(percent, 0, 'f', 1));
    // The caller's pen is saved and restored, so the next marker draws with it.
    const QPen own = painter->pen();
    painter->setPen(QPen(Qt::cyan, 1));
    // Right of the controls, which it would run through at their height.
    const QRect controls = childrenRect();
    // childrenRect is invalid when the editor has no child widgets; the text then goes near the
    // nose line.
    const QPointF at = controls.isValid() ? QPointF(controls.right() + 16, controls.top() + 16)
                                          : QPointF(pos(design->noseIndex[1]), 0.5 * dy);
    painter->drawText(at, QStringLiteral("scale factor (wheel): %1[%]").arg(100 * wheelScale, 0, 'f', 0));
    painter->setPen(own);
}

void SkintEdit::Paint_SkinTenPoints(QPainter* painter)
{
    for (int i = 1; i <= 5; ++i) {
        const QPointF p = markerPosition(i);
        paint_button(painter, p, i);
        // A zero width makes a cosmetic one-pixel pen.
        painter->setPen(QPen(Qt::black, 0));
        PaintInfoVertical(painter, p.x(), i, true);
    }
}

void SkintEdit::paint_button(QPainter* painter, QPointF p, int i)
{
    painter->setPen(QPen(Qt::black, 0));
    // Markers other than 3 are a grey ring around a cyan disc, magenta when selected. Marker 3 is
    // a red triangle, the same whether selected or not.
    if (i != 3) {
        painter->setBrush(Qt::lightGray);
        painter->drawEllipse(p, 13, 13);
        painter->setBrush(i == selectedMarker ? Qt::magenta : Qt::cyan);
        painter->drawEllipse(p, 10, 10);
        painter->drawText(QPointF(p.x(), p.y() + 25), QString::number(i));
    } else {
        painter->setBrush(Qt::red);
        painter->drawPolygon(rect_to_triangle(QRectF(p.x() - 13, p.y() - 13, 26, 26)));
        // Below the mark as the other markers' numbers: above it the
        // airfoil picture, drawn later, would cover it.
        painter->drawText(QPointF(p.x() - 12, p.y() + 25), QStringLiteral("Cut"));
    }
    // The brush is cleared so later outlines are not filled.
    painter->setBrush(Qt::NoBrush);
}

void SkintEdit::paint_billow_line(QPainter* painter)
{
    // With no billow line found, no line is drawn.
    if (!billow.found())
        return;
    const double yc = strip.centre, dy = strip.halfHeight;
    painter->setPen(QPen(Qt::red, 2, Qt::DotLine));
    painter->drawLine(QPointF(pos(billow.lineIndex), yc - dy), QPointF(pos(billow.lineIndex), yc + dy));
}

QRectF SkintEdit::pictureBand() const
{
    // Between the controls at the top of the strip and the highest label of
    // the markers (the billow line's, 20 pixels above the others).
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    // For example, with centre 200, halfHeight 30 and ascent 11: 200−60−20−11−6 = 103.
    const double labelTop = strip.centre - 2 * strip.halfHeight - 20 - QFontMetricsF(f).ascent() - 6;
    const double top = childrenRect().isValid() ? childrenRect().bottom() + 8.0 : 8.0;
    // max keeps the band's height from going negative: if the controls reach below labelTop, the
    // band has zero height.
    return QRectF(QPointF(strip.left, top), QPointF(strip.right, std::max(top, labelTop)));
}

InflatedRibPicture SkintEdit::ribPicture() const
{
    // The inflated rib is fitted into the band between the controls and the labels.
    return Inflated_Rib_Picture(rib, pictureBand());
}

void SkintEdit::Airfoil_Inflation(QPainter* painter)
{
    const InflatedRibPicture picture = ribPicture();
    const QPolygonF& F = picture.foil;
    const QPolygonF& D = picture.inflated;
    // With fewer than two points there is no picture.
    if (F.size() < 2)
        return;

    painter->setPen(QPen(Qt::blue, 0));
    // The inflated outline is drawn first, so the foil is filled over it.
    painter->setBrush(folds ? Qt::red : Qt::cyan);
    painter->drawPolygon(D);

    painter->setBrush(Qt::lightGray);
    painter->drawPolygon(F);
    painter->setPen(QPen(Qt::green, 1));
    painter->drawEllipse(foilPoint(F, design->topIndex[1]), 5, 5);
    painter->drawEllipse(foilPoint(F, design->bottomIndex[1]), 5, 5);
    painter->setPen(QPen(Qt::cyan, 1));
    painter->drawEllipse(foilPoint(F, design->lineIndex[0][1]), 6, 6);
    painter->drawEllipse(foilPoint(F, design->lineIndex[1][1]), 6, 6);
    painter->setPen(QPen(Qt::black, 1));
    // A narrow 2×9 ellipse marks the billow line point.
    painter->drawEllipse(foilPoint(F, design->billowLineIndex), 2, 9);
    painter->setBrush(Qt::NoBrush);
    // Inside the rib where it is long enough to hold the words, else beside
    // the picture: a rib drawn small among wide cells' cloth.
    const QString words = QStringLiteral(" 2.5 x exaggerated");
    const QFontMetricsF metrics(painter->font());
    const QRectF rib = F.boundingRect();
    const QPointF centre = CenterPoly(&F);
    // For example, words 110 px wide go inside only when the rib is wider than about 184 px.
    if (metrics.horizontalAdvance(words) < 0.6 * rib.width())
        painter->drawText(centre, words);
    else
        painter->drawText(QPointF(picture.bounds.right() + 8, picture.bounds.center().y()), words);
}

// --- The extension window ------------------------------------------------------------

ViewCross::ViewCross(QWidget* parent)
    : QDialog(parent), design(GetDataStruct())
{
    // The extension window stays above the editor. Its axes are laid out from its size at
    // construction, and again on each resize.
    Keep_Inside_Screen(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    initViewCross();
}

void ViewCross::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void ViewCross::initViewCross()
{
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(false);
    setFont(f);
    const QRect r = rect();
    const double W = r.right() - r.left();
    // For example, a 1000×800 window gives w1 950, X0 95, Y0 640, gx 760 and gy 640.
    H = r.bottom() - r.top();
    w1 = 0.95 * W;
    X0 = 0.1 * w1;
    Y0 = 0.8 * H;
    gx = int(0.8 * w1);
    gy = int(0.8 * H);
}

void ViewCross::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The axes follow the window's size.
    initViewCross();
}

void ViewCross::paintEvent(QPaintEvent*)
{
    if (design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    PaintCoordSystem(&painter);
    PolyribGraph(&painter);
}

void ViewCross::PaintCoordSystem(QPainter* painter)
{
    painter->setPen(QPen(Qt::black, 1));
    const double right = 0.9 * w1;
    const double top = -0.15 * H;
    painter->drawLine(QPointF(X0, Y0), QPointF(right, Y0));
    painter->drawLine(QPointF(X0, top), QPointF(right, top));
    painter->drawLine(QPointF(X0, Y0), QPointF(X0, top));
    painter->drawLine(QPointF(right, Y0), QPointF(right, top));
    painter->drawText(QPointF(X0 - 70, Y0 + 20), QStringLiteral("LE"));
    painter->drawText(QPointF(right + 40, Y0 + 20), QStringLiteral("TE"));
    QPen dotted(Qt::black, 0, Qt::DotLine);
    // There are ten grid lines per axis. The x labels run 0.00 to 0.90; the y label at line i is
    // 10·i/1.55 %, for example 32.26% at i=5. With v=1.55, sy puts exactly that percent on that
    // line.
    for (int i = 0; i < 10; ++i) {
        painter->setPen(dotted);
        const double x = X0 + gx * i / 10.0;
        // The vertical grid lines reach 2·gy above the base line.
        painter->drawLine(QPointF(x, Y0), QPointF(x, Y0 - 2 * gy));
        const double y = Y0 - gy * i / 10.0;
        painter->drawLine(QPointF(X0, y), QPointF(X0 + gx, y));
        painter->setPen(QPen(Qt::black, 1));
        painter->drawText(QPointF(x, Y0 + 10), QStringLiteral("%1").arg(i / 10.0, 0, 'f', 2));
        painter->drawText(QPointF(X0 - 50, y), QStringLiteral("%1").arg(10 * i / 1.55, 0, 'f', 2) + QLatin1Char('%'));
    }
}

void ViewCross::PolyribGraph(QPainter* painter)
{
    const QPolygonF& foil = design->ribAirfoils[1];
    if (foil.size() < 2)
        return;
    // The nose index is clamped into the foil, so foil.at(N) stays valid.
    const int N = std::clamp(design->noseIndex[1], 0, int(foil.size()) - 1);
    const double xN = foil.at(N).x();
    const double x0 = foil.at(0).x();
    const double denominator = x0 - xN;
    // If the nose and point 0 share an x, there is nothing to scale by, and nothing is drawn.
    if (denominator == 0)
        return;
    // Maps a point's x from the nose (0) to point 0 (gx); for example, with xN 0 and x0 1, x 0.5
    // lands at X0+gx/2. The upper side uses |denominator|; the lower side keeps its sign. Indices
    // past the last point use the last point.
    auto sx = [&](int k, bool absolute) {
        const double d = absolute ? std::fabs(denominator) : denominator;
        return X0 + (foil.at(std::min<int>(k, foil.size() - 1)).x() - xN) * gx / d;
    };
    auto sy = [&](double p) { return Y0 - p * gy * v / 100; };

    QPolygonF theory;
    QPolygonF upper;
    // Theory and the upper side take every tenth point from 0 up to but not including the nose.
    for (int k = 0; k < N; k += 10) {
        theory << QPointF(sx(k, true), sy(Theory_RelativeExtension(k, design)));
        upper << QPointF(sx(k, true), sy(RelativeExtension(k, design)));
    }
    painter->setPen(QPen(Qt::green, 3));
    painter->drawPolyline(theory);
    if (!theory.isEmpty())
        painter->drawText(theory.last(), QStringLiteral(" ---THEORY--"));
    painter->setPen(QPen(Qt::magenta, 2));
    painter->drawPolyline(upper);
    if (!upper.isEmpty())
        painter->drawText(upper.first(), QStringLiteral("UPSIDE"));

    QPolygonF lower;
    // The lower side takes every tenth point from the nose to 999.
    for (int k = N; k <= 999; k += 10)
        lower << QPointF(sx(k, false), sy(RelativeExtension(k, design)));
    painter->setPen(QPen(Qt::blue, 2));
    painter->drawPolyline(lower);
    if (!lower.isEmpty())
        painter->drawText(lower.last() - QPointF(10, 0), QStringLiteral("LOWER SIDE"));

    const double width = design->R_X(design->cellWidth[1]);
    // With a zero cell width the tension curve is skipped rather than divided by zero.
    if (width != 0) {
        QPolygonF tension;
        for (int k = 0; k < N; ++k)
            tension << QPointF(sx(k, false), sy(2 * f_skin_norma_tension(design, 1, k) / width));
        painter->setPen(QPen(Qt::white, 0, Qt::DotLine));
        painter->drawPolyline(tension);
    }
}

// --- The dialog --------------------------------------------------------------------

SkintDialog::SkintDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::skintdialog>()), design(GetDataStruct()),
      session(new EditSession(this))
{
    // The rib box reaches the editor through to_skinedit, which drives set_curr_rib.
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->cancelButton);
    connect(this, &SkintDialog::to_skinedit, ui->skintedit_widget, &SkintEdit::set_curr_rib);
}

// Defined here, where Ui::skintdialog is complete, as the unique_ptr needs.
SkintDialog::~SkintDialog() = default;

SkintEdit* SkintDialog::editor() const
{
    return ui->skintedit_widget;
}

void SkintDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // The controls are set from the design first; the extension window is created on the first
    // show only.
    initSkintDialog();
    Create_ViewCross();
    QDialog::showEvent(event);
}

void SkintDialog::initSkintDialog()
{
    ui->billowcompBox->setChecked(design->billowLineOnTop);
    // setValue(1) emits valueChanged when the value changes, which re-targets the editor. A 1
    // outside the range is clamped by the spin box.
    ui->ribspinBox->setRange(design->firstRib, design->lastRib - 1);
    ui->ribspinBox->setValue(1);
    // Both reductions are written back into the design clamped to 0..99 before they reach the
    // sliders.
    design->billowReductionUp = std::clamp(design->billowReductionUp, 0.0, 99.0);
    design->billowReductionDown = std::clamp(design->billowReductionDown, 0.0, 99.0);
    // setValue does not emit sliderMoved, so filling the sliders applies no edit.
    ui->reduct_slider_up_Box->setValue(int(design->billowReductionUp));
    ui->reduct_slider_dw_Box->setValue(int(design->billowReductionDown));
    ui->up_pos->setText(QStringLiteral("%1").arg(design->billowReductionUp, 0, 'g', 6));
    ui->dw_pos->setText(QStringLiteral("%1").arg(design->billowReductionDown, 0, 'g', 6));
}

void SkintDialog::Create_ViewCross()
{
    // Created once and left hidden until the cross-view check box shows it. Its minimum size is a
    // third of the owner's size, or of the dialog's when there is no owner.
    if (viewCross)
        return;
    viewCross = new ViewCross(this);
    const QWidget* owner = parentWidget();
    const QSize base = owner ? owner->size() : size();
    viewCross->setMinimumSize(base.width() / 3, base.height() / 3);
    viewCross->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void SkintDialog::on_billowcompBox_clicked(bool checked)
{
    // Only the flag is stored; nothing is recomputed until the next edit.
    design->billowLineOnTop = checked;
}

void SkintDialog::on_ribspinBox_valueChanged(int v)
{
    emit to_skinedit(v);
}

void SkintDialog::on_crossviewcheckBox_clicked()
{
    if (viewCross)
        viewCross->setVisible(ui->crossviewcheckBox->isChecked());
}

void SkintDialog::on_reduct_slider_up_Box_sliderMoved(int v)
{
    // sliderMoved fires only while the user drags, and each step is applied and recomputed at
    // once.
    design->billowReductionUp = v;
    ui->up_pos->setText(QStringLiteral("%1").arg(v));
    Apply_Edit(design, DesignEdit::Wing);
    ui->skintedit_widget->Billow_Compensation();
    ui->skintedit_widget->repaint();
}

void SkintDialog::on_reduct_slider_dw_Box_sliderMoved(int v)
{
    design->billowReductionDown = v;
    ui->dw_pos->setText(QStringLiteral("%1").arg(v));
    Apply_Edit(design, DesignEdit::Wing);
    ui->skintedit_widget->Billow_Compensation();
    ui->skintedit_widget->repaint();
}

void SkintDialog::on_acceptButton_pressed()
{
    if (viewCross)
        viewCross->hide();
    // The session applies the wing edit before the log is written.
    session->apply(DesignEdit::Wing);
    // One entry a rib, the log written once.
    QStringList entries;
    // Ribs run from firstRib (at least 0) to lastRib, capped at the table's size.
    for (int r = std::max(design->firstRib, 0); r <= design->lastRib && r < kRibSlots; ++r)
        entries << QStringLiteral(" f_BCR:%1       rib:%2").arg(design->billowReduction[r], 0, 'f', 3).arg(r);
    if (!entries.isEmpty())
        WriteLogFile(entries.join(QStringLiteral(" \n")));
    accept();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit.
void SkintDialog::on_cancelButton_pressed()
{
    // This goes through reject, so the extension window is hidden too.
    reject();
}

void SkintDialog::reject()
{
    if (viewCross)
        viewCross->hide();
    QDialog::reject();
}
