/*
 * Asks the probe worker for one picture and turns its answer into a ProbeFrame. askFrame() writes
 * the request as named fields and waits for the service; an answer goes through probeFrameFrom(),
 * and every other outcome becomes a frame without a picture.
 */
#include "probe/ProbeFrame.h"

#include "probe/PngTexts.h"
#include "probe/ProbeService.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The result keeps its default, Unreadable.
ProbeFrame failedFrame(const QString& why) {
    ProbeFrame frame;
    frame.error = why;
    return frame;
}

} // namespace

// Fields may come in any order, unknown names are ignored, and a number that cannot be parsed
// becomes 0.
ProbeFrame probeFrameFrom(const WireFieldList& fields) {
    ProbeFrame frame;
    QByteArray result;
    int width = 0;
    int height = 0;
    for (const auto& [name, value] : fields) {
        if (name == "result")
            result = value;
        else if (name == "error")
            frame.error = QString::fromUtf8(value);
        else if (name == "image")
            frame.png = value;
        else if (name == "time")
            frame.microseconds = value.toLongLong();
        else if (name == "duration")
            frame.durationMicroseconds = value.toLongLong();
        else if (name == "width")
            width = value.toInt();
        else if (name == "height")
            height = value.toInt();
        else if (name == "dar")
            frame.displayAspect = QString::fromUtf8(value);
    }
    frame.frameSize = QSize(width, height);
    // An "ok" whose image has no valid PNG header counts as Undecodable; a missing or unknown
    // result stays Unreadable.
    if (result == "ok" && PngTexts::sizeOf(frame.png).isValid())
        frame.result = ProbeFrame::Result::Picture;
    else if (result == "no-video")
        frame.result = ProbeFrame::Result::NoVideo;
    else if (result == "undecodable" || result == "ok")
        frame.result = ProbeFrame::Result::Undecodable;
    // Keeps the rule that png holds bytes only when the result is Picture.
    if (frame.result != ProbeFrame::Result::Picture)
        frame.png.clear();
    return frame;
}

ProbeFrame askFrame(ProbeService& service, const QString& program, const FrameRequest& request,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop) {
    WireFieldList fields{{"kind", "frame"},
                         {"path", QFile::encodeName(request.path)},
                         {"side", QByteArray::number(request.side)}};
    // Left out when no time is given, so that the worker picks the place.
    if (request.microseconds)
        fields.append({"at", QByteArray::number(*request.microseconds)});
    const ProbeAnswer answer = service.ask(program, fields, request.background, deadline, stop);
    switch (answer.outcome) {
    case ProbeAnswer::Outcome::Answered:
        return probeFrameFrom(answer.reply);
    case ProbeAnswer::Outcome::TimedOut:
        return failedFrame(QCoreApplication::translate("ProbeFrame", "no picture in time"));
    case ProbeAnswer::Outcome::Stopped:
        // Stopping is the caller's own doing, so there is no reason to report.
        return failedFrame({});
    case ProbeAnswer::Outcome::WorkerFailed:
    case ProbeAnswer::Outcome::CannotStart:
        break;
    }
    return failedFrame(answer.problem);
}
