/*
 * Makes media for tests by running the ffmpeg found on the PATH with its built-in lavfi sources,
 * so no input files are needed. The generators and ffmpeg() share runFfmpeg, which reduces a
 * failed start, a timeout, a crash or a nonzero exit to false. The endless source is written
 * without ffmpeg, from a named pipe and a playlist, and smallPreset() is built purely in memory.
 */
#include "support/Clips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace clips {

namespace {
bool runFfmpeg(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // With -nostdin and -y, ffmpeg neither reads the terminal nor stops to ask before overwriting
    // a file.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                             QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")} +
                     arguments);
    // After 60 seconds the wait gives up, and the QProcess destructor kills an ffmpeg that is
    // still running.
    if (!ffmpeg.waitForFinished(60000))
        return false;
    return ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}
} // namespace

// With the defaults the video source reads "testsrc=size=160x120:rate=25:duration=1", which gives
// 25 frames.
bool makeClip(const QString& path, double seconds, const QString& size, bool withAudio) {
    const QString duration = QString::number(seconds);
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, duration)};
    if (withAudio)
        args += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(duration)};
    // The "file:" prefix keeps a path with a colon in it from being taken for a protocol.
    args += {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest"),
             QStringLiteral("file:") + path};
    return runFfmpeg(args);
}

// setsar changes only the stated shape of a pixel, not the number of pixels. At 25 frames a
// second, 0.2 seconds make 5 frames.
bool makeWhiteClip(const QString& path, const QString& size, const QString& sar) {
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=white:size=%1:rate=25:duration=0.2").arg(size),
                      QStringLiteral("-vf"), QStringLiteral("setsar=") + sar,
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("file:") + path});
}

bool makeAudio(const QString& path, double seconds) {
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                      QStringLiteral("file:") + path});
}

bool ffmpeg(const QStringList& arguments) {
    return runFfmpeg(arguments);
}

QString sharedClip() {
    // Initialised in this order on the first call, and the folder is removed at program exit. A
    // failed attempt is remembered too: later calls return an empty path without trying again.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("shared clip.mp4"));
    static const bool made = makeClip(path);
    return made ? path : QString();
}

QString makeEndlessSource(const QString& folder, const QString& name) {
    const QString part = QDir(folder).filePath(name + QStringLiteral(".ts"));
    // Opening a pipe for reading blocks until someone opens it for writing, which is what holds
    // the reader up. mkfifo fails if the name already exists.
    if (::mkfifo(QFile::encodeName(part).constData(), 0600) != 0)
        return {};
    const QString playlist = QDir(folder).filePath(name + QStringLiteral(".m3u8"));
    QFile list(playlist);
    if (!list.open(QIODevice::WriteOnly))
        return {};
    // The entry is relative to the playlist: name "stuck" gives stuck.m3u8 listing stuck.ts beside
    // it. The end marker declares the list complete, so a player has no reason to reload it.
    list.write("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + QFile::encodeName(name) +
               ".ts\n#EXT-X-ENDLIST\n");
    return playlist;
}

PresetPtr smallPreset() {
    auto preset = std::make_shared<Preset>();
    preset->name = QStringLiteral("Small");
    preset->videoWidth = QStringLiteral("160");
    preset->videoHeight = QStringLiteral("120");
    preset->videoBitrate = QStringLiteral("200000");
    preset->frameRate = QStringLiteral("25");
    preset->aspectRatio = QStringLiteral("4:3");
    preset->audioBitrate = QStringLiteral("64000");
    preset->channels = QStringLiteral("1");
    preset->sampleRate = QStringLiteral("44100");
    preset->videoCodec = QStringLiteral("mpeg4");
    preset->audioCodec = QStringLiteral("aac");
    preset->extension = QStringLiteral("mp4");
    return preset;
}

} // namespace clips
