#pragma once

#include "conversion/BatchResult.h"
#include "conversion/PlanLine.h"

class BatchQueue;

// Converts the line's input into exactly the line's output, as the one file of queue's batch: a
// staged file beside the name, the output check, the log record in the output's folder and the
// failure reason under the file's status line. The name is never moved on to another one: when
// it is taken (by anything, before or while converting) the file fails, unless the line says
// overwrite and what is there is a file or a link. Relative names are taken from the working
// folder; the output's folder is made when missing. Returns once the batch has ended (an event
// loop of its own runs until then); the queue's abort ends the encoder.
FileOutcome convertPlanned(const PlanLine& line, BatchQueue& queue);
