// Runs a very chatty FFmpeg (about 1 MB of debug output per second of input) once with its
// output thrown away and once through the runner, the progress parser and the conversion log,
// run after run in turn, and prints the ratio of the wall times.
#include "BenchSupport.h"

#include "base/AppState.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/ProgressView.h"
#include "conversion/modConvert.h"
#include "conversion/modPipes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

namespace {

class QuietHost : public BatchHost {
  public:
    explicit QuietHost(QString folder) : m_folder(std::move(folder)) {}
    QString outputFolderText() const override { return m_folder; }
    QString destinationText() const override { return {}; }
    QString presetText() const override { return {}; }
    PresetPtr presetNamed(const QString&) const override { return nullptr; }
    void hideMainWindow() override {}
    bool hideAdvancedWindow() override { return false; }

  private:
    QString m_folder;
};

// Takes everything a window would be told and shows nothing.
class QuietView : public ProgressView {
  public:
    int details = 0;
    void showProgress() override {}
    void markConverting(BatchControl&) override {}
    void markNotConverting() override {}
    void endProgress() override {}
    void setHidePreset(bool) override {}
    void fileStarted(const QString&) override {}
    void fileEnded(const QString&, const FileOutcome&) override {}
    void appendStatus(const QString&) override {}
    void setDetail(const QString&) override { ++details; }
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void setBarTooltip(const QString&) override {}
    void setProgressCaption(const QString&) override {}
    void repaintNow() override {}
    void showCompletion() override {}
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int seconds = bench::intArgument(args, QStringLiteral("--seconds"), 100);
    const int runs = bench::intArgument(args, QStringLiteral("--runs"), 3);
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

    AppState& s = appState();
    s.AppFolder = work.path() + u'/';
    s.TempFolder = work.filePath(QStringLiteral("temp")) + u'/';
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(s.TempFolder);
    QDir().mkpath(out);

    auto viaRunner = [&](qint64& logged) {
        QuietHost host(out);
        QuietView view;
        BatchRun run(host, view);
        run.CurrentVideo = std::make_shared<clsVideoInfo>();
        run.CurrentVideo->Duration =
            QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
        run.TotalSeconds = run.CurrentVideo->getSeconds();
        QFile::remove(out + QStringLiteral("/log.txt"));
        QElapsedTimer timer;
        timer.start();
        modPipes::runPipedProcess(
            ffmpeg, arguments, u' ' + arguments.join(u' '),
            s.TempFolder + QStringLiteral("run.txt"),
            [&run](const QByteArray& chunk) { modConvert::parseProgress(chunk, run); }, run,
            PriorityLevel::Normal, QString());
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        logged = QFileInfo(out + QStringLiteral("/log.txt")).size();
        return elapsed;
    };

    double plainTotal = 0;
    double oursTotal = 0;
    for (int run = 0; run < runs; ++run) {
        qint64 logged = 0;
        // Alternate the order so neither side always runs on a warmer machine.
        const double first = run % 2 ? viaRunner(logged) : bench::timedRun(ffmpeg, arguments);
        const double second = run % 2 ? bench::timedRun(ffmpeg, arguments) : viaRunner(logged);
        const double ours = run % 2 ? first : second;
        const double plain = run % 2 ? second : first;
        if (plain < 0) {
            std::fprintf(stderr, "FFmpeg failed.\n");
            return 1;
        }
        plainTotal += plain;
        oursTotal += ours;
        std::printf("run %d: output to /dev/null %.2f s, through runner and log %.2f s "
                    "(%.1f MB logged)\n",
                    run + 1, plain, ours, static_cast<double>(logged) / 1e6);
    }
    const double ratio = oursTotal / plainTotal;
    std::printf("ratio %.3f (the limit is 1.5)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
