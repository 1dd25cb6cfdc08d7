/*
 * Tells from the head of the encoder's output whether the start failed, and words that for the
 * user. No value means no failure was announced; an empty string means one without a reason, which
 * encoderCannotStartText turns into its shorter sentence.
 */
#include "engine/EncoderStartFailure.h"

#include "encoder/EncoderMessages.h"

#include <QCoreApplication>
#include <QList>

std::optional<QString> encoderStartFailure(const QByteArray& output) {
    const QByteArray prefix(Encode::kOwnLinePrefix);
    const QByteArray cannotStart(Encode::kCannotStartLine);
    bool said = false;
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith(prefix))
            break;
        // Only the prefixed line directly after the announcement is the reason.
        if (said)
            return QString::fromUtf8(line.mid(prefix.size()));
        said = line == cannotStart;
    }
    if (said)
        return QString();
    return std::nullopt;
}

QString encoderCannotStartText(const QString& reason) {
    if (reason.isEmpty())
        return QCoreApplication::translate("EncoderStartFailure",
                                           "The encoder could not be started.");
    return QCoreApplication::translate("EncoderStartFailure",
                                       "The encoder could not be started: %1.")
        .arg(reason);
}
