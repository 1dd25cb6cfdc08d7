#include "cli/WatchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <sys/inotify.h>
#include <unistd.h>

WatchFolder::WatchFolder(const QString& folder, const QStringList& patterns,
                         std::chrono::milliseconds steady, std::chrono::milliseconds rescan,
                         QObject* parent)
    : QObject(parent), m_folder(folder), m_patterns(patterns), m_steady(steady) {
    // Often enough that a file is told soon after it settles; it runs only while a file waits
    // to settle, and then costs a look at that file's size and time.
    m_check.setInterval(
        std::clamp(steady / 4, std::chrono::milliseconds(50), std::chrono::milliseconds(250)));
    connect(&m_check, &QTimer::timeout, this, &WatchFolder::checkCandidates);
    m_rescan.setInterval(rescan);
    connect(&m_rescan, &QTimer::timeout, this, &WatchFolder::rescan);
}

WatchFolder::~WatchFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void WatchFolder::start() {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WatchFolder::readEvents);
    }
    addWatch();
    rescan();
    m_rescan.start();
}

void WatchFolder::addWatch() {
    if (m_fd < 0 || m_watch >= 0)
        return;
    // IN_MODIFY and an empty IN_CREATE mark a file being written; IN_CLOSE_WRITE and
    // IN_MOVED_TO end it.
    m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(m_folder).constData(),
                                  IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                      IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF |
                                      IN_ONLYDIR | IN_EXCL_UNLINK);
}

bool WatchFolder::wanted(const QString& name) const {
    return !name.isEmpty() && !name.startsWith(u'.') && QDir::match(m_patterns, name);
}

WatchedVersion WatchFolder::versionOf(const QString& path) {
    const QFileInfo info(path);
    // A link counts as the file it leads to; a pipe or a device is never a file to convert.
    if (!info.isFile() || !info.isReadable())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

void WatchFolder::readEvents() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                rescan();
                continue;
            }
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // The folder went: the rescan watches it again if it comes back.
                if (m_watch >= 0 && event->wd == m_watch) {
                    ::inotify_rm_watch(m_fd, m_watch);
                    m_watch = -1;
                }
                continue;
            }
            if (event->len == 0)
                continue;
            const QString name = QFile::decodeName(event->name);
            if (!wanted(name))
                continue;
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                m_candidates.remove(name);
                m_told.remove(name);
            } else if (event->mask & IN_CREATE) {
                // Made empty, it is being written; made whole (a link, or a file written
                // unnamed and linked in, whose close is never reported here), it is complete.
                const bool empty = versionOf(m_folder + u'/' + name).size == 0;
                look(name, empty, !empty);
            } else {
                look(name, event->mask & IN_MODIFY, event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO));
            }
        }
    }
}

void WatchFolder::rescan() {
    addWatch();
    const QStringList names =
        QDir(m_folder).entryList(m_patterns, QDir::Files | QDir::Readable, QDir::Name);
    QSet<QString> present;
    for (const QString& name : names) {
        present.insert(name);
        if (wanted(name) && !m_candidates.contains(name))
            look(name, false, false);
    }
    // Forgotten once gone, so a file of that name that comes back is told again.
    for (auto it = m_told.begin(); it != m_told.end();)
        it = present.contains(it.key()) ? std::next(it) : m_told.erase(it);
}

void WatchFolder::look(const QString& name, bool writing, bool closed) {
    const WatchedVersion version = versionOf(m_folder + u'/' + name);
    if (version.size < 0) {
        m_candidates.remove(name);
        return;
    }
    auto found = m_candidates.find(name);
    if (found == m_candidates.end()) {
        if (!writing && !closed && m_told.value(name) == version)
            return; // told already, unchanged
        found = m_candidates.insert(name, Candidate{version, {}, false});
        found->steadySince.start();
    }
    if (writing)
        found->writing = true;
    if (closed)
        found->writing = false;
    if (found->version != version || writing || closed) {
        found->version = version;
        found->steadySince.start();
    }
    if (!m_check.isActive())
        m_check.start();
}

void WatchFolder::checkCandidates() {
    QStringList ready;
    for (auto it = m_candidates.begin(); it != m_candidates.end();) {
        const WatchedVersion version = versionOf(m_folder + u'/' + it.key());
        if (version.size < 0) {
            it = m_candidates.erase(it);
            continue;
        }
        if (version != it->version) {
            it->version = version;
            it->steadySince.start();
        } else if (!it->writing && it->steadySince.elapsed() >= m_steady.count()) {
            ready.append(it.key());
        }
        ++it;
    }
    ready.sort(); // told in name order when several settle at once
    for (const QString& name : ready) {
        const WatchedVersion version = m_candidates.take(name).version;
        if (m_told.value(name) == version)
            continue;
        m_told.insert(name, version);
        Q_EMIT settled(m_folder + u'/' + name, version);
    }
    if (m_candidates.isEmpty())
        m_check.stop();
}
