#include "cli/HostsRun.h"

int runOnHosts(const HostsRequest&, InterruptWatcher&) {
    return 2;
}
