/*
 * Moves the batch count on by one, starting from the stored number when the file holds one, and
 * picks the batches that clear the log.
 */
#include "settings/RunCount.h"

#include "base/IniDocument.h"
#include "settings/Settings.h"

#include <limits>
#include <optional>

namespace RunCount {

bool countBatch(Settings& settings) {
    qint32 count = settings.runCount();
    if (const std::optional<QString> stored =
            IniDocument::load(settings.filePath())
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
        bool ok = false;
        const qint32 value = stored->trimmed().toInt(&ok);
        // A stored text that is no 32-bit number leaves the count in memory standing.
        if (ok)
            count = value;
    }
    // At the largest count the counting starts again rather than overflowing.
    settings.setRunCount(count == std::numeric_limits<qint32>::max() || count < 0 ? 1 : count + 1);
    // Reads the count after the step: 4 became 5 and gives true, while a count that started again
    // at 1 gives false.
    return settings.runCount() % 5 == 0;
}

} // namespace RunCount
