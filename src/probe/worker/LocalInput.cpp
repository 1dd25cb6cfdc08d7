/*
 * Builds a file: URL and opens it with a restricted set of demuxer options, then offers two
 * readings of a failure: the library's own wording and a short result word.
 */
#include "LocalInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cerrno>

namespace LocalInput {

int open(const std::string& path, AVFormatContext** input) {
    // The name as the encoder adapter hands it to FFmpeg: never a protocol of its own.
    const std::string url = "file:" + path;
    *input = avformat_alloc_context();
    if (!*input)
        return AVERROR(ENOMEM);
    (*input)->flags |= AVFMT_FLAG_NONBLOCK;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    // On failure this frees the context and sets *input to null, so nothing is closed here;
    // options may still hold entries nobody consumed, hence the free below.
    const int error = avformat_open_input(input, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    return error;
}

std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

const char* resultOfOpenError(int error) {
    if (error == AVERROR(ENOENT) || error == AVERROR(ENOTDIR))
        return "missing";
    if (error == AVERROR(EACCES) || error == AVERROR(EPERM))
        return "denied";
    return "unreadable";
}

} // namespace LocalInput
