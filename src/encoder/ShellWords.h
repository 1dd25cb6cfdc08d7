#pragma once

#include <string>
#include <vector>

namespace Encode {

// The words as one line a POSIX shell reads back into the same words: plain words stay as they
// are, any other is put in single quotes.
std::string shellCommandLine(const std::vector<std::string>& words);

} // namespace Encode
