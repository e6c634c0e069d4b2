#pragma once

// What the line-group editor and the riser editor have in common as widgets:
// the tree being edited as seen through the view (pan and zoom), the pointer
// and the selection, the join of a new line in progress, the hit tests on
// nodes and line handles, removing lines with what hangs from them, the
// context menu with the entries every tree has, the length dialog and the
// wheel. Each editor keeps its own frame, its own menu entries, its drawing
// and the way it places and stores its tree.
//
// A line is made in two steps: the menu's first entry over a node starts it
// there (to_child(), assign_ChildNode()), the next mouse press ends it
// (to_parent(), assign_ParentNode()).
//
// The first frameNodeCount() nodes of a tree are its frame: the attachment
// points of the canopy in a line group, the tops of the risers in the riser
// tree. A node after them is a free node.
//
// The tree opens whole in the pane below the editor's header
// (widgets/view2d.h), at most at the scene's own size: the scene is laid
// out for 1024 x 768, with the frame's mirrored half reaching beyond it.
// The pan stays in whole pixels, as the hit tests take it.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "lines/lineplan.h"
#include "lines/ui/treeview.h"
#include "widgets/view2d.h"

class ParaStruct;

class TreeEditor : public View2D
{
    Q_OBJECT

public:
    // The context menu's first entries, the same in every tree; an editor's
    // own entries follow them.
    enum MenuEntry { AddLine, RemoveUpgoing, RemoveDowngoing, SetLength, TreeMenuEntries };

    int rootNode() const { return m_rootNode; }
    int frameNodeCount() const { return m_frameNodes; }
    bool joinPending() const { return m_joinPending; }
    // The frame rectangle in scene points: a press inside it never ends a
    // line; empty until the frame is laid out.
    QRect frameRect() const { return m_frameRect; }
    TreeView view() const { return TreeView{offset(), zoom()}; }
    // The design whose tree is edited (the live design until the manager
    // hands its draft): the tree is loaded from it anew.
    void setDesign(ParaStruct* edited)
    {
        design = edited;
        m_loaded = false;
    }
    // Puts the view where the caller says, as a zoom and pan of the user's
    // would (a resize then leaves it alone).
    void setView(const TreeView& view);
    using View2D::setView;
    // Where a scene point lies in the widget (for scripted mouse input).
    QPoint widgetPoint(QPoint scenePoint) const;
    // What the editor draws of its frame and its tree, in scene points,
    // with the texts beside them: what a fit shows whole.
    virtual QRectF drawingExtent() const = 0;
    // The part of the widget the drawing is fitted into: below the header.
    QRectF fitArea() const;

signals:
    void to_child();
    void to_parent();

public slots:
    // The menu at a widget point. A line handle under the pointer (looked
    // for first) selects its line and enables the length and the editor's
    // line entries; else a node under the pointer enables adding a line and
    // the removals, unless the node's line down belongs to the frame.
    void ShowContextMenu(const QPoint& pos);
    // Start a line at the node under the pointer; end it at the pointer.
    virtual void assign_ChildNode() = 0;
    virtual void assign_ParentNode() = 0;
    // The length dialog for the line whose handle was chosen.
    void LineLengthChangeAction();
    // "Remove upgoing": the lines hanging from the node at the menu's target
    // point, each with everything above it. "Remove downgoing": a free
    // node's line to its parent with everything above the node, or a frame
    // node's line. Either way the lines below that then hold nothing go
    // too (the node's own line down after "upgoing"). Then the tree is
    // placed and stored.
    void removeNodeBranches();
    void removeLineByChild();
    // Remove every line whose parent is the node, every line whose child is
    // the node, or the first line whose child is the node; the nodes stay.
    // The bool forms tell whether a line went.
    bool remove_graphIndex_Parent(int node);
    bool remove_graphIndex_Child(int node);
    void remove_childindex(int node);

protected:
    // `nodeReach` and `infoReach`: how near the pointer must come to a node,
    // and to a line handle, in pixels at every zoom.
    TreeEditor(QWidget* parent, double nodeReach, double infoReach);

    // An editor's context menu: every entry's text, the tree's entries
    // first; the editor's entries that are always enabled, and those that a
    // line handle under the pointer enables. When `requestEndsJoin`, a menu
    // asked for while a line is being started only ends that.
    struct TreeMenu {
        QStringList texts;
        QList<int> alwaysEnabled;
        QList<int> lineEntries;
        bool requestEndsJoin = false;
    };
    virtual const TreeMenu& contextMenu() const = 0;
    // One of the editor's own entries was chosen.
    virtual void runMenuEntry(int entry) { Q_UNUSED(entry) }

    // The tree being edited.
    virtual BridleGroup& workTree() = 0;
    const BridleGroup& workTree() const { return const_cast<TreeEditor*>(this)->workTree(); }
    // After an edit: place, store and tell the manager.
    virtual void storeAfterEdit() = 0;
    // The frame node near a scene point, or -1.
    virtual int frameNodeAt(QPoint scenePoint) const = 0;
    // Lines to the first this many nodes belong to the frame: they have no
    // handle and no removal takes them (the riser's virtual lines). 0 when
    // every line is the user's.
    virtual int frameLineNodes() const { return 0; }
    // The node under the pointer, or -1.
    virtual int nodeUnderPointer();

    void wheelTurned(int angleDeltaY, QPointF at) override;
    std::optional<ViewFit> fittedView() override;
    // The height of the header band the drawing keeps off.
    virtual double headerHeight() const = 0;

    // A pan taken to whole pixels.
    static QPointF wholePixels(QPointF pan);

    QPoint pointerScene() const;
    bool isFreeNode(int node) const;
    bool selectedLine() const;
    // The line whose handle is under the pointer, or -1.
    int handleUnderPointer() const;
    // The node nearest to the pointer.
    QPoint nearestNode() const;
    // The parent of the first line ending at `node`; -1 without one.
    int parentOf(int node) const;
    void showTip(const QString& text);
    // A removal chosen from the menu at the pointer, asked first.
    void removeAtPointer(bool upgoing);

    ParaStruct* design;
    EditorLettering m_lettering;
    const double m_nodeReach;
    const double m_infoReach;
    int m_frameNodes = -1;
    int m_rootNode = -1;
    bool m_joinPending = false;
    int m_startNode = -1;
    int m_selection = -1;
    bool m_selectionIsLine = false;
    QPoint m_targetPoint;
    QPoint m_pointer;
    QRect m_frameRect;
    double m_unit2D = 0.0;
    double m_unit3D = 0.0;
    bool m_loaded = false;   // the tree was loaded from the design once
};
