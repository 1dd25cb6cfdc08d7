#pragma once

#include "conversion/BatchResult.h"
#include "conversion/PlanLine.h"

class ProgressView;

// Converts the line's input into exactly the line's output, as one file of a batch: a staged
// file beside the name, the output check, the log record in the output's folder and the failure
// reason under the file's status line. The name is never moved on to another one: when it is
// taken (by anything, before or while converting) the file fails, unless the line says
// overwrite and what is there is a file or a link. Relative names are taken from the working
// folder; the output's folder is made when missing. The view's abort ends the encoder.
FileOutcome convertPlanned(const PlanLine& line, ProgressView& view);
