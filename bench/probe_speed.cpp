// Probes a few hundred small files through the probe and through the plain FFmpeg call, and
// prints the time per probe of each; then probes the whole list as the window and quorvane-cli
// do, several at once, against one after another, with the memory the process took.
#include "BenchSupport.h"

#include "conversion/ProbeQueue.h"
#include "conversion/modConvert.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <memory>
#include <vector>

#include <sys/resource.h>

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int fileCount = bench::intArgument(args, QStringLiteral("--files"), 200);
    // Files of the probe-against-plain comparison (the first ones of the list).
    const int compareCount =
        std::min(fileCount, bench::intArgument(args, QStringLiteral("--compare"), 40));
    if (!bench::startProgram(args))
        return 1;

    const QString first = work.filePath(QStringLiteral("file0.mp4"));
    if (!bench::makeClip(first, 1, QStringLiteral("160x120")))
        return 1;
    QStringList files{first};
    for (int k = 1; k < fileCount; ++k) {
        files.append(work.filePath(QStringLiteral("file%1.mp4").arg(k)));
        QFile::copy(first, files.last());
    }

    // Interleaved, so that neither side always runs on warmer caches.
    double probeSeconds = 0;
    double plainSeconds = 0;
    int valid = 0;
    QElapsedTimer timer;
    for (qsizetype k = 0; k < compareCount; ++k) {
        const QString& file = files.at(k);
        auto probe = [&] {
            timer.restart();
            valid += modConvert::getVideoInfo(file)->isValid ? 1 : 0;
            probeSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        };
        auto plain = [&] {
            timer.restart();
            QProcess ffmpeg;
            ffmpeg.setStandardInputFile(QProcess::nullDevice());
            ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-nostdin"), QStringLiteral("-i"), file});
            ffmpeg.waitForFinished(-1);
            ffmpeg.readAll();
            plainSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        };
        if (k % 2) {
            plain();
            probe();
        } else {
            probe();
            plain();
        }
    }

    std::printf("%d files compared (%d valid)\n", compareCount, valid);
    std::printf("probe: %.1f ms per file; plain ffmpeg -i: %.1f ms per file; ratio %.3f\n",
                probeSeconds * 1000.0 / compareCount, plainSeconds * 1000.0 / compareCount,
                probeSeconds / plainSeconds);

    // The whole list, one after another and then as a queue does it.
    auto peakKilobytes = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long peakBefore = peakKilobytes();
    timer.restart();
    int sequentialValid = 0;
    for (const QString& file : files)
        sequentialValid += modConvert::getVideoInfo(file)->isValid ? 1 : 0;
    const double sequentialSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    ProbeQueue queue;
    int queuedValid = 0;
    QEventLoop loop;
    QObject::connect(&queue, &ProbeQueue::probed,
                     [&](qsizetype, const VideoInfoPtr& info) { queuedValid += info->isValid; });
    QObject::connect(&queue, &ProbeQueue::finished, &loop, &QEventLoop::quit);
    timer.restart();
    queue.start(files);
    if (!queue.isFinished())
        loop.exec();
    const double queuedSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("whole list: one after another %.2f s, %d at once %.2f s: parallel ratio %.3f "
                "(limit 0.6)\n",
                sequentialSeconds, queue.parallel(), queuedSeconds,
                queuedSeconds / sequentialSeconds);

    // What FFmpeg itself gains from as many at once: the compared files, plain `ffmpeg -i`.
    timer.restart();
    qsizetype started = 0;
    std::vector<std::unique_ptr<QProcess>> running;
    while (started < compareCount || !running.empty()) {
        while (started < compareCount && static_cast<int>(running.size()) < queue.parallel()) {
            auto ffmpeg = std::make_unique<QProcess>();
            ffmpeg->setStandardInputFile(QProcess::nullDevice());
            ffmpeg->setProcessChannelMode(QProcess::MergedChannels);
            ffmpeg->start(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-nostdin"), QStringLiteral("-i"), files.at(started++)});
            running.push_back(std::move(ffmpeg));
        }
        running.front()->waitForFinished(-1);
        running.front()->readAll();
        running.erase(running.begin());
    }
    const double plainParallelSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("plain ffmpeg -i, %d at once / one after another: plain parallel ratio %.3f\n",
                queue.parallel(), plainParallelSeconds / plainSeconds);
    std::printf("peak memory %ld KB before the whole-list runs, %ld KB after\n", peakBefore,
                peakKilobytes());
    const bool allValid =
        valid == compareCount && sequentialValid == fileCount && queuedValid == fileCount;
    return allValid ? 0 : 1;
}
