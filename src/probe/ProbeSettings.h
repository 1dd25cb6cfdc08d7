#pragma once

#include <QString>

#include <chrono>

class ProbeService;

// The probe time limit: generous, since a slow disk or network share may take a while.
inline constexpr std::chrono::milliseconds kDefaultProbeTimeLimit{30000};

// What a probe needs of the start-up values, copied once so that probes may run on other
// threads while the window goes on. The probe worker lies beside the encoder; service (never
// null) runs the workers.
struct ProbeSettings {
    QString encoderPath;
    QString tempFolder;
    QString workingFolder;
    std::chrono::milliseconds timeLimit = kDefaultProbeTimeLimit;
    ProbeService* service = nullptr;
};
