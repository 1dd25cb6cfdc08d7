#include "probe/ProbeService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Workers that misbehave as a worker fed a hostile file might, each a script of its own.
class ProbeServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString script(const QString& name, const QByteArray& body) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }
    ProbeAnswer ask(const QString& program, int limitMs = 60000,
                    const std::atomic_bool* stop = nullptr) {
        return service.ask(program, ProbeRequest{QStringLiteral("/a.mp4"), true},
                           QDeadlineTimer(limitMs), stop);
    }
    // The pid a script wrote into its pid file, once it is there.
    static pid_t pidIn(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }
    // Gone, or a zombie waiting for whoever took it over to collect it.
    static bool hasEnded(pid_t pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    }

    QTemporaryDir folder;
    ProbeService service; // of this test alone
};

} // namespace

// A worker that fails is told apart by how: its answer, its end, or its silence.
TEST_F(ProbeServiceTest, AFailedWorkerIsToldByHowItFailed) {
    const struct {
        const char* name;
        const char* body;
        ProbeAnswer::Outcome outcome;
        const char* problem;
    } cases[] = {
        {"exits", "read line; exit 3", ProbeAnswer::Outcome::WorkerFailed, "exit status 3"},
        {"crashes", "read line; kill -SEGV $$", ProbeAnswer::Outcome::WorkerFailed,
         "signal 11 (Segmentation fault)"},
        {"garbles", "read line; echo 'not a field'; sleep 600", ProbeAnswer::Outcome::WorkerFailed,
         "its answer was garbled"},
        // Its side closed, yet it stays: it is ended rather than waited for.
        {"closes", "exec <&- >&-; sleep 600", ProbeAnswer::Outcome::WorkerFailed,
         "it stopped answering"},
        {"answers", "read line; printf 'result 2\\nok\\nend\\n'; sleep 600",
         ProbeAnswer::Outcome::Answered, ""},
    };
    for (const auto& c : cases) {
        const ProbeAnswer answer = ask(script(QString::fromUtf8(c.name), c.body));
        EXPECT_EQ(answer.outcome, c.outcome) << c.name;
        EXPECT_EQ(answer.problem, QString::fromUtf8(c.problem)) << c.name;
    }
}

// A worker that ends while it waits for a request is replaced by the next request.
TEST_F(ProbeServiceTest, AWorkerThatEndedWhileIdleIsStartedAgain) {
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    const QString once =
        script(QStringLiteral("once"), "echo $$ > '" + QFile::encodeName(pidFile) +
                                           "'; read line; printf 'result 2\\nok\\nend\\n'");
    pid_t before = 0;
    for (int i = 0; i < 3; ++i) {
        const ProbeAnswer answer = ask(once);
        ASSERT_EQ(answer.outcome, ProbeAnswer::Outcome::Answered)
            << i << answer.problem.toStdString();
        EXPECT_EQ(answer.record.result, ProbeRecord::Result::Ok);
        const pid_t worker = pidIn(pidFile);
        EXPECT_NE(worker, before) << "a fresh worker";
        before = worker;
        // Ended before the next request, whether or not the service has heard of it yet.
        for (int k = 0; k < 1000 && !hasEnded(worker); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A worker past the time limit, or one whose caller stopped, is ended at once with its group.
TEST_F(ProbeServiceTest, ATimeLimitOrAStopEndsTheWorker) {
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    const QString hangs =
        script(QStringLiteral("hangs"),
               "sleep 600 & echo $! > '" + QFile::encodeName(pidFile) + "'; read line; wait");
    EXPECT_EQ(ask(hangs, 2000).outcome, ProbeAnswer::Outcome::TimedOut);
    const pid_t first = pidIn(pidFile);
    ASSERT_GT(first, 0);

    std::atomic_bool stop{false};
    std::thread stopper([&] {
        for (int i = 0; i < 3000 && pidIn(pidFile) == first; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop = true;
        service.wakeWaiting();
    });
    EXPECT_EQ(ask(hangs, 60000, &stop).outcome, ProbeAnswer::Outcome::Stopped);
    stopper.join();
    const pid_t second = pidIn(pidFile);
    ASSERT_GT(second, 0);
    service.endIdleWorkers(); // waits for the service to have heard the stop
    for (int i = 0; i < 100 && !(hasEnded(first) && hasEnded(second)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(hasEnded(first)) << "a child of the timed-out worker still runs";
    EXPECT_TRUE(hasEnded(second)) << "a child of the stopped worker still runs";
}
