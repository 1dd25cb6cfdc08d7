#include "plan/PlanLineDone.h"

#include "engine/EncoderReport.h"
#include "engine/FailureReason.h"

#include <QFileInfo>

#include <unistd.h>

namespace PlanLineDone {

bool mayBeDone(const PlanLine& line, const std::optional<QDateTime>& planWritten) {
    const QFileInfo output(QFileInfo(line.output).absoluteFilePath());
    // A converted output is always a regular file of this user's; a link could lead anywhere.
    if (output.isSymLink() || !output.isFile() || output.ownerId() != ::geteuid())
        return false;
    if (!line.overwrite)
        return true; // the name was free when planned: only a conversion puts a file there
    return planWritten && output.lastModified() > *planWritten;
}

bool isWhole(const VideoInfo& source, const VideoInfo& output) {
    return output.isValid &&
           FailureReason::outputRejected(source, output, EncoderReport()).isEmpty();
}

} // namespace PlanLineDone
