#pragma once

#include <QScrollArea>

// A scroll area that asks for its widget's whole size (Qt's own stops at about 36 by 24 lines),
// so a window opens with nothing to scroll; it scrolls only when the window is made, or must be,
// smaller than its widget's least size.
class ContentSizedScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
    }
};
