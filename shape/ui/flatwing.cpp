/*
 * Draws the flat planform of the shared design and lets the user reshape it. FlatWing keeps eight
 * control points, which are the ends and handles of two four-point Bezier edges, read from the
 * design by Setup_Flatwing. Dragging a point or moving it with the arrow keys goes through
 * MoveSelectedPoint into Refresh_Outline, which writes the outline back into the design.
 * Plan_Rib_Figures chooses places for the rib numbers, cell widths and chords so that they stay
 * clear of the control points and the summary block; pp_Ribs_Globs_Lines then draws them with the
 * ribs and line rows. FlatWingDialog's sliders write the cell width step and rib shifts into the
 * design, and OK commits the edit through its EditSession. Nothing is refreshed, fitted or painted
 * until Setup_Flatwing has raised m_setupCount above 0.
 */
#include "shape/ui/flatwing.h"
#include "widgets/editsession.h"

#include "ui_flatwing.h"

#include "geom/sheet.h"
#include "core/calcul3d.h"
#include "core/curves.h"
#include "geom/flatwingdxf.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "shape/planoutline.h"
#include "widgets/textdraw.h"
#include "core/chartlabels.h"
#include "widgets/uihelpers.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>
#include <QPolygonF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// --- Plan-view painter ---------------------------------------------------

namespace {
// Point of rib r at airfoil index i in the plan view; the leading edge when
// the rib has no such point.
QPointF ribPoint(const ParaStruct* ps, int r, int i)
{
    const QPolygonF& foil = ps->ribAirfoils[r];
    // An index outside the rib's airfoil points falls back to 0, so the point lands on the leading
    // edge; the plan's second coordinate runs chordwise from leadingEdgeX, with the foil x scaled
    // by the rib's chord.
    const double x = (i >= 0 && i < foil.size()) ? foil.at(i).x() : 0.0;
    return QPointF(ps->ribSpanPos[r], ps->leadingEdgeX[r] + x * ps->chord[r]);
}
} // namespace

// Each label gets a list of candidate boxes that step away from its preferred place.
// Place_Labels_Among picks one box per label, keeping clear of keepOff and of the other labels.
// figures and candidates are appended in step, so placed[i] belongs to figures[i]. A label left
// without a place gets a null box, and callers skip it.
QList<PlanFigure> Plan_Rib_Figures(const ParaStruct* ps, const std::function<double(const QString&)>& width,
                                   double ascent, double height, bool labels, const QList<QRectF>& keepOff,
                                   double gap)
{
    // Clamping to the slot range keeps every ribSpanPos, edge or airfoil read inside the arrays,
    // even with a negative firstRib or an oversized lastRib.
    const int first = std::max(ps->firstRib, 0);
    const int last = std::min(ps->lastRib, kRibSlots - 1);
    QList<PlanFigure> figures;
    QList<QList<QRectF>> candidates;
    const double descent = height - ascent;
    // A horizontal label gets 13 candidates, each a quarter line lower than the last; with a
    // height of 16, the boxes run from baseline - ascent down to 48 below it.
    auto across = [&](const QString& text, QPointF baseline) {
        const double w = width(text);
        QList<QRectF> places;
        // Down from the wanted place, a quarter line at a time.
        for (int k = 0; k <= 12; ++k)
            places << QRectF(baseline.x(), baseline.y() - ascent + 0.25 * k * height, w, height);
        figures.append({places.first(), text, false, baseline});
        candidates.append(places);
    };
    // The rib numbers, then the cell widths in two rows below them.
    for (int r = std::max(first, 1); r <= last; ++r) {
        const QString text = QString::number(r);
        across(text, QPointF(qRound(ps->ribSpanPos[r]) - width(text) / 2, ps->trailingEdgeX[r] + height));
    }
    if (labels) {
        // The r + 1 bound keeps the read of the next rib inside the slots. Each width is 100 times
        // the R_X value of the span gap, printed five wide with two decimals.
        for (int r = first; r < last && r + 1 < kRibSlots; ++r) {
            const QString text = QStringLiteral("%1").arg(100 * ps->R_X(ps->ribSpanPos[r + 1] - ps->ribSpanPos[r]), 5, 'f', 2);
            const double middle = (ps->ribSpanPos[r] + ps->ribSpanPos[r + 1]) / 2;
            // The labels start below the lower of the two trailing edges, past the rib number
            // line, its descent and a gap.
            const double below = std::max(ps->trailingEdgeX[r], ps->trailingEdgeX[r + 1]) + height + descent + gap;
            // Even ribs use the first row and odd ribs a line plus a gap lower, so neighbouring
            // widths alternate rows; for example, the widths after rib 2 and rib 3 sit on
            // different rows.
            across(text, QPointF(middle - width(text) / 2, below + ascent + (r % 2 == 0 ? 0 : height + gap)));
        }
        // The chords upright above the leading edge, up a quarter line at a
        // time.
        for (int r = first; r <= last; ++r) {
            const double TE = ps->trailingEdgeX[r], LE = ps->leadingEdgeX[r];
            const QString text = QStringLiteral("%1").arg(100 * ps->R_X(TE - LE), 5, 'f', 2);
            const double w = width(text);
            const double X = qRound(ps->ribSpanPos[r]);
            QList<QRectF> places;
            for (int k = 0; k <= 16; ++k) {
                const double foot = LE - 2 * height - 0.25 * k * height;
                // The upright box is one line wide and w tall. Its left edge is at X - ascent, so
                // the turned baseline runs along X. Its bottom starts two lines above the leading
                // edge and climbs up to four lines more over 17 steps.
                places << QRectF(X - ascent, foot - w, height, w);
            }
            figures.append({places.first(), text, true, QPointF(X, LE - 2 * height)});
            candidates.append(places);
        }
    }
    const QList<QRectF> placed = Place_Labels_Among(
        [&] {
            QList<QList<QRectF>> grown;
            for (const QList<QRectF>& places : candidates) {
                QList<QRectF> g;
                for (const QRectF& r : places)
                    g << r.adjusted(-gap, -gap, gap, gap);
                grown << g;
            }
            return grown;
        }(),
        keepOff);
    for (int i = 0; i < figures.size(); ++i) {
        PlanFigure& f = figures[i];
        if (placed[i].isNull()) {
            f.box = QRectF();
            continue;
        }
        f.box = placed[i].adjusted(gap, gap, -gap, -gap);
        // The baseline is rebuilt from the chosen box, reversing how the boxes were made: an
        // upright label sits ascent in from the box's left edge at its bottom, and a horizontal
        // one sits ascent below its top.
        f.baseline = f.upright ? QPointF(f.box.left() + ascent, f.box.bottom())
                               : QPointF(f.box.left(), f.box.top() + ascent);
    }
    return figures;
}

// Draws in the painter's current coordinates. The 10-point normal font set here must match the
// font used by FlatWing::ribFigures; otherwise the label extents fitted into the view would differ
// from what is drawn.
void pp_Ribs_Globs_Lines(const ParaStruct* ps, QPainter* painter, bool drawRibs, bool drawLabels, bool drawLines,
                         const QList<QRectF>& keepOff)
{
    QFont font = painter->font();
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const QFontMetricsF metrics(font);

    const int first = std::max(ps->firstRib, 0);
    const int last = std::min(ps->lastRib, kRibSlots - 1);

    if (drawRibs) {
        for (int r = first; r <= last; ++r) {
            const int X = qRound(ps->ribSpanPos[r]);
            painter->drawLine(QPointF(X, ps->trailingEdgeX[r]), QPointF(X, ps->leadingEdgeX[r]));
        }
        const QList<PlanFigure> figures = Plan_Rib_Figures(
            ps, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); }, metrics.ascent(),
            metrics.height(), drawLabels, keepOff);
        for (const PlanFigure& f : figures) {
            if (f.box.isNull())
                continue;
            if (f.upright)
                DrawVerticalText(painter, f.text, f.baseline);
            else
                painter->drawText(f.baseline, f.text);
        }
    }

    if (drawLabels) {
        painter->setPen(QPen(Qt::magenta, 1));
        for (int r = first; r <= last; ++r) {
            const int X = qRound(ps->ribSpanPos[r]);
            const double LE = ps->leadingEdgeX[r];
            // Marks the quarter-chord point of each rib: for example, with the leading edge at 100
            // and the trailing edge at 300, the circle is centred at 150.
            const double Q = LE + 0.25 * (ps->trailingEdgeX[r] - LE);
            painter->drawEllipse(QRectF(X - 5, Q - 5, 10, 10));
        }
        // The meta centre is a fraction of rib 0's chord, drawn from x 0 to the tip rib. With a
        // metaCentre of 0.3, a leading edge at 100 and a trailing edge at 300, M is 160 and the
        // text reads 30.00.
        const double M = ps->leadingEdgeX[0] + ps->metaCentre * (ps->trailingEdgeX[0] - ps->leadingEdgeX[0]);
        const int tipX = qRound(ps->ribSpanPos[last]);
        painter->setPen(QPen(Qt::blue, 2, Qt::DashDotLine));
        painter->drawLine(QPointF(0, M), QPointF(tipX, M));
        painter->drawText(QPointF(tipX, M), QStringLiteral("meta lift center: %1").arg(100 * ps->metaCentre, 0, 'f', 2));
    }

    if (drawLines) {
        painter->setPen(QPen(Qt::black, 1));
        for (int k = 0; k < kLineRows; ++k) {
            QPolygonF row;
            for (int r = first; r <= last; ++r)
                row << ribPoint(ps, r, ps->lineIndex[k][r]);
            // A row is empty only when firstRib is past lastRib; its letter, placed 40 left of the
            // first point, then has nothing to anchor to.
            if (row.isEmpty())
                continue;
            painter->drawText(QPointF(row.first().x() - 40, row.first().y()), LineLetter(k));
            painter->drawPolyline(row);
        }
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The row centre index is one airfoil index shared by every rib of row k, unlike
        // lineIndex, which gives one index per rib.
        for (int k = 0; k < kLineRows; ++k) {
            QPolygonF row;
            for (int r = first; r <= last; ++r)
                row << ribPoint(ps, r, ps->rowCentreIndex[k]);
            painter->drawPolyline(row);
        }
        QPen cyan(Qt::cyan, 0, Qt::DotLine);
        // A cosmetic pen of width 0 stays one pixel wide at any zoom.
        cyan.setCosmetic(true);
        painter->setPen(cyan);
        for (int k = 0; k < kLineRows; ++k) {
            QPolygonF row;
            for (int r = first; r <= last; ++r)
                row << ribPoint(ps, r, ps->dynLineIndex[k][r]);
            painter->drawPolyline(row);
        }
    }
}

// --- The planform widget -------------------------------------------------

int set_selected_button(QPoint pos, double scale, QPointF translation, const QPointF* points)
{
    // Returns the first of the eight points whose screen position, scale * point + translation,
    // gives a Dist2 below 10 from pos, so the lower index wins where points overlap; returns -1
    // when none does.
    for (int i = 0; i < 8; ++i)
        if (Dist2(QPointF(pos), scale * points[i] + translation) < 10)
            return i;
    return -1;
}

FlatWing::FlatWing(QWidget* parent)
    : View2D(parent), design(GetDataStruct())
{
    // The zoom stays between 0.25 and 2.0; the initial view at scale 1, shifted 50 right, holds
    // until fitView runs.
    setZoomBounds(0.25, 2.0);
    setView(ViewFit{1.0, QPointF(50, 0)});
}

void FlatWing::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QWidget::showEvent(event);
        return;
    }
    // Resetting the count makes painting, extents and outline refreshes do nothing until
    // Setup_Flatwing runs again; the selection is cleared too.
    m_setupCount = 0;
    lastMousePos = QPoint(0, 0);
    m_selected = -1;
    repaint();
    QWidget::showEvent(event);
}

void FlatWing::Setup_Flatwing()
{
    // The count is raised first because Refresh_Outline and drawingExtent do nothing while it is
    // 0.
    ++m_setupCount;
    // The points stay where the design has them; the view moves the plan
    // into the pane. (Moved into the design they would move the whole wing
    // by a distance of the screen's size.)
    design->GetCanopyPos(controlPoints);
    Refresh_Outline();
    fitView();
    repaint();
}

QRectF FlatWing::drawingExtent() const
{
    // Before setup, or with no airfoil on rib 0, the extent is empty, and fittedView then declines
    // to fit.
    if (m_setupCount <= 0 || design->ribAirfoils[0].isEmpty())
        return QRectF();
    // The plan with its control points, the row letters left of it, the
    // chord lengths standing above it, the meta centre's and the cell
    // widths' texts right of and below it.
    QRectF plan = QPolygonF(QList<QPointF>(controlPoints, controlPoints + 8)).boundingRect();
    // Margins: 50 on the left, 75 above, 170 on the right and 45 below; for example, a 0..800 by
    // 0..300 point box becomes -50..970 by -75..345.
    plan = plan.adjusted(-50, -75, 170, 45);
    for (const PlanFigure& f : ribFigures())
        if (!f.box.isNull())
            plan |= f.box;
    return plan.united(summaryBlock());
}

QList<QRectF> FlatWing::figureKeepOff() const
{
    // The control points with their numbers, and the summary below the plan.
    QList<QRectF> keepOff;
    for (const QPointF& p : controlPoints)
        keepOff << QRectF(p.x() - 12, p.y() - 24, 32, 36);
    if (const QRectF block = summaryBlock(); !block.isNull())
        keepOff << block;
    return keepOff;
}

QList<PlanFigure> FlatWing::ribFigures() const
{
    QFont f = font();
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setPointSize(10);
    const QFontMetricsF metrics(f);
    // Labels are always placed here, so the extent includes the cell widths and chords that
    // paintEvent draws.
    return Plan_Rib_Figures(
        design, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); }, metrics.ascent(),
        metrics.height(), true, figureKeepOff());
}

QFont FlatWing::summaryFont() const
{
    QFont font = this->font();
    font.setBold(true);
    font.setItalic(true);
    font.setPointSize(14);
    return font;
}

QList<FlatWing::SummaryLine> FlatWing::summaryLines() const
{
    const QString texts[6] = {
        QStringLiteral("FLAT area [m2]: %1 ").arg(design->flatArea, 5, 'f', 2),
        QStringLiteral("Aspect ratio: %1 ").arg(design->flatAspectRatio, 4, 'f', 2),
        QStringLiteral("Total number of ribs: %1 ").arg(design->cells),
        QStringLiteral("Total span [m]: %1").arg(design->span, 4, 'f', 2),
        QStringLiteral(" span/2 [m]: %1").arg(design->span / 2, 4, 'f', 2),
        QStringLiteral(" aver. wing depth [m]: %1").arg(design->meanChord, 4, 'f', 2),
    };
    // Below the trailing edge stand the rib numbers and, up to four lines
    // of the rib labels' face down, the cell widths; the figures start a
    // line below those, at the plan's left edge, in two columns of three.
    const QRectF plan = QPolygonF(QList<QPointF>(controlPoints, controlPoints + 8)).boundingRect();
    QFont ribFont = font();
    ribFont.setPointSize(10);
    const QFontMetricsF ribs(ribFont);
    const QFontMetricsF metrics(summaryFont());
    // The summary baseline sits five rib-font lines below the lowest control point, which leaves
    // room for the rib number line and the two cell width rows.
    const double top = plan.bottom() + 5 * ribs.height() + metrics.ascent();
    double firstColumn = 0;
    for (int k = 0; k < 3; ++k)
        firstColumn = std::max(firstColumn, metrics.horizontalAdvance(texts[k]));
    QList<SummaryLine> lines;
    for (int k = 0; k < 6; ++k) {
        // The second column starts past the widest of the first three texts plus the width of
        // "MM". For example, k = 4 goes to the second column's second line, at top + lineSpacing.
        const double x = plan.left() + (k < 3 ? 0 : firstColumn + metrics.horizontalAdvance(QStringLiteral("MM")));
        lines.append({QPointF(x, top + (k % 3) * metrics.lineSpacing()), texts[k]});
    }
    return lines;
}

// Joins the boxes of the six text lines. Both drawingExtent and figureKeepOff use it, so the view
// fits the summary and the labels avoid it; it is empty before setup.
QRectF FlatWing::summaryBlock() const
{
    if (m_setupCount <= 0)
        return QRectF();
    const QFontMetricsF metrics(summaryFont());
    QRectF block;
    for (const SummaryLine& line : summaryLines())
        block |= QRectF(line.at.x(), line.at.y() - metrics.ascent(), metrics.horizontalAdvance(line.text),
                        metrics.height());
    return block;
}

std::optional<ViewFit> FlatWing::fittedView()
{
    // The whole plan with its texts below the header lines, filling the
    // view (a maximized window shows it larger, up to the wheel's largest
    // zoom).
    const QRectF drawing = drawingExtent();
    // The 60 left free at the top keeps the header texts, drawn in widget coordinates at y 25 and
    // 50, out of the fitted plan. The maximum scale of 2.0 equals the zoom bound.
    const QRectF area = QRectF(rect()).adjusted(8, 60, -8, -8);
    if (drawing.isEmpty() || area.isEmpty())
        return std::nullopt;
    return Fit_In(drawing, area, 2.0);
}

double FlatWing::calcMinCellWidth() const
{
    return Min_Cell_Width(*design);
}

void FlatWing::MoveSelectedPoint(int i, int dx, int dy)
{
    // Point 4 never moves, and an out-of-range index is ignored; this includes -1, when nothing is
    // selected.
    if (i == 4 || i < 0 || i > 7)
        return;
    controlPoints[i].ry() += dy;
    // Points 0, 3 and 7 move only vertically; the others follow both deltas.
    if (i != 0 && i != 3 && i != 7)
        controlPoints[i].rx() += dx;
    Refresh_Outline();
}

void FlatWing::paintEvent(QPaintEvent*)
{
    if (m_setupCount <= 0 || design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    const QRect frame = rect();

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);

    painter.setPen(QPen(Qt::black, 1));
    // The header texts come before applyView, so they stay in widget coordinates at any zoom.
    painter.drawText(QPointF(10, 25), QStringLiteral("  minimum cell width: %1 [cm]").arg(calcMinCellWidth(), 0, 'f', 1));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawText(QPointF(350, 50), QStringLiteral(" file name: %1").arg(design->projectName));

    applyView(painter);
    painter.save();
    Paint_TextData(&painter);
    PaintFlatWing(&painter);
    pp_Ribs_Globs_Lines(design, &painter, true, true, true, figureKeepOff());
    Paint_GlobGraph(&painter);
    drawCoordinates(&painter);
    painter.restore();
}

void FlatWing::Refresh_Outline()
{
    // Keeps the control points from being written into the design before Setup_Flatwing has read
    // them from it.
    if (m_setupCount <= 0)
        return;
    Apply_PlanOutline(design, controlPoints);
}

void FlatWing::Paint_TextData(QPainter* painter)
{
    const QFont own = painter->font();
    painter->setFont(summaryFont());
    painter->setPen(QPen(Qt::darkGray, 1));
    for (const SummaryLine& line : summaryLines())
        painter->drawText(line.at, line.text);
    // The caller's font is restored so that later drawing does not use the large summary face.
    painter->setFont(own);
    if (m_selected >= 0 && m_selected < 8) {
        const QPointF p = controlPoints[m_selected];
        painter->setPen(QPen(Qt::red, 1));
        // The selected point's coordinates are shown 20 to its right, with one decimal.
        painter->drawText(QPointF(p.x() + 20, p.y()),
                          QStringLiteral("[%1,%2]").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1));
    }
}

void FlatWing::PaintFlatWing(QPainter* painter)
{
    QFont font = painter->font();
    font.setBold(true);
    font.setItalic(false);
    font.setPointSize(8);
    painter->setFont(font);
    Paint_Cntrl(painter);
    const QPointF* P = controlPoints;
    painter->setPen(QPen(Qt::red, 2));
    painter->setBrush(Qt::NoBrush);
    // Points 0–3 and 4–7 are each one cubic Bezier edge; points 1, 2, 5 and 6 are the handles.
    painter->drawPolyline(Bezier_FourPoints(P[0], P[1], P[2], P[3]));
    painter->drawPolyline(Bezier_FourPoints(P[4], P[5], P[6], P[7]));
    painter->setPen(QPen(Qt::black, 1));
    // The centre chord is labelled between points 0 and 4, and the tip chord between points 3 and
    // 7.
    const double centre = Centre_Chord(*design, P);
    const double tip = Tip_Chord(*design, P);
    DrawVerticalText(painter, QStringLiteral("%1").arg(centre, 4, 'f', 2),
                     QPointF((P[0].x() + P[4].x()) / 2 + 10, (P[0].y() + P[4].y()) / 2));
    DrawVerticalText(painter, QStringLiteral("%1").arg(tip, 4, 'f', 2),
                     QPointF((P[3].x() + P[7].x()) / 2 + 20, (P[3].y() + P[7].y()) / 2));
    const int y4 = int(P[4].y());
    painter->drawLine(0, y4, 1000, y4);
}

void FlatWing::Paint_Cntrl(QPainter* painter)
{
    painter->setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 8; ++i) {
        const QPointF p = controlPoints[i];
        // The selected point is filled white and the others green; the brush is cleared after the
        // loop so that later shapes are not filled.
        painter->setBrush(i == m_selected ? Qt::white : Qt::green);
        painter->drawEllipse(QRectF(p.x() - 10, p.y() - 10, 20, 20));
        painter->drawText(p, QString::number(i));
    }
    painter->setBrush(Qt::NoBrush);
}

void FlatWing::Paint_GlobGraph(QPainter* painter)
{
    if (!showChordGraph)
        return;
    QPolygonF graph;
    const double y4 = controlPoints[4].y();
    for (int r = std::max(design->firstRib, 0); r <= design->lastRib && r < kRibSlots; ++r)
        graph << QPointF(design->ribSpanPos[r], design->leadingEdgeX[r] - design->trailingEdgeX[r] + y4);
    painter->setPen(QPen(Qt::blue, 3, Qt::DotLine));
    painter->drawPolyline(graph);
    // With no ribs, the caption falls back to the origin.
    painter->drawText(graph.isEmpty() ? QPointF(0, 0) : graph.last(), QStringLiteral("  wing depth "));
}

void FlatWing::drawCoordinates(QPainter* painter)
{
    const QPointF* P = controlPoints;
    const int x0 = int(P[0].x());
    const int x3 = int(P[3].x());
    const int y0 = int(P[0].y());
    const int y4 = int(P[4].y());
    painter->setPen(QPen(Qt::blue, 1));
    // A blue frame spans the span-wise extent from point 0 to point 3 and the chord-wise extent
    // from point 0 to point 4.
    painter->drawLine(x0, y0, x3, y0);
    painter->drawLine(x0, y4, x3, y4);
    painter->drawLine(x0, y0, x0, y4);
    painter->drawLine(x3, y0, x3, y4);
    painter->setPen(QPen(Qt::red, 1));
    // Red lines join each end point to its handle.
    painter->drawLine(P[0], P[1]);
    painter->drawLine(P[3], P[2]);
    painter->drawLine(P[4], P[5]);
    painter->drawLine(P[7], P[6]);
}

void FlatWing::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    moveCount = 0;
    // Any press clears the selection; only a left press picks a point, using the current zoom and
    // offset.
    m_selected = -1;
    lastMousePos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        m_selected = set_selected_button(lastMousePos, zoom(), offset(), controlPoints);
        repaint();
    } else if (event->buttons() & Qt::RightButton) {
        lastMousePos = QPoint(0, 0);
        // A right press refits the view to the drawing.
        fitView();
        repaint();
    }
}

void FlatWing::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed)
        return;
    ++moveCount;
    // Only every third move event acts, but the delta is taken from the last acted position, so
    // the point still covers the whole drag.
    if (moveCount % 3 != 0)
        return;
    const QPoint pos = event->position().toPoint();
    const QPoint delta = pos - lastMousePos;
    lastMousePos = pos;
    if (event->buttons() & Qt::LeftButton) {
        if (m_selected == -1)
            return;
        // A left drag with nothing selected does nothing, not even a repaint.
        MoveSelectedPoint(m_selected, delta.x(), delta.y());
    }
    repaint();
}

void FlatWing::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    moveCount = 0;
    update();
}

void FlatWing::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Each key press moves the point one unit; with nothing selected, MoveSelectedPoint ignores
    // it, but the widget still repaints.
    case Qt::Key_Left: MoveSelectedPoint(m_selected, -1, 0); break;
    case Qt::Key_Up: MoveSelectedPoint(m_selected, 0, -1); break;
    case Qt::Key_Right: MoveSelectedPoint(m_selected, 1, 0); break;
    case Qt::Key_Down: MoveSelectedPoint(m_selected, 0, 1); break;
    // Escape and every other key are the dialog's.
    default: QWidget::keyPressEvent(event); return;
    }
    repaint();
}

void FlatWing::FlatWingShape_DXF()
{
    const GlobClass* glob = GetGlobClass();
    const QString name = QString::fromLatin1(FlatWingDxfFileName());
    // Without a project there is no output directory: nothing is written
    // rather than a file in the filesystem root.
    if (glob->dxfDir.isEmpty()) {
        Show_Warning(QStringLiteral("Export to DXF"),
                     QStringLiteral("No project is open: there is no output directory for \"%1\".").arg(name));
        return;
    }
    // A nonzero result from Write_Sheet is treated as a failure, and the warning shows the full
    // path.
    if (Write_Sheet(FlatWing_Sheet(*design, font(), 30), glob->dxfDir, name) != 0)
        Show_Warning(QStringLiteral("Export to DXF"),
                     QStringLiteral("Could not write %1").arg(glob->dxfDir + QLatin1Char('/') + name));
}

// --- The dialog ------------------------------------------------------------

FlatWingDialog::FlatWingDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::flatwingdialog>()), design(GetDataStruct()), session(new EditSession(this))
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->buttonBox->button(QDialogButtonBox::Cancel));
}

FlatWingDialog::~FlatWingDialog() = default;

FlatWing* FlatWingDialog::flatWing() const
{
    return ui->flatwingwidget;
}

void FlatWingDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // The dialog values are set, then the widget reads its points and fits before the base show
    // runs.
    InitFlatWingDialog();
    ui->flatwingwidget->Setup_Flatwing();
    QDialog::showEvent(event);
}

void FlatWingDialog::InitFlatWingDialog()
{
    {
        // Showing the step is no change of it.
        const QSignalBlocker quiet(ui->cellwidthSlider);
        // The blocker stops the slider slot from recomputing the wingtip and the outline while the
        // stored step is only being shown.
        ui->cellwidthSlider->setValue(design->cellWidthStep);
    }
    // Rib indexes run from 0 to lastRib; ribIndex restarts at 0, and the shift slider goes back to
    // 0 without touching ribShift.
    ui->ribspinBox->setRange(0, design->lastRib);
    ribIndex = 0;
    ui->ribshiftSlider->setValue(0);
    ui->proportLabel->setText(QStringLiteral(" %1").arg(design->cellWidthStep));
}

void FlatWingDialog::on_cellwidthSlider_valueChanged(int v)
{
    // Setting the value the slider already has emits no further change.
    ui->cellwidthSlider->setValue(v);
    design->cellWidthStep = v;
    ui->proportLabel->setText(QStringLiteral(" %1").arg(v));
    // The wingtip is recomputed from the new step before the outline is rebuilt from the control
    // points.
    design->CalcFlatWingtip();
    ui->flatwingwidget->Refresh_Outline();
    ui->flatwingwidget->repaint();
}

void FlatWingDialog::on_ribspinBox_valueChanged(int v)
{
    ribIndex = v;
}

void FlatWingDialog::on_ribshiftSlider_sliderMoved(int v)
{
    // Only ribs strictly between 1 and lastRib take a shift; for example, with lastRib 20, rib 1
    // is ignored and rib 10 gets ribShift[10] = v.
    if (!(ribIndex > 1 && ribIndex < design->lastRib && ribIndex < kRibSlots))
        return;
    ui->ribshiftlabel->setText(QStringLiteral("%1").arg(v));
    design->ribShift[ribIndex] = v;
    ui->flatwingwidget->Refresh_Outline();
    ui->flatwingwidget->repaint();
}

void FlatWingDialog::on_resetButton_pressed()
{
    if (!Break_Question(QStringLiteral("resetting value"), QStringLiteral("OK to do this ?")))
        return;
    // As the slider moved to 0 by hand: the outline follows it.
    ui->cellwidthSlider->setValue(0);
}

void FlatWingDialog::on_printButton_pressed()
{
    FlatWing* w = ui->flatwingwidget;
    // The chord graph is hidden for the DXF export and the printout, and is shown again
    // afterwards.
    w->showChordGraph = false;
    w->update();
    if (Break_Question(QStringLiteral(" Export to DXF ?"), QStringLiteral("OK writes the flat shape into the project's DXF folder; the print dialog follows either way.")))
        w->FlatWingShape_DXF();
    Print_Widget(w);
    w->showChordGraph = true;
}

void FlatWingDialog::on_buttonBox_accepted()
{
    // Commits the edit as a wing change before the dialog closes.
    session->apply(DesignEdit::Wing);
    accept();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit.
void FlatWingDialog::on_buttonBox_rejected()
{
    reject();
}
