#pragma once

#include "ValueParsing.h"

#include <optional>
#include <string>

namespace Encode {

// The video filter that fits the source's picture inside a frame of the given size without
// stretching it: scaled with its own display shape (sample aspect ratio included) to touch the
// frame on two sides, centred, the rest black. aspect is the frame's display aspect as the
// dialect gives it ("16:9", "2.35"), or nullopt for square pixels. The result is exactly
// size, also when a dimension is odd.
std::string pictureFitFilter(PictureSize size, const std::optional<std::string>& aspect);

// The video filter that makes the frame the largest picture allowed: a source that fits keeps
// its own size, a larger one is scaled down until it fits; either way in square pixels with the
// source's display shape (sample aspect ratio included), even sizes, no bars.
std::string pictureLimitFilter(PictureSize largest);

} // namespace Encode
