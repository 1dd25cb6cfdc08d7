#include "settings/RunCount.h"

#include "base/IniDocument.h"
#include "settings/AppState.h"

#include <limits>
#include <optional>

namespace RunCount {

bool countBatch() {
    AppState& s = appState();
    qint32 count = s.runCount;
    if (const std::optional<QString> stored =
            IniDocument::load(s.configFilePath)
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
        bool ok = false;
        const qint32 value = stored->trimmed().toInt(&ok);
        if (ok)
            count = value;
    }
    // At the largest count the counting starts again rather than overflowing.
    s.runCount = count == std::numeric_limits<qint32>::max() || count < 0 ? 1 : count + 1;
    return s.runCount % 5 == 0;
}

} // namespace RunCount
