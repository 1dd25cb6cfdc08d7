#pragma once

#include "conversion/BatchControl.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchNotice.h"
#include "conversion/BatchResult.h"
#include "conversion/ProgressView.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A progress view that records what the batch driver and the progress parser did to it. Hooks
// let a test act as the user would at a given moment, through batch.
class RecordingView : public ProgressView {
  public:
    BatchControl* batch =
        nullptr;                 // the running batch, between markConverting and markNotConverting
    QList<FileOutcome> outcomes; // as each file ended
    QStringList calls;           // showProgress, markConverting, markNotConverting, endProgress,
                                 // showCompletion, "batchEnded: SUMMARY / BODY"
    QStringList statusLines;
    QStringList details; // every detail text, in order
    bool hidePreset = false;
    int maximum = 0;
    int value = 0;
    QString tooltip;
    QString caption;
    QStringList timings; // every timing line, in order
    int fileBar = 0;
    int priority = 2;
    int whenDone = -1; // "do nothing" unless a test chooses an action
    QString completionNote;
    QList<int> prioritiesShown; // every level in force the batch reported, as list indexes

    std::function<void(const QString&)> onAppendStatus;
    std::function<void(const QString&)> onDetail;
    std::function<void()> onShowProgress;

    void showProgress() override {
        calls.append(QStringLiteral("showProgress"));
        if (onShowProgress)
            onShowProgress();
    }
    void markConverting(BatchControl& running) override {
        calls.append(QStringLiteral("markConverting"));
        batch = &running;
        running.setPriority(priority);
        running.setWhenDone(whenDone);
        value = 0;
        statusLines.clear();
        details.append(QStringLiteral("Initializing ..."));
    }
    void markNotConverting() override {
        calls.append(QStringLiteral("markNotConverting"));
        batch = nullptr;
    }
    void endProgress() override { calls.append(QStringLiteral("endProgress")); }
    void setHidePreset(bool hidden) override { hidePreset = hidden; }
    void appendStatus(const QString& line) override {
        statusLines.append(line);
        if (onAppendStatus)
            onAppendStatus(line);
    }
    void fileStarted(const QString& line) override { appendStatus(line); }
    void fileEnded(const QString& line, const FileOutcome& outcome) override {
        outcomes.append(outcome);
        if (statusLines.isEmpty())
            statusLines.append(line);
        else
            statusLines.last() = line;
    }
    void setDetail(const QString& text) override {
        details.append(text);
        if (onDetail)
            onDetail(text);
    }
    void setPriorityIndex(int index) override { prioritiesShown.append(index); }
    void setBarMaximum(int m) override { maximum = m; }
    void setBarValue(int v) override { value = v; }
    void setBarTooltip(const QString& text) override { tooltip = text; }
    void setProgressCaption(const QString& text) override { caption = text; }
    void setTiming(const QString& line) override { timings.append(line); }
    void setFileBar(int percent) override { fileBar = percent; }
    void repaintNow() override {}
    void showCompletion(const QString& note) override {
        calls.append(QStringLiteral("showCompletion"));
        completionNote = note;
    }
    void batchEnded(const BatchNotice& notice) override {
        calls.append(QStringLiteral("batchEnded: ") + notice.summary + QStringLiteral(" / ") +
                     notice.body);
    }
};

// The main window as the batch driver sees it: folder, destination, preset and its table.
class RecordingHost : public BatchHost {
  public:
    QString folder;
    QString destination = QStringLiteral("Test Player");
    QString preset = QStringLiteral("Small");
    QMap<QString, PresetPtr> presets;
    std::optional<bool> overwrite; // unset: the OverwriteExisting setting
    bool advancedShown = false;
    int mainWindowHidden = 0;
    QStringList rejected; // arriving files the batch left out

    QString rejectFile(const VideoInfo& video) override {
        rejected.append(video.filePath);
        return QStringLiteral("Left out: ") + video.filePath;
    }
    qsizetype rejectedCount() const override { return rejected.size(); }

    QString outputFolderText() const override { return folder; }
    QString destinationText() const override { return destination; }
    QString presetText() const override { return preset; }
    PresetPtr presetNamed(const QString& name) const override { return presets.value(name); }
    bool overwriteExisting() const override {
        return overwrite ? *overwrite : BatchHost::overwriteExisting();
    }
    void hideMainWindow() override { ++mainWindowHidden; }
    bool hideAdvancedWindow() override {
        const bool was = advancedShown;
        advancedShown = false;
        return was;
    }
};
