#pragma once

#include <QString>

// Lets a test stop the program at a named point of a batch (the journal written for a file's
// start or end, an output being checked or just renamed) to kill it there: when the environment
// variable QUORVANE_TEST_STOP_AT names the point, the process stops itself (SIGSTOP) the first
// time it gets there. Nothing else sets that variable, and then this does nothing.
void testStopPoint(const QString& point);
