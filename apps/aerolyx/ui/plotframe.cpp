/*
 * Sets ZoomView's zoom limits and a left-click reset on top of View2D. Also gives the views a
 * numbered pen table and a fixed-notation number formatter.
 */
#include "apps/aerolyx/ui/plotframe.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace aerolyx {

ZoomView::ZoomView(QWidget* parent)
    : View2D(parent)
    , data(GetMyData())
{
    setZoomBounds(kMinScale, kMaxScale);
    // The form's style sheets paint the views' backgrounds.
    setAttribute(Qt::WA_StyledBackground);
}

void ZoomView::mousePressEvent(QMouseEvent* e)
{
    // When the left button is held, the view is set to a default-constructed ViewFit; other
    // presses do nothing here.
    if (e->buttons() & Qt::LeftButton)
        setView(ViewFit());
}

void ZoomView::Apply_Zoom(QPainter* painter) const
{
    applyView(*painter);
}

void SetPenColor(QPainter* p, int index)
{
    struct Entry {
        Qt::GlobalColor colour;
        int width;
    };
    static const Entry table[] = {
        {Qt::red, 0},      {Qt::blue, 0},        {Qt::cyan, 1},     {Qt::gray, 0},
        {Qt::magenta, 0},  {Qt::black, 1},       {Qt::yellow, 0},   {Qt::darkRed, 0},
        {Qt::darkBlue, 2}, {Qt::darkCyan, 0},    {Qt::darkGray, 0}, {Qt::darkMagenta, 0},
        {Qt::green, 0},    {Qt::darkYellow, 0},
    };
    // Indices count from 1 over the 14 entries, so index 9 gives table[8], a dark blue pen 2 wide.
    // Indices 0 or 15 return with the pen unchanged.
    if (index < 1 || index > 14)
        return;
    const Entry& e = table[index - 1];
    p->setPen(QPen(QBrush(e.colour, Qt::SolidPattern), e.width, Qt::SolidLine, Qt::SquareCap,
                   Qt::BevelJoin));
}

QString Fixed(double value, int decimals, int width)
{
    return QString("%1").arg(value, width, 'f', decimals);
}

} // namespace aerolyx
