// Converts generated clips four ways, run after run in turn: a plain loop of the encoder runs,
// the same runs two at a time by xargs -P2, quorvane-cli --jobs 1 (one after another) and
// quorvane-cli --jobs 0 (as many at once as the cores and the preset suit), and prints the ratios
// of the wall and processor times.
#include "BenchSupport.h"

#include "engine/ParallelJobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <array>
#include <functional>

// Sets four timed ways against each other on the same clips and preset, all writing into one
// output folder. The clips' encoder commands are first written to argument files, which the xargs
// way replays, while the two quorvane-cli ways differ only in the value of --jobs.
// bench::interleavedRuns takes the ways as an array and returns the sums in the same order, so the
// ratios at the end depend on the positions in that array. The ratios are only printed and do not
// affect the exit status.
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
    // These references point into the batch, which lives to the end of main, so the lambdas below
    // can capture them by reference.
    const QString& destination = batch->chosen.destination;
    const QString& presetName = batch->chosen.name;
    const PresetPtr& preset = batch->chosen.preset;
    const QStringList& clipPaths = batch->clips;

    const QString cli = app.folders.programFolder + QStringLiteral("quorvane-cli");
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // Later runs meet the outputs of earlier ones in the same folder, hence --overwrite.
    auto viaCli = [&](const char* jobs, double* processor) {
        return bench::timedRun(
            cli,
            QStringList{QStringLiteral("--destination"), destination, QStringLiteral("--preset"),
                        presetName, QStringLiteral("--output"), out, QStringLiteral("--overwrite"),
                        QStringLiteral("--jobs"), QLatin1String(jobs)} +
                clipPaths,
            processor);
    };
    // The encoder's own runs two at a time: each run's arguments in a file of NUL-separated
    // words, handed to the encoder by an inner xargs, so no argument is ever quoted.
    QStringList argumentFiles;
    // One argument file per clip, numbered from job0.args. The commands are built once, outside
    // the timed runs, so building them is not charged to the xargs way.
    for (qsizetype i = 0; i < clipPaths.size(); ++i) {
        const QString& clip = clipPaths.at(i);
        const QString output =
            out + u'/' + QFileInfo(clip).completeBaseName() + u'.' + preset->extension;
        // A NUL follows every word, the last one too. The words -i and a b.mp4 become "-i", NUL,
        // "a b.mp4", NUL, and the space stays inside its word.
        QByteArray words;
        for (const QString& word :
             buildEncoderCommand(clip, output, *preset, destination).arguments)
            words += word.toUtf8() + '\0';
        QFile file(work.filePath(QStringLiteral("job%1.args").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(words) != words.size())
            return 1;
        // Only the path is kept. The QFile goes out of scope at the end of the iteration, which
        // closes it and flushes its words to disk.
        argumentFiles.append(file.fileName());
    }
    QFile list(work.filePath(QStringLiteral("jobs.list")));
    if (!list.open(QIODevice::WriteOnly) ||
        list.write(argumentFiles.join(QChar(0)).toUtf8() + '\0') < 0)
        return 1;
    // Closed so that the buffered list is on disk before xargs opens it by name.
    list.close();
    // The outer xargs reads the list and, because of -I{}, starts one inner xargs per listed file,
    // two at a time. For the first clip that is xargs -0 -a with the path of job0.args and then
    // the encoder, to which the inner one appends the words of that file.
    auto viaXargs = [&](double* processor) {
        return bench::timedRun(QStringLiteral("xargs"),
                               {QStringLiteral("-0"), QStringLiteral("-a"), list.fileName(),
                                QStringLiteral("-P2"), QStringLiteral("-I{}"),
                                QStringLiteral("xargs"), QStringLiteral("-0"), QStringLiteral("-a"),
                                QStringLiteral("{}"), app.folders.encoderPath},
                               processor);
    };
    // The order fixes the indices used below: 0 the plain loop, 1 xargs, 2 --jobs 1, 3 --jobs 0.
    // Moving an entry means changing the printed lines and ratios too.
    const std::array<bench::TimedWay, 4> ways{
        [&](double* processor) { return bench::plainEncoderLoop(*batch, out, processor); },
        viaXargs, [&](double* processor) { return viaCli("1", processor); },
        [&](double* processor) { return viaCli("0", processor); }};

    std::printf("%s / %s, %d runs, --jobs 0 converts %d at once on %d cores\n",
                qPrintable(destination), qPrintable(presetName), runs,
                automaticJobs(*preset, destination, QThread::idealThreadCount()),
                QThread::idealThreadCount());
    const auto sums = bench::interleavedRuns<4>(
        runs, ways, [](int run, const auto& times, const auto& processor) {
            std::printf("run %d: plain encoder loop %.2f s (processor %.2f s), xargs -P2 %.2f s "
                        "(%.2f s), --jobs 1 %.2f s (%.2f s), --jobs 0 %.2f s (%.2f s)\n",
                        run, times[0], processor[0], times[1], processor[1], times[2],
                        processor[2], times[3], processor[3]);
        });
    if (!sums)
        return 1;
    // Below 1 means the way named first was faster: 6 s for --jobs 0 against 10 s for --jobs 1
    // prints a parallel ratio of 0.6000.
    const auto& totals = sums->wall;
    const auto& processorTotals = sums->processor;
    std::printf("sequential ratio %.4f (--jobs 1 / plain encoder loop)\n", totals[2] / totals[0]);
    std::printf("parallel ratio %.4f (--jobs 0 / --jobs 1)\n", totals[3] / totals[2]);
    std::printf("parallel to plain ratio %.4f (--jobs 0 / plain encoder loop)\n",
                totals[3] / totals[0]);
    std::printf("xargs wall ratio %.4f (--jobs 0 / xargs -P2)\n", totals[3] / totals[1]);
    std::printf("xargs processor ratio %.4f (--jobs 0 / xargs -P2)\n",
                processorTotals[3] / processorTotals[1]);
    return 0;
}
