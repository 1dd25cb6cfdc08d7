// Converts a batch of like clips through the batch driver and compares every estimate of the
// time left with the time that was really left, once the first tenth of the batch is done.
#include "BenchSupport.h"

#include "base/AppState.h"
#include "base/NumberedError.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/ProgressView.h"
#include "conversion/Conversion.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

class BenchHost : public BatchHost {
  public:
    BenchHost(QString folder, QString destination, QString preset, PresetTablePtr table)
        : m_folder(std::move(folder)), m_destination(std::move(destination)),
          m_preset(std::move(preset)), m_table(std::move(table)) {}

    QString outputFolderText() const override { return m_folder; }
    QString destinationText() const override { return m_destination; }
    QString presetText() const override { return m_preset; }
    PresetPtr presetNamed(const QString& name) const override {
        return m_table->value(name).value_or(nullptr);
    }
    bool overwriteExisting() const override { return true; }
    void hideMainWindow() override {}
    bool hideAdvancedWindow() override { return false; }

  private:
    QString m_folder;
    QString m_destination;
    QString m_preset;
    PresetTablePtr m_table;
};

struct Sample {
    qint64 atMs = 0;
    double mediaDone = 0.0;
    std::optional<double> secondsLeft;
};

// Notes, at each timing line, the wall time and the batch's estimate; the file's bar, which
// follows at once, gives the media seconds done.
class EstimateView : public ProgressView {
  public:
    QElapsedTimer wall;
    QList<Sample> samples;
    double mediaTotal = 0.0;

    void showProgress() override {}
    void markConverting(BatchControl& batch) override {
        m_run = dynamic_cast<BatchRun*>(&batch);
        batch.setPriority(appState().priorityIndex);
        batch.setWhenDone(-1);
    }
    void markNotConverting() override { m_run = nullptr; }
    void endProgress() override {}
    void setHidePreset(bool) override {}
    void fileStarted(const QString&) override {}
    void fileEnded(const QString&, const FileOutcome&) override {}
    void appendStatus(const QString&) override {}
    void setDetail(const QString&) override {}
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void setBarTooltip(const QString&) override {}
    void setProgressCaption(const QString&) override {}
    void setTiming(const QString&) override {
        if (!m_run)
            return;
        mediaTotal = m_run->TotalSeconds;
        samples.append(
            {wall.elapsed(), static_cast<double>(m_run->DoneSeconds), m_run->clock.secondsLeft()});
    }
    void setFileBar(int percent) override {
        if (!m_run || samples.isEmpty() || !m_run->CurrentVideo)
            return;
        double fileSeconds = 0.0;
        try {
            fileSeconds = m_run->CurrentVideo->durationSeconds();
        } catch (const NumberedError&) {
            return; // no readable duration
        }
        samples.last().mediaDone += fileSeconds * percent / 100.0;
    }
    void repaintNow() override {}
    void showCompletion(const QString&) override {}

  private:
    BatchRun* m_run = nullptr;
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Estimates of less time than this are dominated by the encoder's half-second status lines.
    const int shortestLeft = bench::intArgument(args, QStringLiteral("--min-left"), 2);
    const bool verbose = args.contains(QStringLiteral("--verbose"));
    const std::optional<bench::ClipBatch> batch =
        bench::prepareClipBatch(work, args, QStringLiteral("Web Video (MP4)"), 10, 6);
    if (!batch)
        return 1;
    const QString& destination = batch->chosen.destination;
    const QString& presetName = batch->chosen.name;
    const PresetTablePtr& table = batch->chosen.table;

    AppState& s = appState();
    s.videoList.clear();
    const QStringList& clips = batch->clips;
    for (const QString& clip : clips) {
        const VideoInfoPtr info = Conversion::getVideoInfo(clip);
        if (!info->isValid) {
            std::fprintf(stderr, "The probe refused a clip: %s\n", qPrintable(info->errorText));
            return 1;
        }
        s.videoList.append(info);
    }

    const QString output = work.filePath(QStringLiteral("out"));
    QDir().mkpath(output);
    BenchHost host(output, destination, presetName, table);
    EstimateView view;
    std::printf("%s / %s\n", qPrintable(destination), qPrintable(presetName));
    view.wall.start();
    const BatchResult result = Conversion::convertFiles(host, view);
    const qint64 endMs = view.wall.elapsed();
    if (!result.allDone()) {
        std::fprintf(stderr, "A conversion failed.\n");
        return 1;
    }

    QList<double> errors;
    double worstSeconds = 0.0;
    double worstAt = 0.0; // share of the media done when the largest error was made
    int withoutEstimate = 0;
    int tooShort = 0;
    for (const Sample& sample : std::as_const(view.samples)) {
        if (sample.mediaDone < view.mediaTotal / 10.0)
            continue;
        const double actual = static_cast<double>(endMs - sample.atMs) / 1000.0;
        if (actual < shortestLeft) {
            ++tooShort;
            continue;
        }
        if (!sample.secondsLeft) {
            ++withoutEstimate;
            continue;
        }
        const double off = *sample.secondsLeft - actual;
        if (verbose)
            std::printf("at %6.2f s, %5.1f %% of the media: estimate %5.2f s, really %5.2f s\n",
                        static_cast<double>(sample.atMs) / 1000.0,
                        sample.mediaDone * 100.0 / view.mediaTotal, *sample.secondsLeft, actual);
        worstSeconds = std::max(worstSeconds, std::abs(off));
        const double error = std::abs(off) / actual;
        if (errors.isEmpty() || error > *std::max_element(errors.begin(), errors.end()))
            worstAt = sample.mediaDone / view.mediaTotal;
        errors.append(error);
    }
    std::printf("batch: %.1f s of media in %.1f s; %lld timing lines, %lld compared "
                "(%d without an estimate, %d with under %d s left)\n",
                view.mediaTotal, static_cast<double>(endMs) / 1000.0,
                static_cast<long long>(view.samples.size()), static_cast<long long>(errors.size()),
                withoutEstimate, tooShort, shortestLeft);
    if (errors.isEmpty()) {
        std::printf("no estimates to compare: make the batch longer (--clips, --seconds)\n");
        return 1;
    }
    const double worst = *std::max_element(errors.begin(), errors.end());
    std::printf("time left error: median %.1f %%, largest %.1f %% (at %.0f %% of the batch; "
                "off by %.1f s); the goal is 20 %%\n",
                median(errors) * 100.0, worst * 100.0, worstAt * 100.0, worstSeconds);
    return worst <= 0.20 ? 0 : 2;
}
