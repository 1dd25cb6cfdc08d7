/*
 * Recognises from the encoder's output that it could not be started, and words the message for it.
 */
#include "conversion/EncoderStartFailure.h"

#include "encoder/EncoderMessages.h"

#include <QList>

// Looks only at the leading lines that carry the prefix; the one right after the cannot-start line
// is the reason. An empty string means a failure without a reason, nullopt that none was reported.
std::optional<QString> encoderStartFailure(const QByteArray& output) {
    const QByteArray prefix(encode::kOwnLinePrefix);
    const QByteArray cannotStart(encode::kCannotStartLine);
    bool said = false;
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith(prefix))
            break;
        if (said)
            return QString::fromUtf8(line.mid(prefix.size()));
        said = line == cannotStart;
    }
    if (said)
        return QString();
    return std::nullopt;
}

QString encoderCannotStartText(const QString& reason) {
    const QString text = QStringLiteral("The encoder could not be started");
    return reason.isEmpty() ? text + u'.' : text + QStringLiteral(": ") + reason + u'.';
}
