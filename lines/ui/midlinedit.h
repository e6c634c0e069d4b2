#pragma once

// The view of the default line positions editor: the centre airfoil drawn
// in the airfoil frame (core/airfoilframe.h), the one the design stores its
// row markers in, with the nine line-row markers on its lower surface, the
// table of the rows' chord positions, the opening's incidence, the
// metacentre, the hang height and the fan of lines to the pilot.
// Dragging a marker moves it from vertex to vertex along the lower surface;
// unless any order is allowed the rows keep O1 < O2 < A < ... < G. Releasing
// a moved marker derives that row's attachment index on every rib again.

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QPolygonF>
#include "core/parastruct.h"
#include "widgets/view2d.h"

class QPainter;

class MidLinEdit : public View2D
{
    Q_OBJECT

public:
    explicit MidLinEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(1024, 768); }
    QSize minimumSizeHint() const override { return QSize(1024, 768); }

    void Set_LineSequence(bool anyOrder);
    void init_Airfoil_Poly();
    // The markers shown on the airfoil vertices nearest to the design's;
    // the design is not written.
    void RepairLinePoints();
    // The row whose marker the pointer (widget pixels) is on; -1 for none.
    int SelectPoint(QPoint pointer) const;
    void move_points(double dx, double dy);
    // The markers shown become the design's, with the rows' centre indexes
    // and percents derived from them.
    void Update_Row_Indexes();
    // The table and the foil shown whole again.
    void Restore_View() { fitView(); }
    // The table and the centre airfoil in drawing units: what a fit shows
    // whole (at its start, after a resize it follows, the right button).
    QRectF contentExtent() const;

    // State the dialog and the tests look at.
    bool anyOrder() const { return anySequence; }
    int selectedRow() const { return selected; }
    QPointF rowPoint(int row) const { return rowPoints[row]; }
    const QPolygonF& foilDrawing() const { return foil; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    void paint_widget_frame(QPainter& painter) const;
    void paintMidFoil(QPainter& painter) const;
    void Paint_ABCD_Lines(QPainter& painter) const;

    ParaStruct* design;
    QPointF rowPoints[kLineRows];
    int rowIndexCopy[kLineRows]{};
    QPoint lastPos;
    bool dragging = false;
    bool moved[kLineRows]{};
    int selected = -1;
    QPolygonF foil;
    bool anySequence = false;
};

// The table of the rows' positions, the chord, metacentre and hang-height
// lines, the opening's incidence and the lines from rows A..F to the
// hanging point, on a painter already set to drawing units.
void pp_Line_Positions(const ParaStruct* design, QPainter* painter);
