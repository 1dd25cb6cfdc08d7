#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

struct AppContext;
struct BatchRequest;
class BatchSession;
class JournaledBatch;

// The options of batches written down as they run (see BatchJournal): resuming one that was
// interrupted and listing them.
struct ResumeOptions {
    ResumeOptions();

    QCommandLineOption resume;
    QCommandLineOption listBatches;

    QList<QCommandLineOption> all() const { return {resume, listBatches}; }
    bool anySet(const QCommandLineParser& parser) const;
};

// Runs --resume [ID] or --list-batches and returns the exit status.
int runResumeMode(AppContext& app, const QCommandLineParser& parser, const ResumeOptions& options);

// Writes request's batch down before session starts it; tells on standard error when it cannot
// (the batch then runs without a record). Null when there is none.
// inputs: as JournaledBatch::follow takes them.
JournaledBatch* journalBatch(BatchSession& session, const BatchRequest& request,
                             const QStringList& inputs);
