/*
 * Takes one still picture out of a media file and returns it as PNG in a wire record. grabFrame()
 * calls grabOnce(), which opens the input, checks picture sizes, opens a decoder for the video
 * stream, seeks near the wanted time and hands over to a Grabber. The Grabber decodes forward,
 * passes candidates through scaled() and turned(), and settles on a lit picture, else a black one,
 * else the latest earlier one. If no picture comes out, grabFrame() tries once more without
 * seeking.
 */
#include "FrameGrab.h"

#include "LocalInput.h"
#include "LogCapture.h"
#include "PictureBound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// How far past the wanted time a black picture may give way to a lit one, and how many packets
// one request may read at most, so a file of endless broken packets still gets its answer.
constexpr std::int64_t kLookPastBlack = 3 * AV_TIME_BASE;
constexpr int kMostPackets = 4000;
// Mean brightness (0..255) under which a picture counts as black.
constexpr double kBlackBelow = 12.0;

// The library wants the address of a pointer so that it can null it; the deleters of this kind
// pass the address of their own by-value parameter.
struct InputCloser {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

// A packed RGB picture.
struct Picture {
    int width = 0;
    int height = 0;
    // Rows run from top to bottom without padding, three bytes a pixel, so pixel (x, y) starts at
    // (y * width + x) * 3. turned() and png() rely on this.
    std::vector<std::uint8_t> rgb;

    // The plain mean over all three channels, not weighted for the eye: pure green (0, 255, 0)
    // counts as 85. An empty picture gives 0 and avoids a division by zero.
    double brightness() const {
        if (rgb.empty())
            return 0.0;
        double sum = 0.0;
        for (const std::uint8_t value : rgb)
            sum += value;
        return sum / static_cast<double>(rgb.size());
    }
};

// Clockwise quarter turns the display matrix asks for (0..3), as ffmpeg turns a picture.
int quarterTurnsOf(const AVStream* stream) {
    const std::uint8_t* matrix =
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double rotation = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    // A singular matrix yields NaN, for which lround() has no meaningful result.
    if (std::isnan(rotation))
        return 0;
    // The library reports degrees counter-clockwise, hence the minus sign. A rotation of -90 gives
    // 1 turn; 90 gives -1, which the modulo brings to 3; 180 gives -2 and so 2. Angles between are
    // rounded to the nearest quarter.
    const long turns = std::lround(-rotation / 90.0);
    return static_cast<int>(((turns % 4) + 4) % 4);
}

// Walks the output and looks up the source pixel for each place, so no place stays unfilled.
// quarterTurns must be 0 to 3. Example: 4 x 2 turned clockwise becomes 2 x 4, and output (0, 0)
// comes from sx = 0, sy = 2 - 1 - 0 = 1, the bottom left corner of the source.
Picture turned(const Picture& in, int quarterTurns) {
    if (quarterTurns == 0)
        return in;
    Picture out;
    const bool sideways = quarterTurns % 2 == 1;
    out.width = sideways ? in.height : in.width;
    out.height = sideways ? in.width : in.height;
    out.rgb.resize(in.rgb.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x;
            int sy = y;
            if (quarterTurns == 1) { // clockwise
                sx = y;
                sy = in.height - 1 - x;
            } else if (quarterTurns == 2) {
                sx = in.width - 1 - x;
                sy = in.height - 1 - y;
            } else { // counter-clockwise
                sx = in.width - 1 - y;
                sy = x;
            }
            const std::uint8_t* from = &in.rgb[(static_cast<size_t>(sy) * in.width + sx) * 3];
            std::copy(from, from + 3, &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3]);
        }
    }
    return out;
}

// The frame in its display shape, fitted into side x side (before turning) and never enlarged.
bool scaled(const AVFrame* frame, AVRational sampleAspect, int quarterTurns, int side,
            Picture& out) {
    if (frame->width <= 0 || frame->height <= 0 || frame->format < 0)
        return false;
    // Pixels need not be square: 720 x 576 at a sample aspect of 16:15 is shown 768 wide. With
    // side 320 the factor is min(1, 320/768, 320/576) = 0.4167, which gives 320 x 240. An unknown
    // aspect counts as square.
    double displayWidth = frame->width;
    if (sampleAspect.num > 0 && sampleAspect.den > 0)
        displayWidth = frame->width * av_q2d(sampleAspect);
    const double displayHeight = frame->height;
    // The box is square, so turning the picture afterwards keeps it inside.
    const double factor = std::min({1.0, side / displayWidth, side / displayHeight});
    // A very thin picture would round to nothing: 4000 x 4 with side 320 gives a height of 0.32,
    // which is raised to 1.
    out.width = std::max(1, static_cast<int>(std::lround(displayWidth * factor)));
    out.height = std::max(1, static_cast<int>(std::lround(displayHeight * factor)));
    std::unique_ptr<SwsContext, ScalerFreer> scaler(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), out.width,
        out.height, AV_PIX_FMT_RGB24, SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    // Rows aligned as the scaler likes them, packed afterwards.
    std::uint8_t* planes[4] = {};
    int strides[4] = {};
    if (av_image_alloc(planes, strides, out.width, out.height, AV_PIX_FMT_RGB24, 32) < 0)
        return false;
    const int rows =
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    // At width 100 a packed row has 300 bytes but the aligned rows lie 320 apart, so each row is
    // copied without its padding.
    for (int y = 0; y < out.height && rows > 0; ++y)
        std::copy(planes[0] + static_cast<size_t>(y) * strides[0],
                  planes[0] + static_cast<size_t>(y) * strides[0] + out.width * 3,
                  &out.rgb[static_cast<size_t>(y) * out.width * 3]);
    // Released before the row count is judged, so a failed conversion gives the buffer back too.
    av_freep(&planes[0]);
    if (rows <= 0)
        return false;
    out = turned(out, quarterTurns);
    return true;
}

// The picture as PNG; empty on failure.
std::string png(const Picture& picture) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!encoder)
        return {};
    const std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
    FramePtr frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!codec || !frame || !packet)
        return {};
    codec->width = picture.width;
    codec->height = picture.height;
    codec->pix_fmt = AV_PIX_FMT_RGB24;
    // A video encoder does not open without a time base; for a single picture its value has no
    // further meaning.
    codec->time_base = {1, 1};
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return {};
    frame->width = picture.width;
    frame->height = picture.height;
    frame->format = AV_PIX_FMT_RGB24;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    // The frame's rows may be padded, so they are copied one by one at linesize steps.
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(&picture.rgb[static_cast<size_t>(y) * picture.width * 3], picture.width * 3,
                    frame->data[0] + static_cast<size_t>(y) * frame->linesize[0]);
    if (avcodec_send_frame(codec.get(), frame.get()) < 0 ||
        avcodec_receive_packet(codec.get(), packet.get()) < 0)
        return {};
    // Built with an explicit length, since PNG data contains zero bytes.
    return std::string(reinterpret_cast<const char*>(packet->data), packet->size);
}

// The first video stream that is a moving picture (cover art is no video), or -1.
int videoStreamOf(const AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

// An empty error leaves the field out. grabFrame() depends on that: "undecodable" without an error
// means that decoding gave no picture, and leads to the second try.
WireRecord failed(const char* result, const std::string& error) {
    WireRecord record{{"result", result}};
    if (!error.empty())
        record.emplace_back("error", error);
    return record;
}

// Searches one opened input for one picture. It borrows input and codec, which must outlive it,
// and serves a single run(), as the candidates and m_taken are not reset.
class Grabber {
  public:
    Grabber(AVFormatContext* input, AVCodecContext* codec, int stream, int side)
        : m_input(input), m_codec(codec), m_stream(input->streams[stream]), m_index(stream),
          m_side(side), m_turns(quarterTurnsOf(m_stream)) {}

    // Decodes from the current position until a picture at or past target is taken.
    bool run(std::int64_t target) {
        m_target = target;
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        FramePtr frame(av_frame_alloc());
        if (!packet || !frame)
            return false;
        // The count also rises on EAGAIN and on packets of other streams, so the loop ends even
        // when the input yields nothing useful.
        for (int read = 0; read < kMostPackets && !m_taken; ++read) {
            const int error = av_read_frame(m_input, packet.get());
            if (error == AVERROR(EAGAIN))
                continue;
            if (error < 0)
                break;
            // A packet the decoder refuses is skipped, so one damaged spot does not end the
            // search. receive() empties the decoder after each accepted packet, which leaves room
            // for the next.
            if (packet->stream_index == m_index && avcodec_send_packet(m_codec, packet.get()) >= 0)
                receive(frame.get());
            av_packet_unref(packet.get());
        }
        if (!m_taken && avcodec_send_packet(m_codec, nullptr) >= 0)
            receive(frame.get()); // the pictures the decoder still holds
        // The fallbacks wait until reading has ended, because a later packet could still bring a
        // better picture. A black picture at or past the target goes before an earlier one.
        if (!m_taken && m_black) {
            // Black all along: black it is.
            m_picture = std::move(*m_black);
            m_time = m_blackTime;
            m_taken = true;
        }
        if (!m_taken && m_lastEarly) {
            // The wanted time lies past the last picture (or the file would not seek there).
            m_taken = scaled(m_lastEarly.get(), sampleAspectOf(m_lastEarly.get()), m_turns, m_side,
                             m_picture);
            m_time = m_lastEarlyTime;
        }
        return m_taken;
    }

    const Picture& picture() const { return m_picture; }
    std::int64_t time() const { return m_time; }

  private:
    void receive(AVFrame* frame) {
        // One packet may yield no picture or several, so this reads until the decoder has none
        // ready, reports its end or fails.
        while (!m_taken && avcodec_receive_frame(m_codec, frame) >= 0) {
            consider(frame);
            // Drops just this reference; a frame kept in m_lastEarly has its own from
            // av_frame_clone().
            av_frame_unref(frame);
        }
    }

    AVRational sampleAspectOf(const AVFrame* frame) const {
        return av_guess_sample_aspect_ratio(m_input, m_stream, const_cast<AVFrame*>(frame));
    }

    // Microseconds since the stream's start. With a time base of 1/90000, a start of 126000 and a
    // stamp of 306000, the difference of 180000 gives 2,000,000, or 2 seconds. A frame without a
    // stamp counts as lying at the target, so it can be taken and is not put aside as early.
    std::int64_t timeOf(const AVFrame* frame) const {
        const std::int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE)
            return m_target;
        const std::int64_t start =
            m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time;
        return av_rescale_q(stamp - start, m_stream->time_base, AV_TIME_BASE_Q);
    }

    void consider(AVFrame* frame) {
        const std::int64_t time = timeOf(frame);
        if (time < m_target) {
            // Kept by reference, scaled only if no later picture comes.
            m_lastEarly.reset(av_frame_clone(frame));
            m_lastEarlyTime = time;
            return;
        }
        Picture picture;
        // A frame that cannot be converted is passed over, and the search goes on with the next.
        if (!scaled(frame, sampleAspectOf(frame), m_turns, m_side, picture))
            return;
        // With a target of 10 s, a black picture at 12.9 s still gives way to a later lit one,
        // while from 13 s on the next picture is taken even if it is black. Of the black ones the
        // first is kept, being nearest the wanted time.
        if (picture.brightness() < kBlackBelow && time < m_target + kLookPastBlack) {
            if (!m_black) {
                m_black = std::make_unique<Picture>(std::move(picture));
                m_blackTime = time;
            }
            return;
        }
        m_picture = std::move(picture);
        m_time = time;
        m_taken = true;
    }

    AVFormatContext* m_input;
    AVCodecContext* m_codec;
    AVStream* m_stream;
    int m_index;
    int m_side;
    int m_turns;
    // In microseconds from the start, the unit that timeOf() returns.
    std::int64_t m_target = 0;
    bool m_taken = false;
    Picture m_picture;
    std::int64_t m_time = 0;
    std::unique_ptr<Picture> m_black; // the first black picture at the wanted time
    std::int64_t m_blackTime = 0;
    FramePtr m_lastEarly; // the latest picture before the wanted time
    std::int64_t m_lastEarlyTime = 0;
};

} // namespace

namespace {

// One try; seek: start at the key frame before the wanted time rather than at the start.
WireRecord grabOnce(const std::string& path, int side, std::optional<std::int64_t> atMicroseconds,
                    bool seek) {
    AVFormatContext* opened = nullptr;
    const int openError = LocalInput::open(path, &opened);
    if (openError < 0)
        return failed(LocalInput::resultOfOpenError(openError), LocalInput::errorText(openError));
    const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    // Comes before avformat_find_stream_info(), which may itself decode pictures to learn about
    // the streams.
    if (const std::string refusal = PictureBound::refusalFor(input.get()); !refusal.empty())
        return failed("undecodable", refusal);
    PictureBound::StreamOptions options(input.get());
    if (const int error = avformat_find_stream_info(input.get(), options.get()); error < 0)
        return failed("undecodable", LocalInput::errorText(error));
    const int index = videoStreamOf(input.get());
    if (index < 0)
        return failed("no-video", {});
    const AVStream* stream = input->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return failed("undecodable", LocalInput::errorText(AVERROR_DECODER_NOT_FOUND));
    const std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return failed("undecodable", LocalInput::errorText(AVERROR(ENOMEM)));
    codec->thread_count = 1; // one picture: threads would only cost their start
    PictureBound::bound(codec.get());
    if (const int error = avcodec_open2(codec.get(), decoder, nullptr); error < 0)
        return failed("undecodable", LocalInput::errorText(error));
    // The demuxer drops the packets of these streams, so sound and subtitles do not use up the
    // kMostPackets that run() may read.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            input->streams[i]->discard = AVDISCARD_ALL;

    // A wanted time below zero is raised to 0. Without one, a tenth of the duration is used: 50 s
    // gives 5 s. If the duration is unknown too, the target stays at the start.
    std::int64_t target = 0;
    if (atMicroseconds)
        target = std::max<std::int64_t>(0, *atMicroseconds);
    else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        target = input->duration / 10;
    // Targets count from the start of the file, while a seek takes the file's own timestamps: with
    // a start of 1.4 s and a target of 5 s it seeks to 6.4 s.
    const std::int64_t start = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    // Decoding has to begin at a key frame, hence the one before the target; the Grabber then
    // passes over the pictures up to it. The result is not needed, since run() copes with whatever
    // position the input is in.
    if (seek && target > 0)
        av_seek_frame(input.get(), -1, start + target, AVSEEK_FLAG_BACKWARD);
    Grabber grabber(input.get(), codec.get(), index, side);
    if (!grabber.run(target))
        return failed("undecodable", {});

    const Picture& picture = grabber.picture();
    AVRational dar = {0, 1};
    const AVRational sar =
        av_guess_sample_aspect_ratio(input.get(), input->streams[index], nullptr);
    const AVCodecParameters* p = stream->codecpar;
    // An unknown sample aspect counts as 1:1. Example: 720 x 576 at 16:15 gives 11520:8640,
    // reduced to 4:3. Without dimensions the ratio stays 0:1.
    if (p->width > 0 && p->height > 0)
        av_reduce(&dar.num, &dar.den,
                  static_cast<std::int64_t>(p->width) * (sar.num > 0 ? sar.num : 1),
                  static_cast<std::int64_t>(p->height) * (sar.num > 0 ? sar.den : 1), 1024 * 1024);
    std::string image = png(picture);
    if (image.empty())
        return failed("undecodable", LocalInput::errorText(AVERROR_ENCODER_NOT_FOUND));
    WireRecord record{{"result", "ok"}, {"time", std::to_string(grabber.time())}};
    if (input->duration != AV_NOPTS_VALUE)
        record.emplace_back("duration", std::to_string(input->duration));
    // These are the stream's stored dimensions, before aspect, scaling and turning, so they can
    // differ from those of the image sent along.
    record.emplace_back("width", std::to_string(p->width));
    record.emplace_back("height", std::to_string(p->height));
    record.emplace_back("dar", std::to_string(dar.num) + ":" + std::to_string(dar.den));
    record.emplace_back("image", std::move(image));
    return record;
}

} // namespace

WireRecord grabFrame(const std::string& path, int side,
                     std::optional<std::int64_t> atMicroseconds) {
    LogCapture::begin(); // a picture's log is nobody's description
    WireRecord record = grabOnce(path, side, atMicroseconds, true);
    // A seek may land where nothing decodes (a short MPEG program stream): then from the start.
    const std::string* result = fieldOf(record, "result");
    // With an error text the failure came from a step that does not depend on the seek, so a
    // second try would not help. A run() without a picture leaves the text out, and that case is
    // read again from the start.
    if (result && *result == "undecodable" && !fieldOf(record, "error"))
        record = grabOnce(path, side, atMicroseconds, false);
    return record;
}
