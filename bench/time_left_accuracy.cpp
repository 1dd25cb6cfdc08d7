// Converts a batch of like clips through the batch queue and compares every estimate of the
// time left with the time that was really left, once the first tenth of the batch is done.
#include "BenchSupport.h"

#include "engine/BatchQueue.h"
#include "engine/BatchRequest.h"
#include "engine/Conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <algorithm>
#include <cmath>

namespace {

// One step forward of the batch. atMs counts from the start of the batch, and an empty secondsLeft
// means that the step came without an estimate.
struct Sample {
    qint64 atMs = 0;
    double mediaDone = 0.0;
    std::optional<double> secondsLeft;
};

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    // Estimates of less time than this are dominated by the encoder's half-second status lines.
    const int shortestLeft = bench::intArgument(args, QStringLiteral("--min-left"), 2);
    const bool verbose = args.contains(QStringLiteral("--verbose"));
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(app, work, args, QStringLiteral("Web Video (MP4)"), 10, 6);
    if (!batch)
        return 1;
    const QString& destination = batch->chosen.destination;
    const QString& presetName = batch->chosen.name;
    const PresetTablePtr& table = batch->chosen.table;

    // The clips are probed before the clock starts, so the probing is no part of the batch's time.
    QList<VideoInfoPtr> videos;
    const QStringList& clips = batch->clips;
    for (const QString& clip : clips) {
        const VideoInfoPtr info = Probe::getVideoInfo(clip, app.probeSettings());
        if (!info->isValid) {
            std::fprintf(stderr, "The probe refused a clip: %s\n", qPrintable(info->errorText));
            return 1;
        }
        videos.append(info);
    }

    const QString output = work.filePath(QStringLiteral("out"));
    QDir().mkpath(output);
    BatchRequest request =
        BatchRequest::fromSettings(app.settings, app.probeSettings(), app.product.name);
    request.preset = **table->value(presetName);
    request.destination = destination;
    request.outputFolder = output;
    request.overwrite = true;
    request.files = videos;
    // Whatever the settings ask for after a batch, a measurement must not shut the machine down.
    request.whenDone = WhenDone::Nothing;
    BatchQueue queue;
    // At each step forward: the wall time, the media done and the batch's estimate.
    QElapsedTimer wall;
    QList<Sample> samples;
    double mediaTotal = 0.0;
    QObject::connect(&queue, &BatchQueue::totalChanged,
                     [&mediaTotal](int total) { mediaTotal = total; });
    QObject::connect(&queue, &BatchQueue::progressed, [&](const BatchProgress& progress) {
        // Steps without a media position can't be placed in the batch and are dropped; those
        // without an estimate are kept, to be counted below.
        if (progress.mediaSeconds)
            samples.append({wall.elapsed(), *progress.mediaSeconds, progress.secondsLeft});
    });
    BatchResult result;
    QEventLoop loop;
    QObject::connect(&queue, &BatchQueue::batchEnded, [&](const BatchResult& ended) {
        result = ended;
        loop.quit();
    });
    std::printf("%s / %s\n", qPrintable(destination), qPrintable(presetName));
    wall.start();
    // Only batchEnded ends the loop, so it is entered only when the batch has started.
    if (queue.start(request))
        loop.exec();
    // Read from the same clock as the samples, so the difference is the time really left: a sample
    // at 12000 ms in a batch that ends at 20000 ms had 8.0 s to go.
    const qint64 endMs = wall.elapsed();
    if (!result.allDone()) {
        std::fprintf(stderr, "A conversion failed.\n");
        return 1;
    }

    QList<double> errors;
    double worstSeconds = 0.0;
    double worstAt = 0.0; // share of the media done when the largest error was made
    int withoutEstimate = 0;
    int tooShort = 0;
    for (const Sample& sample : std::as_const(samples)) {
        // With 60 s of media, samples below 6 s are passed over and enter neither of the two skip
        // counts.
        if (sample.mediaDone < mediaTotal / 10.0)
            continue;
        const double actual = static_cast<double>(endMs - sample.atMs) / 1000.0;
        // Tested before the missing estimate, so a late sample without one counts as too short
        // only.
        if (actual < shortestLeft) {
            ++tooShort;
            continue;
        }
        if (!sample.secondsLeft) {
            ++withoutEstimate;
            continue;
        }
        const double off = *sample.secondsLeft - actual;
        if (verbose)
            std::printf("at %6.2f s, %5.1f %% of the media: estimate %5.2f s, really %5.2f s\n",
                        static_cast<double>(sample.atMs) / 1000.0,
                        sample.mediaDone * 100.0 / mediaTotal, *sample.secondsLeft, actual);
        worstSeconds = std::max(worstSeconds, std::abs(off));
        // Relative to the time really left: an estimate of 10 s with 8 s to go is off by 2 s, an
        // error of 0.25.
        const double error = std::abs(off) / actual;
        // Must run before the append, as it compares with the earlier errors only; a later equal
        // error leaves worstAt where it was.
        if (errors.isEmpty() || error > *std::max_element(errors.begin(), errors.end()))
            worstAt = sample.mediaDone / mediaTotal;
        errors.append(error);
    }
    std::printf("batch: %.1f s of media in %.1f s; %lld timing lines, %lld compared "
                "(%d without an estimate, %d with under %d s left)\n",
                mediaTotal, static_cast<double>(endMs) / 1000.0,
                static_cast<long long>(samples.size()), static_cast<long long>(errors.size()),
                withoutEstimate, tooShort, shortestLeft);
    // An empty list has no largest error: max_element would return the end iterator, which must
    // not be read.
    if (errors.isEmpty()) {
        std::printf("no estimates to compare: make the batch longer (--clips, --seconds)\n");
        return 1;
    }
    const double worst = *std::max_element(errors.begin(), errors.end());
    std::printf("time left error: median %.1f %%, largest %.1f %% (at %.0f %% of the batch; "
                "off by %.1f s); the goal is 20 %%\n",
                median(errors) * 100.0, worst * 100.0, worstAt * 100.0, worstSeconds);
    // The largest error decides, not the median: one estimate off by 25 % gives 2 even when the
    // rest are exact. Status 1 is kept for runs that gave nothing to compare.
    return worst <= 0.20 ? 0 : 2;
}
