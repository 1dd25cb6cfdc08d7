#pragma once

#include "cli/BatchChoice.h"

#include <QString>
#include <QStringList>

#include <optional>

class InterruptWatcher;
struct AppContext;

// quorvane-cli --hosts: a batch run through GNU Parallel on the hosts of a file.
struct HostsRequest {
    QString hostFile;
    QString planPath;
    // Given with the files: a new plan is made; otherwise the plan at planPath is run again.
    std::optional<BatchChoice> choice;
    bool overwrite = false;
    QStringList files;
    bool transfer = false; // copy inputs and outputs even where the folders are shared
    AppContext* app = nullptr; // the run's settings (the batch is counted) and probes
};

// Returns the exit status, as a local batch's.
int runOnHosts(const HostsRequest& request, InterruptWatcher& interrupt);
