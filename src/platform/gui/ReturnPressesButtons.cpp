#include "platform/gui/ReturnPressesButtons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

// Qt gives tool buttons no Return of their own.
class ReturnPressesToolButton : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!returnKey || key->isAutoRepeat() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void letReturnPressButtons(QWidget& window) {
    // An auto-default push button presses itself on Return, as it does in a dialog.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->setAutoDefault(true);
    auto* filter = new ReturnPressesToolButton(&window);
    for (QToolButton* button : window.findChildren<QToolButton*>())
        button->installEventFilter(filter);
}
