#include "conversion/BatchResult.h"

#include <algorithm>

qsizetype BatchResult::count(FileOutcome::Kind kind) const {
    return std::count_if(files.begin(), files.end(),
                         [kind](const FileOutcome& file) { return file.kind == kind; });
}
