#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One stream of a probed file, as the probe worker reports it.
struct ProbeStream {
    QString type; // video, audio, subtitle, data, attachment
    QString codec;
    QString pixelFormat;
    int width = 0;
    int height = 0;
    QString sampleAspect;  // "1:1"; "0:1" when unknown
    QString displayAspect; // "4:3"; "0:1" when unknown
    double rotation = 0.0; // degrees, as the display matrix says
    int channels = 0;
    int sampleRate = 0;
    bool attachedPicture = false; // cover art
};

// What the probe worker said about one file.
struct ProbeRecord {
    // TooLarge: its pictures are larger than the worker decodes (refused before decoding).
    enum class Result { Ok, Missing, Denied, Unreadable, Unsupported, TooLarge, Other };
    Result result = Result::Other;
    QString error;  // FFmpeg's words for a failed open
    QString format; // the demuxer's names
    std::optional<qint64> durationMicroseconds;
    std::optional<qint64> bytes;
    QList<ProbeStream> streams;
    QString text; // FFmpeg's description of the input, when asked for

    // The first stream of type, or null.
    const ProbeStream* firstOf(const QString& type) const;
};

using WireFieldList = QList<std::pair<QByteArray, QByteArray>>;

// The record in the worker's reply fields; unknown fields are passed over.
ProbeRecord probeRecordFrom(const WireFieldList& fields);
