/*
 * Runs the encoder once in its printing mode, waits for it to end and sorts its output: standard
 * output is the command, standard error the notes. The caller is blocked meanwhile.
 */
#include "cli/FfmpegPreview.h"

#include <QCoreApplication>
#include <QProcess>

FfmpegPreview previewFfmpegCommand(const QString& encoder, const QStringList& options) {
    QProcess process;
    // The encoder finds its input at an end at once and cannot wait for the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    // The encoder takes this word first as "print, do not run".
    process.start(encoder, QStringList{QStringLiteral("--print-command")} + options);
    FfmpegPreview preview;
    if (!process.waitForStarted() || !process.waitForFinished()) {
        process.kill();
        process.waitForFinished();
        preview.notes =
            QCoreApplication::translate("FfmpegPreview", "Can't run the encoder \"%1\": %2")
                .arg(encoder, process.errorString());
        return preview;
    }
    preview.notes = QString::fromUtf8(process.readAllStandardError()).trimmed();
    preview.command = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // A clean exit that printed no command still does not count as success.
    preview.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                 !preview.command.isEmpty();
    return preview;
}
