#pragma once

#include <QRect>
#include <cmath>

// Layout measures are twips, 1/1440 inch: 15 to a pixel at 96 dpi, scaled with the screen.
inline int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

inline float pixelsToTwips(int pixels, double dpi) {
    return float(pixels) * 1440.0f / float(dpi);
}

inline QRect twipsRect(double left, double top, double width, double height, double dpi) {
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
            twipsToPixels(height, dpi)};
}
