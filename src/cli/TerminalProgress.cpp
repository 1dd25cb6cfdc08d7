#include "cli/TerminalProgress.h"

#include "conversion/BatchControl.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

QString liveRow(const QString& line) {
    return QStringLiteral("\r\x1b[K") + line.left(qMax(1, terminalColumns() - 1));
}

namespace {

void put(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

TerminalProgress::TerminalProgress(bool live, int priorityIndex)
    : m_live(live), m_priorityIndex(priorityIndex) {}

void TerminalProgress::requestAbort() {
    if (m_batch)
        m_batch->requestAbort();
}

void TerminalProgress::markConverting(BatchControl& batch) {
    m_batch = &batch;
    batch.setPriority(m_priorityIndex);
    batch.setWhenDone(-1);
    m_pending.clear();
    m_detail = QCoreApplication::translate("TerminalProgress", "Initializing ...");
}

void TerminalProgress::markNotConverting() {
    m_batch = nullptr;
    finishPending();
}

void TerminalProgress::fileStarted(const QString& statusLine) {
    finishPending();
    // The previous file's encoder line says nothing about this one.
    m_detail.clear();
    m_filePercent = 0;
    showLine(statusLine, false);
}

void TerminalProgress::fileEnded(const QString& statusLine, const FileOutcome&) {
    showLine(statusLine, true);
}

void TerminalProgress::appendStatus(const QString& line) {
    finishPending();
    showLine(line, true);
}

void TerminalProgress::showLine(const QString& line, bool final) {
    m_pending = line;
    m_pendingFinal = final;
    draw();
}

void TerminalProgress::setDetail(const QString& text) {
    m_detail = text.simplified();
    draw();
}

void TerminalProgress::setTiming(const QString& line) {
    m_timing = line;
    if (!m_pendingFinal)
        draw();
}

void TerminalProgress::finishPending() {
    if (m_pending.isEmpty())
        return;
    put((m_live ? liveRow(QString()) : QString()) + m_pending + u'\n');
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
        if (!m_timing.isEmpty())
            line += u'[' + m_timing + QStringLiteral(" \u00b7 ") +
                    QCoreApplication::translate("TerminalProgress", "this file %1%")
                        .arg(m_filePercent) +
                    QStringLiteral("] ");
        line += m_detail;
    }
    // One terminal row, so the next draw overwrites all of it.
    put(liveRow(line));
}
