#include "shape/ui/frontviewdialog.h"

#include <QFontMetricsF>
#include "widgets/editsession.h"

#include "ui_frontviewdialog.h"

#include "core/calcul3d.h"
#include "core/curves.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "core/viewfit.h"
#include "shape/frontview.h"
#include "widgets/textdraw.h"
#include "widgets/view2d.h"
#include "widgets/screenroom.h"
#include "widgets/typingdrop.h"

#include <QGraphicsScene>
#include <QHideEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
// Scene bounds, x from -100 to 1000 and y from 0 to 1000. BezierFace also reports them as its
// bounding rect, so everything it paints anywhere in the scene is covered.
const QRectF kSceneRect(-100, 0, 1100, 1000);
// 180/π, used to write the open and circle angles in degrees.
constexpr double kRadToDeg = 57.29577952383886;

// The hang line from the hang point, its height written along the top of
// it, the pilot, and the reference circle and curve around the hang point.
void drawHangLine(QPainter* painter, double H, const FrontViewFigures& f)
{
    // The hang line runs from the hang point up to y = 100, the pinned centre end of the arc.
    const double hy = f.hangY;
    // Along the top of the hang line, left of it, where the view opens:
    // halfway down it stood below the fitted view.
    const QString hang = QStringLiteral(" Hang height [m]: %1").arg(H, 0, 'g', 6);
    // The text's foot is clamped between 110 and 110 + its length. For example, with a length of
    // 150 and hy = 400 the foot lies at min(260, 400) = 260; with hy = 90 it lies at 110.
    const double hangLength = QFontMetricsF(painter->font()).horizontalAdvance(hang);
    DrawVerticalText(painter, hang, QPointF(-4, std::min(110 + hangLength, std::max(110.0, hy))));
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // A ring of radius 10 around the hang point; its top is truncated to whole units.
    painter->drawEllipse(QRect(-10, int(hy - 10), 20, 20));
    painter->drawLine(QPointF(0, hy), QPointF(0, 100));

    // reference circle around the hang point and reference curve
    if (!f.circle.isEmpty()) {
        painter->drawLine(QPointF(0, hy), f.circle.last());
        painter->drawLine(QPointF(0, hy), f.circle.first());
        painter->drawPolyline(f.circle);
        painter->setPen(QPen(Qt::cyan, 2, Qt::DotLine));
        painter->drawPolyline(f.reference);
    }
}

// The figures, red while the base line is shorter than the flat half span.
void drawFigures(QPainter* painter, const ParaStruct* d, const FrontViewFigures& f, QFont font)
{
    const double hy = f.hangY;
    font.setPointSize(10);
    painter->setFont(font);
    // Black once the arc reaches the flat half span, red otherwise. It is kept so that the pen can
    // be restored after the blue tip line.
    const QPen textPen(f.arcReachesSpan ? Qt::black : Qt::red);

    painter->setPen(textPen);
    painter->setBrush(Qt::NoBrush);
    // The figure rows sit at fixed scene positions, 44 units apart from y = 218 to y = 438.
    // drawingExtent's fixed rectangle reaches down to y = 470 to take them in.
    painter->drawRect(QRectF(0, 218, 400, 25));
    painter->drawText(QRectF(0, 218, 400, 25), QStringLiteral("TOT.FLAT SPAN [m]: %1 ").arg(d->span, 0, 'f', 2));

    // For example, an open angle of 0.5 rad is written as 28.65.
    painter->drawText(QRectF(0, 350, 600, 40), QStringLiteral(" open angle [deg]:%1    Circ.angle [deg]: %2  ")
                                                   .arg(f.openAngle * kRadToDeg, 0, 'f', 2)
                                                   .arg(f.circleAngle * kRadToDeg, 0, 'f', 2));

    painter->setPen(QPen(Qt::blue, 1, Qt::DotLine));
    // Dotted line from the hang point to the tip rib.
    painter->drawLine(QPointF(0, hy), f.tipRib);
    painter->setPen(textPen);

    painter->drawText(QRectF(0, 262, 400, 25), QStringLiteral("  FLAT Area: %1    aspect ratio: %2 ")
                                                   .arg(d->flatArea, 0, 'f', 2)
                                                   .arg(d->flatAspectRatio, 0, 'f', 2));
    painter->drawText(QRectF(0, 306, 400, 25), QStringLiteral("  Proj.Area: %1  aspect ratio: %2")
                                                   .arg(d->projectedArea, 0, 'f', 2)
                                                   .arg(d->projectedAspectRatio, 0, 'f', 2));
    // A field width of 4 pads shorter numbers with leading spaces.
    painter->drawText(QRectF(0, 394, 400, 25), QStringLiteral(" aver. wing depth [m]: %1").arg(d->meanChord, 4, 'f', 2));
    painter->drawText(QRectF(0, 438, 400, 25), QStringLiteral(" Flattening [%]: %1   Lobe: %2")
                                                   .arg(d->flatteningPercent, 4, 'f', 2)
                                                   .arg(d->arcHeightPercent, 4, 'f', 2));
}

// The ribs on `arc`, each numbered where its number is clear of the curves.
void drawRibs(QPainter* painter, const FrontViewFigures& f, const QPolygonF& arc, QFont font)
{
    painter->setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    font.setPointSize(8);
    painter->setFont(font);
    const QFontMetricsF ribMetrics(font);
    // Each rib's number is measured in this 8-point font, so that Rib_Number_Boxes can place boxes
    // of the true size clear of the arc, the circle and the reference curve.
    QList<QSizeF> numberSizes;
    for (int r = 0; r < f.ribs.size(); ++r)
        numberSizes << QSizeF(ribMetrics.horizontalAdvance(QString::number(r)), ribMetrics.height());
    // A null box means no clear place was found. The loop below skips those numbers, and also any
    // rib beyond the end of the returned list.
    const QList<QRectF> numbers = Rib_Number_Boxes(f.ribs, numberSizes, {arc, f.circle, f.reference}, 5);
    for (int r = 0; r < f.ribs.size(); ++r) {
        const QPointF P = f.ribs.at(r);
        painter->drawEllipse(QRectF(P.x() - 5, P.y() - 5, 10, 10));
        // Mirror ring for the left half. Only the right half gets numbers.
        painter->drawEllipse(QRectF(-P.x() - 5, P.y() - 5, 10, 10));
        if (r < numbers.size() && !numbers[r].isNull())
            painter->drawText(numbers[r].topLeft() + QPointF(0, ribMetrics.ascent()), QString::number(r));
        // The last rib, the tip, gets a second, larger ring.
        if (r == f.ribs.size() - 1)
            painter->drawEllipse(QRectF(P.x() - 8, P.y() - 8, 16, 16));
    }
}

// The projected span and the height of the tip, measured from `p0`.
void drawTipMeasures(QPainter* painter, const FrontViewFigures& f, QPointF p0, QFont font)
{
    // p0 is the arc's centre end. The span is measured along p0's height out to the outermost
    // point, and the tip height downwards from there.
    const double xMax = f.outermost.x();
    const double yMax = f.outermost.y();
    font.setPointSize(12);
    painter->setFont(font);
    painter->setPen(QPen(Qt::blue, 1, Qt::DashDotLine));
    painter->drawText(QRectF(0.5 * (p0.x() + xMax), p0.y(), 200, 30),
                      QStringLiteral("proj.span:%1").arg(f.projectedSpan, 0, 'f', 2));
    // (left of the line it measures, not on it)
    DrawVerticalText(painter, QStringLiteral("%1").arg(f.tipHeight, 0, 'f', 2),
                     QPointF(xMax - 4, 0.5 * (p0.y() + yMax)));
    painter->drawLine(QPointF(p0.x(), p0.y()), QPointF(xMax, p0.y()));
    painter->drawLine(QPointF(xMax, p0.y()), QPointF(xMax, yMax));
}

} // namespace

// --- Nodes ---------------------------------------------------------------

fNode::fNode(FaceWidget* view)
    : graph(view)
{
    // Movable and selectable, so that a node can be dragged with the mouse or nudged by
    // FaceWidget::keyPressEvent. ItemSendsGeometryChanges is what makes itemChange receive
    // ItemPositionHasChanged; without it the arc and the design would not follow the node.
    setFlag(ItemIsFocusable);
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    setFlag(ItemSendsGeometryChanges);
    setCacheMode(DeviceCoordinateCache);
    // Below the edges and the arc, which keep the default z of 0. Those items accept no mouse
    // buttons, so clicks still reach the nodes.
    setZValue(-1);
}

void fNode::addfEdge(fEdge* edge)
{
    // The line is re-aimed at once, so it starts at the node's current position.
    edgeList << edge;
    edge->adjustfEdge();
}

void fNode::addBezier4(BezierFace* arc)
{
    // Bezier4_adjust writes into the design, so registering an arc already stores the node
    // positions.
    bezierList << arc;
    arc->Bezier4_adjust();
}

QRectF fNode::boundingRect() const
{
    // From -12 to 13, enough for the ring at ±10 and the shadow offset by 3, which reaches 13.
    return QRectF(-12, -12, 25, 25);
}

QPainterPath fNode::shape() const
{
    QPainterPath path;
    path.addEllipse(-10, -10, 20, 20);
    return path;
}

void fNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::darkGray);
    // Shadow, offset 3 down and to the right of the ring.
    painter->drawEllipse(-7, -7, 20, 20);

    QRadialGradient gradient(-3, -3, 10);
    // A selected node shows the gradient lightened, with its centre moved to (3, 3) and its
    // colours swapped.
    if (isSelected()) {
        gradient.setCenter(3, 3);
        gradient.setFocalPoint(3, 3);
        gradient.setColorAt(1, QColor(Qt::yellow).lighter(200));
        gradient.setColorAt(0, QColor(Qt::red).lighter(200));
    } else {
        gradient.setColorAt(0, Qt::yellow);
        gradient.setColorAt(1, Qt::red);
    }
    painter->setBrush(gradient);
    painter->setPen(QPen(Qt::black, 0));
    painter->drawEllipse(-10, -10, 20, 20);
}

QVariant fNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Edges and arc are adjusted first, with the moved position. For node 0, setX and setY then
    // re-enter this handler while they change the position, and that pass adjusts everything again
    // at (0, 100).
    if (change == ItemPositionHasChanged) {
        for (fEdge* edge : std::as_const(edgeList))
            edge->adjustfEdge();
        for (BezierFace* arc : std::as_const(bezierList))
            arc->Bezier4_adjust();
        if (nodeIndex == 0) {
            // the centre end of the arc stays on the symmetry plane
            setX(0);
            setY(100);
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void fNode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Repaints the node so that the change of selection shows.
    update();
    QGraphicsItem::mousePressEvent(event);
}

void fNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsItem::mouseReleaseEvent(event);
}

// --- Handle lines ----------------------------------------------------------

fEdge::fEdge(fNode* sourceNode, fNode* destNode)
    : source(sourceNode), dest(destNode)
{
    // Handle lines take no clicks, so presses pass to the nodes.
    setAcceptedMouseButtons(Qt::NoButton);
    source->addfEdge(this);
    dest->addfEdge(this);
    // Each addfEdge above has already adjusted the line; this call adjusts it once more with both
    // nodes registered.
    adjustfEdge();
}

void fEdge::adjustfEdge()
{
    if (!source || !dest)
        return;
    // Both ends are mapped into the edge's own coordinates. Each end is pulled 10 units inward so
    // that the line stops at the rings. For nodes 100 apart along x, the line runs from x + 10 to
    // x + 90. At 20 units apart or less, both ends collapse to one point, and paint then draws
    // nothing.
    const QLineF line(mapFromItem(source, 0, 0), mapFromItem(dest, 0, 0));
    const double length = line.length();
    // Must come before sourcePoint and destPoint change, because boundingRect is derived from
    // them.
    prepareGeometryChange();
    if (length > 20.0) {
        const QPointF offset((line.dx() * 10) / length, (line.dy() * 10) / length);
        sourcePoint = line.p1() + offset;
        destPoint = line.p2() - offset;
    } else {
        sourcePoint = destPoint = line.p1();
    }
}

QRectF fEdge::boundingRect() const
{
    if (!source || !dest)
        return QRectF();
    // The line's box is grown by (1 + 10) / 2 = 5.5 on every side.
    const double extra = (1 + arrowSize) / 2.0;
    return QRectF(sourcePoint, QSizeF(destPoint.x() - sourcePoint.x(), destPoint.y() - sourcePoint.y()))
        .normalized()
        .adjusted(-extra, -extra, extra, extra);
}

void fEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QLineF line(sourcePoint, destPoint);
    if (line.length() == 0.0)
        return;
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawLine(line);

    // acos gives 0..π. For dy ≥ 0 the angle is mirrored to 2π − angle, giving the full direction,
    // which the two head corners are then set off from by π/3.
    double angle = std::acos(line.dx() / line.length());
    if (line.dy() >= 0)
        angle = 6.283185306 - angle;
    const QPointF p1 = destPoint + QPointF(std::sin(angle - 1.047197551), std::cos(angle - 1.047197551)) * arrowSize;
    const QPointF p2 = destPoint + QPointF(std::sin(angle - 3.141592653 + 1.047197551),
                                           std::cos(angle - 3.141592653 + 1.047197551)) * arrowSize;
    painter->setBrush(Qt::black);
    // line.p2() is destPoint, the tip of the head.
    painter->drawPolygon(QPolygonF() << line.p2() << p1 << p2, Qt::OddEvenFill);
}

// --- The arc ---------------------------------------------------------------

BezierFace::BezierFace(fNode* n0, fNode* n1, fNode* n2, fNode* n3)
    : NP0(n0), NP1(n1), NP2(n2), NP3(n3)
{
    setAcceptedMouseButtons(Qt::NoButton);
    n0->addBezier4(this);
    n1->addBezier4(this);
    n2->addBezier4(this);
    n3->addBezier4(this);
}

// Like fEdge::adjustfEdge, this returns early if any of the four nodes is null.
void BezierFace::Bezier4_adjust()
{
    if (!NP0 || !NP1 || !NP2 || !NP3)
        return;
    prepareGeometryChange();
    // Positions in the arc item's coordinates. They are stored into the design, the tip geometry
    // is recomputed, and then the areas and aspects. arcLength keeps the design's resulting front
    // arc length.
    points[0] = mapFromItem(NP0, 0, 0);
    points[1] = mapFromItem(NP1, 0, 0);
    points[2] = mapFromItem(NP2, 0, 0);
    points[3] = mapFromItem(NP3, 0, 0);
    ParaStruct* design = GetDataStruct();
    design->SetFNodePos(points);
    design->WingTipGeometrySetup();
    design->Calculate_Areas_Aspects();
    arcLength = design->frontArcLength;
}

QRectF BezierFace::boundingRect() const
{
    // The whole scene, so that any update repaints all the figures.
    return kSceneRect;
}

void BezierFace::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const ParaStruct* d = GetDataStruct();
    // The figures are derived from the design on every paint.
    const FrontViewFigures f = Front_View_Figures(*d);

    // the arc and its mirror image
    painter->setPen(QPen(Qt::red, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF curve = Bezier_FourPoints(points[0], points[1], points[2], points[3]);
    painter->drawPolyline(curve);
    // Negating x mirrors the arc about the centre line x = 0.
    for (QPointF& p : curve)
        p.setX(-p.x());
    painter->drawPolyline(curve);

    drawHangLine(painter, d->hangHeight, f);
    QFont font = painter->font();
    font.setBold(true);
    font.setItalic(true);
    drawFigures(painter, d, f, font);
    // The curve is built again because `curve` was mirrored in place.
    drawRibs(painter, f, Bezier_FourPoints(points[0], points[1], points[2], points[3]), font);
    drawTipMeasures(painter, f, points[0], font);
}

// --- The view ----------------------------------------------------------------

FaceWidget::FaceWidget(QWidget* parent)
    : QGraphicsView(parent), design(GetDataStruct()), fits([this] { return fitDrawing(); })
{
    // The scene is owned by the view. It keeps no item index.
    auto* scene = new QGraphicsScene(this);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene->setSceneRect(kSceneRect);
    setScene(scene);
    // The grid is drawn once into a cache. Updates repaint the bounding rect of the changed items.
    setCacheMode(CacheBackground);
    setViewportUpdateMode(BoundingRectViewportUpdate);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(AnchorUnderMouse);
    setResizeAnchor(AnchorViewCenter);

    // The nodes go into the scene before FaceNodesPositions, which finds them through
    // scene()->items(). They are positioned before the edges and arc exist, so that first
    // placement writes nothing into the design.
    for (int i = 0; i < 4; ++i) {
        nodes[i] = new fNode(this);
        nodes[i]->nodeIndex = i;
        scene->addItem(nodes[i]);
    }
    FaceNodesPositions();
    // The handle lines run from the end nodes 0 and 3 to their control nodes 1 and 2.
    edges[0] = new fEdge(nodes[0], nodes[1]);
    edges[1] = new fEdge(nodes[3], nodes[2]);
    bezier = new BezierFace(nodes[0], nodes[1], nodes[2], nodes[3]);
    scene->addItem(edges[0]);
    scene->addItem(edges[1]);
    scene->addItem(bezier);

    // The starting scale, which holds until a fit replaces the transform.
    scale(0.8, 0.8);
    setMinimumSize(250, 250);
    // Wheel zooms report to the fit session that the user has moved the view.
    wheel = new GraphicsViewWheel(this, 0.05, 100, [this] { fits.userMoved(); });
    // A scroll bar the user moves pans the view: resizes leave it alone.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] { fits.userMoved(); });
}

void FaceWidget::FaceNodesPositions()
{
    // Nodes are matched by index. Each setPos runs itemChange, so the arc writes the stored
    // positions back into the design, and node 0 is pinned to (0, 100) whatever was stored.
    QPointF stored[4];
    design->GetFacePos(stored);
    const QList<QGraphicsItem*> items = scene()->items();
    for (QGraphicsItem* item : items) {
        if (item->type() != fNode::Type)
            continue;
        auto* n = static_cast<fNode*>(item);
        if (n->nodeIndex >= 0 && n->nodeIndex < 4)
            n->setPos(stored[n->nodeIndex]);
    }
    // The dialog places the nodes as it is shown, after the view itself
    // was shown.
    fits.drawingReady(this);
}

void FaceWidget::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    fits.shown(this, event);
}

void FaceWidget::hideEvent(QHideEvent* event)
{
    QGraphicsView::hideEvent(event);
    fits.hidden(this);
}

void FaceWidget::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fits.resized(this);
}

void FaceWidget::scaleView(double factor)
{
    // Zooms about the viewport's centre rather than the pointer.
    wheel->zoomAbout(QRectF(viewport()->rect()).center(), factor);
}

QRectF FaceWidget::drawingExtent() const
{
    // Node 0 and the figures written from the centre line (see
    // BezierFace::paint), then the arc and its nodes with their marks.
    QRectF extent(QPointF(-20, 80), QPointF(420, 470));
    QPointF points[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = nodes[i]->pos();
        // Each node padded by 20, covering its ring and shadow.
        extent |= QRectF(points[i] - QPointF(20, 20), QSizeF(40, 40));
    }
    // The arc padded by 15, covering the rib rings of radius 8.
    extent |= Bezier_FourPoints(points[0], points[1], points[2], points[3]).boundingRect().adjusted(-15, -15, 15, 15);
    return extent;
}

bool FaceWidget::fitDrawing()
{
    const QRectF drawing = drawingExtent();
    // An 8-pixel margin inside the viewport. If the drawing or this area is empty, no fit is made
    // and false is returned.
    const QRectF area = QRectF(viewport()->rect()).adjusted(8, 8, -8, -8);
    if (drawing.isEmpty() || area.isEmpty())
        return false;
    const ViewFit fit = Fit_In(drawing, area);
    // The transform is replaced, not combined, so earlier zooms do not build up.
    setTransform(QTransform::fromScale(fit.zoom, fit.zoom));
    centerOn(drawing.center());
    return true;
}

void FaceWidget::keyPressEvent(QKeyEvent* event)
{
    QPointF step;
    // Arrow keys nudge the selected nodes by one scene unit.
    switch (event->key()) {
    case Qt::Key_Left: step = QPointF(-1, 0); break;
    case Qt::Key_Right: step = QPointF(1, 0); break;
    case Qt::Key_Up: step = QPointF(0, -1); break;
    case Qt::Key_Down: step = QPointF(0, 1); break;
    // A key as a notch of the wheel.
    case Qt::Key_Plus: scaleView(Wheel_Zoom_Factor(120)); return;
    case Qt::Key_Minus: scaleView(Wheel_Zoom_Factor(-120)); return;
    default: QGraphicsView::keyPressEvent(event); return;
    }
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    for (QGraphicsItem* item : selected)
        if (item->type() == fNode::Type)
            item->moveBy(step.x(), step.y());
}

void FaceWidget::drawBackground(QPainter* painter, const QRectF&)
{
    const QRectF sceneRect = this->sceneRect();
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(sceneRect);
    // Axes: a short horizontal line at y = 100 and the centre line x = 0 down to y = 900.
    painter->drawLine(QLine(0, 100, 100, 100));
    painter->drawLine(QLine(0, 100, 0, 900));
    drawNetBackground(painter);
}

void FaceWidget::drawNetBackground(QPainter* painter)
{
    // The grid spacing is the design's ToScreen(0.1). A zero, negative or non-finite spacing would
    // leave the loops unable to advance, so no grid is drawn then.
    const double g = design->ToScreen(0.1);
    if (!(g > 0) || !std::isfinite(g))
        return;
    painter->setPen(QPen(Qt::lightGray));
    // For example, with g = 25 the vertical lines start at y = 50, and the horizontal ones run
    // from y = 900 upward while y > 50.
    const int top = int(100 - 2 * g);
    for (double x = 0; x < 1000; x += g)
        painter->drawLine(QLine(int(x), top, int(x), 900));
    for (double y = 900; y > 50; y -= g)
        painter->drawLine(QLine(0, int(y), 1000, int(y)));
}

// --- The dialog ----------------------------------------------------------------

FrontViewDialog::FrontViewDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrontViewDialog>()), design(GetDataStruct()), session(new EditSession(this))
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
    Set_Drop_Button(ui->cancelButton);
    move(0, 0);
}

FrontViewDialog::~FrontViewDialog() = default;

FaceWidget* FrontViewDialog::faceWidget() const
{
    return ui->facegraphicsView;
}

void FrontViewDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // The nodes are loaded from the design each time the dialog is opened. The areas are
    // recomputed only after that, so the figures match the loaded nodes.
    ui->facegraphicsView->FaceNodesPositions();
    // The figures are shown as they are: nodes already in place do not move
    // and so do not recompute them.
    design->Calculate_Areas_Aspects();
    ui->facegraphicsView->viewport()->update();
    QDialog::showEvent(event);
}

void FrontViewDialog::on_acceptButton_pressed()
{
    // The edit is applied as a wing edit before the dialog closes.
    session->apply(DesignEdit::Wing);
    accept();
}

// Cancel, like Escape and the window's close button: the session drops the
// edit.
void FrontViewDialog::on_cancelButton_pressed()
{
    reject();
}
