#include "conversion/BatchNotice.h"

namespace {

QString files(qsizetype count) {
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

} // namespace

BatchNotice batchNotice(const BatchResult& result) {
    const qsizetype done = result.count(FileOutcome::Kind::Done);
    const qsizetype failed = result.count(FileOutcome::Kind::Failed);
    BatchNotice notice;
    if (result.aborted)
        notice.summary = QStringLiteral("Conversion aborted");
    else if (failed > 0)
        notice.summary = QStringLiteral("Conversion finished with errors");
    else
        notice.summary = QStringLiteral("Conversion finished");
    notice.body =
        files(done) + QStringLiteral(" converted, ") + files(failed) + QStringLiteral(" failed.");
    return notice;
}
