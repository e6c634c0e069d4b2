/*
 * Edits the riser tree: loadRiser copies the design's riser group into a copy and a working tree,
 * mouse and menu edits change only the working tree, and each edit is followed by placing it
 * (Recalculate_Raiser) and writing it back through the copy (Save_raiser_data). The constructor
 * wires the widget's own signals to its own slots, so each emit runs its slot at once, in the
 * order the emits are written. Shared state is the working tree, the riser frame array, the frame
 * node count and the flags that mark a failed load. Painting draws the header in widget pixels,
 * then the frame, lines, pending line and root in scene units, and the length labels last in
 * widget pixels.
 */
#include "lines/ui/raiserwidget.h"
#include "widgets/widgetinteraction.h"

#include "core/parastruct.h"
#include "core/chartlabels.h"
#include "core/transf.h"
#include "lines/linetree.h"
#include "widgets/uihelpers.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Pixel reaches: kNodeReach goes to TreeEditor's constructor, and kInfoReach is turned into scene
// units through view().reach() for the frame tooltips.
constexpr double kNodeReach = 10.0;      // pixels: nodes
constexpr double kInfoReach = 8.0;       // pixels: frame information, line handles
// Handed to Node_At and compared with intDist2 as they are, with no view().reach() conversion.
constexpr double kFrameNodeReach = 6.0;  // scene points, at every zoom
constexpr double kFramePointReach = 5.0; // scene points, at every zoom
// Divided by the zoom when the virtual lines are added, so they look 30 pixels long at the zoom of
// the reset: at zoom 2 the drop is Round_Half_Up(15) = 15 scene units.
constexpr int kVirtualDrop = 30;         // pixels below a riser frame point

// A new riser line: 5 % of the hang height, 2 cm thick.
constexpr double kNewLineLength = 0.05;
constexpr double kNewLineDiameter = 0.02;

} // namespace

// The copy is the one Rebuild_Group_Lists and Store_Group_Lists work on; the working tree takes
// only its four lists, never its attachments.
struct RaiserWidget::Trees {
    BridleGroup copy;   // the riser tree as last loaded or stored
    BridleGroup work;   // the tree being edited (no attachments)
};

// These are same-thread connections to this object, so each emit below runs its slot directly
// before the emit returns; Select_Raiser relies on this to set and clear m_resetAfterFailedLoad
// around one emit.
RaiserWidget::RaiserWidget(QWidget* parent)
    : TreeEditor(parent, kNodeReach, kInfoReach), m_trees(std::make_unique<Trees>())
{
    connect(this, &RaiserWidget::do_select_raiser, this, &RaiserWidget::Select_Raiser);
    connect(this, &RaiserWidget::do_recalc, this, &RaiserWidget::Recalculate_Raiser);
    connect(this, &RaiserWidget::do_save_raiser, this, &RaiserWidget::Save_raiser_data);
    connect(this, &RaiserWidget::do_resetgrup, this, &RaiserWidget::Reset_Raiser);
}

RaiserWidget::~RaiserWidget() = default;

const BridleGroup& RaiserWidget::workingTree() const
{
    return m_trees->work;
}

BridleGroup& RaiserWidget::workTree()
{
    return m_trees->work;
}

// --- Activation, loading, storing ---------------------------------------------------

void RaiserWidget::activate_riser_widget()
{
    // Connected once only, since a second connection would refresh the ropes twice after every
    // edit.
    if (!m_activated)
        Connect_To_Ancestor(this, SIGNAL(do_refresh_ropes()), SLOT(Refresh_Ropes()));
    m_activated = true;
    // Load, then place from the carabiner, then store: the store sees the placed tree.
    emit do_select_raiser();
    emit do_recalc();
    emit do_save_raiser();
    update();
}

void RaiserWidget::resizeEvent(QResizeEvent* event)
{
    TreeEditor::resizeEvent(event);
    // Every resize reloads, places and stores the tree again.
    activate_riser_widget();
}

bool RaiserWidget::loadRiser()
{
    // Set even when the load fails; Save_raiser_data then relies on m_keptInconsistent to leave
    // the design alone.
    m_loaded = true;
    // lengthLabels multiplies each line's length by m_unit3D, the hang height in screen units,
    // before R_X turns it into metres.
    m_unit2D = 0.5 * design->scrlength_100();
    m_unit3D = design->ToScreen(design->hangHeight);
    m_frameNodes = design->lineGroupCount;
    BridleGroup& copy = m_trees->copy;
    BridleGroup& w = m_trees->work;
    // The whole group is copied so that Store_Group_Lists later works on the same object
    // Rebuild_Group_Lists filled.
    copy = design->bridle.riserGroup;
    std::copy(design->bridle.riserFrames, design->bridle.riserFrames + kRiserFrames, m_riserFrame);
    Rebuild_Group_Lists(&copy);
    w.ids = copy.ids;
    w.points = copy.points;
    w.pairs = copy.pairs;
    w.lines = copy.lines;
    w.attachments.clear();
    // Riser_Root_Index answers with a point; only its x is the root node index.
    m_rootNode = Riser_Root_Index(w.pairs, m_frameNodes).x();
    computeFrameRect();
    // Ids must pair with points and lines with pairs, index for index; otherwise the working lists
    // are emptied and the root unset, so painting and editing see an empty tree while the copy
    // keeps the bad lists for reportInconsistent. m_keptInconsistent keeps its value on failure.
    if (w.ids.size() == w.points.size() && w.pairs.size() == w.lines.size()) {
        m_keptInconsistent = false;
        return true;
    }
    w.ids.clear();
    w.points.clear();
    w.pairs.clear();
    w.lines.clear();
    m_rootNode = -1;
    return false;
}

void RaiserWidget::reportInconsistent() const
{
    const BridleGroup& c = m_trees->copy;
    // Prints the copy's sizes, the lists that failed the check in loadRiser.
    qDebug().noquote() << "....... not consistent QList data ! clear all lists !!";
    qDebug().noquote() << "id_PointList.size()" << c.ids.size();
    qDebug().noquote() << "PointList.size()" << c.points.size();
    qDebug().noquote() << "LineProp_List.size()" << c.lines.size();
    qDebug().noquote() << "graphixList.size()" << c.pairs.size();
}

void RaiserWidget::Select_Raiser()
{
    // A good load, or a bad tree the user already chose to keep, only needs a repaint; nothing is
    // reported again.
    if (loadRiser() || m_keptInconsistent) {
        update();
        return;
    }
    // Reported once; the reset asks without loading the same tree again.
    reportInconsistent();
    m_resetAfterFailedLoad = true;
    emit do_resetgrup();
    m_resetAfterFailedLoad = false;
}

void RaiserWidget::Reset_Raiser()
{
    // Tracks whether the working tree now holds a consistent tree; after a failed load in
    // Select_Raiser it is known to be false without loading.
    bool loaded = true;
    if (!m_resetAfterFailedLoad) {
        loaded = loadRiser();
        if (!loaded && !m_keptInconsistent)
            reportInconsistent();
    } else {
        loaded = false;
    }
    // Break_Question returning false means the user declined the reset.
    if (!Break_Question(QStringLiteral("Reinitialize risers shape"), QStringLiteral("OK ?"))) {
        // A tree that failed to load stays in the design as it is.
        if (!loaded)
            m_keptInconsistent = true;
        update();
        return;
    }
    // Accepted: the frame and virtual lines are rebuilt in the working tree, then the root and
    // frame rect are recomputed from it before it is stored.
    m_keptInconsistent = false;
    Init_Raiser_Frame();
    add_2virtualLines();
    m_rootNode = Riser_Root_Index(m_trees->work.pairs, m_frameNodes).x();
    computeFrameRect();
    emit do_save_raiser();
    update();
}

void RaiserWidget::Init_Raiser_Frame()
{
    Init_Riser_Frame(design, m_riserFrame, &m_trees->work);
    m_frameNodes = design->lineGroupCount;
}

void RaiserWidget::add_2virtualLines()
{
    // The drop in scene units, e.g. zoom 0.5 gives Round_Half_Up(60) = 60.
    Add_Riser_Virtual_Lines(design, m_riserFrame, &m_trees->work, Round_Half_Up(kVirtualDrop / view().zoom));
}

void RaiserWidget::Recalculate_Raiser()
{
    BridleGroup& w = m_trees->work;
    // If the tree cannot be placed the root is left as it was and nothing is stored.
    if (!Place_Riser(design, &w, m_riserFrame).placed)
        return;
    m_rootNode = Riser_Root_Index(w.pairs, m_frameNodes).x();
    emit do_save_raiser();
}

void RaiserWidget::Save_raiser_data()
{
    // Nothing loaded yet means nothing edited: the design's tree stays.
    if (m_keptInconsistent || !m_loaded)
        return;
    BridleGroup& copy = m_trees->copy;
    const BridleGroup& w = m_trees->work;
    copy.ids = w.ids;
    copy.points = w.points;
    copy.pairs = w.pairs;
    copy.lines = w.lines;
    // The copy is written through Store_Group_Lists before it replaces the design's group; the
    // riser frame is stored alongside.
    Store_Group_Lists(&copy);
    design->bridle.riserGroup = copy;
    std::copy(m_riserFrame, m_riserFrame + kRiserFrames, design->bridle.riserFrames);
}

void RaiserWidget::computeFrameRect()
{
    QPolygon points;
    // Only the active groups count, at most kRiserFrames; an empty set gives a null rect, which
    // paintRiserFrame skips and which contains no point.
    for (int i = 0; i < std::min(design->lineGroupCount, kRiserFrames); ++i)
        points.append(m_riserFrame[i].pos);
    // Ten scene units of margin on every side of the frame points' bounding box.
    m_frameRect = points.isEmpty() ? QRect() : points.boundingRect().adjusted(-10, -10, 10, 10);
    drawingReady();
}

QRectF RaiserWidget::drawingExtent() const
{
    // The union of the frame rect, each "L-n" label where paintRiserFrame draws it (its baseline
    // less the ascent gives the text's top), a 20 by 20 box around each node and label room right
    // of each line's middle.
    QRectF extent = m_frameRect;
    const QFontMetricsF metrics(labelFont());
    for (int i = 0; i < std::min(design->lineGroupCount, kRiserFrames); ++i) {
        const QPoint q = m_riserFrame[i].pos;
        extent |= QRectF(QPointF(q.x() - m_lettering.letterWidth / 3, q.y() + m_lettering.letterHeight - metrics.ascent()),
                         QSizeF(metrics.horizontalAdvance(QStringLiteral("L-%1").arg(i + 1)), metrics.height()));
    }
    const BridleGroup& w = m_trees->work;
    for (const QPoint& p : w.points)
        extent |= QRectF(QPointF(p) - QPointF(10, 10), QSizeF(20, 20));
    // Room for the length labels right of the lines' middles.
    const double label = metrics.horizontalAdvance(QStringLiteral("0.00[m]")) + 10;
    for (const QPoint& pair : w.pairs) {
        // Pairs naming points that do not exist are skipped, here and in the drawing.
        if (pair.x() < 0 || pair.y() < 0 || pair.x() >= w.points.size() || pair.y() >= w.points.size())
            continue;
        const QPointF M = QPointF(w.points.at(pair.x()) + w.points.at(pair.y())) / 2;
        extent |= QRectF(M + QPointF(6, -metrics.height() / 2), QSizeF(label, metrics.height()));
    }
    return extent;
}

// --- Adding and removing lines -------------------------------------------------------

void RaiserWidget::assign_ChildNode()
{
    // A new line starts only when the press was on a node.
    m_joinPending = false;
    m_startNode = nodeUnderPointer();
    m_joinPending = m_startNode >= 0;
}

void RaiserWidget::assign_ParentNode()
{
    BridleGroup& w = m_trees->work;
    const QPoint p = pointerScene();
    // No parent is taken inside the frame rect, and the start node must still exist.
    if (m_frameRect.contains(p) || m_startNode < 0 || m_startNode >= w.points.size())
        return;
    // A line starting at a frame node begins at the 3D position of the riser frame point near it;
    // any other start gives the zero vector.
    QVector3D childEnd(0, 0, 0);
    if (m_startNode < m_frameNodes) {
        const int f = riserFramePointNear(w.points.at(m_startNode));
        if (f >= 0)
            childEnd = m_riserFrame[f].pos3D;
    }
    int parent = nodeUnderPointer();
    // A line needs two ends, and the riser frame points hang only on their virtual lines.
    if (parent == m_startNode || (parent >= 0 && parent < m_frameNodes))
        return;
    if (parent < 0)
        parent = Add_Free_Node(&w, p, kStoredRiserLines);
    if (parent < 0)
        return;
    const LineProp line = New_Tree_Line(childEnd, kNewLineLength, kNewLineDiameter);
    // m_joinPending stays set when the line cannot be added.
    if (!Add_Riser_Line(&w, parent, m_startNode, line))
        return;
    m_joinPending = false;
    storeAfterEdit();
}

void RaiserWidget::storeAfterEdit()
{
    // Place, store, then have the ancestor refresh its ropes from the stored tree.
    emit do_recalc();
    emit do_save_raiser();
    emit do_refresh_ropes();
}

// --- Hit tests ---------------------------------------------------------------------

int RaiserWidget::frameNodeAt(QPoint p) const
{
    const BridleGroup& w = m_trees->work;
    // No frame node can be hit while the tree lacks them, e.g. after a failed load emptied the
    // lists.
    if (m_frameNodes < 1 || w.points.size() < m_frameNodes)
        return -1;
    return Node_At(w.points, p, kFrameNodeReach, m_frameNodes);
}

int RaiserWidget::riserFramePointNear(QPoint p) const
{
    // The first frame point within reach wins.
    for (int i = 0; i < std::min(design->lineGroupCount, kRiserFrames); ++i)
        if (intDist2(m_riserFrame[i].pos, p) < kFramePointReach)
            return i;
    return -1;
}

void RaiserWidget::showHoverToolTips()
{
    const QPoint p = pointerScene();
    // Inside the frame rect only a frame point's tip shows, found by Manhattan distance; the rest
    // of the rect shows none.
    if (m_frameRect.contains(p)) {
        const double reach = view().reach(kInfoReach);
        for (int i = 0; i < std::min(design->lineGroupCount, kRiserFrames); ++i) {
            if ((m_riserFrame[i].pos - p).manhattanLength() < reach) {
                showTip(QStringLiteral(" line: %1 ").arg(LineLetter(i + 2)));
                return;
            }
        }
        return;
    }
    // Outside the frame, tips show only while a line is pending, and the hovered node becomes the
    // selection.
    if (!m_joinPending)
        return;
    m_selection = nodeUnderPointer();
    m_selectionIsLine = false;
    showTip(m_selection < 0 ? QStringLiteral(" new free point ?")
                            : QStringLiteral(" point hovered.. \n Release mouse to join !"));
}

// --- Mouse and menu -------------------------------------------------------------------

void RaiserWidget::mousePressEvent(QMouseEvent* event)
{
    m_selection = -1;
    m_selectionIsLine = false;
    m_pointer = event->position().toPoint();
    // Emitted while m_startNode still names the pending line's start; the pending flag is cleared
    // afterwards whatever comes of it.
    if (m_joinPending)
        emit to_parent();
    m_joinPending = false;
    // Only a left press picks a node for dragging.
    if (event->buttons() & Qt::LeftButton)
        m_selection = nodeUnderPointer();
}

void RaiserWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint now = event->position().toPoint();
    m_pointer = now;
    // Only free nodes follow the pointer, in scene coordinates; the tree is not placed or stored
    // until release.
    if ((event->buttons() & Qt::LeftButton) && !m_selectionIsLine && isFreeNode(m_selection)) {
        m_trees->work.points[m_selection] = pointerScene();
        update();
    }
    // With no button held, the rubber line to the pointer is repainted while a line is pending.
    if (event->buttons() == Qt::NoButton) {
        if (m_joinPending)
            update();
        showHoverToolTips();
    }
}

void RaiserWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Every release places and stores, even after a click that moved nothing.
    m_selection = -1;
    m_selectionIsLine = false;
    emit do_recalc();
    emit do_save_raiser();
    update();
}

// The riser menu has the tree's entries only, and a menu asked for while a
// line is being started opens all the same.
const TreeEditor::TreeMenu& RaiserWidget::contextMenu() const
{
    // Built once and shared by every widget.
    static const TreeMenu menu{
        {
            QStringLiteral(" 0-Add new line ? "),
            QStringLiteral(" 1-Remove upgoing lines bucket ? "),
            QStringLiteral(" 2-Remove downgoing line ? "),
            QStringLiteral(" 3-set segment length"),
        },
        {},
        {},
        false,
    };
    return menu;
}

// --- Drawing ---------------------------------------------------------------------------

QString RaiserWidget::headerText() const
{
    // The zoom shown with three decimals.
    return QStringLiteral("scale: %1  .RISER MODEL. %2").arg(view().zoom, 0, 'f', 3).arg(QStringLiteral("edit mode ON \n "));
}

void RaiserWidget::paintEvent(QPaintEvent*)
{
    QFont header = m_lettering.header;
    // The header is drawn before view().apply, so it stays in widget pixels at any zoom.
    header.setPointSize(m_lettering.headerPoints(0.1 * kCanvasWidth));
    QPainter painter(this);
    painter.setFont(header);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawText(QPoint(400, 30), headerText());
    if (design->linesOutdated)
        painter.drawText(QPoint(400, 60), QStringLiteral(" exit with OK = just update risers !!!"));
    view().apply(&painter);
    paintRiserFrame(&painter);
    paintLines(&painter);
    paintPendingLineAndRoot(&painter);
    // Labels last, so their dark plates cover the lines under them.
    paintLengthLabels(&painter);
}

void RaiserWidget::paintRiserFrame(QPainter* painter)
{
    QFont f = painter->font();
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setPointSize(10);
    painter->setFont(f);
    painter->setBrush(Qt::blue);
    painter->setPen(Hairline_Pen(Qt::white, Qt::DotLine));
    if (!m_frameRect.isNull())
        painter->drawRect(m_frameRect);
    for (int i = 0; i < std::min(design->lineGroupCount, kRiserFrames); ++i) {
        const QPoint q = m_riserFrame[i].pos;
        painter->drawText(QPoint(q.x() - m_lettering.letterWidth / 3, q.y() + m_lettering.letterHeight), QStringLiteral("L-%1").arg(i + 1));
        painter->drawEllipse(Circle_Rect(q, 6, 5));
    }
    painter->setBrush(Qt::NoBrush);
}

void RaiserWidget::paintLines(QPainter* painter)
{
    const BridleGroup& w = m_trees->work;
    // Lines are found by their pair's index, so more pairs than lines draws nothing.
    if (w.pairs.isEmpty() || w.pairs.size() > w.lines.size())
        return;
    for (int i = 0; i < w.pairs.size(); ++i) {
        const int a = w.pairs.at(i).x(), b = w.pairs.at(i).y();
        if (a < 0 || b < 0 || a >= w.points.size() || b >= w.points.size())
            continue;
        const QPoint A = w.points.at(a), B = w.points.at(b);
        // A second end below m_frameNodes marks a virtual line: drawn dash-dot with no midpoint
        // marker.
        if (b < m_frameNodes) {
            // A virtual line: the riser frame point hangs on it.
            painter->setPen(Hairline_Pen(Qt::white, Qt::DashDotLine));
            painter->drawLine(A, B);
            painter->setBrush(Qt::green);
            painter->drawEllipse(Circle_Rect(A, 5, 4));
            painter->drawEllipse(Circle_Rect(B, 5, 4));
            painter->setBrush(Qt::NoBrush);
            continue;
        }
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine));
        painter->drawLine(A, B);
        painter->setBrush(Qt::green);
        painter->drawEllipse(Circle_Rect(A, 5, 4));
        painter->drawEllipse(Circle_Rect(B, 5, 4));
        painter->setBrush(Qt::blue);
        painter->drawEllipse(Circle_Rect(A, 3, 2));
        painter->drawEllipse(Circle_Rect(B, 3, 2));
        // The midpoint rounded half up: A(0,0) and B(3,5) give M(2,3).
        const QPoint M(Round_Half_Up((A.x() + B.x()) / 2.0), Round_Half_Up((A.y() + B.y()) / 2.0));
        painter->setBrush(Qt::red);
        painter->drawEllipse(Circle_Rect(M, 3, 2));
        painter->setBrush(Qt::NoBrush);
    }
}

QFont RaiserWidget::labelFont() const
{
    QFont f = m_lettering.header;
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setPointSize(10);
    return f;
}

QList<RaiserWidget::LengthLabel> RaiserWidget::lengthLabels() const
{
    const BridleGroup& w = m_trees->work;
    QList<LengthLabel> labels;
    // Same guard as paintLines: no labels unless every pair has a line.
    if (w.pairs.isEmpty() || w.pairs.size() > w.lines.size())
        return labels;
    const QFontMetricsF metrics(labelFont());
    QList<QRectF> wanted;
    QList<int> groupParent;
    QList<QPointF> middles;
    QList<double> rightmost; // of the lines' ends, in the widget
    for (int i = 0; i < w.pairs.size(); ++i) {
        const int a = w.pairs.at(i).x(), b = w.pairs.at(i).y();
        // The virtual lines of the frame carry no length.
        if (a < 0 || b < 0 || a >= w.points.size() || b >= w.points.size() || b < m_frameNodes)
            continue;
        const QPointF M = view().toWidget(QPointF(w.points.at(a) + w.points.at(b)) / 2);
        // Compared as text, so two lengths that round to the same two decimals count as equal.
        const QString text = QStringLiteral("%1[m]").arg(design->R_X(m_unit3D * w.lines.at(i).length), 0, 'f', 2);
        // One label for the lines of this length leaving the same node.
        int same = -1;
        // At most one label can match, since a line that matches is merged and not appended.
        for (int k = 0; k < labels.size(); ++k)
            if (groupParent.at(k) == a && labels.at(k).text == text)
                same = k;
        const double right = std::max(view().toWidget(QPointF(w.points.at(a))).x(),
                                      view().toWidget(QPointF(w.points.at(b))).x());
        if (same >= 0) {
            LengthLabel& l = labels[same];
            middles[same] += M;
            rightmost[same] = std::max(rightmost[same], right);
            ++l.lines;
            continue;
        }
        labels.append({QRectF(), text, M, 1});
        groupParent.append(a);
        middles.append(M);
        rightmost.append(right);
    }
    for (int k = 0; k < labels.size(); ++k) {
        LengthLabel& l = labels[k];
        // The mean of the middles: two lines with middles at x 100 and 140 give 120, and the text
        // becomes "2 x 0.14[m]".
        l.line = middles.at(k) / l.lines;
        if (l.lines > 1)
            l.text = QStringLiteral("%1 x %2").arg(l.lines).arg(l.text);
        const QSizeF size(metrics.horizontalAdvance(l.text) + 4, metrics.height());
        // A shared label stands right of all its lines, which fan out past
        // their middles.
        const double left = l.lines > 1 ? rightmost.at(k) + 6 : l.line.x() + 6;
        l.box = QRectF(QPointF(left, l.line.y() - size.height() / 2), size);
        wanted.append(l.box);
    }
    // Lines that meet at a split put their labels on one another: each is
    // moved to the first free place below, above or beside it.
    // The nodes stay in sight.
    QList<QRectF> nodes;
    // Each node's 12 by 12 box in widget pixels is an obstacle that no label may cover.
    for (const QPoint& p : w.points)
        nodes.append(QRectF(view().toWidget(QPointF(p)) - QPointF(6, 6), QSizeF(12, 12)));
    // Place_Labels answers in the order it was given, with a null rect for a label that found no
    // place inside the widget; those are dropped.
    const QList<QRectF> placed = Place_Labels(wanted, Label_Moves(4), QRectF(rect()), nodes);
    QList<LengthLabel> shown;
    for (int i = 0; i < labels.size(); ++i)
        if (!placed[i].isNull())
            shown.append({placed[i], labels[i].text, labels[i].line, labels[i].lines});
    return shown;
}

void RaiserWidget::paintLengthLabels(QPainter* painter) const
{
    painter->save();
    // lengthLabels works in widget pixels, so the view transform is dropped here and restored
    // after.
    painter->resetTransform();
    painter->setFont(labelFont());
    for (const LengthLabel& l : lengthLabels()) {
        // A label moved off its line points back to it.
        if (!l.box.adjusted(-8, -2, 2, 2).contains(l.line)) {
            painter->setPen(QPen(QColor(255, 255, 255, 140), 1, Qt::DotLine));
            const QPointF edge(std::clamp(l.line.x(), l.box.left(), l.box.right()),
                               std::clamp(l.line.y(), l.box.top(), l.box.bottom()));
            painter->drawLine(l.line, edge);
        }
        // On a dark plate, so that the lines behind do not cross the text.
        painter->fillRect(l.box, QColor(0, 0, 0, 210));
        painter->setPen(Qt::white);
        painter->drawText(l.box, Qt::AlignCenter, l.text);
    }
    painter->restore();
}

void RaiserWidget::paintPendingLineAndRoot(QPainter* painter)
{
    const BridleGroup& w = m_trees->work;
    // The rubber line from the start node to the pointer while a line is pending.
    if (m_joinPending && m_startNode >= 0 && m_startNode < w.points.size()) {
        painter->setPen(QPen(Qt::red, 1, Qt::SolidLine));
        painter->drawLine(w.points.at(m_startNode), pointerScene());
    }
    // The root is drawn larger than any node so the carabiner stands out.
    if (m_rootNode >= 0 && m_rootNode < w.points.size()) {
        painter->setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter->setBrush(Qt::blue);
        painter->drawEllipse(Circle_Rect(w.points.at(m_rootNode), 10, 9));
        painter->setBrush(Qt::NoBrush);
    }
}
