#pragma once

#include "base/Result.h"
#include "plan/PlanLine.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A batch written down so that it outlives its process: a folder of its own in the user's state
// folder with the batch's plan (the --plan format, written whole and renamed into place before
// the first encoder starts) and a journal of each file's state, one line per change appended and
// flushed to the disk before the batch goes on. A crash or a power cut at any instant leaves a
// journal that reads back: a torn last line is ignored. The folder is locked (flock) while a
// program runs or resumes the batch, so two never resume the same one, across pid namespaces.
class BatchJournal {
  public:
    enum class State { Waiting, Converting, Done, Failed, Aborted, Skipped };

    // One file of the batch as its plan and journal tell it.
    struct File {
        PlanLine line;
        // The input's size and modification time (ms) when the file joined the batch: an input
        // changed since is not converted on resume.
        qint64 size = -1;
        qint64 modified = -1;
        State state = State::Waiting;
        QString output; // where it was put, once done (the plan's name unless moved on)
        QString reason; // why it failed
    };

    // What a batch's folder holds.
    struct Record {
        QString id;
        QDateTime begun;
        QList<File> files;
        bool finished = false;
        // A program runs or resumes it now.
        bool locked = false;

        // Files not converted yet.
        qsizetype notConverted() const;
        // Ended by a kill, crash or power cut: to be resumed.
        bool interrupted() const { return !finished && !locked; }
    };

    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    // $XDG_STATE_HOME (else ~/.local/state) / the application's name / batches.
    static QString folder();

    // Writes a new batch down and locks it: its plan, then each file joining. A failure telling
    // why (no private state folder, a full disk, ...).
    static Result<std::unique_ptr<BatchJournal>> begin(const QList<PlanLine>& lines);
    // Locks an existing batch to resume it; a failure when it is locked by another program, is
    // finished or unreadable.
    static Result<std::unique_ptr<BatchJournal>> resume(const QString& id);

    const QString& id() const { return m_id; }
    // The batch as read when resumed, or as begun.
    const Record& record() const { return m_record; }

    // What happens, each written before it returns (and, but for a file's start, on the disk);
    // a failure to write is kept (failed()) and the batch goes on: losing the journal must not
    // lose the batch.
    void joined(const PlanLine& line);
    void started(qsizetype index);
    void ended(qsizetype index, State state, const QString& output, const QString& reason = {});
    // The batch ended (every file done, failed or skipped, or aborted by the user).
    void finish();
    bool failed() const { return m_failed; }

    // Reads a batch's folder without locking it; nothing when there is no such batch (or its
    // plan was never written whole).
    static std::optional<Record> read(const QString& id);
    // This user's batches, oldest first. Finished ones older than 30 days are removed on the way.
    static QList<Record> list();
    // Removes a batch that no program runs; false when locked or not there.
    static bool discard(const QString& id);

  private:
    BatchJournal() = default;
    // Writes line whole; sync: on the disk before it returns.
    bool append(const QByteArray& line, bool sync = true);

    QString m_id;
    QString m_path; // the batch's folder
    int m_lock = -1;
    int m_journal = -1;
    bool m_failed = false;
    Record m_record;
};

// A batch id names a folder: only the characters ids are made of, never a path.
bool isBatchId(const QString& text);
