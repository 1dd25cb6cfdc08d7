/*
 * Creates a temporary folder tree and points HOME, the XDG variables and the session bus address
 * into it. The constructor must run before code that reads these variables, which is why the test
 * mains build it ahead of the application object. The static getters derive their paths from the
 * root it stores.
 */
#include "support/TestHome.h"

#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
QString g_root;
}

TestHome::TestHome() {
    // mkdtemp() fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/quorvane-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    // Going on would leave the tests in the real home.
    if (!made)
        std::abort();
    m_root = made;
    g_root = QString::fromLocal8Bit(m_root);
    const QByteArray home = m_root + "/home";
    const QByteArray config = home + "/.config";
    const QByteArray runtime = m_root + "/runtime";
    std::filesystem::create_directories(config.constData());
    std::filesystem::create_directories((home + "/.local/share").constData());
    std::filesystem::create_directories((home + "/.cache").constData());
    std::filesystem::create_directories((home + "/.local/state").constData());
    std::filesystem::create_directories(runtime.constData());
    std::filesystem::permissions(runtime.constData(), std::filesystem::perms::owner_all);
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    // A session bus that is not there: no test reaches the user's own desktop services (a
    // test that needs a bus starts one of its own).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/no-bus").constData(), 1);
}

TestHome::~TestHome() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root.constData(), ignored);
}

QString TestHome::home() {
    return g_root + QStringLiteral("/home");
}
QString TestHome::configHome() {
    return home() + QStringLiteral("/.config");
}
QString TestHome::documents() {
    return home() + QStringLiteral("/Documents");
}
