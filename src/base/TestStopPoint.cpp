/*
 * Compares each point with an environment variable read once and stops the process at the first
 * match.
 */
#include "base/TestStopPoint.h"

#include <csignal>

void testStopPoint(const QString& point) {
    static const QString wanted = qEnvironmentVariable("QUORVANE_TEST_STOP_AT");
    static bool stopped = false;
    if (stopped || wanted.isEmpty() || point != wanted)
        return;
    // Set before the signal: a process that is continued does not stop again.
    stopped = true;
    std::raise(SIGSTOP);
}
