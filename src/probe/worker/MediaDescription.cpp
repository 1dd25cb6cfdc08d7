/*
 * Turns one local file into a flat record in stages: open it, check the picture sizes the
 * container declares, probe the streams, then check the sizes again. A failed open or an early
 * refusal returns at once with a shorter record, while a failed probe still reports the format and
 * size. The log capture is shared state: it restarts before the open, messages logged here join
 * FFmpeg's own, and the text is taken last so that it also holds what closing the input logs.
 */
#include "MediaDescription.h"

#include "LocalInput.h"
#include "LogCapture.h"
#include "PictureBound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstdio>

namespace {

// An audio stream that leaves its channel layout open gets the usual one for its channel count,
// as ffmpeg guesses it before describing the input.
void guessChannelLayouts(AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVCodecParameters* parameters = input->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_AUDIO ||
            parameters->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            continue;
        const int channels = parameters->ch_layout.nb_channels;
        AVChannelLayout guessed;
        av_channel_layout_default(&guessed, channels);
        // Some channel counts have no usual layout; the order then stays unspecified and the
        // stream is left as it was.
        if (guessed.order == AV_CHANNEL_ORDER_UNSPEC)
            continue;
        // The struct assignment below hands guessed over to the stream, so the old layout is
        // released first and guessed is not released afterwards.
        av_channel_layout_uninit(&parameters->ch_layout);
        parameters->ch_layout = guessed;
        char name[256] = {};
        av_channel_layout_describe(&parameters->ch_layout, name, sizeof name);
        av_log(nullptr, AV_LOG_WARNING, "Guessed Channel Layout for Input Stream #%d.%u : %s\n", 0,
               i, name);
    }
}

// The library returns null for a type it has no name for, and a std::string must not be built from
// null.
const char* typeName(AVMediaType type) {
    const char* name = av_get_media_type_string(type);
    return name ? name : "unknown";
}

std::string streamLine(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    std::string line =
        std::string("type=") + typeName(p->codec_type) + " codec=" + avcodec_get_name(p->codec_id);
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
        const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
        AVRational sar = p->sample_aspect_ratio;
        AVRational dar = {0, 1};
        // Display aspect is frame size times sample aspect, reduced: 720 x 576 with sar 16:15
        // gives 11520:8640, so dar=4:3. The products are 64-bit because an int could overflow.
        // When the sample aspect or the size is unknown, both ratios are written as 0:1.
        if (sar.num > 0 && sar.den > 0 && p->width > 0 && p->height > 0)
            av_reduce(&dar.num, &dar.den, static_cast<int64_t>(p->width) * sar.num,
                      static_cast<int64_t>(p->height) * sar.den, 1024 * 1024);
        else
            sar = {0, 1};
        line += std::string(" pix_fmt=") + (format ? format : "none") +
                " width=" + std::to_string(p->width) + " height=" + std::to_string(p->height) +
                " sar=" + std::to_string(sar.num) + ":" + std::to_string(sar.den) +
                " dar=" + std::to_string(dar.num) + ":" + std::to_string(dar.den);
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
        double rotation =
            matrix ? av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix)) : 0.0;
        // A matrix that cannot be inverted yields NaN, which would otherwise be printed as the
        // number of degrees.
        if (std::isnan(rotation))
            rotation = 0.0;
        char degrees[32];
        std::snprintf(degrees, sizeof degrees, "%.2f", rotation);
        line += std::string(" rotation=") + degrees;
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
        line += " channels=" + std::to_string(p->ch_layout.nb_channels) +
                " rate=" + std::to_string(p->sample_rate);
    }
    // Cover art also appears as a video stream; this flag is what tells it from real video.
    line += std::string(" attached=") +
            ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? "1" : "0");
    return line;
}

} // namespace

WireRecord describeMedia(const std::string& path, bool withText) {
    WireRecord record;
    const std::string url = "file:" + path;
    LogCapture::begin();

    AVFormatContext* input = nullptr;
    int error = LocalInput::open(path, &input);
    if (error < 0) {
        // Logged by hand so that the captured text names the file and the reason, as the record's
        // error field does.
        av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", url.c_str(),
               LocalInput::errorText(error).c_str());
        record.emplace_back("result", LocalInput::resultOfOpenError(error));
        record.emplace_back("error", LocalInput::errorText(error));
        if (withText)
            record.emplace_back("text", LogCapture::take());
        return record;
    }

    // A picture too large to decode is refused from what the container says, before any
    // decoder runs; pictures whose size only their decoder learns are refused by it.
    const std::string refusal = PictureBound::refusalFor(input);
    if (!refusal.empty()) {
        av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", url.c_str(), refusal.c_str());
        // No probing has happened yet, so this dump and the stream lines below show only what
        // opening the file revealed.
        if (withText)
            av_dump_format(input, 0, url.c_str(), 0);
        record.emplace_back("result", "too-large");
        record.emplace_back("error", refusal);
        if (input->iformat && input->iformat->name)
            record.emplace_back("format", input->iformat->name);
        for (unsigned i = 0; i < input->nb_streams; ++i)
            record.emplace_back("stream", streamLine(input->streams[i]));
        avformat_close_input(&input);
        if (withText)
            record.emplace_back("text", LogCapture::take());
        return record;
    }
    // Built after the open because it holds one entry per stream known at that point, and kept in
    // a named object because the call below uses its array.
    PictureBound::StreamOptions options(input);
    error = avformat_find_stream_info(input, options.get());
    const char* result = "ok";
    if (error < 0) {
        av_log(nullptr, AV_LOG_FATAL, "%s: could not find codec parameters\n", url.c_str());
        result = "unsupported";
    } else {
        // Must come before the dump, which prints the layouts stored in the streams.
        guessChannelLayouts(input);
        if (withText)
            av_dump_format(input, 0, url.c_str(), 0);
        // Probing can succeed although a stream's parameters were never found; the log message is
        // the only sign of that used here.
        if (LogCapture::sawMissingParameters())
            result = "unsupported";
    }
    // Sizes a parser found on the way (their decoders refused them).
    const std::string lateRefusal = error >= 0 ? PictureBound::refusalFor(input) : std::string();
    // Checked last so that it overrides unsupported: a decoder that refuses an oversized picture
    // can also leave its stream's parameters incomplete.
    if (!lateRefusal.empty())
        result = "too-large";
    record.emplace_back("result", result);
    if (!lateRefusal.empty())
        record.emplace_back("error", lateRefusal);
    if (input->iformat && input->iformat->name)
        record.emplace_back("format", input->iformat->name);
    if (error >= 0) {
        if (input->duration != AV_NOPTS_VALUE)
            record.emplace_back("duration", std::to_string(input->duration));
        for (unsigned i = 0; i < input->nb_streams; ++i)
            record.emplace_back("stream", streamLine(input->streams[i]));
    }
    // Demuxers that do their own input leave pb null, and avio_size is negative when the size
    // cannot be told; the field is left out in both cases. This has to precede the close, which
    // releases pb.
    if (input->pb) {
        const int64_t size = avio_size(input->pb);
        if (size >= 0)
            record.emplace_back("size", std::to_string(size));
    }
    avformat_close_input(&input);
    if (withText)
        record.emplace_back("text", LogCapture::take());
    return record;
}
