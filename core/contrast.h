#pragma once

// How well a text reads on its ground, and the colours that make it read:
// used wherever the programs pick a text colour for a ground they do not
// choose (a chart's plate, a colour the user gave a panel, the desktop's
// palette).

#include <QColor>
#include <QPalette>

// Contrast of text and ground, as the accessibility guidelines measure it:
// the relative luminance of an sRGB colour (0 black .. 1 white), and the
// ratio (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 (no
// contrast) to 21 (black on white). Body text wants 4.5 or more.
double Relative_Luminance(const QColor& c);
double Contrast_Ratio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on the ground.
QColor Readable_Text_Colour(const QColor& ground);

// The palette with its disabled texts made readable: where a disabled text
// colour (button text on button, window text on window, text on base) has
// less than `minimum` contrast with its ground, it is moved toward black or
// white until it has; it stays below the active text's contrast, so that
// disabled still looks disabled. Other colours are kept.
QPalette Readable_Disabled_Palette(QPalette palette, double minimum = 3.0);
