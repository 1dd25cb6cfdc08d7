#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace media {

struct ProgramRun {
    bool finished = false; // ended by itself (not crashed, not timed out)
    int exitCode = -1;
    QByteArray output; // standard output and error together
};

// Runs a program to its end with its output merged; workingFolder empty: the current one.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder = QString());

// The built encode adapter beside the program.
QString encodeProgram();

struct Stream {
    QString type; // "video" or "audio"
    QString codec;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    int decodedFrames = 0;
    QString displayAspect; // "16:9"; empty for audio
};

// A media file read back whole by ffprobe, every frame decoded.
struct Inspection {
    bool readable = false; // decoded without an error, and every stream gave frames
    std::vector<Stream> streams;
    QByteArray errors;

    const Stream* first(const char* type) const;
};
Inspection inspect(const QString& path);

// The first picture of the file's video in 8-bit gray, a row after another (empty when it
// cannot be decoded); scratchFolder receives a work file.
QByteArray firstFrameGray(const QString& path, const QString& scratchFolder);

// The loudest sample of the file's audio in dB (as FFmpeg's volumedetect reports it).
double maxVolumeDb(const QString& path);

} // namespace media
