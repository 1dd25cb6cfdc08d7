#include "platform/ChildProcess.h"
#include "platform/ChildWatch.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs child's event loop until it has ended, handing on all it wrote.
QByteArray outputUntilEnd(ChildProcess& child) {
    QByteArray output;
    auto take = [&] {
        child.readAvailable([&](const QByteArray& chunk) { output += chunk; }, 4096, 1 << 20);
    };
    ChildWatch watch(child);
    QEventLoop loop;
    QObject::connect(&watch, &ChildWatch::readable, &loop, take);
    QObject::connect(&watch, &ChildWatch::ended, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a hung child fails the test, no more
    loop.exec();
    take();
    return output;
}

} // namespace

// A conversation child reads what is sent and answers on the same socket; its standard error
// stays this program's, so nothing of it mixes into the answers.
TEST(ChildProcessConversation, AnswersOnTheSocketWithoutItsStandardError) {
    ChildProcess child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("read line; echo \"got $line\"; "
                                                                  "echo noise >&2; exit 3")},
                            QString(), ChildProcess::Channels::Conversation));
    ASSERT_TRUE(child.send("hello\n"));
    EXPECT_EQ(outputUntilEnd(child), "got hello\n");
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_FALSE(child.exitedNormally());
    EXPECT_FALSE(child.send("late\n")) << "writing to an ended child fails, without SIGPIPE";
}

// Only its standard descriptors reach a conversation child, even one this program opened
// without close-on-exec.
TEST(ChildProcessConversation, NoOtherDescriptorOfOursReachesIt) {
    const int inherited = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC on purpose
    ASSERT_GE(inherited, 0);
    ChildProcess child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("ls /proc/self/fd")}, QString(),
                            ChildProcess::Channels::Conversation));
    const QByteArray listed = outputUntilEnd(child);
    ::close(inherited);
    // 0 to 2, and the one ls opens to read the folder.
    EXPECT_EQ(listed.simplified(), "0 1 2 3");
}

// How a child ended reads as the user is told it.
TEST(ChildProcess, TellsHowItEnded) {
    const struct {
        const char* script;
        const char* told;
        int code;
        int signal;
    } cases[] = {
        {"exit 0", "exit status 0", 0, 0},
        {"exit 7", "exit status 7", 7, 0},
        {"kill -SEGV $$", "signal 11 (Segmentation fault)", -1, 11},
        {"kill -KILL $$", "signal 9 (Killed)", -1, 9},
    };
    for (const auto& c : cases) {
        ChildProcess child;
        ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QString::fromUtf8(c.script)}, QString()));
        outputUntilEnd(child);
        EXPECT_EQ(child.howItEnded(), QString::fromUtf8(c.told)) << c.script;
        EXPECT_EQ(child.exitCode(), c.code) << c.script;
        EXPECT_EQ(child.endSignal(), c.signal) << c.script;
    }
}

// A worker that cannot become its program is told at the start, with the system's reason, as
// an encoder is.
TEST(ChildProcessConversation, AMissingProgramFailsWithTheReason) {
    ChildProcess child;
    const Outcome started = child.start(QStringLiteral("/nonexistent/program"), {}, QString(),
                                        ChildProcess::Channels::Conversation);
    EXPECT_FALSE(started);
    EXPECT_EQ(started.reason(),
              QStringLiteral("Could not create piped process: %1").arg(qt_error_string(ENOENT)));
    EXPECT_EQ(child.pid(), -1);
}
