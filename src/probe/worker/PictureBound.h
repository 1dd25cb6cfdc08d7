#pragma once

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;

// The largest picture the worker decodes. A picture's decoded size is known from its header
// long before it is decoded, and a small file can name an enormous one (a few megabytes of PNG
// decode to gigabytes): larger ones are refused, never decoded.
namespace PictureBound {

// 8192 x 8192: past 8K video (7680 x 4320 and 8192 x 4320).
constexpr std::int64_t kLargestPixels = std::int64_t{8192} * 8192;

// What the container says of a stream larger than the bound ("stream #2 has pictures of 16000 x
// 16000 pixels, more than the 67108864 the probe decodes"), or empty when none is.
std::string refusalFor(const AVFormatContext* input);

// avformat_find_stream_info's options: each stream's decoder refuses pictures larger than the
// bound (streams the demuxer adds on the way get its default, which the address-space bound
// limits).
class StreamOptions {
  public:
    explicit StreamOptions(const AVFormatContext* input);
    ~StreamOptions();
    StreamOptions(const StreamOptions&) = delete;
    StreamOptions& operator=(const StreamOptions&) = delete;
    AVDictionary** get() { return m_options; }

  private:
    AVDictionary** m_options = nullptr;
    unsigned m_count = 0;
};

// The same bound on a decoder about to be opened.
void bound(AVCodecContext* codec);

} // namespace PictureBound
