/*
 * Adds the tree editing that every line editor shares on top of View2D: turning the pointer into
 * scene points through the zoom and pan, hit tests on nodes and line handles, removals with what
 * hangs from them, and the context menu. Derived editors supply the tree, its frame, their own
 * menu entries and storeAfterEdit, which removals and length changes end with. Menu actions first
 * record the pointer and a target node, and later steps read those. Fits and wheel zooms round the
 * pan to whole pixels.
 */
#include "lines/ui/treeeditor.h"
#include "widgets/widgetinteraction.h"

#include "core/parastruct.h"
#include "widgets/uihelpers.h"

#include <QAction>
#include <QMenu>

#include "core/viewfit.h"

#include <algorithm>
#include <cmath>

TreeEditor::TreeEditor(QWidget* parent, double nodeReach, double infoReach)
    : View2D(parent)
    , design(GetDataStruct())
    , m_lettering(Editor_Lettering())
    , m_nodeReach(nodeReach)
    , m_infoReach(infoReach)
{
    setZoomBounds(kMinZoom, kMaxZoom);
    Prepare_Tree_Editor(this);
    // The to_child and to_parent signals are wired to the derived editor's slots, so the menu's
    // emit of to_child starts a line through assign_ChildNode.
    connect(this, &QWidget::customContextMenuRequested, this, &TreeEditor::ShowContextMenu);
    connect(this, &TreeEditor::to_child, this, &TreeEditor::assign_ChildNode);
    connect(this, &TreeEditor::to_parent, this, &TreeEditor::assign_ParentNode);
}

QRectF TreeEditor::fitArea() const
{
    constexpr double kMargin = 10;
    return QRectF(rect()).adjusted(kMargin, headerHeight(), -kMargin, -kMargin);
}

std::optional<ViewFit> TreeEditor::fittedView()
{
    const QRectF drawing = drawingExtent();
    const QRectF area = fitArea();
    // A zero, negative or NaN size fails the > test and yields no fit.
    if (!(drawing.width() > 0) || !(drawing.height() > 0) || !(area.width() > 0) || !(area.height() > 0))
        return std::nullopt;
    // At most the scene's own size: a larger pane shows it centred.
    ViewFit fit = Fit_In(drawing, area, 1.0);
    // Without rounding, the painter would translate by, say, 12.6 while TreeView::toScene
    // truncates to 12, and hits would land 0.6 pixel off the drawing.
    fit.offset = wholePixels(fit.offset);
    return fit;
}

QPointF TreeEditor::wholePixels(QPointF pan)
{
    // The hit tests take the pan in whole pixels.
    return QPointF(std::round(pan.x()), std::round(pan.y()));
}

void TreeEditor::setView(const TreeView& view)
{
    View2D::setView(ViewFit{view.zoom, view.pan});
}

void TreeEditor::wheelTurned(int angleDeltaY, QPointF at)
{
    View2D::wheelTurned(angleDeltaY, at);
    // About the pointer to the pixel, so that the drawing and the hit tests
    // agree.
    View2D::setView(ViewFit{zoom(), wholePixels(offset())});
}

QPoint TreeEditor::widgetPoint(QPoint scenePoint) const
{
    return view().toWidget(scenePoint).toPoint();
}

// --- Removing lines --------------------------------------------------------------

bool TreeEditor::remove_graphIndex_Parent(int node)
{
    return Remove_Lines_With_Parent(&workTree(), node) > 0;
}

bool TreeEditor::remove_graphIndex_Child(int node)
{
    return Remove_Lines_With_Child(&workTree(), node) > 0;
}

void TreeEditor::remove_childindex(int node)
{
    // Nothing is reported here, so a caller that needs the parent reads it first with parentOf,
    // because the line naming it is gone afterwards.
    Remove_First_Line_With_Child(&workTree(), node);
}

// A removed line takes what hangs from it: a branch left without its way
// down to the root would keep stale loads and still count in the totals,
// the tables and the file. And a line left holding nothing goes too: it
// would end in mid-air and still take its share of the load.
void TreeEditor::removeNodeBranches()
{
    // Two checks must both pass: the node the hit test finds within reach of the pointer, then the
    // index of m_targetPoint (the nearest node recorded when the menu was chosen). A frame node,
    // or a pointer away from every node, removes nothing; an absent point gives index -1, which is
    // not free.
    if (isFreeNode(nodeUnderPointer())) {
        const int k = int(workTree().points.indexOf(m_targetPoint));
        if (isFreeNode(k)) {
            Remove_Branch(&workTree(), k, frameLineNodes());
            Remove_Lines_Holding_Nothing(&workTree(), k, m_frameNodes);
        }
    }
    storeAfterEdit();
}

void TreeEditor::removeLineByChild()
{
    BridleGroup& tree = workTree();
    if (isFreeNode(nodeUnderPointer())) {
        const int k = int(tree.points.indexOf(m_targetPoint));
        if (isFreeNode(k)) {
            // Parents are gathered before the removal deletes the lines naming them, and each is
            // then checked for lines left holding nothing.
            QList<int> parents;
            for (const QPoint& pair : std::as_const(tree.pairs))
                if (pair.y() == k)
                    parents << pair.x();
            if (remove_graphIndex_Child(k)) {
                Remove_Branch(&tree, k, frameLineNodes());
                for (int parent : std::as_const(parents))
                    Remove_Lines_Holding_Nothing(&tree, parent, m_frameNodes);
            }
        }
    } else {
        // Away from any free node the pointer may be over a frame node. Its first line to a parent
        // goes, and that parent is checked the same way.
        const int f = frameNodeAt(pointerScene());
        if (f >= 0) {
            const int parent = parentOf(f);
            remove_childindex(f);
            Remove_Lines_Holding_Nothing(&tree, parent, m_frameNodes);
        }
    }
    storeAfterEdit();
}

int TreeEditor::parentOf(int node) const
{
    // Pairs are scanned in order with x as parent and y as child, so the earliest line wins: pairs
    // (2,5),(3,5) give 2 for node 5.
    for (const QPoint& pair : workTree().pairs)
        if (pair.y() == node)
            return pair.x();
    return -1;
}

void TreeEditor::removeAtPointer(bool upgoing)
{
    // The target is recorded before the question, so it is the node nearest to where the menu was
    // opened; answering no leaves the tree untouched.
    m_targetPoint = nearestNode();
    if (!Break_Question(QStringLiteral(" removing "), upgoing ? QStringLiteral("remove node branches: ?")
                                                              : QStringLiteral("remove line by child node: ?")))
        return;
    if (upgoing)
        removeNodeBranches();
    else
        removeLineByChild();
}

void TreeEditor::LineLengthChangeAction()
{
    if (selectedLine())
        Ask_Line_Length(design, m_unit3D, &workTree().lines[m_selection]);
}

// --- Context menu ------------------------------------------------------------------

void TreeEditor::ShowContextMenu(const QPoint& pos)
{
    const TreeMenu& spec = contextMenu();
    if (spec.requestEndsJoin && m_joinPending) {
        m_joinPending = false;
        update();
        return;
    }
    m_pointer = pos;
    QMenu menu;
    QList<QAction*> entries;
    for (int i = 0; i < spec.texts.size(); ++i) {
        entries.append(menu.addAction(spec.texts.at(i)));
        entries.last()->setEnabled(spec.alwaysEnabled.contains(i));
    }
    // A line handle wins over a node, and m_selection then holds a line index for the length
    // dialog.
    const int line = handleUnderPointer();
    if (line >= 0) {
        m_selection = line;
        m_selectionIsLine = true;
        entries[SetLength]->setEnabled(true);
        for (int i : spec.lineEntries)
            entries[i]->setEnabled(true);
    } else if (nodeUnderPointer() >= std::max(frameLineNodes(), 0)) {
        // A node that hangs on a line of the frame already has its way down.
        for (int i : {AddLine, RemoveUpgoing, RemoveDowngoing})
            entries[i]->setEnabled(true);
    }
    // An action not in the list gives -1, which matches no case and is below TreeMenuEntries, so
    // nothing runs.
    const int entry = int(entries.indexOf(Popup_Menu(&menu, mapToGlobal(pos))));
    switch (entry) {
    case AddLine:
        m_targetPoint = nearestNode();
        emit to_child();
        break;
    case RemoveUpgoing:
    case RemoveDowngoing:
        removeAtPointer(entry == RemoveUpgoing);
        break;
    case SetLength:
        // Only a confirmed dialog stores the tree; cancelling leaves it unchanged and unstored.
        if (selectedLine() && Ask_Line_Length(design, m_unit3D, &workTree().lines[m_selection]))
            storeAfterEdit();
        break;
    default:
        if (entry >= TreeMenuEntries)
            runMenuEntry(entry);
        break;
    }
    update();
}

// --- Hit tests ----------------------------------------------------------------------

QPoint TreeEditor::pointerScene() const
{
    return view().toScene(m_pointer);
}

int TreeEditor::nodeUnderPointer()
{
    // The first node within reach in list order wins, not the nearest.
    return Node_At(workTree().points, pointerScene(), view().reach(m_nodeReach));
}

bool TreeEditor::isFreeNode(int node) const
{
    // m_frameNodes starts at -1, so before a frame is laid out every index in range counts as
    // free.
    return node >= m_frameNodes && node >= 0 && node < workTree().points.size();
}

bool TreeEditor::selectedLine() const
{
    return m_selectionIsLine && m_selection >= 0 && m_selection < workTree().lines.size();
}

int TreeEditor::handleUnderPointer() const
{
    const BridleGroup& w = workTree();
    // Lines whose child index lies below frameLineNodes get no handle, so they can never be
    // selected.
    return Handle_At(Midpoint_Handles(w.pairs, w.points, std::max(frameLineNodes(), 0)), pointerScene(),
                     view().reach(m_infoReach));
}

QPoint TreeEditor::nearestNode() const
{
    return Nearest_Node_Point(workTree().points, pointerScene());
}

void TreeEditor::showTip(const QString& text)
{
    showToolTip(mapToGlobal(m_pointer), text);
}
