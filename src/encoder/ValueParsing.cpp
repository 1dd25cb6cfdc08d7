/*
 * Reads numbers from option text with std::from_chars, which ignores the locale and skips no
 * leading blanks. The readers split off separators and suffixes, then pass each part to readWhole,
 * directly or through readPositiveNumber. Bad text gives nullopt, never an exception or a message,
 * so reporting is left to the caller.
 */
#include "ValueParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Encode {

namespace {

// The whole text must be used up, so "12a" fails, as does a number too large for the type. A minus
// sign is read, a plus sign is not.
template <typename Number> std::optional<Number> readWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<long long> readInteger(std::string_view text) {
    return readWhole<long long>(text);
}

std::optional<double> readPositiveNumber(std::string_view text) {
    // from_chars also takes "inf" and "nan", which no value here may be.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    // The character check lets "1.2.3" through; it fails here because reading stops at the second
    // dot.
    const std::optional<double> value = readWhole<double>(text);
    if (!value || !(*value > 0) || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<double> readRate(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return readPositiveNumber(text);
    // A second slash ends up in the divisor and is refused there.
    const std::optional<double> num = readPositiveNumber(text.substr(0, slash));
    const std::optional<double> den = readPositiveNumber(text.substr(slash + 1));
    if (!num || !den)
        return std::nullopt;
    return *num / *den;
}

std::optional<long long> readBitRate(std::string_view text) {
    double scale = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        scale = 1e3;
        // With the suffix gone, "1.5M" is read as 1.5 and scaled to 1500000. A small m is no
        // suffix and makes the text unusable.
        text.remove_suffix(1);
    } else if (!text.empty() && text.back() == 'M') {
        scale = 1e6;
        text.remove_suffix(1);
    }
    const std::optional<double> value = readPositiveNumber(text);
    if (!value)
        return std::nullopt;
    // Rounded before the check, so "0.4" becomes 0 and is refused; the upper bound keeps the cast
    // in range.
    const double bits = std::round(*value * scale);
    if (bits < 1 || bits > 1e12)
        return std::nullopt;
    return static_cast<long long>(bits);
}

std::optional<PictureSize> readPictureSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> width = readWhole<int>(text.substr(0, cross));
    const std::optional<int> height = readWhole<int>(text.substr(cross + 1));
    constexpr int kLargest = 16384;
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kLargest || *height > kLargest)
        return std::nullopt;
    return PictureSize{*width, *height};
}

// Only checks: callers go on using the text itself, which then holds just digits, dots and at most
// one colon.
bool isAspectRatio(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return readPositiveNumber(text).has_value();
    return readPositiveNumber(text.substr(0, colon)) && readPositiveNumber(text.substr(colon + 1));
}

} // namespace Encode
