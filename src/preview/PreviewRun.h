#pragma once

#include "platform/ChildProcess.h"
#include "platform/OwnFileRecord.h"
#include "presets/Preset.h"
#include "probe/ProbeFrame.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What a preset makes of one picture of a file.
struct Preview {
    ProbeFrame source;                    // the file's picture (Picture, or why there is none)
    bool soundOnly = false;               // the preset writes no picture
    ProbeFrame output;                    // the same picture as the conversion writes it
    QString problem;                      // why there is no output picture, for the user
    std::optional<qint64> estimatedBytes; // of the whole output, from the preset's bit rates
};

// The output's size from the preset's bit rates over seconds; nothing when a rate is not a
// number (kept from the source) or the duration is unknown.
std::optional<qint64> estimatedOutputBytes(const Preset& preset, bool soundOnly,
                                           std::optional<double> seconds);

// Makes a preview: the source's picture from the probe worker, then one run of the encoder with
// the conversion's own options (the same filters, frame and aspect) writing that one picture
// into a file of the preset's own kind, read back by the worker. Nothing blocks the caller's
// thread; a new start ends the run before it.
class ChildWatch;
class ProbeService;

class PreviewRun : public QObject {
    Q_OBJECT

  public:
    // side: largest width and height of the pictures; service (which must outlive the run's
    // questions) asks the probe worker.
    PreviewRun(ProbeService& service, const QString& encoderPath, const QString& workerPath,
               const QString& tempFolder, int side, QObject* parent = nullptr);
    ~PreviewRun() override;

    // seconds: the input's duration, for the size estimate; absent: as the worker finds it.
    void start(const QString& input, const Preset& preset, const QString& destinationText,
               std::optional<double> seconds = std::nullopt);
    bool isRunning() const { return m_running; }

  Q_SIGNALS:
    void finished(const Preview& preview);

  private:
    void sourceTaken(quint64 run, const ProbeFrame& source);
    void encoderEnded(quint64 run);
    void stopEncoder();
    void outputTaken(quint64 run, const ProbeFrame& output);
    void finish(quint64 run);
    void askInBackground(quint64 run, const FrameRequest& request,
                         void (PreviewRun::*taken)(quint64, const ProbeFrame&));

    ProbeService* m_service;
    const QString m_encoder;
    const QString m_worker;
    const QString m_tempFolder;
    const int m_side;
    quint64 m_run = 0; // answers of an earlier run are dropped
    bool m_running = false;
    QString m_input;
    Preset m_preset;
    QString m_destination;
    std::optional<double> m_seconds;
    Preview m_preview;
    // Declared before the folder, so that the folder goes first.
    std::unique_ptr<OwnFileRecord> m_scratchRecord;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_outputFile;
    // What the encoder wrote; its last line says why when it fails.
    static constexpr qsizetype kOutputKept = 64 * 1024;
    std::unique_ptr<ChildProcess> m_encoderRun;
    std::unique_ptr<ChildWatch> m_encoderWatch;
    QByteArray m_encoderOutput;
};
