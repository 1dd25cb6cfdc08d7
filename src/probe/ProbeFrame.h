#pragma once

#include "probe/ProbeRecord.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSize>
#include <QString>

#include <atomic>

class ProbeService;
#include <optional>

// One picture of a file as the probe worker's frame request answers it.
struct ProbeFrame {
    enum class Result {
        Picture,     // png holds it
        NoVideo,     // sound only (cover art counts as none)
        Undecodable, // a video the libraries could not turn into a picture
        Unreadable,  // missing, locked or no media at all
    };
    Result result = Result::Unreadable;
    QString error;           // FFmpeg's words, when it said any
    QByteArray png;          // upright, in its display shape
    qint64 microseconds = 0; // where in the file it was taken
    std::optional<qint64> durationMicroseconds;
    QSize frameSize;       // the video's own frame size (before its display shape)
    QString displayAspect; // "16:9"; "0:1" when unknown
};

ProbeFrame probeFrameFrom(const WireFieldList& fields);

// A frame request for the probe worker.
struct FrameRequest {
    QString path;
    int side = 128;                     // largest width and height of the picture
    std::optional<qint64> microseconds; // where; a tenth into the file when absent
    bool background = false;            // see ProbeService::ask
};

// Asks a probe worker of program, through service, for a picture; blocks (any thread but the
// window's). A worker that fails, or the deadline or *stop, give an Unreadable frame with the
// reason as error.
ProbeFrame askFrame(ProbeService& service, const QString& program, const FrameRequest& request,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop = nullptr);
