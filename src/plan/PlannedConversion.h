#pragma once

#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "plan/PlanLine.h"

#include <QDateTime>

#include <optional>

class BatchSession;
class ProbeQueue;

// Converts the line's input into exactly the line's output, as the one file of a batch of the
// session: a staged file beside the name, the output check, the log record in the output's folder
// and the failure reason under the file's status line. The name is never moved on to another one:
// when it is taken (by anything, before or while converting) the file fails, unless the line says
// overwrite and what is there is a file or a link. Relative names are taken from the working
// folder; the output's folder is made when missing. A line whose output is already there and
// whole (PlanLineDone) is not converted again: run() tells it Done and alreadyConverted() says
// so, with no batch started.
class PlannedConversion {
  public:
    // start: the start-up values (BatchRequest::fromSettings) the line's batch runs with.
    PlannedConversion(PlanLine line, BatchSession& batch, BatchRequest start);

    // When the line's plan was written: an overwriting line's output counts as converted only
    // when written since. Without it such a line is always converted.
    void setPlanWritten(const QDateTime& when) { m_planWritten = when; }

    // Probes the input, then converts it; returns once the batch has ended. One event loop runs
    // meanwhile, so abort() may come from an event at any point.
    FileOutcome run();
    // Ends the encoder through the session's abort; during the probe, the probe ends and the batch
    // starts aborted, converting nothing.
    void abort();

    bool alreadyConverted() const { return m_alreadyConverted; }

  private:
    PlanLine m_line;
    BatchSession& m_batch;
    BatchRequest m_start;
    ProbeQueue* m_probe = nullptr; // while the input is probed
    bool m_aborted = false;
    std::optional<QDateTime> m_planWritten;
    bool m_alreadyConverted = false;
};
