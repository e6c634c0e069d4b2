#include "widgets/widgetinteraction.h"

#include "core/contrast.h"
#include "widgets/screenroom.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QMenu>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

// The wait cursor of the waits (UserWait): it stands from the first wait's
// beginning until the windows have drawn what the last one's work changed.
struct WaitCursorState {
    int waits = 0;      // waits begun and not ended
    bool shown = false; // the wait cursor is set
    int asking = 0;     // questions standing, the pointer over the wait cursor
    bool owed = false;  // the windows drew while a question stood
};

WaitCursorState& waitState()
{
    static WaitCursorState state;
    return state;
}

// Takes the wait cursor away once no wait stands; a question standing over
// it takes its own pointer away first.
void endWaitCursor()
{
    WaitCursorState& s = waitState();
    if (s.waits > 0 || !s.shown)
        return;
    if (s.asking > 0) {
        s.owed = true;
        return;
    }
    s.owed = false;
    s.shown = false;
    QApplication::restoreOverrideCursor();
}

// A question asked while the program shows the wait cursor is answered with
// the ordinary pointer; the wait cursor comes back with the answer.
class PointerWhileAsked
{
public:
    PointerWhileAsked() : busy(QApplication::overrideCursor() != nullptr)
    {
        ++waitState().asking;
        if (busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~PointerWhileAsked()
    {
        if (busy)
            QApplication::restoreOverrideCursor();
        if (--waitState().asking == 0 && waitState().owed)
            endWaitCursor();
    }
    PointerWhileAsked(const PointerWhileAsked&) = delete;
    PointerWhileAsked& operator=(const PointerWhileAsked&) = delete;

private:
    bool busy;
};
} // namespace

QString Breakable_Text(const QString& text)
{
    // A line breaks at blanks and after a slash; a longer stretch without
    // either (a file name of 250 characters) would run past the box's
    // widest, where the box cuts it off. A zero-width space after each of
    // its characters lets the line break anywhere in it and shows nothing.
    constexpr int kLongest = 40;
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size());
    int start = 0;
    auto flush = [&](int end) {
        const QStringView run = QStringView(text).mid(start, end - start);
        if (run.size() <= kLongest) {
            out += run;
            return;
        }
        for (const QChar c : run) {
            out += c;
            out += zeroWidthSpace;
        }
    };
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.isSpace() || c == QLatin1Char('/') || c == zeroWidthSpace) {
            flush(k);
            out += c;
            start = k + 1;
        }
    }
    flush(int(text.size()));
    return out;
}

namespace {
// A text taller than its screen's room (an export's report of a design with
// many pieces) scrolls within the box, so that the box stands inside the
// screen with its buttons in reach; a text that fits is left as it is.
void Scroll_Tall_Text(QMessageBox* box, QWidget* parent)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!label || !grid || label->text().isEmpty())
        return;
    const QRect room = Screen_Room(parent ? parent->window() : box);
    if (room.isEmpty())
        return;
    // The width the box gives a text that runs past a line, and the height
    // of the box less its text at most: its buttons, its margins, a title
    // bar's room.
    const int width = std::min(room.width() / 2, 500);
    const int otherHeight = 4 * label->fontMetrics().height() + 2 * kTitleBarRoom;
    const bool wrapped = label->wordWrap();
    label->setWordWrap(true);
    const int textHeight = label->heightForWidth(width);
    const int roomForText = room.height() - otherHeight;
    if (textHeight <= roomForText) {
        label->setWordWrap(wrapped);
        return;
    }
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), roomForText);
    grid->addWidget(scroll, row, column, rows, columns);
}
} // namespace

QString WidgetInteraction::boxTitle(const QString& title)
{
    return title.trimmed().isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

std::unique_ptr<QMessageBox> WidgetInteraction::questionBox(QWidget* parent, const QString& text,
                                                            const QString& informative, const QString& title)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(boxTitle(title));
    box->setText(Breakable_Text(text));
    box->setInformativeText(Breakable_Text(informative));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    // Escape, like the title bar's close button, answers Cancel.
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QMessageBox> WidgetInteraction::savePromptBox(QWidget* parent, const QString& text,
                                                              const QString& informative)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(boxTitle(QString()));
    box->setText(Breakable_Text(text));
    box->setInformativeText(Breakable_Text(informative));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    return box;
}

bool WidgetInteraction::question(const QString& text, const QString& informative)
{
    return titledQuestion(QString(), text, informative);
}

bool WidgetInteraction::titledQuestion(const QString& title, const QString& text, const QString& informative)
{
    const PointerWhileAsked pointer;
    const auto box = questionBox(parentWindow(), text, informative, title);
    box->exec();
    return box->clickedButton() == box->button(QMessageBox::Ok);
}

UserInteraction::SaveAnswer WidgetInteraction::saveChanges(const QString& text, const QString& informative)
{
    const PointerWhileAsked pointer;
    const auto box = savePromptBox(parentWindow(), text, informative);
    switch (box->exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

std::unique_ptr<QMessageBox> WidgetInteraction::messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                            const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, boxTitle(title), Breakable_Text(text), QMessageBox::Ok, parent);
    Scroll_Tall_Text(box.get(), parent);
    return box;
}

void WidgetInteraction::warning(const QString& title, const QString& text)
{
    const PointerWhileAsked pointer;
    messageBox(parentWindow(), QMessageBox::Warning, title, text)->exec();
}

void WidgetInteraction::information(const QString& title, const QString& text)
{
    const PointerWhileAsked pointer;
    messageBox(parentWindow(), QMessageBox::Information, title, text)->exec();
}

void WidgetInteraction::about(const QString& title, const QString& text, const QString& informative,
                              const QImage& picture)
{
    const PointerWhileAsked pointer;
    QMessageBox box(parentWindow());
    box.setWindowTitle(title);
    if (!picture.isNull())
        box.setIconPixmap(QPixmap::fromImage(picture));
    box.setText(text);
    box.setInformativeText(informative);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QString WidgetInteraction::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const PointerWhileAsked pointer;
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QFileDialog::Options WidgetInteraction::saveDialogOptions()
{
    return QFileDialog::DontConfirmOverwrite;
}

QString WidgetInteraction::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const PointerWhileAsked pointer;
    // The question about replacing a file is asked by the caller, about the
    // file it writes (Choose_Save_File).
    return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter, nullptr, saveDialogOptions());
}

std::optional<double> WidgetInteraction::number(const QString& title, const QString& label, double value,
                                                double min, double max, int decimals)
{
    const PointerWhileAsked pointer;
    bool ok = false;
    const double chosen = QInputDialog::getDouble(parentWindow(), title, label, value, min, max, decimals, &ok);
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QString> WidgetInteraction::text(const QString& title, const QString& label, const QString& value)
{
    const PointerWhileAsked pointer;
    bool ok = false;
    const QString chosen = QInputDialog::getText(parentWindow(), title, label, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return chosen;
}

QColor WidgetInteraction::color(const QColor& initial, const QString& title)
{
    const PointerWhileAsked pointer;
    return QColorDialog::getColor(initial, parentWindow(), title);
}

bool WidgetInteraction::print(QPrinter* printer, const QString& title)
{
    const PointerWhileAsked pointer;
    QPrintDialog dialog(printer, parentWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

QAction* WidgetInteraction::menu(QMenu* menu, const QList<QAction*>&, const QPoint& globalPos)
{
    const PointerWhileAsked pointer;
    return menu->exec(globalPos);
}

void WidgetInteraction::waitBegins()
{
    WaitCursorState& s = waitState();
    ++s.waits;
    s.owed = false;
    if (!s.shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        s.shown = true;
    }
}

void WidgetInteraction::waitEnds()
{
    WaitCursorState& s = waitState();
    if (s.waits > 0)
        --s.waits;
    if (s.waits > 0 || !s.shown)
        return;
    // The work is done, but the windows draw what it changed only when the
    // event loop turns (a large wing's 3-D view takes longer than its
    // recompute): the wait cursor stands until they have drawn it.
    QTimer::singleShot(0, [] {
        if (waitState().waits > 0)
            return;
        QCoreApplication::sendPostedEvents();
        endWaitCursor();
    });
}

QAction* Popup_Menu(QMenu* menu, const QPoint& globalPos)
{
    return User().menu(menu, menu->actions(), globalPos);
}

void Install_Readable_Palette()
{
    QApplication::setPalette(Readable_Disabled_Palette(QApplication::palette()));
}

void Install_Widget_Interaction()
{
    static WidgetInteraction user;
    Install_User_Interaction(&user);
    Install_Readable_Palette();
}
