#include "apps/aerolyx/ui/cpview.h"

#include "apps/aerolyx/calc/flow.h"
#include "core/chartlabels.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPaintEvent>
#include <QPair>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <utility>

namespace aerolyx {

namespace {
constexpr int kChordDivisions = 15;
constexpr int kCpDivisions = 5;
constexpr int kFirstUpper = 15;
constexpr int kLastUpper = 64;
constexpr int kFirstLower = 65;
constexpr int kLastLower = 112;
// The pens of the airfoil and of the difference, which a cosmetic pen does
// not draw.
constexpr double kOutlineWidth = 2;
constexpr double kDifferenceWidth = 1;
// The side of the cells, in pixels, in which the view is drawn again where
// an analysis changes: a few times the width of a pen and its air, so that
// a curve touches a band of one or two cells along its length, and the
// region drawn again is a few dozen rectangles.
constexpr int kCell = 32;

QFont Bold_Font(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}

const char* const kTitle = "Cp(alpha attack)";
const char* const kAxisName = "[x/c]";
const char* const kCpName = "[Cp]";
const char* const kLegend[3] = {"________ Up side cp ", "________ lower side cp ", "________ difference "};
constexpr double kLegendLine = 20; // pixels from one legend line to the next
} // namespace

cpCoef::cpCoef(QWidget* parent)
    : ZoomView(parent)
{
    // Every paint covers the view with its backdrop, the styled background
    // included: nothing needs to be painted beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Take_Measures();
    repaint();
}

void cpCoef::changeEvent(QEvent* e)
{
    ZoomView::changeEvent(e);
    // A new style, palette or font draws the backdrop differently.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
        Take_Measures();
        backdrop = QPixmap();
        Make_Ready();
    }
}

bool cpCoef::event(QEvent* e)
{
    const bool taken = ZoomView::event(e);
    // On a screen of another pixel ratio the backdrop and the chart are
    // drawn again for it, before the view is drawn there.
    if (e->type() == QEvent::ScreenChangeInternal && !Backdrop_Fits())
        Make_Ready();
    return taken;
}

void cpCoef::resizeEvent(QResizeEvent* e)
{
    ZoomView::resizeEvent(e);
    // (a hidden view is sent its size only when it is about to be drawn:
    // shown, or grabbed from behind another tab; so it too is made ready)
    Take_Measures();
    Make_Ready(true);
}

void cpCoef::showEvent(QShowEvent* e)
{
    ZoomView::showEvent(e);
    // (a view hidden behind another tab as it changed draws its backdrop
    // and its chart once it is shown, not at each paint)
    if (!Backdrop_Fits() || !chartMade)
        Make_Ready(true);
}

void cpCoef::Make_Ready(bool evenHidden)
{
    chartShows = chartMade = false;
    if (!evenHidden && !isVisible()) {
        // Made before the view is next drawn: the toolkit sends a hidden
        // view its size first, whether it is shown or grabbed.
        setAttribute(Qt::WA_PendingResizeEvent);
        return;
    }
    Fit_Backdrop();
    Take_Drawing();
    Make_Chart();
}

void cpCoef::Fit_Backdrop()
{
    if (Backdrop_Fits())
        return;
    backdrop = Draw_Backdrop();
    backdropView = viewTransform();
}

void cpCoef::Take_Measures()
{
    chordBoxes = Chord_Label_Boxes();
    textExtents = Text_Extents();
    textPlaces = Text_Places(chordBoxes, textExtents);
    // The texts laid out once for the face, not at each paint.
    const QFont bold = Bold_Font(font());
    const char* const texts[kTexts] = {kTitle, kAxisName, kCpName, kLegend[0], kLegend[1], kLegend[2]};
    for (int i = 0; i < kTexts; ++i) {
        staticTexts[i] = QStaticText(QString::fromLatin1(texts[i]));
        staticTexts[i].setTextFormat(Qt::PlainText);
        staticTexts[i].prepare(QTransform(), bold);
    }
}

void cpCoef::viewMoved()
{
    Make_Ready();
}

QString cpCoef::Chord_Label(int i)
{
    // The grid divides the chord into fifteen parts.
    return Fixed(double(i) / kChordDivisions, 2);
}

QList<QRectF> cpCoef::Chord_Label_Boxes() const
{
    // The rows below Cp = 2 stay free of the curves (the stagnation point
    // has Cp = 1), and the airfoil lies on the Cp = 0 line.
    const int w = width() - 1, h = height() - 1;
    const double left = 0.1 * w, dx = 0.85 * w / kChordDivisions;
    const QFontMetricsF metrics(font());
    QList<QRectF> boxes;
    for (int i = 0; i <= kChordDivisions; ++i) {
        const double tw = metrics.horizontalAdvance(Chord_Label(i));
        boxes << QRectF(left + i * dx - tw / 2, h - 4 - metrics.height(), tw, metrics.height());
    }
    return boxes;
}

cpCoef::Frame cpCoef::Lay_Out() const
{
    Frame f;
    f.rectW = width() - 1;
    f.rectH = height() - 1;
    f.chartWidth = 0.85 * f.rectW;
    f.halfHeight = 0.45 * f.rectH;
    f.leftMargin = 0.1 * f.rectW;
    f.middle = 0.5 * f.rectH;
    return f;
}

void cpCoef::Paint_Background(QPainter* painter) const
{
    // What the style paints beneath a styled widget (the form's background
    // colour), over the palette's colour where it paints nothing.
    painter->fillRect(rect(), palette().color(backgroundRole()));
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, painter, this);
}

QPixmap cpCoef::Draw_Backdrop() const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap grid((QSizeF(size()) * ratio).toSize());
    grid.setDevicePixelRatio(ratio);
    QPainter painter(&grid);
    painter.setFont(font());
    Paint_Background(&painter);
    Apply_Zoom(&painter);
    Raster_Net(&painter, Lay_Out(), chordBoxes);
    return grid;
}

bool cpCoef::Backdrop_Fits() const
{
    const qreal ratio = devicePixelRatioF();
    return !backdrop.isNull() && backdrop.size() == (QSizeF(size()) * ratio).toSize()
           && backdrop.devicePixelRatio() == ratio && backdropView == viewTransform();
}

void cpCoef::Prepare()
{
    Make_Ready();
}

void cpCoef::Make_Chart()
{
    // The chart's room is kept from one drawing to the next, and made with
    // the backdrop before the first analysis (Prepare): a large piece of
    // memory taken anew is slow to touch the first time.
    chartShows = chartMade = false;
    if (!Backdrop_Fits())
        return;
    if (chart.size() != backdrop.size() || chart.devicePixelRatio() != backdrop.devicePixelRatio()) {
        chart = QPixmap(backdrop.size());
        chart.setDevicePixelRatio(backdrop.devicePixelRatio());
    }
    QPainter painter(&chart);
    painter.drawPixmap(QPointF(0, 0), backdrop);
    chartMade = true;
    if (drawnEmpty)
        return;
    Apply_Zoom(&painter);
    Paint_Drawing(&painter, drawing, {true, true, true, true});
    chartShows = true;
}

void cpCoef::Raster_Net(QPainter* painter, const Frame& f, const QList<QRectF>& chordLabels) const
{
    const double leftMargin = f.leftMargin, middle = f.middle;
    const double dx = f.chartWidth / kChordDivisions, dy = f.halfHeight / kCpDivisions;
    const int rectW = f.rectW, rectH = f.rectH;

    // The grid runs on beyond the view, for zooming out; a label that falls
    // outside the view (with a few pixels to spare) leaves no pixel in it
    // and is not laid out.
    const QTransform toView = painter->transform();
    const QRectF view = QRectF(rect()).adjusted(-4, -4, 4, 4);
    const QFontMetricsF metrics(painter->font());
    const auto shown = [&](const QRectF& box) { return toView.mapRect(box).intersects(view); };
    // (at most the widest character for each character of the label)
    const auto textBox = [&](const QPointF& baseline, const QString& text) {
        return QRectF(baseline.x(), baseline.y() - metrics.ascent(), text.size() * metrics.maxWidth(),
                      metrics.ascent() + metrics.descent());
    };

    painter->setPen(QPen(QBrush(Qt::black), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i <= kChordDivisions; ++i) {
        const double x = leftMargin + i * dx;
        painter->drawLine(QPointF(x, 0), QPointF(x, rectH));
        // (drawn clipped to its box)
        if (shown(chordLabels[i]))
            painter->drawText(chordLabels[i], Qt::AlignCenter, Chord_Label(i));
    }
    for (int j = 0; j <= 3 * kCpDivisions; ++j) {
        const double up = middle - j * dy, down = middle + j * dy;
        painter->drawLine(QPointF(leftMargin, up), QPointF(rectW, up));
        painter->drawLine(QPointF(leftMargin, down), QPointF(rectW, down));
        if (j % 2 == 0) {
            for (const auto& [y, value] : {std::pair(up, -yLabelStep * j), std::pair(down, yLabelStep * j)}) {
                const QPointF at(leftMargin - 30, y);
                const QString label = Fixed(value, 1);
                if (shown(textBox(at, label)))
                    painter->drawText(at, label);
            }
        }
    }
}


cpCoef::TextExtents cpCoef::Text_Extents() const
{
    const QFontMetricsF metrics(Bold_Font(font()));
    TextExtents e;
    e.height = metrics.height();
    e.ascent = metrics.ascent();
    double legendWidth = 0;
    for (const char* line : kLegend)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(QString::fromLatin1(line)));
    e.title = QSizeF(metrics.horizontalAdvance(QString::fromLatin1(kTitle)), e.height);
    e.cpName = QSizeF(metrics.horizontalAdvance(QString::fromLatin1(kCpName)), e.height);
    e.axisName = metrics.horizontalAdvance(QString::fromLatin1(kAxisName));
    e.legend = QSizeF(legendWidth, 2 * kLegendLine + e.height);
    return e;
}

QList<QRectF> cpCoef::Text_Boxes() const
{
    return Drawn().placed;
}

cpCoef::TextPlaces cpCoef::Text_Places(const QList<QRectF>& chord, const TextExtents& e) const
{
    const int w = width() - 1;
    const double left = 0.1 * w;
    const double th = e.height, ascent = e.ascent;
    const QSizeF& title = e.title;
    const QSizeF& cpName = e.cpName;
    const QSizeF& legend = e.legend;

    // Below the Cp = 2 line and above the chord labels the curves do not
    // run (the stagnation point has Cp = 1): the texts' second choice.
    const double lowest = chord.first().top() - 4;
    // The candidates lie in a few rows: a mark outside them all is in no
    // text's way, and a segment whose marks all lie outside need not be
    // marked. Each row's band is gathered as its places are made.
    TextPlaces t;
    QList<QPair<double, double>>& rows = t.rows;
    const auto band = [&rows](const QRectF& r) {
        const QPair<double, double> b(r.top(), r.bottom());
        if (!rows.contains(b))
            rows << b;
    };
    // A text's places: where it is wanted, then along each row (its top,
    // from `from` on in steps of a quarter of its width, within `to`).
    struct Row {
        double top, from, to;
    };
    const auto places = [&band](const QRectF& wanted, std::initializer_list<Row> along) {
        const double step = 0.25 * wanted.width();
        qsizetype room = 1;
        for (const Row& r : along)
            room += qsizetype(std::max(0.0, (r.to - r.from) / step)) + 1;
        QList<QRectF> list;
        list.reserve(room);
        list << wanted;
        band(wanted);
        for (const Row& r : along) {
            const qsizetype before = list.size();
            for (double x = r.from; x + wanted.width() <= r.to; x += step)
                list << QRectF(QPointF(x, r.top), wanted.size());
            if (list.size() > before)
                band(list.last());
        }
        return list;
    };
    t.candidates = {
        places(QRectF(QPointF(10, 15 - ascent), title), {{15 - ascent, 10, double(w)}, {lowest - th, 10, double(w)}}),
        places(QRectF(QPointF(left + 15, 30 - ascent), cpName),
               {{30 - ascent, left, double(w)}, {15 - ascent, left, double(w)}, {lowest - 2 * th, 10, double(w)}}),
        places(QRectF(QPointF(w / 2, 30 - ascent), legend),
               {{30 - ascent, left, double(w)}, {lowest - th - legend.height(), left, double(w)}}),
    };
    return t;
}

QList<QRectF> cpCoef::Place_Texts(const TextPlaces& t, const QList<QRectF>& chord,
                                  const QList<const QPolygonF*>& curves) const
{
    const int w = width() - 1, h = height() - 1;
    const QList<QList<QRectF>>& candidates = t.candidates;
    const QList<QPair<double, double>>& rows = t.rows;
    auto inRows = [&rows](double top, double bottom) {
        for (const QPair<double, double>& band : std::as_const(rows))
            if (top <= band.second && bottom >= band.first)
                return true;
        return false;
    };
    QList<QRectF> obstacles = chord;
    for (const QPolygonF* curve : curves) {
        for (int i = 1; i < curve->size(); ++i) {
            const QLineF segment(curve->at(i - 1), curve->at(i));
            // (with a few pixels of air around the line; a pixel more for
            // the rounding of the points along it)
            if (!inRows(std::min(segment.y1(), segment.y2()) - 4, std::max(segment.y1(), segment.y2()) + 4))
                continue;
            const int steps = std::clamp(int(segment.length() / 3), 1, 1000);
            for (int k = 0; k <= steps; ++k) {
                const QRectF mark(segment.pointAt(double(k) / steps) - QPointF(3, 3), QSizeF(6, 6));
                if (inRows(mark.top(), mark.bottom()))
                    obstacles << mark;
            }
        }
    }
    const QRectF view(0, 0, w, h);
    QList<QRectF> boxes =
        Place_Labels_Among(candidates, obstacles, [&view](int, const QRectF& box) { return !view.contains(box); });
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].isNull())
            boxes[i] = candidates[i].first();
    return boxes;
}

cpCoef::Drawing cpCoef::Drawn() const
{
    const QList<QRectF> chord = Chord_Label_Boxes();
    const TextExtents extents = Text_Extents();
    return Drawn(chord, extents, Text_Places(chord, extents));
}

cpCoef::Drawing cpCoef::Drawn(const QList<QRectF>& chord, const TextExtents& extents, const TextPlaces& places) const
{
    const Frame f = Lay_Out();
    const auto chart = [&f, this](double x, double cp) {
        return QPointF(f.leftMargin + x * f.chartWidth, f.middle + cp * f.halfHeight / cpSpan);
    };
    Drawing d;
    d.outline.reserve(data->attackOutline.size());
    d.upper.reserve(kLastUpper - kFirstUpper + 1);
    d.lower.reserve(kLastLower - kFirstLower + 1);
    d.difference.reserve(data->cpPoints.size());
    // The outline keeps its proportions: the chart width for both axes.
    for (const QPointF& t : data->attackOutline)
        d.outline << QPointF(f.leftMargin + t.x() * f.chartWidth, f.middle + t.y() * f.chartWidth);
    if (!d.outline.isEmpty()) {
        // The stations' pressure coefficients as the analysis computed them
        // for the angle.
        const double* x = data->stations.x;
        const double* cp = data->stationCp;
        for (int i = kFirstUpper; i <= kLastUpper; ++i)
            d.upper << chart(x[i], cp[i]);
        for (int i = kFirstLower; i <= kLastLower; ++i)
            d.lower << chart(x[i], cp[i]);
        // The difference as the analysis computed it (Cp grows downward:
        // the upper side's less the lower side's).
        for (const QPointF& p : data->cpPoints)
            d.difference << chart(p.x(), -p.y());
    }
    d.placed = Place_Texts(places, chord, {&d.upper, &d.lower, &d.difference, &d.outline});
    // The axis' name above its last labels.
    const QPointF axisName(f.rectW - 50, chord.last().top() - 4);
    d.drawn = {QRectF(d.placed[TitleText].topLeft(), extents.title),
               QRectF(axisName - QPointF(0, extents.ascent), QSizeF(extents.axisName, extents.height)),
               QRectF(d.placed[CpText].topLeft(), extents.cpName),
               QRectF(d.placed[LegendText].topLeft(), extents.legend)};
    return d;
}

void cpCoef::Paint_Drawing(QPainter* painter, const Drawing& d, const std::array<bool, 4>& texts) const
{
    painter->setPen(QPen(Qt::cyan, kOutlineWidth));
    painter->drawPolyline(d.outline);
    if (!d.outline.isEmpty()) {
        painter->setPen(QPen(Qt::red, 0));
        painter->drawPolyline(d.upper);
        painter->setPen(QPen(Qt::blue, 0));
        painter->drawPolyline(d.lower);
        if (!d.difference.isEmpty()) {
            painter->setPen(QPen(Qt::black, kDifferenceWidth));
            painter->drawPolyline(d.difference);
        }
    }
    // Last: the texts keep off the curves just drawn. (Each as laid out
    // ahead for the face: Take_Measures.)
    painter->setFont(Bold_Font(font()));
    const QList<QRectF>& boxes = d.placed;
    const struct {
        int box;
        QPointF at;
        Qt::GlobalColor colour;
        int pen;
    } lines[kTexts] = {{TitleText, boxes[TitleText].topLeft(), Qt::black, 0},
                       {1, d.drawn[1].topLeft(), Qt::black, 0},
                       {CpText + 1, boxes[CpText].topLeft(), Qt::black, 0},
                       {LegendText + 1, boxes[LegendText].topLeft(), Qt::red, 1},
                       {LegendText + 1, boxes[LegendText].topLeft() + QPointF(0, kLegendLine), Qt::blue, 1},
                       {LegendText + 1, boxes[LegendText].topLeft() + QPointF(0, 2 * kLegendLine), Qt::black, 1}};
    for (int i = 0; i < kTexts; ++i) {
        if (!texts[size_t(lines[i].box)])
            continue;
        painter->setPen(QPen(lines[i].colour, lines[i].pen));
        painter->drawStaticText(lines[i].at, staticTexts[i]);
    }
}

double cpCoef::Text_Margin() const
{
    // What a letter may reach beyond its advance.
    return 2 + 2 * zoom();
}

namespace {
// The cells of kCell pixels (in cells: columns and rows) that the pixels
// from (left, top) to (right, bottom), whole pixels within a view of width
// by height, touch; empty where they lie outside it.
// The first whole pixel from v on, and the end of the pixels up to v, within
// 0 .. size: floor and ceil clamped to the view, taken so that a value far
// outside it is cut to it before it is made a whole number.
int Pixel_From(double v, int size)
{
    return v <= 0 ? 0 : v >= size ? size : int(v);
}
int Pixel_End(double v, int size)
{
    if (v <= 0)
        return 0;
    if (v >= size)
        return size;
    const int whole = int(v);
    return whole < v ? whole + 1 : whole;
}

QRect Cells_Of(double left, double top, double right, double bottom, int width, int height)
{
    const int x0 = Pixel_From(left, width), y0 = Pixel_From(top, height);
    const int x1 = Pixel_End(right, width) - 1, y1 = Pixel_End(bottom, height) - 1;
    if (x1 < x0 || y1 < y0)
        return QRect();
    return QRect(QPoint(x0 / kCell, y0 / kCell), QPoint(x1 / kCell, y1 / kCell));
}

// Sets the cells of a view, row by row, columns a row.
void Set_Cells(std::vector<uint8_t>* cells, int columns, const QRect& of)
{
    if (of.isEmpty())
        return;
    for (int row = of.top(); row <= of.bottom(); ++row)
        std::fill_n(cells->begin() + row * columns + of.left(), of.width(), uint8_t(1));
}
} // namespace

QRect cpCoef::Box_Cells(const QRectF& box, double margin) const
{
    const QRectF at = viewTransform().mapRect(box);
    return Cells_Of(at.left() - margin, at.top() - margin, at.right() + margin, at.bottom() + margin, width(),
                    height());
}

std::vector<uint8_t> cpCoef::Drawn_Cells(const Drawing& d) const
{
    const int columns = (width() + kCell - 1) / kCell, rows = (height() + kCell - 1) / kCell;
    std::vector<uint8_t> cells(size_t(columns) * size_t(rows), 0);
    // Each segment of a curve in the view's pixels (the zoom scales, the
    // pan moves), widened by its pen's half width and two pixels for the
    // rounding, the caps and the joins.
    const QTransform toView = viewTransform();
    const double z = zoom();
    const auto curve = [&](const QPolygonF& c, double width) {
        const double margin = std::ceil(std::max(width * z, 1.0) / 2) + 2;
        QPointF a = toView.map(c.value(0));
        for (int i = 1; i < c.size(); ++i) {
            const QPointF b = toView.map(c[i]);
            Set_Cells(&cells, columns,
                      Cells_Of(std::min(a.x(), b.x()) - margin, std::min(a.y(), b.y()) - margin,
                               std::max(a.x(), b.x()) + margin, std::max(a.y(), b.y()) + margin, this->width(),
                               height()));
            a = b;
        }
    };
    curve(d.outline, kOutlineWidth);
    curve(d.upper, 0);
    curve(d.lower, 0);
    curve(d.difference, kDifferenceWidth);
    return cells;
}

QRegion cpCoef::Cells_Region(const std::vector<uint8_t>& cells) const
{
    // Row by row, the runs of cells set; rows that hold the same runs make
    // one band. So laid out, the rectangles are the region as it keeps
    // itself, given whole rather than added one to another.
    const int columns = (width() + kCell - 1) / kCell, rows = (height() + kCell - 1) / kCell;
    if (cells.size() != size_t(columns) * size_t(rows))
        return QRegion(rect());
    QList<QRect> rects;
    std::vector<int> band, runs; // first and end column of each run
    int bandTop = 0;
    const auto close = [&](int bandEnd) {
        const int top = bandTop * kCell, bottom = std::min(bandEnd * kCell, height());
        for (size_t k = 0; k < band.size(); k += 2)
            rects << QRect(band[k] * kCell, top, std::min(band[k + 1] * kCell, width()) - band[k] * kCell,
                           bottom - top);
    };
    for (int row = 0; row < rows; ++row) {
        runs.clear();
        const uint8_t* line = cells.data() + size_t(row) * size_t(columns);
        for (int column = 0; column < columns;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            runs.push_back(column);
            while (column < columns && line[column])
                ++column;
            runs.push_back(column);
        }
        if (runs == band)
            continue;
        close(row);
        band.swap(runs);
        bandTop = row;
    }
    close(rows);
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

void cpCoef::Take_Drawing()
{
    drawnEmpty = data->zeroFoil.isEmpty() || chordBoxes.isEmpty();
    drawing = drawnEmpty ? Drawing() : Drawn(chordBoxes, textExtents, textPlaces);
    drawnCells = drawnEmpty ? std::vector<uint8_t>() : Drawn_Cells(drawing);
}

void cpCoef::Results_Changed()
{
    // Elsewhere the view holds its chart before and after: only where the
    // last curves stood and where the new ones stand is the chart drawn
    // again and copied to the view, and the texts that moved or that those
    // places reach. (A copy of the whole view at every angle was the
    // largest part of drawing it.) The backdrop is copied back only where
    // something drawn is taken away: where the last curves stood and
    // under the texts drawn again; where only the new curves come, the
    // chart holds the backdrop already.
    if (!isVisible()) {
        Make_Ready();
        return;
    }
    const bool wasEmpty = drawnEmpty;
    std::vector<uint8_t> changed = std::move(drawnCells);
    const QList<QRectF> wasTexts = drawing.drawn;
    Take_Drawing();
    if (wasEmpty != drawnEmpty || changed.size() != drawnCells.size() || !chartShows || !Backdrop_Fits()) {
        Fit_Backdrop();
        Make_Chart();
        update();
        return;
    }
    std::vector<uint8_t> restored = changed;
    for (size_t i = 0; i < changed.size(); ++i)
        changed[i] |= drawnCells[i];
    // A text is drawn again whole where it moved or where the cells drawn
    // again reach it, over the backdrop all around it (a text drawn over
    // itself comes out darker at its edges), which may reach another.
    const int columns = (width() + kCell - 1) / kCell;
    const auto touched = [&](const QRect& of) {
        for (int row = of.top(); row <= of.bottom(); ++row)
            for (int column = of.left(); column <= of.right(); ++column)
                if (changed[size_t(row * columns + column)])
                    return true;
        return false;
    };
    std::array<bool, 4> texts = {false, false, false, false};
    const double margin = Text_Margin();
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < int(texts.size()); ++i) {
            const QRect now = Box_Cells(drawing.drawn[i], margin);
            const bool moved = i >= wasTexts.size() || wasTexts[i] != drawing.drawn[i];
            if (texts[size_t(i)] || (!moved && !touched(now)))
                continue;
            texts[size_t(i)] = more = true;
            for (std::vector<uint8_t>* cells : {&changed, &restored}) {
                if (i < wasTexts.size())
                    Set_Cells(cells, columns, Box_Cells(wasTexts[i], margin));
                Set_Cells(cells, columns, now);
            }
        }
    }
    const QRegion region = Cells_Region(changed);
    QPainter painter(&chart);
    const qreal ratio = chart.devicePixelRatio();
    for (const QRect& piece : Cells_Region(restored))
        painter.drawPixmap(piece, backdrop, QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
    Apply_Zoom(&painter);
    Paint_Drawing(&painter, drawing, texts);
    painter.end();
    update(region);
}

void cpCoef::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    // The chart is made ready wherever what the view shows changes (and
    // before a hidden view is drawn): a paint only copies it.
    if (drawnEmpty || !chartShows) {
        Paint_Background(&painter);
        return;
    }
    if (!Backdrop_Fits()) {
        // (made for a pixel ratio the view no longer has: shown at this one
        // until it is made again for it)
        painter.drawPixmap(rect(), chart);
        return;
    }
    // The chart copied rectangle by rectangle of the region to draw: a copy
    // clipped to one rectangle is a plain copy of its pixels, where one
    // clipped to a region of many goes line by line.
    const qreal ratio = chart.devicePixelRatio();
    for (const QRect& piece : e->region()) {
        painter.setClipRect(piece);
        painter.drawPixmap(piece, chart, QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
    }
}

} // namespace aerolyx
