/*
 * Copies a probe record into a VideoInfo, splitting the duration into clock parts and choosing
 * codecs and frame size in one pass over the streams. Codec and size are chosen separately, so
 * they may come from different video streams.
 */
#include "probe/ProbeRecordInfo.h"

#include <limits>

namespace {

struct Clock {
    qint64 hours, minutes, seconds, hundredths;
};

// FFmpeg's own rounding: half a hundredth up, then cut.
Clock clockOf(qint64 microseconds) {
    // The test keeps the sum from overflowing near the largest qint64. Rounding comes before the
    // split so that it carries: 59996000 becomes 60001000, which is 1 minute, 0 seconds, 0
    // hundredths.
    const qint64 rounded =
        microseconds + (microseconds <= std::numeric_limits<qint64>::max() - 5000 ? 5000 : 0);
    qint64 seconds = rounded / 1000000;
    const qint64 rest = rounded % 1000000;
    qint64 minutes = seconds / 60;
    seconds %= 60;
    const qint64 hours = minutes / 60;
    minutes %= 60;
    return {hours, minutes, seconds, (100 * rest) / 1000000};
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

void fillFromProbeRecord(VideoInfo& info, const ProbeRecord& record) {
    info.rawInfo = record.text;
    // An absent or negative duration leaves info.duration as it was.
    if (record.durationMicroseconds && *record.durationMicroseconds >= 0) {
        const Clock c = clockOf(*record.durationMicroseconds);
        info.duration = std::chrono::hours(c.hours) + std::chrono::minutes(c.minutes) +
                        std::chrono::seconds(c.seconds) +
                        std::chrono::milliseconds(10 * c.hundredths);
    }
    bool haveSize = false;
    for (const ProbeStream& stream : record.streams) {
        if (stream.type == u"video") {
            // A codec already in info is kept, whereas a size there is replaced.
            if (!info.videoCodec)
                info.videoCodec = stream.codec;
            if (!haveSize && stream.width > 0 && stream.height > 0) {
                info.videoWidth = stream.width;
                info.videoHeight = stream.height;
                haveSize = true;
            }
        } else if (stream.type == u"audio" && !info.audioCodec) {
            info.audioCodec = stream.codec;
        }
    }
}
