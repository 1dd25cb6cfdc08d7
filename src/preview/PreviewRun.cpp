/*
 * Makes a before-and-after preview of a conversion: one picture of the input, the same moment
 * encoded with the preset, and an estimate of the output's size. The steps run one after another:
 * start asks for the source picture on a pool thread, sourceTaken starts the encoder for a single
 * frame, encoderEnded asks for the picture in the file it wrote, and outputTaken completes the
 * result. Each run has a number, and a step that arrives with an older number is dropped, so a new
 * start replaces the run before it. Each way out of the current run goes through finish, which
 * cleans up and emits the result.
 */
#include "preview/PreviewRun.h"

#include "engine/EncoderCommand.h"
#include "platform/ChildWatch.h"
#include "platform/OwnFileRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The limit for one picture; the source and the output each get it afresh.
constexpr int kFrameTimeLimitMs = 20000;

// "1300k", "6000000", "2M": bits per second.
std::optional<qint64> bitsPerSecond(const QString& text) {
    static const QRegularExpression rate(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*([kKmM]?)\\s*$"));
    const QRegularExpressionMatch match = rate.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // "1300k" becomes 1300 * 1000 = 1300000 and "1.5M" becomes 1500000. Empty text does not match
    // the pattern and has given no value above.
    double value = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    if (unit == u"k")
        value *= 1000;
    else if (unit == u"m")
        value *= 1000000;
    return static_cast<qint64>(value);
}

// The last line the encoder wrote, for the user.
QString lastLineOf(const QByteArray& output) {
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.last().trimmed());
}

} // namespace

// Adds the bit rates of the streams that will be written and multiplies by the length: 1300k video
// and 128k audio for 60 seconds give 1428000 * 60 / 8 = 10710000 bytes. A missing rate for a
// stream that is written gives no estimate, since a sum without it would be too low. What the
// container itself adds is not counted.
std::optional<qint64> estimatedOutputBytes(const Preset& preset, bool soundOnly,
                                           std::optional<double> seconds) {
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    qint64 bits = 0;
    if (!soundOnly) {
        const std::optional<qint64> video = bitsPerSecond(preset.videoBitrate);
        if (!video)
            return std::nullopt;
        bits += *video;
    }
    if (!preset.disableAudio) {
        const std::optional<qint64> audio = bitsPerSecond(preset.audioBitrate);
        if (!audio)
            return std::nullopt;
        bits += *audio;
    }
    return static_cast<qint64>(static_cast<double>(bits) * *seconds / 8.0);
}

PreviewRun::PreviewRun(ProbeService& service, const QString& encoderPath, const QString& workerPath,
                       const QString& tempFolder, int side, QObject* parent)
    : QObject(parent), m_service(&service), m_encoder(encoderPath), m_worker(workerPath),
      m_tempFolder(tempFolder), m_side(side) {}

PreviewRun::~PreviewRun() {
    stopEncoder();
}

void PreviewRun::stopEncoder() {
    // The watch goes first: it watches the child. The child's end kills and reaps its group.
    m_encoderWatch.reset();
    m_encoderRun.reset();
    m_encoderOutput.clear();
}

void PreviewRun::start(const QString& input, const Preset& preset, const QString& destinationText,
                       std::optional<double> seconds) {
    // Raised before anything else, so answers still on their way for the previous run no longer
    // match. If run 3 is waiting for its picture, its answer finds m_run at 4 and is dropped; no
    // finished signal is sent for it.
    ++m_run;
    stopEncoder();
    m_running = true;
    m_input = input;
    m_preset = preset;
    m_destination = destinationText;
    m_preview = Preview();
    m_preview.soundOnly = writesAudioOnly(preset, destinationText);
    m_seconds = seconds;
    FrameRequest request;
    request.path = input;
    request.side = m_side;
    askInBackground(m_run, request, &PreviewRun::sourceTaken);
}

// The background work gets copies of the request and the paths, so a later start can't change them
// under it. The answer is passed to taken on this object's thread, where the run number is
// compared. The service is held by pointer and must outlive the work.
void PreviewRun::askInBackground(quint64 run, const FrameRequest& request,
                                 void (PreviewRun::*taken)(quint64, const ProbeFrame&)) {
    QPointer<PreviewRun> self(this);
    QThreadPool::globalInstance()->start([self, run, request, taken, service = m_service,
                                          worker = m_worker] {
        const ProbeFrame frame =
            askFrame(*service, worker, request, QDeadlineTimer(kFrameTimeLimitMs));
        // Queued to this object: dropped unseen if it is gone by then.
        if (PreviewRun* target = self.data())
            QMetaObject::invokeMethod(
                target, [target, run, frame, taken] { (target->*taken)(run, frame); },
                Qt::QueuedConnection);
    });
}

void PreviewRun::sourceTaken(quint64 run, const ProbeFrame& source) {
    if (run != m_run)
        return;
    m_preview.source = source;
    // A length given by the caller wins; otherwise the probed one is used, so 12500000
    // microseconds become 12.5 seconds. The estimate is made before the early exit below, so
    // sound-only outputs have one too.
    if (!m_seconds && source.durationMicroseconds)
        m_seconds = static_cast<double>(*source.durationMicroseconds) / 1e6;
    m_preview.estimatedBytes = estimatedOutputBytes(m_preset, m_preview.soundOnly, m_seconds);
    if (source.result != ProbeFrame::Result::Picture || m_preview.soundOnly) {
        finish(run);
        return;
    }
    m_scratch = std::make_unique<QTemporaryDir>(
        QDir(m_tempFolder).filePath(QStringLiteral("preview-XXXXXX")));
    if (!m_scratch->isValid()) {
        m_preview.problem = m_scratch->errorString();
        finish(run);
        return;
    }
    {
        // Recorded as ours, so that a run killed before it removes the folder has it removed
        // at the next start.
        const int folder = ::open(QFile::encodeName(m_scratch->path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0) {
            // The descriptor is needed just while the record is made. If the folder could not be
            // opened, the preview goes on without a record.
            m_scratchRecord = std::make_unique<OwnFileRecord>(m_scratch->path(), folder);
            ::close(folder);
        }
    }
    m_outputFile = m_scratch->filePath(QStringLiteral("preview.") + m_preset.extension);
    QStringList arguments =
        buildEncoderCommand(m_input, m_outputFile, m_preset, m_destination).arguments;
    // The conversion's own options, from the picture's time, one picture, no sound.
    const qsizetype output = arguments.lastIndexOf(QStringLiteral("-y"));
    // Each insert goes to the same index and pushes the earlier ones to the right, so the options
    // are added in reverse. For a picture at 12500000 microseconds the command then reads -ss
    // 12.500000 -vframes 1 -an -y.
    arguments.insert(output, QStringLiteral("-an"));
    arguments.insert(output, QStringLiteral("1"));
    arguments.insert(output, QStringLiteral("-vframes"));
    // Fixed notation with six decimals keeps whole microseconds and never gives an exponent such
    // as 4e-05.
    arguments.insert(output,
                     QString::number(static_cast<double>(source.microseconds) / 1e6, 'f', 6));
    arguments.insert(output, QStringLiteral("-ss"));
    m_encoderRun = std::make_unique<ChildProcess>();
    if (const Outcome started = m_encoderRun->start(m_encoder, arguments, QString()); !started) {
        m_encoderRun.reset();
        m_preview.problem = started.reason();
        finish(run);
        return;
    }
    m_encoderWatch = std::make_unique<ChildWatch>(*m_encoderRun);
    // Emptying the pipe while the encoder runs keeps it from blocking on a full one. The text is
    // cut back to kOutputKept bytes once it has passed twice that, so the bytes are not moved for
    // each chunk.
    connect(m_encoderWatch.get(), &ChildWatch::readable, this, [this] {
        m_encoderRun->readAvailable(
            [this](const QByteArray& chunk) {
                m_encoderOutput += chunk;
                // Only the end is wanted: the last line.
                if (m_encoderOutput.size() > 2 * kOutputKept)
                    m_encoderOutput.remove(0, m_encoderOutput.size() - kOutputKept);
            },
            kOutputKept, kOutputKept);
    });
    connect(m_encoderWatch.get(), &ChildWatch::ended, this, [this, run] { encoderEnded(run); });
}

void PreviewRun::encoderEnded(quint64 run) {
    if (run != m_run || !m_encoderRun)
        return;
    // Output written shortly before the end may not have been read yet, and it may hold the line
    // that explains a failure. It is read, like the exit state, before the child object goes.
    m_encoderRun->readAvailable([this](const QByteArray& chunk) { m_encoderOutput += chunk; },
                                kOutputKept, kOutputKept);
    const bool written = m_encoderRun->exitedNormally();
    const QString said = lastLineOf(m_encoderOutput);
    // Its own signal got us here: the watch goes once that has returned.
    m_encoderWatch.release()->deleteLater();
    m_encoderRun.reset();
    m_encoderOutput.clear();
    if (!written) {
        m_preview.problem = said;
        finish(run);
        return;
    }
    FrameRequest request;
    request.path = m_outputFile;
    request.side = m_side;
    // The file holds the single picture taken at the chosen time, so it is at the start.
    request.microseconds = 0;
    askInBackground(run, request, &PreviewRun::outputTaken);
}

void PreviewRun::outputTaken(quint64 run, const ProbeFrame& output) {
    if (run != m_run)
        return;
    m_preview.output = output;
    if (output.result != ProbeFrame::Result::Picture)
        m_preview.problem = output.error;
    finish(run);
}

// The folder goes before its record, so a run killed between the two still leaves the record
// behind. The signal comes last, when the run's state is already cleared, so a slot may call start
// again.
void PreviewRun::finish(quint64 run) {
    if (run != m_run)
        return;
    m_scratch.reset();
    m_scratchRecord.reset();
    m_running = false;
    Q_EMIT finished(m_preview);
}
