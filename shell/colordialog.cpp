/*
 * Colour swatches, each bound to one QColor member of the shared colour record: a click opens a
 * picker and writes the choice straight into the record, and painting fills the swatch with its
 * own copy. ColorDialog rereads the stored colours and refreshes its two swatches on each
 * non-spontaneous show, and writes the record out on OK. The other button only hides the dialog;
 * colours already picked stay in the record.
 */
#include "shell/colordialog.h"
#include "ui_colordialog.h"
#include "widgets/colorclass.h"
#include "core/savefailure.h"
#include "core/userinteraction.h"
#include "widgets/screenroom.h"

#include <QPainter>

namespace {

void paintSwatch(QWidget* w, const QColor& c)
{
    QPainter p(w);
    // An invalid colour is drawn as opaque black.
    const QColor fill = c.isValid() ? c : QColor(0, 0, 0);
    // A fixed 1024×768 rectangle is filled and clipped by the painter, covering any swatch up to
    // that size.
    const QRect r(0, 0, 1024, 768);
    p.fillRect(r, fill);
    p.drawRect(r);
}

// The picker's answer; a cancelled picker keeps the colour the swatch had.
QColor pick(const QColor& initial, const QString& title)
{
    const QColor chosen = User().color(initial, title);
    return chosen.isValid() ? chosen : initial;
}

} // namespace

ColorSwatch::ColorSwatch(QWidget* parent, QColor ColorClass::*member, const char* pickerTitle)
    : QWidget(parent), member(member), pickerTitle(pickerTitle)
{
}

void ColorSwatch::initFromRecord()
{
    // The record's member is copied, so the swatch paints its own value until the next pick.
    ownColor = GetColorClass()->*member;
    update();
}

void ColorSwatch::pickColor()
{
    ownColor = pick(ownColor, pickerTitle);
    // The pick goes into the shared record at once, before OK.
    GetColorClass()->*member = ownColor;
    update();
}

void ColorSwatch::mousePressEvent(QMouseEvent*)
{
    // A press of any mouse button opens the picker.
    pickColor();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    paintSwatch(this, ownColor);
}

CanopyColor::CanopyColor(QWidget* parent)
    : ColorSwatch(parent, &ColorClass::canopyColor, "set canopy color")
{
}

BackgroundColor::BackgroundColor(QWidget* parent)
    : ColorSwatch(parent, &ColorClass::backgroundColor, "set background color")
{
}

ColorDialog::ColorDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ColorDialog), colors(GetColorClass())
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
}

ColorDialog::~ColorDialog()
{
    delete ui;
}

void ColorDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown as it was left.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Read first, so both swatches show the stored colours.
    ReadColorsStream();
    ui->canopy_widget->initCanopyColor();
    ui->background_widget->initBackgrounColor();
    QDialog::showEvent(event);
}

void ColorDialog::on_okButton_clicked()
{
    // A failed write only warns; the dialog hides either way, and the colours stay in the record.
    const FileSaveResult saved = WriteColorsStream();
    if (!saved.ok())
        User().warning(QStringLiteral("Colors"),
                       Save_Failure_Text(QStringLiteral("The display colours"), saved)
                           + QStringLiteral("\nThe views show the colours chosen until the program ends."));
    hide();
}

void ColorDialog::on_pushButton_clicked()
{
    hide();
}
