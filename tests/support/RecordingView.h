#pragma once

#include "base/VisibleText.h"
#include "engine/BatchNotice.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "platform/DesktopSeam.h"
#include "settings/RunCount.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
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
    BatchSession* batch =
        nullptr;                 // the running batch, between markConverting and markNotConverting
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
    PriorityLevel priority = PriorityLevel::Normal;
    WhenDone whenDone = WhenDone::Nothing; // unless a test chooses an action
    QString completionNote;
    QList<PriorityLevel> prioritiesShown; // every level in force the batch reported
    BatchResult result;

    std::function<void(const QString&)> onAppendStatus;
    std::function<void(const QString&)> onDetail;
    std::function<void()> onShowProgress;
    std::function<void(PriorityLevel)> onPriorityShown;
    // The run's settings, where each batch counts itself (RunCount) as the main window's do;
    // none: batches are not counted and never clear the log.
    Settings* settings = nullptr;

    // Runs request's batch with this view's priority and when-done choices until it has ended,
    // as the main window starts one; false when it did not start.
    bool run(BatchRequest request, ProbeQueue* arriving = nullptr) {
        if (request.files.isEmpty()) {
            desktop().showMessage(
                QCoreApplication::translate("Conversion", "Please add video files first."));
            return false;
        }
        BatchSession session;
        request.priority = priority;
        request.whenDone = whenDone;
        if (settings && request.exactOutput.isEmpty())
            request.clearLog = RunCount::countBatch(*settings);
        follow(session);
        if (!session.start(std::move(request), arriving))
            return false;
        calls.append(QStringLiteral("showProgress"));
        if (onShowProgress)
            onShowProgress();
        QEventLoop loop;
        QObject::connect(&session, &BatchSession::ended, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        loop.exec();
        return true;
    }

  private:
    void follow(BatchSession& session) {
        QObject::connect(&session, &BatchSession::started, &session, [this, &session] {
            calls.append(QStringLiteral("markConverting"));
            batch = &session;
            value = 0;
            statusLines.clear();
            m_rows.clear();
            details.append(QStringLiteral("Initializing ..."));
        });
        QObject::connect(&session, &BatchSession::noticed, &session,
                         [this](const QString& line) { appendStatus(line); });
        QObject::connect(&session, &BatchSession::totalChanged, &session, [this](int total) {
            maximum = total;
            value = std::clamp(value, 0, std::max(maximum, 0));
        });
        QObject::connect(&session, &BatchSession::fileStarted, &session,
                         [this](qsizetype index, const VideoInfoPtr& video) {
                             appendStatus(Conversion::convertingLine(*video));
                             m_rows.insert(index, statusLines.size() - 1);
                         });
        QObject::connect(&session, &BatchSession::fileEnded, &session,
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
        QObject::connect(&session, &BatchSession::fileRejected, &session,
                         [this](const VideoInfoPtr& video) {
                             appendStatus(QStringLiteral("Left out: ") + video->filePath);
                         });
        QObject::connect(&session, &BatchSession::statusLine, &session,
                         [this](const QString& text) {
                             details.append(text);
                             if (onDetail)
                                 onDetail(text);
                         });
        QObject::connect(&session, &BatchSession::priorityInForce, &session,
                         [this](PriorityLevel level) {
                             prioritiesShown.append(level);
                             if (onPriorityShown)
                                 onPriorityShown(level);
                         });
        QObject::connect(&session, &BatchSession::progressed, &session,
                         [this](const ProgressShown& progress) {
                             timings.append(progress.timing);
                             fileBar = progress.filePercent;
                             if (progress.barValue) {
                                 value = *progress.barValue;
                                 values.append(value);
                             }
                             if (progress.percent) {
                                 tooltip = *progress.percent;
                                 caption = QStringLiteral("Progress - ") + tooltip;
                             }
                         });
        // As the progress window shows it: a box that does not hold the batch up.
        QObject::connect(
            &session, &BatchSession::convertError, &session,
            [](const QString& message) { desktop().showMessageLater(message, {}, nullptr, {}); });
        QObject::connect(
            &session, &BatchSession::ended, &session,
            [this, &session](const BatchResult& ended) { batchEnded(session.whenDone(), ended); });
    }

    void appendStatus(const QString& line) {
        statusLines.append(line);
        if (onAppendStatus)
            onAppendStatus(line);
    }

    void batchEnded(WhenDone choice, const BatchResult& ended) {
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
            if (choice == WhenDone::ShowCompletion) {
                calls.append(QStringLiteral("showCompletion"));
                completionNote = complete ? QString() : summary;
                calls.append(QStringLiteral("endProgress"));
            } else if (const auto action = powerActionFor(choice)) {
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
    ProbeSettings probe;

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
