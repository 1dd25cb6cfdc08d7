#pragma once

#include <optional>
#include <string_view>

// Readers for the dialect's values, independent of the user's locale. Each returns nullopt
// for text that is not a usable value.
namespace Encode {

// Decimal digits with an optional sign: "256", "-5".
std::optional<long long> readInteger(std::string_view text);

// A positive decimal number: "29.97", "25".
std::optional<double> readPositiveNumber(std::string_view text);

// A positive rate, decimal or as a fraction: "29.97", "30000/1001".
std::optional<double> readRate(std::string_view text);

// Bits per second, with an optional k or M: "128000", "128k", "1.5M".
std::optional<long long> readBitRate(std::string_view text);

struct PictureSize {
    int width;
    int height;
};
// "WIDTHxHEIGHT" in positive whole pixels.
std::optional<PictureSize> readPictureSize(std::string_view text);

// An aspect ratio as "W:H" or a single positive number.
bool isAspectRatio(std::string_view text);

} // namespace Encode
