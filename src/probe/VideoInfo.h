#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

// "Failed to load video file: PATH. REASON": why a file was left out.
QString loadFailure(const QString& path, const QString& reason);

// What the probe learned about one source file. Each figure is absent when the probe did not
// learn it.
class VideoInfo {
  public:
    QString filePath;
    // To the hundredth of a second, as FFmpeg rounds it.
    std::optional<std::chrono::milliseconds> duration;
    std::optional<qint64> bytes;
    // The frame size of the first video stream that has one.
    std::optional<int> videoWidth;
    std::optional<int> videoHeight;
    bool isValid = true;
    QString errorText;
    QString rawInfo;
    // The first video and audio streams' codecs ("h264").
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;

    // The duration in whole seconds; absent when unknown or beyond a qint32.
    std::optional<qint32> durationSeconds() const;
    // The duration as shown, cut to whole seconds: "01:02:03"; empty when unknown.
    QString durationText() const;
    // The size as shown, in units of 1,048,576 with two decimals, the user's decimal mark and no
    // grouping: "700.25MB"; empty when unknown.
    QString sizeText() const;
    // File name with extension, without the folder.
    QString fileName() const;
    // loadFailure() of this file, its name and the reason escaped for showing.
    QString rejection() const;
};

using VideoInfoPtr = std::shared_ptr<VideoInfo>;
