#pragma once

#include <QString>

#include <chrono>

struct AppContext;
class InterruptWatcher;

// What quorvane-cli --watch converts with.
struct WatchRequest {
    QString folder;
    QString destination;
    QString preset;
    QString output;
    bool overwrite = false;
    int jobs = 1;
    // How long a file's size and time must stay the same before it is converted, and how often
    // the folder is looked through for what the file system did not report.
    // QUORVANE_WATCH_STEADY_SECONDS and QUORVANE_WATCH_RESCAN_SECONDS change them.
    std::chrono::milliseconds steady{5000};
    std::chrono::milliseconds rescan{30000};

    // The defaults, or the environment's values where it sets them.
    void takeEnvironment();
};

// Converts every media file in the folder and every one that arrives, each once its writing
// has ended and once across runs, until SIGTERM or SIGINT ends it. Returns the exit status:
// 2 when it cannot start, otherwise 128 + the signal's number.
int runWatchMode(AppContext& app, const WatchRequest& request, InterruptWatcher& interrupt);
