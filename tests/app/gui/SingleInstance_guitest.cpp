// One window per user session: a later start hands its files to the window that owns the
// session bus's name and ends, over a bus of the test's own.
#include "app/SingleInstance.h"
#include "app/gui/GuiLifecycle.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/gui/WaitForCheck.h"
#include "support/Clips.h"
#include "support/PrivateBus.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace {

// Serves as both the user id and the group id of the caller that must be refused.
constexpr uid_t kNobody = 65534;

// Holds one running window that owns the service name on a private bus. The order of the members
// matters: m_instance connects to the address of m_bus in its initialiser, so m_bus must be
// declared earlier. Destruction runs in reverse, so the bus also outlives the instance that uses
// it.
class OneWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        write(QStringLiteral("quorvane.cbin"),
              "[Basic]\nName=Quorvane\n[Profile]\nName=Web\nFile=web.xml\n");
        QDir(m_program.path()).mkdir(QStringLiteral("Profiles"));
        write(QStringLiteral("Profiles/web.xml"),
              "<ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>"
              "<Profile><Name>web preset</Name><FrameWidth>320</FrameWidth><FrameHeight>240"
              "</FrameHeight></Profile></ProfileSet>");
        // The window takes the temporary folder as its program folder, so the built programs are
        // linked into it.
        for (const char* program : {"encode", "probe"})
            ASSERT_TRUE(
                QFile::link(QStringLiteral(QUORVANE_PROGRAM_DIR "/") + QString::fromLatin1(program),
                            m_program.filePath(QString::fromLatin1(program))));
        // The window comes first, then the name, and then the two are joined. By the time files
        // are accepted there is a window to receive them.
        ASSERT_TRUE(m_lifecycle.startApplication(m_program.path()));
        ASSERT_TRUE(m_instance.claim());
        m_lifecycle.takeFilesFrom(m_instance);
    }
    void TearDown() override { m_lifecycle.releaseMainWindow(); }
    void write(const QString& name, const QByteArray& text) {
        QFile file(m_program.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The environment of a start on this session: the private bus, a home of its own.
    QProcessEnvironment startEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Points each variable at a lower-case path under m_otherHome, for example XDG_CONFIG_HOME
        // at xdg_config_home. The paths are not created here, so a test can tell from that
        // folder's existence whether a start got as far as its settings.
        for (const char* variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(variable),
                               m_otherHome.filePath(QString::fromLatin1(variable).toLower()));
        return environment;
    }
    // Lets this window's events run (it answers the bus) until process ends or time is up.
    static void runUntilEnded(QProcess& process, int milliseconds = 120000) {
        const QDeadlineTimer patience(milliseconds);
        // The child may be waiting for a reply that this process has to send, so one long
        // waitForFinished() would leave both waiting. A round handles pending events and then
        // gives the child up to 10 ms. Running out of time is not reported, so callers check the
        // state or the exit code.
        while (process.state() != QProcess::NotRunning && !patience.hasExpired()) {
            QCoreApplication::processEvents();
            process.waitForFinished(10);
        }
    }
    int listed() { return int(m_lifecycle.mainWindow()->fileList().records().size()); }

    PrivateBus m_bus;
    QTemporaryDir m_program;
    QTemporaryDir m_otherHome;
    QTemporaryDir m_media;
    ScriptedDesktop m_desktop;
    GuiLifecycle m_lifecycle;
    SingleInstance m_instance{
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("first-window"))};
};

} // namespace

TEST_F(OneWindow, ASecondStartHandsItsFilesToTheFirstWindowAndEnds) {
    const QString clip = m_media.filePath(QStringLiteral("-first clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));

    QProcess second;
    second.setProcessEnvironment(startEnvironment());
    // Named relative to the second start's own folder, and shaped like an option.
    second.setWorkingDirectory(m_media.path());
    // The "--" ends the options, so "-first clip.mp4" is taken as a file. The first window must
    // list the absolute path, so the name has to be resolved against the second start's folder,
    // which the first window's process does not share.
    second.start(QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane"),
                 {QStringLiteral("--"), QStringLiteral("-first clip.mp4")});
    runUntilEnded(second);
    if (second.state() != QProcess::NotRunning) {
        // FAIL() leaves the test at once, so the process is ended and waited for before it.
        second.kill(); // it opened a window of its own
        second.waitForFinished();
        FAIL() << "the second start did not end";
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    MainWindow* main = m_lifecycle.mainWindow();
    // The end of the second process does not prove that the list is filled. This wait keeps the
    // first window's events running for up to a minute until the file appears.
    ASSERT_TRUE(QTest::qWaitFor([this] { return listed() == 1; }, 60000));
    ASSERT_TRUE(waitForCheck(*main));
    EXPECT_EQ(main->fileList().records().first()->filePath, clip);
    EXPECT_TRUE(main->isVisible());
    // It started no window: it never got as far as its settings.
    EXPECT_FALSE(QFileInfo::exists(m_otherHome.filePath(QStringLiteral("xdg_config_home"))));
}

TEST_F(OneWindow, NewWindowOpensAWindowOfItsOwn) {
    const QString clip = m_media.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    QProcess second;
    second.setProcessEnvironment(startEnvironment());
    second.start(QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane"),
                 {QStringLiteral("--new-window"), clip});
    ASSERT_TRUE(second.waitForStarted());
    // Running with its settings written: it got as far as its own window.
    const QString config = m_otherHome.filePath(QStringLiteral("xdg_config_home"));
    const QDeadlineTimer patience(120000);
    // Searches the subfolders, so the layout below the configuration home is not assumed. A folder
    // that does not exist yet simply gives no match.
    auto settingsWritten = [&config] {
        return QDirIterator(config, {QStringLiteral("config.ini")}, QDir::Files,
                            QDirIterator::Subdirectories)
            .hasNext();
    };
    // Stops when the settings appear, the process ends early or two minutes pass; the checks below
    // tell these apart. Events run here as well, so a mistaken hand-over would be received and
    // would show up in the list.
    while (!settingsWritten() && second.state() == QProcess::Running && !patience.hasExpired()) {
        QCoreApplication::processEvents();
        second.waitForFinished(10);
    }
    EXPECT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(settingsWritten());
    second.kill();
    second.waitForFinished();
    // Delivers what may have arrived last, before the list is expected to be empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), 0);
}

// Only the user who runs the window may hand it files, even on a bus that lets others in.
TEST_F(OneWindow, FilesFromAnotherUserAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's call needs root to become that user";
    const QString clip = m_media.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    // The refused call comes first, while the list is empty, and must leave 0 files; the owner's
    // call then brings it to 1. Both send the same message, so the second row shows that its form
    // is valid and that the sender makes the difference.
    const struct {
        bool asNobody;
        int listedAfter;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        QProcess call;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        call.setProcessEnvironment(environment);
        if (c.asNobody) {
            // Runs in the child before the program is executed. The groups go before the user id,
            // because after setuid() the process no longer has the right to change them. A failed
            // step ends the child with 126, and _exit() keeps this process's exit handlers from
            // running in the copy.
            call.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0)
                    ::_exit(126);
            });
        }
        // With --print-reply the tool waits for the answer and exits with a failure when it is an
        // error, so a refusal can be read from the exit code.
        call.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=") + QString::fromLatin1(SingleInstance::kServiceName),
                    QString::fromLatin1(SingleInstance::kObjectPath),
                    QStringLiteral("org.quorvane.Quorvane.OpenFiles"),
                    QStringLiteral("array:string:") + clip});
        runUntilEnded(call, 60000);
        EXPECT_EQ(call.exitCode() == 0, !c.asNobody)
            << c.asNobody << call.readAllStandardError().toStdString();
        // Runs events for 200 ms, so a file let in by mistake has time to reach the list before it
        // is counted.
        QTest::qWait(200);
        ASSERT_TRUE(waitForCheck(*m_lifecycle.mainWindow()));
        EXPECT_EQ(listed(), c.listedAfter) << c.asNobody;
    }
}

// A window that closes gives the name back at once: a start meanwhile opens its own window
// instead of waiting for an answer that never comes.
TEST_F(OneWindow, ClosingTheWindowGivesTheNameBack) {
    // A separate connection, so the question about the name goes to the bus and not to the owner.
    QDBusConnection observer =
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("observer"));
    const QString name = QString::fromLatin1(SingleInstance::kServiceName);
    ASSERT_TRUE(observer.interface()->isServiceRegistered(name).value());
    EXPECT_TRUE(m_lifecycle.mainWindow()->close());
    // Asked right after close() without waiting, so closing itself must give up the name;
    // releasing the window later would be too late.
    EXPECT_FALSE(observer.interface()->isServiceRegistered(name).value());
    // The connection is kept under its name beyond the local object, so it is ended by that name.
    QDBusConnection::disconnectFromBus(QStringLiteral("observer"));
}
