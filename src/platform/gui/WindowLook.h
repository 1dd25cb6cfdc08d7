#pragma once

#include <QFont>
#include <QScreen>
#include <QWidget>

// The classic dialog face; where Tahoma is not installed the desktop's sans serif stands in.
inline QFont tahomaFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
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
