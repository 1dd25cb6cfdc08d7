#include "conversion/PlannedConversion.h"

#include "conversion/BatchQueue.h"
#include "conversion/BatchRequest.h"
#include "conversion/ProbeQueue.h"

#include <QEventLoop>
#include <QFileInfo>

PlannedConversion::PlannedConversion(PlanLine line, BatchQueue& queue)
    : m_line(std::move(line)), m_queue(queue) {}

void PlannedConversion::abort() {
    m_aborted = true;
    if (m_probe)
        m_probe->stop();
    else
        m_queue.requestAbort();
}

FileOutcome PlannedConversion::run() {
    const QString input = QFileInfo(m_line.input).absoluteFilePath();
    const QString output = QFileInfo(m_line.output).absoluteFilePath();

    QEventLoop loop;
    // A file that cannot be read fails under its own status line, as in a batch.
    auto video = std::make_shared<VideoInfo>();
    video->filePath = input;
    video->isValid = false;
    {
        ProbeQueue probe(1);
        QObject::connect(&probe, &ProbeQueue::probed, &loop,
                         [&video](qsizetype, const VideoInfoPtr& info) { video = info; });
        QObject::connect(&probe, &ProbeQueue::finished, &loop, &QEventLoop::quit);
        m_probe = &probe;
        probe.start({input});
        if (!probe.isFinished())
            loop.exec();
        m_probe = nullptr;
    }

    BatchRequest request = BatchRequest::fromSettings();
    request.preset = m_line.preset;
    request.presetName = m_line.preset.name;
    request.destination = m_line.destination;
    request.outputFolder = QFileInfo(output).absolutePath();
    request.overwrite = m_line.overwrite;
    request.whenDone = -1; // a host of a plan never powers off for one of its files
    request.filesAtOnce = 1;
    request.exactOutput = output;
    request.files = {video};

    FileOutcome outcome;
    outcome.kind = FileOutcome::Kind::Failed;
    outcome.outputPath = output;
    outcome.video = video;
    bool ended = false;
    QObject::connect(&m_queue, &BatchQueue::batchEnded, &loop, [&](const BatchResult& result) {
        if (!result.files.isEmpty())
            outcome = result.files.first();
        ended = true;
        loop.quit();
    });
    if (!m_queue.start(std::move(request)))
        return outcome;
    // The first file starts from the event loop: an abort asked for now converts nothing.
    if (m_aborted)
        m_queue.requestAbort();
    if (!ended)
        loop.exec();
    return outcome;
}
