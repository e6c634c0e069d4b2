/*
 * Draws the analysis results as shaded 3-D panels with fixed-function OpenGL and paints the colour
 * legend beside them. The constructor sets the camera, adds a hidden notice label and builds the
 * panel list at once. buildPanels either asks Pressure_Panel_List for panels at the current case,
 * size factor and legend scale, or leaves the list empty and shows why in the notice. It also
 * records which results record and which analysis sources the list was built from. refreshIfStale
 * compares those records with the current ones and rebuilds when they differ, and paintGL draws
 * only a list built from the shown results record. LegendArea fills the same scale values and
 * draws the bands and labels that Legend_Scene lays out.
 */
#include "aero/ui/glapamewidget.h"

#include "aero/apameres.h"

#include "core/parastruct.h"

#include <QKeyEvent>
#include <QLabel>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <GL/gl.h>

#include <cmath>

using namespace pressureview;

namespace {

// Both lights have w = 0, so they are directional: light 0 shines from +z, and light 1 comes from
// the opposite diagonal with slightly less alpha.
const GLfloat kLight0Diffuse[4] = {1, 1, 1, 1};
const GLfloat kLight0Position[4] = {0, 0, 10, 0};
const GLfloat kLight1Diffuse[4] = {1, 1, 1, 0.9f};
const GLfloat kLight1Position[4] = {-15, -15, -15, 0};

void vertex(const QVector3D& p)
{
    glVertex3f(p.x(), p.y(), p.z());
}

CameraHabits pressureHabits()
{
    CameraHabits h;
    h.leastZoom = kLeastScale;
    h.mostZoom = kMostScale;
    // The wing is symmetric and stands centred across, its legend beside it,
    // so the drag never takes it sideways; up and down it goes faster than
    // the pointer, because the wheel's narrow range here cannot shrink the
    // tilted wing enough to bring its nose and its trailing edge into view.
    h.panRate = QPointF(0.0, 1.75);
    h.panCursor = true;
    h.presetKeys = false;
    return h;
}

} // namespace

GLApameWidget::GLApameWidget(QWidget* parent)
    : CameraView(pressureHabits(), parent)
    , design(GetDataStruct())
    , results(GetApameClass())
    , designWatch([this](const ParaStruct* changed) {
        // Only a change to the design this view shows counts, and only while the view is visible;
        // other designs and a hidden view are ignored.
        if (changed == design && isVisible())
            refreshIfStale();
    })
{
    // Legend and panels read the same scale.
    LegendColors(legendValues, kScaleSteps, kScaleLow, kScaleHigh);

    // The view never pans sideways; its box is shallow, round the mesh.
    cam.nearPlane = 4;
    cam.farPlane = 13;
    cam.lift = 2.0 / 3.0;
    cam.yPan = 0;
    Start_Turns(&cam);
    cam.scale = kStartScale;

    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("resultsNotice"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 225); color: black; padding: 8px;"));
    notice->setMinimumWidth(520);
    notice->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 30, 60, 30);
    layout->addWidget(notice, 0, Qt::AlignCenter);
    buildPanels();
}

void GLApameWidget::buildPanels()
{
    // An empty reason means the results fit the design, so only then are panels built.
    const QString why = Results_Design_Mismatch(*results, *design);
    panelList = why.isEmpty() ? Pressure_Panel_List(*results, cfdCase, design->chordStationCount, factor,
                                                    legendValues)
                              : QList<PressurePanel>();
    // The record and both sources are stored so that addQuads and refreshIfStale can tell whether
    // panelList still matches what is shown.
    listSource = results;
    designBuilt = Analysis_Source_Of(*design);
    resultsBuilt = results->source;
    notice->setText(why);
    notice->setVisible(!why.isEmpty());
}

QString GLApameWidget::noticeText() const
{
    // isVisibleTo(this) follows the notice's own visibility, so the text can be read even before
    // the view is shown.
    return notice->isVisibleTo(this) ? notice->text() : QString();
}

void GLApameWidget::setDesign(const ParaStruct* shown)
{
    // Only the pointer is kept, so the caller must keep the design alive while the view uses it.
    design = shown;
    buildPanels();
    update();
}

// ---------------------------------------------------------------- camera

ViewCamera GLApameWidget::startFraming() const
{
    ViewCamera start = cam;
    start.yPan = kStartScale;
    start.scale = kStartScale;
    return start;
}

QPointF GLApameWidget::restingPan(int w, int h) const
{
    // The horizontal pan stays as it is, and the vertical pan comes from the viewport layout for
    // this size.
    return QPointF(cam.xPan, Pressure_Viewport(w, h).yTranslation);
}

void GLApameWidget::reinitialize()
{
    buildPanels();
    // A visible view repaints at once, and a hidden one only schedules an update.
    if (isVisible())
        repaint();
    else
        update();
}

void GLApameWidget::refreshIfStale()
{
    const AnalysisSource now = Analysis_Source_Of(*design);
    const AnalysisSource& res = results->source;
    // All eight fields are compared, and a difference in either the design's or the results'
    // source rebuilds the panels.
    auto same = [](const AnalysisSource& a, const AnalysisSource& b) {
        return a.known == b.known && a.revision == b.revision && a.twist == b.twist && a.alignment == b.alignment
               && a.smooth == b.smooth && a.file == b.file && a.fileModified == b.fileModified
               && a.project == b.project;
    };
    if (!same(now, designBuilt) || !same(res, resultsBuilt))
        reinitialize();
}

// ---------------------------------------------------------------- input

bool GLApameWidget::viewKey(QKeyEvent* event)
{
    // Keys other than "+" and "-" return false, so this view leaves them unhandled.
    if (event->text() == QLatin1String("+"))
        ++sizeExp;
    else if (event->text() == QLatin1String("-"))
        --sizeExp;
    else
        return false;
    // The size factor goes into Pressure_Panel_List, so a new exponent needs the panels built
    // again, not just repainted.
    factor = Model_Factor(sizeExp);
    reinitialize();
    return true;
}

// ---------------------------------------------------------------- GL

void GLApameWidget::initializeGL()
{
    glClearColor(160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 1);
    glEnable(GL_DEPTH_TEST);
    // The panels lie a little behind their edge lines, which stay whole.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The fills are pushed back in depth, so edge lines at the same depth still pass the depth
    // test.
    glPolygonOffset(1, 1);
    // Lighting then gets unit normals whatever the length of each panel's normal.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLight0Diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, kLight0Position);
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, kLight1Diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, kLight1Position);
    // The colour follows the diffuse reflection only; chosen before the
    // tracking starts, so the ambient reflection keeps its default grey
    // instead of taking up the white current colour.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void GLApameWidget::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadCamera();
    draw();
    glFlush();
}

void GLApameWidget::draw()
{
    addQuads(results);
}

void GLApameWidget::addQuads(const ApameRes* res)
{
    // A list built from another results record is not drawn.
    if (res != listSource)
        return;
    for (const PressurePanel& p : panelList)
        paintQuad(p);
}

void GLApameWidget::paintQuad(const PressurePanel& p)
{
    glBegin(GL_POLYGON);
    // With GL_COLOR_MATERIAL enabled, this colour becomes the panel's diffuse material.
    glColor3f(p.color.redF(), p.color.greenF(), p.color.blueF());
    glNormal3f(p.normal.x(), p.normal.y(), p.normal.z());
    for (int q = 0; q < p.cornerCount; ++q)
        vertex(p.corners[q]);
    glEnd();
    // The spanwise edges: the chordwise stations along the span.
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    glColor4f(p.edge.redF(), p.edge.greenF(), p.edge.blueF(), 1);
    glBegin(GL_LINES);
    vertex(p.corners[0]);
    vertex(p.corners[1]);
    // A panel with three corners gets only its first edge, from corner 0 to corner 1.
    if (p.cornerCount == 4) {
        vertex(p.corners[2]);
        vertex(p.corners[3]);
    }
    glEnd();
    // Lighting is turned back on so the next panel's fill is shaded.
    glEnable(GL_LIGHTING);
}

void GLApameWidget::DrawArrow(QVector3D a, QVector3D b)
{
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    // Each segment becomes one GL_LINES pair in its own colour, drawn without lighting.
    for (const ColoredSegment& s : Arrow_Segments(a, b)) {
        glColor3f(s.color.redF(), s.color.greenF(), s.color.blueF());
        vertex(s.from);
        vertex(s.to);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

// ---------------------------------------------------------------- legend

LegendArea::LegendArea(QWidget* parent) : QWidget(parent)
{
    // These are the same scale values the pressure view uses, so the legend colours match the
    // panels.
    LegendColors(legendValues, kScaleSteps, kScaleLow, kScaleHigh);
}

void LegendArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawLegend(&painter);
}

QFont LegendArea::labelFont() const
{
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    f.setPixelSize(11);
    return f;
}

LegendScene LegendArea::scene() const
{
    const QFontMetricsF metrics(labelFont());
    // The layout follows the widget's current size and the label font's height and text widths.
    return Legend_Scene(legendValues, kScaleSteps, size(), metrics.height(),
                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

void LegendArea::DrawLegend(QPainter* painter)
{
    const LegendScene legend = scene();
    for (const LegendBand& b : legend.bands) {
        painter->setBrush(b.colour);
        painter->drawRect(b.rect);
    }
    painter->setFont(labelFont());
    for (const LegendLabel& l : legend.labels) {
        // A plate is drawn only when it has a valid colour, and it is one pixel wider than the
        // text box on each side.
        if (l.plate.isValid())
            painter->fillRect(l.box.adjusted(-1, 0, 1, 0), l.plate);
        painter->setPen(l.colour);
        painter->drawText(l.box, Qt::AlignLeft | Qt::AlignVCenter, l.text);
    }
}
