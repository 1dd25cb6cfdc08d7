/*
 * Turns a batch's result into a short notice, a summary of how it ended and a body with the
 * converted and failed counts.
 */
#include "conversion/BatchNotice.h"

#include <QCoreApplication>

namespace {

QString files(qsizetype count) {
    return count == 1 ? QCoreApplication::translate("BatchNotice", "1 file")
                      : QCoreApplication::translate("BatchNotice", "%1 files").arg(count);
}

} // namespace

BatchNotice batchNotice(const BatchResult& result) {
    const qsizetype done = result.count(FileOutcome::Kind::Done);
    const qsizetype failed = result.count(FileOutcome::Kind::Failed);
    BatchNotice notice;
    // An abort outranks failures in the summary; the body still counts them.
    if (result.aborted)
        notice.summary = QCoreApplication::translate("BatchNotice", "Conversion aborted");
    else if (failed > 0)
        notice.summary =
            QCoreApplication::translate("BatchNotice", "Conversion finished with errors");
    else
        notice.summary = QCoreApplication::translate("BatchNotice", "Conversion finished");
    // Aborted and skipped files are not mentioned: 2 done, 1 failed and 3 skipped give "2 files
    // converted, 1 file failed."
    notice.body = QCoreApplication::translate("BatchNotice", "%1 converted, %2 failed.")
                      .arg(files(done), files(failed));
    return notice;
}
