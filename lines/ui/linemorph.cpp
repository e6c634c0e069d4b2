/*
 * Draws the half-wing plan with each line row's attachment point on each rib, and lets the current
 * row's points be moved up and down. initLineMorph copies the design's winflex percents and
 * attachment indexes into winflexWork and dynIndex. Row_Points turns a row's indexes into plan
 * positions in buttonPos, marking each one in valid; painting and picking read only these arrays.
 * Drags and the Up/Down keys shift a point's y, snap it back to an index and rebuild the row. The
 * context menu emits signals that the dialog routes to Close_Cell and Open_Cell, and
 * SaveChangesOnExit writes the working copies back into the design.
 */
#include "lines/ui/linemorph.h"
#include "widgets/widgetinteraction.h"

#include "core/curves.h"
#include "core/designvalues.h"
#include "core/transf.h"
#include "core/viewfit.h"
#include "lines/linemorphing.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Row indexes of the two rows whose equal indexes on a rib mark a closed cell (see Cell_Closed).
constexpr int kO1 = 0;
constexpr int kO2 = 1;
// The limit is checked against the sum of the x and y offsets after toView, so the pick area is a
// diamond in widget pixels.
constexpr double kPickDistance = 9.0;   // pixels, Manhattan

// Context-menu entries, numbered as Action_From_Menu takes them.
enum MenuEntry { kMenuTitle, kMenuClose, kMenuOpen, kMenuDots, kMenuRestore };

// A width-0 cosmetic pen stays one pixel wide whatever zoom applyView sets.
QPen cosmetic(const QColor& color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

LineMorph::LineMorph(QWidget* parent) : View2D(parent), design(GetDataStruct())
{
    setZoomBounds(0.25, 2.0);
    connect(this, &QWidget::customContextMenuRequested, this, &LineMorph::ShowContextMenu);
    const QFontMetrics fm(font());
    // Rib numbers are shifted left by half an "x" and down by a "y" height, so each sits centred
    // below its rib line.
    labelDx = -(fm.horizontalAdvance(QStringLiteral("x")) / 2);
    labelDy = fm.boundingRect(QStringLiteral("y")).height();
}

void LineMorph::SetCurrentLine(int row)
{
    currentRow = row;
}

void LineMorph::initLineMorph()
{
    // Row 8 is also the row the dialog selects when it is shown.
    currentRow = 8;
    currentRib = -1;
    selectedButton = -1;
    selectedCell = -1;
    lastPos = QPoint(0, 0);
    firstRib = design->firstRib;
    // The clamp keeps every j <= lastRib loop inside the kRibSlots columns of dynIndex and
    // buttonPos.
    lastRib = std::clamp(design->lastRib, 0, kRibSlots - 1);
    for (int r = 0; r < kLineRows; ++r) {
        winflexWork[r] = designvalue::kWingFlex.at(*design, r);
        // Only ribs 0..lastRib are copied; later columns keep their old values and are never
        // drawn.
        for (int j = 0; j <= lastRib; ++j)
            dynIndex[r][j] = design->lineIndex[r][j];
    }
    design->GetCanopyPos(planPoints);
    // planPoints 0-3 and 4-7 are the control points of the front and rear plan edges.
    frontCurve = Bezier_FourPoints(planPoints[0], planPoints[1], planPoints[2], planPoints[3]);
    rearCurve = Bezier_FourPoints(planPoints[4], planPoints[5], planPoints[6], planPoints[7]);
    Generate_All_LineRib_Buttons();
    drawingReady();
    update();
}

void LineMorph::Virtual_WingFlex_Lines(int row, double percent)
{
    // Nothing changes while rib 0 has no airfoil or the row is out of range.
    if (design->ribAirfoils[0].isEmpty() || row < 0 || row >= kLineRows)
        return;
    currentRow = row;
    winflexWork[row] = percent;
    firstRib = design->firstRib;
    lastRib = std::clamp(design->lastRib, 0, kRibSlots - 1);
    // Winflex_Row rewrites only the working indexes; the design keeps its percent until
    // SaveChangesOnExit.
    Winflex_Row(design, row, percent, dynIndex[row]);
    Row_Points(row);
}

void LineMorph::Set_LineDyn_value(int row, int rib, double y)
{
    if (row < 0 || row >= kLineRows || rib < 0 || rib >= kRibSlots)
        return;
    // Snap_Line_Index turns a plan y on the rib into an airfoil point index, so a point lands only
    // on positions that have an index.
    dynIndex[row][rib] = Snap_Line_Index(design, rib, y);
}

void LineMorph::MoveSelectedPoint(int point, int dy)
{
    if (point < 0 || point >= kPoints)
        return;
    // Only y moves; Row_Points then recomputes the point from the snapped index, which also resets
    // its x.
    buttonPos[point].ry() += dy;
    // This uses currentRow and currentRib, not the point's own id; they agree because
    // getSelected_button picks only current-row points and the press sets currentRib to id %
    // kRibSlots.
    Set_LineDyn_value(currentRow, currentRib, buttonPos[point].y());
    Row_Points(currentRow);
}

void LineMorph::Row_Points(int row)
{
    if (row < 0 || row >= kLineRows)
        return;
    for (int j = 0; j <= lastRib; ++j) {
        // Ids are laid out row by row: row r, rib j is r * kRibSlots + j, so id % kRibSlots gives
        // the rib back.
        const int id = row * kRibSlots + j;
        // Points that Line_Point_Plan cannot place are flagged invalid; picking and drawing skip
        // them.
        valid[id] = Line_Point_Plan(design, j, dynIndex[row][j], &buttonPos[id]);
        rowOfPoint[id] = row;
    }
}

void LineMorph::Generate_All_LineRib_Buttons()
{
    // Clearing first hides points of ribs beyond a lastRib that has since shrunk.
    std::fill(std::begin(valid), std::end(valid), false);
    for (int r = 0; r < kLineRows; ++r)
        Row_Points(r);
}

int LineMorph::getSelected_button(QPointF pointer) const
{
    // The first hit in id order wins, so of two overlapping points the lower rib is picked.
    for (int i = 0; i < kPoints; ++i) {
        if (!valid[i] || rowOfPoint[i] != currentRow)
            continue;
        const QPointF d = toView(buttonPos[i]) - pointer;
        if (std::fabs(d.x()) + std::fabs(d.y()) < kPickDistance)
            return i;
    }
    return -1;
}

int LineMorph::getSelected_CELL(QPoint pointer) const
{
    // The widget x is turned into plan x by removing the view offset and dividing by zoom; y plays
    // no part.
    const double xs = std::round((pointer.x() - std::round(offset().x())) / zoom());
    return Cell_At(design, xs);
}

bool LineMorph::Cell_Closed(int c) const
{
    // Cell c lies between ribs c-1 and c; it is closed when O1 and O2 share rib c-1's index.
    // Callers pass c >= 1.
    return dynIndex[kO1][c - 1] == dynIndex[kO2][c - 1];
}

void LineMorph::Close_Cell()
{
    // Only cells firstRib+1..lastRib can change, which also keeps selectedCell-1 a valid rib.
    if (selectedCell <= firstRib || selectedCell > lastRib)
        return;
    // Closing gives O2 the O1 index on the cell's left rib; for example, cell 5 copies rib 4.
    dynIndex[kO2][selectedCell - 1] = dynIndex[kO1][selectedCell - 1];
    Row_Points(kO2);
}

void LineMorph::Open_Cell()
{
    if (selectedCell <= firstRib || selectedCell > lastRib)
        return;
    // A centre index that names no airfoil point opens nothing.
    const int centre = design->rowCentreIndex[kO2];
    if (centre < 0 || centre > kNoLinePoint)
        return;
    dynIndex[kO2][selectedCell - 1] = centre;
    Row_Points(kO2);
}

// Only ribs 0..lastRib are written back, the same range initLineMorph copied.
void LineMorph::SaveChangesOnExit()
{
    // The rows' own places (dynLineIndex) are derived from their percents
    // by the recompute that commits the edit.
    for (int r = 0; r < kLineRows; ++r) {
        designvalue::kWingFlex.at(*design, r) = winflexWork[r];
        for (int j = 0; j <= lastRib; ++j)
            design->lineIndex[r][j] = dynIndex[r][j];
    }
}

// ---------------------------------------------------------------- menu

QMenu* LineMorph::Cell_Menu(int c)
{
    // For example, cell 5 gives "cell: <4-5>".
    const QString label = QStringLiteral("cell: <%1-%2>").arg(c - 1).arg(c);
    auto* menu = new QMenu(this);
    const QString texts[] = {QStringLiteral(" close/open cells "), QStringLiteral(" Close") + label,
                             QStringLiteral(" Open ") + label, QStringLiteral(" ..............."),
                             QStringLiteral(" RESTORE VIEW   ")};
    for (int entry = kMenuTitle; entry <= kMenuRestore; ++entry) {
        QAction* action = menu->addAction(texts[entry]);
        action->setData(entry);
        // The title and the dotted line are disabled, so they act as a heading and a separator
        // only.
        action->setEnabled(entry != kMenuTitle && entry != kMenuDots);
    }
    return menu;
}

void LineMorph::ShowContextMenu(const QPoint& pos)
{
    // The cell comes from lastPos, the last press or drag position, not the menu position; cell
    // numbers below 1 give no menu.
    selectedCell = getSelected_CELL(lastPos);
    if (selectedCell < 1)
        return;
    QMenu* menu = Cell_Menu(selectedCell);
    const QAction* chosen = Popup_Menu(menu, mapToGlobal(pos));
    if (chosen)
        Action_From_Menu(pos, chosen->data().toInt());
    // The menu is built for each request and deleted here, so its labels always name the current
    // cell.
    delete menu;
    update();
}

void LineMorph::Action_From_Menu(QPoint, int entry)
{
    switch (entry) {
    case kMenuClose:
        // The signal reaches Close_Cell through the dialog's connection rather than a direct call.
        emit to_close_cell();
        break;
    case kMenuOpen:
        emit to_open_cell();
        break;
    case kMenuRestore:
        Restore_View();
        break;
    default:
        break;
    }
    update();
}

QRectF LineMorph::planExtent() const
{
    // The plan from the leading to the trailing edge and from the centre to
    // the tip, with the row letters left of it and the rib numbers below.
    const QRectF plan = QRectF(planPoints[0], QPointF(planPoints[3].x(), planPoints[4].y())).normalized();
    if (plan.isEmpty())
        return QRectF();
    // The margins leave room for the row letters drawn 40 units left of rib 0 and for the rib
    // numbers below the trailing edge.
    return plan.adjusted(-50, -10, 20, 30);
}

QRectF LineMorph::viewArea() const
{
    // Below the header line of the current row and point.
    return QRectF(rect()).adjusted(10, 60, -10, -10);
}

std::optional<ViewFit> LineMorph::fittedView()
{
    // The whole plan in the view, every row in sight whichever is current;
    // no larger than the wheel's largest zoom.
    const QRectF plan = planExtent();
    if (plan.isEmpty() || viewArea().isEmpty())
        return std::nullopt;
    // 2.0 matches the largest zoom set in the constructor.
    return Fit_In(plan, viewArea(), 2.0);
}

void LineMorph::Restore_View()
{
    fitView();
}

// ---------------------------------------------------------------- input

bool LineMorph::canMoveSelection() const
{
    // Points on ribs before firstRib are shown but cannot be moved.
    return selectedButton >= 0 && currentRib >= firstRib;
}

void LineMorph::mousePressEvent(QMouseEvent* event)
{
    dragging = true;
    selectedButton = -1;
    // lastPos is taken for every button, so a right press fixes the cell the context menu uses.
    lastPos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        selectedButton = getSelected_button(event->position());
        // The rib of a picked point is its id modulo kRibSlots; a miss leaves no current rib.
        currentRib = selectedButton >= 0 ? selectedButton % kRibSlots : -1;
    }
    update();
}

void LineMorph::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (selectedButton < 0)
            return;
        if (canMoveSelection())
            MoveSelectedPoint(selectedButton, pos.y() - lastPos.y());
    }
    // lastPos advances on every drag event, so each move adds only the step since the previous
    // event.
    lastPos = pos;
    update();
}

void LineMorph::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    update();
}

void LineMorph::keyPressEvent(QKeyEvent* event)
{
    if (canMoveSelection()) {
        if (event->key() == Qt::Key_Up)
            MoveSelectedPoint(selectedButton, -1);
        else if (event->key() == Qt::Key_Down)
            MoveSelectedPoint(selectedButton, 1);
    }
    // Escape and the other keys are the dialog's.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        // Keys other than Up and Down go to the base class unhandled, which lets the dialog
        // receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

QString LineMorph::selectionText() const
{
    if (selectedButton < 0 || currentRib < 0)
        return QString();
    const QString point = QStringLiteral("Row %1, rib %2 selected").arg(LineLetter(currentRow)).arg(currentRib);
    // Ribs before the first one that carries lines keep their points.
    return canMoveSelection() ? point : point + QStringLiteral(" (fixed)");
}

// ---------------------------------------------------------------- drawing

void LineMorph::paintEvent(QPaintEvent*)
{
    if (design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The painter's default black pen would not show on the black ground.
    painter.setPen(Qt::white);
    // The header is drawn before applyView, so it stays in widget pixels above the view area.
    painter.drawText(QPointF(int(0.3 * width()), 50), selectionText());
    applyView(painter);
    painter.save();
    drawCoordinates(painter);
    PaintLineMorph(painter);
    Paint_Line_Rib_Buttons(painter);
    Morphed_Lines(painter);
    painter.restore();
}

void LineMorph::drawCoordinates(QPainter& painter) const
{
    const int x0 = int(planPoints[0].x()), x1 = int(planPoints[3].x());
    const int y0 = int(planPoints[0].y()), y1 = int(planPoints[4].y());
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    painter.setPen(cosmetic(Qt::green));
    painter.setBrush(Qt::green);
    // Closed cells from firstRib+1 to lastRib are filled green across the full plan depth.
    for (int c = std::max(firstRib, 0) + 1; c <= lastRib; ++c)
        if (Cell_Closed(c))
            painter.drawRect(QRectF(QPointF(design->ribSpanPos[c - 1], y0), QPointF(design->ribSpanPos[c], y1)));
    painter.setBrush(Qt::NoBrush);
}

void LineMorph::PaintLineMorph(QPainter& painter) const
{
    QFont f = painter.font();
    f.setBold(true);
    f.setItalic(false);
    f.setPointSize(10);
    painter.setFont(f);
    painter.setPen(cosmetic(Qt::red));
    painter.drawPolyline(frontCurve);
    painter.drawPolyline(rearCurve);
    const int y = int(planPoints[4].y());
    // A fixed line from x 0 to 1000 at the rear edge's first control point height.
    painter.drawLine(QPointF(0, y), QPointF(1000, y));
}

void LineMorph::Paint_Line_Rib_Buttons(QPainter& painter) const
{
    painter.setPen(cosmetic(Qt::white));
    for (int j = 0; j <= lastRib; ++j) {
        const int id = currentRow * kRibSlots + j;
        if (currentRow < 0 || currentRow >= kLineRows || !valid[id])
            continue;
        // The selected point is drawn as a red ring with a white centre; radii are in plan units,
        // so they scale with the zoom.
        if (id == selectedButton) {
            painter.setBrush(Qt::red);
            painter.drawEllipse(buttonPos[id], 7, 7);
            painter.setBrush(Qt::white);
            painter.drawEllipse(buttonPos[id], 2, 2);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(buttonPos[id], 5, 5);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void LineMorph::Morphed_Lines(QPainter& painter) const
{
    for (int j = 0; j <= lastRib; ++j) {
        const double x = std::round(design->ribSpanPos[j]);
        painter.drawLine(QPointF(x, design->trailingEdgeX[j]), QPointF(x, design->leadingEdgeX[j]));
        // Rib 0 gets no number.
        if (j >= 1)
            painter.drawText(QPointF(x + labelDx, design->trailingEdgeX[j] + labelDy), QString::number(j));
    }
    for (int r = 0; r < kLineRows; ++r) {
        painter.setPen(QPen(Qt::white, 1));
        // The row letter is drawn 40 units left of the rib 0 point, only when that point exists.
        if (valid[r * kRibSlots])
            painter.drawText(buttonPos[r * kRibSlots] - QPointF(40, 0), LineLetter(r));
        QPolygonF row;
        for (int j = 0; j <= lastRib; ++j)
            if (valid[r * kRibSlots + j])
                row.append(buttonPos[r * kRibSlots + j]);
        // The current row is drawn red and the others white.
        painter.setPen(QPen(r == currentRow ? Qt::red : Qt::white, 1));
        painter.drawPolyline(row);
    }
    painter.setPen(cosmetic(Qt::cyan, Qt::DotLine));
    for (int r = 0; r < kLineRows; ++r) {
        QPolygonF reference;
        QPointF p;
        for (int j = 0; j <= lastRib; ++j)
            if (Line_Point_Plan(design, j, design->rowCentreIndex[r], &p))
                reference.append(p);
        painter.drawPolyline(reference);
    }
}
