#pragma once

#include <QString>

#include <optional>

namespace TimingText {

// "File 2 of 5 · 1:05 elapsed · about 3 min left"; the last part only with an estimate.
QString batchTimingLine(int position, int count, qint64 elapsedSeconds,
                        std::optional<qint64> secondsLeft);

// "0:07", "12:30", "1:02:03".
QString clockText(qint64 seconds);

// "less than a minute left", "about 3 min left", "about 2 h 5 min left".
QString timeLeftText(qint64 seconds);

} // namespace TimingText
