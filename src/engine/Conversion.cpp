#include "engine/Conversion.h"

#include "base/IniDocument.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "engine/ConversionLog.h"
#include "platform/DesktopSeam.h"
#include "platform/OwnFileRecord.h"
#include "settings/Settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace Conversion {

namespace {

// Counts this batch in RunCount; the front end saves it. The stored count is taken first, so
// batches run by another front end since this one started count too.
qint32 countBatch(Settings& settings) {
    qint32 count = settings.runCount();
    if (const std::optional<QString> stored =
            IniDocument::load(settings.filePath())
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
        bool ok = false;
        const qint32 value = stored->trimmed().toInt(&ok);
        if (ok)
            count = value;
    }
    // At the largest count the counting starts again rather than overflowing.
    settings.setRunCount(count == std::numeric_limits<qint32>::max() || count < 0 ? 1 : count + 1);
    return settings.runCount();
}

void showConvertError(const NumberedError& error) {
    desktop().showMessage(QCoreApplication::translate("Conversion", "Convert video error: %1")
                              .arg(error.description()));
}

} // namespace

QString statusWord(FileOutcome::Kind kind) {
    switch (kind) {
    case FileOutcome::Kind::Done:
        return QCoreApplication::translate("Conversion", "Done.");
    case FileOutcome::Kind::Aborted:
        return QCoreApplication::translate("Conversion", "Aborted.");
    case FileOutcome::Kind::Failed:
    case FileOutcome::Kind::Skipped:
        break;
    }
    return QCoreApplication::translate("Conversion", "Failed.");
}

QString convertingLine(const VideoInfo& video) {
    return QCoreApplication::translate("Conversion", "Converting %1 ... ")
        .arg(VisibleText::shown(video.fileName()));
}

QString startBatch(Settings* settings, const QString& outputFolderText, const BatchInputs& inputs) {
    if (settings && countBatch(*settings) % 5 == 0) {
        try {
            ConversionLog::clearLog(outputFolderText, inputs);
        } catch (const NumberedError& error) {
            // The old log stays and grows; the batch itself is not held up by it.
            showConvertError(error);
        }
    }
    removeOwnLeftovers([&inputs](const FileIdentity& file) { return inputs.contains(file); });
    const QString notOwn = ConversionLog::notOwnLog(outputFolderText, inputs);
    if (notOwn.isEmpty())
        return {};
    return QCoreApplication::translate(
               "Conversion", "No conversion log is kept in this batch: %1, so it is left as it is.")
        .arg(notOwn);
}

} // namespace Conversion
