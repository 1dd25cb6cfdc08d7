#pragma once

#include <string>

struct AVFormatContext;

// Opening a local file as `ffmpeg -i file:PATH` would: the file protocol only, for nested opens
// too, and every program of a transport stream.
namespace LocalInput {

// Opens path into *input; returns 0 or FFmpeg's error (then *input is null).
int open(const std::string& path, AVFormatContext** input);
// FFmpeg's words for an error.
std::string errorText(int error);
// The record's result for a failed open: missing, denied or unreadable.
const char* resultOfOpenError(int error);

} // namespace LocalInput
