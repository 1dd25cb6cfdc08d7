/*
 * Keeps converting the files that settle in one folder until an interrupt ends the event loop.
 * Each settled file is checked against the record and put in a queue; when nothing is running, the
 * whole queue is probed and the valid files become one batch. Files that settle meanwhile wait for
 * the next round, which the end of a batch or of a probe without a batch sets off. Outcomes go
 * into the record with the file's version.
 */
#include "cli/WatchMode.h"

#include "app/AppContext.h"
#include "base/FileHelpers.h"
#include "base/VisibleText.h"
#include "cli/BatchChoice.h"
#include "cli/InterruptWatcher.h"
#include "cli/TerminalLines.h"
#include "cli/TerminalProgress.h"
#include "cli/WatchFolder.h"
#include "cli/WatchRecord.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "mainwindow/FilterList.h"
#include "probe/ProbeQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <unistd.h>

using TerminalLines::err;

namespace {

constexpr int kBadUsage = 2;

// An unset variable, text that is no number, a negative value or more than a day (86400 seconds)
// gives the fallback; "2.5" gives 2500 ms.
std::chrono::milliseconds secondsFromEnvironment(const char* name,
                                                 std::chrono::milliseconds fallback) {
    bool ok = false;
    const double seconds = qEnvironmentVariable(name).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        return fallback;
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// The canonical form of a folder's path, so that one folder reached by two names is one.
QString canonicalFolder(const QString& path) {
    // canonicalFilePath() is empty for a path that does not exist, and the absolute path then
    // stands in.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Resolves the folder but leaves the file's own name, even that of a link, so the result has the
// form of the paths WatchFolder tells: canonical folder, slash, name.
QString canonicalFile(const QString& path) {
    const QFileInfo info(path);
    return canonicalFolder(info.absolutePath()) + u'/' + info.fileName();
}

// One watch: the files that settle are converted in batches of what waits, one batch at a time.
class WatchRun {
  public:
    WatchRun(AppContext& app, const WatchRequest& request, const BatchChoice& choice,
             WatchRecord& record, InterruptWatcher& interrupt, QEventLoop& loop)
        : m_app(app), m_request(request), m_choice(choice), m_record(record),
          m_interrupt(interrupt), m_loop(loop), m_view(::isatty(STDERR_FILENO) == 1) {
        // Followed before the connections below: Qt calls slots in the order they were connected,
        // so the view tells a batch's end before next() can begin another.
        m_view.follow(m_session);
        QObject::connect(&m_session, &BatchSession::fileEnded, &m_loop,
                         [this](qsizetype, const FileOutcome& outcome) { ended(outcome); });
        QObject::connect(&m_session, &BatchSession::ended, &m_loop,
                         [this](const BatchResult&) { next(); });
    }

    void take(const QString& path, const WatchedVersion& version) {
        if (m_record.isOutput(path) || m_record.handled(path, version))
            return;
        // A file that settles again while it waits gets its newer version but keeps its place in
        // the queue.
        m_waiting.insert(path, version);
        if (!m_order.contains(path))
            m_order.append(path);
        next();
    }

    // Ends by way of whatever is under way: a running session or probe queue is told to stop and
    // its closing signal leads to next(), which exits the loop. When idle no signal would come, so
    // the loop is left here.
    void stop() {
        m_stopping = true;
        if (m_session.isRunning())
            m_session.requestAbort(); // ended() comes once the encoder is gone
        else if (m_probes)
            m_probes->stop();
        else
            m_loop.exit(128 + m_interrupt.signal());
    }

  private:
    // Called whenever something may have become possible; it does nothing while a batch or probe
    // runs or no file waits. Once stopping, it starts nothing more and leaves the loop as soon as
    // the session is no longer running.
    void next() {
        if (m_stopping) {
            if (!m_session.isRunning())
                m_loop.exit(128 + m_interrupt.signal());
            return;
        }
        if (m_session.isRunning() || m_probes || m_order.isEmpty())
            return;
        m_probing.clear();
        // The queue is moved out whole, so files that settle from here on gather for the next
        // batch. m_probing keeps the order of the paths given to the probe, whose index finds the
        // file again.
        for (const QString& path : std::as_const(m_order))
            m_probing.append({path, m_waiting.value(path)});
        m_order.clear();
        m_waiting.clear();
        // Built anew for each batch, then overridden by what this watch was asked for.
        m_batch =
            BatchRequest::fromSettings(m_app.settings, m_app.probeSettings(), m_app.product.name);
        m_batch.preset = m_choice.preset;
        m_batch.destination = m_choice.destination;
        m_batch.outputFolder = m_choice.outputFolder;
        m_batch.overwrite = m_request.overwrite;
        m_batch.filesAtOnce = m_request.jobs;
        // The watch goes on after the batch, so nothing is to follow its end.
        m_batch.whenDone = WhenDone::Nothing;
        m_converting.clear();

        QStringList paths;
        for (const auto& file : std::as_const(m_probing))
            paths.append(file.first);
        m_probes = std::make_unique<ProbeQueue>(m_app.probeSettings());
        QObject::connect(m_probes.get(), &ProbeQueue::probed, &m_loop,
                         [this](qsizetype index, const VideoInfoPtr& info) {
                             const auto& [path, version] = m_probing.at(index);
                             if (info->isValid) {
                                 m_batch.files.append(info);
                                 m_converting.insert(info.get(), {path, version});
                                 return;
                             }
                             err(info->rejection());
                             keep(m_record.add(WatchRecord::Kind::Failed, path, version));
                         });
        // release() also empties m_probes, without which next() would take the queue for still
        // running and begin nothing.
        QObject::connect(m_probes.get(), &ProbeQueue::finished, &m_loop, [this](bool) {
            // Its own signal got us here: it goes once that has returned.
            m_probes.release()->deleteLater();
            // With no valid file, or when the session does not start, no ended signal will come to
            // set off the next round, so next() is called directly.
            if (!m_stopping && !m_batch.files.isEmpty() && m_session.start(m_batch))
                return;
            next();
        });
        m_probes->start(paths);
    }

    void ended(const FileOutcome& outcome) {
        // The outcome is matched to its path and settled version by the address of its video info,
        // the key set while probing.
        const auto found = m_converting.constFind(outcome.video.get());
        if (found == m_converting.constEnd())
            return;
        const auto& [path, version] = *found;
        if (outcome.kind == FileOutcome::Kind::Done) {
            // The output first: if it lay in the watched folder, it is never taken as an input.
            keep(m_record.addOutput(canonicalFile(outcome.outputPath)));
            // The version is the one that settled before probing, so a file changed since then
            // counts as another version.
            keep(m_record.add(WatchRecord::Kind::Converted, path, version));
        } else if (outcome.kind == FileOutcome::Kind::Failed) {
            keep(m_record.add(WatchRecord::Kind::Failed, path, version));
        }
        // Aborted or skipped: converted on the next run.
    }

    // A record that cannot be written is told; the watch goes on, once per file for this run.
    static void keep(const Outcome& written) {
        if (!written)
            err(written.reason());
    }

    AppContext& m_app;
    // This and the other references belong to runWatchMode and its caller, and must outlive the
    // run.
    const WatchRequest& m_request;
    const BatchChoice& m_choice;
    WatchRecord& m_record;
    InterruptWatcher& m_interrupt;
    QEventLoop& m_loop;
    BatchSession m_session;
    TerminalProgress m_view;
    BatchRequest m_batch;
    // Set only while files are being probed; next() and stop() read the state from it.
    std::unique_ptr<ProbeQueue> m_probes;
    QStringList m_order;                      // waiting, in the order they settled
    QHash<QString, WatchedVersion> m_waiting; // by path
    QList<std::pair<QString, WatchedVersion>> m_probing;
    QHash<const VideoInfo*, std::pair<QString, WatchedVersion>> m_converting;
    bool m_stopping = false;
};

} // namespace

// A value already in the request stays when its variable is unset or unusable. The rescan interval
// is held to at least 100 ms, so a 0 cannot make its timer fire without pause; the steady time may
// be 0.
void WatchRequest::takeEnvironment() {
    steady = secondsFromEnvironment("QUORVANE_WATCH_STEADY_SECONDS", steady);
    rescan = std::max(secondsFromEnvironment("QUORVANE_WATCH_RESCAN_SECONDS", rescan),
                      std::chrono::milliseconds(100));
}

int runWatchMode(AppContext& app, const WatchRequest& request, InterruptWatcher& interrupt) {
    if (!QFileInfo(request.folder).isDir()) {
        err(QCoreApplication::translate("quorvane-cli", "--watch takes a folder, not \"%1\".")
                .arg(VisibleText::shown(request.folder)));
        return kBadUsage;
    }
    const QString watched = canonicalFolder(request.folder);
    const std::optional<BatchChoice> choice =
        chooseBatch(app, request.destination, request.preset, request.output, {watched});
    if (!choice)
        return kBadUsage;
    if (const Outcome created = FileHelpers::createOutputFolder(choice->outputFolder); !created) {
        err(created.reason());
        return kBadUsage;
    }
    // After the output folder is created, since only an existing folder has a canonical path.
    Result<std::unique_ptr<WatchRecord>> record =
        WatchRecord::open(watched, canonicalFolder(choice->outputFolder));
    if (!record) {
        err(record.reason());
        return kBadUsage;
    }

    QEventLoop loop;
    WatchRun run(app, request, *choice, **record, interrupt, loop);
    // Only the folder itself: an output folder inside it is never looked into.
    WatchFolder folder(watched, filterPatterns(videoFileFilter()), request.steady, request.rescan);
    QObject::connect(
        &folder, &WatchFolder::settled, &loop,
        [&run](const QString& path, const WatchedVersion& version) { run.take(path, version); });
    interrupt.setHandler([&run] { run.stop(); });
    // Catches an interrupt from before the handler was set. Leaving a loop that is not yet running
    // has no effect, so stop() could not have ended it.
    if (interrupt.interrupted())
        return 128 + interrupt.signal();
    // Files already in the folder are told from a timer, so take() first runs inside the loop,
    // where next() can end it.
    folder.start();
    const int status = loop.exec();
    interrupt.setHandler({});
    return status;
}
