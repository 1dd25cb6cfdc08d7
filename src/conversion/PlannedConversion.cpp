#include "conversion/PlannedConversion.h"

#include "conversion/BatchQueue.h"
#include "conversion/BatchRequest.h"
#include "conversion/VideoProbe.h"

#include <QEventLoop>
#include <QFileInfo>

FileOutcome convertPlanned(const PlanLine& line, BatchQueue& queue) {
    const QString input = QFileInfo(line.input).absoluteFilePath();
    const QString output = QFileInfo(line.output).absoluteFilePath();

    BatchRequest request = BatchRequest::fromSettings();
    request.preset = line.preset;
    request.presetName = line.preset.name;
    request.destination = line.destination;
    request.outputFolder = QFileInfo(output).absolutePath();
    request.overwrite = line.overwrite;
    request.whenDone = -1; // a host of a plan never powers off for one of its files
    request.filesAtOnce = 1;
    request.exactOutput = output;
    // A file that cannot be read fails under its own status line, as in a batch.
    request.files = {Conversion::getVideoInfo(input)};

    FileOutcome outcome;
    outcome.kind = FileOutcome::Kind::Failed;
    outcome.outputPath = output;
    outcome.video = request.files.first();
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&queue, &BatchQueue::batchEnded, &loop, [&](const BatchResult& result) {
        if (!result.files.isEmpty())
            outcome = result.files.first();
        ended = true;
        loop.quit();
    });
    if (queue.start(std::move(request)) && !ended)
        loop.exec();
    return outcome;
}
