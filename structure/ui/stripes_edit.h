#pragma once

// The plan view of the straps manager: the half wing with a button at every
// line row's attachment point on every rib. A click on a button switches
// the strap that runs from that rib to the next along the row; set straps
// show as dark red bands between the buttons of rows A..G. The half wing
// opens whole in the view, below the line of the current row and rib; the
// right button shows it whole again (widgets/view2d.h).

#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>

#include "core/parastruct.h"
#include "widgets/view2d.h"

class StripesEdit : public View2D
{
    Q_OBJECT

public:
    static constexpr int kButtons = kLineRows * kRibSlots;   // id = row x 65 + rib

    explicit StripesEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(1024, 768); }
    QSize minimumSizeHint() const override { return QSize(512, 384); }

    void init_LineRibs();
    void Generate_All_LineRib_Buttons();
    // Switches the strap of the button under the press (widget pixels) and
    // gives its id; -1 when no button is hit.
    int Select_button_id(QPointF pressed);
    void ToggleLineStrip(int row);
    void ClearAllLineStrips();

    // The strap bands the view draws (from button to next button).
    QList<QLineF> Strap_Lines() const;

    // State the dialog and the tests look at.
    int selection() const { return selectedButton; }
    int currentLine() const { return currentRow; }
    int currentRibIndex() const { return currentRib; }
    bool buttonExists(int id) const { return exists[id]; }
    QPointF buttonPosition(int id) const { return buttonPos[id]; }
    bool lastToggleState() const { return rowToggleState; }
    // The button last clicked and its strap, in words over the plan; empty
    // while none is.
    QString selectionText() const;
    // The half wing with its buttons, rib numbers and row letters, in plan
    // units: what a fit shows whole.
    QRectF drawingExtent() const;
    // The part of the view the drawing is fitted into: below the line of
    // the current row and rib.
    QRectF fitArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    QFont labelFont() const;
    QPolygonF Row_Line(int row) const;
    QPolygonF Reference_Line(int index) const;

    ParaStruct* design;
    QPointF buttonPos[kButtons];
    bool exists[kButtons]{};
    int selectedButton = -1;
    int currentRow = -1;
    int currentRib = -1;
    bool pressed = false;
    int firstRib = 0;
    int lastRib = 0;
    QPointF planPoints[8];
    QPolygonF frontCurve;
    QPolygonF rearCurve;
    bool rowToggleState = false;
    double textDx = 0.0;
    double textDy = 0.0;
};
