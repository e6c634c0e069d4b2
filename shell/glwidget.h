#ifndef GLWIDGET_H
#define GLWIDGET_H

// The OpenGL view of the wing in the middle of the main window: the half wing
// of the design record and its mirror image, flat or inflated, solid or as a
// wireframe, or as its internal structure (the ghost view), always with the
// suspension lines and the risers. Fixed-function OpenGL with GLU for the rib
// patches, drawn in immediate mode from lists rebuilt only when the design
// changes. The camera, with its mouse, wheel and keys, is CameraView's
// (widgets/cameraview.h); the view opens with the whole scene in view, and
// the key W switches the surface between filled and lines only.

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPolygonF>
#include <QVector3D>

#include <memory>
#include <optional>

#include "shell/glviewlists.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "widgets/cameraview.h"
#include "widgets/viewstate.h"

class ColorDialog;
class WaitCursor;
struct GLUnurbs;

// A label that reports a mouse press as clicked().
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class glWidget : public CameraView
{
    Q_OBJECT

public:
    explicit glWidget(QWidget* parent = nullptr);
    ~glWidget() override;

    void SetCanopyColor();

    // How the view shows the wing: flat or inflated, ghost, wireframe. The
    // window hands it to the editors that switch the view.
    GlViewState& viewState() { return view; }
    const GlViewState& viewState() const { return view; }

    // The view's state, for the window and the tests.
    // The cloth and the rib patches are see-through in the ghost view.
    double alpha() const { return view.ghostView ? 0.5 : 1.0; }
    QColor canopy() const { return canopyColor; }
    QColor background() const { return backgroundColor; }
    const QList<Quad6>& flatQuads() const { return flatQuadList; }
    const QList<Quad6>& inflatedQuads() const { return infQuadList; }
    const QList<QList<QVector3D>>& ribCurves() const { return ribCurveList; }
    // The panel's check box with this text ("L1  " .. "Ribs "), or null.
    QCheckBox* panelBox(const QString& text) const;
    ClickableLabel* inflateIcon() const { return inflateLabel; }
    ClickableLabel* ghostIcon() const { return ghostLabel; }
    ClickableLabel* colorIcon() const { return colorLabel; }
    int rebuildCount() const { return rebuilds; }
    // The design's revision the lists were last built from.
    std::optional<unsigned long long> builtFromRevision() const { return builtRevision; }
    // Frames drawn so far.
    int paintCount() const { return paints; }

    // Keeps the wait cursor of a piece of work whose result the view shows
    // (a project opened) until the view has drawn a frame of the design as
    // it then stands and the window has shown it: the wait is over when the
    // user sees the result. A view that is not on the screen draws nothing,
    // so the cursor goes at once.
    void holdUntilDrawn(std::unique_ptr<WaitCursor> busy);
    bool holdsWaitCursor() const { return bool(heldBusy); }
    // The diagonals as drawn: the design's, completed at the last rebuild.
    const QList<DiagonalData>& diagonalList() const { return diagonalShapes; }
    // The straps as drawn, one polygon each (GL units).
    const QList<QList<QVector3D>>& strapList() const { return strapPolygons; }

signals:
    void to_create_lists();
    void to_main_draw();
    void to_paint_all_lists();
    void to_paint_bridle();
    void to_paint_raiser();
    void to_paint_miniribs();
    void to_paint_straps();
    void to_paint_diagonallist();
    void to_reinitGL();
    void to_paint_ribs();
    void to_paint_trim_ribs();

public slots:
    void check_InflatedView();
    // The flat or the inflated wing, its lists built for it at once.
    void setInflatedView(bool inflated);
    // Builds the lists only where the design or the surface on show moved
    // away from them; ReInit_GL always builds.
    void Refresh_View();
    void check_GoastView();
    void check_Colors();
    void ReInit_GL();
    void Create_All_Lists();
    void Paint_RibList();
    void Paint_MiniRibs();
    void Paint_Straps();
    void Paint_All_Lists();
    void main_draw();
    void Paint_DiagonalList();
    void Paint_Bridle();
    void Paint_Raiser();
    void Paint_Trim_Ribs_Holes();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewKey(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void initializeGL() override;
    void paintGL() override;
    // The wing, its lines and risers whole in the view (both halves).
    bool fitScene() override;

private:
    void buildPanel();
    void setIconState(ClickableLabel* icon, bool on);
    bool boxChecked(const QString& text) const;

    // Surface lists (drawn per half).
    void Create_FlatQuadList();
    void Create_InfQuadList();
    void paintFlatQuads();
    void paintInfQuads();
    void paintQuadList(const QList<Quad6>& list);
    void paintOpenings();

    // Structure lists.
    void Create_DiagonalList();
    void Create_Rib_Holes_List();
    void Create_MiniRibs();
    QList<QList<QVector3D>> HolesForAllRibs(int rib, int group);
    void init_Trim_rib(int rib, QPointF* corners);
    void Create_trim_ribs();
    void copyBridle();

    const ParaStruct* design;
    GLUnurbs* nurbs = nullptr;
    GlViewState view;
    double modelScale = glview::kModelScale;
    QColor canopyColor;
    QColor backgroundColor;
    ColorDialog* colorDialog = nullptr;

    // The panel.
    QWidget* panel = nullptr;
    ClickableLabel* colorLabel = nullptr;
    ClickableLabel* inflateLabel = nullptr;
    ClickableLabel* ghostLabel = nullptr;
    QList<QCheckBox*> boxes;

    // Drawing lists.
    QList<Quad6> flatQuadList;
    QList<Quad6> infQuadList;
    QList<OpeningOutline> flatOpenings;
    QList<OpeningOutline> infOpenings;
    std::unique_ptr<BridleData> bridleCopy;
    QList<QList<QVector3D>> ribCurveList;
    QPolygonF flatRib;
    QList<QList<QVector3D>> ribHoles[kRibSlots];
    QList<Table_ctl> trimCtlList[kRibSlots];
    QList<Table_24_2> trimHoleList[kRibSlots];
    QList<Table_50_2> trimOutlineList[kRibSlots];
    QList<QList<QVector3D>> miniRibsFront;
    QList<QList<QVector3D>> miniRibsRear;
    QList<DiagonalData> diagonalShapes;   // the design's diagonals, completed for drawing
    QList<QList<QVector3D>> strapPolygons;

    bool listsOutdated() const;
    // Builds the lists, with the wait cursor, where they are outdated.
    void buildIfOutdated();
    // After a build or a refresh: the fit owed, the GL state, a frame.
    void showBuilt();
    void designChanged();
    // Every change of the design builds the lists anew where needed.
    DesignChangeWatch designWatch;
    int rebuilds = 0;
    int paints = 0;
    std::unique_ptr<WaitCursor> heldBusy;
    bool drawnWhileHeld = false;
    // The design's revision the lists follow; none before the first build.
    std::optional<unsigned long long> builtRevision;
    bool builtInflated = false;
};

#endif
