#include "patterns/ui/patternarea.h"

#include "core/parastruct.h"
#include "core/viewfit.h"
#include "patterns/patterngeom.h"
#include "patterns/patternsheet.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The cut-mode buttons stand over the view's upper left corner: a fitted
// sheet starts below them.
constexpr int kButtonBand = 36;
} // namespace

PatternArea::PatternArea(QWidget* parent) : View2D(parent)
{
    design = GetDataStruct();
    glob = GetGlobClass();
    // The wheel goes no lower than half a pixel a plan unit, or than a fit
    // that had to go lower to show a large sheet whole.
    setZoomBounds(0.5, 16.0);
}

void PatternArea::initPatternArea()
{
    fittedKinds.clear();
}

QString PatternArea::Create_Previews(int kind, const PatternOptions& options)
{
    PatternSheet sheet;
    sheet.design = design;
    sheet.options = options;
    sheet.font = font();
    QString refusal;
    QStringList notes;
    sheet.notes = &notes;
    QPainterPath drawn = Preview_Pattern(sheet, kind, &refusal);
    patternPath.swap(drawn);
    const PatternWriter* row = Pattern_Writer_Row(kind);
    kindShown = row && row->previewed();
    // A sheet without pieces says why, instead of showing an empty area.
    emptyNote.clear();
    if (patternPath.isEmpty() && kindShown)
        emptyNote = !refusal.isEmpty() ? refusal
                    : !notes.isEmpty() ? notes.join(QLatin1Char('\n'))
                                       : Empty_Sheet_Text(kind);
    // A sheet opens whole, the first time its kind is drawn after the
    // dialog was shown; after that the zoom is the user's.
    if (!patternPath.isEmpty() && !fittedKinds.contains(kind)) {
        fittedKinds.insert(kind);
        fitView();
    } else {
        drawingReady();
    }
    repaint();
    return refusal;
}

void PatternArea::showNote(const QString& note)
{
    patternPath = QPainterPath();
    emptyNote = note;
    kindShown = true;
    drawingReady();
    repaint();
}

QRectF PatternArea::framedSheet() const
{
    const QRectF r = patternPath.controlPointRect();
    const double m = int(r.height() / 20);
    return r.adjusted(-m, -m, m, m);
}

QRectF PatternArea::fitArea() const
{
    return QRectF(rect()).adjusted(0, kButtonBand, 0, 0);
}

std::optional<ViewFit> PatternArea::fittedView()
{
    const QRectF r = patternPath.controlPointRect();
    // Nothing drawn: nothing to fit.
    if ((r.width() <= 0 && r.height() <= 0) || fitArea().isEmpty())
        return std::nullopt;
    // The whole framed sheet in the middle of the view as it is now (the
    // window may have been resized since it was shown), below the cut-mode
    // buttons; a large sheet may need a zoom below the wheel's bounds.
    return Fit_In(framedSheet(), fitArea());
}

void PatternArea::my_paint(QPainter* painter, const QPainterPath& path, const QPen& pen) const
{
    painter->resetTransform();
    applyView(*painter);
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->setPen(pen);
    QPainterPath filled = path;
    filled.setFillRule(Qt::OddEvenFill);
    painter->drawPath(filled);
}

QString PatternArea::chooseHint()
{
    return QStringLiteral("Choose a tab above to preview its pieces, or \"Export all\" to write every DXF file.");
}

void PatternArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    painter.drawRect(rect());
    if (!kindShown) {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(20, kButtonBand, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, chooseHint());
        return;
    }
    QPen pen(Qt::darkRed, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    my_paint(&painter, patternPath, pen);
    if (!emptyNote.isEmpty()) {
        painter.resetTransform();
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(20, 40, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, emptyNote);
    }
}

void PatternArea::mousePressEvent(QMouseEvent* event)
{
    // The middle button's pan is the view's own.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    // One pixel a plan unit, the framed sheet from the corner of the view
    // below the cut-mode buttons.
    if (buttons & Qt::RightButton)
        setView(ViewFit{1.0, patternPath.isEmpty() ? QPointF(0, 0) : fitArea().topLeft() - framedSheet().topLeft()});
    if (buttons & Qt::LeftButton)
        fitView();
}
