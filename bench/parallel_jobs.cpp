// Converts generated clips three ways, run after run in turn: a plain loop of the encoder runs,
// quorvane-cli --jobs 1 (one after another) and quorvane-cli --jobs 0 (as many at once as the
// cores and the preset suit), and prints the ratios of the wall times.
#include "BenchSupport.h"

#include "base/AppState.h"
#include "conversion/ParallelJobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <array>
#include <functional>

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 2);
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(work, args, QStringLiteral("MP3 Audio"), 12, 3);
    if (!batch)
        return 1;
    const QString& destination = batch->chosen.destination;
    const QString& presetName = batch->chosen.name;
    const PresetPtr& preset = batch->chosen.preset;
    const QStringList& clipPaths = batch->clips;

    const QString cli = appState().appFolder + QStringLiteral("quorvane-cli");
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    auto viaCli = [&](const char* jobs) {
        return bench::timedRun(cli, QStringList{QStringLiteral("--destination"), destination,
                                                QStringLiteral("--preset"), presetName,
                                                QStringLiteral("--output"), out,
                                                QStringLiteral("--overwrite"),
                                                QStringLiteral("--jobs"), QLatin1String(jobs)} +
                                        clipPaths);
    };
    auto plain = [&] { return bench::plainEncoderLoop(*batch, out); };
    const std::array<std::function<double()>, 3> ways{plain, [&] { return viaCli("1"); },
                                                      [&] { return viaCli("0"); }};

    std::printf("%s / %s, %d runs, --jobs 0 converts %d at once on %d cores\n",
                qPrintable(destination), qPrintable(presetName), runs,
                automaticJobs(*preset, destination, QThread::idealThreadCount()),
                QThread::idealThreadCount());
    std::array<double, 3> totals{};
    for (int run = 0; run < runs; ++run) {
        std::array<double, 3> times{};
        // Each run starts with another way, so none always runs on a warmer machine.
        for (size_t k = 0; k < ways.size(); ++k) {
            const size_t way = (k + static_cast<size_t>(run)) % ways.size();
            times[way] = ways[way]();
            if (times[way] < 0) {
                std::fprintf(stderr, "A conversion failed.\n");
                return 1;
            }
            totals[way] += times[way];
        }
        std::printf("run %d: plain encoder loop %.2f s, --jobs 1 %.2f s, --jobs 0 %.2f s\n",
                    run + 1, times[0], times[1], times[2]);
    }
    std::printf("sequential ratio %.4f (--jobs 1 / plain encoder loop)\n", totals[1] / totals[0]);
    std::printf("parallel ratio %.4f (--jobs 0 / --jobs 1)\n", totals[2] / totals[1]);
    std::printf("parallel to plain ratio %.4f (--jobs 0 / plain encoder loop)\n",
                totals[2] / totals[0]);
    return 0;
}
