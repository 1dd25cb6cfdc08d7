#pragma once

#include "conversion/ProgressView.h"

#include <QString>

// Names the view and log folder of the conversion that is running, so the runner's output
// handler (which only gets a chunk) reaches them. One at a time; restored when it ends.
class ProgressTargetScope {
  public:
    ProgressTargetScope(ProgressView& view, const QString& outputFolderText);
    ~ProgressTargetScope();
    ProgressTargetScope(const ProgressTargetScope&) = delete;
    ProgressTargetScope& operator=(const ProgressTargetScope&) = delete;

    struct Target {
        ProgressView* view;
        QString outputFolderText;
    };
    // The running conversion's target, or null.
    static const Target* current();

  private:
    Target m_target;
    const Target* m_previous;
};
