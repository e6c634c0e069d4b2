#pragma once

// The 3-D tab of the design dialog: both halves of the inflated canopy as
// GLU NURBS surfaces, the first half textured with the colour design, and
// the line groups and risers of the bridle; until a colour design was saved
// as its texture image the view says how to make one. Fixed-function OpenGL in a
// compatibility context; everything drawn is built without GL
// (graphics/nurbspreview.h). The colour design comes as the image file the
// colouring writes into the project's output directory; every show rebuilds
// the surface from the design and loads that image as the texture. The
// camera is CameraView's (widgets/cameraview.h); here the keys "+" and "-"
// zoom too, and the arrow keys (or 8 and 2) move the scene.

#include <QColor>
#include <QList>

#include <memory>

#include "core/designedit.h"
#include "graphics/nurbspreview.h"
#include "widgets/cameraview.h"

class ParaStruct;
struct GLUnurbs;

class NurbsWidget : public CameraView
{
    Q_OBJECT

public:
    explicit NurbsWidget(QWidget* parent = nullptr);
    ~NurbsWidget() override;

    // The view's state, for the dialog and the tests.
    bool textureReady() const { return surfaceReady; }
    const NurbsSurface& surface() const { return *net; }
    const QList<PreviewLine>& bridleLines() const { return lines; }
    const QList<PreviewLine>& riserLines() const { return risers; }
    // How often the texture image was painted and written, and whether the
    // last try wrote it.
    int imageBuilds() const { return builds; }
    bool imageWritten() const { return lastImageWritten; }
    // The reason the last image was not written, and whether the last build
    // told the user of it (a failure is told once while it repeats).
    const QString& imageProblem() const { return lastImageProblem; }
    bool imageProblemTold() const { return lastProblemTold; }

    // What the view says while it has no texture to show.
    static QString emptyHint();

signals:
    void to_create_design_image();

public slots:
    void reinitialize();
    void Create_DesignImage();

protected:
    bool viewKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void Set_Inflated_Surface_Points();
    // The texture image loaded into the current context, with the wait
    // cursor over it.
    void loadTexture();
    bool load_DesignImage();
    bool BuildTextureRAW(const QImage& image);
    void set_TextureParameters(bool repeat);
    void Render_Surface();
    void draw_Lines(const QList<PreviewLine>& list);
    void Paint_Raiser();
    void draw_Bridle();
    void takeBridle();

    const ParaStruct* design;
    std::unique_ptr<NurbsSurface> net;
    GLUnurbs* renderer = nullptr;
    unsigned int textureId = 0;
    bool surfaceReady = false;
    const double modelScale = nurbs::kModelScale;
    QColor backgroundColour = Qt::lightGray;
    QList<PreviewLine> lines;   // the bridle of the design at the last GL set-up
    QList<PreviewLine> risers;
    int builds = 0;
    bool lastImageWritten = false;
    QString lastImageProblem; // the failure of the last image write, told once
    // A change of the design while the preview is shown: its surface and
    // lines are taken again and drawn.
    DesignChangeWatch designWatch;
    bool lastProblemTold = false;
};
