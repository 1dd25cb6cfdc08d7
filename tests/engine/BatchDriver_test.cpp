#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "engine/BatchControl.h"
#include "engine/Conversion.h"
#include "platform/ProcessPriority.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// The batch driver with a stand-in encoder whose ending each test scripts.
class BatchDriver : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_app.folders.encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
        fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
        // Probing an output: what the encoder wrote plays for ten seconds.
        setOutputDuration(QStringLiteral("00:00:10"));
        host.folder = m_app.settings.outputFolder();
        host.settings = &m_app.settings;
        view.settings = &m_app.settings;
        host.probe = probeSettings();
        // The one preset that exists. A test that names another one gets the error for a missing
        // preset.
        auto preset = std::make_shared<Preset>();
        preset->name = QStringLiteral("Small");
        host.presets.insert(preset->name, preset);
    }
    void TearDown() override {
        // The scripts are cleared before the base fixture is torn down, as this call still uses
        // the probes of m_app.
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }
    // Adds an input file of the given duration to the list.
    void addVideo(const QString& name,
                  std::optional<std::chrono::milliseconds> duration = std::chrono::seconds(10)) {
        // The file is created empty. Its duration comes from the record alone, and nullopt stands
        // for an input whose length is unknown.
        const QString file = path(name);
        QFile(file).open(QIODevice::WriteOnly);
        auto video = std::make_shared<VideoInfo>();
        video->filePath = file;
        video->duration = duration;
        videos.append(video);
    }
    void setOutputDuration(const QString& duration) {
        // The script answers with the Duration and Stream lines that FFmpeg prints about a file.
        // The batch compares this duration with that of the input, so a value other than 00:00:10
        // makes the output of a normal test file look cut short.
        fakeEncoder::setProbeScript(
            m_app.probes,
            {QStringLiteral("require-content"), QStringLiteral("out"),
             QStringLiteral("  Duration: %1.00, start: 0.000000, bitrate: 5 kb/s\\n"
                            "  Stream #0:0: Video: mpeg4, yuv420p, 160x120, 25 tbr\\n")
                 .arg(duration)});
    }
    // Every name in the output folder, hidden ones included.
    QStringList outputFolderNames() const {
        // Hidden names are included because a staged output begins with a dot, and QDir::System
        // because Qt leaves out links to missing files without it. A leftover of either kind would
        // otherwise escape the tests.
        return QDir(host.folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    QByteArray log() const {
        // A missing log reads as empty, so a test that looks for text in it fails with a plain
        // message.
        QFile file(host.folder + QStringLiteral("/log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file list the batch is given.
    QList<VideoInfoPtr> videos;
    // Convert, as the main window does it.
    void convert() {
        view.hidePreset = host.hideWindows();
        host.probe = probeSettings(); // the encoder and folders of now, as Convert takes them
        // Settings are saved only if the batch really ran. For an empty list run() reports false
        // and no settings file may appear.
        if (view.run(host.request(videos)))
            Configuration::saveSettings(m_app.settings); // the batch has counted itself
    }
    // The stored count a batch counts on: at 4, the next batch is a fifth one.
    void storeRunCount(int count) {
        // Writes to the settings file and not to the settings in memory, because a batch counts on
        // from what is stored on disk.
        IniDocument doc = IniDocument::load(m_app.settings.filePath());
        doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QString::number(count));
        ASSERT_TRUE(doc.save(m_app.settings.filePath()));
    }
    // Lists a.avi and b.avi. Every encoder writes its output and its arguments; b's, started
    // ahead while a's output is checked, then marks that it runs and goes on with bScript. Each
    // output check waits until b's encoder runs (and fails if it never does), then takes
    // checkMs. Returns the mark's path.
    QString scriptTheSecondEncoderAhead(const QStringList& bScript, int checkMs = 0) {
        addVideo(QStringLiteral("a.avi"));
        addVideo(QStringLiteral("b.avi"));
        const QString started = path(QStringLiteral("b-started"));
        // What follows if-input concerns b.avi alone, so the mark and all of bScript are left to
        // b's encoder, while a's encoder only writes its output and its arguments and ends.
        fakeEncoder::setConvertScript(
            QStringList{QStringLiteral("touch-output"), QStringLiteral("args"),
                        QStringLiteral("if-input"), QStringLiteral("b.avi"), QStringLiteral("mark"),
                        started} +
            bScript);
        // The check of a's output cannot finish before b's encoder has left its mark. If the
        // driver started b only after the check, the mark would never come and a would fail, so a
        // passing test proves the early start. The extra checkMs keeps the check open long enough
        // for a test to act during it.
        fakeEncoder::setProbeScript(
            m_app.probes,
            {QStringLiteral("await-file"), started, QStringLiteral("fail-without"), started,
             QStringLiteral("sleep"), QString::number(checkMs), QStringLiteral("require-content"),
             QStringLiteral("out"),
             QStringLiteral("  Duration: 00:00:10.00, start: 0.000000, bitrate: 5 kb/s\n"
                            "  Stream #0:0: Video: mpeg4, yuv420p, 160x120, 25 tbr\n")});
        return started;
    }
    // During the batch, the user does action once, as soon as the file at path exists.
    void onceThere(const QString& path, std::function<void(BatchControl&)> action) {
        // The batch runs its own event loop inside convert(), so a timer is the way to act in the
        // middle of it. view.batch is tested first because there is nothing to act on outside a
        // batch.
        QObject::connect(&m_watch, &QTimer::timeout, [this, path, action] {
            if (view.batch && QFile::exists(path)) {
                // Stopped before the action, since the action may let further events through and
                // the timer would then fire it a second time.
                m_watch.stop();
                action(*view.batch);
            }
        });
        m_watch.start(5);
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    RecordingView view;

  private:
    // A member, because the polling has to go on after onceThere() has returned, while convert()
    // is running.
    QTimer m_watch;
};

} // namespace

TEST_F(BatchDriver, DoneOnlyWhenTheEncoderEndedWellAndLeftAnOutput) {
    // Success needs both a good ending and a playable output. The third row is a crash, which is
    // reported by its signal, and the last one ends with status 0 but leaves no output, which
    // still counts as a failure.
    const struct {
        QStringList script;
        const char* status;
        const char* reason; // the line after "Failed."
    } cases[] = {
        {{QStringLiteral("touch-output"), QStringLiteral("exit"), QStringLiteral("0")},
         "Done.",
         nullptr},
        {{QStringLiteral("touch-output"), QStringLiteral("exit"), QStringLiteral("1")},
         "Failed.",
         "  The encoder ended with exit status 1."},
        {{QStringLiteral("touch-output"), QStringLiteral("crash")},
         "Failed.",
         "  The encoder was ended by signal 9 (Killed)."},
        {{QStringLiteral("exit"), QStringLiteral("0")}, "Failed.", "  The output is not playable."},
    };
    addVideo(QStringLiteral("a.avi"));
    for (const auto& c : cases) {
        fakeEncoder::setConvertScript(c.script);
        convert();
        // A failure adds two lines, the indented reason and the summary with its counts. A success
        // adds just one.
        QStringList expected{QStringLiteral("Converting a.avi ... ") +
                             QString::fromLatin1(c.status)};
        if (c.reason)
            expected +=
                {QString::fromLatin1(c.reason), QStringLiteral("0 of 1 file converted, 1 failed.")};
        else
            expected += QStringLiteral("All files converted.");
        EXPECT_EQ(view.statusLines, expected) << c.script.join(u' ').toStdString();
        // The outcome holds the reason without the indent that the status list puts in front of
        // it.
        EXPECT_EQ(view.outcomes.last().reason,
                  c.reason ? QString::fromLatin1(c.reason).trimmed() : QString());
        // Only a result carries the output's name; nothing else is left behind.
        const QStringList left =
            c.reason ? QStringList{QStringLiteral("log.txt")}
                     : QStringList{QStringLiteral("a.mp4"), QStringLiteral("log.txt")};
        EXPECT_EQ(outputFolderNames(), left) << c.script.join(u' ').toStdString();
        // Clears the result so that the next round finds the name a.mp4 free. Otherwise its output
        // would be called a(new).mp4.
        QFile::remove(host.folder + QStringLiteral("/a.mp4"));
    }
    // A conversion that fails is told in the list alone. A message box for each would hold up a
    // batch that runs unattended.
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, AFailureSaysWhyInTheListTheLogAndTheSummary) {
    // The first row expects the real cause: the closing line Conversion failed! says nothing and
    // is passed over, and the address inside the brackets is cut out, so that [mp4 @
    // 0x55d0c0a1b2c0] becomes [mp4]. In the second the encoder ends with status 0 and the error
    // hangs on the end of a progress line, yet the file must fail. In the third the output plays
    // for 4 of 10 seconds.
    const struct {
        const char* what;
        QStringList script;
        const char* outputDuration;
        const char* reason;
    } cases[] = {
        {"the encoder's last error line",
         {QStringLiteral("touch-output"), QStringLiteral("err"),
          QStringLiteral("Stream mapping:\\n[mp4 @ 0x55d0c0a1b2c0] Could not find tag for codec "
                         "x\\nConversion failed!\\n"),
          QStringLiteral("exit"), QStringLiteral("1")},
         "00:00:10",
         "[mp4] Could not find tag for codec x"},
        {"a full disk behind an exit status of 0",
         {QStringLiteral("touch-output"), QStringLiteral("err"),
          QStringLiteral("frame=  75 fps=0.0 q=2.0 size=0kB time=00:00:03.01 speed=23.8x    "
                         "Error writing trailer of x.mp4: No space left on device\\n")},
         "00:00:10",
         "No space left in the output folder."},
        {"an output that ends early",
         {QStringLiteral("touch-output")},
         "00:00:04",
         "The output lasts 00:00:04 instead of 00:00:10."},
    };
    for (const auto& c : cases) {
        videos.clear();
        addVideo(QStringLiteral("a.avi"));
        addVideo(QStringLiteral("b.avi"));
        fakeEncoder::setConvertScript(c.script);
        setOutputDuration(QString::fromLatin1(c.outputDuration));
        // Chosen so that the completion window appears and gets its note, which has to repeat the
        // summary when files have failed.
        view.whenDone = WhenDone::ShowCompletion;
        convert();
        const QString reason = QString::fromLatin1(c.reason);
        EXPECT_EQ(view.statusLines,
                  QStringList({QStringLiteral("Converting a.avi ... Failed."),
                               QStringLiteral("  ") + reason,
                               QStringLiteral("Converting b.avi ... Failed."),
                               QStringLiteral("  ") + reason,
                               QStringLiteral("0 of 2 files converted, 2 failed.")}))
            << c.what;
        EXPECT_EQ(view.completionNote, QStringLiteral("0 of 2 files converted, 2 failed."))
            << c.what;
        // The log keeps status and reason on one line, while the status list gives the reason a
        // line of its own.
        EXPECT_TRUE(log().contains(("Converting b.avi ... Failed. " + reason + "\n").toUtf8()))
            << c.what;
        // Both rounds of outputs are gone, including the one that could be played for 4 seconds: a
        // failed file leaves no partial result behind.
        EXPECT_EQ(outputFolderNames(), QStringList{QStringLiteral("log.txt")}) << c.what;
    }
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, AnAbortStopsAfterTheCurrentFile) {
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        addVideo(QString::fromLatin1(name));
    // Set to show later that an abort overrides the choice and the completion window stays away.
    view.whenDone = WhenDone::ShowCompletion;
    // The second file's encoder, started while the first file's output is checked, reports
    // and works on.
    fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("if-input"),
                                   QStringLiteral("b.avi"), QStringLiteral("out"),
                                   QStringLiteral("frame=  1 time=0.50 x\\r"),
                                   QStringLiteral("sleep"), QStringLiteral("600000")});
    // The user confirms an abort once the second file's encoder reports.
    view.onDetail = [this](const QString& text) {
        // What b's encoder reports is held back until its turn comes. The abort therefore falls
        // into b's turn, after a has been finished, although b's encoder was started earlier. The
        // sleep of 600000 ms makes sure that only the abort can end it.
        if (text.startsWith(QStringLiteral("frame=")))
            view.batch->requestAbort();
    };
    convert();
    // The three files end in three ways: a keeps its result, b was being worked on and counts as
    // aborted, and c had not begun and counts as skipped.
    EXPECT_EQ(view.statusLines,
              QStringList({QStringLiteral("Converting a.avi ... Done."),
                           QStringLiteral("Converting b.avi ... Aborted."),
                           QStringLiteral("The convert process aborted by user."),
                           QStringLiteral("1 of 3 files converted, 1 aborted, 1 skipped.")}));
    // The position and the time taken stay; no time is left.
    ASSERT_FALSE(view.timings.isEmpty());
    EXPECT_TRUE(view.timings.last().startsWith(QStringLiteral("File 2 of 3 \u00b7 ")))
        << view.timings.last().toStdString();
    EXPECT_TRUE(view.timings.last().endsWith(QStringLiteral("elapsed")))
        << view.timings.last().toStdString();
    // The aborted file's staged output went with it.
    EXPECT_EQ(outputFolderNames(),
              QStringList({QStringLiteral("a.mp4"), QStringLiteral("log.txt")}));
    // Only the last two calls matter: the notice about the end comes first, then the window goes
    // back to its normal state, after an abort as after a full run.
    EXPECT_EQ(view.calls.mid(view.calls.size() - 2),
              QStringList({QStringLiteral("batchEnded: Conversion aborted / 1 file converted, 0 "
                                          "files failed."),
                           QStringLiteral("markNotConverting")}));
    EXPECT_FALSE(view.calls.contains(QStringLiteral("showCompletion")));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, AnAbortBeforeTheFirstFileConvertsNothing) {
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    // The window lets events through while it appears: the user may abort then.
    view.onShowProgress = [this] { view.batch->requestAbort(); };
    convert();
    EXPECT_EQ(view.statusLines,
              QStringList({QStringLiteral("The convert process aborted by user."),
                           QStringLiteral("0 of 2 files converted, 2 skipped.")}));
    // No file was begun, so there is no outcome, and not even a log has been created in the
    // folder.
    EXPECT_TRUE(view.outcomes.isEmpty());
    EXPECT_EQ(outputFolderNames(), QStringList());
}

TEST_F(BatchDriver, TheNextEncoderStartsWhileAnOutputIsCheckedAndShowsNothingBeforeItsTurn) {
    // With no further script b's encoder ends soon after its mark, probably while a is still being
    // checked, so its whole output has to be kept back until b's turn.
    scriptTheSecondEncoderAhead({});
    convert();
    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting a.avi ... Done."),
                                             QStringLiteral("Converting b.avi ... Done."),
                                             QStringLiteral("All files converted.")}));
    EXPECT_EQ(outputFolderNames(), QStringList({QStringLiteral("a.mp4"), QStringLiteral("b.mp4"),
                                                QStringLiteral("log.txt")}));
    // b's options and everything its encoder said come after a's, as if it had started then.
    const QByteArray text = log();
    // A record in the log opens with something in parentheses and the options follow, while lines
    // from the encoder carry the input path in brackets. The two searches for each file tell these
    // apart.
    const qsizetype aOptions = text.indexOf(")  -i \"" + path(QStringLiteral("a.avi")).toUtf8());
    const qsizetype aSaid = text.indexOf("[" + path(QStringLiteral("a.avi")).toUtf8() + "]");
    const qsizetype bOptions = text.indexOf(")  -i \"" + path(QStringLiteral("b.avi")).toUtf8());
    const qsizetype bSaid = text.indexOf("[" + path(QStringLiteral("b.avi")).toUtf8() + "]");
    // indexOf gives -1 for a missing text. As the first position is at least 0 and each later one
    // must be greater than the one before, these checks also prove that all four texts were found.
    EXPECT_GE(aOptions, 0);
    EXPECT_LT(aOptions, aSaid);
    EXPECT_LT(aSaid, bOptions);
    EXPECT_LT(bOptions, bSaid);
}

TEST_F(BatchDriver, AnAbortWhileAnOutputIsCheckedEndsTheEncoderStartedAhead) {
    // The 200 ms leave time for the abort to arrive while a's output is still being checked, and
    // b's encoder sleeps on so that it cannot end by itself.
    const QString started =
        scriptTheSecondEncoderAhead({QStringLiteral("sleep"), QStringLiteral("600000")}, 200);
    // The user aborts once b's encoder works, while a's output is still being checked.
    onceThere(started, [](BatchControl& batch) { batch.requestAbort(); });
    convert();
    // a counts as aborted although its encoder had finished, because its output was not yet
    // accepted. b counts as skipped although its encoder was running, because its turn had not
    // come.
    EXPECT_EQ(view.statusLines,
              QStringList({QStringLiteral("Converting a.avi ... Aborted."),
                           QStringLiteral("The convert process aborted by user."),
                           QStringLiteral("0 of 2 files converted, 1 aborted, 1 skipped.")}));
    // Neither output nor anything staged is left, and b's encoder is gone.
    EXPECT_EQ(outputFolderNames(), QStringList({QStringLiteral("log.txt")}));
    QFile mark(started);
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    const pid_t pid = static_cast<pid_t>(mark.readAll().trimmed().toInt());
    // kill() with 0 would address the test's own process group and succeed, and toInt() gives 0
    // for unreadable text, so the number is checked before it is used.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A result other than 0 means
    // that it is gone.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST_F(BatchDriver, AMissingEncoderFailsEveryFileWithItsMessageAndTheBatchEnds) {
    // Changing the folder here is enough, since convert() takes the probe settings anew before
    // each batch.
    m_app.folders.encoderPath = path(QStringLiteral("empty/encode"));
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    view.whenDone = WhenDone::ShowCompletion;
    convert();
    const QString reason = QStringLiteral("  The encoder could not be started: Could not create "
                                          "piped process: No such file or directory");
    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting a.avi ... Failed."), reason,
                                             QStringLiteral("Converting b.avi ... Failed."), reason,
                                             QStringLiteral("0 of 2 files converted, 2 failed.")}));
    // One message for each file, unlike a conversion that fails in the encoder, because here the
    // encoder could not be started at all. The batch still goes through the whole list.
    ASSERT_EQ(desktop.messages.size(), 2);
    for (const auto& m : desktop.messages) {
        EXPECT_EQ(
            m.text,
            QStringLiteral("Convert video error: Could not create piped process: No such file or "
                           "directory"));
        EXPECT_TRUE(m.title.isEmpty());
    }
    // The notice comes before the when-done action, which may keep the batch waiting.
    EXPECT_EQ(view.calls.mid(view.calls.size() - 4),
              QStringList({QStringLiteral("batchEnded: Conversion finished with errors / 0 files "
                                          "converted, 2 files failed."),
                           QStringLiteral("showCompletion"), QStringLiteral("endProgress"),
                           QStringLiteral("markNotConverting")}));
}

TEST_F(BatchDriver, AMissingPresetFailsTheFileWithAMessage) {
    // The name is not among host.presets, so the file fails before any encoder is started. As with
    // a missing encoder, the reason goes to the list and to a message.
    host.preset = QStringLiteral("Gone");
    addVideo(QStringLiteral("a.avi"));
    convert();
    EXPECT_EQ(view.statusLines.first(), QStringLiteral("Converting a.avi ... Failed."));
    EXPECT_EQ(view.statusLines.at(1), QStringLiteral("  There is no preset named \"Gone\"."));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text,
              QStringLiteral("Convert video error: There is no preset named \"Gone\"."));
}

TEST_F(BatchDriver, WhenDoneActionsGoThroughTheDesktop) {
    addVideo(QStringLiteral("a.avi"));
    const struct {
        WhenDone choice;
        // Printed when a check fails, to tell which choice it was.
        int index; // the case
        std::vector<PowerAction> actions;
        bool completion;
    } cases[] = {
        {WhenDone::ShowCompletion, 0, {}, true},
        {WhenDone::ShutDown, 1, {PowerAction::PowerOff}, false},
        {WhenDone::Reboot, 2, {PowerAction::Reboot}, false},
        {WhenDone::StandBy, 3, {PowerAction::Suspend}, false},
        {WhenDone::Nothing, 4, {}, false},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each round, or the actions and calls of an earlier choice
        // would be counted for this one.
        desktop.powerActions = {};
        view.calls.clear();
        view.whenDone = c.choice;
        convert();
        // Copied to a std::vector so that it can be compared with the expected list as a whole. An
        // empty list also proves that no power action was asked for.
        EXPECT_EQ(
            std::vector<PowerAction>(desktop.powerActions.begin(), desktop.powerActions.end()),
            c.actions)
            << c.index;
        EXPECT_EQ(view.calls.contains(QStringLiteral("showCompletion")), c.completion) << c.index;
        // Every file converted: the completion window keeps its own text alone.
        EXPECT_TRUE(view.completionNote.isEmpty()) << c.index;
        EXPECT_EQ(view.calls.last(), QStringLiteral("markNotConverting")) << c.index;
    }
}

TEST_F(BatchDriver, AnEmptyListOnlyAsksForFiles) {
    // Any number will do. It has to be the same after the attempt, because a batch without files
    // is not counted.
    m_app.settings.setRunCount(7);
    convert();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text, QStringLiteral("Please add video files first."));
    // The check for an empty list comes before the window is changed, so the view must not have
    // been called at all.
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(m_app.settings.runCount(), 7);
    EXPECT_FALSE(QFile::exists(m_app.settings.filePath()));
}

TEST_F(BatchDriver, ProgressCoversTheWholeBatchAndTheWindowsAreSwapped) {
    // Two files of 10 s make a total of 20. With 5 s reported, the first file stands at 5/20,
    // which is 25.0%, and the second at (10 + 5)/20, which is 75.0%. The third has no known
    // duration and adds nothing to the total.
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    addVideo(QStringLiteral("no duration.avi"), std::nullopt);
    host.advancedShown = true;
    fakeEncoder::setConvertScript({QStringLiteral("out"),
                                   QStringLiteral("frame=  5 time=00:00:05.00 x\\r"),
                                   QStringLiteral("touch-output")});
    QStringList captions;
    // Notes the caption at the moment a status line is added, which is how the test sees the
    // progress in the middle of the batch.
    view.onAppendStatus = [&](const QString&) { captions.append(view.caption); };
    convert();
    // Before each file: nothing yet, half of the first, the second's half on top of the first.
    EXPECT_EQ(captions.mid(1, 2), QStringList({QStringLiteral("Progress - 25.0%"),
                                               QStringLiteral("Progress - 75.0%")}));
    // The bar counts seconds of media. It ends at its maximum although the third file could not
    // contribute to it.
    EXPECT_EQ(view.maximum, 20);
    EXPECT_EQ(view.value, 20);
    // Each file's position and the batch's times show below; the last word has no estimate.
    ASSERT_FALSE(view.timings.isEmpty());
    EXPECT_TRUE(view.timings.first().startsWith(u"File 1 of 3 \u00b7 0:0"))
        << view.timings.first().toStdString();
    // A file without a duration still gets its place in the count of files, even if it cannot move
    // the bar.
    EXPECT_TRUE(view.timings.filter(QStringLiteral("File 3 of 3")).size() >= 1);
    EXPECT_TRUE(view.timings.last().endsWith(u"elapsed")) << view.timings.last().toStdString();
    EXPECT_EQ(view.fileBar, 100);
    EXPECT_EQ(host.mainWindowHidden, 1);
    EXPECT_TRUE(view.hidePreset);
    EXPECT_EQ(view.calls.mid(0, 2),
              QStringList({QStringLiteral("markConverting"), QStringLiteral("showProgress")}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, EveryRunStartsAtTheChosenPriority) {
    // A process without privileges can raise its nice value but not lower it. Above 10 the encoder
    // could not come down to the wanted value, and the test would wait in vain.
    if (niceOfThread(0) > 10)
        GTEST_SKIP() << "the tests already run below the wanted priority";
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    view.priority = PriorityLevel::BelowNormal;
    fakeEncoder::setConvertScript(
        {QStringLiteral("await-nice"), QStringLiteral("10"), QStringLiteral("touch-output")});
    convert();
    // Each encoder writes its nice value once it has seen the one it waits for, so two entries
    // mean that both files ran at Below normal and not only the first.
    EXPECT_EQ(log().count("nice=10,10\n"), 2);
}

TEST_F(BatchDriver, APriorityChosenWhileAnOutputIsCheckedStartsTheNextEncoderAfreshAtIt) {
    // The test needs a start at exactly 0, because the second encoder has to inherit Normal from
    // the test process.
    if (niceOfThread(0) != 0)
        GTEST_SKIP() << "the tests run at a nice value of their own";
    view.priority = PriorityLevel::BelowNormal;
    // Every encoder started for b leaves a file here named by its process id, so that the test can
    // count them and look for them later.
    const QString bEncoders = path(QStringLiteral("b-encoders"));
    QDir().mkpath(bEncoders);
    const QString started = scriptTheSecondEncoderAhead(
        {QStringLiteral("mark-in"), bEncoders, QStringLiteral("await-nice"), QStringLiteral("0")},
        100);
    // Once b's encoder runs ahead at Below normal, while a's output is still being checked, the
    // user raises the priority to Normal: a user without privileges could not raise the running
    // encoder, so b's turn starts a new one at Normal.
    onceThere(started, [](BatchControl& batch) { batch.setPriority(PriorityLevel::Normal); });
    convert();
    EXPECT_EQ(view.statusLines.value(1), QStringLiteral("Converting b.avi ... Done."));
    // Only the encoder that runs at Normal gets past its wait for 0, so exactly one entry is
    // expected. The one started ahead at Below normal is ended without ever writing it.
    EXPECT_EQ(log().count("nice=0,0\n"), 1);
    const QStringList ran = QDir(bEncoders).entryList(QDir::Files);
    // Two encoders were started for b, the early one and its replacement, and neither may be left
    // running.
    ASSERT_EQ(ran.size(), 2);
    for (const QString& pid : ran)
        EXPECT_NE(::kill(static_cast<pid_t>(pid.toInt()), 0), 0) << pid.toStdString();
}

TEST_F(BatchDriver, AnAudioDestinationSaysSo) {
    // The preset itself says nothing about audio. The destination makes the batch an audio one, so
    // the driver has to work on a copy of the preset.
    host.destination = QStringLiteral("Audio Players");
    addVideo(QStringLiteral("a.avi"));
    convert();
    EXPECT_TRUE(view.details.contains(QStringLiteral("Encoding Audio ...")));
    // The shared preset stays as it was: the next batch for a video destination writes pictures.
    EXPECT_FALSE(host.presets.value(QStringLiteral("Small"))->isAudioOnly);
}

TEST_F(BatchDriver, TheBatchIsCountedAndSaved) {
    // The number is written to the file while the settings in memory keep their own. A result of
    // 42 shows that the driver read the file again before counting.
    IniDocument doc;
    doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QStringLiteral("41"));
    ASSERT_TRUE(doc.save(m_app.settings.filePath()));
    addVideo(QStringLiteral("a.avi"));
    convert();
    // The stored count is the one counted on: another front end may have run batches meanwhile.
    EXPECT_EQ(m_app.settings.runCount(), 42);
    // Loaded from disk once more, as the count in memory alone would not show that it was saved.
    EXPECT_EQ(IniDocument::load(m_app.settings.filePath())
                  .value(QStringLiteral("GUI"), QStringLiteral("RunCount")),
              QStringLiteral("42"));
}

TEST_F(BatchDriver, OverwritingNeverReplacesAnotherInputOfTheBatch) {
    // clip.avi and clip.mp4 side by side in the output folder, converted to mp4, overwriting.
    for (const char* name : {"clip.avi", "clip.mp4"}) {
        // The inputs have to lie in the output folder itself, where addVideo() does not put them,
        // so the records are made by hand.
        const QString file = host.folder + u'/' + QString::fromLatin1(name);
        QFile input(file);
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write("original");
        input.close();
        auto video = std::make_shared<VideoInfo>();
        video->filePath = file;
        video->duration = std::chrono::seconds(10);
        videos.append(video);
    }
    host.overwrite = true;
    convert();
    EXPECT_EQ(view.statusLines.last(), QStringLiteral("All files converted."));
    // Each output a name of its own: the second never replaces the first.
    EXPECT_EQ(view.outcomes.at(0).outputPath, host.folder + QStringLiteral("/clip(new).mp4"));
    EXPECT_EQ(view.outcomes.at(1).outputPath, host.folder + QStringLiteral("/clip(new)(new).mp4"));
    QFile second(host.folder + QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // The input still has its content, although overwriting was allowed and the plain output name
    // was its own.
    EXPECT_EQ(second.readAll(), "original");
}

TEST_F(BatchDriver, ANameTakenWhileConvertingIsLeftAlone) {
    addVideo(QStringLiteral("a.avi"));
    const QString taken = host.folder + QStringLiteral("/a.mp4");
    // Something else puts a file under the chosen name while the encoder works.
    fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("mark"), taken});
    convert();
    EXPECT_EQ(view.statusLines.first(), QStringLiteral("Converting a.avi ... Done."));
    EXPECT_EQ(view.outcomes.first().outputPath, host.folder + QStringLiteral("/a(new).mp4"));
    QFile other(taken);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // The foreign file must not have been replaced by what the encoder wrote.
    EXPECT_NE(other.readAll(), "partial");
}

TEST_F(BatchDriver, ALinkAtTheOutputNameIsReplacedItselfOrAvoided) {
    addVideo(QStringLiteral("a.avi"));
    const QString victim = path(QStringLiteral("elsewhere/victim.txt"));
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString link = host.folder + QStringLiteral("/a.mp4");
    for (const bool overwrite : {false, true}) {
        // Both rounds start from the same state. Removing the link takes away the link itself and
        // not its target, so the target needs a line of its own.
        QFile::remove(victim);
        QFile::remove(link);
        QFile::remove(host.folder + QStringLiteral("/a(new).mp4"));
        // A dangling link: following it would create the victim.
        ASSERT_TRUE(QFile::link(victim, link));
        host.overwrite = overwrite;
        convert();
        EXPECT_EQ(view.statusLines.first(), QStringLiteral("Converting a.avi ... Done."));
        // In neither mode may the output be written through the link, or a file would appear
        // outside the output folder.
        EXPECT_FALSE(QFileInfo::exists(victim)) << overwrite;
        // Without overwriting the name counts as taken, even though the link leads nowhere, and
        // the link stays. With overwriting a real file takes the place of the link.
        EXPECT_EQ(QFileInfo(link).isSymLink(), !overwrite) << overwrite;
        EXPECT_EQ(view.outcomes.last().outputPath,
                  overwrite ? link : host.folder + QStringLiteral("/a(new).mp4"));
    }
}

TEST_F(BatchDriver, TwoFilesOfOneNameNeverShareAnOutputOverwritingOrNot) {
    for (const bool overwrite : {false, true}) {
        videos.clear();
        // Empties the folder between the rounds, since the names expected below depend on what is
        // already there.
        QDir(host.folder).removeRecursively();
        QDir().mkpath(host.folder);
        // An output of an earlier batch, which overwriting may replace.
        QFile earlier(host.folder + QStringLiteral("/clip.mp4"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        // Two inputs in different folders share the base name clip, so both ask for the same
        // output name in the single output folder.
        for (const char* folder : {"x", "y"}) {
            QDir().mkpath(path(QLatin1String(folder)));
            addVideo(QLatin1String(folder) + QStringLiteral("/clip.avi"));
        }
        host.overwrite = overwrite;
        // Emptied so that positions 0 and 1 below belong to the two files of this round.
        view.outcomes.clear();
        convert();
        // Without overwriting, clip.mp4 is taken by the earlier output, so the names go on to
        // clip(new).mp4 and clip(new)(new).mp4. With overwriting the first file may replace
        // clip.mp4, but the second may not, since that is now a result of the same batch.
        const QString first =
            overwrite ? QStringLiteral("/clip.mp4") : QStringLiteral("/clip(new).mp4");
        const QString second =
            overwrite ? QStringLiteral("/clip(new).mp4") : QStringLiteral("/clip(new)(new).mp4");
        ASSERT_EQ(view.outcomes.size(), 2);
        EXPECT_EQ(view.outcomes.at(0).outputPath, host.folder + first) << overwrite;
        EXPECT_EQ(view.outcomes.at(1).outputPath, host.folder + second) << overwrite;
        EXPECT_TRUE(QFileInfo::exists(host.folder + first) &&
                    QFileInfo::exists(host.folder + second));
        EXPECT_EQ(view.statusLines.last(), QStringLiteral("All files converted.")) << overwrite;
    }
}

TEST_F(BatchDriver, FilesThatOnlyLookStagedAreNeverRemovedNorTakenForAResult) {
    // A user's hidden backup named like a file a killed run staged (no process id is above
    // 2^22), and an input of the batch named so.
    const QString backup = host.folder + QStringLiteral("/.a.mp4~4194305-AbCd1234.mp4");
    const QString input = host.folder + QStringLiteral("/.b.mp4~4194305-AbCd1234.avi");
    for (const QString& file : {backup, input}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    addVideo(QStringLiteral("a.avi"));
    // Made by hand because this input lies in the output folder. It must be converted like any
    // other in spite of its name, and its content must stay.
    auto video = std::make_shared<VideoInfo>();
    video->filePath = input;
    video->duration = std::chrono::seconds(10);
    videos.append(video);
    convert();
    EXPECT_EQ(view.outcomes.first().outputPath, host.folder + QStringLiteral("/a.mp4"));
    EXPECT_EQ(view.statusLines.last(), QStringLiteral("All files converted."));
    for (const QString& file : {backup, input}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(f.readAll(), "mine");
    }
}

TEST_F(BatchDriver, ALogTxtNotOfTheProgramIsLeftAsItIsAndToldOnce) {
    const QString logFile = host.folder + QStringLiteral("/log.txt");
    // The second and third rows have lines that begin with a parenthesis, much like the records of
    // the program's log, so a look at that character alone is not enough to recognise the log.
    const struct {
        const char* what;
        bool input;
        QByteArray content;
    } cases[] = {
        {"a video called like the log", true, "a video"},
        {"the user's notes", false, "my notes\n(12:00) call back\n"},
        {"records of another kind", false, "(ticket 4711) a line\n"},
    };
    for (const auto& c : cases) {
        videos.clear();
        // Removes the results of the earlier round: a.mp4 from a normal input, log.mp4 from the
        // input called log.txt.
        QFile::remove(host.folder + QStringLiteral("/a.mp4"));
        QFile::remove(host.folder + QStringLiteral("/log.mp4"));
        QFile file(logFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        if (c.input) {
            auto record = std::make_shared<VideoInfo>();
            record->filePath = logFile;
            record->duration = std::chrono::seconds(10);
            videos.append(record);
        } else {
            addVideo(QStringLiteral("a.avi"));
        }
        // The count of 4 makes this the hardest case, since a fifth batch would clear the file and
        // not merely add to it.
        storeRunCount(4); // this batch clears the log
        convert();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content) << c.what;
        file.close();
        // One notice for the whole batch, and the conversion goes on without a log. A failed log
        // is no reason for a failed file or a message box.
        const QStringList notices = view.statusLines.filter(QStringLiteral("No conversion log"));
        ASSERT_EQ(notices.size(), 1) << c.what;
        EXPECT_TRUE(notices.first().contains(QStringLiteral("log.txt"))) << c.what;
        EXPECT_EQ(view.statusLines.last(), QStringLiteral("All files converted.")) << c.what;
        EXPECT_TRUE(desktop.messages.isEmpty()) << c.what;
    }
    // The program's own log goes at every fifth batch.
    videos.clear();
    QFile::remove(logFile);
    addVideo(QStringLiteral("a.avi"));
    convert();
    const QByteArray first = log();
    // Makes sure that a log of the program's own was written, or the comparison below would
    // compare nothing with nothing.
    ASSERT_TRUE(first.startsWith('(')) << first.toStdString();
    storeRunCount(4);
    QFile::remove(host.folder + QStringLiteral("/a.mp4"));
    convert();
    // Counts the records after the first by the line breaks in front of them. An equal number
    // means that the old log was cleared, since adding to it would have more than doubled the
    // count.
    EXPECT_EQ(log().count("\n("), first.count("\n(")) << log().toStdString();
    EXPECT_TRUE(view.statusLines.filter(QStringLiteral("No conversion log")).isEmpty());
}

namespace {

// Files in folder, hidden ones included.
qsizetype entriesIn(const QString& folder) {
    // With the mark-in script this is the number of encoders started so far, whether or not they
    // are still running.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size();
}

} // namespace

TEST_F(BatchDriver, SeveralFilesAtOnceRunTogetherAndEndAsOneAfterAnotherWould) {
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        addVideo(QString::fromLatin1(name));
    // Two of the three files may run together, so the third has to wait for a free place.
    host.filesAtOnce = 2;
    // Each encoder notes that it runs, then waits until the test has seen two run at once.
    const QString encoders = path(QStringLiteral("encoders"));
    const QString go = path(QStringLiteral("go"));
    QDir().mkpath(encoders);
    // Each encoder waits for the file go, which the test creates only after seeing two marks.
    // Encoders run one after another would never bring it about, and the first would fail for lack
    // of it.
    fakeEncoder::setConvertScript({QStringLiteral("mark-in"), encoders,
                                   QStringLiteral("await-file"), go, QStringLiteral("fail-without"),
                                   go, QStringLiteral("touch-output")});
    bool together = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The flag keeps go from being created again on later ticks, as the timer runs on until
        // the end of the batch.
        if (entriesIn(encoders) >= 2 && !together) {
            together = true;
            QFile(go).open(QIODevice::WriteOnly);
        }
    });
    watch.start(10);
    convert();
    EXPECT_TRUE(together);
    // The lines stay in the order of the list, whichever encoder ends first.
    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting a.avi ... Done."),
                                             QStringLiteral("Converting b.avi ... Done."),
                                             QStringLiteral("Converting c.avi ... Done."),
                                             QStringLiteral("All files converted.")}));
    EXPECT_EQ(outputFolderNames(),
              QStringList({QStringLiteral("a.mp4"), QStringLiteral("b.mp4"),
                           QStringLiteral("c.mp4"), QStringLiteral("log.txt")}));
}

TEST_F(BatchDriver, AnAbortWithSeveralFilesAtOnceEndsEveryEncoderAndLeavesNothing) {
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        addVideo(QString::fromLatin1(name));
    host.filesAtOnce = 2;
    const QString encoders = path(QStringLiteral("encoders"));
    QDir().mkpath(encoders);
    fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("mark-in"),
                                   encoders, QStringLiteral("sleep"), QStringLiteral("600000")});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The abort waits for two marks, so that both encoders are surely running when it comes.
        if (view.batch && entriesIn(encoders) >= 2) {
            watch.stop();
            view.batch->requestAbort();
        }
    });
    watch.start(10);
    convert();
    // Both running files count as aborted and are listed in order. c had no encoder yet and is
    // skipped without a line of its own.
    EXPECT_EQ(view.statusLines,
              QStringList({QStringLiteral("Converting a.avi ... Aborted."),
                           QStringLiteral("Converting b.avi ... Aborted."),
                           QStringLiteral("The convert process aborted by user."),
                           QStringLiteral("0 of 3 files converted, 2 aborted, 1 skipped.")}));
    EXPECT_EQ(outputFolderNames(), QStringList{QStringLiteral("log.txt")});
    const QStringList ran = QDir(encoders).entryList(QDir::Files);
    // Exactly two: ending the first two encoders must not make room for a third one to start after
    // the abort.
    ASSERT_EQ(ran.size(), 2);
    for (const QString& pid : ran)
        EXPECT_NE(::kill(static_cast<pid_t>(pid.toInt()), 0), 0) << pid.toStdString();
}

TEST_F(BatchDriver, APriorityChosenReachesEveryRunningEncoder) {
    if (niceOfThread(0) > 10)
        GTEST_SKIP() << "the tests already run below the wanted priority";
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    host.filesAtOnce = 2;
    const QString encoders = path(QStringLiteral("encoders"));
    QDir().mkpath(encoders);
    // Both started at Normal; each goes on once it runs at Below normal.
    fakeEncoder::setConvertScript({QStringLiteral("mark-in"), encoders,
                                   QStringLiteral("await-nice"), QStringLiteral("10"),
                                   QStringLiteral("touch-output")});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Waiting for both marks matters, because an encoder started after the change would get
        // the new priority anyway and would not show that a running one was reached.
        if (view.batch && entriesIn(encoders) >= 2) {
            watch.stop();
            view.batch->setPriority(PriorityLevel::BelowNormal);
        }
    });
    watch.start(10);
    convert();
    // Each encoder writes its entry only after its own nice value has become 10. With a change
    // that reached just one of them, the other would not get past its wait and the count would be
    // short.
    EXPECT_EQ(log().count("nice=10,10\n"), 2) << log().toStdString();
    EXPECT_EQ(view.statusLines.last(), QStringLiteral("All files converted."));
}
