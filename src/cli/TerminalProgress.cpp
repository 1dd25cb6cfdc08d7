#include "cli/TerminalProgress.h"

#include <cmath>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void put(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

const QString kClearLine = QStringLiteral("\r\x1b[K");

} // namespace

TerminalProgress::TerminalProgress(bool live, int priorityIndex)
    : m_live(live), m_priorityIndex(priorityIndex) {}

void TerminalProgress::markConverting() {
    m_value = 0;
    m_pending.clear();
    m_detail = QStringLiteral("Initializing ...");
}

void TerminalProgress::markNotConverting() {
    finishPending();
}

void TerminalProgress::appendStatus(const QString& line) {
    finishPending();
    m_pending = line;
    m_pendingFinal = !line.startsWith(QStringLiteral("Converting "));
    draw();
}

void TerminalProgress::replaceLastStatus(const QString& line) {
    m_pending = line;
    m_pendingFinal = true;
    draw();
}

void TerminalProgress::setDetail(const QString& text) {
    m_detail = text.simplified();
    draw();
}

void TerminalProgress::setBarValue(double value) {
    m_value = static_cast<int>(std::nearbyint(value));
}

void TerminalProgress::finishPending() {
    if (m_pending.isEmpty())
        return;
    if (m_pending.startsWith(QStringLiteral("Converting "))) {
        if (m_pending.endsWith(QStringLiteral("Done.")))
            ++m_done;
        else
            m_notDone = true;
    }
    put((m_live ? kClearLine : QString()) + m_pending + u'\n');
    m_pending.clear();
}

void TerminalProgress::draw() {
    if (!m_live || m_pending.isEmpty())
        return;
    QString line = m_pending;
    // A file being converted shows the overall percentage and the encoder's status.
    if (!m_pendingFinal) {
        if (!m_tooltip.isEmpty())
            line += u'[' + m_tooltip + QStringLiteral("] ");
        line += m_detail;
    }
    // One terminal row, so the next draw overwrites all of it.
    put(kClearLine + line.left(qMax(1, terminalColumns() - 1)));
}
