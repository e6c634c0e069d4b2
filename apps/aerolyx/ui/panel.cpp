#include "apps/aerolyx/ui/panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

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

} // namespace aerolyx
