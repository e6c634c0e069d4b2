#pragma once

// The billow-compensation editor: one schematic strip of the airfoil (point
// index 0 at the right, 999 at the left) with five markers that bound the
// skin-tension zones (1, 2, 4, 5) and set the nose billow line (3), the skin
// tension curves, an exaggerated picture of the inflated rib, and in a window
// of its own the relative cloth extension of both sides against theory. The
// strip is drawn in the editor's own pixels; its wheel scales the tension
// curves, by the factor a notch zooms the other views. The editor's pixels
// never reach the design: a marker is the airfoil point it marks.

#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <memory>

#include "shape/billow.h"
#include "widgets/view2d.h"

class EditSession;
class ParaStruct;
class QPainter;
namespace Ui {
class skintdialog;
}

// The closed triangle (left top, right top, middle of the bottom edge, left top).
QPolygonF rect_to_triangle(QRectF r);

class SkintEdit : public View2D
{
    Q_OBJECT

public:
    explicit SkintEdit(QWidget* parent = nullptr);

    // Lays the strip out for the editor's present size.
    void initSkintEdit();
    int find_j_pos(double x) const { return strip.index(x); }
    double pos(double index) const { return strip.x(index); }
    // Where marker i stands in the editor: at its airfoil point on the strip
    // as laid out now. The design holds the point; the pixels are the editor's.
    QPointF markerPosition(int i) const;
    // Moves marker i to the point under x (kept inside its range); a marker
    // that changes its point is an edit of the wing.
    void MoveButton(int i, double x);
    void select_button();
    void BillowInfo();
    // Recomputes the nose billow tables and stores the design's billow line
    // from the markers and the skin tension: after every edit of either, so
    // that showing or painting the editor leaves the design as it was.
    void Billow_Compensation();

    int currentRib = 1;
    int selectedMarker = 0;
    double wheelScale = 7.0;
    bool rightButtonDown = false;
    QPoint mousePos;

    // Layout of the last paint or show: where the marker strip lies, which
    // the labels above the markers and the rib picture keep to.
    double stripCentre() const { return strip.centre; }
    double stripHalfHeight() const { return strip.halfHeight; }

    // Where the picture of the inflated rib is drawn: between the controls
    // and the marker strip's labels.
    QRectF pictureBand() const;
    // The picture as drawn, and whether its inflated outline folds over itself.
    InflatedRibPicture ribPicture() const;
    bool ribFolds() const { return folds; }
    // The tension curves as drawn: the theoretical half oversize above the
    // strip, the skin tension above it and mirrored below it.
    QList<QPolygonF> tensionCurves() const;

    // The nose billow tables of the last computation.
    const NoseBillow& noseBillow() const { return billow; }

public slots:
    // The rib the editor shows (the dialog's rib box; 1 at the least).
    void set_curr_rib(int rib);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    std::optional<ViewFit> fittedView() override { return std::nullopt; }
    void wheelTurned(int angleDeltaY, QPointF at) override;

private:
    // The values the editor draws, taken from the design after every change
    // of it and of the rib shown; the design is only read.
    void takeDesign();
    void takeCurves();
    void moveMarkerTo(int i, int index);
    void PaintShema(QPainter* painter);
    void Paint_PatternTension(QPainter* painter);
    void PaintInfoVertical(QPainter* painter, double x, int marker, bool withText);
    void Paint_SkinTenPoints(QPainter* painter);
    void paint_button(QPainter* painter, QPointF p, int i);
    void paint_billow_line(QPainter* painter);
    void Airfoil_Inflation(QPainter* painter);

    ParaStruct* design;
    SkinStrip strip;
    double cw = 0;
    NoseBillow billow;
    InflatedRib rib;
    bool folds = false;
    // Per airfoil point of the rib shown, in plan units: the theoretical half
    // oversize and the skin tension, each 2.5 times as the rib picture.
    QList<double> halfOversize;
    QList<double> tension;
};

class ViewCross : public QDialog
{
    Q_OBJECT

public:
    explicit ViewCross(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(1024, 768); }
    QSize minimumSizeHint() const override { return QSize(400, 400); }

    void initViewCross();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PaintCoordSystem(QPainter* painter);
    void PolyribGraph(QPainter* painter);

    const ParaStruct* design;
    double X0 = 0, Y0 = 0, w1 = 0, H = 0;
    int gx = 0, gy = 0;
    double v = 1.55;
};

class SkintDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SkintDialog(QWidget* parent = nullptr);
    ~SkintDialog() override;

    void initSkintDialog();
    void Create_ViewCross();

    SkintEdit* editor() const;
    ViewCross* extensionWindow() const { return viewCross; }

    // Cancel, Escape and the window's close button: the edit is dropped
    // (the edit session) and the extension window closes with the dialog.
    void reject() override;

signals:
    // The rib chosen in the rib box.
    void to_skinedit(int rib);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_billowcompBox_clicked(bool checked);
    void on_ribspinBox_valueChanged(int v);
    void on_crossviewcheckBox_clicked();
    void on_reduct_slider_up_Box_sliderMoved(int v);
    void on_reduct_slider_dw_Box_sliderMoved(int v);
    void on_acceptButton_pressed();
    void on_cancelButton_pressed();

private:
    std::unique_ptr<Ui::skintdialog> ui;
    ParaStruct* design;
    EditSession* session = nullptr;
    ViewCross* viewCross = nullptr;
};
