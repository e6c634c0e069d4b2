#pragma once

// splinora: the editing area of the B-spline airfoil and the placement of its
// scale figures.

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector2D>

#include <functional>

#include "apps/splinora/parastruct.h"
#include "core/filesave.h"
#include "widgets/view2d.h"

class QPainter;

namespace splinora {

// The figures of the chart's two scales, in drawing coordinates: the chord
// in tenths from `origin` (where the chord line meets the thickness axis)
// over `chord` pixels, in a row below the chord's ticks (`tickLength` deep)
// and below every point of the airfoils drawn on it; the thickness in
// tenths of the chord, +-0.1 to +-0.4, left of the thickness axis, each
// centred on its grid line. The origin is written once, by the chord.
struct ScaleLabel {
    QRectF box;
    QString text;
};
QList<ScaleLabel> Scale_Labels(QPointF origin, double chord, double tickLength, const QList<QPolygonF>& foils,
                               const std::function<double(const QString&)>& textWidth, double lineHeight);

// The drawing and editing area of the spline. The spline lives in the
// record in chords (parastruct.h); the area lays the chord out for its size
// (drawing coordinates: pixels of the area, y down) and maps the control
// points onto it to draw them and from it to edit them. Every edit ends
// with the spline settled on the chord and its curve taken (Settle_Spline);
// painting only draws, so what a save writes does not depend on whether or
// at what size the area was drawn. The area's fit is one to one, and the
// one 2-D view (widgets/view2d.h) zooms the drawing by the wheel about the
// pointer, between half and four times, and pans it by the middle button;
// a double click shows it one to one again.
class EditSpline : public View2D
{
    Q_OBJECT
public:
    explicit EditSpline(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    // Empties the spline and resets selection and the view.
    void Init_widget();
    // The area is drawn anew for its size; the spline and the view stay
    // (the frame follows the size by itself: Frame).
    void Update_geometry();
    // Clears selection and the press state; the drawing one to one again.
    void Reset_view();

    int SelectPoint();
    void MovePoint(int dx, int dy);
    void Append_New_Point(QPoint P);
    void New_Point_Insert(QPoint P);
    void Remove_Point();
    void Toggle_Conic_Control();
    void ScaleFoil(double fac);
    void RotateSpline(double fi);
    void Generate_symetric_spline();
    // Writes the spline's curve as an airfoil table, whole or not at all
    // (Save_File); the result says why it failed.
    FileSaveResult Save_airfoil_table(const QString& filename);

    // Settles the spline on the chord and takes its curve: the end of
    // every edit.
    void Normalize_Spline_Poly();
    // Drawing coordinates to airfoil coordinates (unit chord, y up).
    QPolygonF normalize_FromScreen(const QPolygonF& poly) const;
    // A control point (in chords, y down) on the drawing, and back; the
    // way back is the origin while the area has no chord.
    QPointF Drawing_Point(QPointF cp) const;
    QPointF Spline_Point(QPointF drawing) const;

    // The band along the top of the area that the fields over it and the
    // four lines of figures take: the chart is drawn below it only, and
    // its chord line runs through the middle of what is left.
    int Band_Bottom() const;
    QRect Chart_Area() const;
    // The lines of figures for the record as it is: the background
    // airfoil's thickness, then its top and bottom, then the spline's (a
    // line is empty while its airfoil is); and where they stand, under the
    // fields, one a line, each within the area's width (a file name too
    // long for it is shortened in its middle).
    QStringList Info_Lines() const;
    QList<QRectF> Info_Line_Boxes() const;
    // The scales' figures for the frame and the airfoils, and the airfoils
    // they keep off (background and spline, in drawing coordinates).
    QList<ScaleLabel> Scale_Label_Boxes() const;
    QList<QPolygonF> Drawn_Foils() const;

    QPointF myAnchor() const;
    QSize SizeHint() const;
    void Translate_Spline(QPointF delta);

    // Drawing (painting the area).
    void Coor_System(QPainter* painter) const;
    void Paint_BackgroundPoly(QPainter* painter) const;
    void Paint_Spline(QPainter* painter) const;
    void Paint_thickness(QPolygonF* poly, QPointF pnt, QString S, QPainter* painter) const;
    void ShowKnotString(QPainter* painter) const;

    // The drawing frame for the area's size and the fields over it, as
    // paint and the mouse both take it: the area's rectangle, its width and
    // height (one less than its size), the chord's start xc and length L_T,
    // the band under the fields and the chord line yc in the middle of
    // what is left, the chord's ends Orig and TE.
    struct ChartFrame {
        QRect rect;
        int wr = 0;
        int H = 0;
        int xc = 0;
        int L_T = 0;
        int band = 0;
        int yc = 0;
        QPointF Orig;
        QPointF TE;
    };
    ChartFrame Frame() const;

    ParaStruct* p;
    int fontheight = 10;
    QPoint lastPos;
    QPointF lastPosF;
    QPointF curPnt;
    QPointF LE;
    double f_div = 0.0;
    int pnt_selected = -1;
    bool mousepressed = false;
    double top_p = 0.0;
    double bot_p = 0.0;
    QString knot_string;

public slots:
    void repaint_opened_spline();
    void Action_From_Menu(QPoint P, int m);
    void ShowContextMenu(const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    // The spline was edited: settled, and the area drawn anew.
    void Spline_Edited();
    QStringList Thickness_Lines(const QPolygonF& poly, const QString& label, const QString& name) const;
    bool contextMenuConnected = false;
};

// One control point with its leg of the control polygon (control points in
// drawing coordinates).
void Paint_Spline_Aux(QPainter* painter, int num_pnt, int k, QPointF* CP, int pnt_selected);

// Smallest distance from P to the points of poly (1e18 for none).
double Dist_Spline_Pnt(const QPolygonF& poly, QVector2D P);

} // namespace splinora
