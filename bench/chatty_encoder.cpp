// Runs a very chatty FFmpeg (about 1 MB of debug output per second of input) once with its
// output thrown away and once as a conversion job whose output is read for progress and logged
// as a batch does,
// run after run in turn, and prints the ratio of the wall times. With --names the job also
// looks in every piece for the names of an input and an output with line breaks, as for a batch
// of such files.
#include "BenchSupport.h"

#include "engine/ConversionJob.h"
#include "engine/ConversionLog.h"
#include "engine/ProgressText.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QElapsedTimer>

#include <functional>

#include <sys/resource.h>

namespace {

// Processor time in seconds of this process, or of its ended and reaped children.
double processorSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int seconds = bench::intArgument(args, QStringLiteral("--seconds"), 100);
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 3);
    const bool names = args.contains(QStringLiteral("--names"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "No ffmpeg on PATH.\n");
        return 1;
    }
    const QStringList arguments{
        QStringLiteral("-nostdin"), QStringLiteral("-v"),
        QStringLiteral("debug"),    QStringLiteral("-debug_ts"),
        QStringLiteral("-f"),       QStringLiteral("lavfi"),
        QStringLiteral("-i"),       QStringLiteral("testsrc=size=32x32:rate=1000"),
        QStringLiteral("-t"),       QString::number(seconds),
        QStringLiteral("-f"),       QStringLiteral("null"),
        QStringLiteral("-")};

    const QString workingFolder = work.path() + u'/';
    const QString tempFolder = work.filePath(QStringLiteral("temp")) + u'/';
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(tempFolder);
    QDir().mkpath(out);

    struct Timing {
        double wall = -1;   // seconds
        double encoder = 0; // processor seconds of the encoder
        double ours = 0;    // processor seconds of this process
    };
    auto measured = [](const std::function<double()>& work) {
        const double ownBefore = processorSeconds(RUSAGE_SELF);
        const double childBefore = processorSeconds(RUSAGE_CHILDREN);
        Timing t;
        t.wall = work();
        t.ours = processorSeconds(RUSAGE_SELF) - ownBefore;
        t.encoder = processorSeconds(RUSAGE_CHILDREN) - childBefore;
        return t;
    };
    qint64 logged = 0;
    auto viaRunner = [&] {
        ConversionJob::Setup setup;
        setup.program = ffmpeg;
        setup.arguments = arguments;
        setup.argumentText = u' ' + arguments.join(u' ');
        setup.workingFolder = workingFolder;
        setup.transcriptFolder = tempFolder;
        if (names)
            setup.namesShown = {QStringLiteral("/videos/a\nb.mp4"),
                                QStringLiteral("/videos/.a\nb.m4a~123-abcdefgh.m4a")};
        QFile::remove(out + QStringLiteral("/log.txt"));
        ConversionLog::LogFile log;
        int details = 0;
        float furthest = 0;
        QElapsedTimer timer;
        timer.start();
        ConversionJob job(setup);
        QEventLoop loop;
        // What the batch does with each piece: log it, read the status line and the time.
        QObject::connect(&job, &ConversionJob::output, [&](const QByteArray& chunk) {
            (void)log.writeSoon(out, chunk);
            if (!chunk.contains("time="))
                return;
            if (statusLineIn(chunk))
                ++details;
            if (const std::optional<float> time = progressTimeIn(chunk))
                furthest = std::max(furthest, *time);
        });
        QObject::connect(&job, &ConversionJob::finished, &loop, &QEventLoop::quit);
        if (!job.start())
            return -1.0;
        job.watch();
        loop.exec();
        (void)log.flush();
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        logged = QFileInfo(out + QStringLiteral("/log.txt")).size();
        return elapsed;
    };
    auto plain = [&] { return bench::timedRun(ffmpeg, arguments); };

    Timing plainTotal;
    Timing oursTotal;
    plainTotal.wall = oursTotal.wall = 0;
    for (int run = 0; run < runs; ++run) {
        // Alternate the order so neither side always runs on a warmer machine.
        const Timing first = measured(run % 2 ? std::function<double()>(viaRunner) : plain);
        const Timing second = measured(run % 2 ? std::function<double()>(plain) : viaRunner);
        const Timing& ours = run % 2 ? first : second;
        const Timing& alone = run % 2 ? second : first;
        if (alone.wall < 0) {
            std::fprintf(stderr, "FFmpeg failed.\n");
            return 1;
        }
        for (auto [total, t] : {std::pair{&plainTotal, &alone}, std::pair{&oursTotal, &ours}}) {
            total->wall += t->wall;
            total->encoder += t->encoder;
            total->ours += t->ours;
        }
        std::printf("run %d: output to /dev/null %.2f s (encoder %.2f s of processor), through "
                    "runner and log %.2f s (encoder %.2f s, reading and logging %.2f s; %.1f MB "
                    "logged)\n",
                    run + 1, alone.wall, alone.encoder, ours.wall, ours.encoder, ours.ours,
                    static_cast<double>(logged) / 1e6);
    }
    const double ratio = oursTotal.wall / plainTotal.wall;
    std::printf("wall time ratio %.3f (the limit is 1.5); processor time ratio %.3f\n", ratio,
                (oursTotal.encoder + oursTotal.ours) / (plainTotal.encoder + plainTotal.ours));
    return ratio <= 1.5 ? 0 : 2;
}
