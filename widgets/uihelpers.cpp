/*
 * Helpers shared by the dialogs: number text from fields, warnings and file choosing through the
 * installed user interaction (User()), tab titles, caption fitting and printing. Print_Widget goes
 * through Print_Drawing, which sets up the printer and the painter's transform and then calls the
 * caller's paint function. Fit_Caption takes its size from Fitting_Point_Size. WaitCursor pushes
 * one override cursor for its lifetime.
 */
#include "widgets/uihelpers.h"

#include <QFontMetricsF>

#include <algorithm>

#include "core/userinteraction.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTabBar>
#include <QToolTip>
#include <QFileInfo>

QString CheckDoubleStr(QString text)
{
    // The text comes by value, so only the copy is changed: "1,5" becomes "1.5", and the caller's
    // string keeps its comma.
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

double doubleFromEdit(QLineEdit* edit)
{
    // QString::toDouble always reads a point as the decimal separator.
    return CheckDoubleStr(edit->text()).toDouble();
}

void Show_Warning(const QString& title, const QString& text)
{
    User().warning(title, text);
}

void showToolTip(QPoint globalPos, const QString& text)
{
    QToolTip::showText(globalPos, text);
}

void Tab_Select(int current, QFont font, QTabWidget* tabs)
{
    QFont f = font;
    f.setBold(true);
    // Every call rewrites every title in full: with tab 1 current, "Wing" shows as "WING" and the
    // others go to lower case, e.g. "tail".
    for (int i = 0; i < tabs->count(); ++i) {
        if (i == current) {
            tabs->setTabText(i, tabs->tabText(i).toUpper());
            // Only the tab titles turn bold: a bold tab widget would pass its
            // font to every page, whose fixed-size labels then clip.
            tabs->tabBar()->setFont(f);
        } else {
            tabs->setTabText(i, tabs->tabText(i).toLower());
        }
    }
}

void Print_Drawing(QSize size, const std::function<void(QPainter*)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setColorMode(QPrinter::GrayScale);

    // A cancelled print dialog prints nothing.
    if (!User().print(&printer, "Print this page ?  "))
        return;

    QPainter painter;
    // With no painter on the printer, nothing is drawn and the function just returns.
    if (!painter.begin(&printer))
        return;
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    // A zero-sized drawing counts as one pixel, so the scale below never divides by zero.
    const int w = qMax(1, size.width());
    const int h = qMax(1, size.height());
    // The smaller ratio keeps the whole drawing on the page: a page of 6000x4000 device pixels and
    // a drawing of 800x400 give min(7.5, 10) = 7.5.
    const double s = qMin(double(page.width()) / double(w), double(page.height()) / double(h));
    // The drawing's own middle on the page's middle, whatever the screen.
    painter.translate(paper.x() + page.width() / 2, paper.y() + page.height() / 2);
    painter.scale(s, s);
    // Read from this line upwards, a drawing point p lands at centre + s x (p - (w/2, h/2)).
    painter.translate(-w / 2.0, -h / 2.0);
    paint(&painter);
    painter.end();
}

void Print_Widget(QWidget* widget)
{
    Print_Drawing(widget->size(), [widget](QPainter* painter) {
        // The widget is drawn from its own top left, with its window background and its children.
        widget->render(painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
}

QString strippedName(const QString& path)
{
    return QFileInfo(path).fileName();
}

WaitCursor::WaitCursor()
{
    // Qt keeps override cursors on a stack, so nested WaitCursors each push one and each
    // destructor pops one.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

QString Open_File_Name(QWidget*, const QString& caption, const QString& dir, const QString& filter)
{
    return User().openFileName(caption, dir, filter);
}

int Fitting_Point_Size(const QFont& font, const QString& text, int width, int smallest)
{
    QFont f = font;
    // pointSize() is -1 for a font sized in pixels; such a font is tried from 10 points.
    const int start = font.pointSize() > 0 ? font.pointSize() : 10;
    for (int points = start; points > smallest; --points) {
        f.setPointSize(points);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width)
            return points;
    }
    // Reached when no tried size fits, or when start is already at or below smallest: start 10 and
    // smallest 7 try 10, 9 and 8, then give 7; start 6 gives 6.
    return std::min(start, smallest);
}

void Fit_Caption(QWidget* caption, const QFont& font, const QString& text, int width, int extra)
{
    QFont f = font;
    // The widget's own part is taken off first: width 120 with extra 20 fits the text into 100
    // pixels.
    f.setPointSize(Fitting_Point_Size(font, text, width - extra));
    caption->setFont(f);
}
