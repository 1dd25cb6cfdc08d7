#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "engine/Conversion.h"
#include "probe/ProbeQueue.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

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
            const VideoInfoPtr info = probeFile(clip);
            ASSERT_TRUE(info->isValid) << info->errorText.toStdString();
            videos.append(info);
        }
        const PresetPtr preset = clips::smallPreset();
        host.presets.insert(preset->name, preset);
        host.folder = m_app.settings.outputFolder();
        host.settings = &m_app.settings;
        host.probe = probeSettings();
    }
    // The file list the batch is given.
    QList<VideoInfoPtr> videos;
    void setStoredRunCount(int count) {
        IniDocument doc = IniDocument::load(m_app.settings.filePath());
        doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QString::number(count));
        ASSERT_TRUE(doc.save(m_app.settings.filePath()));
    }
    QByteArray log() const {
        QFile file(host.folder + QStringLiteral("/log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeOldLog() {
        QFile file(host.folder + QStringLiteral("/log.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("(1/2/24 10:00:00 AM)  -i \"old record.avi\"\r\n");
    }

    // Convert, as the main window does it.
    BatchResult convert(ProbeQueue* arriving = nullptr) {
        view.settings = &m_app.settings; // each batch counts itself, as the main window's do
        host.probe = probeSettings();    // the encoder and folders of now, as Convert takes them
        if (view.run(host.request(videos), arriving))
            Configuration::saveSettings(m_app.settings); // the batch has counted itself
        return view.result;
    }
    // The log's records without their time stamps, staged names made alike.
    QStringList records() const {
        QStringList lines;
        static const QRegularExpression stamp(QStringLiteral("^\\([^)]*\\) "));
        static const QRegularExpression staged(QStringLiteral("~\\d+-\\w{8}"));
        for (const QString& line : QString::fromUtf8(log()).split(u'\n'))
            lines.append(QString(line).remove(stamp).replace(staged, QStringLiteral("~staged")));
        return lines;
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    RecordingView view;
};

} // namespace

TEST_F(RealBatch, ConvertsBothRenamingTheSecondAndStartsANewLogEveryFifthBatch) {
    setStoredRunCount(4);
    writeOldLog();
    view.whenDone = WhenDone::ShowCompletion;
    convert();

    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting clip.mp4 ... Done."),
                                             QStringLiteral("Converting clip.mp4 ... Done."),
                                             QStringLiteral("All files converted.")}));
    EXPECT_TRUE(desktop.messages.isEmpty());
    for (const char* name : {"clip.mp4", "clip(new).mp4"}) {
        const VideoInfoPtr output = probeFile(host.folder + u'/' + QString::fromLatin1(name));
        EXPECT_TRUE(output->isValid) << name;
        EXPECT_EQ(output->videoWidth, 160) << name;
    }
    EXPECT_EQ(view.value, 2);
    EXPECT_EQ(view.caption,
              QStringLiteral("Progress - 100.0%").replace(u'.', QLocale::system().decimalPoint()));

    // The fifth batch deleted the old log; its first record is the first file's options.
    const QByteArray fifth = log();
    EXPECT_FALSE(fifth.contains("old record"));
    const qsizetype firstRecord = fifth.indexOf(")  -i \"");
    ASSERT_GT(firstRecord, 0);
    EXPECT_EQ(fifth.left(firstRecord).count('\n'), 0);
    // The encoder writes beside the output's name; the file takes the name once it plays.
    const QRegularExpression staged(
        QStringLiteral("-y  \"%1/\\.clip\\(new\\)\\.mp4~\\d+-\\w{8}\\.mp4\"\n")
            .arg(QRegularExpression::escape(host.folder)));
    EXPECT_TRUE(staged.match(QString::fromUtf8(fifth)).hasMatch());
    EXPECT_TRUE(fifth.contains("frame="));
    // Beside the options, the FFmpeg command that really ran and the name the user knows.
    EXPECT_TRUE(fifth.contains(") encode: runs ")) << fifth.toStdString();
    EXPECT_TRUE(fifth.contains(" and becomes " + QFile::encodeName(host.folder) +
                               "/clip(new).mp4 once it is checked.\n"))
        << fifth.toStdString();

    // The sixth batch appends.
    view.whenDone = WhenDone::Nothing;
    convert();
    EXPECT_EQ(IniDocument::load(m_app.settings.filePath())
                  .value(QStringLiteral("GUI"), QStringLiteral("RunCount")),
              QStringLiteral("6"));
    EXPECT_TRUE(log().startsWith(fifth));
    EXPECT_TRUE(QFile::exists(host.folder + QStringLiteral("/clip(new)(new)(new).mp4")));
}

// The encoder cannot write its whole output: with a file-size limit that it ignores, FFmpeg
// ends with status 0 and leaves a file without its index; without, the limit's signal ends it.
TEST_F(RealBatch, AnOutputThatCannotBeWrittenWholeFailsAndLeavesNothing) {
    const struct {
        const char* what;
        const char* signalLine;
        const char* reason;
    } cases[] = {
        {"limit ignored", "trap '' XFSZ\n",
         "The output is not playable: Error closing file file:%1/clip.mp4: File too large"},
        {"limit's signal", "", "The encoder was ended by signal 25 (File size limit exceeded)."},
    };
    const QString program = path(QStringLiteral("limited"));
    QDir().mkpath(program);
    for (const auto& c : cases) {
        QFile wrapper(program + QStringLiteral("/encode"));
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        // 32 blocks of 512 bytes: far less than a converted second.
        wrapper.write("#!/bin/sh\n" + QByteArray(c.signalLine) + "ulimit -f 32\nexec '" +
                      QFile::encodeName(m_app.folders.encoderPath) + "' \"$@\"\n");
        wrapper.close();
        wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
        const QString realEncoder = m_app.folders.encoderPath;
        m_app.folders.encoderPath = program + QStringLiteral("/encode");
        convert();
        m_app.folders.encoderPath = realEncoder;

        const QString reason = QStringLiteral("  ") + QString::fromLatin1(c.reason).replace(
                                                          QStringLiteral("%1"), host.folder);
        const QStringList expected{QStringLiteral("Converting clip.mp4 ... Failed."), reason,
                                   QStringLiteral("Converting clip.mp4 ... Failed."), reason,
                                   QStringLiteral("0 of 2 files converted, 2 failed.")};
        EXPECT_EQ(view.statusLines.join(u'\n').toStdString(), expected.join(u'\n').toStdString())
            << c.what;
        EXPECT_EQ(
            QDir(host.folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("log.txt")})
            << c.what;
        EXPECT_TRUE(
            log().contains(("Converting clip.mp4 ... Failed. " + reason.trimmed()).toUtf8()))
            << c.what;
    }
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(RealBatch, FilesStillBeingProbedJoinTheBatchInOrderAndTheCountStaysTrue) {
    // The first file is known; an endless source and the second clip are still being probed.
    const VideoInfoPtr second = videos.takeLast();
    m_probeTimeLimit = std::chrono::milliseconds(4000);
    const QString endless = clips::makeEndlessSource(m_dir.path(), QStringLiteral("endless"));
    ASSERT_FALSE(endless.isEmpty());
    ProbeQueue arriving(probeSettings(), 2);
    arriving.start({endless, second->filePath});
    m_probeTimeLimit = kDefaultProbeTimeLimit;

    const BatchResult result = convert(&arriving);
    ASSERT_EQ(result.files.size(), 2);
    EXPECT_TRUE(result.allDone());
    EXPECT_EQ(result.files.at(1).video->filePath, second->filePath);
    EXPECT_EQ(result.rejected, 1);
    // The first file counts every file that may still come, and shows no time left while
    // the total is not known; the second is the last of two.
    ASSERT_FALSE(view.timings.isEmpty());
    EXPECT_TRUE(view.timings.first().startsWith(QStringLiteral("File 1 of 3")))
        << view.timings.first().toStdString();
    for (const QString& line : view.timings) {
        if (line.startsWith(QStringLiteral("File 1 of"))) {
            EXPECT_FALSE(line.contains(QStringLiteral("left"))) << line.toStdString();
        }
    }
    EXPECT_TRUE(view.timings.last().startsWith(QStringLiteral("File 2 of 2")))
        << view.timings.last().toStdString();
    EXPECT_TRUE(view.statusLines.contains(QStringLiteral("Left out: ") + endless));
    EXPECT_EQ(view.statusLines.last(), QStringLiteral("2 of 3 files converted, 1 rejected."))
        << view.statusLines.join(u'|').toStdString();
}

TEST_F(RealBatch, SeveralFilesAtOnceGiveTheNamesOutcomesAndLogOfOneAfterAnother) {
    QList<QStringList> statusLines;
    QList<QStringList> names;
    QList<QStringList> logs;
    const QString folder = host.folder;
    for (const int jobs : {1, 2}) {
        host.folder = folder + QStringLiteral("/jobs%1").arg(jobs);
        QDir().mkpath(host.folder);
        host.filesAtOnce = jobs;
        view = RecordingView();
        const BatchResult result = convert();
        ASSERT_TRUE(result.allDone()) << jobs;
        statusLines.append(view.statusLines);
        QStringList outputs;
        for (const FileOutcome& file : result.files)
            outputs.append(QFileInfo(file.outputPath).fileName());
        names.append(outputs);
        // The options and the end of each file, in the order of the list.
        QStringList kept;
        for (const QString& record : records())
            if (record.contains(QStringLiteral(" -i \"")) || record.startsWith(u'['))
                kept.append(QString(record).replace(host.folder, QStringLiteral("OUT")));
        logs.append(kept.filter(QStringLiteral(" -i \"")));
        // Each file's records stay together: nothing of the first after the second's options.
        const QStringList all = records();
        const qsizetype second = all.indexOf(all.filter(QStringLiteral(" -i \"")).value(1), 0);
        ASSERT_GT(second, 0) << jobs;
        for (qsizetype i = second; i < all.size(); ++i)
            EXPECT_FALSE(all.at(i).contains(QStringLiteral("/a/clip.mp4"))) << jobs << i;
    }
    EXPECT_EQ(statusLines.at(0), statusLines.at(1));
    EXPECT_EQ(names.at(0),
              (QStringList{QStringLiteral("clip.mp4"), QStringLiteral("clip(new).mp4")}));
    EXPECT_EQ(names.at(1), names.at(0));
    EXPECT_EQ(logs.at(1), logs.at(0));
}
