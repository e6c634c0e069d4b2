// The panel's fields keep their frame. After every change of what the frame
// depends on (size, enabled, read-only, focus, palette, direction, the style
// sheet beneath, the pixel ratio, a widget beneath), a field draws as a line
// edit of the same state beside it that keeps nothing, to the byte; and its
// style draws the frame once for a state, not at each text.

#include "apps/aerolyx/ui/panel.h"
#include "tests/common/statewait.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QStyleHints>
#include <QTest>

#include <memory>
#include <vector>

using namespace aerolyx;

namespace {
// The window's panel colour.
const char* const kPanelSheet = "background-color: rgb(208, 208, 208);";
} // namespace

class TestPanelField : public QObject {
    Q_OBJECT
    // A panel as the window's, with a field of it and a plain line edit,
    // set as the window's fields are.
    std::unique_ptr<Panel> panel;
    PanelField* field = nullptr;
    QLineEdit* plain = nullptr;

    // The edit drawn alone at the pixel ratio, over magenta (what a field
    // leaves undrawn shows).
    static QImage Drawn(QLineEdit* edit, qreal ratio)
    {
        QImage image((QSizeF(edit->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        edit->render(&image);
        return image;
    }
    void Focus(QLineEdit* edit)
    {
        edit->setFocus();
        WAIT_FOR_STATE(edit->hasFocus());
    }

private slots:
    void initTestCase()
    {
        // A cursor that stands rather than blinks.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        panel = std::make_unique<Panel>();
        panel->resize(400, 200);
        panel->setStyleSheet(kPanelSheet);
        panel->setFrameShape(QFrame::StyledPanel);
        field = new PanelField(panel.get());
        plain = new QLineEdit(panel.get());
        QFont font("Times New Roman", 12);
        font.setBold(true);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            edit->setFont(font);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setText("0.00");
        }
        field->move(20, 20);
        plain->move(20, 100);
        panel->show();
        WAIT_FOR_EXPOSED(panel.get());
        panel->activateWindow();
        WAIT_FOR_STATE(QApplication::activeWindow() == panel.get());
    }

    void cleanupTestCase() { panel.reset(); }

    // Each row changes the state the row before left; the field's kept
    // frame was made for that one.
    void drawnAsThePlainStyleDraws_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("text");
        const QString grey = kPanelSheet;
        const QColor blue(48, 140, 198);
        const auto ltr = Qt::LeftToRight;
        QTest::newRow("the angle's field") << QSize(51, 41) << grey << true << false << false << blue << ltr << "0.00";
        QTest::newRow("another text") << QSize(51, 41) << grey << true << false << false << blue << ltr << "-20.00";
        QTest::newRow("focus") << QSize(51, 41) << grey << true << false << true << blue << ltr << "-20.00";
        QTest::newRow("focus, another text") << QSize(51, 41) << grey << true << false << true << blue << ltr << "1.05";
        QTest::newRow("focus gone") << QSize(51, 41) << grey << true << false << false << blue << ltr << "1.05";
        QTest::newRow("wider") << QSize(141, 25) << grey << true << false << false << blue << ltr << "1.05";
        QTest::newRow("read-only") << QSize(141, 25) << grey << true << true << false << blue << ltr << "-0.4512";
        QTest::newRow("read-only, focus") << QSize(141, 25) << grey << true << true << true << blue << ltr << "-0.4512";
        QTest::newRow("disabled") << QSize(141, 25) << grey << false << true << false << blue << ltr << "-0.4512";
        QTest::newRow("enabled again") << QSize(141, 25) << grey << true << false << false << blue << ltr << "3";
        QTest::newRow("taller, same width") << QSize(141, 41) << grey << true << false << false << blue << ltr << "3";
        QTest::newRow("taller, focus") << QSize(141, 41) << grey << true << false << true << blue << ltr << "3";
        QTest::newRow("another highlight, focus")
            << QSize(141, 41) << grey << true << false << true << QColor(200, 30, 30) << ltr << "3";
        QTest::newRow("right to left") << QSize(141, 41) << grey << true << false << true << blue << Qt::RightToLeft << "3";
        QTest::newRow("another ground")
            << QSize(141, 41) << "background-color: rgb(90, 120, 60);" << true << false << false << blue << ltr << "3";
        // (the sheet's ground lets magenta through: the frame is not kept)
        QTest::newRow("a ground that shows through")
            << QSize(141, 41) << "background-color: rgba(255, 0, 0, 90);" << true << false << false << blue << ltr << "3";
        // The style's own panel, which leaves its corners undrawn.
        QTest::newRow("no sheet") << QSize(141, 41) << QString() << true << false << false << blue << ltr << "3";
        QTest::newRow("no sheet, focus") << QSize(141, 41) << QString() << true << false << true << blue << ltr << "3";
        QTest::newRow("a sheet's own border")
            << QSize(141, 41) << grey + "border: 2px solid rgb(0, 0, 160);" << true << false << false << blue << ltr << "3";
        QTest::newRow("the panel's sheet again") << QSize(141, 41) << grey << true << false << false << blue << ltr << "3";
        QTest::newRow("tiny") << QSize(3, 3) << grey << true << false << false << blue << ltr << "3";
        QTest::newRow("the thickness field") << QSize(61, 25) << grey << true << true << false << blue << ltr << "12.0";
    }

    void drawnAsThePlainStyleDraws()
    {
        QFETCH(QSize, size);
        QFETCH(QString, sheet);
        QFETCH(bool, enabled);
        QFETCH(bool, readOnly);
        QFETCH(bool, focus);
        QFETCH(QColor, highlight);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, text);
        if (panel->styleSheet() != sheet)
            panel->setStyleSheet(sheet);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            edit->resize(size);
            edit->setEnabled(enabled);
            edit->setReadOnly(readOnly);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Highlight, highlight);
            edit->setPalette(palette);
            edit->setLayoutDirection(direction);
            edit->setText(text);
        }
        // (focus is one field's at a time: each is drawn while it has it)
        std::vector<QImage> drawn[2];
        int k = 0;
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            if (focus)
                Focus(edit);
            else
                panel->setFocus();
            QCOMPARE(edit->hasFocus(), focus);
            // A ratio with a device size of whole pixels and one without,
            // between the window's own.
            for (qreal ratio : {1.0, 2.0, 1.5, 1.0})
                drawn[k].push_back(Drawn(edit, ratio));
            drawn[k].push_back(edit->grab().toImage());
            // and in the panel, over what it paints beneath
            drawn[k].push_back(panel->grab(edit->geometry()).toImage());
            ++k;
        }
        for (size_t i = 0; i < drawn[0].size(); ++i)
            QVERIFY2(drawn[0][i] == drawn[1][i], qPrintable(QString("drawing %1").arg(i)));
    }

    // A widget of the panel that reaches beneath a field shows at its
    // corners, as it does beneath a plain line edit.
    void aWidgetBeneathShows()
    {
        panel->setStyleSheet(kPanelSheet);
        panel->setFocus();
        std::vector<QLabel*> beneath;
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            edit->resize(61, 25);
            edit->setEnabled(true);
            edit->setReadOnly(false);
            edit->setLayoutDirection(Qt::LeftToRight);
        }
        // (where nothing reaches beneath it, the field keeps its frame)
        const int made = field->Frames_Made();
        panel->grab(field->geometry());
        QCOMPARE(field->Frames_Made(), made + 1);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            auto* label = new QLabel(panel.get());
            label->setStyleSheet("background-color: rgb(0, 0, 160);");
            label->setGeometry(edit->x() - 4, edit->y() - 4, 10, 10);
            label->show();
            label->lower();
            beneath.push_back(label);
        }
        const QImage fieldThere = panel->grab(field->geometry()).toImage();
        const QImage plainThere = panel->grab(plain->geometry()).toImage();
        for (QLabel* label : beneath)
            delete label;
        QCOMPARE(fieldThere, plainThere);
    }

    // Texts change, the frame stays: the style draws it again only for a
    // state it has not drawn it for last.
    void frameDrawnOncePerState()
    {
        panel->setStyleSheet(kPanelSheet);
        field->resize(51, 41);
        field->setEnabled(true);
        field->setReadOnly(false);
        field->setLayoutDirection(Qt::LeftToRight);
        panel->setFocus();
        Drawn(field, 1);
        const int made = field->Frames_Made();
        for (const char* text : {"-20", "20", "1.05", "4.00"}) {
            field->setText(text);
            Drawn(field, 1);
        }
        QCOMPARE(field->Frames_Made(), made);
        field->resize(61, 25);
        Drawn(field, 1);
        Drawn(field, 1);
        QCOMPARE(field->Frames_Made(), made + 1);
        Drawn(field, 2);
        QCOMPARE(field->Frames_Made(), made + 2);
    }
};

QTEST_MAIN(TestPanelField)
#include "tst_aerolyxpanelfield.moc"
