/*
 * Edits one bridle line group: it copies every group slot and the frame from the design into heap
 * stores, makes the selected slot's lists the working group, and lets the mouse add lines, move
 * free nodes and refasten line ends on it. The slots connected in the constructor carry the flow:
 * to_getbridledata loads, to_select_onegrupline selects, to_refresh_frame lays out the frame and
 * its rectangle, to_recalc places the tree and to_updategrupline writes it back. Edits emit
 * to_recalc before to_updategrupline, so a group is placed before it is stored. m_currentSlot
 * guards the store: the working group goes back only to the slot it was loaded from. The mouse
 * handlers share m_joinPending, m_lineEndDrag, m_selection and the cell that frameCellAt leaves in
 * m_hitRib, m_hitSlot and m_hitSide.
 */
#include "lines/ui/graphixwidget.h"
#include "widgets/widgetinteraction.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "lines/linetree.h"
#include "widgets/uihelpers.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Hit radii are given in screen pixels and converted by view().reach, so they stay the same size
// at any zoom.
constexpr double kNodeReach = 7.0;    // pixels: nodes, frame cells, line ends
constexpr double kInfoReach = 8.0;    // pixels: cell information, line handles
// moveSelectedNode subtracts dy / kDragScale from the line length, so dragging a node 76.8 pixels
// up adds 0.1 hang heights.
constexpr double kDragScale = 768.0;  // pixels of vertical drag per hang height of line
// Bounds that clamp a dragged line's length, in hang heights.
constexpr double kMinDragLength = 0.005;
constexpr double kMaxDragLength = 1.0;

// A new line of a group: a tenth of the hang height, half a millimetre thick.
constexpr double kNewLineLength = 0.1;
constexpr double kNewLineDiameter = 0.0005;

// The line-group menu: the tree's entries, then the diameters and the
// frame cell's information.
enum GroupMenuEntry {
    // The values continue from the tree editor's own entries, so runMenuEntry can tell these
    // entries apart from the tree's.
    Separator1 = TreeEditor::TreeMenuEntries, SingleDiameter, ChildDiameters, FirstLevelDiameters, PointInfo,
    Separator2, AllDiameters
};

// Empties the five lists of the group; the frame store is not touched.
void clearLists(BridleGroup* g)
{
    g->ids.clear();
    g->points.clear();
    g->pairs.clear();
    g->lines.clear();
    g->attachments.clear();
}

// Only these five lists are copied; any other field of `to` keeps its value.
void copyLists(const BridleGroup& from, BridleGroup* to)
{
    to->ids = from.ids;
    to->points = from.points;
    to->pairs = from.pairs;
    to->lines = from.lines;
    to->attachments = from.attachments;
}

void copyFrame(const BridleFrame& from, BridleFrame& to)
{
    // Copies all kBridleRibs × kFrameSlots cells as one flat range, which relies on the frame's
    // rows lying next to each other in memory.
    std::copy(&from[0][0], &from[0][0] + kBridleRibs * kFrameSlots, &to[0][0]);
}

bool consistentLists(const BridleGroup& g)
{
    // Every node needs a point and every pair a line; Select_OneGrupLine treats a group that fails
    // this test as damaged.
    return g.ids.size() == g.points.size() && g.pairs.size() == g.lines.size();
}

} // namespace

// The editor's copies: about 1 MB, so they live on the heap with the editor.
struct GraphixWidget::Stores {
    // One group per slot, indexed by the number get_curr_bridle_grup returns.
    BridleGroup groups[kLineGroupSlots];
    BridleGroup clipboard;
    // The group being edited. It is written back to groups[m_currentSlot] and to the design only
    // by Update_CurrentGrupLine.
    BridleGroup work;
    // Value-initialised, so the frame starts zeroed until Get_All_Bridle_Data copies the design's
    // frame.
    BridleFrame frame{};
};

GraphixWidget::GraphixWidget(QWidget* parent)
    : TreeEditor(parent, kNodeReach, kInfoReach), m_stores(std::make_unique<Stores>())
{
    // The -1 fields and false flag mean that no line is pending to be fastened to a frame cell.
    m_pendingAttachment = set_origRLS(-1, -1, -1, -1, false);

    // Sender and receiver are the same object in one thread, so each emit below runs its slot at
    // once. The emit sequences elsewhere therefore run in the order they are written.
    connect(this, &GraphixWidget::to_getbridledata, this, &GraphixWidget::Get_All_Bridle_Data);
    connect(this, &GraphixWidget::to_updategrupline, this, &GraphixWidget::Update_CurrentGrupLine);
    connect(this, &GraphixWidget::to_select_onegrupline, this, &GraphixWidget::Select_OneGrupLine);
    connect(this, &GraphixWidget::to_recalc, this, &GraphixWidget::AttachToRiser_2D3D);
    connect(this, &GraphixWidget::to_clear_grup, this, &GraphixWidget::Clear_LineGrup);
    connect(this, &GraphixWidget::to_refresh_frame, this, &GraphixWidget::Refresh_Frame);
}

GraphixWidget::~GraphixWidget() = default;

const BridleGroup& GraphixWidget::workingGroup() const
{
    return m_stores->work;
}

const BridleFrame& GraphixWidget::frame() const
{
    return m_stores->frame;
}

BridleGroup& GraphixWidget::workTree()
{
    return m_stores->work;
}

// --- Activation and the line plan -------------------------------------------------

void GraphixWidget::activate_graphix_widget()
{
    // The plan is reloaded on every activation. The two ancestor connections are made only once,
    // which m_connected records.
    emit to_getbridledata();
    if (!m_connected) {
        Connect_To_Ancestor(this, SIGNAL(to_refresh_ropes()), SLOT(Refresh_Ropes()));
        Connect_To_Ancestor(this, SIGNAL(to_set_enable_linegrups()), SLOT(setEnableLineGrups()));
        m_connected = true;
    }
    emit to_set_enable_linegrups();
}

void GraphixWidget::resizeEvent(QResizeEvent* event)
{
    TreeEditor::resizeEvent(event);
    // A resize reloads the line plan from the design, just as activation does.
    activate_graphix_widget();
    emit to_set_enable_linegrups();
}

void GraphixWidget::Get_All_Bridle_Data()
{
    for (int s = 0; s < kLineGroupSlots; ++s) {
        // Every slot is taken from the design. Rebuild_Group_Lists then rebuilds the slot's lists
        // before any of them is copied into the working group.
        m_stores->groups[s] = design->bridle.groups[s];
        Rebuild_Group_Lists(&m_stores->groups[s]);
    }
    copyFrame(design->bridle.frame, m_stores->frame);
    // m_unit2D is half of scrlength_100; m_unit3D is the hang height in screen units.
    m_unit2D = 0.5 * design->scrlength_100();
    m_unit3D = design->ToScreen(design->hangHeight);
    m_frameNodes = f_start_id(design);
    // m_loaded tells Select_OneGrupLine that the stores hold the design's groups.
    m_loaded = true;
    emit to_refresh_frame();
}

void GraphixWidget::Refresh_Frame()
{
    // The layout must come first because computeFrameRect reads the cell positions it sets.
    Layout_Frame(design, m_stores->frame);
    computeFrameRect();
}

void GraphixWidget::computeFrameRect()
{
    const int tip = design->lastRib;
    // With no valid tip rib the rectangle is null. drawingExtent then returns an empty extent, and
    // no pointer counts as being on the frame.
    if (tip < 0 || tip >= kBridleRibs) {
        m_frameRect = QRect();
        return;
    }
    const BridleFrame& f = m_stores->frame;
    const int left = f[tip][0].mirrorPos.x(), right = f[tip][0].pos.x();
    const int top = f[tip][0].pos.y(), bottom = f[tip][kBrakeSlot].pos.y();
    // The frame spans the tip rib's mirror x to its own x, and its first slot to its brake slot,
    // with margins. For example left 100, right 500, top 50, bottom 300 gives corners (90, 40) and
    // (509, 319).
    m_frameRect = QRect(QPoint(left - 10, top - 10), QPoint(right + 9, bottom + 19));
    drawingReady();
}

QRectF GraphixWidget::drawingExtent() const
{
    // Nothing is drawn before a group is chosen.
    const int tip = design->lastRib;
    // Slot 0 counts as no group here, like any negative slot.
    if (m_currentSlot <= 0 || m_frameRect.isNull() || tip < 0 || tip >= kBridleRibs)
        return QRectF();
    QRectF extent = m_frameRect;
    const BridleFrame& f = m_stores->frame;
    // The rib numbers stand upright below the frame.
    QFont small = m_lettering.header;
    small.setPointSize(6);
    const QFontMetricsF metrics(small);
    const double numberY = 1.1 * m_lettering.letterHeight + f[tip][kBrakeSlot].pos.y();
    const double numberLength = metrics.horizontalAdvance(QStringLiteral("00"));
    // The rib numbers are drawn upright, so the width of "00" becomes their height; the band
    // reaches that far, plus 2, above and below the number line.
    extent |= QRectF(QPointF(extent.left(), numberY - numberLength - 2), QPointF(extent.right(), numberY + numberLength + 2));
    const BridleGroup& w = m_stores->work;
    for (const QPoint& p : w.points)
        extent |= QRectF(QPointF(p) - QPointF(8, 8), QSizeF(16, 16));
    return extent;
}

void GraphixWidget::Select_OneGrupLine()
{
    BridleGroup& w = m_stores->work;
    // Any negative slot means no group, so the working group is emptied and m_rootNode set to -1.
    m_currentSlot = get_curr_bridle_grup(lineSelection);
    if (m_currentSlot < 0) {
        // No group: nothing to show, and nothing an edit could store.
        clearLists(&w);
        m_rootNode = -1;
        update();
        return;
    }
    // A group selected before the line plan was ever loaded would be taken
    // from an empty store and stored over the design's group.
    if (!m_loaded)
        Get_All_Bridle_Data();
    // The frame node count is read again because the design's frame may have changed since the
    // plan was loaded.
    m_frameNodes = f_start_id(design);
    // The copy comes from this editor's store, not from the design, so edits already stored in
    // that slot are kept.
    copyLists(m_stores->groups[m_currentSlot], &w);
    // The frame is laid out before Init_Line_Group or Reattach_Canopy_Ends read its cell
    // positions.
    emit to_refresh_frame();
    if (w.lines.isEmpty()) {
        // A group with no lines is rebuilt from the frame nodes, which can change the frame node
        // count, so the count is read again after it.
        Init_Line_Group(design, m_stores->frame, &w);
        m_frameNodes = f_start_id(design);
    } else {
        // Stored canopy ends are moved to the current frame positions.
        Reattach_Canopy_Ends(&w, m_stores->frame);
    }
    m_rootNode = find_root_index(w.pairs).x();
    if (consistentLists(w)) {
        update();
        return;
    }
    // If the user agrees, to_clear_grup runs Clear_LineGrup, which rebuilds, stores and reselects
    // the slot.
    const bool clear = Break_Question(QStringLiteral(" BIP BIP unexpected error - ropes will be cleared for current line-group"),
                                      QStringLiteral(" create them again !"));
    clearLists(&w);
    m_rootNode = -1;
    if (clear) {
        emit to_clear_grup();
        return;
    }
    // Kept: the stored group stays as it is and this editor leaves it alone
    // until it is selected again.
    m_currentSlot = -1;
    update();
}

void GraphixWidget::Clear_LineGrup()
{
    const int slot = get_curr_bridle_grup(lineSelection);
    if (slot < 0)
        return;
    // Setting m_currentSlot here is what lets Update_CurrentGrupLine accept the rebuilt group.
    m_currentSlot = slot;
    emit to_refresh_frame();
    Init_Line_Group(design, m_stores->frame, &m_stores->work);
    m_frameNodes = f_start_id(design);
    // The rebuilt group is stored first and then reselected, so the working group is loaded back
    // from the store.
    emit to_updategrupline();
    emit to_select_onegrupline();
}

void GraphixWidget::Update_CurrentGrupLine()
{
    const int slot = get_curr_bridle_grup(lineSelection);
    // The working group goes only into the slot it was loaded from.
    if (slot < 0 || slot != m_currentSlot)
        return;
    BridleGroup& s = m_stores->groups[slot];
    copyLists(m_stores->work, &s);
    // Store_Group_Lists runs on the slot's copy, after the lists are copied in and before the
    // group is handed to the design.
    Store_Group_Lists(&s);
    copyFrame(m_stores->frame, design->bridle.frame);
    // The whole slot group, not just its lists, replaces the design's group, and the editor's
    // frame goes with it.
    design->bridle.groups[slot] = s;
}

void GraphixWidget::AttachToRiser_2D3D()
{
    BridleGroup& w = m_stores->work;
    // Placement needs a slot from 1 up, at least two lines and some nodes. Otherwise it does
    // nothing, and nothing is stored.
    if (m_currentSlot < 1 || w.lines.size() < 2 || w.points.isEmpty())
        return;
    m_rootNode = find_root_index(w.pairs).x();
    // A tree with no root cannot be hung from its riser, so it is neither placed nor stored.
    if (m_rootNode < 0)
        return;
    Place_Line_Group(design, m_currentSlot, &w, m_stores->frame);
    emit to_updategrupline();
}

// --- Adding and removing lines ----------------------------------------------------------

void GraphixWidget::assign_ChildNode()
{
    BridleGroup& w = m_stores->work;
    m_joinPending = false;
    m_pendingAttachment = set_origRLS(-1, -1, -1, -1, false);
    const int c = nodeUnderPointer();
    m_startNode = -1;
    if (c < 0)
        return;
    // A node has at most one line towards the root.
    for (const QPoint& pair : std::as_const(w.pairs))
        if (pair.y() == c)
            return;
    m_startNode = c;
    m_joinPending = true;
    m_startPoint = w.points.at(c);
    // Nodes below m_frameNodes are frame nodes. They may start a line only when they lie on a
    // frame cell, and that cell becomes the new line's attachment, marked attached. A free node
    // starts with no attachment.
    if (c < m_frameNodes) {
        if (frameCellAt(m_startPoint)) {
            m_pendingAttachment = set_origRLS(m_hitRib, m_hitSlot, m_hitSide, c, true);
        } else {
            m_joinPending = false;
            m_startNode = -1;
        }
    }
}

void GraphixWidget::assign_ParentNode()
{
    BridleGroup& w = m_stores->work;
    // The frame is laid out first so that the cell hit test below and the cell's 3-D position are
    // current.
    emit to_refresh_frame();
    // A free child's line end starts at the design's hanging point; a frame child uses its cell's
    // 3-D point, or the mirror point on side 1.
    QVector3D childEnd = design->hangingPoint;
    const QPoint p = pointerScene();
    if (m_frameRect.contains(p) || m_startNode < 0 || m_startNode >= w.points.size())
        return;
    // A release that stays within node reach of the start point creates no line.
    if (intDist2(p, m_startPoint) < view().reach(kNodeReach))
        return;
    if (is_between(0, m_frameNodes - 1, m_startNode)) {
        if (!frameCellAt(w.points.at(m_startNode))) {
            qDebug() << " V NOT....found !!";
            return;
        }
        const FrameArr& cell = m_stores->frame[m_hitRib][m_hitSlot];
        childEnd = m_hitSide == 1 ? cell.mirrorPos3D : cell.pos3D;
    }
    // A new line's parent is an existing node under the pointer or, failing that, a new free node
    // placed there.
    int parent = Node_At(w.points, p, view().reach(kNodeReach));
    if (parent >= 0 && parent < m_frameNodes)
        return;   // a frame node is never a parent
    if (parent < 0)
        parent = Add_Free_Node(&w, p);
    if (parent < 0)
        return;   // the group is full; the user was told
    const LineProp line = New_Tree_Line(childEnd, kNewLineLength, kNewLineDiameter);
    // If the line cannot be added, m_joinPending stays set and the join can still be finished.
    if (!Add_Group_Line(&w, parent, m_startNode, line, m_pendingAttachment))
        return;
    m_joinPending = false;
    emit to_recalc();
    emit to_updategrupline();
    emit to_refresh_ropes();
}

void GraphixWidget::storeAfterEdit()
{
    // The base editor calls this after its own edits: place, store, then redraw the ropes, as
    // after a new line.
    emit to_recalc();
    emit to_updategrupline();
    emit to_refresh_ropes();
}

// --- Copy and paste -------------------------------------------------------------

void GraphixWidget::Copy_LineGrup()
{
    const int slot = get_curr_bridle_grup(lineSelection);
    // Only the working group of the selected slot can be copied.
    if (slot < 0 || slot != m_currentSlot)
        return;
    m_copySlot = slot;
    // The cell count and frame node count at copy time are what canPaste compares against the wing
    // as it is now.
    m_copyCells = design->cells;
    m_copyFrameNodes = f_start_id(design);
    copyLists(m_stores->work, &m_stores->clipboard);
}

bool GraphixWidget::canPaste() const
{
    // design is checked only after m_copySlot, so nothing can be pasted while no group has been
    // copied.
    return m_copySlot >= 0 && design && design->cells == m_copyCells && f_start_id(design) == m_copyFrameNodes;
}

void GraphixWidget::Paste_LineGrup()
{
    // Paste_LineGrup itself checks only that something was copied, not canPaste.
    if (m_copySlot < 0)
        return;
    m_pasteSlot = get_curr_bridle_grup(lineSelection);
    if (m_pasteSlot >= 0) {
        BridleGroup& w = m_stores->work;
        copyLists(m_stores->clipboard, &w);
        // The ends are moved from the copied slot's place to the paste slot's before they are
        // refastened to the current frame.
        Move_Pasted_Ends(design, &w, m_copySlot, m_pasteSlot);
        Reattach_Canopy_Ends(&w, m_stores->frame);
        // The brakes carry no load; the placement leaves their loads alone.
        if (m_pasteSlot == kBrakeGroupSlot)
            for (LineProp& line : w.lines)
                line.load = 0;
        // Setting m_currentSlot to the paste slot makes the following store write the pasted group
        // into that slot.
        m_currentSlot = m_pasteSlot;
        m_rootNode = find_root_index(w.pairs).x();
        // Placed from its new riser (or the carabiner) before it is stored.
        emit to_recalc();
        emit to_updategrupline();
        m_pasteSlot = -1;
    }
    update();
}

// --- Line properties ------------------------------------------------------------------

void GraphixWidget::SingleLineDiameterChangeAction()
{
    diameterAction(SingleDiameter);
}

void GraphixWidget::AllLineDiameterChangeAction()
{
    diameterAction(ChildDiameters);
}

void GraphixWidget::FastenRopeDiameterChangeAction()
{
    diameterAction(FirstLevelDiameters);
}

void GraphixWidget::DefaultLineDiameterChangeAction()
{
    diameterAction(AllDiameters);
}

bool GraphixWidget::diameterAction(int which)
{
    BridleGroup& w = m_stores->work;
    // Only the first-level dialog works without a selected line.
    if (which != FirstLevelDiameters && !selectedLine())
        return false;
    QString title = QStringLiteral("set rope diameter");
    double initialMm = 0;
    if (which == SingleDiameter)
        initialMm = w.lines.at(m_selection).diameter * 1000;
    else if (which == FirstLevelDiameters)
        title = QStringLiteral("set diameter");
    else if (which == AllDiameters)
        title = QStringLiteral("set default diameter for selected group line bridle?");
    const std::optional<double> diameter = Ask_Diameter(title, initialMm);
    if (!diameter)
        return false;
    // The loop stays within both lists even if they differ in length.
    const int count = std::min<int>(w.lines.size(), w.pairs.size());
    const int parent = selectedLine() && m_selection < count ? w.pairs.at(m_selection).x() : -1;
    for (int i = 0; i < count; ++i) {
        bool change = false;
        switch (which) {
        case SingleDiameter: change = i == m_selection; break;
        case ChildDiameters: change = parent >= 0 && w.pairs.at(i).x() == parent; break;
        // First level means the line's child is a frame node.
        case FirstLevelDiameters: change = w.pairs.at(i).y() < m_frameNodes; break;
        default: change = true; break;
        }
        if (change)
            w.lines[i].diameter = *diameter;
    }
    return true;
}

// --- Hit tests ----------------------------------------------------------------------

int GraphixWidget::nodeUnderPointer()
{
    const QPoint p = pointerScene();
    // The cell tip is shown before the base hit test, so hovering a frame node names its cell.
    showFrameCellInfo(p);
    return TreeEditor::nodeUnderPointer();
}

int GraphixWidget::frameNodeAt(QPoint p) const
{
    const QPolygon& points = m_stores->work.points;
    // This returns -1 when there are no frame nodes or when the point list is shorter than the
    // frame node count.
    if (m_frameNodes < 1 || points.size() < m_frameNodes)
        return -1;
    return Node_At(points, p, view().reach(kNodeReach), m_frameNodes);
}

namespace {
// The first frame cell (ribs firstRib..lastRib, slots 0..7, own point before
// mirror) whose point `near` accepts; (rib, slot, side) or (-1, -1, -1).
template <typename Near>
void findCell(const ParaStruct* d, const BridleFrame& frame, Near near, int* rib, int* slot, int* side)
{
    *rib = *slot = *side = -1;
    // The rib range is clamped to the frame's bounds. The search goes rib by rib, then slot, then
    // own point before mirror, so where points overlap the lowest rib and slot win.
    const int first = std::max(d->firstRib, 0), last = std::min(d->lastRib, kBridleRibs - 1);
    for (int r = first; r <= last; ++r) {
        for (int s = 0; s < kLaidOutSlots; ++s) {
            for (int m = 0; m < 2; ++m) {
                if (m == 1 && r == 0)
                    continue;   // the centre rib has no mirror
                if (near(m == 0 ? frame[r][s].pos : frame[r][s].mirrorPos)) {
                    *rib = r;
                    *slot = s;
                    *side = m;
                    return;
                }
            }
        }
    }
}
} // namespace

bool GraphixWidget::frameCellAt(QPoint p)
{
    const double reach = view().reach(kNodeReach);
    // The hit is left in m_hitRib, m_hitSlot and m_hitSide, which callers read right after; a miss
    // sets all three to -1.
    findCell(design, m_stores->frame, [&](QPoint q) { return intDist2(q, p) < reach; }, &m_hitRib, &m_hitSlot,
             &m_hitSide);
    return m_hitRib >= 0;
}

bool GraphixWidget::showFrameCellInfo(QPoint p)
{
    const double reach = view().reach(kInfoReach);
    int rib, slot, side;
    // This uses the Manhattan distance and the wider info reach, so a tip can appear where
    // frameCellAt finds no cell.
    findCell(design, m_stores->frame, [&](QPoint q) { return (q - p).manhattanLength() < reach; }, &rib, &slot, &side);
    if (rib < 0)
        return false;
    showTip(QStringLiteral(" rib: %1 line: %2   side: %3 \t\n").arg(rib).arg(LineLetter(slot + 2))
                .arg(side == 0 ? QStringLiteral("side-->") : QStringLiteral("<--side"))
            + QStringLiteral(" node is active=false"));
    return true;
}

bool GraphixWidget::lineEndUnderPointer() const
{
    const QPoint p = pointerScene();
    const double reach = view().reach(kNodeReach);
    // Only the p2 end of each line is tested.
    for (const LineProp& l : m_stores->work.lines)
        if (intDist2(l.p2, p) < reach)
            return true;
    return false;
}

// --- Mouse ------------------------------------------------------------------------

void GraphixWidget::mousePressEvent(QMouseEvent* event)
{
    m_selection = -1;
    m_selectionIsLine = false;
    m_pointer = event->position().toPoint();
    const QPoint p = pointerScene();
    // A press while a join is pending emits to_parent, and the pending flag is cleared afterwards
    // in any case, so every press ends the pending join.
    if (m_joinPending)
        emit to_parent();
    m_joinPending = false;
    m_lineEndDrag = false;
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Outside the frame a press selects a node. Inside it, a line-end drag starts only when the
    // press is both on a line end and on a frame cell.
    if (!m_frameRect.contains(p)) {
        m_selection = nodeUnderPointer();
    } else if (!m_stores->work.points.isEmpty() && lineEndUnderPointer() && frameCellAt(p)) {
        m_lineEndDrag = true;
        m_pressPoint = p;
    }
}

void GraphixWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint now = event->position().toPoint();
    // d is the step since the last event, not since the press, so the line length changes step by
    // step as the node moves.
    const QPoint d = now - m_pointer;
    m_pointer = now;
    if (event->buttons() & Qt::LeftButton) {
        if (!m_lineEndDrag) {
            // Only a free node can be dragged, and only when the selection is not a line.
            if (!m_selectionIsLine && isFreeNode(m_selection))
                moveSelectedNode(d.y());
        } else {
            m_dragTarget = pointerScene();
            const bool onLineEnd = !m_stores->work.points.isEmpty() && lineEndUnderPointer();
            if (!onLineEnd && frameCellAt(m_dragTarget))
                showTip(QStringLiteral("..target point hovered..!"));
        }
        // While the left button is held, the tree is placed and stored on every move.
        emit to_recalc();
        emit to_updategrupline();
        update();
    }
    // The middle button pans the view (widgets/view2d.h), nothing more.
    if (event->buttons() & Qt::MiddleButton)
        return;
    // While a join is pending, the view is redrawn so the new line follows the pointer.
    if (m_joinPending) {
        update();
        showJoinToolTips();
    }
}

void GraphixWidget::moveSelectedNode(int dy)
{
    BridleGroup& w = m_stores->work;
    w.points[m_selection] = pointerScene();
    // assign_ChildNode allows a node at most one line towards its parent, so only the first pair
    // with this child is changed. For example, length 0.2 and dy = −77 give about 0.3003.
    for (int i = 0; i < w.pairs.size(); ++i) {
        if (w.pairs.at(i).y() != m_selection)
            continue;
        if (i < w.lines.size()) {
            double& length = w.lines[i].length;
            length = std::clamp(length - dy / kDragScale, kMinDragLength, kMaxDragLength);
        }
        break;
    }
}

void GraphixWidget::showJoinToolTips()
{
    const QPoint p = pointerScene();
    if (m_frameRect.contains(p)) {
        showFrameCellInfo(p);
        return;
    }
    m_selection = nodeUnderPointer();
    m_selectionIsLine = false;
    // Any index below m_frameNodes, including -1 for no node, offers a new free point; a free node
    // offers the join.
    showTip(m_selection < m_frameNodes ? QStringLiteral(" new free point..")
                                       : QStringLiteral("point hovered.. \n Click to join !"));
}

void GraphixWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_selection = -1;
    m_selectionIsLine = false;
    // A release during a join leaves it pending; the next press finishes it.
    if (m_joinPending)
        return;
    if (m_lineEndDrag)
        refastenLineEnds();
    m_lineEndDrag = false;
    emit to_refresh_frame();
    emit to_recalc();
    emit to_updategrupline();
    emit to_refresh_ropes();
    update();
}

void GraphixWidget::refastenLineEnds()
{
    BridleGroup& w = m_stores->work;
    const int from = frameNodeAt(m_pressPoint);
    const int to = frameNodeAt(m_dragTarget);
    // Both ends must be frame nodes on frame cells; a failed look-up moves nothing.
    if (from < 0 || to < 0 || from == to || !frameCellAt(w.points.at(to)))
        return;
    for (int i = 0; i < w.pairs.size(); ++i) {
        if (w.pairs.at(i).y() != from)
            continue;
        // Every line hanging from the pressed node moves to the target node. Its end point
        // follows, and its attachment is rewritten with its attached flag kept.
        w.pairs[i].setY(to);
        if (i < w.lines.size())
            w.lines[i].p2 = w.points.at(to);
        if (i < w.attachments.size())
            w.attachments[i] = set_origRLS(m_hitRib, m_hitSlot, m_hitSide, to, w.attachments.at(i).attached);
    }
    Reattach_Canopy_Ends(&w, m_stores->frame);
}

// --- Context menu ----------------------------------------------------------------------

const TreeEditor::TreeMenu& GraphixWidget::contextMenu() const
{
    // Built once and shared by every instance.
    static const TreeMenu menu{
        {
            QStringLiteral(" 0-Add new line ? "),
            QStringLiteral(" 1-Remove upgoing lines bucket ? "),
            QStringLiteral(" 2-Remove downgoing line ? "),
            QStringLiteral(" 3-set rope length"),
            QStringLiteral(" 4________________"),
            QStringLiteral(" 5-set single parent rope diam."),
            QStringLiteral(" 6-set all child rope's diam."),
            QStringLiteral(" 7-set all 1_st level rope's diam."),
            QStringLiteral(" 8-set show point info"),
            QStringLiteral(" 9--------------------"),
            QStringLiteral(" 10-set all rope diam."),
        },
        {PointInfo, AllDiameters},
        {SingleDiameter, ChildDiameters, FirstLevelDiameters},
        true,
    };
    return menu;
}

void GraphixWidget::runMenuEntry(int entry)
{
    switch (entry) {
    case SingleDiameter:
    case ChildDiameters:
    case FirstLevelDiameters:
    case AllDiameters:
        // Lines are stored and the ropes redrawn only when a diameter was accepted.
        if (diameterAction(entry)) {
            emit to_updategrupline();
            emit to_refresh_ropes();
        }
        break;
    case PointInfo:
        showFrameCellInfo(pointerScene());
        break;
    default:
        break;
    }
}
