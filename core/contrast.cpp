/*
 * Measures how well text reads on its ground and picks text colours that do. Contrast_Ratio
 * compares two relative luminances. Readable_Text_Colour picks black or white by that ratio, and
 * Readable_Disabled_Palette blends weak disabled text toward that colour.
 */
#include "core/contrast.h"

#include <algorithm>
#include <cmath>

double Relative_Luminance(const QColor& c)
{
    // Linearises each sRGB channel. Converting with toRgb first lets colours given in other specs
    // be measured too.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double Contrast_Ratio(const QColor& a, const QColor& b)
{
    const double la = Relative_Luminance(a), lb = Relative_Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable_Text_Colour(const QColor& ground)
{
    const QColor black(Qt::black), white(Qt::white);
    // On a tie, black is chosen.
    return Contrast_Ratio(black, ground) >= Contrast_Ratio(white, ground) ? black : white;
}

QPalette Readable_Disabled_Palette(QPalette palette, double minimum)
{
    const QPalette::ColorRole pairs[][2] = {{QPalette::ButtonText, QPalette::Button},
                                            {QPalette::WindowText, QPalette::Window},
                                            {QPalette::Text, QPalette::Base}};
    for (const auto& pair : pairs) {
        const QColor ground = palette.color(QPalette::Disabled, pair[1]);
        QColor text = palette.color(QPalette::Disabled, pair[0]);
        if (Contrast_Ratio(text, ground) >= minimum)
            continue;
        const QColor target = Readable_Text_Colour(ground);
        const QColor start = text.toRgb();
        // The text moves toward black or white in twentieths and stops at the first step that
        // reaches `minimum`, so it changes only as much as needed. After all 20 steps it equals
        // the target, even if that still falls short.
        for (int step = 1; step <= 20 && Contrast_Ratio(text, ground) < minimum; ++step) {
            const double t = step / 20.0;
            text = QColor::fromRgbF(float(start.redF() + t * (target.redF() - start.redF())),
                                    float(start.greenF() + t * (target.greenF() - start.greenF())),
                                    float(start.blueF() + t * (target.blueF() - start.blueF())));
        }
        palette.setColor(QPalette::Disabled, pair[0], text);
    }
    return palette;
}
