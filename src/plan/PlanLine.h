#pragma once

#include "base/Result.h"
#include "presets/Preset.h"

#include <QString>

// One file of a batch plan: the input, the output name decided up front and everything the
// encoder's options are made of, so that any host makes the same file whatever presets it has.
struct PlanLine {
    QString input;
    QString output;
    // Its name matters to the encoder's options: one holding "Audio" writes sound alone.
    QString destination;
    Preset preset; // Name: the preset's name, for people reading the plan
    bool overwrite = false;

    bool operator==(const PlanLine& other) const;
};

// One line of text, no line break in it: name="value" fields separated by a blank, named as in
// the preset files where the preset has the value. Values are quoted with C escapes for
// backslashes, quotes, control characters and bidirectional controls, so any file name fits;
// the line always starts with "input=", never with a dash.
QString writePlanLine(const PlanLine& line);

// The line writePlanLine wrote, or one a person edited keeping its form: every field exactly
// once, in any order, separated by blanks; nothing else. A failure telling why for anything
// else.
Result<PlanLine> readPlanLine(const QString& text);
