#pragma once

#include <sys/resource.h>

#include "app/AppContext.h"
#include "app/Configuration.h"
#include "engine/EncoderCommand.h"
#include "presets/LoadedPresets.h"
#include "presets/Preset.h"
#include "presets/PresetLibrary.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

// Small helpers shared by the benchmarks.
namespace bench {

// A destination's presets and the one a benchmark converts with.
struct ChosenPreset {
    QString destination;
    PresetTablePtr table;
    QString name;
    PresetPtr preset;
};

// Loads destination's presets and picks name, or the last one (usually the smallest) when name
// is empty; nothing, after saying why, when either is missing.
inline std::optional<ChosenPreset> choosePreset(AppContext& app, const QString& destination,
                                                QString name) {
    PresetLibrary::loadPresets(app.presets, destination);
    const PresetTablePtr table = app.presets.table(destination);
    if (!table || table->isEmpty()) {
        std::fprintf(stderr, "No presets for \"%s\".\n", qPrintable(destination));
        return std::nullopt;
    }
    if (name.isEmpty())
        name = table->entries().last().first;
    const PresetPtr preset = table->value(name).value_or(nullptr);
    if (!preset) {
        std::fprintf(stderr, "No preset \"%s\".\n", qPrintable(name));
        return std::nullopt;
    }
    return ChosenPreset{destination, table, name, preset};
}

// Keeps the benchmark's settings, log and temporary files away from the user's own.
inline void useOwnConfigFolder(const QTemporaryDir& dir) {
    ::setenv("XDG_CONFIG_HOME", qPrintable(dir.filePath(QStringLiteral("config"))), 1);
}

// Processor time (user and system) of this process's ended and reaped children, in seconds.
inline double childrenProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of this process itself, in seconds.
inline double ownProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs program to its end with output discarded; returns the wall time in seconds, or -1.
// processor (optional): gets the processor time of the program and every process it reaped.
inline double timedRun(const QString& program, const QStringList& arguments,
                       double* processor = nullptr) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    const double processorBefore = childrenProcessorSeconds();
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1.0;
    const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (processor)
        *processor = childrenProcessorSeconds() - processorBefore;
    return wall;
}

// A test clip made by FFmpeg: test pattern and tone.
inline bool makeClip(const QString& path, int seconds, const QString& size) {
    return timedRun(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc2=size=%1:rate=30:duration=%2").arg(size).arg(seconds),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                     QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                     QStringLiteral("-shortest"), QStringLiteral("file:") + path}) >= 0;
}

inline int intArgument(const QStringList& arguments, const QString& name, int fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

inline QString textArgument(const QStringList& arguments, const QString& name,
                            const QString& fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

// Starts the program's core from the folder of --program (default: the built program folder).
inline bool startProgram(AppContext& app, const QStringList& arguments) {
    return Configuration::initApplication(app, textArgument(arguments, QStringLiteral("--program"),
                                                            QStringLiteral(QUORVANE_PROGRAM_DIR)));
}

// The preset of --destination (default: fallbackDestination) and --preset (default: the last).
inline std::optional<ChosenPreset> presetFromArguments(AppContext& app,
                                                       const QStringList& arguments,
                                                       const QString& fallbackDestination) {
    return choosePreset(
        app, textArgument(arguments, QStringLiteral("--destination"), fallbackDestination),
        textArgument(arguments, QStringLiteral("--preset"), QString()));
}

// count clips of seconds at 640x360 in work (clip0.mp4, clip1.mp4, ...); empty when FFmpeg
// failed.
inline QStringList makeClips(const QTemporaryDir& work, int count, int seconds) {
    std::printf("Making %d clips of %d s ...\n", count, seconds);
    QStringList paths;
    for (int k = 0; k < count; ++k) {
        paths.append(work.filePath(QStringLiteral("clip%1.mp4").arg(k)));
        if (!makeClip(paths.last(), seconds, QStringLiteral("640x360")))
            return {};
    }
    return paths;
}

// What the batch benchmarks convert: the preset of --destination and --preset and --clips clips
// of --seconds seconds, made in work once the program has started (--program).
struct ClipBatch {
    ChosenPreset chosen;
    QStringList clips;
    QString encoderPath;
};

// The batch from arguments, with these defaults; nothing, after saying why, when a step fails.
inline std::optional<ClipBatch> prepareClipBatch(AppContext& app, const QTemporaryDir& work,
                                                 const QStringList& arguments,
                                                 const QString& fallbackDestination, int clipCount,
                                                 int seconds) {
    if (!startProgram(app, arguments))
        return std::nullopt;
    std::optional<ChosenPreset> chosen = presetFromArguments(app, arguments, fallbackDestination);
    if (!chosen)
        return std::nullopt;
    QStringList clips =
        makeClips(work, intArgument(arguments, QStringLiteral("--clips"), clipCount),
                  intArgument(arguments, QStringLiteral("--seconds"), seconds));
    if (clips.isEmpty()) {
        std::fprintf(stderr, "FFmpeg could not make the clips.\n");
        return std::nullopt;
    }
    return ClipBatch{std::move(*chosen), std::move(clips), app.folders.encoderPath};
}

// The reference: each clip through the encoder alone, one after another, into folder. The
// total wall time in seconds, or -1 when a run failed; processor (optional) gets the total
// processor time.
inline double plainEncoderLoop(const ClipBatch& batch, const QString& folder,
                               double* processor = nullptr) {
    const ChosenPreset& chosen = batch.chosen;
    double total = 0;
    if (processor)
        *processor = 0;
    for (const QString& clip : batch.clips) {
        const QString output =
            folder + u'/' + QFileInfo(clip).completeBaseName() + u'.' + chosen.preset->extension;
        double used = 0;
        const double t = timedRun(
            batch.encoderPath,
            buildEncoderCommand(clip, output, *chosen.preset, chosen.destination).arguments, &used);
        if (t < 0)
            return -1.0;
        total += t;
        if (processor)
            *processor += used;
    }
    return total;
}

// One way of doing the same work: returns its wall time in seconds (negative when it failed)
// and sets its processor time.
using TimedWay = std::function<double(double* processor)>;

template <size_t N> struct WayTotals {
    std::array<double, N> wall{};
    std::array<double, N> processor{};
};

// Runs every way once per run, each run starting with another way so that none always runs on
// a warmer machine, and sums the times; shown(run, wall, processor) follows each run. Nothing
// (after saying so) when a way failed.
template <size_t N>
std::optional<WayTotals<N>>
interleavedRuns(int runs, const std::array<TimedWay, N>& ways,
                const std::function<void(int run, const std::array<double, N>& wall,
                                         const std::array<double, N>& processor)>& shown) {
    WayTotals<N> totals;
    for (int run = 0; run < runs; ++run) {
        std::array<double, N> wall{};
        std::array<double, N> processor{};
        for (size_t k = 0; k < N; ++k) {
            const size_t way = (k + static_cast<size_t>(run)) % N;
            wall[way] = ways[way](&processor[way]);
            if (wall[way] < 0) {
                std::fprintf(stderr, "A conversion failed.\n");
                return std::nullopt;
            }
            totals.wall[way] += wall[way];
            totals.processor[way] += processor[way];
        }
        shown(run + 1, wall, processor);
    }
    return totals;
}

} // namespace bench
