/*
 * Finds a font that really resolves to fixed pitch, trying the system's choice, then some
 * well-known families, then the other installed fixed-pitch ones.
 */
#include "platform/gui/FixedWidthFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

// QFontInfo describes the font actually matched, whereas QFont would only repeat what was
// requested.
bool resolvesFixed(const QFont& font) {
    return QFontInfo(font).fixedPitch();
}

} // namespace

QFont fixedWidthFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (resolvesFixed(font))
        return font;
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    QStringList candidates = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                              QStringLiteral("Liberation Mono")};
    const QStringList installed = QFontDatabase::families();
    // Appended behind the preferred names, so these are tried last.
    for (const QString& family : installed)
        if (QFontDatabase::isFixedPitch(family) && !candidates.contains(family))
            candidates.append(family);
    for (const QString& family : candidates) {
        if (!installed.contains(family))
            continue;
        font.setFamily(family);
        if (resolvesFixed(font))
            return font;
    }
    // Nothing passed the check; the generic name goes out unchecked, with the typewriter hint
    // still set.
    font.setFamily(QStringLiteral("monospace"));
    return font;
}
