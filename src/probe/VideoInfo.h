#pragma once

#include <QString>
#include <memory>
#include <optional>

// What the probe learned about one source file.
class VideoInfo {
  public:
    QString duration;
    QString size;
    QString filePath;
    std::optional<QString> videoHeight;
    std::optional<QString> videoWidth;
    bool isValid = true;
    QString errorText;
    QString rawInfo;
    // For scripts: the exact figures behind Duration and Size, and the first video and audio
    // streams' codecs; absent when the probe did not learn them.
    std::optional<double> exactSeconds;
    std::optional<qint64> bytes;
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;

    // Duration in whole seconds; throws NumberedError when Duration is not hh:mm:ss.
    qint32 durationSeconds() const;
    // File name with extension, without the folder.
    QString fileName() const;
};

using VideoInfoPtr = std::shared_ptr<VideoInfo>;
