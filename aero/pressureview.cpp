/*
 * Turns solver results into drawable data for the pressure view, without touching GL. LegendColors
 * fills a value table, indexColorOfValue finds each value's nearest entry in it, and the index
 * picks a colour through the three channel functions, so panels and legend share one scale.
 * Pressure_Panel_List filters, scales and colours the result panels for one case. Legend_Scene
 * lays out the bands and labels that can be read on them. The pressureview namespace holds the
 * view's size factor, viewport and start camera.
 */
#include "aero/pressureview.h"

#include "core/chartlabels.h"
#include "core/contrast.h"

#include "aero/apameres.h"

#include <algorithm>
#include <cmath>

namespace pressureview {

double Model_Factor(int sizeExponent)
{
    // With the start exponent 7 this gives 0.0005 x 2^8 = 0.128.
    return 0.0005 * std::pow(2.0, sizeExponent + 1);
}

Viewport Pressure_Viewport(int w, int h)
{
    // For an 800 x 600 view: side 1800, rect (-500, -800, 1800, 1800) and yTranslation 1800 x 0.15
    // / 600 = 0.45; a zero height gives a zero translation instead of a division by zero.
    const int side = 3 * std::min(w, h);
    Viewport v;
    v.rect = QRect((w - side) / 2, 2 * (h - side) / 3, side, side);
    v.yTranslation = h > 0 ? side * 0.15 / h : 0.0;
    return v;
}

void Start_Turns(ViewCamera* camera)
{
    // The tilt is added to whatever x rotation the preset leaves, so the preset has to run first.
    Camera_Preset(camera, 0);
    camera->setXRotation(camera->xRot + kStartTilt);
}

} // namespace pressureview

using namespace pressureview;

void LegendColors(double* table, int n, double lo, double hi)
{
    // With n = 30, lo = -1.5 and hi = 1.0 the step is 2.5 / 29; a single entry takes lo, so n = 1
    // never divides by zero.
    for (int k = 0; k < n; ++k)
        table[k] = n > 1 ? lo + k * (hi - lo) / (n - 1) : lo;
}

int indexColorOfValue(int n, double v, const double* table)
{
    if (n < 1)
        return kTopIndex;
    double best = 1000000.0;
    int found = -1;
    // The strict < keeps the first of equally near entries; entry k maps to index 30 - k, so the
    // highest entry, k = 29, gives 1 and the lowest gives 30.
    for (int k = 0; k < n; ++k) {
        const double d = std::fabs(table[k] - v);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    return found < 0 ? kTopIndex : kTopIndex - found;
}

// Index 0 gives (255, 0, 0), 15 gives (63, 255, 63) with green capped from 300, and 30 gives (0,
// 0, 255).
int Index_iRed(int, int i)
{
    const double t = double(i) / kTopIndex;
    return int(255 * (1 - t) * (1 - t));
}

int Index_iGreen(int, int i)
{
    const double t = double(i) / kTopIndex;
    return std::min(int(600 * 2 * t * (1 - t)), 255);
}

int Index_iBlue(int, int i)
{
    const double t = double(i) / kTopIndex;
    return int(255 * t * t);
}

QColor Index_Color(int i)
{
    return QColor(Index_iRed(kScaleSteps, i), Index_iGreen(kScaleSteps, i), Index_iBlue(kScaleSteps, i));
}

int calcX(QPointF a, QPointF b, QPointF c, double t)
{
    // At t = 0.5 this is 0.25 a.x + 0.5 b.x + 0.25 c.x; the int cast truncates toward zero.
    return int((1 - t) * (1 - t) * a.x() + 2 * t * (1 - t) * b.x() + t * t * c.x());
}

LegendScene Legend_Scene(const double* values, int n, QSize size, double textHeight,
                         const std::function<double(const QString&)>& textWidth, double margin)
{
    LegendScene scene;
    if (n < 2 || !values || size.isEmpty())
        return scene;
    // Integer division: a 600-pixel-high legend with 30 steps gives 20-pixel bands, and up to n -
    // 1 pixels at the bottom stay uncovered.
    const int band = size.height() / n;
    if (band < 1)
        return scene;
    for (int k = 0; k < n; ++k)
        scene.bands.append({QRect(0, k * band, size.width(), band), Index_Color(Legend_Band_Index(k))});
    // Band k (from the top) carries value values[n - 1 - k]; a value lies
    // on the scale between the centres of the first and the last band.
    const double lo = values[0], hi = values[n - 1];
    if (!(hi > lo))
        return scene;
    // Label centres run from the middle of the top band to the middle of the bottom one: with
    // 20-pixel bands, hi lies at y 10 and lo at y 590.
    const double top = 0.5 * band, bottom = (n - 0.5) * band;
    const double gap = 0.3 * textHeight;
    // The measuring function handed to Axis_Ticks returns the text height for every label,
    // whatever its text.
    const AxisTicks ticks = Axis_Ticks(lo, hi, bottom - top, gap, [textHeight](const QString&) { return textHeight; });
    for (int i = 0; i < ticks.values.size(); ++i) {
        const double y = top + (hi - ticks.values[i]) / (hi - lo) * (bottom - top);
        const QString& text = ticks.texts[i];
        // Without a measuring function a label is estimated at 0.6 text heights per character.
        const double w = textWidth ? textWidth(text) : textHeight * text.size() * 0.6;
        QRectF box(margin, y - 0.5 * textHeight, w, textHeight);
        // Whole inside the legend: the end labels are moved in.
        if (box.top() < 0)
            box.moveTop(0);
        if (box.bottom() > n * band)
            box.moveBottom(n * band);
        // Black or white, whichever reads better on every band the label
        // covers; a label across bands that neither reads on gets a plate.
        double best = 0;
        QColor colour(Qt::black);
        for (const QColor& candidate : {QColor(Qt::black), QColor(Qt::white)}) {
            // A label over no band keeps the starting 21; ties keep black, since only a strictly
            // better candidate replaces it.
            double worst = 21;
            for (const LegendBand& b : std::as_const(scene.bands))
                if (QRectF(b.rect).intersects(box))
                    worst = std::min(worst, Contrast_Ratio(candidate, b.colour));
            if (worst > best) {
                best = worst;
                colour = candidate;
            }
        }
        QColor plate;
        // Below 4.5 even the better colour reads poorly on some band under the label, so it gets a
        // plate of the opposite colour.
        if (best < 4.5)
            plate = colour == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
        scene.labels.append({box, text, colour, plate});
    }
    return scene;
}

bool thisPanel(int n, int id, int strip)
{
    // Ids fall in runs of n + 1: with n = 9, strip 2 is ids 20..29, and id 20, a multiple of 10,
    // is left out, leaving 21..29.
    if (n < 1 || id % (n + 1) == 0)
        return false;
    return id / (n + 1) == strip;
}

void ListMaxVal(int k, const QList<ArrDouble>& list, double* out)
{
    // These values stay when the list has fewer than three entries or k is out of range, so out[0]
    // > out[1] shows that no value was read.
    out[0] = 1e12;
    out[1] = -1e12;
    if (k < 0 || k >= kResultCases)
        return;
    for (int e = 1; e + 1 < list.size(); ++e) {
        out[0] = std::min(out[0], list.at(e).values[k]);
        out[1] = std::max(out[1], list.at(e).values[k]);
    }
}

double Y_Val(double v, const double* range)
{
    const double width = range[1] - range[0];
    if (std::trunc(width) == 0)
        return 0.0;
    // For the range (-1.5, 1.0) and v = 0 this gives 1.5 / 2.5 = 0.6.
    return (v - range[0]) / width;
}

QList<ColoredSegment> Arrow_Segments(QVector3D a, QVector3D b)
{
    // a / 4 + 3b / 4 lies a quarter of the way from b back toward a, so the red head is a quarter
    // of the shaft's length.
    return {{a, b, QColor(255, 255, 0)}, {b, a / 4 + 3 * b / 4, QColor(255, 0, 0)}};
}

int Legend_Band_Index(int band)
{
    // Band k carries the label of scale entry 29 - k, whose colour index is
    // 30 - (29 - k).
    return band + 1;
}

namespace {

// The strip whose panels Pressure_Panel_List paints as the green marker.
constexpr int kMarkerStrip = 2;

bool nodeKnown(const ApameRes& res, int node)
{
    // Node numbers in the results start at 1, matching the nodes.at(node - 1) lookup in
    // Pressure_Panel_List.
    return node >= 1 && node <= res.nodes.size();
}

} // namespace

QList<PressurePanel> Pressure_Panel_List(const ApameRes& res, int caseIndex, int J, double modelFactor,
                                         const double* table)
{
    QList<PressurePanel> list;
    if (res.panels.size() < 5)
        return list;
    // A case index out of range is clamped to the nearest case rather than rejected.
    const int c = std::clamp(caseIndex, 0, kResultCases - 1);
    const float f = float(modelFactor);
    for (const PanelInfo& p : res.panels) {
        // Type 1 panels have four corners and type 2 three; every other type is skipped.
        if (p.type != 1 && p.type != 2)
            continue;
        PressurePanel out;
        out.id = p.id;
        out.cornerCount = p.type == 1 ? 4 : 3;
        // A panel whose numbers the results do not hold (after a partial
        // read) is not drawn rather than read out of bounds.
        if (p.id < 1 || p.id > res.normals.size())
            continue;
        bool known = true;
        for (int q = 0; q < out.cornerCount; ++q)
            known = known && nodeKnown(res, p.nodes[q]);
        if (!known)
            continue;
        for (int q = 0; q < out.cornerCount; ++q) {
            const QVector3D& n = res.nodes.at(p.nodes[q] - 1);
            // Corners are scaled by the model factor and z is negated, so the drawing frame is the
            // solver frame mirrored in z.
            out.corners[q] = QVector3D(n.x() * f, n.y() * f, -n.z() * f);
        }
        // The normal follows the corners back into the design frame.
        const QVector3D& n = res.normals.at(p.id - 1);
        out.normal = QVector3D(n.x(), n.y(), -n.z());

        // The marker test comes before the pressure lookup, so strip panels stay green even where
        // a value exists; a panel with no cp entry is drawn grey, with colorIndex left at -1.
        if (thisPanel(J, p.id, kMarkerStrip)) {
            out.color = QColor(0, 255, 0);
        } else if (p.id <= res.cp.size()) {
            // Each panel shows its own pressure.
            out.colorIndex = indexColorOfValue(kScaleSteps, res.cp.at(p.id - 1).values[c], table);
            out.color = Index_Color(out.colorIndex);
        } else {
            out.color = QColor(128, 128, 128);
        }
        out.edge = out.color.darker(140);
        list.append(out);
    }
    return list;
}
