#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

struct AppContext;

// The options of batches written as plans and run one line at a time, here or on other hosts.
struct PlanOptions {
    PlanOptions();

    QCommandLineOption plan;
    QCommandLineOption runJob;
    QCommandLineOption runJobFrom;
    QCommandLineOption hosts;
    QCommandLineOption transfer;
    QCommandLineOption planStatus;
    QCommandLineOption planId;

    QList<QCommandLineOption> all() const {
        return {plan, runJob, runJobFrom, hosts, transfer, planStatus, planId};
    }
    bool anySet(const QCommandLineParser& parser) const;
};

// The batch options those modes share with a local batch.
struct BatchOptionRefs {
    const QCommandLineOption& destination;
    const QCommandLineOption& preset;
    const QCommandLineOption& output;
    const QCommandLineOption& overwrite;
};

// Runs the mode the plan options ask for (at least one of them is set) and returns the exit
// status.
int runPlanMode(AppContext& app, const QCommandLineParser& parser, const PlanOptions& options,
                const BatchOptionRefs& batch);
