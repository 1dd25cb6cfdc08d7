/*
 * Sizes and places a window by its screen's available area, counting the frame; without a screen
 * both functions leave the window alone.
 */
#include "platform/gui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QRect freeArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the frame adds to the window's size.
QSize frameAddition(const QWidget& window) {
    const QSize known = window.frameGeometry().size() - window.size();
    // isEmpty is true if either dimension is zero, so a frame that adds height but no width also
    // gets the title bar estimate.
    if (window.isVisible() && !known.isEmpty())
        return known;
    return QSize(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
}

} // namespace

void fitOnScreen(QWidget& window) {
    const QRect area = freeArea(window);
    if (area.isEmpty())
        return;
    // A free area of 1920x1040 and a 30 pixel title bar limit the window to 1920x1010.
    window.resize(window.size().boundedTo(area.size() - frameAddition(window)));
}

void centreOnScreen(QWidget& window) {
    const QRect area = freeArea(window);
    if (area.isEmpty())
        return;
    const QRect whole(QPoint(), window.size() + frameAddition(window));
    // The area's centre (959, 519) less the centre (399, 314) of an 800x630 frame gives position
    // (560, 205).
    window.move(area.center() - whole.center());
}
