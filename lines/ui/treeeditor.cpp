#include "lines/ui/treeeditor.h"
#include "widgets/widgetinteraction.h"

#include "core/parastruct.h"
#include "widgets/uihelpers.h"

#include <QAction>
#include <QMenu>
#include <QWheelEvent>

#include "core/viewfit.h"

#include <algorithm>
#include <cmath>

TreeEditor::TreeEditor(QWidget* parent, double nodeReach, double infoReach)
    : QWidget(parent)
    , design(GetDataStruct())
    , m_lettering(Editor_Lettering())
    , m_nodeReach(nodeReach)
    , m_infoReach(infoReach)
    , m_fits([this] { return fitView(); })
{
    Prepare_Tree_Editor(this);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeEditor::ShowContextMenu);
    connect(this, &TreeEditor::to_child, this, &TreeEditor::assign_ChildNode);
    connect(this, &TreeEditor::to_parent, this, &TreeEditor::assign_ParentNode);
}

QRectF TreeEditor::fitArea() const
{
    constexpr double kMargin = 10;
    return QRectF(rect()).adjusted(kMargin, headerHeight(), -kMargin, -kMargin);
}

bool TreeEditor::fitView()
{
    const QRectF drawing = drawingExtent();
    const QRectF area = fitArea();
    if (!(drawing.width() > 0) || !(drawing.height() > 0) || !(area.width() > 0) || !(area.height() > 0))
        return false;
    // At most the scene's own size: a larger pane shows it centred.
    const ViewFit fit = Fit_In(drawing, area, 1.0);
    m_view.zoom = std::clamp(fit.zoom, kMinZoom, kMaxZoom);
    // The hit tests take the pan in whole pixels.
    const QPointF pan = area.center() - m_view.zoom * drawing.center();
    m_view.pan = QPointF(std::round(pan.x()), std::round(pan.y()));
    update();
    return true;
}

void TreeEditor::setView(const TreeView& view)
{
    m_view = view;
    m_fits.userMoved();
    update();
}

void TreeEditor::panBy(QPoint d)
{
    m_view.pan += d;
    m_fits.userMoved();
}

void TreeEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_fits.shown(this, event);
}

void TreeEditor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_fits.hidden(this);
}

void TreeEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fits.resized(this);
}

QPoint TreeEditor::widgetPoint(QPoint scenePoint) const
{
    return m_view.toWidget(scenePoint).toPoint();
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
    Remove_First_Line_With_Child(&workTree(), node);
}

// A removed line takes what hangs from it: a branch left without its way
// down to the root would keep stale loads and still count in the totals,
// the tables and the file. And a line left holding nothing goes too: it
// would end in mid-air and still take its share of the load.
void TreeEditor::removeNodeBranches()
{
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
    for (const QPoint& pair : workTree().pairs)
        if (pair.y() == node)
            return pair.x();
    return -1;
}

void TreeEditor::removeAtPointer(bool upgoing)
{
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
    return m_view.toScene(m_pointer);
}

int TreeEditor::nodeUnderPointer()
{
    return Node_At(workTree().points, pointerScene(), m_view.reach(m_nodeReach));
}

bool TreeEditor::isFreeNode(int node) const
{
    return node >= m_frameNodes && node >= 0 && node < workTree().points.size();
}

bool TreeEditor::selectedLine() const
{
    return m_selectionIsLine && m_selection >= 0 && m_selection < workTree().lines.size();
}

int TreeEditor::handleUnderPointer() const
{
    const BridleGroup& w = workTree();
    return Handle_At(Midpoint_Handles(w.pairs, w.points, std::max(frameLineNodes(), 0)), pointerScene(),
                     m_view.reach(m_infoReach));
}

QPoint TreeEditor::nearestNode() const
{
    return Nearest_Node_Point(workTree().points, pointerScene());
}

void TreeEditor::showTip(const QString& text)
{
    showToolTip(mapToGlobal(m_pointer), text);
}

void TreeEditor::wheelEvent(QWheelEvent* event)
{
    m_view.wheel(event->angleDelta().y());
    m_fits.userMoved();
    update();
}
