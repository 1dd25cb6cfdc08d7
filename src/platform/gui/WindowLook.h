#pragma once

#include <QFont>
#include <QScreen>
#include <QWidget>

// The desktop's font of a widget, larger by factor, for a title or hint that stands out.
inline QFont enlargedFont(const QWidget* widget, qreal factor, bool bold = false) {
    QFont font = widget->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setBold(bold);
    return font;
}

// A window takes its owner's icon when it is created.
inline void takeOwnerIcon(QWidget* window, const QWidget* owner) {
    if (owner)
        window->setWindowIcon(owner->windowIcon());
}

// Places a window centred over another one (or over the screen when there is none shown).
inline void centreOver(QWidget* window, const QWidget* over) {
    window->adjustSize();
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = window->screen())
        area = screen->availableGeometry();
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}
