// Checks a list of files as the window does (the probe queue), once alone and once asking for a
// thumbnail of every file as its check arrives (nothing cached), interleaved, and prints how much
// longer the check takes with thumbnails (limit 1.2), when the last thumbnail arrived, and the
// processor time of each (the probe workers' included: they are ended and reaped after each run).
// The ratio is the median of each pair's.
#include "BenchSupport.h"

#include "probe/ProbeQueue.h"
#include "probe/ProbeService.h"
#include "probe/ThumbnailService.h"
#include "probe/VideoProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

struct Run {
    double check = 0;      // seconds until every file was checked
    double thumbnails = 0; // seconds until the last thumbnail arrived
    double processor = 0;
};

Run checkFiles(AppContext& app, const QStringList& files, ThumbnailService* thumbnails) {
    app.probes.endIdleWorkers();
    const double before = bench::ownProcessorSeconds() + bench::childrenProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    Run run;
    qsizetype pictures = 0;
    QEventLoop loop;
    ProbeQueue queue(app.probeSettings());
    QObject::connect(&queue, &ProbeQueue::probed, [&](qsizetype, const VideoInfoPtr& info) {
        if (thumbnails && info->isValid)
            thumbnails->request(info->filePath);
    });
    QObject::connect(&queue, &ProbeQueue::finished, [&] {
        run.check = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!thumbnails || pictures == files.size())
            loop.quit();
    });
    if (thumbnails)
        QObject::connect(thumbnails, &ThumbnailService::ready, &loop, [&] {
            if (++pictures == files.size()) {
                run.thumbnails = static_cast<double>(timer.nsecsElapsed()) / 1e9;
                if (queue.isFinished())
                    loop.quit();
            }
        });
    queue.start(files);
    loop.exec();
    if (thumbnails)
        QObject::disconnect(thumbnails, &ThumbnailService::ready, &loop, nullptr);
    app.probes.endIdleWorkers();
    run.processor = bench::ownProcessorSeconds() + bench::childrenProcessorSeconds() - before;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    const int fileCount = bench::intArgument(args, QStringLiteral("--files"), 200);
    const int runs = std::max(1, bench::intArgument(args, QStringLiteral("--runs"), 3));
    const QString size =
        bench::textArgument(args, QStringLiteral("--size"), QStringLiteral("640x360"));
    if (!bench::startProgram(app, args))
        return 1;

    const QString first = work.filePath(QStringLiteral("file0.mp4"));
    if (!bench::makeClip(first, 2, size))
        return 1;
    QStringList files{first};
    for (int k = 1; k < fileCount; ++k) {
        files.append(work.filePath(QStringLiteral("file%1.mp4").arg(k)));
        QFile::copy(first, files.last());
    }
    const QString worker = Probe::probeWorkerPath(app.folders.encoderPath);
    checkFiles(app, files, nullptr); // the files into the page cache

    std::vector<double> alone, withPictures, lastPicture, aloneProcessor, withProcessor, ratios;
    for (int r = 0; r < runs; ++r) {
        const Run a = checkFiles(app, files, nullptr);
        // Nothing cached: every picture is decoded.
        const QString cache = work.filePath(QStringLiteral("cache%1").arg(r));
        ThumbnailService thumbnails(app.probes, worker, ThumbnailCache(cache));
        const Run b = checkFiles(app, files, &thumbnails);
        alone.push_back(a.check);
        aloneProcessor.push_back(a.processor);
        withPictures.push_back(b.check);
        withProcessor.push_back(b.processor);
        lastPicture.push_back(b.thumbnails);
        ratios.push_back(b.check / a.check);
        std::printf("run %d: check alone %.3f s (processor %.3f s), with thumbnails %.3f s, last "
                    "thumbnail at %.3f s (processor %.3f s)\n",
                    r + 1, a.check, a.processor, b.check, b.thumbnails, b.processor);
    }
    std::printf("%d files of %s, medians: check alone %.3f s, with thumbnails %.3f s, all "
                "thumbnails %.3f s; processor %.3f s and %.3f s\n",
                fileCount, qPrintable(size), median(alone), median(withPictures),
                median(lastPicture), median(aloneProcessor), median(withProcessor));
    // Each run against the one beside it: a machine whose load drifts moves both.
    const double ratio = median(ratios);
    std::printf("check with thumbnails / alone: thumbnail ratio %.3f (limit 1.2)\n", ratio);
    return ratio <= 1.2 ? 0 : 2;
}
