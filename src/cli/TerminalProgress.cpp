#include "cli/TerminalProgress.h"

#include "cli/TerminalText.h"
#include "conversion/BatchControl.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

QString liveRow(const QString& line) {
    return QStringLiteral("\r\x1b[K") + TerminalText::cut(line, qMax(1, terminalColumns() - 1));
}

namespace {

// Fewer columns than this say nothing of the file: it is left out instead.
constexpr int kShortestName = 12;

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

QString TerminalProgress::essentialsText(bool elapsed, bool fileShare) const {
    const QString separator = QStringLiteral(" \u00b7 ");
    QString text;
    if (!m_tooltip.isEmpty())
        text += u'[' + m_tooltip + QStringLiteral("] ");
    if (m_timing.isEmpty())
        return text;
    // File n of N, the time elapsed and, once known, the time left.
    QStringList parts = m_timing.split(separator);
    if (!elapsed && parts.size() > 1)
        parts.removeAt(1);
    if (fileShare)
        parts.append(
            QCoreApplication::translate("TerminalProgress", "this file %1%").arg(m_filePercent));
    return text + u'[' + parts.join(separator) + QStringLiteral("] ");
}

void TerminalProgress::draw() {
    if (!m_live || m_pending.isEmpty())
        return;
    QString line = m_pending;
    // A file being converted shows the overall percentage and the encoder's status.
    if (!m_pendingFinal) {
        const int width = qMax(1, terminalColumns() - 1);
        QString essentials;
        // On a narrow terminal the file's name gives way first, then the time elapsed and the
        // file's own share: how far the batch is and how long it has left stay in view.
        for (const auto& [elapsed, fileShare] :
             {std::pair{true, true}, {false, true}, {false, false}}) {
            essentials = essentialsText(elapsed, fileShare);
            if (width - TerminalText::columnsOf(essentials) >= kShortestName)
                break;
        }
        const int room = width - TerminalText::columnsOf(essentials);
        if (TerminalText::columnsOf(line) > room)
            line = room >= kShortestName ? TerminalText::elideMiddle(line, room) : QString();
        line += essentials + m_detail;
    }
    // One terminal row, so the next draw overwrites all of it.
    put(liveRow(line));
}
