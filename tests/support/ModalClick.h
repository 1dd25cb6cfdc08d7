#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Clicks a button of a modal window once that window is shown, so a test can run the window's
// own exec() without blocking. Gives up (closing the window) after about four minutes of
// waiting, so a window that never shows its button cannot hang the test; a window that follows
// a whole batch of real conversions on a busy machine still gets its click. beforeClick runs first,
// while the window is shown (to look at it).
inline void clickWhenShown(QWidget* window, const QString& buttonName,
                           std::function<void()> beforeClick = {}) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QPointer<QWidget> target(window);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, tries, target, buttonName, beforeClick] {
                         if (!target) {
                             timer->deleteLater();
                             return;
                         }
                         auto* button = target->findChild<QAbstractButton*>(buttonName);
                         if (target->isVisible() && button) {
                             timer->deleteLater();
                             if (beforeClick)
                                 beforeClick();
                             button->click();
                         } else if (++*tries > 24000) {
                             timer->deleteLater();
                             target->close();
                         }
                     });
    timer->start(10);
}
