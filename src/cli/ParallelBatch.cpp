#include "cli/ParallelBatch.h"

#include "base/AppState.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "cli/FileList.h"
#include "cli/InterruptWatcher.h"
#include "cli/TerminalProgress.h"
#include "conversion/BatchInputs.h"
#include "conversion/TimingText.h"
#include "conversion/VideoInfoFile.h"
#include "conversion/Conversion.h"
#include "platform/ChildProcess.h"
#include "platform/OwnFileRecord.h"
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A signal is passed on to the parts within this time.
constexpr int kWaitSliceMs = 100;
constexpr qsizetype kReadChunk = 64 * 1024;
// Read in one pass while a part runs; once it has ended, what is left is read whole.
constexpr qsizetype kReadBurst = 1024 * 1024;
constexpr qsizetype kReadRest = 256 * kReadBurst;

void put(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void err(const QString& line) {
    put((line + u'\n').toUtf8());
}

// On a terminal, one line under the ended files' lines telling how far the batch is; drawn
// again only when its text changes.
class LiveLine {
  public:
    explicit LiveLine(qsizetype files) : m_live(::isatty(STDERR_FILENO) == 1), m_files(files) {
        m_clock.start();
    }

    void show(qsizetype running, qsizetype ended) {
        if (!m_live)
            return;
        const QString line =
            QCoreApplication::translate("quorvane-cli",
                                        "%1 of %2 files ended, %3 converting \u00b7 %4 elapsed")
                .arg(ended)
                .arg(m_files)
                .arg(running)
                .arg(TimingText::clockText(m_clock.elapsed() / 1000));
        if (line == m_shown)
            return;
        m_shown = line;
        put(liveRow(line).toUtf8());
    }
    // Makes room for whole lines.
    void clear() {
        if (m_live && !m_shown.isEmpty())
            put(liveRow(QString()).toUtf8());
        m_shown.clear();
    }

  private:
    bool m_live;
    qsizetype m_files;
    QElapsedTimer m_clock;
    QString m_shown;
};

struct Part {
    qsizetype index = 0;
    // What the probe learned of the file, handed to the part so it need not probe it again.
    std::unique_ptr<TranscriptFile> probed;
    ChildProcess child;
    QByteArray output; // its standard output and error, shown when it ends
};

QString statusLine(const VideoInfo& video, FileOutcome::Kind kind) {
    return Conversion::convertingLine(video) + Conversion::statusWord(kind);
}

bool hasStatusLine(const QByteArray& output, const VideoInfo& video) {
    const QByteArray start = Conversion::convertingLine(video).toUtf8();
    return output.startsWith(start) || output.contains('\n' + start);
}

QString howItEnded(const ChildProcess& child) {
    if (const int signal = child.endSignal())
        return QCoreApplication::translate("quorvane-cli",
                                           "quorvane-cli was ended by signal %1 (%2).")
            .arg(signal)
            .arg(QString::fromLocal8Bit(::strsignal(signal)));
    return QCoreApplication::translate("quorvane-cli", "quorvane-cli ended with status %1.")
        .arg(child.exitCode());
}

// Prints the ended part's lines whole and tells how its file ended. A part that printed no
// status line for its file (it could not load it, was stopped before it began, or crashed) gets
// one here.
FileOutcome::Kind finish(const Part& part, const VideoInfo& video, bool stopping) {
    const ChildProcess& child = part.child;
    FileOutcome::Kind kind = FileOutcome::Kind::Failed;
    if (child.exitCode() == 0)
        kind = FileOutcome::Kind::Done;
    else if (stopping && (child.exitCode() > 128 || child.endSignal() != 0))
        kind = FileOutcome::Kind::Aborted;
    QByteArray text = part.output;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    if (!hasStatusLine(text, video)) {
        text += (statusLine(video, kind) + u'\n').toUtf8();
        // Status 1: the part has said why.
        if (kind == FileOutcome::Kind::Failed && child.exitCode() != 1)
            text += (QStringLiteral("  ") + howItEnded(child) + u'\n').toUtf8();
    }
    put(text);
    return kind;
}

} // namespace

std::optional<BatchResult> convertInParts(const QList<VideoInfoPtr>& videos,
                                          const PartsRequest& request,
                                          InterruptWatcher& interrupt) {
    const AppState& s = appState();
    QStringList inputs;
    for (const VideoInfoPtr& video : videos)
        inputs.append(video->filePath);
    // A file of this process's own: cleared with the transcripts should it be killed.
    const TranscriptFile list(s.tempFolder, QStringLiteral("batch"));
    QString error = list.errorString();
    if (!list.created() || !writeFileList(list.path(), inputs, &error)) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Can't write the list of files in the temporary folder "
                                        "\"%1\": %2. The files are converted one after another.")
                .arg(VisibleText::shown(s.tempFolder), error));
        return std::nullopt;
    }
    const BatchInputs batchInputs(inputs);
    const QString notice = Conversion::startBatch(request.outputFolder, batchInputs);
    if (!notice.isEmpty())
        err(notice);
    // A part killed outright leaves its staged file; its record, no longer locked, shows it.
    const auto removeLeftovers = [&batchInputs] {
        removeOwnLeftovers(
            [&batchInputs](const FileIdentity& file) { return batchInputs.contains(file); });
    };

    BatchResult result;
    result.started = true;
    for (const VideoInfoPtr& video : videos) {
        FileOutcome skipped;
        skipped.video = video;
        result.files.append(skipped);
    }
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList partArguments =
        request.partArguments + QStringList{QStringLiteral("--batch-part"), list.path()};
    std::vector<std::unique_ptr<Part>> running;
    qsizetype next = 0;
    qsizetype ended = 0;
    bool stopping = false;
    LiveLine live(videos.size());
    interrupt.setHandler([&] {
        stopping = true;
        for (const auto& part : running)
            part->child.sendSignal(interrupt.signal());
    });

    for (;;) {
        while (!stopping && running.size() < static_cast<size_t>(request.jobs) &&
               next < videos.size()) {
            auto part = std::make_unique<Part>();
            part->index = next++;
            const VideoInfo& video = *videos.at(part->index);
            QStringList arguments = partArguments;
            // A file given twice: its place, not its name, tells the part which one it is.
            arguments += {QStringLiteral("--batch-position"), QString::number(part->index)};
            part->probed = std::make_unique<TranscriptFile>(s.tempFolder, QStringLiteral("probed"));
            if (part->probed->created() && VideoInfoFile::write(part->probed->path(), video))
                arguments += {QStringLiteral("--probed"), part->probed->path()};
            // "--": a name that starts with a dash is still a file.
            arguments += {QStringLiteral("--"), video.filePath};
            try {
                part->child.start(program, arguments, QString());
                running.push_back(std::move(part));
            } catch (const NumberedError& failure) {
                live.clear();
                err(statusLine(video, FileOutcome::Kind::Failed));
                err(QCoreApplication::translate("quorvane-cli",
                                                "  quorvane-cli could not be started: %1")
                        .arg(failure.description()));
                result.files[part->index].kind = FileOutcome::Kind::Failed;
                ++ended;
            }
        }
        if (running.empty())
            break;
        live.show(static_cast<qsizetype>(running.size()), ended);
        std::vector<ChildProcess*> children;
        for (const auto& part : running)
            children.push_back(&part->child);
        ChildProcess::waitForAny(children, kWaitSliceMs);
        QCoreApplication::processEvents(); // the interrupt watcher's handler runs here

        for (auto it = running.begin(); it != running.end();) {
            Part& part = **it;
            const auto keep = [&part](const QByteArray& chunk) { part.output += chunk; };
            part.child.readAvailable(keep, kReadChunk, kReadBurst);
            if (!part.child.hasEnded()) {
                ++it;
                continue;
            }
            part.child.readAvailable(keep, kReadChunk, kReadRest);
            live.clear();
            result.files[part.index].kind = finish(part, *videos.at(part.index), stopping);
            if (part.child.endSignal() != 0)
                removeLeftovers();
            ++ended;
            it = running.erase(it);
        }
    }
    interrupt.setHandler({});
    live.clear();
    if (stopping) {
        result.aborted = true;
        err(QCoreApplication::translate("Conversion", "The convert process aborted by user."));
    }
    err(batchSummary(result, request.rejected));
    return result;
}
