#pragma once

#include "base/OrderedMap.h"

#include <QString>
#include <memory>

// One named set of encoding settings. Values are kept as text in the form they take on the
// encoder's command line. Records are shared: a table entry, the main window's current preset
// and the batch's preset may be the same object.
class clsPreset {
  public:
    QString Name;
    QString VideoHight;
    QString VideoWidth;
    QString VideoBitrate;
    QString FrameRate;
    QString AspRatio = QStringLiteral("Keep Original");
    bool bKeepSize = false;
    QString AudioBitrate;
    QString SampleRate;
    QString Channels;
    QString AdjustVolume = QStringLiteral("100%");
    bool DisableAudio = false;
    bool IsAudioOnly = false;
    QString vcodec = QStringLiteral("mpeg4");
    QString acodec = QStringLiteral("libfaac");
    QString ext = QStringLiteral("mp4");
};

using PresetPtr = std::shared_ptr<clsPreset>;
// Preset name -> record, in file order.
using PresetTable = OrderedMap<QString, PresetPtr>;
using PresetTablePtr = std::shared_ptr<PresetTable>;
// Destination name -> that destination's table (the same object the main window lists).
using PresetCache = OrderedMap<QString, PresetTablePtr>;
