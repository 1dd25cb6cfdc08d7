/*
 * Answers a batch's questions from values fixed at construction, where a window would read its
 * controls. Two things change afterwards: the count of rejected files, which rejectFile() raises,
 * and the description of the whole batch, which setWholeBatchFiles() replaces.
 */
#pragma once

#include "base/VisibleText.h"
#include "conversion/BatchHost.h"

#include <QCoreApplication>

// The main window's part in a batch, from the command line's choices. There are no windows to
// hide.
class CliHost : public BatchHost {
  public:
    CliHost(QString outputFolder, QString destination, QString presetName, PresetTablePtr table,
            bool overwrite)
        : m_outputFolder(std::move(outputFolder)), m_destination(std::move(destination)),
          m_presetName(std::move(presetName)), m_table(std::move(table)), m_overwrite(overwrite) {}

    QString outputFolderText() const override { return m_outputFolder; }
    QString destinationText() const override { return m_destination; }
    QString presetText() const override { return m_presetName; }
    // Null when there is no table or it lacks the name, so callers must check the result.
    PresetPtr presetNamed(const QString& name) const override {
        return m_table ? m_table->value(name).value_or(nullptr) : nullptr;
    }
    bool overwriteExisting() const override { return m_overwrite; }
    qsizetype rejectedCount() const override { return m_rejected; }
    // Counts the file and says why it was left out.
    QString rejectFile(const VideoInfo& video) override {
        // Every call counts, so a file rejected twice is counted twice. The text is returned, not
        // printed here.
        ++m_rejected;
        return QCoreApplication::translate("quorvane-cli", "Failed to load video file: %1. %2")
            .arg(VisibleText::shown(video.filePath), VisibleText::shown(video.errorText));
    }
    std::optional<QStringList> wholeBatchFiles() const override { return m_wholeBatch; }
    qsizetype batchPartPosition() const override { return m_partPosition; }
    // Sets the list and the position together, so that the position always belongs to the list it
    // came with.
    void setWholeBatchFiles(std::optional<QStringList> files, qsizetype partPosition) {
        m_wholeBatch = std::move(files);
        m_partPosition = partPosition;
    }
    void hideMainWindow() override {}
    bool hideAdvancedWindow() override { return false; }

  private:
    QString m_outputFolder;
    QString m_destination;
    QString m_presetName;
    PresetTablePtr m_table;
    bool m_overwrite;
    qsizetype m_rejected = 0;
    // Without a value until setWholeBatchFiles() gives one; the position is 0 until then.
    std::optional<QStringList> m_wholeBatch;
    qsizetype m_partPosition = 0;
};
