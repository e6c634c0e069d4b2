#include "widgets/cameraview.h"

#include "core/userinteraction.h"
#include "core/viewfit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QShowEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <GL/gl.h>

CameraView::CameraView(const CameraHabits& h, QWidget* parent)
    : QOpenGLWidget(parent)
    , fits([this] { return fitScene(); })
    , habits(h)
{
    // Fixed-function drawing with a depth buffer.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
}

CameraView::~CameraView()
{
    releasePanCursor();
}

// ---------------------------------------------------------------- camera

void CameraView::setXRotation(int angle)
{
    if (cam.setXRotation(angle)) {
        emit xRotationChanged(cam.xRot);
        update();
    }
}

void CameraView::setYRotation(int angle)
{
    if (cam.setYRotation(angle)) {
        emit yRotationChanged(cam.yRot);
        update();
    }
}

void CameraView::setZRotation(int angle)
{
    if (cam.setZRotation(angle)) {
        emit zRotationChanged(cam.zRot);
        update();
    }
}

void CameraView::setXZ_Rotation(QPoint angles)
{
    setXRotation(angles.x());
    setZRotation(angles.y());
}

void CameraView::setScale(qreal s)
{
    if (cam.setScale(s)) {
        emit ScaleChanged(cam.scale);
        update();
    }
}

void CameraView::setXTranslation(qreal t)
{
    if (habits.panRate.x() != 0.0)
        cam.xPan = t;
    emit xTranslationChanged(t);
    update();
}

void CameraView::setYTranslation(qreal t)
{
    if (habits.panRate.y() != 0.0)
        cam.yPan = t;
    emit yTranslationChanged(t);
    update();
}

void CameraView::setXY_Translation(QPointF t)
{
    setXTranslation(t.x());
    setYTranslation(t.y());
}

void CameraView::SetViewType(int preset)
{
    ViewCamera turned = cam;
    if (!Camera_Preset(&turned, preset))
        return;
    setXRotation(turned.xRot);
    setYRotation(turned.yRot);
    setZRotation(turned.zRot);
}

void CameraView::AutoZoom()
{
    fits.userMoved();
    const ViewCamera start = startFraming();
    setXY_Translation(QPointF(start.xPan, start.yPan));
    setScale(start.scale);
}

bool CameraView::fitScene()
{
    return false;
}

ViewCamera CameraView::startFraming() const
{
    return Camera_Fitted(cam);
}

QPointF CameraView::restingPan(int, int) const
{
    const ViewCamera start = Camera_Fitted(cam);
    return QPointF(start.xPan, start.yPan);
}

// ---------------------------------------------------------------- input

void CameraView::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    lastPos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        AutoZoom();
    if ((event->buttons() & Qt::MiddleButton) && habits.panCursor && !cursorOverridden) {
        QApplication::setOverrideCursor(QCursor(Qt::SizeVerCursor));
        cursorOverridden = true;
    }
}

void CameraView::mouseReleaseEvent(QMouseEvent*)
{
    releasePanCursor();
    pressed = false;
    update();
}

void CameraView::releasePanCursor()
{
    if (cursorOverridden)
        QApplication::restoreOverrideCursor();
    cursorOverridden = false;
}

void CameraView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed)
        return;
    const QPoint pos = event->position().toPoint();
    const QPoint drag = pos - lastPos;
    lastPos = pos;
    if (event->buttons() & Qt::RightButton) {
        fits.userMoved();
        const ViewCamera turned = Camera_Turned(cam, drag);
        setXZ_Rotation(QPoint(turned.xRot, turned.zRot));
    } else if (event->buttons() & Qt::MiddleButton) {
        fits.userMoved();
        const ViewCamera panned = Camera_Panned(cam, drag, size(), habits.panRate);
        setXY_Translation(QPointF(panned.xPan, panned.yPan));
    }
}

void CameraView::wheelEvent(QWheelEvent* event)
{
    fits.userMoved();
    setScale(Zoom_By_Wheel(cam.scale, event->angleDelta().y(), habits.leastZoom, habits.mostZoom));
    update();
}

void CameraView::keyPressEvent(QKeyEvent* event)
{
    // A letter with Ctrl, Alt or Meta is a command for the window (Ctrl+S),
    // not a view key, and Escape closes the window the view sits in, as it
    // does wherever the focus is: they go on to the parent.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
        || event->key() == Qt::Key_Escape) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // By key code, so with or without Shift.
    const int presetKeys[4] = {Qt::Key_F, Qt::Key_S, Qt::Key_B, Qt::Key_T};
    for (int n = 0; n < 4 && habits.presetKeys; ++n)
        if (event->key() == presetKeys[n]) {
            SetViewType(n);
            fits.userMoved();
            update();
            return;
        }
    // Any other key stays with the view, taken or not: a key the view does
    // not know is no key of the dialog's either.
    if (viewKey(event))
        update();
}

bool CameraView::viewKey(QKeyEvent*)
{
    return false;
}

// ---------------------------------------------------------------- GL

void CameraView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    fits.shown(this, event);
}

void CameraView::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    fits.hidden(this);
}

void CameraView::setVisible(bool visible)
{
    if (visible && !OpenGL_Available()) {
        // In a window the owner has put a label in its place; a window of
        // its own (the bridle's 3-D canopy) says why it stays closed.
        if (isWindow())
            User().information(windowTitle().trimmed(), Without_OpenGL_Text());
        return;
    }
    QOpenGLWidget::setVisible(visible);
}

void CameraView::resizeGL(int w, int h)
{
    const double ratio = devicePixelRatioF();
    w = int(w * ratio);
    h = int(h * ratio);
    viewport = Camera_Viewport(cam, w, h);
    // While the view is as its fit left it, it fits the new size; else the
    // pan goes back to the start. No repaint is asked for: a resize paints.
    if (!fits.resized(this)) {
        const QPointF rest = restingPan(w, h);
        if (habits.panRate.x() != 0.0)
            cam.xPan = rest.x();
        if (habits.panRate.y() != 0.0)
            cam.yPan = rest.y();
        emit xTranslationChanged(rest.x());
        emit yTranslationChanged(rest.y());
    }
    loadCamera();
}

void CameraView::loadCamera()
{
    glViewport(viewport.x, viewport.y, viewport.side, viewport.side);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(Camera_Projection(cam).data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(Camera_Modelview(cam).data());
}

// ---------------------------------------------------------------- without OpenGL

bool OpenGL_Available()
{
    // A context made current, as the window's composition would make one.
    static const bool available = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid())
            return false;
        const bool current = context.makeCurrent(&surface);
        if (current)
            context.doneCurrent();
        return current;
    }();
    return available;
}

QString Without_OpenGL_Text()
{
    return QStringLiteral("The 3-D view needs OpenGL, which this display does not offer.");
}

bool Place_View_If_OpenGL(CameraView* view)
{
    if (OpenGL_Available())
        return true;
    QWidget* parent = view->parentWidget();
    if (parent) {
        auto* label = new QLabel(Without_OpenGL_Text(), parent);
        label->setObjectName(view->objectName() + QStringLiteral("_withoutOpenGL"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setSizePolicy(view->sizePolicy());
        QLayout* layout = parent->layout();
        if (QLayoutItem* replaced = layout ? layout->replaceWidget(view, label) : nullptr)
            delete replaced;
        else
            label->setGeometry(view->geometry());
        view->setParent(nullptr);
        QObject::connect(label, &QObject::destroyed, [view] { delete view; });
    }
    return false;
}
