#pragma once

#include "base/OrderedMap.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

// One named set of encoding settings. Values are kept as text in the form they take on the
// encoder's command line. Records are shared: a table entry, the main window's current preset
// and the batch's preset may be the same object.
class Preset {
  public:
    QString name;
    QString videoHeight;
    QString videoWidth;
    QString videoBitrate;
    QString frameRate;
    QString aspectRatio = QStringLiteral("Keep Original");
    bool keepSize = false;
    QString audioBitrate;
    QString sampleRate;
    QString channels;
    QString adjustVolume = QStringLiteral("100%");
    bool disableAudio = false;
    bool isAudioOnly = false;
    QString videoCodec = QStringLiteral("mpeg4");
    QString audioCodec = QStringLiteral("libfaac");
    QString extension = QStringLiteral("mp4");

    // The frame size asked for, in whole pixels; absent when the source's size is kept or the
    // preset gives no size.
    std::optional<QSize> frameSize() const;
};

using PresetPtr = std::shared_ptr<Preset>;
// Preset name -> record, in file order.
using PresetTable = OrderedMap<QString, PresetPtr>;
using PresetTablePtr = std::shared_ptr<PresetTable>;
// Destination name -> that destination's table (the same object the main window lists).
using PresetCache = OrderedMap<QString, PresetTablePtr>;
