#include "platform/ChildWatch.h"

#include "platform/ChildProcess.h"

#include <QSocketNotifier>

namespace {

// Without an end descriptor, the end is seen this long after it at most.
constexpr int kEndLookMs = 100;

} // namespace

ChildWatch::ChildWatch(ChildProcess& child, QObject* parent) : QObject(parent), m_child(child) {
    if (const int fd = child.outputDescriptor(); fd >= 0) {
        m_output = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_output, &QSocketNotifier::activated, this, &ChildWatch::onReadable);
    }
    if (const int fd = child.endDescriptor(); fd >= 0) {
        m_end = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_end, &QSocketNotifier::activated, this, &ChildWatch::checkEnd);
    } else {
        m_endLook.setInterval(kEndLookMs);
        connect(&m_endLook, &QTimer::timeout, this, &ChildWatch::checkEnd);
        m_endLook.start();
    }
}

void ChildWatch::close(QSocketNotifier*& notifier) {
    if (!notifier)
        return;
    // Possibly inside its own signal: it goes once that has returned.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

void ChildWatch::onReadable() {
    Q_EMIT readable();
    // An ended output stays readable: its watch would wake the loop over and over.
    if (m_child.outputDescriptor() < 0)
        close(m_output);
}

void ChildWatch::checkEnd() {
    if (m_ended || !m_child.hasEnded())
        return;
    m_ended = true;
    // The reaping closed the end descriptor.
    close(m_end);
    close(m_output);
    m_endLook.stop();
    Q_EMIT ended();
}

void ChildWatch::stop() {
    close(m_end);
    close(m_output);
    m_endLook.stop();
}
