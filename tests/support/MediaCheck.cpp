/*
 * Runs outside programs for tests and turns what they print or write into values to check. The
 * ffmpeg helpers go through runProgram, which merges both output channels; inspect drives ffprobe
 * itself because its JSON must stay apart from the error text. Paths get a "file:" prefix, so a
 * colon in a name is not read as a protocol. Failures come back as default or empty results, not
 * as exceptions.
 */
#include "support/MediaCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace media {

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ProgramRun run;
    // A program that cannot start leaves the defaults: finished false, exitCode -1, no output.
    if (!process.waitForStarted(30000))
        return run;
    // Generous: a sanitized build on a busy machine is slow, never a test of speed.
    const bool ended = process.waitForFinished(240000);
    run.output = process.readAll();
    // The exit code means something only when finished is true; after a timeout or a crash,
    // callers must test finished first.
    run.finished = ended && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    return run;
}

QString encodeProgram() {
    return QStringLiteral(QUORVANE_PROGRAM_DIR "/encode");
}

// The pointer leads into streams, so it is valid only while this Inspection lives and streams is
// unchanged.
const Stream* Inspection::first(const char* type) const {
    for (const Stream& s : streams)
        if (s.type == QLatin1String(type))
            return &s;
    return nullptr;
}

Inspection inspect(const QString& path) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type,codec_name,width,height,sample_rate,channels,"
                                "nb_read_frames,display_aspect_ratio"),
                 QStringLiteral("-of"), QStringLiteral("json"), QStringLiteral("file:") + path});
    Inspection result;
    if (!probe.waitForStarted(30000) || !probe.waitForFinished(240000))
        return result;
    result.errors = probe.readAllStandardError();
    const QJsonArray list = QJsonDocument::fromJson(probe.readAllStandardOutput())
                                .object()
                                .value(QStringLiteral("streams"))
                                .toArray();
    // Starts false for an empty list, so output without streams, or that is not JSON, never counts
    // as readable.
    bool everyStreamDecoded = !list.isEmpty();
    for (const QJsonValue& value : list) {
        const QJsonObject o = value.toObject();
        Stream s;
        s.type = o.value(QStringLiteral("codec_type")).toString();
        s.codec = o.value(QStringLiteral("codec_name")).toString();
        s.width = o.value(QStringLiteral("width")).toInt();
        s.height = o.value(QStringLiteral("height")).toInt();
        // ffprobe writes sample_rate and nb_read_frames as JSON strings, for which a direct
        // toInt() would give 0. A missing field also ends as 0.
        s.sampleRate = o.value(QStringLiteral("sample_rate")).toString().toInt();
        s.channels = o.value(QStringLiteral("channels")).toInt();
        s.decodedFrames = o.value(QStringLiteral("nb_read_frames")).toString().toInt();
        s.displayAspect = o.value(QStringLiteral("display_aspect_ratio")).toString();
        // One stream without frames spoils the whole file: video with 25 and audio with 0 gives
        // false.
        everyStreamDecoded = everyStreamDecoded && s.decodedFrames > 0;
        result.streams.push_back(s);
    }
    // Any error text makes the file unreadable, even when ffprobe exits with 0.
    result.readable = probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0 &&
                      result.errors.trimmed().isEmpty() && everyStreamDecoded;
    return result;
}

QByteArray firstFrameGray(const QString& path, const QString& scratchFolder) {
    const QString raw = scratchFolder + QStringLiteral("/first frame.gray");
    // With -nostdin and no -y, ffmpeg refuses to overwrite an existing file, so a frame left by an
    // earlier call must go first.
    QFile::remove(raw);
    const ProgramRun run = runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
         QStringLiteral("-i"), QStringLiteral("file:") + path, QStringLiteral("-frames:v"),
         QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
         QStringLiteral("-pix_fmt"), QStringLiteral("gray"), QStringLiteral("file:") + raw});
    QFile file(raw);
    if (!run.finished || run.exitCode != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    // Raw gray has no header and one byte per pixel: a 4x2 picture gives 8 bytes.
    return file.readAll();
}

double maxVolumeDb(const QString& path) {
    // No "-v error" here: volumedetect reports at info level, which that would silence.
    const ProgramRun run = runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-i"),
         QStringLiteral("file:") + path, QStringLiteral("-af"), QStringLiteral("volumedetect"),
         QStringLiteral("-vn"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    static const QRegularExpression pattern(QStringLiteral("max_volume: (-?[0-9.]+|-inf) dB"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(run.output));
    // Without a max_volume line, as for a file with no audio, the result is 0.
    if (!match.hasMatch())
        return 0;
    const QString value = match.captured(1);
    // Digital silence is reported as -inf; -1000 keeps it finite and below real levels, while
    // "-12.3" gives -12.3.
    return value == QStringLiteral("-inf") ? -1000.0 : value.toDouble();
}

} // namespace media
