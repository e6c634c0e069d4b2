/*
 * Reshapes a copy of an airfoil outline and draws it. The free functions scale y by a lower-side
 * weight set between the design's lineIndex entries, raise x to powers on each side of the nose,
 * bend a flap, or rebuild a symmetric outline from Fourier terms. EditAirFoilArea holds the
 * working outline and the control values, and MorphSection turns them into the morphed outline,
 * which paintEvent draws over the working one. EditAirFoilDialog passes each control change to the
 * area, calls morph, and emits any non-empty result through to_workfoil. Transfer_WorkingFoil must
 * come first, because every control slot returns while nothing has been transferred.
 */
#include "airfoils/ui/editairfoildialog.h"

#include "core/airfoil.h"
#include "core/calcul3d.h"
#include "core/mygsllib.h"
#include "core/parastruct.h"
#include "widgets/screenroom.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// x raised to a power; a point ahead of the leading edge keeps its x.
double powerX(double x, double exponent)
{
    // Negative x is returned as it is because std::pow of a negative base with a non-integer
    // exponent gives NaN. For x in (0,1) an exponent above 1 moves the point forward: 0.5 to the
    // power 1.2 is about 0.435.
    return x > 0.0 ? std::pow(x, exponent) : x;
}

// Upper-side flap hinge: the point at or just ahead of hinge x, searched
// from the trailing edge over the upper half; -1 when there is none.
int upperHinge(int n, int start, const QPolygonF& p)
{
    // Start 25 gives a hinge at x = 0.75. The loop looks for the pair of neighbours whose x values
    // straddle it.
    const double hinge = 1.0 - start / 100.0;
    // Clamped to the polygon's last index so that p[k] stays in range even when n is larger than
    // the polygon.
    const int half = std::min<int>(n / 2, int(p.size()) - 1);
    for (int k = 1; k <= half; ++k)
        if (p[k - 1].x() >= hinge && hinge >= p[k].x())
            return k - 1;
    return -1;
}

} // namespace

QPolygonF MorphAirfoil(const ParaStruct* design, double scale, double up, double down, double lowFront,
                       double lowRear, QPolygonF p)
{
    const int n = int(p.size());
    const int nose = get_nose_index(&p);
    const int o1 = design->lineIndex[0][1];
    const int o2 = design->lineIndex[1][1];

    double w = 1.0;
    for (int i = 0; i < n; ++i) {
        if (i <= nose)
            w = 1.0;
        else if (i <= o1)
            w = lowFront;
        if (o1 < i && i < o2)
            w = lowFront + (lowRear - lowFront) * double(i - o1) / double(o2 - o1);
        if (i >= o2) {
            // With "O2" on the last point there is no rear zone left to blend.
            const int rear = n - 1 - o2;
            // Runs from lowRear at o2 back to 1.0 at the last point. With n = 100 and o2 = 79,
            // point 89 is halfway between the two.
            w = rear > 0 ? 1.0 + (lowRear - 1.0) * double(n - 1 - i) / double(rear) : 1.0;
        }
        const double x = p[i].x();
        // Points before the nose use the up exponent and the rest use down. The y value takes both
        // the side weight and the overall scale.
        p[i] = QPointF(powerX(x, i < nose ? 1.0 + up : 1.0 + down), p[i].y() * w * scale);
    }
    return p;
}

int find_B_index(int n, int start, const QPolygonF& p)
{
    const int a = upperHinge(n, start, p);
    // Mirrors the upper hinge onto the lower side by counting from the end: n = 100 and a = 20
    // give 80.
    return a < 0 ? n : n - a;
}

QPolygonF make_flaps_poly(int start, int amount, QPolygonF p)
{
    if (amount == 0)
        return p;
    const int n = int(p.size());
    // Amount 50 bends the trailing edge by 0.05 of the chord.
    const double d = amount / 1000.0;
    // With a at 0, the test i < a never holds, so the division by a below cannot meet zero.
    const int a = std::max(0, upperHinge(n, start, p));
    const int b = find_B_index(n, start, p);
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        if (i < a)
            t = double(a - i) / double(a);
        else if (i > b)
            t = double(i - b) / double(n - 1 - b);
        else
            continue;
        // t rises from 0 at the hinge to 1 at the trailing-edge points, where the shift is d
        // divided by the square root of 2, about 0.707d. Both sides move by the same y.
        p[i].ry() += d * t / std::sqrt(t * t + 1.0);
    }
    return p;
}

QPolygonF CreateSymetricAirfoil(int n, const QPolygonF& p)
{
    const int m = int(p.size());
    if (m < 2)
        return p;
    // Keeps n within the 1000 entries that X, Y and Yc hold.
    n = std::clamp(n, 0, 1000);
    const int terms = m / 2;
    std::vector<double> x(size_t(std::max(m, 2 * terms))), y(x.size());
    for (int i = 0; i < m; ++i) {
        x[size_t(i)] = p[i].x();
        y[size_t(i)] = p[i].y();
    }
    // The last point is made equal to the first, so the series sees a closed contour.
    x[size_t(m - 1)] = x[0]; // the contour is closed
    y[size_t(m - 1)] = y[0];

    std::vector<double> X(1000), Y(1000), Yc(1000);
    Fourier_Proc(terms, x.data(), X.data());
    Fourier_Cos_Proc(terms, y.data(), Yc.data());
    Fourier_Proc(terms, y.data(), Y.data());
    QPolygonF out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(QPointF(X[size_t(i)], Y[size_t(i)] - Yc[size_t(i)]));
    return out;
}

// ---------------------------------------------------------------- view

EditAirFoilArea::EditAirFoilArea(QWidget* parent) : View2D(parent)
{
    setZoomBounds(0.5, 8.0);
    design = GetDataStruct();
}

QSize EditAirFoilArea::sizeHint() const
{
    return QSize(1100, 600);
}

QSize EditAirFoilArea::minimumSizeHint() const
{
    return QSize(1021, 531);
}

void EditAirFoilArea::SetWorkingAirfoil(const QString& name, const QPolygonF& airfoil)
{
    airfoilName = name;
    working = airfoil;
}

void EditAirFoilArea::SetFactor(double factor)
{
    scaleFactor = factor;
}

void EditAirFoilArea::SetTopUpPos(int pos)
{
    // Slider values are percent: 30 becomes an exponent increase of 0.3.
    upPos = pos / 100.0;
}

void EditAirFoilArea::SetTopDownPos(int pos)
{
    downPos = pos / 100.0;
}

void EditAirFoilArea::SetFlapValues(int start, int amount)
{
    flapStart = start;
    flapAmount = amount;
}

void EditAirFoilArea::MorphSection(bool withFlap)
{
    // Each morph starts again from the working outline, so slider changes do not build on one
    // another. The flap is bent into the morphed shape.
    morphed = MorphAirfoil(design, scaleFactor, upPos, downPos, lowFront, lowRear, working);
    if (withFlap)
        morphed = make_flaps_poly(flapStart, flapAmount, morphed);
    update();
}

void EditAirFoilArea::mousePressEvent(QMouseEvent* event)
{
    // The pressed flag ignores further presses until release. The right button resets the view
    // with ViewFit's defaults.
    if (pressed)
        return;
    pressed = true;
    if (event->buttons() & Qt::RightButton)
        setView(ViewFit());
}

void EditAirFoilArea::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    update();
}


void EditAirFoilArea::paintEvent(QPaintEvent*)
{
    if (working.isEmpty())
        return;
    QPainter painter(this);
    applyView(painter);

    const QRect r = rect();
    const double w = r.right() - r.left();
    const double h = r.bottom() - r.top();
    // Laid out for the size it is drawn at.
    const double x0 = 0.1 * w;
    const double y0 = 0.6 * h;
    const double scale = 0.9 * w;
    const QRect frame(QPoint(0, 0), QPoint(int(w), int(h)));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);

    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.drawLine(QPointF(x0, y0), QPointF(w, y0));
    painter.drawLine(QPointF(x0, -y0), QPointF(x0, 2 * y0));

    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(QPointF(20, 20), airfoilName);
    painter.drawText(QPointF(300, 20), "W:" + FindThickness(working));
    painter.drawText(QPointF(300, 40), "M:" + FindThickness(morphed));

    const QPolygonF work = prepareAirfoil(working, scale, int(x0), int(y0));
    painter.setBrush(Qt::blue);
    painter.setPen(QPen(Qt::blue, 1));
    // A marker is drawn only for a lineIndex entry that lies inside the working outline.
    for (int row = 0; row < 2; ++row) {
        const int index = design->lineIndex[row][1];
        if (index >= 0 && index < work.size())
            painter.drawEllipse(work[index], 5.0, 7.0);
    }

    painter.setBrush(Qt::cyan);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolygon(work);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::red, 2));
    const QPolygonF morph = prepareAirfoil(morphed, scale, int(x0), int(y0));
    painter.drawPolygon(morph);

    if (!morphed.isEmpty()) {
        painter.setPen(QPen(Qt::black, 1));
        // A dot on every tenth point shows how the morphed points are spaced.
        for (int i = 0; i < morph.size(); i += 10)
            painter.drawEllipse(morph[i], 2.0, 2.0);
    }

    QFont font = painter.font();
    font.setBold(true);
    font.setItalic(false);
    font.setPointSize(std::max(1, int(y0 / 50)));
    painter.setFont(font);
    painter.setPen(dotted);
    // Without this return, a step of zero or less would keep the grid loops from ending.
    const double step = (w - x0) / 10.0;
    if (step <= 0.0)
        return;
    // The extra 11 px lets the 1.00 line be drawn in spite of floating-point drift in x.
    for (double x = x0; x <= w + 11; x += step) {
        // Rounding gives clean tenths: x0 + 3 steps is labelled 0.30.
        const double value = std::round((x - x0) / step) * 0.1;
        painter.drawText(QPointF(x, y0), QString("%1").arg(value, 3, 'f', 2));
        painter.drawLine(QPointF(x, 0), QPointF(x, 2 * y0));
    }
    for (double y = y0 + 2 * step; y > -2 * step; y -= step) {
        const double value = std::round((y0 - y) / step) * 0.1;
        // The 0.00 label is already drawn at the origin by the vertical grid lines.
        if (value != 0.0)
            painter.drawText(QPointF(x0 - 40, y), QString("%1").arg(value, 3, 'f', 2));
        painter.drawLine(QPointF(x0, y), QPointF(w, y));
    }
}

// ---------------------------------------------------------------- dialog

EditAirFoilDialog::EditAirFoilDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    move(0, 0);
    connect(exitButton, &QPushButton::pressed, this, &EditAirFoilDialog::just_quit);
    design = GetDataStruct();
    hasflapcheckBox->setChecked(false);
}

void EditAirFoilDialog::Transfer_WorkingFoil(const QPolygonF& airfoil)
{
    // While this is still empty, every control slot returns without acting.
    transferred = airfoil;
    morphwidget->SetWorkingAirfoil(" morphing work-airfoil ", airfoil);
    morphwidget->update();
    morphwidget->SetFlapValues(flapStart, flapAmount);
    morph();
}

void EditAirFoilDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program resets the controls. Their valueChanged slots then morph the
    // airfoil with the reset values.
    if (!event->spontaneous())
        initSliders();
}

void EditAirFoilDialog::initSliders()
{
    verticalSlider->setValue(0);
    topupSlider->setValue(0);
    topdownSlider->setValue(0);
    flapspinBox->setValue(25);
    flapSlider->setValue(0);
    flapStart = 25;
    flapAmount = 0;
}

void EditAirFoilDialog::just_quit()
{
    // The morphed airfoil went to the airfoil dialog as it was made; the
    // design takes it there, when the user assigns it and confirms.
    hide();
}

void EditAirFoilDialog::morph()
{
    morphwidget->MorphSection(hasflapcheckBox->isChecked());
    // An empty result is never handed on to the airfoil dialog.
    if (!morphwidget->morphedAirfoil().isEmpty())
        emit to_workfoil(morphwidget->morphedAirfoil());
}

void EditAirFoilDialog::on_verticalSlider_valueChanged(int value)
{
    if (transferred.isEmpty())
        return;
    FactorLabel->setText(QString("%1").arg(value));
    // Slider 20 gives a factor of 1.2, and -20 gives 0.8.
    morphwidget->SetFactor(value / 100.0 + 1.0);
    morph();
}

void EditAirFoilDialog::on_topupSlider_valueChanged(int value)
{
    if (transferred.isEmpty())
        return;
    morphwidget->SetTopUpPos(value);
    topupLabel->setText(QString("%1").arg(value));
    morph();
}

void EditAirFoilDialog::on_topdownSlider_valueChanged(int value)
{
    if (transferred.isEmpty())
        return;
    morphwidget->SetTopDownPos(value);
    topdownLabel->setText(QString("%1").arg(value));
    morph();
}

void EditAirFoilDialog::on_flapSlider_valueChanged(int value)
{
    if (transferred.isEmpty())
        return;
    // Kept so that a later change of the hinge position reuses the same amount.
    flapAmount = value;
    morphwidget->SetFlapValues(flapStart, value);
    morph();
    flapsliderLabel->setText(QString("%1").arg(value));
}

void EditAirFoilDialog::on_flapspinBox_valueChanged(int value)
{
    if (transferred.isEmpty())
        return;
    flapStart = value;
    morphwidget->SetFlapValues(value, flapAmount);
    morph();
}

void EditAirFoilDialog::on_hasflapcheckBox_clicked(bool)
{
    // The flap is added (or taken off) with the next change of a control.
}

void EditAirFoilDialog::on_symetricButton_pressed()
{
    if (transferred.isEmpty())
        return;
    // Built from the transferred airfoil, not from the current working one, and resampled to 1000
    // points. It keeps the area's name and becomes the base for all later morphs.
    morphwidget->SetWorkingAirfoil(morphwidget->name(),
                                   FourierInterpolationAirfoil(CreateSymetricAirfoil(1000, transferred)));
    morph();
}
