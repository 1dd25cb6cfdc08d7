/*
 * Turns the outcome of one file into a translated sentence, with the output path for a success or
 * the reason for a failure.
 */
#include "mainwindow/LastOutcome.h"

#include "base/VisibleText.h"

#include <QCoreApplication>

namespace LastOutcome {

QString text(const FileOutcome& outcome) {
    switch (outcome.kind) {
    case FileOutcome::Kind::Done:
        return QCoreApplication::translate("LastOutcome", "Converted to %1")
            .arg(VisibleText::shown(outcome.outputPath));
    case FileOutcome::Kind::Failed:
        return QCoreApplication::translate("LastOutcome", "Not converted: %1")
            .arg(VisibleText::shown(outcome.reason));
    case FileOutcome::Kind::Aborted:
        return QCoreApplication::translate("LastOutcome", "Aborted");
    // Leaves the switch for the text below it, which also ensures that a return is reached
    // whatever value kind holds.
    case FileOutcome::Kind::Skipped:
        break;
    }
    return QCoreApplication::translate("LastOutcome",
                                       "Not converted: the batch was aborted before this file");
}

} // namespace LastOutcome
