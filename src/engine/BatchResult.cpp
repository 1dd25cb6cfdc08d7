/*
 * Counts a batch's outcomes by kind and words them as one translated closing line, together with
 * the number of rejected files the caller passes.
 */
#include "engine/BatchResult.h"

#include <QCoreApplication>

#include <algorithm>

qsizetype BatchResult::count(FileOutcome::Kind kind) const {
    return std::count_if(files.begin(), files.end(),
                         [kind](const FileOutcome& file) { return file.kind == kind; });
}

QString batchSummary(const BatchResult& result, qsizetype rejected) {
    const qsizetype done = result.count(FileOutcome::Kind::Done);
    // Rejected files come on top of the listed ones: 3 done and 1 rejected give "3 of 4 files
    // converted, 1 rejected." instead of the line for a full success.
    const qsizetype total = result.files.size() + rejected;
    if (result.started && done == total)
        return QCoreApplication::translate("BatchResult", "All files converted.");
    // The total decides the noun's form: "1 of 2 files", "0 of 1 file".
    const int n = static_cast<int>(total); // a cast in the call hides the text from lupdate
    QString text =
        QCoreApplication::translate("BatchResult", "%1 of %n file(s) converted", nullptr, n)
            .arg(done);
    // The macro only marks each text for lupdate; the lookup happens in the loop below and needs
    // the same context to find the translation.
    const struct {
        qsizetype count;
        const char* text;
    } parts[] = {
        {result.count(FileOutcome::Kind::Failed), QT_TRANSLATE_NOOP("BatchResult", ", %1 failed")},
        {result.count(FileOutcome::Kind::Aborted),
         QT_TRANSLATE_NOOP("BatchResult", ", %1 aborted")},
        {result.count(FileOutcome::Kind::Skipped),
         QT_TRANSLATE_NOOP("BatchResult", ", %1 skipped")},
        {rejected, QT_TRANSLATE_NOOP("BatchResult", ", %1 rejected")},
    };
    for (const auto& part : parts)
        if (part.count > 0)
            text += QCoreApplication::translate("BatchResult", part.text).arg(part.count);
    return text + u'.';
}
