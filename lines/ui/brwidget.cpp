/*
 * Keeps its own copy of the design's bridle and two prebuilt lists, canopy quads from
 * Bridle_Canopy_Quads and group segments from Bridle_Group_Segments, so that paintGL only walks
 * them in immediate-mode GL. followDesign rebuilds the quads only while the window is visible and
 * only when nothing is built yet or the design's geometry revision or the model factor differs
 * from the built one. reinitialize, reached through the ReInitialize signal on a left press or a
 * non-spontaneous show, rereads the colours, copies the bridle again, rebuilds both lists and
 * resets the GL state. initializeGL builds only if nothing was built before.
 */
#include "lines/ui/brwidget.h"

#include "core/parastruct.h"
#include "widgets/colorclass.h"
#include "widgets/screenroom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include <GL/gl.h>

#include <algorithm>

namespace {

// Both lights have w = 0, so they are directional: the first three components give a direction,
// not a place.
const GLfloat kDiffuse[4] = {1, 1, 1, 1};
const GLfloat kLight0[4] = {0, 0, 10, 0};
const GLfloat kLight1[4] = {-15, -15, -15, 0};

void vertex(const QVector3D& p)
{
    glVertex3f(p.x(), p.y(), p.z());
}

CameraHabits bridleHabits()
{
    // Only panCursor is changed from the default habits.
    CameraHabits h;
    h.panCursor = true;
    return h;
}

} // namespace

BrWidget::BrWidget(QWidget* parent)
    : CameraView(bridleHabits(), parent)
    , design(GetDataStruct())
    , copy(std::make_unique<BridleData>())
    , designWatch([this](const ParaStruct* changed) {
        if (changed == design)
            followDesign();
    })
{
    Keep_Inside_Screen(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(" 3D canopy ");
    setFocusPolicy(Qt::StrongFocus);

    // The face view at the fitting zoom, not yet panned.
    Camera_Preset(&cam, 0);
    cam.scale = kFitScale;
    factor = bridle3d::kModelFactor;
    canopyColor = QColor(200, 200, 200);   // until a colour file says otherwise
    connect(this, &BrWidget::ReInitialize, this, &BrWidget::reinitialize);
}

BrWidget::~BrWidget() = default;

// ---------------------------------------------------------------- data

void BrWidget::takeColors()
{
    // A colour file that could not be read leaves the colours as they were.
    const ColorClass* colors = GetColorClass();
    if (colors->canopyColor.isValid())
        canopyColor = colors->canopyColor;
    if (colors->backgroundColor.isValid())
        backgroundColor = colors->backgroundColor;
}

void BrWidget::setDesign(const ParaStruct* shown)
{
    design = shown;
    // Cleared so that followDesign rebuilds the quads even if the new design's revision and the
    // factor match the old build.
    built = false;
    followDesign();
}

void BrWidget::setLineSelection(int selection)
{
    // The segments come from copy, the bridle as last taken by reinitialize or initializeGL, not
    // from design directly.
    lineSelection = selection;
    rebuildLines();
    update();
}

void BrWidget::followDesign()
{
    // Hidden: nothing is rebuilt here, but a paint is still asked for.
    if (isVisible() && (!built || builtRevision != design->geometryChanged.revision() || builtFactor != factor))
        rebuildLists();
    update();
}

void BrWidget::rebuildLists()
{
    quadList = Bridle_Canopy_Quads(design, factor);
    // Recorded so that followDesign can tell whether the quads are stale.
    builtRevision = design->geometryChanged.revision();
    builtFactor = factor;
    built = true;
}

void BrWidget::rebuildLines()
{
    lineList = Bridle_Group_Segments(*copy, lineSelection, factor);
}

void BrWidget::reinitialize()
{
    // A hidden window catches up when it is shown.
    if (!isVisible())
        return;
    ReadColorsStream();
    takeColors();
    *copy = design->bridle;
    rebuildLists();
    rebuildLines();
    // Before the GL context exists isValid is false; initializeGL then calls setupGL itself.
    if (isValid()) {
        makeCurrent();
        setupGL();
        doneCurrent();
    }
    update();
}

// ---------------------------------------------------------------- GL

void BrWidget::setupGL()
{
    glClearColor(backgroundColor.redF(), backgroundColor.greenF(), backgroundColor.blueF(), 1.0f);
    // Both matrices start from identity; loadCamera in paintGL supplies the view.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_AUTO_NORMAL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    // The quads take their colour from glColor under the lights.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, kLight0);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, kLight1);
}

void BrWidget::initializeGL()
{
    // When something was already built, the lists and the copy are kept as they are.
    if (!built) {
        takeColors();
        *copy = design->bridle;
        rebuildLists();
        rebuildLines();
    }
    setupGL();
}

void BrWidget::paintGL()
{
    // Set again on every paint because takeColors can change backgroundColor without setupGL
    // running, as in mousePressEvent.
    glClearColor(backgroundColor.redF(), backgroundColor.greenF(), backgroundColor.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The camera goes on a pushed matrix, popped at the end, so each paint starts from the same
    // modelview.
    loadCamera();

    if (!lineList.isEmpty()) {
        // Lighting off so that the lines show in flat lineColor; it is switched back on for the
        // quads.
        glDisable(GL_LIGHTING);
        glLineWidth(0.1f);
        const QColor c = lineColor();
        glColor3f(c.redF(), c.greenF(), c.blueF());
        glBegin(GL_LINES);
        for (const BridleSegment& s : lineList) {
            vertex(s.a);
            vertex(s.b);
        }
        glEnd();
        glEnable(GL_LIGHTING);
    }

    // One colour for all quads; with GL_COLOR_MATERIAL it becomes their ambient and diffuse
    // material.
    glColor3f(canopyColor.redF(), canopyColor.greenF(), canopyColor.blueF());
    glBegin(GL_QUADS);
    for (const CanopyQuad& q : quadList) {
        glNormal3f(q.normal.x(), q.normal.y(), q.normal.z());
        vertex(q.a);
        vertex(q.b);
        vertex(q.c);
        vertex(q.d);
    }
    glEnd();
    glPopMatrix();
    glFlush();
}

// ---------------------------------------------------------------- input

void BrWidget::mousePressEvent(QMouseEvent* event)
{
    // Colours are taken even when no left button is down.
    takeColors();
    // The left button shows the bridle as it stands, in the start framing.
    if (event->buttons() & Qt::LeftButton)
        emit ReInitialize();
    // The base class still gets the press for its camera handling.
    CameraView::mousePressEvent(event);
}

bool BrWidget::viewKey(QKeyEvent* event)
{
    switch (event->key()) {
    // The factor is derived from the step count each time, so "+" then "-" returns exactly to the
    // earlier factor.
    case Qt::Key_Plus: factor = bridle3d::Model_Factor(++zoomSteps); break;
    case Qt::Key_Minus: factor = bridle3d::Model_Factor(--zoomSteps); break;
    // Other keys return false and are left to CameraView.
    default: return false;
    }
    // The canopy and the lines at the new size.
    rebuildLists();
    rebuildLines();
    return true;
}

void BrWidget::showEvent(QShowEvent* event)
{
    // The base class sees the show first.
    CameraView::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    takeColors();
    emit ReInitialize();
}
