/*
 * Runs the batch converter end to end on generated clips and checks the view, the output files and
 * the log. SetUp queues two inputs and registers one preset with the host; the test plants a run
 * counter and an old log before the first convertFiles call. The second call uses the same host
 * and output folder, so its expectations build on the files and the log that the first one left
 * there.
 */
#include "base/IniDocument.h"
#include "conversion/modConvert.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// Two one-second clips of the same name from two folders, converted by the real encoder.
class RealBatch : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* folder : {"a", "b"}) {
            const QString clip = path(QString::fromLatin1(folder) + QStringLiteral("/clip.mp4"));
            QDir().mkpath(path(QString::fromLatin1(folder)));
            ASSERT_TRUE(clips::makeClip(clip));
            // A fatal failure in SetUp keeps the test body from running, so the batch starts only
            // with two readable clips.
            const VideoInfoPtr info = modConvert::getVideoInfo(clip);
            ASSERT_TRUE(info->isValid) << info->errStr.toStdString();
            appState().VideoList.append(info);
        }
        auto preset = std::make_shared<clsPreset>();
        preset->Name = QStringLiteral("Small");
        preset->VideoWidth = QStringLiteral("160");
        preset->VideoHight = QStringLiteral("120");
        preset->VideoBitrate = QStringLiteral("200000");
        preset->FrameRate = QStringLiteral("25");
        preset->AspRatio = QStringLiteral("4:3");
        preset->AudioBitrate = QStringLiteral("64000");
        preset->Channels = QStringLiteral("1");
        preset->SampleRate = QStringLiteral("44100");
        preset->vcodec = QStringLiteral("mpeg4");
        preset->acodec = QStringLiteral("aac");
        preset->ext = QStringLiteral("mp4");
        host.presets.insert(preset->Name, preset);
        host.folder = appState().OutputFolder;
    }
    void setStoredRunCount(int count) {
        IniDocument doc = IniDocument::load(appState().ConfigFilePath);
        doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QString::number(count));
        ASSERT_TRUE(doc.save(appState().ConfigFilePath));
    }
    // A log that cannot be opened reads as empty. The search for the first record then gives -1
    // and ASSERT_GT fails, so a missing log does not pass.
    QByteArray log() const {
        QFile file(host.folder + QStringLiteral("/log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeOldLog() {
        QFile file(host.folder + QStringLiteral("/log.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("(old) record\r\n");
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    RecordingView view;
};

} // namespace

TEST_F(RealBatch, ConvertsBothRenamingTheSecondAndStartsANewLogEveryFifthBatch) {
    // With 4 stored, the next batch is the fifth and starts a new log; the one after it brings the
    // stored count to 6.
    setStoredRunCount(4);
    writeOldLog();
    view.whenDone = 0;
    modConvert::convertFiles(host, view);

    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting clip.mp4 ... Done."),
                                             QStringLiteral("Converting clip.mp4 ... Done."),
                                             QStringLiteral("All files converted.")}));
    EXPECT_TRUE(desktop.messages.isEmpty());
    // Both inputs are called clip.mp4, so the second output takes "(new)" before its extension
    // instead of overwriting the first.
    for (const char* name : {"clip.mp4", "clip(new).mp4"}) {
        const VideoInfoPtr output =
            modConvert::getVideoInfo(host.folder + u'/' + QString::fromLatin1(name));
        EXPECT_TRUE(output->isValid) << name;
        EXPECT_EQ(output->VideoWidth, QStringLiteral("160")) << name;
    }
    EXPECT_EQ(view.value, 2);
    // The caption uses the system's decimal separator: where that is a comma, the expected text
    // becomes "Progress - 100,0%".
    EXPECT_EQ(view.caption,
              QStringLiteral("Progress - 100.0%").replace(u'.', QLocale::system().decimalPoint()));

    // The fifth batch deleted the old log; its first record is the first file's options.
    const QByteArray fifth = log();
    EXPECT_FALSE(fifth.contains("(old) record"));
    const qsizetype firstRecord = fifth.indexOf(")  -i \"");
    ASSERT_GT(firstRecord, 0);
    // No line break before the marker means that this record stands on the very first line of the
    // log.
    EXPECT_EQ(fifth.left(firstRecord).count("\r\n"), 0);
    EXPECT_TRUE(fifth.contains(("-y  \"" + host.folder + "/clip(new).mp4\"\r\n").toUtf8()));
    EXPECT_TRUE(fifth.contains("frame="));

    // The sixth batch appends.
    view.whenDone = -1;
    modConvert::convertFiles(host, view);
    EXPECT_EQ(IniDocument::load(appState().ConfigFilePath)
                  .value(QStringLiteral("GUI"), QStringLiteral("RunCount")),
              QStringLiteral("6"));
    EXPECT_TRUE(log().startsWith(fifth));
    // The first input finds clip.mp4 and clip(new).mp4 taken and becomes clip(new)(new).mp4; the
    // second then needs a third "(new)".
    EXPECT_TRUE(QFile::exists(host.folder + QStringLiteral("/clip(new)(new)(new).mp4")));
}
