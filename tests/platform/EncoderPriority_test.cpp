#include "platform/ProcessPriority.h"
#include "support/FakeUserManager.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

struct HelperRun {
    QStringList lines; // what the helper printed
    QString errors;
    int exitCode = -1;
};

// Runs the priority helper as a user without privileges: as nobody when the tests run as root
// (as they do in CI, where every level would apply and hide a refusal), otherwise as the
// tests' own user; either way with no allowance to raise a nice value. The helper and the
// stand-in encoder are copied where that user may run them. busAddress empty: no session bus.
HelperRun runUnprivileged(const QList<int>& levels, const QString& busAddress = {}) {
    HelperRun result;
    QTemporaryDir work;
    const bool root = ::geteuid() == 0;
    if (root && ::chown(QFile::encodeName(work.path()).constData(), kNobody, kNobody) != 0)
        return result;
    const QString helper = work.filePath(QStringLiteral("priority_helper"));
    const QString encoder = work.filePath(QStringLiteral("fake_encoder"));
    if (!QFile::copy(QStringLiteral(QUORVANE_PRIORITY_HELPER), helper) ||
        !QFile::copy(QStringLiteral(QUORVANE_FAKE_ENCODER), encoder))
        return result;

    QProcess process;
    QStringList arguments{encoder, work.path()};
    for (const int level : levels)
        arguments.append(QString::number(level));
    if (!busAddress.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        process.setProcessEnvironment(environment);
    }
    process.setChildProcessModifier([root] {
        const rlimit noRaise{0, 0};
        ::setrlimit(RLIMIT_NICE, &noRaise);
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
    });
    process.start(helper, arguments);
    // The event loop runs meanwhile, so a fake user manager in this process can answer.
    const QDeadlineTimer deadline(60000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        process.waitForFinished(10);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    result.lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n');
    result.lines.removeAll(QString());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    result.exitCode = process.exitCode();
    return result;
}

class UnprivilegedPriority : public ::testing::Test {
  protected:
    void SetUp() override {
        if (niceOfThread(0) != 0)
            GTEST_SKIP() << "the tests run at a nice value of their own";
    }
};

const QString kRefusal = QStringLiteral("this user may not raise a priority");

} // namespace

TEST(PriorityLevels, NiceValuesMapToTheNearestLevel) {
    const struct {
        int nice;
        PriorityLevel level;
    } cases[] = {{-20, PriorityLevel::High},      {-7, PriorityLevel::AboveNormal},
                 {0, PriorityLevel::Normal},      {5, PriorityLevel::Normal}, // a tie: higher
                 {8, PriorityLevel::BelowNormal}, {15, PriorityLevel::Idle},
                 {19, PriorityLevel::Idle}};
    for (const auto& c : cases)
        EXPECT_EQ(levelOfNice(c.nice), c.level) << c.nice;
}

// Without a user manager, nice values: a user may lower the priority but never raise it again,
// and a level that cannot be applied leaves the one in force, with the reason.
TEST_F(UnprivilegedPriority, WithoutAUserManagerNiceValuesApplyOnlyDownwardsAndSaySo) {
    const struct {
        QList<int> levels;
        QStringList lines;
    } cases[] = {
        {{4, 2, 3, 4},
         {QStringLiteral("applied 4 4"), QStringLiteral("nice 19,19"),
          QStringLiteral("refused 2 4 ") + kRefusal, QStringLiteral("nice 19,19"),
          QStringLiteral("refused 3 4 ") + kRefusal, QStringLiteral("nice 19,19"),
          QStringLiteral("applied 4 4"), QStringLiteral("nice 19,19")}},
        {{0, 1, 3, 4},
         {QStringLiteral("refused 0 2 ") + kRefusal, QStringLiteral("nice 0,0"),
          QStringLiteral("refused 1 2 ") + kRefusal, QStringLiteral("nice 0,0"),
          QStringLiteral("applied 3 3"), QStringLiteral("nice 10,10"),
          QStringLiteral("applied 4 4"), QStringLiteral("nice 19,19")}},
        {{2}, {QStringLiteral("applied 2 2"), QStringLiteral("nice 0,0")}},
    };
    for (const auto& c : cases) {
        const HelperRun run = runUnprivileged(c.levels);
        EXPECT_EQ(run.lines, c.lines) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }
}

// With a user manager, the encoder gets a scope of its own once a level differs from the
// program's, and its CPU weight follows every level, up and down.
TEST_F(UnprivilegedPriority, AUserManagerGivesTheEncoderAScopeWhoseWeightGoesBothWays) {
    PrivateBus bus;
    FakeUserManager manager(bus);
    ASSERT_TRUE(manager.isServing()) << "no private bus (is dbus-daemon installed?)";
    const HelperRun run = runUnprivileged({2, 4, 0, 3, 2}, bus.address());
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("applied 2 2"), QStringLiteral("nice 0,0"),
                                      QStringLiteral("applied 4 4"), QStringLiteral("nice 0,0"),
                                      QStringLiteral("applied 0 0"), QStringLiteral("nice 0,0"),
                                      QStringLiteral("applied 3 3"), QStringLiteral("nice 0,0"),
                                      QStringLiteral("applied 2 2"), QStringLiteral("nice 0,0")}))
        << run.errors.toStdString();
    ASSERT_EQ(manager.calls.size(), 4) << manager.calls.join(u'\n').toStdString();
    const QRegularExpressionMatch started =
        QRegularExpression(QStringLiteral("^StartTransientUnit (app-quorvane-encode-\\d+\\.scope) "
                                          "fail Description=Quorvane encoder PIDs=fake_encoder "
                                          "CPUWeight=1 CollectMode=inactive-or-failed aux=0$"))
            .match(manager.calls.at(0));
    ASSERT_TRUE(started.hasMatch()) << manager.calls.at(0).toStdString();
    const QString unit = started.captured(1);
    EXPECT_EQ(manager.calls.mid(1),
              (QStringList{QStringLiteral("SetUnitProperties %1 true CPUWeight=1000").arg(unit),
                           QStringLiteral("SetUnitProperties %1 true CPUWeight=10").arg(unit),
                           QStringLiteral("SetUnitProperties %1 true CPUWeight=100").arg(unit)}));
}

TEST_F(UnprivilegedPriority, AUserManagerThatRefusesTheScopeLeavesNiceValues) {
    PrivateBus bus;
    FakeUserManager manager(bus);
    ASSERT_TRUE(manager.isServing()) << "no private bus (is dbus-daemon installed?)";
    manager.refuse = true;
    const HelperRun run = runUnprivileged({3, 2}, bus.address());
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("applied 3 3"), QStringLiteral("nice 10,10"),
                                      QStringLiteral("refused 2 3 ") + kRefusal,
                                      QStringLiteral("nice 10,10")}))
        << run.errors.toStdString();
    EXPECT_EQ(manager.calls.size(), 1);
}
