/*
 * Builds a JSON object from a probe's VideoInfo, with helpers that turn an empty optional into
 * null rather than leaving its key out.
 */
#include "cli/ProbeJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

template <typename T> QJsonValue valueOr(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Divided as a double to keep the fraction: 1500 ms gives 1.5.
QJsonValue seconds(const std::optional<std::chrono::milliseconds>& duration) {
    return duration ? QJsonValue(static_cast<double>(duration->count()) / 1000.0)
                    : QJsonValue(QJsonValue::Null);
}

} // namespace

QByteArray probeJsonLine(const QString& path, const VideoInfo& info) {
    // QJsonObject keeps its keys sorted, so the printed order is not the one written here; readers
    // must go by name.
    const QJsonObject object{
        {QStringLiteral("path"), path},
        {QStringLiteral("duration"), seconds(info.duration)},
        {QStringLiteral("size"), valueOr(info.bytes)},
        {QStringLiteral("width"), valueOr(info.videoWidth)},
        {QStringLiteral("height"), valueOr(info.videoHeight)},
        {QStringLiteral("video_codec"), valueOr(info.videoCodec)},
        {QStringLiteral("audio_codec"), valueOr(info.audioCodec)},
        {QStringLiteral("ok"), info.isValid},
        {QStringLiteral("error"),
         info.isValid ? QJsonValue(QJsonValue::Null) : QJsonValue(info.errorText)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
