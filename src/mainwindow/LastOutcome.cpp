#include "mainwindow/LastOutcome.h"

#include "base/VisibleText.h"

#include <QCoreApplication>

namespace lastOutcome {

QString text(const FileOutcome& outcome) {
    switch (outcome.kind) {
    case FileOutcome::Kind::Done:
        return QCoreApplication::translate("lastOutcome", "Converted to %1")
            .arg(visibleText::shown(outcome.outputPath));
    case FileOutcome::Kind::Failed:
        return QCoreApplication::translate("lastOutcome", "Not converted: %1")
            .arg(visibleText::shown(outcome.reason));
    case FileOutcome::Kind::Aborted:
        return QCoreApplication::translate("lastOutcome", "Aborted");
    case FileOutcome::Kind::Skipped:
        break;
    }
    return QCoreApplication::translate("lastOutcome",
                                       "Not converted: the batch was aborted before this file");
}

} // namespace lastOutcome
