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
// Pieces of the view an analysis is drawn again in (some 80 for one
// drawing); beyond these the whole view is.
constexpr qsizetype kMostPieces = 1000;

QFont Bold_Font(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

cpCoef::cpCoef(QWidget* parent)
    : ZoomView(parent)
{
    // Every paint covers the view with its backdrop, the styled background
    // included: nothing needs to be painted beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaint();
}

void cpCoef::changeEvent(QEvent* e)
{
    ZoomView::changeEvent(e);
    // A new style, palette or font draws the backdrop differently.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
        Make_Backdrop();
        Take_Drawing();
    }
}

void cpCoef::resizeEvent(QResizeEvent* e)
{
    ZoomView::resizeEvent(e);
    Make_Backdrop();
    Take_Drawing();
}

void cpCoef::viewMoved()
{
    Make_Backdrop();
    Take_Drawing();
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
    Raster_Net(&painter, Lay_Out(), Chord_Label_Boxes());
    return grid;
}

bool cpCoef::Backdrop_Fits() const
{
    const qreal ratio = devicePixelRatioF();
    return !backdrop.isNull() && backdrop.size() == (QSizeF(size()) * ratio).toSize()
           && backdrop.devicePixelRatio() == ratio && backdropView == viewTransform();
}

void cpCoef::Make_Backdrop()
{
    // Drawn for a view on the screen only: a hidden one draws it when shown
    // (Prepare), and a paint that finds none fitting draws its own.
    backdrop = QPixmap();
    if (!isVisible())
        return;
    backdrop = Draw_Backdrop();
    backdropView = viewTransform();
    chordBoxes = Chord_Label_Boxes();
    textExtents = Text_Extents();
}

void cpCoef::Prepare()
{
    if (isVisible() && !Backdrop_Fits())
        Make_Backdrop();
    Take_Drawing();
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

namespace {
const char* const kTitle = "Cp(alpha attack)";
const char* const kAxisName = "[x/c]";
const char* const kCpName = "[Cp]";
const char* const kLegend[3] = {"________ Up side cp ", "________ lower side cp ", "________ difference "};
constexpr double kLegendLine = 20; // pixels from one legend line to the next
} // namespace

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

QList<QRectF> cpCoef::Place_Texts(const QList<QRectF>& chord, const TextExtents& e,
                                  const QList<const QPolygonF*>& curves) const
{
    const int w = width() - 1, h = height() - 1;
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
    QList<QPair<double, double>> rows;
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
    const QList<QList<QRectF>> candidates = {
        places(QRectF(QPointF(10, 15 - ascent), title), {{15 - ascent, 10, double(w)}, {lowest - th, 10, double(w)}}),
        places(QRectF(QPointF(left + 15, 30 - ascent), cpName),
               {{30 - ascent, left, double(w)}, {15 - ascent, left, double(w)}, {lowest - 2 * th, 10, double(w)}}),
        places(QRectF(QPointF(w / 2, 30 - ascent), legend),
               {{30 - ascent, left, double(w)}, {lowest - th - legend.height(), left, double(w)}}),
    };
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
    return Drawn(Chord_Label_Boxes(), Text_Extents());
}

cpCoef::Drawing cpCoef::Drawn(const QList<QRectF>& chord, const TextExtents& extents) const
{
    const Frame f = Lay_Out();
    const auto chart = [&f, this](double x, double cp) {
        return QPointF(f.leftMargin + x * f.chartWidth, f.middle + cp * f.halfHeight / cpSpan);
    };
    Drawing d;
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
    d.placed = Place_Texts(chord, extents, {&d.upper, &d.lower, &d.difference, &d.outline});
    // The axis' name above its last labels.
    const QPointF axisName(f.rectW - 50, chord.last().top() - 4);
    d.drawn = {QRectF(d.placed[TitleText].topLeft(), extents.title),
               QRectF(axisName - QPointF(0, extents.ascent), QSizeF(extents.axisName, extents.height)),
               QRectF(d.placed[CpText].topLeft(), extents.cpName),
               QRectF(d.placed[LegendText].topLeft(), extents.legend)};
    return d;
}

void cpCoef::Paint_Texts(QPainter* painter, const Drawing& d, const QList<QRectF>& chord,
                         const TextExtents& extents) const
{
    const QFont bold = Bold_Font(painter->font());
    painter->setFont(bold);
    const double ascent = extents.ascent;
    const QList<QRectF>& boxes = d.placed;
    painter->setPen(QPen(Qt::black, 0));
    painter->drawText(boxes[TitleText].topLeft() + QPointF(0, ascent), QString::fromLatin1(kTitle));
    const QPointF axisName(Lay_Out().rectW - 50, chord.last().top() - 4);
    painter->drawText(axisName, QString::fromLatin1(kAxisName));
    painter->drawText(boxes[CpText].topLeft() + QPointF(0, ascent), QString::fromLatin1(kCpName));
    const Qt::GlobalColor colours[3] = {Qt::red, Qt::blue, Qt::black};
    for (int i = 0; i < 3; ++i) {
        painter->setPen(QPen(colours[i], 1));
        painter->drawText(boxes[LegendText].topLeft() + QPointF(0, ascent + i * kLegendLine),
                          QString::fromLatin1(kLegend[i]));
    }
}

QList<QRect> cpCoef::Drawn_Pieces(const Drawing& d) const
{
    const QTransform toView = viewTransform();
    const double z = zoom();
    QList<QRect> pieces;
    const auto add = [&](const QRectF& box, double margin) {
        pieces << toView.mapRect(box).adjusted(-margin, -margin, margin, margin).toAlignedRect();
    };
    // A curve in pieces of a few segments, each widened by its pen's half
    // width and two pixels for the rounding, the caps and the joins.
    const auto curve = [&](const QPolygonF& c, double width) {
        const double margin = std::ceil(std::max(width * z, 1.0) / 2) + 2;
        constexpr int kPiece = 4;
        for (int i = 0; i + 1 < c.size(); i += kPiece) {
            const int last = std::min(i + kPiece, int(c.size()) - 1);
            double left = c[i].x(), right = left, top = c[i].y(), bottom = top;
            for (int k = i + 1; k <= last; ++k) {
                left = std::min(left, c[k].x());
                right = std::max(right, c[k].x());
                top = std::min(top, c[k].y());
                bottom = std::max(bottom, c[k].y());
            }
            add(QRectF(QPointF(left, top), QPointF(right, bottom)), margin);
        }
    };
    curve(d.outline, kOutlineWidth);
    curve(d.upper, 0);
    curve(d.lower, 0);
    curve(d.difference, kDifferenceWidth);
    // The texts, with what a letter may reach beyond its advance.
    const double margin = 2 + 2 * z;
    for (const QRectF& box : d.drawn)
        add(box, margin);
    return pieces;
}

void cpCoef::Take_Drawing()
{
    drawnEmpty = data->zeroFoil.isEmpty();
    drawnPieces = drawnEmpty ? QList<QRect>() : Drawn_Pieces(Drawn());
}

void cpCoef::Results_Changed()
{
    // Elsewhere the view holds its backdrop before and after: only where
    // the last drawing stood and where the new one stands is drawn again.
    // (A copy of the whole view at every angle was the largest part of
    // drawing it.)
    const bool wasEmpty = drawnEmpty;
    const QList<QRect> was = drawnPieces;
    Take_Drawing();
    if (wasEmpty != drawnEmpty || was.size() + drawnPieces.size() > kMostPieces) {
        update();
        return;
    }
    QRegion changed;
    for (const QList<QRect>* pieces : {&was, &std::as_const(drawnPieces)})
        for (const QRect& piece : *pieces)
            changed += piece;
    update(changed & rect());
}

void cpCoef::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (data->zeroFoil.isEmpty()) {
        Paint_Background(&painter);
        return;
    }
    // (the backdrop made for the view as it is; one of its own for a view
    // never shown or shown on another screen)
    const bool fits = Backdrop_Fits();
    const QList<QRectF> chord = fits ? chordBoxes : Chord_Label_Boxes();
    const TextExtents extents = fits ? textExtents : Text_Extents();
    painter.drawPixmap(0, 0, fits ? backdrop : Draw_Backdrop());
    Apply_Zoom(&painter);
    const Drawing d = Drawn(chord, extents);
    painter.setPen(QPen(Qt::cyan, kOutlineWidth));
    painter.drawPolyline(d.outline);
    if (!d.outline.isEmpty()) {
        painter.setPen(QPen(Qt::red, 0));
        painter.drawPolyline(d.upper);
        painter.setPen(QPen(Qt::blue, 0));
        painter.drawPolyline(d.lower);
        if (!d.difference.isEmpty()) {
            painter.setPen(QPen(Qt::black, kDifferenceWidth));
            painter.drawPolyline(d.difference);
        }
    }
    // Last: the texts keep off the curves just drawn.
    Paint_Texts(&painter, d, chord, extents);
}

} // namespace aerolyx
