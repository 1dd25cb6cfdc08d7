// The product file and the preset libraries that ship in the program folder: every destination
// loads cleanly, every preset has the forms the rest of the program relies on, and every preset
// converts a real clip through the real encoder into a file that FFmpeg reads back.
#include "app/Configuration.h"
#include "engine/Conversion.h"
#include "engine/EncoderCommand.h"
#include "engine/EncoderReport.h"
#include "engine/FailureReason.h"
#include "presets/AudioOnly.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/ScriptedDesktop.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const QString kProgramFolder = QStringLiteral(QUORVANE_PROGRAM_DIR "/");

// The encoder's codec names a shipped preset may use, and the name FFmpeg reports for each.
const std::map<QString, QString> kVideoCodecs = {
    {QStringLiteral("libx264"), QStringLiteral("h264")},
    {QStringLiteral("mpeg4"), QStringLiteral("mpeg4")},
    {QStringLiteral("libxvid"), QStringLiteral("mpeg4")},
    {QStringLiteral("mpeg2video"), QStringLiteral("mpeg2video")},
    {QStringLiteral("libvpx"), QStringLiteral("vp8")},
    {QStringLiteral("libvpx-vp9"), QStringLiteral("vp9")},
    {QStringLiteral("flv"), QStringLiteral("flv1")},
    {QStringLiteral("wmv2"), QStringLiteral("wmv2")},
    {QStringLiteral("libtheora"), QStringLiteral("theora")},
};
const std::map<QString, QString> kAudioCodecs = {
    {QStringLiteral("aac"), QStringLiteral("aac")},
    {QStringLiteral("libmp3lame"), QStringLiteral("mp3")},
    {QStringLiteral("libvorbis"), QStringLiteral("vorbis")},
    {QStringLiteral("libopus"), QStringLiteral("opus")},
    {QStringLiteral("ac3"), QStringLiteral("ac3")},
    {QStringLiteral("mp2"), QStringLiteral("mp2")},
    {QStringLiteral("wmav2"), QStringLiteral("wmav2")},
};
const QStringList kVideoExtensions = {
    QStringLiteral("mp4"), QStringLiteral("m4v"),  QStringLiteral("mov"), QStringLiteral("3gp"),
    QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("avi"), QStringLiteral("mpg"),
    QStringLiteral("vob"), QStringLiteral("flv"),  QStringLiteral("wmv"), QStringLiteral("ogv")};
const QStringList kAudioExtensions = {
    QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("ogg"), QStringLiteral("opus"),
    QStringLiteral("ac3"), QStringLiteral("wav"), QStringLiteral("flac")};

bool matches(const char* pattern, const QString& text) {
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QLatin1String(pattern)))
        .match(text)
        .hasMatch();
}

// Every way a shipped preset's values could be unfit for the editor, the command line or the
// device; empty when the preset is sound.
QStringList formProblems(const Preset& p, bool audioOnly) {
    QStringList problems;
    auto check = [&](bool ok, const char* what, const QString& value) {
        if (!ok)
            problems.append(QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), value));
    };
    check(!p.name.isEmpty(), "Name", p.name);
    check(matches("[1-9][0-9]{3,5}", p.audioBitrate), "AudioFormat", p.audioBitrate);
    check(matches("8000|11025|12000|16000|22050|24000|32000|44100|48000", p.sampleRate),
          "AudioFrequency", p.sampleRate);
    check(matches("1|2|6", p.channels), "AudioChannels", p.channels);
    check(p.adjustVolume == QStringLiteral("100%"), "AdjustVolume", p.adjustVolume);
    check(!p.disableAudio, "DisbaleAudio", QStringLiteral("True"));
    check(kAudioCodecs.count(p.audioCodec) == 1, "acodec", p.audioCodec);
    check((audioOnly ? kAudioExtensions : kVideoExtensions).contains(p.extension), "ext", p.extension);
    if (audioOnly)
        return problems;
    // Even sizes: H.264 and the MPEG encoders refuse odd ones.
    check(matches("[1-9][0-9]*[02468]", p.videoWidth), "FrameWidth", p.videoWidth);
    check(matches("[1-9][0-9]*[02468]", p.videoHeight), "FrameHeight", p.videoHeight);
    // The editor reads video bit rates through a 16-bit number of kbit/s.
    check(matches("[1-9][0-9]{5,7}", p.videoBitrate) && p.videoBitrate.toLongLong() <= 32767000,
          "VideoBitrate", p.videoBitrate);
    check(matches("[1-9][0-9]*(\\.[0-9]+)?", p.frameRate), "FrameRate", p.frameRate);
    check(matches("[1-9][0-9]*:[1-9][0-9]*", p.aspectRatio), "AspRatio", p.aspectRatio);
    check(kVideoCodecs.count(p.videoCodec) == 1, "vcodec", p.videoCodec);
    return problems;
}

QStringList shippedDestinations() {
    ProductInfo product;
    if (!Configuration::loadProductInfo(product, kProgramFolder))
        return {};
    return product.destinationFiles.keys();
}

std::vector<std::string> shippedDestinationsForParameters() {
    std::vector<std::string> result;
    for (const QString& name : shippedDestinations())
        result.push_back(name.toStdString());
    return result;
}

struct ProcessResult {
    bool ran = false;
    int exitCode = -1;
    QByteArray output;
};

ProcessResult run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForFinished(-1))
        return result;
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

struct Stream {
    QString type;
    QString codec;
    QString size;
    double rate = 0; // frames per second; 0 for sound
};

double rateOf(const QString& fraction) {
    const QStringList parts = fraction.split(u'/');
    return parts.size() == 2 && parts.at(1).toDouble() > 0
               ? parts.at(0).toDouble() / parts.at(1).toDouble()
               : 0;
}

QList<Stream> streamsOf(const QString& file) {
    const ProcessResult probe =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate"),
             QStringLiteral("-of"), QStringLiteral("json"), QStringLiteral("file:") + file});
    QList<Stream> streams;
    const QJsonArray list =
        QJsonDocument::fromJson(probe.output).object().value(u"streams").toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject s = value.toObject();
        streams.append(
            {s.value(u"codec_type").toString(), s.value(u"codec_name").toString(),
             QStringLiteral("%1x%2").arg(s.value(u"width").toInt()).arg(s.value(u"height").toInt()),
             rateOf(s.value(u"r_frame_rate").toString())});
    }
    return streams;
}

// A phone, a tablet, a browser or a console plays any picture size and rate, so a preset's frame
// and rate are the most it gets; a DVD player, or a stand-alone DivX player that reads the AVI
// destination's files, is made for its standard's frames, which are kept exactly.
bool keepsFixedFrame(const QString& destination) {
    return destination.startsWith(QStringLiteral("DVD")) ||
           destination.startsWith(QStringLiteral("AVI"));
}

// The source clip of the conversions: 25 frames a second at 640x480, smaller and slower than
// many presets' frames.
constexpr int kClipWidth = 640;
constexpr int kClipHeight = 480;
constexpr double kClipRate = 25;

QString presetClip() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("clip 640x480.mp4"));
    static const bool made = clips::makeClip(path, 1.0, QStringLiteral("640x480"));
    return made ? path : QString();
}

// The clip's picture as a frame of width x height that is only the largest allowed: never
// enlarged, its shape kept, even sizes.
QString fittedClipSize(int width, int height) {
    const double scale = std::min({1.0, double(width) / kClipWidth, double(height) / kClipHeight});
    return QStringLiteral("%1x%2")
        .arg(2 * qRound(kClipWidth * scale / 2))
        .arg(2 * qRound(kClipHeight * scale / 2));
}

} // namespace

class ShippedPresets : public AppFixture {
  protected:
    ScriptedDesktop desktop;
};

TEST_F(ShippedPresets, EveryDestinationLoadsWithoutAMessageAndHasSoundPresets) {
    ASSERT_TRUE(Configuration::loadProductInfo(m_app.product, kProgramFolder));
    const QStringList destinations = m_app.product.destinationFiles.keys();
    ASSERT_GE(destinations.size(), 10);
    EXPECT_GE(std::count_if(destinations.begin(), destinations.end(), isAudioDestination), 2);
    for (const QString& destination : destinations) {
        PresetLibrary::loadPresets(m_app.presets, destination);
        const PresetTablePtr table = m_app.presets.table(destination);
        EXPECT_GE(table->count(), 2) << qPrintable(destination);
        EXPECT_LE(table->count(), 5) << qPrintable(destination);
        for (const auto& [name, preset] : *table)
            EXPECT_EQ(
                formProblems(*preset, isAudioDestination(destination)).join(u"; ").toStdString(),
                "")
                << qPrintable(destination) << " / " << qPrintable(name);
    }
    EXPECT_TRUE(desktop.messages.isEmpty()) << qPrintable(desktop.messages.value(0).text);
}

class ShippedDestination : public ShippedPresets,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedDestination, EveryPresetConvertsAClipThatFfmpegReadsBack) {
    const QString destination = QString::fromStdString(GetParam());
    const QString clip = presetClip();
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_TRUE(Configuration::loadProductInfo(m_app.product, kProgramFolder));
    PresetLibrary::loadPresets(m_app.presets, destination);
    const PresetTablePtr table = m_app.presets.table(destination);
    const bool audioOnly = isAudioDestination(destination);
    const VideoInfoPtr source = probeFile(clip);
    int index = 0;
    for (const auto& [name, shared] : *table) {
        SCOPED_TRACE(name.toStdString());
        Preset preset = *shared; // the command marks audio-only records; keep the table's own
        const QString output = m_app.settings.outputFolder() +
                               QStringLiteral("/preset %1.").arg(++index) + preset.extension;
        const EncoderCommand command = buildEncoderCommand(clip, output, preset, destination);
        const ProcessResult encode =
            run(kProgramFolder + QStringLiteral("encode"), command.arguments);
        EXPECT_TRUE(encode.ran && encode.exitCode == 0) << qPrintable(command.text) << "\n"
                                                        << encode.output.constData();
        ASSERT_TRUE(QFileInfo(output).isFile()) << qPrintable(output);
        EXPECT_EQ(QFileInfo(output).suffix(), preset.extension);

        const ProcessResult readBack =
            run(QStringLiteral("ffmpeg"),
                {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                 QStringLiteral("-i"), QStringLiteral("file:") + output, QStringLiteral("-f"),
                 QStringLiteral("null"), QStringLiteral("-")});
        EXPECT_TRUE(readBack.ran && readBack.exitCode == 0 && readBack.output.isEmpty())
            << readBack.output.constData();
        // The batch's own check takes it for a result: it plays for the clip's duration.
        EXPECT_EQ(FailureReason::outputRejected(*source, *probeFile(output), EncoderReport())
                      .toStdString(),
                  "");

        // The file holds what the preset promises the device: its codecs, its frame size (exact
        // for a fixed-frame destination, else the most the clip gets), and no picture at all
        // for an audio destination.
        const QList<Stream> streams = streamsOf(output);
        QStringList found;
        for (const Stream& s : streams)
            found.append(s.type == QStringLiteral("video") ? s.type + u' ' + s.codec + u' ' + s.size
                                                           : s.type + u' ' + s.codec);
        QStringList expected;
        const bool fixed = keepsFixedFrame(destination);
        if (!audioOnly)
            expected.append(
                QStringLiteral("video ") + kVideoCodecs.at(preset.videoCodec) + u' ' +
                (fixed ? preset.videoWidth + u'x' + preset.videoHeight
                       : fittedClipSize(preset.videoWidth.toInt(), preset.videoHeight.toInt())));
        expected.append(QStringLiteral("audio ") + kAudioCodecs.at(preset.audioCodec));
        EXPECT_EQ(found.join(u"; ").toStdString(), expected.join(u"; ").toStdString());
        // The rate: the preset's on a fixed-frame destination, else never above the clip's.
        if (!audioOnly && !streams.isEmpty() && streams.first().type == QStringLiteral("video")) {
            const double presetRate = preset.frameRate.toDouble();
            const double rate = fixed ? presetRate : std::min(presetRate, kClipRate);
            EXPECT_NEAR(streams.first().rate, rate, 0.01) << qPrintable(preset.frameRate);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDestination,
                         ::testing::ValuesIn(shippedDestinationsForParameters()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             QString name = QString::fromStdString(info.param);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             while (name.endsWith(u'_'))
                                 name.chop(1);
                             return name.toStdString();
                         });
