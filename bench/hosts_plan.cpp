// Converts the same light batch, run after run in turn, with quorvane-cli --jobs 0 and through
// a plan and GNU Parallel (quorvane-cli --hosts with this computer ":" alone), and prints the
// ratios of the wall and processor times: what the plan and GNU Parallel cost.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <functional>

// Prepares one clip batch, writes a one-line hosts file, then hands two timed ways to
// bench::interleavedRuns: index 0 is the direct local run, index 1 the run through the plan. Both
// use the same clips, destination and preset, so the ratios divide index 1 by index 0. Everything
// the runs write goes under one temporary directory. The exit status carries the verdict: 0 within
// the wall limit, 2 above it, 1 when preparation or a run fails.
int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 2);
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(app, work, args, QStringLiteral("MP3 Audio"), 12, 3);
    if (!batch)
        return 1;
    const QString cli = app.folders.programFolder + QStringLiteral("quorvane-cli");
    const QString hosts = work.filePath(QStringLiteral("hostfile"));
    QFile hostFile(hosts);
    // The line is two bytes, the colon and the newline, so a write result other than 2 ends the
    // benchmark before a run is timed.
    if (!hostFile.open(QIODevice::WriteOnly) || hostFile.write(":\n") != 2)
        return 1;
    // QFile buffers what it writes, so the file is closed here to put the line on disk before
    // another process reads it.
    hostFile.close();
    const QStringList options = {QStringLiteral("--destination"), batch->chosen.destination,
                                 QStringLiteral("--preset"), batch->chosen.name,
                                 QStringLiteral("--overwrite")};
    // Counts the runs through a plan and is captured by reference, so the first such run gets
    // run1.plan, the second run2.plan, and no name comes twice.
    int planned = 0;
    const std::array<bench::TimedWay, 2> ways{
        [&](double* processor) {
            const QString out = work.filePath(QStringLiteral("local"));
            return bench::timedRun(cli,
                                   options +
                                       QStringList{QStringLiteral("--output"), out,
                                                   QStringLiteral("--jobs"), QStringLiteral("0"),
                                                   QStringLiteral("--")} +
                                       batch->clips,
                                   processor);
        },
        [&](double* processor) {
            // A plan of its own each run: a plan run again converts only what did not finish.
            const QString plan = work.filePath(QStringLiteral("run%1.plan").arg(++planned));
            const QString out = work.filePath(QStringLiteral("through-hosts"));
            return bench::timedRun(
                cli,
                QStringList{QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"), plan} +
                    options + QStringList{QStringLiteral("--output"), out, QStringLiteral("--")} +
                    batch->clips,
                processor);
        }};

    std::printf("%s / %s, %lld clips, %d runs\n", qPrintable(batch->chosen.destination),
                qPrintable(batch->chosen.name), static_cast<long long>(batch->clips.size()), runs);
    const auto totals = bench::interleavedRuns<2>(
        runs, ways, [](int run, const auto& times, const auto& used) {
            std::printf("run %d: --jobs 0 %.2f s (processor %.2f s), --hosts : %.2f s (processor "
                        "%.2f s)\n",
                        run, times[0], used[0], times[1], used[1]);
        });
    if (!totals)
        return 1;
    const auto& wall = totals->wall;
    const auto& processor = totals->processor;
    std::printf("hosts wall ratio %.4f (--hosts : / --jobs 0)\n", wall[1] / wall[0]);
    std::printf("hosts processor ratio %.4f (--hosts : / --jobs 0)\n", processor[1] / processor[0]);
    // Only the wall ratio decides the status. With 10.0 s locally, 10.8 s through the hosts gives
    // 1.08 and status 0, while 11.5 s gives 1.15 and status 2.
    return wall[1] / wall[0] <= 1.10 ? 0 : 2;
}
