/*
 * StripesEdit draws the half wing in plan view and switches the design's lineStrips flags when
 * buttons are clicked. init_LineRibs has to run first: it reads the canopy's plan points, clamps
 * the rib range, builds the front and rear outline curves and places one button for each row and
 * rib that has an attachment point. Buttons are numbered by ids that f_LineRibID builds and
 * f_LineID and f_RibID take apart; exists marks the ones with a valid point. A left press toggles
 * the hit button's strap directly in the design and records its row and rib for the highlight and
 * selectionText. Painting reads the strap flags from the design each time.
 */
#include "structure/ui/stripes_edit.h"

#include "core/curves.h"
#include "core/transf.h"
#include "structure/structfun.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rows before this index still get buttons, row lines and hits, but no discs or strap bands are
// drawn for them.
constexpr int kFirstStrapRow = 2;         // rows A..G carry straps
// Example: a press 5 pixels right of and 3 pixels below a button is 8 away and hits it.
constexpr double kHitDistance = 9.0;      // pixels, Manhattan

QPen cosmetic(const QColor& color, Qt::PenStyle style = Qt::SolidLine)
{
    // Width 0 with the cosmetic flag keeps the line one pixel wide at any zoom.
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// The plan-view point of airfoil point `index` on rib `rib`.
bool planPoint(const ParaStruct* d, int rib, int index, QPointF* out)
{
    // A negative index or one past the airfoil gives no point, so that attachment gets no button.
    // Example: leading edge 0.3, chord 2 and foil x 0.25 give a plan y of 0.8.
    const QPolygonF& foil = d->ribAirfoils[rib];
    if (index < 0 || index >= foil.size())
        return false;
    *out = QPointF(d->ribSpanPos[rib], d->leadingEdgeX[rib] + foil.at(index).x() * d->chord[rib]);
    return true;
}

} // namespace

StripesEdit::StripesEdit(QWidget* parent)
    : View2D(parent), design(GetDataStruct())
{
    setZoomBounds(0.5, 10.0);
    const QFontMetrics fm(font());
    // Half an "x" wide and one "y" high: the offsets that put a rib number centred under the
    // trailing edge.
    textDx = fm.horizontalAdvance(QStringLiteral("x")) / 2.0;
    textDy = fm.boundingRect(QStringLiteral("y")).height();
}

QFont StripesEdit::labelFont() const
{
    QFont f = font();
    f.setBold(true);
    f.setPointSize(10);
    return f;
}

QRectF StripesEdit::drawingExtent() const
{
    QRectF extent;
    // The same test as paintEvent: without rib 0's airfoil there is nothing to fit.
    if (design->ribAirfoils[0].isEmpty())
        return extent;
    // The frame rectangle and the baseline rectangle that paintEvent draws.
    extent |= QRectF(planPoints[0], planPoints[3]).normalized();
    extent |= QRectF(planPoints[0], QPointF(planPoints[3].x(), planPoints[4].y())).normalized();
    extent |= frontCurve.boundingRect();
    extent |= rearCurve.boundingRect();
    for (int id = 0; id < kButtons; ++id)
        if (exists[id])
            extent |= QRectF(buttonPos[id] - QPointF(8, 8), QSizeF(16, 16));
    // The texts keep their size at a zoom near 1, which is what a fit of a
    // wing of a usual size gives.
    const QFontMetricsF metrics(labelFont());
    for (int rib = firstRib; rib <= lastRib; ++rib) {
        // Rounded as in paintEvent, so the extent matches the drawn rib lines.
        const double x = std::round(design->ribSpanPos[rib]);
        extent |= QRectF(QPointF(x, design->leadingEdgeX[rib]), QPointF(x, design->trailingEdgeX[rib])).normalized();
        if (rib > 0) {
            const QPointF at(x - textDx, design->trailingEdgeX[rib] + textDy);
            extent |= QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(QString::number(rib)),
                             metrics.height());
        }
    }
    for (int row = 0; row < kLineRows; ++row) {
        const QPolygonF line = Row_Line(row);
        if (line.isEmpty())
            continue;
        const QPointF at = line.first() - QPointF(40, 0);
        extent |= QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(LineLetter(row)),
                         metrics.height());
    }
    return extent;
}

QRectF StripesEdit::fitArea() const
{
    constexpr double kMargin = 10;
    // The 35-pixel top keeps the drawing below the selection text drawn at y = 25.
    return QRectF(rect()).adjusted(kMargin, 35, -kMargin, -kMargin);
}

std::optional<ViewFit> StripesEdit::fittedView()
{
    const QRectF drawing = drawingExtent();
    // A drawing with no width or no height, or a pane too small to inset, gives no fit.
    if (!(drawing.width() > 0) || !(drawing.height() > 0) || fitArea().isEmpty())
        return std::nullopt;
    return Fit_In(drawing, fitArea(), 10.0);
}

void StripesEdit::init_LineRibs()
{
    selectedButton = currentRow = currentRib = -1;
    // Plan points 0 to 3 control the front outline and 4 to 7 the rear one.
    design->GetCanopyPos(planPoints);
    // Clamping keeps every rib loop inside the arrays' kRibSlots columns.
    firstRib = std::clamp(design->firstRib, 0, kRibSlots - 1);
    lastRib = std::clamp(design->lastRib, 0, kRibSlots - 1);
    frontCurve = Bezier_FourPoints(planPoints[0], planPoints[1], planPoints[2], planPoints[3]);
    rearCurve = Bezier_FourPoints(planPoints[4], planPoints[5], planPoints[6], planPoints[7]);
    // Buttons are placed before drawingReady because drawingExtent reads them.
    Generate_All_LineRib_Buttons();
    drawingReady();
    update();
}

void StripesEdit::Generate_All_LineRib_Buttons()
{
    // Clearing first means buttons of ribs beyond a smaller lastRib do not linger.
    std::fill(std::begin(exists), std::end(exists), false);
    for (int row = 0; row < kLineRows; ++row)
        for (int rib = 0; rib <= lastRib; ++rib) {
            const int id = f_LineRibID(row, rib);
            // lineIndex gives the airfoil point of the attachment; with no valid point the button
            // does not exist.
            exists[id] = planPoint(design, rib, design->lineIndex[row][rib], &buttonPos[id]);
        }
}

int StripesEdit::Select_button_id(QPointF at)
{
    // The first hit in id order wins, and the strap is toggled here, so each call for the same
    // press flips it back.
    for (int id = 0; id < kButtons; ++id) {
        if (!exists[id])
            continue;
        const QPointF d = toView(buttonPos[id]) - at;
        if (std::fabs(d.x()) + std::fabs(d.y()) < kHitDistance) {
            bool& strip = design->lineStrips[f_LineID(id)][f_RibID(id)];
            strip = !strip;
            return id;
        }
    }
    return -1;
}

void StripesEdit::ToggleLineStrip(int row)
{
    if (row < 0 || row >= kLineRows)
        return;
    // The whole row takes the inverse of rib 0's flag. Example: rib 0 set and the others clear
    // gives a row cleared throughout.
    rowToggleState = !design->lineStrips[row][0];
    std::fill(std::begin(design->lineStrips[row]), std::end(design->lineStrips[row]), rowToggleState);
    update();
}

void StripesEdit::ClearAllLineStrips()
{
    for (bool(&row)[kRibSlots] : design->lineStrips)
        std::fill(std::begin(row), std::end(row), false);
    // Buttons are rebuilt after the clear, so the positions match the current design.
    Generate_All_LineRib_Buttons();
    update();
}

QList<QLineF> StripesEdit::Strap_Lines() const
{
    QList<QLineF> lines;
    for (int row = kFirstStrapRow; row < kLineRows; ++row)
        for (int rib = 0; rib < lastRib; ++rib) {
            const int id = f_LineRibID(row, rib);
            // A band needs buttons at both ends; the selected button's band is left out while it
            // is highlighted.
            if (exists[id] && exists[id + 1] && id != selectedButton && design->lineStrips[row][rib])
                lines.append(QLineF(buttonPos[id], buttonPos[id + 1]));
        }
    return lines;
}

QString StripesEdit::selectionText() const
{
    // Empty until a button has been hit.
    if (selectedButton < 0 || currentRow < 0 || currentRib < 0)
        return QString();
    const QString button = QStringLiteral("Row %1, rib %2").arg(LineLetter(currentRow)).arg(currentRib);
    // A strap runs from its button to the next rib's along the row; the
    // tip rib's button has none beyond it.
    if (currentRib >= lastRib || !exists[f_LineRibID(currentRow, currentRib + 1)])
        return button;
    return design->lineStrips[currentRow][currentRib]
               ? QStringLiteral("%1: strap to rib %2").arg(button).arg(currentRib + 1)
               : QStringLiteral("%1: no strap to rib %2").arg(button).arg(currentRib + 1);
}

// ---------------------------------------------------------------- events

void StripesEdit::mousePressEvent(QMouseEvent* event)
{
    // A second press while one is held is ignored until release.
    if (pressed)
        return;
    pressed = true;
    selectedButton = currentRow = currentRib = -1;
    if (event->button() == Qt::LeftButton) {
        // This call also toggles the strap; the press both selects and switches it.
        selectedButton = Select_button_id(event->position());
        currentRow = f_LineID(selectedButton);
        currentRib = f_RibID(selectedButton);
    } else if (event->button() == Qt::RightButton) {
        // The right button refits the view and leaves nothing selected.
        fitView();
    }
    update();
}

void StripesEdit::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    update();
}

// ---------------------------------------------------------------- drawing

QPolygonF StripesEdit::Row_Line(int row) const
{
    QPolygonF line;
    // Only ribs from firstRib to lastRib that have this row's button join the line.
    for (int rib = firstRib; rib <= lastRib; ++rib)
        if (exists[f_LineRibID(row, rib)])
            line.append(buttonPos[f_LineRibID(row, rib)]);
    return line;
}

QPolygonF StripesEdit::Reference_Line(int index) const
{
    QPolygonF line;
    QPointF p;
    // The points at one airfoil index across the ribs; ribs where the index is out of range are
    // skipped.
    for (int rib = firstRib; rib <= lastRib; ++rib)
        if (planPoint(design, rib, index, &p))
            line.append(p);
    return line;
}

void StripesEdit::paintEvent(QPaintEvent*)
{
    // Without rib 0's airfoil nothing is painted, not even the background.
    if (design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkYellow);
    // Drawn before applyView, so the text stays in widget pixels above the fitted drawing.
    painter.drawText(QPointF(300, 25), selectionText());
    applyView(painter);

    // frame and flat shape
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(QRectF(QPointF(int(planPoints[0].x()), int(planPoints[0].y())),
                            QPointF(int(planPoints[3].x()), int(planPoints[4].y()))));
    painter.setFont(labelFont());
    painter.setPen(cosmetic(Qt::red));
    painter.drawPolyline(frontCurve);
    painter.drawPolyline(rearCurve);
    painter.drawLine(QPointF(planPoints[0].x(), planPoints[4].y()), QPointF(planPoints[3].x(), planPoints[4].y()));

    // straps under their buttons
    painter.setPen(QPen(Qt::darkRed, 8));
    // Bands come before the buttons so the discs sit on top of them.
    for (const QLineF& strap : Strap_Lines())
        painter.drawLine(strap);
    for (int row = kFirstStrapRow; row < kLineRows; ++row)
        for (int rib = 0; rib <= lastRib; ++rib) {
            const int id = f_LineRibID(row, rib);
            if (!exists[id])
                continue;
            if (id == selectedButton) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::red);
                painter.drawEllipse(buttonPos[id], 8, 8);
                painter.setBrush(Qt::white);
                painter.drawEllipse(buttonPos[id], 3, 3);
            } else {
                painter.setPen(cosmetic(Qt::white));
                painter.setBrush(design->lineStrips[row][rib] ? QBrush(Qt::cyan) : QBrush(Qt::NoBrush));
                painter.drawEllipse(buttonPos[id], 6, 6);
            }
        }
    painter.setBrush(Qt::NoBrush);

    // ribs, the line-carrying ones blue
    for (int rib = firstRib; rib <= lastRib; ++rib) {
        const double x = std::round(design->ribSpanPos[rib]);
        // Ribs that carry lines are drawn blue and two pixels wide; rib 0 gets no number.
        painter.setPen(design->isLoadedRib(rib) ? QPen(Qt::blue, 2) : cosmetic(Qt::black));
        painter.drawLine(QPointF(x, design->leadingEdgeX[rib]), QPointF(x, design->trailingEdgeX[rib]));
        if (rib > 0)
            painter.drawText(QPointF(x - textDx, design->trailingEdgeX[rib] + textDy), QString::number(rib));
    }

    // rows and their reference lines
    for (int row = 0; row < kLineRows; ++row) {
        const QPolygonF line = Row_Line(row);
        // The current row's line is drawn red.
        painter.setPen(QPen(row == currentRow ? Qt::red : Qt::white, 1));
        painter.drawPolyline(line);
        if (!line.isEmpty())
            painter.drawText(line.first() - QPointF(40, 0), LineLetter(row));
    }
    painter.setPen(cosmetic(Qt::cyan, Qt::DotLine));
    for (int row = 0; row < kLineRows; ++row)
        painter.drawPolyline(Reference_Line(design->rowCentreIndex[row]));
}
