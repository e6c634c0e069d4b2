#include "lines/ui/ropeswidget.h"

#include "core/parastruct.h"
#include "core/chartlabels.h"
#include "core/transf.h"
#include "core/viewfit.h"
#include "widgets/textdraw.h"
#include "lines/lineplan.h"
#include "widgets/screenroom.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The zoom is 0.0005 x 2^(exponent + 1); the wheel zooms out no further
// than exponent 5.
constexpr double kStartExponent = 8.5;
constexpr double kMinExponent = 5.0;
double zoomOf(double exponent)
{
    return 0.0005 * std::exp2(exponent + 1);
}
// The right button puts the centre line here.
constexpr double kHomeX = 512.0;
constexpr double kHomeY = 76.8;
// A fit keeps the heading's band free and leaves room around the lines for
// their labels.
constexpr double kHeadingBand = 30.0;
constexpr double kLabelMargin = 40.0;

QPen cosmetic(const QColor& color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

RopesWidget::RopesWidget(QWidget* parent)
    : View2D(parent), design(GetDataStruct()), copy(std::make_unique<BridleData>())
{
    Keep_Inside_Screen(this);
    // A window of its own over the bridle manager.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.99);
    setZoomBounds(zoomOf(kMinExponent), std::numeric_limits<double>::infinity());
    setView(ViewFit{zoomOf(kStartExponent), QPointF(kHomeX, kHomeY)});
}

RopesWidget::~RopesWidget() = default;

double RopesWidget::zoomExponent() const
{
    return std::log2(zoom() / 0.0005) - 1;
}

void RopesWidget::refreshRopes()
{
    *copy = design->bridle;
    const int slot = get_curr_bridle_grup(lineSelection);
    // With no group selected the lines shown before stay.
    if (slot >= 0) {
        BridleGroup& g = copy->groups[slot];
        Rebuild_Group_Lists(&g);
        shownLines = g.lines;
    }
    drawingReady();
    update();
}

QRectF RopesWidget::drawingExtent() const
{
    QRectF extent;
    for (const LineProp& line : shownLines) {
        for (const QVector3D& q : {line.q1, line.q2}) {
            const double y = std::fabs(q.y());
            extent |= QRectF(QPointF(-y, q.z()), QPointF(y, q.z()));
        }
    }
    return extent;
}

std::optional<ViewFit> RopesWidget::fittedView()
{
    const QRectF extent = drawingExtent();
    if (shownLines.isEmpty() || !(extent.width() > 0))
        return std::nullopt;
    const QRectF area =
        QRectF(rect()).adjusted(kLabelMargin, kHeadingBand + kLabelMargin, -kLabelMargin, -kLabelMargin);
    return Fit_In(extent, area);
}

void RopesWidget::transformPainter(QPainter& painter, double xscale)
{
    painter.resetTransform();
    painter.translate(offset());
    painter.scale(xscale, 1.0);
}

void RopesWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(Qt::lightGray));
    QFont heading = font();
    heading.setPointSize(12);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Qt::black);
    p.drawText(QPointF(250, 20), " Current line group: " + GrupLineLetter(lineSelection));
    p.setFont(font());

    const double s = zoom();
    transformPainter(p, 1.0);
    for (const LineProp& line : shownLines) {
        const QPointF P(s * line.q1.y(), s * line.q1.z());
        const QPointF Q(s * line.q2.y(), s * line.q2.z());
        p.setPen(cosmetic(Qt::blue));
        p.setBrush(Qt::white);
        p.drawLine(P, Q);
        p.drawEllipse(P, 4, 4);
        p.drawEllipse(Q, 4, 4);
        p.setPen(Qt::black);
        const double metres = design->R_X(Dist3(line.q1, line.q2));
        DrawAngledText(&p, QString("%1[m]").arg(metres, 0, 'f', 2), P, Q);
    }
    transformPainter(p, -1.0);
    for (const LineProp& line : shownLines) {
        const QPointF P(s * line.q1.y(), s * line.q1.z());
        const QPointF Q(s * line.q2.y(), s * line.q2.z());
        p.setPen(cosmetic(Qt::black, Qt::DotLine));
        p.setBrush(Qt::red);
        p.drawLine(P, Q);
        p.drawEllipse(P, 3, 3);
        p.drawEllipse(Q, 3, 3);
    }
    p.resetTransform();
    for (const DiameterLabel& l : diameterLabels()) {
        if (!l.box.adjusted(-2, -2, 2, 2).contains(l.line)) {
            p.setPen(cosmetic(Qt::darkGray, Qt::DotLine));
            const QPointF edge(std::clamp(l.line.x(), l.box.left(), l.box.right()),
                               std::clamp(l.line.y(), l.box.top(), l.box.bottom()));
            p.drawLine(l.line, edge);
        }
        // On a plate of the ground, so that the dotted lines do not cross it.
        p.fillRect(l.box, QColor(Qt::lightGray));
        p.setPen(Qt::black);
        p.drawText(l.box, Qt::AlignCenter, l.text);
    }
}

QList<RopesWidget::DiameterLabel> RopesWidget::diameterLabels() const
{
    const QFontMetricsF metrics(font());
    QList<DiameterLabel> labels;
    QList<QRectF> wanted;
    const double s = zoom();
    const double tx = offset().x();
    const double ty = offset().y();
    for (const LineProp& line : shownLines) {
        // The mirrored half: the line's middle with its span side turned over.
        const QPointF M(tx - s * (line.q1.y() + line.q2.y()) / 2, ty + s * (line.q1.z() + line.q2.z()) / 2);
        const QString text = QString("<%1>").arg(line.diameter * 1000, 0, 'f', 1);
        const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
        labels.append({QRectF(M - QPointF(size.width() / 2, size.height() / 2), size), text, M});
        wanted.append(labels.last().box);
    }
    // Lines that leave one node side by side put their labels on one
    // another: each is moved to the first free place below, above or beside
    // it.
    // The line ends stay in sight.
    QList<QRectF> ends;
    for (const LineProp& line : shownLines)
        for (const QVector3D& q : {line.q1, line.q2})
            ends.append(QRectF(QPointF(tx - s * q.y(), ty + s * q.z()) - QPointF(4, 4), QSizeF(8, 8)));
    const QList<QRectF> placed = Place_Labels(wanted, Label_Moves(4), QRectF(rect()), ends);
    QList<DiameterLabel> shown;
    for (int i = 0; i < labels.size(); ++i)
        if (!placed[i].isNull())
            shown.append({placed[i], labels[i].text, labels[i].line});
    return shown;
}

void RopesWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        setView(ViewFit{zoomOf(kStartExponent), QPointF(kHomeX, kHomeY)});
}
