#include "cli/ReturnedOutput.h"

#include "base/FileIdentity.h"
#include "base/RegularFile.h"
#include "engine/ConversionLog.h"
#include "plan/BatchPlan.h"
#include "platform/FileRename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Named by the line's place and by what the line says: another plan writing into the same
// folder, or this plan edited since, never takes a file returned for another line for its own.
QString jobFolder(const PlanLine& line, qsizetype seq) {
    return QStringLiteral("J%1-%2").arg(QString::number(seq), planIdentity({line}));
}

// The job's own records, stamped where they were written, added to the folder's log as they
// are.
void addLogRecords(const QString& folder, const QString& returnedLog, const BatchInputs& inputs) {
    if (!anythingAt(returnedLog))
        return;
    const Result<QByteArray> records = RegularFile::read(returnedLog, RegularFile::kLibraryLimit);
    // When the log cannot be written the status lines still tell how the file ended.
    if (records && !records->isEmpty()) {
        if (const ConversionLog::OpenedLog log = ConversionLog::openLog(folder, inputs);
            log && *log)
            (*log)->write(*records);
    }
    QFile::remove(returnedLog);
}

} // namespace

QString ReturnPlace::logRelative() const {
    return relative.left(relative.indexOf(u'/')) + QStringLiteral("/log.txt");
}

ReturnPlace returnPlace(const PlanLine& line, qsizetype seq) {
    const QFileInfo output(QFileInfo(line.output).absoluteFilePath());
    const QString suffix = output.suffix();
    ReturnPlace place;
    place.base = output.absolutePath() + QStringLiteral("/.quorvane-returned");
    place.relative =
        jobFolder(line, seq) + QStringLiteral("/output") + (suffix.isEmpty() ? QString() : u'.' + suffix);
    return place;
}

QString placeReturned(const PlanLine& line, const ReturnPlace& place, const BatchInputs& inputs) {
    const QString output = QFileInfo(line.output).absoluteFilePath();
    addLogRecords(QFileInfo(output).absolutePath(), place.log(), inputs);
    if (!anythingAt(place.output()))
        return QCoreApplication::translate("quorvane-cli", "The host returned no output.");
    if (inputs.contains(output))
        return QCoreApplication::translate(
                   "quorvane-cli",
                   "The output name \"%1\" is the input's own; the converted file waits at \"%2\".")
            .arg(output, place.output());
    QString error;
    switch (renameFile(place.output(), output, line.overwrite, &error)) {
    case RenameResult::Done:
        return {};
    case RenameResult::Taken:
        return QCoreApplication::translate(
                   "quorvane-cli",
                   "The output name \"%1\" is taken; the converted file waits at \"%2\".")
            .arg(output, place.output());
    case RenameResult::Failed:
        break;
    }
    return QCoreApplication::translate(
               "quorvane-cli",
               "The output can't be named \"%1\" (%2); the converted file waits at \"%3\".")
        .arg(output, error, place.output());
}

void tidyReturnPlace(const ReturnPlace& place) {
    QDir base(place.base);
    base.rmdir(place.relative.left(place.relative.indexOf(u'/')));
    QDir().rmdir(place.base);
}
