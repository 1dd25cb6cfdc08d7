#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The reason the encoder adapter gave when it could not start FFmpeg, or nothing when it did not
// say so. Only the adapter's own lines at the very start of output count (FFmpeg's output, where
// a file's name or metadata could imitate them, never does); the reason is empty when the adapter
// gave none.
std::optional<QString> encoderStartFailure(const QByteArray& output);

// The text shown for a file whose encoder could not be started, with the reason when known.
QString encoderCannotStartText(const QString& reason);
