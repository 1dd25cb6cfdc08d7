// Converts generated clips through quorvane-cli and through a plain loop of the same encoder
// runs, run after run in turn, and prints the ratios of the wall and processor times.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
    QTemporaryDir work;
    // Has to come before AppContext exists and before any child starts: quorvane-cli inherits this
    // environment, so it uses the temporary settings too.
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    AppContext app;
    const QStringList args = QCoreApplication::arguments();
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 3);
    // Defaults to 4 clips of 20 s. This call also starts the program's core, so app.folders is
    // read only after it.
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(app, work, args, QStringLiteral("Web Video (MP4)"), 4, 20);
    if (!batch)
        return 1;
    const QString& destination = batch->chosen.destination;
    const QString& presetName = batch->chosen.name;
    const QStringList& clipPaths = batch->clips;

    // Joined without a separator, so programFolder must end in a slash.
    const QString cli = app.folders.programFolder + QStringLiteral("quorvane-cli");
    double cliTotal = 0;
    double plainTotal = 0;
    double cliProcessorTotal = 0;
    double plainProcessorTotal = 0;
    std::printf("%s / %s, %d runs\n", qPrintable(destination), qPrintable(presetName), runs);
    for (int run = 0; run < runs; ++run) {
        const QString cliOut = work.filePath(QStringLiteral("cli"));
        const QString plainOut = work.filePath(QStringLiteral("plain"));
        // The plain loop hands the encoder file paths inside this folder, so it must exist first.
        QDir().mkpath(plainOut);
        double cliProcessor = 0;
        double plainProcessor = 0;
        // Both folders are reused by each run, so from the second run on the outputs already
        // exist, hence --overwrite.
        auto viaCli = [&] {
            return bench::timedRun(cli,
                                   QStringList{QStringLiteral("--destination"), destination,
                                               QStringLiteral("--preset"), presetName,
                                               QStringLiteral("--output"), cliOut,
                                               QStringLiteral("--overwrite")} +
                                       clipPaths,
                                   &cliProcessor);
        };
        auto plain = [&] { return bench::plainEncoderLoop(*batch, plainOut, &plainProcessor); };
        // Alternate the order so neither side always runs on a warmer machine.
        const double a = run % 2 ? plain() : viaCli();
        const double b = run % 2 ? viaCli() : plain();
        // Undoes the alternation: in run 0 a is the CLI's time, in run 1 it is the plain loop's.
        const double cliTime = run % 2 ? b : a;
        const double plainTime = run % 2 ? a : b;
        // Either side reports failure as -1; stopping here keeps that out of the totals.
        if (cliTime < 0 || plainTime < 0) {
            std::fprintf(stderr, "A conversion failed.\n");
            return 1;
        }
        cliTotal += cliTime;
        plainTotal += plainTime;
        cliProcessorTotal += cliProcessor;
        plainProcessorTotal += plainProcessor;
        std::printf("run %d: quorvane-cli %.2f s (processor %.2f s), plain encoder %.2f s "
                    "(processor %.2f s)\n",
                    run + 1, cliTime, cliProcessor, plainTime, plainProcessor);
    }
    // A ratio of sums, not a mean of per-run ratios: 81.6 s against 80 s gives 1.02, shown as
    // +2.00 %.
    const double ratio = cliTotal / plainTotal;
    const double processorRatio = cliProcessorTotal / plainProcessorTotal;
    std::printf("processor ratio %.4f\n", processorRatio);
    std::printf("wall ratio %.4f (overhead %+.2f %%; the limit is 3 %%)\n", ratio,
                (ratio - 1.0) * 100.0);
    // Only wall time decides the result: 2 means over the limit, while 1 means setup or a
    // conversion failed.
    return ratio <= 1.03 ? 0 : 2;
}
