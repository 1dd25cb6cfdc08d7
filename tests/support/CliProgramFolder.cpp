/*
 * Lays out a folder from which the command-line program can run, then runs it there and collects
 * its exit code and output. The constructor copies the executable, adds the chosen encoder and
 * writes the product information with the two preset libraries it names; run() relies on that
 * layout and may be called repeatedly.
 */
#include "support/CliProgramFolder.h"

#include "support/FakeEncoder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// The names and files under [Profile] pair up by position: "Test Player" goes with
// test-player.xml, "Test Audio" with test-audio.xml. The file names must match those the
// constructor writes to Profiles.
const char* const kProductInfo = R"([Basic]
Name=Quorvane
Version=1.3.1
Home=https://www.quorvane.org/
Product=https://www.quorvane.org/converter/
Help=help.html

[Profile]
Name=Test Player,Test Audio
File=test-player.xml,test-audio.xml
)";

// The preset's sizes, rates and codecs equal those of clips::smallPreset(), which builds it in
// memory.
const char* const kPlayer = R"(<?xml version="1.0" encoding="UTF-8"?>
<ProfileSet>
  <vcodec>mpeg4</vcodec>
  <acodec>aac</acodec>
  <ext>mp4</ext>
  <Profile>
    <Name>Small</Name>
    <FrameWidth>160</FrameWidth>
    <FrameHeight>120</FrameHeight>
    <FrameRate>25</FrameRate>
    <VideoBitrate>200000</VideoBitrate>
    <AspRatio>4:3</AspRatio>
    <AudioFormat>64000</AudioFormat>
    <AudioChannels>1</AudioChannels>
    <AudioFrequency>44100</AudioFrequency>
    <AdjustVolume>100%</AdjustVolume>
    <DisbaleAudio>False</DisbaleAudio>
  </Profile>
</ProfileSet>
)";

// Keeps the video fields of the player's preset but has the extension m4a and no aspect ratio.
const char* const kAudio = R"(<?xml version="1.0" encoding="UTF-8"?>
<ProfileSet>
  <vcodec>mpeg4</vcodec>
  <acodec>aac</acodec>
  <ext>m4a</ext>
  <Profile>
    <Name>Voice</Name>
    <FrameWidth>160</FrameWidth>
    <FrameHeight>120</FrameHeight>
    <FrameRate>25</FrameRate>
    <VideoBitrate>200000</VideoBitrate>
    <AudioFormat>64000</AudioFormat>
    <AudioChannels>1</AudioChannels>
    <AudioFrequency>44100</AudioFrequency>
    <AdjustVolume>100%</AdjustVolume>
    <DisbaleAudio>False</DisbaleAudio>
  </Profile>
</ProfileSet>
)";

} // namespace

// The folder is stored with one trailing slash so that file names can be appended directly:
// "/tmp/p" and "/tmp/p/" both become "/tmp/p/".
CliProgramFolder::CliProgramFolder(const QString& folder, Encoder encoder)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/') {
    // Creates the program folder together with Profiles; the copies and writes below need both to
    // exist.
    QDir().mkpath(m_folder + QStringLiteral("Profiles"));
    // A copy, not a link: the program finds its folder through its own resolved path.
    QFile::copy(QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane-cli"), cli());
    // Copies too: a test that runs it as another user must not depend on whether that user may
    // reach the build tree (a clone in root's home may not).
    if (encoder == Encoder::Real) {
        QFile::copy(QStringLiteral(QUORVANE_PROGRAM_DIR "/encode"),
                    m_folder + QStringLiteral("encode"));
        QFile::copy(QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"),
                    m_folder + QStringLiteral("probe"));
    }
    else
        fakeEncoder::installAsEncoder(m_folder);
    write(m_folder + QStringLiteral("quorvane.cbin"), kProductInfo);
    write(m_folder + QStringLiteral("Profiles/test-player.xml"), kPlayer);
    write(m_folder + QStringLiteral("Profiles/test-audio.xml"), kAudio);
}

CliProgramFolder::Result CliProgramFolder::run(const QStringList& arguments) const {
    QProcess process;
    process.start(cli(), arguments);
    Result result;
    // False when the program could not start or is still running after 240 seconds. The result
    // then keeps its initial exit code of -1 and empty output.
    if (!process.waitForFinished(240000)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        process.waitForFinished();
        return result;
    }
    // An exit code has meaning only after a normal exit, so a crash is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
