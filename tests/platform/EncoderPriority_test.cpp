#include "platform/ProcessPriority.h"
#include "support/FakeUserManager.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Runs a helper program as a user without privileges: as nobody when the tests run as root
// (as they do in CI, where every level would apply and hide a refusal), otherwise as the
// tests' own user; either way with no allowance to raise a nice value. The helper and the
// programs it runs are copied where that user may run them; its arguments follow the work
// folder's path. busAddress empty: no session bus.
HelperRun runUnprivileged(const QString& helperPath, const QStringList& programs,
                          const QStringList& helperArguments, const QString& busAddress = {}) {
    HelperRun result;
    QTemporaryDir work;
    const bool root = ::geteuid() == 0;
    if (root && ::chown(QFile::encodeName(work.path()).constData(), kNobody, kNobody) != 0)
        return result;
    const QString helper = work.filePath(QFileInfo(helperPath).fileName());
    if (!QFile::copy(helperPath, helper))
        return result;
    for (const QString& program : programs)
        if (!QFile::copy(program, work.filePath(QFileInfo(program).fileName())))
            return result;

    QProcess process;
    const QStringList arguments = QStringList{work.path()} + helperArguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!busAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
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

// The priority helper: the stand-in encoder started at the first level, then each further one.
HelperRun runLevelsUnprivileged(const QList<int>& levels, const QString& busAddress = {}) {
    QStringList arguments;
    for (const int level : levels)
        arguments.append(QString::number(level));
    return runUnprivileged(QStringLiteral(QUORVANE_PRIORITY_HELPER),
                           {QStringLiteral(QUORVANE_FAKE_ENCODER)}, arguments, busAddress);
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
        const HelperRun run = runLevelsUnprivileged(c.levels);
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
    const HelperRun run = runLevelsUnprivileged({2, 4, 0, 3, 2}, bus.address());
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
    const HelperRun run = runLevelsUnprivileged({3, 2}, bus.address());
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("applied 3 3"), QStringLiteral("nice 10,10"),
                                      QStringLiteral("refused 2 3 ") + kRefusal,
                                      QStringLiteral("nice 10,10")}))
        << run.errors.toStdString();
    EXPECT_EQ(manager.calls.size(), 1);
}

// During the first of two files the user lowers the priority to Idle and then asks for Normal
// again, which the running encoder may not get back. The second file's encoder is a new
// process: it starts at Normal, as the user chose, and not at the Idle of the one before.
TEST_F(UnprivilegedPriority, ABatchStartsEachNewEncoderAtTheChosenLevelAfterARefusal) {
    const QString helpers = QFileInfo(QStringLiteral(QUORVANE_PRIORITY_HELPER)).path();
    const HelperRun run =
        runUnprivileged(helpers + QStringLiteral("/priority_batch_helper"),
                        {QStringLiteral(QUORVANE_PROGRAM_DIR "/encode"),
                         QStringLiteral(QUORVANE_PROGRAM_DIR "/probe")},
                        {});
    EXPECT_EQ(run.lines,
              (QStringList{QStringLiteral("shown 2 4 4 2"), QStringLiteral("nice 19"),
                           QStringLiteral("nice 0"), QStringLiteral("Converting a.mp4 ... Done."),
                           QStringLiteral("Converting b.mp4 ... Done."),
                           QStringLiteral("All files converted."),
                           QStringLiteral("Could not change the process priority to Normal: ") +
                               kRefusal + QStringLiteral(". It stays at Idle.")}))
        << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}
