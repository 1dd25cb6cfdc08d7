#include "platform/DesktopNotifier.h"
#include "support/FakeNotifications.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

// Lets the event loop run until done() or about ten seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met in the last pass counts even if the deadline has just
    // expired.
    return done();
}

// Lets the event loop run for a while, for what must not happen.
void settle() {
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(DesktopNotifier, SendsTheNotificationAndOnlyAClickOnItsDefaultActionCallsBack) {
    PrivateBus bus;
    FakeNotifications server(bus);
    ASSERT_TRUE(server.isServing()) << "no private bus (is dbus-daemon installed?)";
    {
        // The inner block destroys the notifier before its named connection is closed below.
        DesktopNotifier notifier(QDBusConnection::connectToBus(bus.address(), "notifier"));
        int clicks = 0;
        notifier.notify({QStringLiteral("Quorvane"), QStringLiteral("quorvane"),
                         QStringLiteral("quorvane"), QStringLiteral("Conversion finished"),
                         QStringLiteral("2 files converted, 0 files failed.")},
                        [&clicks] { ++clicks; });
        ASSERT_TRUE(waitFor([&] { return !server.calls.isEmpty(); }));
        // The fields follow the Notify call: 0 replaces no earlier notification, and -1 leaves the
        // display time to the server.
        EXPECT_EQ(server.calls.first(),
                  QStringLiteral("Quorvane|0|quorvane|Conversion finished|2 files converted, 0 "
                                 "files failed.|default,Show|desktop-entry=quorvane|-1"));
        const uint id = server.lastId;

        // Another program's notification, another action: not ours.
        server.invoke(id + 100, QStringLiteral("default"));
        server.invoke(id, QStringLiteral("other"));
        settle();
        EXPECT_EQ(clicks, 0);

        // Cleared first, so the value checked below can only come from this click.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        server.invoke(id, QStringLiteral("default"), QStringLiteral("token-1"));
        ASSERT_TRUE(waitFor([&] { return clicks == 1; }));
        // The token lets a Wayland desktop bring the window forward.
        EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), "token-1");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        server.invoke(id, QStringLiteral("default"));
        settle();
        EXPECT_EQ(clicks, 1); // once

        // A notification the user dismissed calls back no more.
        notifier.notify({QStringLiteral("Quorvane"),
                         {},
                         {},
                         QStringLiteral("Conversion aborted"),
                         QStringLiteral("1 file converted, 0 files failed.")},
                        [&clicks] { ++clicks; });
        ASSERT_TRUE(waitFor([&] { return server.calls.size() == 2; }));
        // The two empty fields leave icon and hints empty, and the 0 again asks for a new
        // notification.
        EXPECT_EQ(server.calls.last(),
                  QStringLiteral("Quorvane|0||Conversion aborted|1 file "
                                 "converted, 0 files failed.|default,Show||-1"));
        // The server has the call, but its reply with the id may still be under way; without this
        // pause the notifier might not know yet which notification is being closed.
        settle();
        server.close(server.lastId);
        server.invoke(server.lastId, QStringLiteral("default"));
        settle();
        EXPECT_EQ(clicks, 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("notifier"));
}

TEST(DesktopNotifier, WithoutANotificationServiceNothingHappens) {
    // The tests' own session bus is not there.
    DesktopNotifier notifier;
    bool clicked = false;
    notifier.notify({QStringLiteral("Quorvane"),
                     {},
                     {},
                     QStringLiteral("Conversion finished"),
                     QStringLiteral("1 file converted, 0 files failed.")},
                    [&clicked] { clicked = true; });
    // The callback stands for a click, so a failed delivery must not run it either.
    settle();
    EXPECT_FALSE(clicked);
}
