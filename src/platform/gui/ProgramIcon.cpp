/*
 * Chooses an icon from three sources in turn: the desktop theme, a shipped file, Qt's style. The
 * control variant also looks at the palette and recolours a shipped image for dark windows; theme
 * and style icons are returned as they come.
 */
#include "platform/gui/ProgramIcon.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPalette>
#include <QPixmap>

namespace {

// Null when the desktop's theme has no such icon.
QIcon themeIcon(const QString& name) {
    // An icon without any available size would draw nothing, so it counts as missing and the
    // caller moves on to the shipped file.
    const QIcon themed = QIcon::fromTheme(name);
    return themed.availableSizes().isEmpty() ? QIcon() : themed;
}

QImage withLightnessSwapped(QImage image) {
    // The loop below treats each scan line as an array of QRgb, which holds for this 32-bit format
    // with its unpremultiplied alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QColor colour = QColor::fromRgba(line[x]);
            float hue = 0, saturation = 0, lightness = 0, alpha = 0;
            colour.getHslF(&hue, &saturation, &lightness, &alpha);
            // A dark outline of lightness 0.2 becomes 0.8 and the reverse; hue, saturation and
            // alpha stay.
            colour.setHslF(hue, saturation, 1.0f - lightness, alpha);
            line[x] = colour.rgba();
        }
    }
    return image;
}

} // namespace

bool isDarkPalette(const QPalette& palette) {
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QIcon programIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style) {
    if (const QIcon themed = themeIcon(themeName); !themed.isNull())
        return themed;
    if (QFileInfo::exists(shippedPath))
        return QIcon(shippedPath);
    return style->standardIcon(standard);
}

QIcon controlIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style, const QPalette& palette) {
    if (const QIcon themed = themeIcon(themeName); !themed.isNull())
        return themed;
    QImage shipped;
    // The image must also load: a file that exists but cannot be decoded falls through to the
    // standard icon.
    if (QFileInfo::exists(shippedPath) && shipped.load(shippedPath))
        return QIcon(
            QPixmap::fromImage(isDarkPalette(palette) ? withLightnessSwapped(shipped) : shipped));
    return style->standardIcon(standard);
}
