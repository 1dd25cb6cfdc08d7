/*
 * Compares the sizes declared for video streams with one pixel limit, and hands the same limit to
 * decoders through max_pixels, for sizes the container does not declare.
 */
#include "PictureBound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace PictureBound {

std::string refusalFor(const AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* p = input->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO || p->width <= 0 || p->height <= 0)
            continue;
        // Widened before multiplying, so that large sizes cannot overflow an int: 8192 x 8192
        // gives exactly 67108864 and passes, 8193 x 8192 gives 67117056 and is refused.
        if (std::int64_t{p->width} * p->height <= kLargestPixels)
            continue;
        return "stream #" + std::to_string(i) + " has pictures of " + std::to_string(p->width) +
               " x " + std::to_string(p->height) + " pixels, more than the " +
               std::to_string(kLargestPixels) + " the probe decodes";
    }
    return {};
}

StreamOptions::StreamOptions(const AVFormatContext* input) : m_count(input->nb_streams) {
    if (m_count == 0)
        return;
    m_options = static_cast<AVDictionary**>(av_calloc(m_count, sizeof *m_options));
    if (!m_options)
        return;
    for (unsigned i = 0; i < m_count; ++i)
        av_dict_set_int(&m_options[i], "max_pixels", kLargestPixels, 0);
}

StreamOptions::~StreamOptions() {
    if (!m_options)
        return;
    // Goes by the count taken at construction, since the input may have gained streams after that.
    for (unsigned i = 0; i < m_count; ++i)
        av_dict_free(&m_options[i]);
    av_freep(&m_options);
}

void bound(AVCodecContext* codec) {
    codec->max_pixels = kLargestPixels;
}

} // namespace PictureBound
