/*
 * Counts a batch's files by how they ended and words the closing summary from those counts.
 */
#include "conversion/BatchResult.h"

#include <algorithm>

qsizetype BatchResult::count(FileOutcome::Kind kind) const {
    return std::count_if(files.begin(), files.end(),
                         [kind](const FileOutcome& file) { return file.kind == kind; });
}

QString batchSummary(const BatchResult& result, qsizetype rejected) {
    const qsizetype done = result.count(FileOutcome::Kind::Done);
    // Rejected files never became part of the result's list, so they are added here: 3 files done
    // and 1 rejected give "3 of 4 files converted, 1 rejected." and not the all-converted line.
    const qsizetype total = result.files.size() + rejected;
    if (result.started && done == total)
        return QStringLiteral("All files converted.");
    QString text = QStringLiteral("%1 of %2 %3 converted")
                       .arg(done)
                       .arg(total)
                       .arg(total == 1 ? QStringLiteral("file") : QStringLiteral("files"));
    const struct {
        qsizetype count;
        const char* word;
    } parts[] = {
        {result.count(FileOutcome::Kind::Failed), "failed"},
        {result.count(FileOutcome::Kind::Aborted), "aborted"},
        {result.count(FileOutcome::Kind::Skipped), "skipped"},
        {rejected, "rejected"},
    };
    // Only kinds that occurred are named, in the order of the table.
    for (const auto& part : parts)
        if (part.count > 0)
            text += QStringLiteral(", %1 %2").arg(part.count).arg(QLatin1String(part.word));
    return text + u'.';
}
