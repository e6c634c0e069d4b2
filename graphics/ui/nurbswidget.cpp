/*
 * Shows the design in 3-D: the inflated surface and bridle lines are built from the design, the
 * colour image written by the colouring becomes a GL texture, and both halves are drawn, one as
 * the mirror of the other. The constructor writes the image; every non-spontaneous show rebuilds
 * the surface and reloads the texture; initializeGL creates the NURBS renderer, lights and texture
 * for each new context; paintGL draws from that state. The design watch rebuilds surface and lines
 * while the view is visible.
 */
#include "graphics/ui/nurbswidget.h"

#include "core/contrast.h"
#include "core/userinteraction.h"
#include "core/parastruct.h"
#include "widgets/colorclass.h"

#include <QApplication>
#include <QPainter>
#include <QImage>
#include <QKeyEvent>
#include <QShowEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

// The texture-coordinate surface: parameter (s, t) is texture point (s, t).
GLfloat tknots[4] = {0, 0, 1, 1};
// A 2 by 2 grid of texture points with knots 0,0,1,1: an order-2 patch that maps its corners to
// the image's corners.
GLfloat texels[2][2][2] = {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};

} // namespace

NurbsWidget::NurbsWidget(QWidget* parent)
    : CameraView(CameraHabits(), parent)
    , design(GetDataStruct())
    , net(std::make_unique<NurbsSurface>())
    , designWatch([this](const ParaStruct* changed) {
        // Only changes of this view's design count, and only while it is shown; a hidden view gets
        // the same rebuild from its next show.
        if (changed != design || !isVisible())
            return;
        Set_Inflated_Surface_Points();
        takeBridle();
        update();
    })
{
    // The box reaches up to the eye; the large viewport hangs by two thirds.
    cam.nearPlane = 0;
    cam.lift = 2.0 / 3.0;
    cam.scale = kFitScale;
    Camera_Preset(&cam, 0);
    connect(this, &NurbsWidget::to_create_design_image, this, &NurbsWidget::Create_DesignImage);
    // Emitter and receiver are this same object in one thread, so the slot runs at once: the image
    // is written before the view is first shown.
    emit to_create_design_image();
}

NurbsWidget::~NurbsWidget()
{
    // Textures and the renderer belong to the GL context, which must be current to free them; a
    // view never set up makes nothing current.
    if (renderer || textureId) {
        makeCurrent();
        if (renderer)
            gluDeleteNurbsRenderer(renderer);
        if (textureId)
            glDeleteTextures(1, &textureId);
        doneCurrent();
    }
}

void NurbsWidget::Create_DesignImage()
{
    // Without a project there is no output directory: nothing is written.
    QString problem;
    // Only a written image counts in builds.
    lastImageWritten = ::Create_DesignImage(&problem);
    if (lastImageWritten)
        ++builds;
    // Told once while the same failure repeats: the image is made again at
    // every change of the colours.
    lastProblemTold = !problem.isEmpty() && problem != lastImageProblem;
    // With "X" failing twice, only the first is told; a success stores an empty problem, so a
    // later "X" is told again.
    if (lastProblemTold)
        User().warning(QStringLiteral("Texture image"), problem);
    lastImageProblem = problem;
}

// ---------------------------------------------------------------- keys

bool NurbsWidget::viewKey(QKeyEvent* event)
{
    // The pan step follows the aspect ratio, so 800 by 400 gives 0.2; the max keeps a zero height
    // from dividing by zero.
    const double step = 0.1 * width() / std::max(1, height());
    switch (event->key()) {
    // Zoom in and out are not inverses: one "+" then one "-" leaves 1.25 × 0.75 = 0.9375 of the
    // scale.
    case Qt::Key_Plus: setScale(cam.scale * 1.25); return true;
    case Qt::Key_Minus: setScale(cam.scale * 0.75); return true;
    case Qt::Key_8: case Qt::Key_Up: setYTranslation(cam.yPan + step); return true;
    case Qt::Key_2: case Qt::Key_Down: setYTranslation(cam.yPan - step); return true;
    case Qt::Key_Right: setXTranslation(cam.xPan + step); return true;
    case Qt::Key_Left: setXTranslation(cam.xPan - step); return true;
    // False leaves the key untaken here.
    default: return false;
    }
}

void NurbsWidget::closeEvent(QCloseEvent*)
{
}

// ---------------------------------------------------------------- GL

void NurbsWidget::showEvent(QShowEvent* event)
{
    // The base class handles the show first; the rebuild below follows it.
    CameraView::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    Set_Inflated_Surface_Points();
    // The image becomes the texture now, with the context made current for
    // it; a view shown for the first time has none yet, and its set-up loads
    // the image before the first frame.
    if (isValid()) {
        makeCurrent();
        loadTexture();
        doneCurrent();
    }
    update();
}

void NurbsWidget::loadTexture()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag follows the last load only: a failed load hides the surface, and paintGL shows the
    // hint instead.
    surfaceReady = load_DesignImage();
    QApplication::restoreOverrideCursor();
}

void NurbsWidget::Set_Inflated_Surface_Points()
{
    ::Set_Inflated_Surface_Points(design, modelScale, net.get());
}

bool NurbsWidget::load_DesignImage()
{
    // The texture mode is set before the image check, so it holds even when no image loads.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const QString path = Design_Image_Path();
    QImage image;
    if (path.isEmpty() || !image.load(path))
        return false;
    return BuildTextureRAW(image);
}

bool NurbsWidget::BuildTextureRAW(const QImage& image)
{
    // One texture name per context, reused at each reload; initializeGL zeroes it so a new context
    // gets a fresh name.
    if (!textureId)
        glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Byte alignment, so rows of any width are read without assumed padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const QByteArray bytes = Texture_BGR(image);
    // gluBuild2DMipmaps scales the image to power-of-two sizes and builds every level from
    // 3-component BGR bytes; it returns 0 on success.
    const GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width(), image.height(), GL_BGR,
                                           GL_UNSIGNED_BYTE, bytes.constData());
    set_TextureParameters(true);
    return result == 0;
}

void NurbsWidget::set_TextureParameters(bool repeat)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glEnable(GL_MAP2_VERTEX_3);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (repeat) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
}

void NurbsWidget::reinitialize()
{
    if (isValid()) {
        makeCurrent();
        // With a context the whole set-up runs again (colours, lights, texture); without one only
        // the bridle lines are retaken and the rest waits for the first set-up.
        initializeGL();
        doneCurrent();
    } else {
        takeBridle();
    }
    update();
}

void NurbsWidget::takeBridle()
{
    lines = Preview_Bridle_Lines(design->bridle, modelScale);
    risers = Preview_Riser_Lines(design->bridle, design->lineGroupCount, modelScale);
}

void NurbsWidget::initializeGL()
{
    if (!renderer) {
        // Made once and kept across later set-ups; the sampling tolerance is 25 pixels.
        renderer = gluNewNurbsRenderer();
        gluNurbsProperty(renderer, GLU_SAMPLING_TOLERANCE, 25.0f);
        gluNurbsProperty(renderer, GLU_DISPLAY_MODE, GLU_FILL);
    }
    // A new context has no texture of the old one.
    textureId = 0;

    // The colours are read again; an invalid background keeps the colour already held, light grey
    // at first.
    ReadColorsStream();
    const QColor background = GetColorClass()->backgroundColor;
    if (background.isValid())
        backgroundColour = background;
    glClearColor(backgroundColour.redF(), backgroundColour.greenF(), backgroundColour.blueF(),
                 backgroundColour.alphaF());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    const GLfloat diffuse0[4] = {0.95f, 0.95f, 0.95f, 5.0f};
    const GLfloat position0[4] = {0, -10, 10, 10};
    const GLfloat diffuse1[4] = {0.85f, 0.5f, 0.85f, 1.0f};
    const GLfloat position1[4] = {0, 10, -10, 5};
    // The model-view matrix is the identity here, so these positions are in eye space and the
    // lights move with the camera; w of 10 and 5 makes them point lights at (0, -1, 1) and (0, 2,
    // -2).
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse0);
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    takeBridle();
    // Runs with the context current, as loadTexture needs.
    loadTexture();
}

QString NurbsWidget::emptyHint()
{
    return QStringLiteral("No coloured canopy yet: colour the pieces, then press \"Save and Preview\" on the "
                          "\"Texture colors\" tab.");
}

void NurbsWidget::paintGL()
{
    glClearColor(backgroundColour.redF(), backgroundColour.greenF(), backgroundColour.blueF(),
                 backgroundColour.alphaF());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The hint's painter leaves a projection of its own: the camera's is
    // loaded again before every frame.
    glMatrixMode(GL_MODELVIEW);
    // The push and pop keep the camera and the mirror scales inside this frame.
    glPushMatrix();
    loadCamera();
    if (surfaceReady)
        Render_Surface();
    Paint_Raiser();
    draw_Bridle();
    // Render_Surface leaves the matrix mirrored, so with a surface the first lines go to the
    // mirrored half and these to the first; without one the order is reversed, and both halves get
    // lines either way.
    glScalef(1.0f, -1.0f, 1.0f);
    Paint_Raiser();
    draw_Bridle();
    glPopMatrix();
    glFlush();
    if (!surfaceReady) {
        QPainter painter(this);
        painter.setPen(Readable_Text_Colour(backgroundColour));
        painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         emptyHint());
    }
}

void NurbsWidget::Render_Surface()
{
    // Fewer control points than the order gives no surface, e.g. 3 spans at order 4.
    if (!renderer || net->spanCount < net->spanOrder || net->chordCount < net->chordOrder)
        return;
    static_assert(sizeof(QVector3D) == 3 * sizeof(GLfloat), "the net is passed to GL as packed floats");
    GLfloat* vertices = reinterpret_cast<GLfloat*>(&net->controlNet[0][0]);
    set_TextureParameters(true);
    gluBeginSurface(renderer);
    // Texture coordinates come from a second surface inside the same begin and end: stride 4
    // floats between s rows and 2 within a row, order 2 both ways.
    gluNurbsSurface(renderer, 4, tknots, 4, tknots, 2 * 2, 2, &texels[0][0][0], 2, 2, GL_MAP2_TEXTURE_COORD_2);
    // Chord index steps a whole row of kSpanRows points (stride kSpanRows × 3 floats), span index
    // one point (stride 3).
    gluNurbsSurface(renderer, net->chordKnotCount, net->chordKnots, net->spanKnotCount, net->spanKnots,
                    nurbs::kSpanRows * 3, 3, vertices, net->chordOrder, net->spanOrder, GL_MAP2_VERTEX_3);
    gluEndSurface(renderer);
    // The other half is the mirror image, coloured alike: the pieces and
    // their colours are those of one half, and a wing is sewn symmetric.
    glScalef(1.0f, -1.0f, 1.0f);
    gluBeginSurface(renderer);
    gluNurbsSurface(renderer, 4, tknots, 4, tknots, 2 * 2, 2, &texels[0][0][0], 2, 2, GL_MAP2_TEXTURE_COORD_2);
    gluNurbsSurface(renderer, net->chordKnotCount, net->chordKnots, net->spanKnotCount, net->spanKnots,
                    nurbs::kSpanRows * 3, 3, vertices, net->chordOrder, net->spanOrder, GL_MAP2_VERTEX_3);
    gluEndSurface(renderer);
}

void NurbsWidget::draw_Lines(const QList<PreviewLine>& list)
{
    // Lines are drawn unlit and untextured so glColor sets their colour; Render_Surface enables
    // texturing again for the next frame.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // No width is -1, so the first line always sets the GL line width, and only width changes set
    // it again.
    float width = -1.0f;
    for (const PreviewLine& l : list) {
        if (l.width != width) {
            width = l.width;
            glLineWidth(width);
        }
        glColor3f(l.colour.redF(), l.colour.greenF(), l.colour.blueF());
        glBegin(GL_LINES);
        glVertex3f(l.a.x(), l.a.y(), l.a.z());
        glVertex3f(l.b.x(), l.b.y(), l.b.z());
        glEnd();
    }
    glEnable(GL_LIGHTING);
}

void NurbsWidget::Paint_Raiser()
{
    glLineWidth(1.5f);
    draw_Lines(risers);
}

void NurbsWidget::draw_Bridle()
{
    glLineWidth(1.0f);
    draw_Lines(lines);
}
