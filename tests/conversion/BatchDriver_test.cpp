/*
 * Runs whole conversion batches against a scripted encoder process and checks what the user would
 * see of them. The fixture points the shared app state at that encoder, and each test queues input
 * files, scripts the encoder's behaviour and calls the conversion, which returns only when the
 * batch is over. Assertions then read what the recording host, view and desktop collected.
 * Callbacks on the view fire while the batch is still running, which is how a test can change the
 * script or request an abort halfway through.
 */
#include "base/IniDocument.h"
#include "conversion/modConvert.h"
#include "platform/ProcessPriority.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QFile>

#include <vector>

namespace {

// The batch driver with a stand-in encoder whose ending each test scripts.
class BatchDriver : public AppFixture {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the encoder scripts are
        // installed and cleared while it still stands.
        AppFixture::SetUp();
        appState().AppFolder = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
        fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
        // log() reads from this folder too, so the two must stay the same.
        host.folder = appState().OutputFolder;
        auto preset = std::make_shared<clsPreset>();
        preset->Name = QStringLiteral("Small");
        host.presets.insert(preset->Name, preset);
    }
    void TearDown() override {
        fakeEncoder::clearScripts();
        AppFixture::TearDown();
    }
    // Adds an input file of the given duration to the list.
    void addVideo(const QString& name, const QString& duration = QStringLiteral("00:00:10")) {
        // The temporary QFile closes at the end of its statement and leaves an empty file behind.
        // Conversion follows the order of these calls, because each one appends to the list.
        const QString file = path(name);
        QFile(file).open(QIODevice::WriteOnly);
        auto video = std::make_shared<clsVideoInfo>();
        video->filePath = file;
        video->Duration = duration;
        appState().VideoList.append(video);
    }
    // Gives an empty array when the log can't be opened, so a count on it yields 0 and the
    // expectation fails normally.
    QByteArray log() const {
        QFile file(host.folder + QStringLiteral("/log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void convert() { modConvert::convertFiles(host, view); }

    // GoogleTest builds a new fixture for each test, so these records start out empty; within one
    // test, calls and power actions pile up over repeated conversions.
    ScriptedDesktop desktop;
    RecordingHost host;
    RecordingView view;
};

} // namespace

TEST_F(BatchDriver, DoneOnlyWhenTheEncoderEndedWellAndLeftAnOutput) {
    // A good exit code and an output file are both required. The last case follows three that
    // touched an output for the same input, so a leftover from an earlier run must not count as
    // success.
    const struct {
        QStringList script;
        const char* status;
    } cases[] = {
        {{QStringLiteral("touch-output"), QStringLiteral("exit"), QStringLiteral("0")}, "Done."},
        {{QStringLiteral("touch-output"), QStringLiteral("exit"), QStringLiteral("1")}, "Failed."},
        {{QStringLiteral("touch-output"), QStringLiteral("crash")}, "Failed."},
        {{QStringLiteral("exit"), QStringLiteral("0")}, "Failed."},
    };
    addVideo(QStringLiteral("a.avi"));
    for (const auto& c : cases) {
        fakeEncoder::setConvertScript(c.script);
        convert();
        // The exact match holds in each round without clearing anything here, so every batch has
        // to start with fresh status lines.
        EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting a.avi ... ") +
                                                     QString::fromLatin1(c.status),
                                                 QStringLiteral("All files converted.")}))
            << c.script.join(u' ').toStdString();
    }
    // An encoder that starts and then fails shows only in the status lines; the message box is for
    // errors such as an encoder that can't be started.
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, AnAbortStopsAfterTheCurrentFile) {
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        addVideo(QString::fromLatin1(name));
    view.whenDone = 0;
    // The script is swapped when b.avi is announced, before its encoder starts, so a.avi still
    // runs the one from SetUp. The long sleep keeps b.avi from ending by itself before the abort
    // arrives.
    view.onAppendStatus = [](const QString& line) {
        if (line.startsWith(QStringLiteral("Converting b.avi")))
            fakeEncoder::setConvertScript({QStringLiteral("out"),
                                           QStringLiteral("frame=  1 time=0.50 x\\r"),
                                           QStringLiteral("sleep"), QStringLiteral("600000")});
    };
    // The user confirms an abort once the second file's encoder reports.
    view.onDetail = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("frame=")))
            view.batch->requestAbort();
    };
    convert();
    // No line for c.avi may appear, which shows that it was never begun.
    EXPECT_EQ(view.statusLines,
              QStringList({QStringLiteral("Converting a.avi ... Done."),
                           QStringLiteral("Converting b.avi ... Aborted."),
                           QStringLiteral("The convert process aborted by user.")}));
    EXPECT_EQ(view.calls.mid(view.calls.size() - 2),
              QStringList({QStringLiteral("batchEnded: Conversion aborted / 1 file converted, 0 "
                                          "files failed."),
                           QStringLiteral("markNotConverting")}));
    // Although whenDone is 0, which shows the completion notice after a normal end, an abort skips
    // it.
    EXPECT_FALSE(view.calls.contains(QStringLiteral("showCompletion")));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, AMissingEncoderFailsEveryFileWithItsMessageAndTheBatchEnds) {
    // Replaces the encoder folder chosen in SetUp, so this has to come before convert().
    appState().AppFolder = path(QStringLiteral("empty")) + u'/';
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    view.whenDone = 0;
    convert();
    EXPECT_EQ(view.statusLines, QStringList({QStringLiteral("Converting a.avi ... Failed."),
                                             QStringLiteral("Converting b.avi ... Failed."),
                                             QStringLiteral("All files converted.")}));
    ASSERT_EQ(desktop.messages.size(), 2);
    for (const auto& m : desktop.messages) {
        EXPECT_EQ(
            m.text,
            QStringLiteral(
                "Convert video error: 2003 Could not create piped process. System error code 2"));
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
    // SetUp registers only "Small", so looking up this name finds nothing.
    host.preset = QStringLiteral("Gone");
    addVideo(QStringLiteral("a.avi"));
    convert();
    EXPECT_EQ(view.statusLines.first(), QStringLiteral("Converting a.avi ... Failed."));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text,
              QStringLiteral("Convert video error: 424 Object required"));
}

TEST_F(BatchDriver, WhenDoneActionsGoThroughTheDesktop) {
    addVideo(QStringLiteral("a.avi"));
    const struct {
        int index;
        std::vector<PowerAction> actions;
        bool completion;
    } cases[] = {
        {0, {}, true},
        {1, {PowerAction::PowerOff}, false},
        {2, {PowerAction::Reboot}, false},
        {3, {PowerAction::Suspend}, false},
        {7, {}, false},
    };
    // Calls and power actions are reset for each round, since otherwise index 7 would still see
    // the suspend request of index 3.
    for (const auto& c : cases) {
        desktop.powerActions = {};
        view.calls.clear();
        view.whenDone = c.index;
        convert();
        EXPECT_EQ(
            std::vector<PowerAction>(desktop.powerActions.begin(), desktop.powerActions.end()),
            c.actions)
            << c.index;
        EXPECT_EQ(view.calls.contains(QStringLiteral("showCompletion")), c.completion) << c.index;
        EXPECT_EQ(view.calls.last(), QStringLiteral("markNotConverting")) << c.index;
    }
}

TEST_F(BatchDriver, AnEmptyListOnlyAsksForFiles) {
    // An empty list must return before the run is counted: 7 stays 7, and no config file is
    // written.
    appState().RunCount = 7;
    convert();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text, QStringLiteral("Please add video files first."));
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(appState().RunCount, 7);
    EXPECT_FALSE(QFile::exists(appState().ConfigFilePath));
}

TEST_F(BatchDriver, ProgressCoversTheWholeBatchAndTheWindowsAreSwapped) {
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    addVideo(QStringLiteral("no duration.avi"), QStringLiteral("N/A"));
    host.advancedShown = true;
    fakeEncoder::setConvertScript({QStringLiteral("out"),
                                   QStringLiteral("frame=  5 time=00:00:05.00 x\\r"),
                                   QStringLiteral("touch-output")});
    QStringList captions;
    view.onAppendStatus = [&](const QString&) { captions.append(view.caption); };
    convert();
    // Before each file: nothing yet, half of the first, the second's half on top of the first.
    EXPECT_EQ(captions.mid(1, 2), QStringList({QStringLiteral("Progress - 25.0%"),
                                               QStringLiteral("Progress - 75.0%")}));
    // Two files of 10 seconds make 20, and the one with "N/A" adds nothing. A report at 5 seconds
    // gives 5/20 = 25% in the first file and (10 + 5)/20 = 75% in the second.
    EXPECT_EQ(view.maximum, 20);
    EXPECT_EQ(view.value, 20);
    EXPECT_EQ(host.mainWindowHidden, 1);
    EXPECT_TRUE(view.hidePreset);
    EXPECT_EQ(view.calls.mid(0, 2),
              QStringList({QStringLiteral("markConverting"), QStringLiteral("showProgress")}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(BatchDriver, EveryRunStartsAtTheChosenPriority) {
    // An unprivileged process can raise its nice value but not lower it, so from above 10 the
    // expected value could not be reached.
    if (niceOfThread(0) > 10)
        GTEST_SKIP() << "the tests already run below the wanted priority";
    addVideo(QStringLiteral("a.avi"));
    addVideo(QStringLiteral("b.avi"));
    view.priority = 3;
    fakeEncoder::setConvertScript(
        {QStringLiteral("await-nice"), QStringLiteral("10"), QStringLiteral("touch-output")});
    convert();
    // One entry per file is expected, so the priority has to be applied to the second encoder as
    // well as the first.
    EXPECT_EQ(log().count("nice=10,10\n"), 2);
}

TEST_F(BatchDriver, AnAudioDestinationSaysSo) {
    host.destination = QStringLiteral("Audio Players");
    addVideo(QStringLiteral("a.avi"));
    convert();
    EXPECT_TRUE(view.details.contains(QStringLiteral("Encoding Audio ...")));
    // The flag is read from the host's own preset after the run, so the batch has to set it on
    // that shared object and not on a private copy.
    EXPECT_TRUE(host.presets.value(QStringLiteral("Small"))->IsAudioOnly);
}

TEST_F(BatchDriver, TheBatchIsCountedAndSaved) {
    IniDocument doc;
    // The 41 is put only in the file, not in the app state, so reaching 42 proves that the batch
    // read the file before counting.
    doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QStringLiteral("41"));
    ASSERT_TRUE(doc.save(appState().ConfigFilePath));
    addVideo(QStringLiteral("a.avi"));
    convert();
    // The stored count is the one counted on: another front end may have run batches meanwhile.
    EXPECT_EQ(appState().RunCount, 42);
    EXPECT_EQ(IniDocument::load(appState().ConfigFilePath)
                  .value(QStringLiteral("GUI"), QStringLiteral("RunCount")),
              QStringLiteral("42"));
}
