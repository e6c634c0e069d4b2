#pragma once

// The actual view of one generated diagonal rib, flat as it is cut: its
// seven trapezes between the bottom and the top edge points, its cross-port
// holes, its cutting outline, its edge and control points and the widths of
// its four bottom tabs in millimetres, each written beside its tab where no
// line of the drawing runs. The diagonal is a completed copy;
// the design's list keeps its records as the generation made them. It opens
// fitted into the pane (widgets/view2d.h).

#include <QPoint>
#include <QPointF>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include "core/structuredata.h"
#include "widgets/view2d.h"

class ParaStruct;

class DiaCrossPort : public View2D
{
    Q_OBJECT

public:
    explicit DiaCrossPort(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(1024, 768); }
    QSize minimumSizeHint() const override { return QSize(400, 200); }

    // Shows generated diagonal id, or the last one for a larger id; nothing
    // changes for a negative id or an empty list.
    void set_current_diagonal(int id);
    // The first diagonal is the one shown from the next show on.
    void resetCurrentDiagonal() { diagCurrent = 0; }
    // The index of the diagonal shown in the design's list.
    int currentDiagonal() const { return diagCurrent; }

    const DiagonalData& shownDiagonal() const { return shown; }
    bool hasDiagonal() const { return showing; }
    // The widths of the four bottom tabs in mm, as labelled.
    QStringList tabWidthLabels() const;
    // Where they are written, in widget pixels for the present view: each
    // outside its tab (or, where that is taken, inside it), off every line
    // and point of the drawing; null where none of the places is free.
    QList<QRectF> tabWidthBoxes() const;
    // The lines of the drawing as shown now, in widget pixels: the cutting
    // outline, the trapezes and the holes; and the rings of the points:
    // bottom edge point k at 2k, top edge point k at 2k + 1, then the
    // control points.
    QList<QPolygonF> shownLines() const;
    QList<QRectF> shownPoints() const;
    // The shown diagonal with its marks and labels, in drawing units: what
    // a fit shows whole.
    QRectF drawingExtent() const;

public slots:
    void Recreate_diagonals();
    void Refresh_DiaCrossPort();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    void rebuild();
    QFont labelFont() const;

    ParaStruct* design;
    int diagCurrent = 0;
    DiagonalData shown;
    bool showing = false;
};
