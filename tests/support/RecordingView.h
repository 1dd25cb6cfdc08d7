#pragma once

#include "base/VisibleText.h"
#include "engine/BatchNotice.h"
#include "engine/BatchQueue.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/Conversion.h"
#include "engine/TimingText.h"
#include "platform/DesktopSeam.h"
#include "settings/Settings.h"

#include <QEventLoop>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

// A front end that records what a batch's events would show, as the progress window lists and
// formats them, and does its when-done action. Hooks let a test act as the user would at a given
// moment, through batch.
class RecordingView {
  public:
    BatchQueue* batch = nullptr; // the running batch, between markConverting and markNotConverting
    QList<FileOutcome> outcomes; // as each file ended
    QStringList calls;           // markConverting, showProgress, showCompletion, endProgress,
                                 // markNotConverting, "batchEnded: SUMMARY / BODY"
    QStringList statusLines;
    QStringList details; // every detail text, in order
    bool hidePreset = false;
    int maximum = 0;
    int value = 0;
    QList<int> values; // every bar value, in order
    QString tooltip;
    QString caption;
    QStringList timings; // every timing line, in order
    int fileBar = 0;
    int priority = 2;
    int whenDone = -1; // "do nothing" unless a test chooses an action
    QString completionNote;
    QList<int> prioritiesShown; // every level in force the batch reported, as list indexes
    BatchResult result;

    std::function<void(const QString&)> onAppendStatus;
    std::function<void(const QString&)> onDetail;
    std::function<void()> onShowProgress;
    std::function<void(int)> onPriorityShown;

    // Runs request's batch with this view's priority and when-done choices until it has ended;
    // false when it did not start.
    bool run(BatchRequest request, ProbeQueue* arriving = nullptr) {
        BatchQueue queue;
        request.priority = priorityLevelAt(priority);
        request.whenDone = whenDone;
        follow(queue);
        calls.append(QStringLiteral("markConverting"));
        batch = &queue;
        value = 0;
        statusLines.clear();
        m_rows.clear();
        details.append(QStringLiteral("Initializing ..."));
        if (!queue.start(std::move(request), arriving)) {
            calls.removeLast();
            batch = nullptr;
            return false;
        }
        calls.append(QStringLiteral("showProgress"));
        if (onShowProgress)
            onShowProgress();
        QEventLoop loop;
        QObject::connect(&queue, &BatchQueue::batchEnded, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        loop.exec();
        return true;
    }

  private:
    void follow(BatchQueue& queue) {
        QObject::connect(&queue, &BatchQueue::noticed, &queue,
                         [this](const QString& line) { appendStatus(line); });
        QObject::connect(&queue, &BatchQueue::totalChanged, &queue, [this](int total) {
            maximum = total;
            value = std::clamp(value, 0, std::max(maximum, 0));
        });
        QObject::connect(&queue, &BatchQueue::fileStarted, &queue,
                         [this](qsizetype index, const VideoInfoPtr& video) {
                             appendStatus(Conversion::convertingLine(*video));
                             m_rows.insert(index, statusLines.size() - 1);
                         });
        QObject::connect(&queue, &BatchQueue::fileEnded, &queue,
                         [this](qsizetype index, const FileOutcome& outcome) {
                             outcomes.append(outcome);
                             const QString line = Conversion::convertingLine(*outcome.video) +
                                                  Conversion::statusWord(outcome.kind);
                             const int row = m_rows.value(index, -1);
                             if (row < 0 || row >= statusLines.size())
                                 statusLines.append(line);
                             else
                                 statusLines[row] = line;
                             if (outcome.kind == FileOutcome::Kind::Failed &&
                                 !outcome.reason.isEmpty())
                                 appendStatus(QStringLiteral("  ") +
                                              VisibleText::shown(outcome.reason));
                         });
        QObject::connect(&queue, &BatchQueue::fileRejected, &queue,
                         [this](const VideoInfoPtr& video) {
                             appendStatus(QStringLiteral("Left out: ") + video->filePath);
                         });
        QObject::connect(&queue, &BatchQueue::statusLine, &queue, [this](const QString& text) {
            details.append(text);
            if (onDetail)
                onDetail(text);
        });
        QObject::connect(&queue, &BatchQueue::priorityInForce, &queue, [this](int index) {
            prioritiesShown.append(index);
            if (onPriorityShown)
                onPriorityShown(index);
        });
        QObject::connect(&queue, &BatchQueue::progressed, &queue,
                         [this](const BatchProgress& progress) {
                             timings.append(progress.filePosition > 0
                                                ? TimingText::batchTimingLine(
                                                      progress.filePosition, progress.fileCount,
                                                      progress.elapsedSeconds,
                                                      progress.secondsLeft)
                                                : QString());
                             fileBar = progress.filePercent;
                             if (progress.mediaSeconds) {
                                 value = static_cast<int>(
                                     std::clamp(std::nearbyint(*progress.mediaSeconds), 0.0,
                                                double(std::max(maximum, 0))));
                                 values.append(value);
                             }
                             if (progress.fraction) {
                                 tooltip = QLocale::system().toString(*progress.fraction * 100.0,
                                                                      'f', 1) +
                                           u'%';
                                 caption = QStringLiteral("Progress - ") + tooltip;
                             }
                         });
        QObject::connect(&queue, &BatchQueue::batchEnded, &queue,
                         [this, &queue](const BatchResult& ended) { batchEnded(queue, ended); });
    }

    void appendStatus(const QString& line) {
        statusLines.append(line);
        if (onAppendStatus)
            onAppendStatus(line);
    }

    void batchEnded(const BatchQueue& queue, const BatchResult& ended) {
        result = ended;
        const QString summary = batchSummary(ended, ended.rejected);
        if (ended.aborted)
            appendStatus(QStringLiteral("The convert process aborted by user."));
        appendStatus(summary);
        const BatchNotice notice = batchNotice(ended);
        calls.append(QStringLiteral("batchEnded: ") + notice.summary + QStringLiteral(" / ") +
                     notice.body);
        if (!ended.aborted) {
            const bool complete = ended.allDone() && ended.rejected == 0;
            if (queue.whenDone() == 0) {
                calls.append(QStringLiteral("showCompletion"));
                completionNote = complete ? QString() : summary;
                calls.append(QStringLiteral("endProgress"));
            } else if (const auto action = powerActionForChoice(queue.whenDone())) {
                desktop().runPowerAction(*action);
            }
        }
        calls.append(QStringLiteral("markNotConverting"));
        batch = nullptr;
    }

    QMap<qsizetype, int> m_rows;
};

// The main window's choices for a batch: folder, destination, preset and its table.
class RecordingHost {
  public:
    QString folder;
    QString destination = QStringLiteral("Test Player");
    QString preset = QStringLiteral("Small");
    QMap<QString, PresetPtr> presets;
    std::optional<bool> overwrite; // unset: the OverwriteExisting setting
    bool advancedShown = false;
    int mainWindowHidden = 0;
    int filesAtOnce = 1;
    // The run's settings (never null when a request is made) and what its probes run with.
    Settings* settings = nullptr;
    Conversion::ProbeSettings probe;

    // What Convert takes from the window: the batch's request for files.
    BatchRequest request(const QList<VideoInfoPtr>& files) const {
        BatchRequest request =
            BatchRequest::fromSettings(*settings, probe, QStringLiteral("Quorvane"));
        request.presetName = preset;
        if (const PresetPtr chosen = presets.value(preset))
            request.preset = *chosen;
        request.destination = destination;
        request.outputFolder = folder;
        if (overwrite)
            request.overwrite = *overwrite;
        request.filesAtOnce = filesAtOnce;
        request.files = files;
        return request;
    }
    // What Convert does to the windows; returns whether the editor was hidden.
    bool hideWindows() {
        ++mainWindowHidden;
        return std::exchange(advancedShown, false);
    }
};
