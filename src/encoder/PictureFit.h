#pragma once

#include "ValueParsing.h"

#include <optional>
#include <string>

namespace encode {

// The video filter that fits the source's picture inside a frame of the given size without
// stretching it: scaled with its own display shape (sample aspect ratio included) to touch the
// frame on two sides, centred, the rest black. aspect is the frame's display aspect as the
// dialect gives it ("16:9", "2.35"), or nullopt for square pixels. The result is exactly
// size, also when a dimension is odd.
std::string pictureFitFilter(PictureSize size, const std::optional<std::string>& aspect);

} // namespace encode
