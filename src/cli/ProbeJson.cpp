#include "cli/ProbeJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

template <typename T> QJsonValue valueOr(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue wholeNumber(const std::optional<QString>& text) {
    bool ok = false;
    const qint64 number = text ? text->toLongLong(&ok) : 0;
    return ok ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
}

} // namespace

QByteArray probeJsonLine(const QString& path, const VideoInfo& info) {
    const QJsonObject object{
        {QStringLiteral("path"), path},
        {QStringLiteral("duration"), valueOr(info.exactSeconds)},
        {QStringLiteral("size"), valueOr(info.bytes)},
        {QStringLiteral("width"), wholeNumber(info.videoWidth)},
        {QStringLiteral("height"), wholeNumber(info.videoHeight)},
        {QStringLiteral("video_codec"), valueOr(info.videoCodec)},
        {QStringLiteral("audio_codec"), valueOr(info.audioCodec)},
        {QStringLiteral("ok"), info.isValid},
        {QStringLiteral("error"),
         info.isValid ? QJsonValue(QJsonValue::Null) : QJsonValue(info.errorText)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
