#pragma once

#include <QString>
#include <memory>
#include <optional>

// What the probe learned about one source file.
class clsVideoInfo {
  public:
    QString Duration;
    QString Size;
    QString filePath;
    std::optional<QString> VideoHeight;
    std::optional<QString> VideoWidth;
    bool isValid = true;
    QString errStr;
    QString rawInfo;
    // For scripts: the exact figures behind Duration and Size, and the first video and audio
    // streams' codecs; absent when the probe did not learn them.
    std::optional<double> exactSeconds;
    std::optional<qint64> bytes;
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;

    // Duration in whole seconds; throws NumberedError when Duration is not hh:mm:ss.
    qint32 getSeconds() const;
    // File name with extension, without the folder.
    QString getName() const;
};

using VideoInfoPtr = std::shared_ptr<clsVideoInfo>;
