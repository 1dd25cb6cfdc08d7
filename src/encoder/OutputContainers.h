#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

// FFmpeg picks the muxer from the output's extension. Some muxers write more than the one file
// named: playlists and manifests with their segments (hls, dash), webm chunks, and image
// sequences, whose numbered names would be written beside the output. Their segments take fixed
// names in the output folder, past every check of whether a name is free, so an output may only
// be in a container that writes one file. Shared by the preset reader and `encode`.
namespace Encode {

inline constexpr std::string_view kSeveralFileExtensions[] = {
    // hls, dash, webm_dash_manifest, webm_chunk
    "m3u8", "mpd", "xml", "chk",
    // image2: a numbered picture per frame
    "bmp", "dpx", "exr", "jls", "jpeg", "jpg", "jxl", "ljpg", "pam", "pbm", "pcx", "pfm", "pgm",
    "pgmyuv", "phm", "png", "ppm", "sgi", "tga", "tif", "tiff", "jp2", "j2c", "j2k", "xwd", "sun",
    "ras", "rs", "im1", "im8", "im24", "sunras", "vbn", "xbm", "xface", "pix", "y", "avif", "qoi",
    "hdr"};

// Whether an output with this extension (without the dot, any letter case) would be written
// by a muxer that writes several files.
inline bool writesSeveralFiles(std::string_view extension) {
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return std::find(std::begin(kSeveralFileExtensions), std::end(kSeveralFileExtensions), lower) !=
           std::end(kSeveralFileExtensions);
}

} // namespace Encode
