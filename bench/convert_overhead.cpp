// Converts generated clips through quorvane-cli and through a plain loop of the same encoder
// runs, run after run in turn, and prints the ratio of the wall times.
#include "BenchSupport.h"

#include "base/AppState.h"
#include "conversion/EncoderCommand.h"
#include "presets/modPreset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int clipCount = bench::intArgument(args, QStringLiteral("--clips"), 4);
    const int seconds = bench::intArgument(args, QStringLiteral("--seconds"), 20);
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 3);
    const QString fallbackDestination = QStringLiteral("Web Video (MP4)");

    if (!bench::startProgram(args))
        return 1;
    const std::optional<bench::ChosenPreset> chosen =
        bench::presetFromArguments(args, fallbackDestination);
    if (!chosen)
        return 1;
    const QString& destination = chosen->destination;
    const QString& presetName = chosen->name;
    const PresetPtr& preset = chosen->preset;

    const QStringList clipPaths = bench::makeClips(work, clipCount, seconds);
    if (clipPaths.isEmpty())
        return 1;

    const QString cli = appState().AppFolder + QStringLiteral("quorvane-cli");
    const QString encode = appState().EncoderPath;
    double cliTotal = 0;
    double plainTotal = 0;
    std::printf("%s / %s, %d runs\n", qPrintable(destination), qPrintable(presetName), runs);
    for (int run = 0; run < runs; ++run) {
        const QString cliOut = work.filePath(QStringLiteral("cli"));
        const QString plainOut = work.filePath(QStringLiteral("plain"));
        QDir().mkpath(plainOut);
        auto viaCli = [&] {
            return bench::timedRun(cli, QStringList{QStringLiteral("--destination"), destination,
                                                    QStringLiteral("--preset"), presetName,
                                                    QStringLiteral("--output"), cliOut,
                                                    QStringLiteral("--overwrite")} +
                                            clipPaths);
        };
        auto plain = [&] {
            double total = 0;
            for (const QString& clip : clipPaths) {
                const QString output =
                    plainOut + u'/' + QFileInfo(clip).completeBaseName() + u'.' + preset->ext;
                const double t = bench::timedRun(
                    encode, buildEncoderCommand(clip, output, *preset, destination).arguments);
                if (t < 0)
                    return -1.0;
                total += t;
            }
            return total;
        };
        // Alternate the order so neither side always runs on a warmer machine.
        const double a = run % 2 ? plain() : viaCli();
        const double b = run % 2 ? viaCli() : plain();
        const double cliTime = run % 2 ? b : a;
        const double plainTime = run % 2 ? a : b;
        if (cliTime < 0 || plainTime < 0) {
            std::fprintf(stderr, "A conversion failed.\n");
            return 1;
        }
        cliTotal += cliTime;
        plainTotal += plainTime;
        std::printf("run %d: quorvane-cli %.2f s, plain encoder %.2f s\n", run + 1, cliTime,
                    plainTime);
    }
    const double ratio = cliTotal / plainTotal;
    std::printf("ratio %.4f (overhead %+.2f %%; the limit is 3 %%)\n", ratio,
                (ratio - 1.0) * 100.0);
    return ratio <= 1.03 ? 0 : 2;
}
