#include "graphics/ui/pattsplineview.h"

#include "core/notify.h"
#include "core/parastruct.h"
#include "widgets/uihelpers.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// The pieces are built at every show, not at construction: the dialogs are
// made before any design is loaded, and a build would only switch the
// export's cut mode to curves (the colouring cuts along the curves).
PattSpline::PattSpline(QWidget* parent) : View2D(parent), model(GetDataStruct())
{
    // A large wing's layout may fit only below the least zoom: the wheel
    // then goes down to that fit.
    setZoomBounds(0.1, 8.0);
}

PattSpline::~PattSpline() = default;

void PattSpline::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous())
        return;
    // Cutting and laying out every piece takes a moment: the wait lasts
    // until the pieces are on the screen.
    busy = std::make_unique<WaitCursor>();
    notify(model.Show());
    drawingReady();
    update();
}

void PattSpline::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden before it was painted: no paint is coming.
    busy.reset();
}

std::optional<ViewFit> PattSpline::fittedView()
{
    return Colouring_Fit(model.outlines, rect());
}

void PattSpline::notify(const QString& notice)
{
    // The same news about the same file is told once, after the show.
    if (notice.isEmpty() || notice == noticeGiven) {
        noticeGiven = notice;
        return;
    }
    noticeGiven = notice;
    QTimer::singleShot(0, this, [notice] { Notify_User(notice); });
}

void PattSpline::SetColoring(bool on)
{
    model.SetColoring(on);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PattSpline::InitGray_PolyColor()
{
    model.InitGray_PolyColor();
    update();
}

bool PattSpline::Save_Canopy_Data()
{
    if (!model.Save_Canopy_Data())
        return false;
    noticeGiven.clear();
    return true;
}

void PattSpline::Warning_Info()
{
    warningsText = QStringLiteral("warnings   \n ");
    for (const QString& w : model.design->designWarnings)
        warningsText += w;
    showToolTip(mapToGlobal(lastMousePos), warningsText);
}

// ---------------------------------------------------------------- input

void PattSpline::mousePressEvent(QMouseEvent* event)
{
    mouseSeen = true;
    lastMousePos = event->position().toPoint();
    if (event->buttons() & Qt::RightButton) {
        Warning_Info();
        update();
    }
    if (event->buttons() & Qt::LeftButton)
        model.Select_Poly(toDrawing(event->position()));
    update();
}

void PattSpline::mouseReleaseEvent(QMouseEvent* event)
{
    mouseSeen = true;
    lastMousePos = event->position().toPoint();
    update();
}

void PattSpline::mouseMoveEvent(QMouseEvent* event)
{
    // The middle button's pan is the view's own.
    if (!mouseSeen)
        return;
    lastMousePos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        model.Select_Poly(toDrawing(event->position()));
    update();
}

void PattSpline::keyPressEvent(QKeyEvent* event)
{
    // A key is a notch of the wheel, about the pointer where it is over
    // the view, else about the middle of the view.
    const int notch = event->text() == QLatin1String("+") ? 120 : event->text() == QLatin1String("-") ? -120 : 0;
    if (notch == 0) {
        // Escape and the other keys are the dialog's.
        QWidget::keyPressEvent(event);
        return;
    }
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    wheelTurned(notch, rect().contains(pointer.toPoint()) ? pointer : QRectF(rect()).center());
}

// ---------------------------------------------------------------- painting

void PattSpline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(model.currentColour.isValid() ? model.currentColour : QColor(Qt::black)));
    painter.drawText(550, 50, QStringLiteral("current color"));
    painter.setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    my_polylist_paint(&painter, 0);
    busy.reset();
}

void PattSpline::my_polylist_paint(QPainter* painter, int)
{
    const QList<QPolygonF>& outlines = model.outlines;
    const QList<QColor>& colours = model.colours;
    // Every invalid colour is equal to this one: a piece without colour is
    // drawn without a brush.
    QColor noColour;
    noColour.setNamedColor(QStringLiteral("0000"));
    painter->save();
    applyView(*painter);
    for (int i = 0; i < outlines.size(); ++i) {
        const QColor c = i < colours.size() ? colours.at(i) : noColour;
        painter->setBrush(c == noColour ? QBrush(Qt::NoBrush) : QBrush(c, Qt::SolidPattern));
        painter->drawPolygon(outlines.at(i), Qt::OddEvenFill);
    }
    painter->restore();
}
