#include "plan/BatchPlan.h"

#include "base/FileIdentity.h"
#include "base/RegularFile.h"
#include "engine/BatchInputs.h"
#include "engine/Conversion.h"
#include "engine/EncoderCommand.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {

// Thousands of files at a few hundred bytes a line.
constexpr qint64 kPlanLimit = 256 * 1024 * 1024;

} // namespace

QList<PlanLine> planBatch(const QStringList& inputs, const PlanRequest& request) {
    const BatchInputs batchInputs(inputs);
    QSet<QString> given;
    QList<PlanLine> lines;
    for (const QString& input : inputs) {
        PlanLine line;
        line.input = input;
        line.destination = request.destination;
        line.preset = request.preset;
        // Written out, so the line reads the same on a host whatever its destinations are.
        line.preset.isAudioOnly = writesAudioOnly(request.preset, request.destination);
        line.overwrite = request.overwrite;
        line.output = Conversion::getOutputPath(input, request.outputFolder, request.preset,
                                                request.overwrite, batchInputs, given);
        given.insert(line.output);
        lines.append(line);
    }
    return lines;
}

QString planFileHeader() {
    return QStringLiteral("# Quorvane batch plan: one file a line; "
                          "quorvane-cli --run-job-from THIS-FILE N converts the Nth.");
}

Outcome writePlanFile(const QString& path, const QList<PlanLine>& lines) {
    QByteArray bytes = planFileHeader().toUtf8() + '\n';
    for (const PlanLine& line : lines)
        bytes += writePlanLine(line).toUtf8() + '\n';
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return Failure{file.errorString()};
}

Result<QList<PlanLine>> readPlanFile(const QString& path) {
    // Named on a command line: a FIFO or a device there must not hold or fill us.
    const Result<QByteArray> bytes = RegularFile::read(path, kPlanLimit);
    if (!bytes)
        return Failure{bytes.reason()};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*bytes);
    if (utf8.hasError())
        return Failure{QCoreApplication::translate("PlanLine", "the plan is not UTF-8 text")};
    QList<PlanLine> lines;
    const QStringList rows = text.split(u'\n');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringView row = rows.at(i);
        if (row.endsWith(u'\r')) // saved by an editor that ends lines so
            row.chop(1);
        // Indented or followed by blanks or tabs by hand, it is the same line (a value holds
        // its tabs escaped).
        while (!row.isEmpty() && (row.front() == u' ' || row.front() == u'\t'))
            row = row.sliced(1);
        while (!row.isEmpty() && (row.back() == u' ' || row.back() == u'\t'))
            row.chop(1);
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        const Result<PlanLine> line = readPlanLine(row.toString());
        if (!line)
            return Failure{QCoreApplication::translate("PlanLine", "line %1: %2")
                               .arg(i + 1)
                               .arg(line.reason())};
        lines.append(*line);
    }
    return lines;
}

QString planIdentity(const QList<PlanLine>& lines) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const PlanLine& line : lines)
        hash.addData((writePlanLine(line) + u'\n').toUtf8());
    // 64 bits: an edited plan is never mistaken for the one submitted.
    return QString::fromLatin1(hash.result().left(8).toHex());
}

QString arrayIndexList(const QList<qsizetype>& numbers) {
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype end = i;
        while (end + 1 < numbers.size() && numbers.at(end + 1) == numbers.at(end) + 1)
            ++end;
        // A range from three on: "5,6" says as much as "5-6" and reads more plainly.
        if (end - i >= 2) {
            parts.append(QStringLiteral("%1-%2").arg(numbers.at(i)).arg(numbers.at(end)));
        } else {
            for (qsizetype k = i; k <= end; ++k)
                parts.append(QString::number(numbers.at(k)));
        }
        i = end + 1;
    }
    return parts.join(u',');
}

QList<ArrayPart> arrayParts(const QList<qsizetype>& numbers, qsizetype indexLimit) {
    QList<ArrayPart> parts;
    QList<qsizetype> indexes;
    qsizetype offset = 0;
    const auto flush = [&] {
        if (!indexes.isEmpty())
            parts.append({offset, arrayIndexList(indexes)});
        indexes.clear();
    };
    for (const qsizetype number : numbers) {
        const qsizetype chunk = (number - 1) / indexLimit * indexLimit;
        if (chunk != offset) {
            flush();
            offset = chunk;
        }
        indexes.append(number - offset);
    }
    flush();
    return parts;
}

bool mayReplaceWithPlan(const QString& path) {
    if (!anythingAt(path))
        return true;
    if (!RegularFile::problemWith(path, kPlanLimit).isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readLine(4096).trimmed() == planFileHeader().toUtf8();
}
