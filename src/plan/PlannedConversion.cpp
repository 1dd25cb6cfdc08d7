#include "plan/PlannedConversion.h"

#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "plan/PlanLineDone.h"
#include "probe/ProbeQueue.h"

#include <QEventLoop>
#include <QFileInfo>

PlannedConversion::PlannedConversion(PlanLine line, BatchSession& batch, BatchRequest start)
    : m_line(std::move(line)), m_batch(batch), m_start(std::move(start)) {}

void PlannedConversion::abort() {
    m_aborted = true;
    if (m_probe)
        m_probe->stop();
    else
        m_batch.requestAbort();
}

FileOutcome PlannedConversion::run() {
    const QString input = QFileInfo(m_line.input).absoluteFilePath();
    const QString output = QFileInfo(m_line.output).absoluteFilePath();

    QEventLoop loop;
    // A file that cannot be read fails under its own status line, as in a batch.
    auto video = std::make_shared<VideoInfo>();
    video->filePath = input;
    video->isValid = false;
    // What already sits at the output is looked at with the input, in the same wait.
    const bool mayBeDone = PlanLineDone::mayBeDone(m_line, m_planWritten);
    VideoInfoPtr existing;
    {
        const ProbeSettings settings{m_start.encoderPath, m_start.tempFolder, m_start.workingFolder,
                                     m_start.probeTimeLimit, m_start.probes};
        ProbeQueue probe(settings, mayBeDone ? 2 : 1);
        QObject::connect(&probe, &ProbeQueue::probed, &loop,
                         [&video, &existing](qsizetype index, const VideoInfoPtr& info) {
                             (index == 0 ? video : existing) = info;
                         });
        QObject::connect(&probe, &ProbeQueue::finished, &loop, &QEventLoop::quit);
        m_probe = &probe;
        probe.start(mayBeDone ? QStringList{input, output} : QStringList{input});
        if (!probe.isFinished())
            loop.exec();
        m_probe = nullptr;
    }

    FileOutcome outcome;
    outcome.kind = FileOutcome::Kind::Failed;
    outcome.outputPath = output;
    outcome.video = video;
    // Aborted, the batch below starts aborted and tells it.
    if (!m_aborted && existing && PlanLineDone::isWhole(*video, *existing)) {
        m_alreadyConverted = true;
        outcome.kind = FileOutcome::Kind::Done;
        return outcome;
    }

    BatchRequest request = m_start;
    request.preset = m_line.preset;
    request.presetName = m_line.preset.name;
    request.destination = m_line.destination;
    request.outputFolder = QFileInfo(output).absolutePath();
    request.overwrite = m_line.overwrite;
    request.whenDone = WhenDone::Nothing; // a host of a plan never powers off for one of its files
    request.filesAtOnce = 1;
    request.exactOutput = output;
    request.files = {video};

    bool ended = false;
    QObject::connect(&m_batch, &BatchSession::ended, &loop, [&](const BatchResult& result) {
        if (!result.files.isEmpty())
            outcome = result.files.first();
        ended = true;
        loop.quit();
    });
    if (!m_batch.start(std::move(request)))
        return outcome;
    // The first file starts from the event loop: an abort asked for now converts nothing.
    if (m_aborted)
        m_batch.requestAbort();
    if (!ended)
        loop.exec();
    return outcome;
}
