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
    // canopy is built for it now (when on the screen; else at its show).
    void setDesign(const ParaStruct* shown);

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
    void setLineSelection(int selection);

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
    // The canopy quads for the design and the model factor, and the lines of
    // the selected group from the bridle last taken: built where one of them
    // changes, so that a paint only draws them.
    void rebuildLists();
    void rebuildLines();
    // A change of the design: the canopy built again if it is not the one
    // drawn; a hidden window catches up at its show.
    void followDesign();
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
    // Every change of the design rebuilds the canopy and asks for a paint.
    DesignChangeWatch designWatch;
};
