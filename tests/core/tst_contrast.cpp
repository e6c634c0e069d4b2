// The contrast of text and ground and the colours picked by it.

#include <QTest>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>

#include "core/contrast.h"

#include <cmath>

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    // Contrast against the guidelines' published figures: black on white
    // 21:1, a colour on itself 1:1, mid grey #777 on white 4.48:1.
    void contrast()
    {
        QVERIFY(std::abs(Contrast_Ratio(Qt::black, Qt::white) - 21.0) < 1e-9);
        QVERIFY(std::abs(Contrast_Ratio(QColor(0x77, 0x77, 0x77), Qt::white) - 4.48) < 0.01);
        QVERIFY(std::abs(Contrast_Ratio(QColor(10, 200, 30), QColor(10, 200, 30)) - 1.0) < 1e-12);
        QCOMPARE(Contrast_Ratio(Qt::red, Qt::blue), Contrast_Ratio(Qt::blue, Qt::red));
        QVERIFY(std::abs(Relative_Luminance(Qt::white) - 1.0) < 1e-12);
        // the text colour chosen reads at least 4.5:1 on any ground of a
        // colour scale, from red over yellow-green to blue
        const QList<QColor> grounds{Qt::red, QColor(160, 200, 40), QColor(120, 255, 0), Qt::yellow, Qt::cyan,
                                    Qt::blue, QColor(0, 0, 80), QColor(128, 128, 128), Qt::white};
        for (const QColor& g : grounds)
            QVERIFY2(Contrast_Ratio(Readable_Text_Colour(g), g) >= 4.5, qPrintable(g.name()));
        QCOMPARE(Readable_Text_Colour(QColor(160, 200, 40)), QColor(Qt::black));
        QCOMPARE(Readable_Text_Colour(QColor(0, 0, 160)), QColor(Qt::white));
    }

    // Disabled texts made readable on light and dark palettes alike, still
    // fainter than the active texts; readable ones are kept as they are.
    void readableDisabledTexts_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("disabledText");
        QTest::addColumn<QColor>("activeText");
        QTest::newRow("grey on grey") << QColor(239, 239, 239) << QColor(190, 190, 190) << QColor(Qt::black);
        QTest::newRow("invisible") << QColor(200, 200, 200) << QColor(200, 200, 200) << QColor(Qt::black);
        QTest::newRow("dark theme") << QColor(50, 50, 50) << QColor(70, 70, 70) << QColor(Qt::white);
        QTest::newRow("already readable") << QColor(239, 239, 239) << QColor(110, 110, 110) << QColor(Qt::black);
    }
    void readableDisabledTexts()
    {
        QFETCH(QColor, ground);
        QFETCH(QColor, disabledText);
        QFETCH(QColor, activeText);
        QPalette p;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(g, QPalette::Button, ground);
            p.setColor(g, QPalette::Window, ground);
            p.setColor(g, QPalette::Base, ground);
            const QColor text = g == QPalette::Disabled ? disabledText : activeText;
            p.setColor(g, QPalette::ButtonText, text);
            p.setColor(g, QPalette::WindowText, text);
            p.setColor(g, QPalette::Text, text);
        }
        const QPalette r = Readable_Disabled_Palette(p);
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
            const QColor d = r.color(QPalette::Disabled, role);
            const double c = Contrast_Ratio(d, ground);
            QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3").arg(d.name(), ground.name()).arg(c)));
            QVERIFY(c < Contrast_Ratio(activeText, ground));
            if (Contrast_Ratio(disabledText, ground) >= 3.0)
                QCOMPARE(d, disabledText);
            QCOMPARE(r.color(QPalette::Active, role), activeText);
        }
    }
};

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
