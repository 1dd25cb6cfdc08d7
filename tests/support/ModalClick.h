#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Clicks a button of a modal window once that window is shown, so a test can run the window's
// own exec() without blocking. Gives up (closing the window) after two minutes of waiting, so a
// window that never shows its button cannot hang the test, while a slow, loaded machine that
// shows it late still gets its click. beforeClick runs first, while
// the window is shown (to look at it).
inline void clickWhenShown(QWidget* window, const QString& buttonName,
                           std::function<void()> beforeClick = {}) {
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QPointer<QWidget> target(window);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, waited, target, buttonName, beforeClick] {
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
                         } else if (waited->elapsed() > 120000) {
                             timer->deleteLater();
                             target->close();
                         }
                     });
    timer->start(10);
}

// Hands the modal window on top to act every 10 ms once one is shown, until act returns true
// (it has closed the window). Gives up (closing the window) after about ten seconds, so a test
// whose condition never comes true fails instead of hanging.
inline void whileModalShown(std::function<bool(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && act(modal)) {
            timer->deleteLater();
        } else if (++*tries > 1000) {
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}

// Runs the event loop until window is hidden (a window that shows itself modally without a loop
// of its own, answered by clickWhenShown). Gives up a little after clickWhenShown would.
inline bool waitUntilHidden(QWidget* window) {
    QPointer<QWidget> target(window);
    return QTest::qWaitFor([&] { return !target || !target->isVisible(); }, 130000);
}
