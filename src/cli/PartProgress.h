#pragma once

#include "cli/TerminalProgress.h"
#include "conversion/BatchResult.h"

// The progress of a batch that is a part of a larger one (quorvane-cli --batch-part): only its
// files' own lines, each status line and the reason under it. The abort note and the summary
// are the whole batch's, printed by the process that split it.
class PartProgress : public TerminalProgress {
  public:
    explicit PartProgress(int priorityIndex) : TerminalProgress(false, priorityIndex) {}

    void fileEnded(const QString& statusLine, const FileOutcome& outcome) override {
        m_reasonLine = outcome.kind == FileOutcome::Kind::Failed && !outcome.reason.isEmpty()
                           ? QStringLiteral("  ") + outcome.reason
                           : QString();
        TerminalProgress::fileEnded(statusLine, outcome);
    }
    void appendStatus(const QString& line) override {
        if (m_reasonLine.isEmpty() || line != m_reasonLine)
            return;
        m_reasonLine.clear();
        TerminalProgress::appendStatus(line);
    }

  private:
    QString m_reasonLine; // the line that says why the last file failed, until it is shown
};
