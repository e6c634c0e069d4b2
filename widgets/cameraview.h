#pragma once

// What the OpenGL views have in common (the main 3-D view, the pressure view,
// the textured preview and the bridle's 3-D window): a scene seen through one
// ViewCamera (core/viewcamera.h), turned, zoomed and panned alike in each,
// with the slots and signals of the camera that dialogs and tests reach by
// name. The right button turns, the middle button pans, the left button
// brings back the start framing, the wheel zooms by the one wheel rule of
// every view (core/viewfit.h) within the view's bounds, and the keys F, S, B
// and T choose a preset. A derived view only builds and draws its scene (after
// loadCamera()), says where its camera differs (CameraHabits), and, if it can
// fit its scene into the view, does so in fitScene(): the view is then fitted
// once a session and after a resize while the user has not moved it
// (widgets/fitsession.h).
//
// Where the display offers no OpenGL (a remote X display without it, or
// QT_XCB_GL_INTEGRATION=none), a window that holds such a view ends at its
// first paint: Qt then composes the whole window through OpenGL and has no
// way back. The view's owner puts it into its window through
// Place_View_If_OpenGL(), which leaves a label saying so in its place; a view
// shown as a window of its own says so instead of opening.

#include <QOpenGLWidget>
#include <QPoint>
#include <QPointF>
#include <QString>

#include "core/viewcamera.h"
#include "widgets/fitsession.h"

// Where one view's camera differs from the others'.
struct CameraHabits {
    // The wheel keeps the zoom within these.
    double leastZoom = kCameraLeastZoom;
    double mostZoom = kCameraMostZoom;
    // The middle button's drag, times the share of the view it crossed, across
    // and up (0 holds the scene still along that axis: it takes no pan there
    // from a slot either). A property of what a view shows, not of how it
    // takes the mouse: a scene that must stay where its view puts it along
    // an axis says so here (the pressure view keeps its wing centred across).
    QPointF panRate{1.0, 1.0};
    // The up-and-down arrows as the cursor while the middle button is held.
    bool panCursor = false;
    // Keys F, S, B and T choose the presets.
    bool presetKeys = true;
};

class CameraView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit CameraView(const CameraHabits& habits, QWidget* parent = nullptr);
    ~CameraView() override;

    QSize sizeHint() const override { return QSize(1024, 768); }
    QSize minimumSizeHint() const override { return QSize(512, 384); }

    // One of the preset turns 0..3 (the keys F, S, B, T); the zoom and the
    // pan stay.
    void SetViewType(int preset);
    // The start framing, as the left button brings it back.
    void AutoZoom();

    // Without OpenGL the view never shows (see Place_View_If_OpenGL).
    void setVisible(bool visible) override;

    // The camera, for the dialogs and the tests.
    const ViewCamera& camera() const { return cam; }
    int xRotation() const { return cam.xRot; }
    int yRotation() const { return cam.yRot; }
    int zRotation() const { return cam.zRot; }
    double scale() const { return cam.scale; }
    double xTranslation() const { return cam.xPan; }
    double yTranslation() const { return cam.yPan; }

signals:
    void xRotationChanged(int angle);
    void yRotationChanged(int angle);
    void zRotationChanged(int angle);
    void ScaleChanged(qreal scale);
    void xTranslationChanged(qreal t);
    void yTranslationChanged(qreal t);

public slots:
    // Each sets its part of the camera, says so when it changed, and
    // repaints.
    void setXRotation(int angle);
    void setYRotation(int angle);
    void setZRotation(int angle);
    void setXZ_Rotation(QPoint angles);
    void setScale(qreal scale);
    void setXTranslation(qreal t);
    void setYTranslation(qreal t);
    void setXY_Translation(QPointF t);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeGL(int w, int h) override;

    // The view's own keys (not the presets); true when the key was one. The
    // view repaints after it.
    virtual bool viewKey(QKeyEvent* event);
    // Fits the scene into the view; false while there is nothing to fit.
    virtual bool fitScene();
    // The camera the left button brings back.
    virtual ViewCamera startFraming() const;
    // The pan a resize to w x h device pixels puts back when it does not fit
    // the scene.
    virtual QPointF restingPan(int w, int h) const;

    // Before drawing: the large viewport of the last resize (the widget
    // resets the viewport to its own size before every frame) and the
    // camera's two matrices, the model-view one current.
    void loadCamera();

    ViewCamera cam;
    CameraViewport viewport;
    FitSession fits;

private:
    void releasePanCursor();

    CameraHabits habits;
    QPoint lastPos;
    bool pressed = false;
    bool cursorOverridden = false;
};

// Whether this display can give the views an OpenGL context (asked once a
// run, after the application object is made).
bool OpenGL_Available();

// What a 3-D view shows in its place without OpenGL.
QString Without_OpenGL_Text();

// Once the owner's form is set up, before its window is first shown: without
// OpenGL, takes `view` out of its window and puts a label saying so where it
// sat in its parent's layout. The view lives on outside every window, never
// shown, and goes with the label: what its owner asks of it (its state, the
// texture image it writes) still works. True when the view stays in place.
bool Place_View_If_OpenGL(CameraView* view);
