// Converts a batch of short clips through quorvane-cli with the batch written down as it runs
// (its plan and journal, flushed to the disk at each file's start and end) and without it, run
// after run in turn, and prints the ratios of the wall and processor times.
#include "BenchSupport.h"

#include "plan/BatchJournal.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <sys/stat.h>

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    // The batches' folder of the benchmark's own: the user's batches are left alone.
    ::setenv("XDG_STATE_HOME", qPrintable(work.filePath(QStringLiteral("state"))), 1);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 2);
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(app, work, args, QStringLiteral("MP3 Audio"), 200, 1);
    if (!batch)
        return 1;
    const QString cli = app.folders.programFolder + QStringLiteral("quorvane-cli");
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString batches = BatchJournal::folder();
    QDir().mkpath(batches);
    // A batches' folder others may write into is not trusted: the batch then runs without a
    // journal, as it did before there was one.
    auto viaCli = [&](bool journal, double* processor) {
        ::chmod(QFile::encodeName(batches).constData(), journal ? 0700 : 0777);
        return bench::timedRun(cli,
                               QStringList{QStringLiteral("--destination"),
                                           batch->chosen.destination, QStringLiteral("--preset"),
                                           batch->chosen.name, QStringLiteral("--output"), out,
                                           QStringLiteral("--overwrite"), QStringLiteral("--")} +
                                   batch->clips,
                               processor);
    };
    // One untimed batch first: the first run pays for cold caches, whichever way it is.
    if (viaCli(true, nullptr) < 0)
        return 1;
    const std::array<bench::TimedWay, 2> ways{
        [&](double* processor) { return viaCli(true, processor); },
        [&](double* processor) { return viaCli(false, processor); }};
    std::printf("%s / %s, %lld files, %d runs\n", qPrintable(batch->chosen.destination),
                qPrintable(batch->chosen.name), static_cast<long long>(batch->clips.size()), runs);
    const auto totals = bench::interleavedRuns<2>(
        runs, ways,
        [](int run, const std::array<double, 2>& wall, const std::array<double, 2>& processor) {
            std::printf("run %d: with the journal %.2f s (processor %.2f s), without %.2f s "
                        "(processor %.2f s)\n",
                        run, wall[0], processor[0], wall[1], processor[1]);
        });
    if (!totals)
        return 1;
    const double wallRatio = totals->wall[0] / totals->wall[1];
    const double processorRatio = totals->processor[0] / totals->processor[1];
    std::printf("processor ratio %.4f\n", processorRatio);
    std::printf("wall ratio %.4f (overhead %+.2f %%; the limit is 2 %%)\n", wallRatio,
                (wallRatio - 1.0) * 100.0);
    return wallRatio <= 1.02 ? 0 : 2;
}
