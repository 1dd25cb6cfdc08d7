/*
 * Mirrors a running batch session into its journal. follow() plans the outputs, opens the journal
 * and attaches a follower to the session, whose signals then drive it: inserted rows are matched
 * to planned files, and starts and ends are passed on under the matched index. The input list, the
 * placed flags and the journal's lines share that index and must grow together, while m_rows
 * translates session rows into it. The follower deletes itself when the batch ends or is dropped.
 */
#include "plan/JournaledBatch.h"

#include "engine/BatchInputs.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "plan/BatchPlan.h"
#include "presets/AudioOnly.h"

BatchJournal::State journalStateOf(FileOutcome::Kind kind) {
    switch (kind) {
    case FileOutcome::Kind::Done:
        return BatchJournal::State::Done;
    case FileOutcome::Kind::Failed:
        return BatchJournal::State::Failed;
    case FileOutcome::Kind::Aborted:
        return BatchJournal::State::Aborted;
    case FileOutcome::Kind::Skipped:
        break;
    }
    return BatchJournal::State::Skipped;
}

// Gives a follower owned by the session, a failure with a reason when the journal cannot begin, or
// a failure without one when the request is not of a kind to keep.
Result<JournaledBatch*> JournaledBatch::follow(BatchSession& session, const BatchRequest& request,
                                               const QStringList& given) {
    // One file to an exact name is a plan's line, kept by its plan; without a preset nothing
    // converts.
    if (!request.exactOutput.isEmpty() || !request.preset || request.files.isEmpty())
        return Failure{};
    QStringList inputs = given;
    if (inputs.isEmpty())
        for (const VideoInfoPtr& video : request.files)
            inputs.append(video->filePath);
    // The names a batch converting them one after another gives them: the batch's own, unless
    // a name is taken while it runs.
    PlanRequest planned{request.outputFolder, request.destination, *request.preset,
                        request.overwrite};
    const QList<PlanLine> lines = planBatch(inputs, planned);
    Result<std::unique_ptr<BatchJournal>> journal = BatchJournal::begin(lines);
    if (!journal)
        return Failure{journal.reason()};
    auto* follower = new JournaledBatch(session, std::move(*journal), request);
    // Every planned output is reserved here, so that a file joining later is not given one of
    // these names.
    for (const PlanLine& line : lines) {
        follower->m_given.insert(line.output);
        follower->m_inputs.append(line.input);
    }
    follower->m_placed.fill(false, lines.size());
    return follower;
}

JournaledBatch::JournaledBatch(BatchSession& session, std::unique_ptr<BatchJournal> journal,
                               const BatchRequest& request)
    : QObject(&session), m_session(session), m_journal(std::move(journal)),
      m_outputFolder(request.outputFolder) {
    m_template.destination = request.destination;
    m_template.preset = *request.preset;
    m_template.preset.isAudioOnly = writesAudioOnly(*request.preset, request.destination);
    m_template.overwrite = request.overwrite;
    connect(&session.model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsJoined(first, last); });
    connect(&session, &BatchSession::fileStarted, this,
            [this](qsizetype row, const VideoInfoPtr&) { m_journal->started(indexOf(row)); });
    connect(&session, &BatchSession::fileEnded, this,
            [this](qsizetype row, const FileOutcome& outcome) {
                m_journal->ended(indexOf(row), journalStateOf(outcome.kind), outcome.outputPath,
                                 outcome.reason);
            });

    connect(&session, &BatchSession::ended, this, [this] {
        // Files that never joined get their final state before the journal is finished.
        // deleteLater() is used because the session is still delivering the signal that called
        // this.
        rejectUpTo(m_placed.size());
        m_journal->finish();
        deleteLater();
    });
}

void JournaledBatch::rowsJoined(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QString input =
            m_session.model().data(m_session.model().index(row), BatchModel::InputRole).toString();
        qsizetype index = -1;
        // The first unplaced entry wins, so an input given twice takes its two places in turn.
        // With a, b, a planned and b rejected, the rows a, a take 0 and 2, and rejectUpTo(2) marks
        // 1 as failed.
        for (qsizetype i = 0; i < m_placed.size() && index < 0; ++i)
            if (!m_placed.at(i) && m_inputs.at(i) == input)
                index = i;
        if (index < 0) { // not planned: it joins the plan's end
            PlanLine line = m_template;
            line.input = input;
            m_inputs.append(input);
            line.output =
                Conversion::getOutputPath(input, m_outputFolder, m_template.preset,
                                          m_template.overwrite, BatchInputs(m_inputs), m_given);
            m_given.insert(line.output);
            m_journal->joined(line);
            m_placed.append(true);
            index = m_placed.size() - 1;
        }
        rejectUpTo(index);
        m_placed[index] = true;
        if (m_rows.size() <= row)
            m_rows.resize(row + 1, -1);
        m_rows[row] = index;
    }
}

void JournaledBatch::rejectUpTo(qsizetype end) {
    // Files join in the order given: one the batch went past without it joining was rejected.
    for (qsizetype i = 0; i < end; ++i) {
        // Skipping placed entries keeps a joined file from being recorded as failed, and setting
        // the flag keeps a rejected one from being ended twice.
        if (!m_placed.at(i)) {
            m_placed[i] = true;
            m_journal->ended(i, BatchJournal::State::Failed, {});
        }
    }
}

void JournaledBatch::drop() {
    // Copied first, since the id is still needed once the journal object is gone. The follower is
    // deleted below, so callers must not touch it afterwards.
    const QString id = m_journal->id();
    m_journal.reset(); // unlocked first
    BatchJournal::discard(id);
    delete this;
}
