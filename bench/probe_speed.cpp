// Probes a few hundred small files through the probe worker and through plain `ffmpeg -i`, and
// checks written outputs both ways, printing wall and processor time of each. The probe's side
// includes starting its worker and the worker's own processor time (it is ended and reaped at
// the end of each measured part, so its time counts among this process's children).
#include "BenchSupport.h"

#include "engine/Conversion.h"
#include "probe/ProbeQueue.h"
#include "probe/ProbeService.h"
#include "probe/VideoProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Cost {
    double wall = 0;
    double processor = 0;
};

// The cost of part, with every process it started ended and reaped by its end.
Cost measure(ProbeService& probes, const std::function<void()>& part) {
    probes.endIdleWorkers();
    const double before = bench::ownProcessorSeconds() + bench::childrenProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    part();
    probes.endIdleWorkers();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e9,
            bench::ownProcessorSeconds() + bench::childrenProcessorSeconds() - before};
}

// The probe workers that run now (children of this process).
QStringList runningWorkers() {
    QStringList workers;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : children.readAll().simplified().split(' ')) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(id)));
            if (!id.isEmpty() && name.open(QIODevice::ReadOnly) &&
                name.readAll().trimmed() == "probe")
                workers.append(QString::fromLatin1(id));
        }
    }
    return workers;
}

// The resident memory of the running probe workers, in kilobytes.
long workersResidentKilobytes() {
    long total = 0;
    for (const QString& id : runningWorkers()) {
        QFile status(QStringLiteral("/proc/%1/status").arg(id));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                total += line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return total;
}

// Processor time so far of the probe workers that run now (children of this process).
double runningWorkersProcessorSeconds() {
    double seconds = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : children.readAll().simplified().split(' ')) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(id)));
            if (id.isEmpty() || !stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            if (!line.contains("(probe)"))
                continue;
            // Fields after the name: state is the 3rd, utime the 14th, stime the 15th.
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 12)
                seconds += (fields.at(11).toDouble() + fields.at(12).toDouble()) /
                           static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
    }
    return seconds;
}

// The cost of part with the probe workers left running, theirs included.
Cost measureWarm(const std::function<void()>& part) {
    const double before = bench::ownProcessorSeconds() + runningWorkersProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    part();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e9,
            bench::ownProcessorSeconds() + runningWorkersProcessorSeconds() - before};
}

void plainProbe(const QString& file) {
    QProcess ffmpeg;
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-i"), file});
    ffmpeg.waitForFinished(-1);
    ffmpeg.readAll();
}

void printRatios(const char* label, const Cost& ours, const Cost& reference) {
    std::printf("%s, wall %.4f\n", label, ours.wall / reference.wall);
    std::printf("%s, processor %.4f\n", label, ours.processor / reference.processor);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    const int fileCount = bench::intArgument(args, QStringLiteral("--files"), 200);
    const int checkCount = bench::intArgument(args, QStringLiteral("--checks"), 20);
    if (!bench::startProgram(app, args))
        return 1;

    const QString first = work.filePath(QStringLiteral("file0.mp4"));
    if (!bench::makeClip(first, 1, QStringLiteral("160x120")))
        return 1;
    QStringList files{first};
    for (int k = 1; k < fileCount; ++k) {
        files.append(work.filePath(QStringLiteral("file%1.mp4").arg(k)));
        QFile::copy(first, files.last());
    }

    // The whole list as the window and quorvane-cli probe it: the queue, one probe per core.
    int parallel = 0;
    const auto probeQueued = [&] {
        int valid = 0;
        ProbeQueue queue(app.probeSettings());
        parallel = queue.parallel();
        QEventLoop loop;
        QObject::connect(&queue, &ProbeQueue::probed,
                         [&](qsizetype, const VideoInfoPtr& info) { valid += info->isValid; });
        QObject::connect(&queue, &ProbeQueue::finished, &loop, &QEventLoop::quit);
        queue.start(files);
        if (!queue.isFinished())
            loop.exec();
        return valid;
    };
    const auto probeOneByOne = [&] {
        const ProbeSettings settings = app.probeSettings();
        int valid = 0;
        for (const QString& file : files)
            valid += Probe::getVideoInfo(file, settings)->isValid ? 1 : 0;
        return valid;
    };
    // From a cold start, the workers' start-up included.
    int queuedValid = 0;
    const Cost queued = measure(app.probes, [&] { queuedValid = probeQueued(); });
    int sequentialValid = 0;
    const Cost sequential = measure(app.probes, [&] { sequentialValid = probeOneByOne(); });
    const Cost plain = measure(app.probes, [&] {
        for (const QString& file : files)
            plainProbe(file);
    });
    std::printf("%d files: queue (%d at once) %.2f s (processor %.2f s), one after another "
                "%.2f s (processor %.2f s), plain ffmpeg -i loop %.2f s (processor %.2f s)\n",
                fileCount, parallel, queued.wall, queued.processor, sequential.wall,
                sequential.processor, plain.wall, plain.processor);
    printRatios("probed files / plain loop", queued, plain);
    // As in a window that has its workers running already.
    probeQueued();
    const Cost warmQueued = measureWarm([&] { probeQueued(); });
    const Cost warmSequential = measureWarm([&] { probeOneByOne(); });
    std::printf("workers running: queue %.2f s (processor %.2f s), one after another %.2f s "
                "(processor %.2f s), %.2f ms per file\n",
                warmQueued.wall, warmQueued.processor, warmSequential.wall,
                warmSequential.processor, warmSequential.wall * 1000 / fileCount);
    std::printf("whole list at once / one after another: parallel ratio %.3f (limit 0.6)\n",
                warmQueued.wall / warmSequential.wall);

    // What FFmpeg itself gains from as many at once: plain `ffmpeg -i`, the first 40 files.
    const int compareCount = std::min(fileCount, 40);
    const Cost plainOneByOne = measure(app.probes, [&] {
        for (int k = 0; k < compareCount; ++k)
            plainProbe(files.at(k));
    });
    const Cost plainAtOnce = measure(app.probes, [&] {
        qsizetype started = 0;
        std::vector<std::unique_ptr<QProcess>> running;
        while (started < compareCount || !running.empty()) {
            while (started < compareCount && static_cast<int>(running.size()) < parallel) {
                auto ffmpeg = std::make_unique<QProcess>();
                ffmpeg->setStandardInputFile(QProcess::nullDevice());
                ffmpeg->setProcessChannelMode(QProcess::MergedChannels);
                ffmpeg->start(
                    QStringLiteral("ffmpeg"),
                    {QStringLiteral("-nostdin"), QStringLiteral("-i"), files.at(started++)});
                running.push_back(std::move(ffmpeg));
            }
            running.front()->waitForFinished(-1);
            running.front()->readAll();
            running.erase(running.begin());
        }
    });
    std::printf("plain ffmpeg -i, %d at once / one after another: plain parallel ratio %.3f\n",
                parallel, plainAtOnce.wall / plainOneByOne.wall);

    // The check of a written output before "Done.", with a worker already running as in a
    // batch, against the `ffmpeg -i` of the output that it replaces.
    int checkedValid = 0;
    const ProbeSettings probe = app.probeSettings();
    Probe::probeWrittenFile(first, probe, nullptr);
    const double checkStart = bench::ownProcessorSeconds() + runningWorkersProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < checkCount; ++k)
        checkedValid +=
            Probe::probeWrittenFile(files.at(k % fileCount), probe, nullptr)->isValid ? 1 : 0;
    const Cost checked{static_cast<double>(timer.nsecsElapsed()) / 1e9,
                       bench::ownProcessorSeconds() + runningWorkersProcessorSeconds() -
                           checkStart};
    const Cost plainChecks = measure(app.probes, [&] {
        for (int k = 0; k < checkCount; ++k)
            plainProbe(files.at(k % fileCount));
    });
    std::printf("output check: %.2f ms (processor %.2f ms), plain ffmpeg -i %.1f ms (processor "
                "%.1f ms)\n",
                checked.wall * 1000 / checkCount, checked.processor * 1000 / checkCount,
                plainChecks.wall * 1000 / checkCount, plainChecks.processor * 1000 / checkCount);
    printRatios("output check / plain ffmpeg -i", checked, plainChecks);

    // One worker's memory over many files (--memory N, default none).
    const int memoryCount = bench::intArgument(args, QStringLiteral("--memory"), 0);
    if (memoryCount > 0) {
        app.probes.endIdleWorkers();
        const ProbeSettings settings = app.probeSettings();
        Probe::getVideoInfo(first, settings);
        std::printf("worker memory after 1 file: %ld KB", workersResidentKilobytes());
        QFile junk(work.filePath(QStringLiteral("junk.mp4")));
        if (junk.open(QIODevice::WriteOnly))
            junk.write(QByteArray(100000, 'Z'));
        junk.close();
        for (int k = 1; k <= memoryCount; ++k) {
            // Every tenth file unreadable: failures must not leak either.
            Probe::getVideoInfo(k % 10 ? files.at(k % fileCount) : junk.fileName(), settings);
            if (k % (memoryCount / 5 > 0 ? memoryCount / 5 : 1) == 0)
                std::printf(", after %d: %ld KB", k, workersResidentKilobytes());
        }
        std::printf("\n");
    }

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of this process %ld KB\n", usage.ru_maxrss);
    const bool allValid =
        sequentialValid == fileCount && queuedValid == fileCount && checkedValid == checkCount;
    return allValid ? 0 : 1;
}
