#pragma once

#include "base/Result.h"
#include "engine/BatchResult.h"
#include "plan/BatchJournal.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

class BatchSession;

// The journal's state for how a file ended.
BatchJournal::State journalStateOf(FileOutcome::Kind kind);
struct BatchRequest;

// Keeps a front end's batch written down while the session runs it (see BatchJournal): its plan
// before the first encoder starts, then each file joining, starting and ending, and the batch's
// end. Made just before the session starts the request; it goes with the batch's end.
class JournaledBatch : public QObject {
    Q_OBJECT

  public:
    // Writes request's batch down and follows session (as its child). inputs: every file the
    // batch is given, in order, those still being probed too (empty: the request's files). A
    // failure telling why when it cannot be kept: the batch then runs as it always did.
    static Result<JournaledBatch*> follow(BatchSession& session, const BatchRequest& request,
                                          const QStringList& inputs = {});
    // The session did not start the batch after all: its record goes.
    void drop();

    const BatchJournal& journal() const { return *m_journal; }

  private:
    JournaledBatch(BatchSession& session, std::unique_ptr<BatchJournal> journal,
                   const BatchRequest& request);
    void rowsJoined(int first, int last);
    void rejectUpTo(qsizetype end);
    qsizetype indexOf(qsizetype row) const { return m_rows.value(row, -1); }

    BatchSession& m_session;
    std::unique_ptr<BatchJournal> m_journal;
    PlanLine m_template; // what every line of the batch shares
    QString m_outputFolder;
    QStringList m_inputs;
    QSet<QString> m_given;
    QList<qsizetype> m_rows; // the session's row -> the file's index in the journal
    QList<bool> m_placed;    // a file of the plan has joined or been rejected
};
