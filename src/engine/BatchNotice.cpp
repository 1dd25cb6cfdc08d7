/*
 * Words the end of a batch: an abort outranks failures and failures outrank plain success, while
 * the body gives both counts whatever the summary says.
 */
#include "engine/BatchNotice.h"

#include <QCoreApplication>

namespace {

QString files(qsizetype count) {
    const int n = static_cast<int>(count); // a cast in the call hides the text from lupdate
    // The number passed last fills %n and lets a translation choose its plural form.
    return QCoreApplication::translate("BatchNotice", "%n file(s)", nullptr, n);
}

} // namespace

BatchNotice batchNotice(const BatchResult& result) {
    const qsizetype done = result.count(FileOutcome::Kind::Done);
    const qsizetype failed = result.count(FileOutcome::Kind::Failed);
    BatchNotice notice;
    if (result.aborted)
        notice.summary = QCoreApplication::translate("BatchNotice", "Conversion aborted");
    else if (failed > 0)
        notice.summary =
            QCoreApplication::translate("BatchNotice", "Conversion finished with errors");
    else
        notice.summary = QCoreApplication::translate("BatchNotice", "Conversion finished");
    // Skipped and aborted files are in neither count, so the two can add up to less than the
    // batch.
    notice.body = QCoreApplication::translate("BatchNotice", "%1 converted, %2 failed.")
                      .arg(files(done), files(failed));
    return notice;
}
