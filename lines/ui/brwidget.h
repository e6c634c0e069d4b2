#pragma once

// The " 3D" window of the bridle manager: one half of the canopy as a lit
// surface with its air intakes open, and in it the lines of the group the
// manager has selected, to be turned, zoomed and panned while the bridle is
// edited. Fixed-function OpenGL in a compatibility context; what is drawn is
// built by the list builders of lines/bridlelists.h. The camera is
// CameraView's (widgets/cameraview.h); here the keys "+" and "-" make the
// model larger or smaller.

#include <QColor>
#include <QList>

#include <memory>

#include "core/bridledata.h"
#include "core/designedit.h"
#include "lines/bridlelists.h"
#include "widgets/cameraview.h"

class ParaStruct;

class BrWidget : public CameraView
{
    Q_OBJECT

public:
    explicit BrWidget(QWidget* parent = nullptr);
    ~BrWidget() override;
    // The design drawn: the bridle manager's draft while it is open. The
    // canopy is built again at the next paint.
    void setDesign(const ParaStruct* shown)
    {
        design = shown;
        built = false;
        update();
    }

    // What is drawn (for the manager and the tests).
    double modelFactor() const { return factor; }
    QColor canopy() const { return canopyColor; }
    QColor background() const { return backgroundColor; }
    const QList<BridleSegment>& segments() const { return lineList; }
    const QList<CanopyQuad>& canopyQuads() const { return quadList; }
    // Colour of the lines of the current group.
    static QColor lineColor() { return QColor::fromRgbF(1.0f, 0.7f, 0.4f); }
    // The group the bridle manager has selected (its lineSelection: 2..5
    // L1..L4, 7 the brakes, anything else none).
    void setLineSelection(int selection) { lineSelection = selection; }

signals:
    void ReInitialize();

public slots:
    void reinitialize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewKey(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void takeColors();
    void rebuildLists();
    void setupGL();

    const ParaStruct* design;
    int lineSelection = 0;
    std::unique_ptr<BridleData> copy;
    QColor canopyColor;
    QColor backgroundColor{170, 170, 255};
    double factor = bridle3d::kModelFactor;
    int zoomSteps = 0;

    QList<BridleSegment> lineList;
    QList<CanopyQuad> quadList;
    unsigned long long builtRevision = 0;
    double builtFactor = 0.0;
    bool built = false;
    // Every change of the design asks for a paint, which rebuilds the canopy.
    DesignChangeWatch designWatch;
};
