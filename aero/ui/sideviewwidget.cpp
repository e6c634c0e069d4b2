/*
 * Paints the two side views of the centre rib on top of View2D's zoom and pan. SideViewWidget
 * holds the design, sets the start view and fills the background. MidLineView asks
 * Pilot_Side_Scene for a ready PilotScene, draws the rib outline in frame coordinates through the
 * view transform, and then draws the row markers, their letters and the pilot part. ApameCross
 * draws the first rib with the solver's chordwise mesh stations. Frame geometry must be drawn
 * after transformPainter, while every text and marker is drawn with the transform reset so that it
 * keeps its pixel size at any zoom.
 */
#include "aero/ui/sideviewwidget.h"

#include "core/airfoilframe.h"
#include "core/parastruct.h"
#include "structure/crossports.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

SideViewWidget::SideViewWidget(QWidget* parent) : View2D(parent), design(GetDataStruct())
{
    // Zoom stays between a quarter and eight times; the start view is set before the font, so it
    // does not depend on it.
    setZoomBounds(0.25, 8.0);
    showStart();
    QFont f = font();
    f.setPixelSize(20);
    f.setWeight(QFont::Bold);
    setFont(f);
    const QFontMetrics metrics(f);
    xLabelRect = metrics.boundingRect(tr("x"));
    yLabelRect = metrics.boundingRect(tr("y"));
    update();
}

void SideViewWidget::transformPainter(QPainter& painter) const
{
    painter.setTransform(viewTransform());
}

void SideViewWidget::init_Work_Airfoil(double)
{
    // An out-of-range firstRib reads the nearest slot, for example -1 reads slot 0, so the array
    // index stays valid.
    const int rib = std::clamp(design->firstRib, 0, kAirfoilSlots - 1);
    workAirfoil = ::init_Work_Airfoil(design->ribAirfoils[rib], airfoilframe::kChord);
}

void SideViewWidget::paintBackground(QPainter& painter, const QColor& corner) const
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(width() - 1, height() - 1));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, corner);
    painter.fillRect(rect(), gradient);
}

void SideViewWidget::showStart()
{
    const sideview::Camera start;
    // The offset is the camera's pan scaled by its zoom: zoom 2 with pan (10, 5) gives offset (20,
    // 10).
    setView(ViewFit{start.zoom, start.zoom * QPointF(start.panX, start.panY)});
}

void SideViewWidget::mousePressEvent(QMouseEvent* event)
{
    // Only a press with the left button held restores the start view.
    if (event->buttons() & Qt::LeftButton)
        showStart();
}

// ---------------------------------------------------------------- pilot view

MidLineView::MidLineView(QWidget* parent) : SideViewWidget(parent) {}

void MidLineView::paintEvent(QPaintEvent*)
{
    const PilotScene scene = Pilot_Side_Scene(design);
    // An empty scene leaves the widget unpainted, with no background either.
    if (scene.empty)
        return;
    QPainter painter(this);
    paintBackground(painter, QColor(200, 200, 200));
    painter.save();
    transformPainter(painter);
    PaintAirfoil(&painter, scene);
    drawCrossview(&painter, scene);
    painter.restore();
}

void MidLineView::PaintAirfoil(QPainter* painter, const PilotScene& scene)
{
    painter->setPen(QPen(Qt::black, 2));
    painter->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    painter->drawPolygon(scene.airfoil, Qt::OddEvenFill);
}

QFont MidLineView::labelFont() const
{
    QFont f = font();
    f.setPixelSize(kLabelPixels);
    f.setWeight(QFont::Bold);
    return f;
}

void MidLineView::drawCrossview(QPainter* painter, const PilotScene& scene)
{
    // The markers and their letters in the view's pixels: drawn in the
    // frame they shrink with the zoom below reading size.
    const QTransform toScreen = viewTransform();
    const QFontMetricsF metrics(labelFont());
    // Boxes come from the label font's metrics and the screen transform, so they are in pixels; a
    // null box marks a row whose letter is skipped below.
    const QList<QRectF> labels = Row_Label_Boxes(
        scene, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, metrics.height(),
        toScreen, kLabelGap);
    painter->save();
    // With the transform reset, each marker circle has a 4-pixel radius at any zoom.
    painter->resetTransform();
    painter->setFont(labelFont());
    for (int r = 0; r < scene.rows.size(); ++r) {
        const PilotScene::Marker& m = scene.rows[r];
        painter->setPen(QPen(Qt::red, 0));
        painter->drawEllipse(toScreen.map(m.at), 4, 4);
        if (labels.value(r).isNull())
            continue;
        painter->setPen(QPen(Qt::black, 0));
        painter->drawText(labels[r], Qt::AlignCenter, m.letter);
    }
    painter->restore();
    pilot_Position(scene, painter, labelFont());
}

namespace {

// A text at a frame point, written in the view's pixels.
void drawUpright(QPainter* painter, QPointF framePoint, const QString& text, const QFont& font)
{
    // The caller's painter must already carry the frame transform, or the point lands at its raw
    // frame coordinates.
    const QPointF at = painter->transform().map(framePoint);
    painter->save();
    painter->resetTransform();
    painter->setFont(font);
    painter->drawText(at, text);
    painter->restore();
}

} // namespace

void pilot_Position(const PilotScene& scene, QPainter* painter, const QFont& labelFont)
{
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->drawLine(scene.chordLine);
    painter->setPen(Qt::black);
    {
        // "LE" stands on the chord line and ends just before the nose, so
        // that it names the leading edge without touching the outline; in a
        // pane too narrow for it left of the nose it keeps to the pane.
        const QPointF nose = painter->transform().map(QPointF(airfoilframe::kLeadingEdge, 0));
        const QFontMetricsF metrics(labelFont);
        const QString le = QStringLiteral("LE");
        painter->save();
        painter->resetTransform();
        painter->setFont(labelFont);
        // The text ends 2 pixels left of the nose: with the nose at x = 30 and "LE" 20 pixels wide
        // it starts at 8; with the nose at 10 it would start at -12, so it is held at 0.
        painter->drawText(QPointF(std::max(0.0, nose.x() - 2 - metrics.horizontalAdvance(le)),
                                  nose.y() - 2 - metrics.descent()),
                          le);
        painter->restore();
    }
    // Without the pilot, only the chord line and "LE" are drawn.
    if (!scene.pilotShown)
        return;
    painter->setPen(QPen(Qt::red, 1, Qt::DotLine));
    // The vertical guides span frame y from -250 to 3000, far enough to reach the pilot below the
    // rib.
    painter->drawLine(QLineF(scene.centreX, -250, scene.centreX, 3000));
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter->drawLine(QLineF(airfoilframe::kLeadingEdge, -250, airfoilframe::kLeadingEdge, 3000));
    painter->setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter->drawLine(QLineF(0, scene.pilotY, 1000, scene.pilotY));
    painter->setPen(QPen(Qt::blue, 1, Qt::DotLine));
    for (const QLineF& line : scene.pilotLines)
        painter->drawLine(line);

    painter->setPen(QPen(Qt::blue, 0, Qt::SolidLine));
    painter->setBrush(Qt::black);
    // The pilot is a black ellipse of 15 by 9 with a red 8 by 4 ellipse 5 units toward the
    // trailing edge.
    painter->drawEllipse(QPointF(scene.pilotX, scene.pilotY), 15, 9);
    painter->setBrush(Qt::red);
    painter->drawEllipse(QPointF(scene.pilotX + 5, scene.pilotY), 8, 4);
    painter->setBrush(Qt::NoBrush);

    painter->setPen(Qt::blue);
    drawUpright(painter, scene.centreTextAt, scene.centreText, labelFont);
    drawUpright(painter, scene.shiftTextAt, scene.shiftText, labelFont);
}

// ---------------------------------------------------------------- stations

ApameCross::ApameCross(QWidget* parent) : SideViewWidget(parent) {}

void ApameCross::paintEvent(QPaintEvent*)
{
    // Drawing stops when the first airfoil slot is empty.
    if (design->ribAirfoils[0].isEmpty())
        return;
    QPainter painter(this);
    paintBackground(painter, QColor(200, 100, 100));
    painter.save();
    transformPainter(painter);
    PaintAirfoil(&painter);
    painter.restore();
}

void ApameCross::PaintAirfoil(QPainter* painter)
{
    const QPolygonF& airfoil = design->ribAirfoils[std::clamp(design->firstRib, 0, kRibSlots - 1)];
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(Airfoil_To_Frame(airfoil), Qt::OddEvenFill);

    // With no stations, only the rib outline is drawn.
    const QPolygonF stations = Mesh_Station_Points(airfoil, design->chordStations, design->chordStationCount);
    if (stations.isEmpty())
        return;
    painter->setPen(QPen(Qt::blue, 0));
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // Each pass draws the segment to the next station and the dot of the current one, so the last
    // dot is drawn after the loop.
    for (int i = 0; i + 1 < stations.size(); ++i) {
        painter->drawLine(stations.at(i), stations.at(i + 1));
        painter->drawEllipse(stations.at(i), 2, 2);
    }
    painter->drawEllipse(stations.last(), 2, 2);
    painter->setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    painter->drawPolygon(stations, Qt::OddEvenFill);
}
