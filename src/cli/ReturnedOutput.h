#pragma once

#include "engine/BatchInputs.h"
#include "plan/PlanLine.h"

#include <QString>

// Where a job of a run that copies files leaves its checked output and its log records on
// this computer, in a hidden folder beside the output's name, until they take their place.
struct ReturnPlace {
    QString base;     // <output's folder>/.quorvane-returned
    // J<seq>-<the line's identity>/output.<extension>: the output's name in the job's work
    // folder
    QString relative;
    QString output() const { return base + u'/' + relative; }
    // For GNU Parallel: the part after "/./" is the name in the job's work folder.
    QString returnSpec() const { return base + QStringLiteral("/./") + relative; }
    QString logRelative() const;
    QString log() const { return base + u'/' + logRelative(); }
    QString logReturnSpec() const { return base + QStringLiteral("/./") + logRelative(); }
};

ReturnPlace returnPlace(const PlanLine& line, qsizetype seq);

// Gives the returned output the line's name, never over anything unless the line says
// overwrite, and adds the job's log records to the folder's log. Returns why not (the
// converted file then stays where it is and the reason says where); empty once in place.
QString placeReturned(const PlanLine& line, const ReturnPlace& place, const BatchInputs& inputs);

// Removes the hidden folder's emptied job folders and itself when empty.
void tidyReturnPlace(const ReturnPlace& place);
