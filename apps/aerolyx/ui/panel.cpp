#include "apps/aerolyx/ui/panel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

namespace aerolyx {

Panel::Panel(QWidget* parent)
    : QFrame(parent)
{
    // (the toolkit then neither paints the panel's background itself nor
    // draws the widgets beneath it where a field of it changes)
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::paintEvent(QPaintEvent* e)
{
    {
        // What the toolkit would paint beneath a styled widget.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    // The frame lies outside the contents: beneath a field, within them,
    // there is none to draw.
    if (!contentsRect().contains(e->region().boundingRect()))
        QFrame::paintEvent(e);
}

QBrush Panel::Ground_Beneath(const QWidget* child) const
{
    const QBrush& ground = palette().window();
    const QRect place = child->geometry();
    if (!testAttribute(Qt::WA_StyledBackground) || ground.style() != Qt::SolidPattern || !ground.isOpaque()
        || !contentsRect().contains(place))
        return QBrush();
    // (a widget of the panel that reaches beneath it is drawn there too)
    for (const QObject* object : children()) {
        const auto* other = qobject_cast<const QWidget*>(object);
        if (other && other != child && other->isVisible() && other->geometry().intersects(place))
            return QBrush();
    }
    return ground;
}

namespace {

bool Whole(qreal v)
{
    return v == std::round(v);
}

// Whether the style draws the same panel for both options.
bool Same_Panel(const QStyleOptionFrame& a, const QStyleOptionFrame& b)
{
    return a.rect.size() == b.rect.size() && a.state == b.state && a.direction == b.direction
           && a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth && a.features == b.features
           && a.frameShape == b.frameShape && a.fontMetrics == b.fontMetrics && a.palette == b.palette;
}

// What lies beneath a field as the toolkit draws it: the panel's ground in
// the window and, drawn alone, the field's own window colour, which the
// toolkit fills it with first; no brush where the two differ or either is
// not known.
QBrush Ground(const QWidget* field)
{
    const auto* panel = qobject_cast<const Panel*>(field->parentWidget());
    if (!panel || field->autoFillBackground() || field->testAttribute(Qt::WA_StyledBackground))
        return QBrush();
    const QBrush ground = panel->Ground_Beneath(field);
    return ground == field->palette().window() ? ground : QBrush();
}

} // namespace

// The application's style, but for a field's panel (its fill and its frame,
// a rounded path drawn antialiased): over the ground it lies on, known
// where the field lies on a Panel of one colour, that panel is drawn once
// for what it is drawn for, and copied in whole device pixels at each paint
// after. Over any other ground, or where the painter turns, scales to part
// pixels or blends, it is drawn as ever.
class KeptFrameStyle : public QProxyStyle {
public:
    KeptFrameStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const QTransform& t = painter->deviceTransform();
        const qreal scale = t.m11();
        const QPointF at = t.map(QPointF(option->rect.topLeft()));
        if (element != PE_PanelLineEdit || !panel || !widget || t.type() > QTransform::TxScale || t.m22() != scale
            || scale <= 0 || !Whole(at.x()) || !Whole(at.y()) || !Whole(scale * option->rect.width())
            || !Whole(scale * option->rect.height()) || painter->opacity() != 1
            || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QBrush ground = Ground(widget);
        if (ground.style() == Qt::NoBrush) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (scale != keptScale || ground != keptGround || !Same_Panel(*panel, keptFor)) {
            keptFor = *panel;
            keptFor.rect.moveTo(0, 0);
            keptScale = scale;
            keptGround = ground;
            kept = QPixmap((QSizeF(keptFor.rect.size()) * scale).toSize());
            kept.setDevicePixelRatio(scale);
            kept.fill(ground.color());
            QPainter over(&kept);
            QProxyStyle::drawPrimitive(element, &keptFor, &over, widget);
            ++made;
        }
        painter->drawPixmap(option->rect.topLeft(), kept);
    }

    mutable int made = 0;

private:
    mutable QStyleOptionFrame keptFor;
    mutable qreal keptScale = 0;
    mutable QBrush keptGround;
    mutable QPixmap kept;
};

PanelField::PanelField(QWidget* parent)
    : QLineEdit(parent)
    , frameStyle(new KeptFrameStyle)
{
    // (the field's style sheet, the panel's, draws over this style as it
    // did over the application's)
    frameStyle->setParent(this);
    setStyle(frameStyle);
}

int PanelField::Frames_Made() const
{
    return frameStyle->made;
}

} // namespace aerolyx
