/*
 * Turns a batch session's signals into text on standard error. With one file at a time, the newest
 * status line is held as pending: it is redrawn in place while live, and printed for good with a
 * newline once another line follows or the batch ends. With several at once nothing is held: lines
 * are printed straight away and a row of counts is drawn below them. When not live, the rows drawn
 * in place are left out and just the lasting lines are written.
 */
#include "cli/TerminalProgress.h"

#include "engine/ProgressShown.h"

#include "base/VisibleText.h"
#include "cli/TerminalText.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/TimingText.h"
#include "platform/DesktopSeam.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

// A failed ioctl (standard error is no terminal) and a reported width of 0 both give 80.
int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// Returns to the row's start and erases it, then writes at most one column less than the width (79
// of 80), so the cursor never wraps to a next row that a later carriage return could not undo.
QString liveRow(const QString& line) {
    return QStringLiteral("\r\x1b[K") + TerminalText::cut(line, qMax(1, terminalColumns() - 1));
}

namespace {

// Fewer columns than this say nothing of the file: it is left out instead.
constexpr int kShortestName = 12;

// Adds no newline: callers that end a row put it in text themselves.
void put(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

TerminalProgress::TerminalProgress(bool live) : m_live(live) {}

void TerminalProgress::follow(BatchSession& session) {
    m_pending.clear();
    m_detail = initializingText();
    m_clock.start();
    // The connections end with the session, not with this object, which must therefore still exist
    // whenever the session emits.
    QObject::connect(&session, &BatchSession::noticed, &session,
                     [this](const QString& line) { appendStatus(line); });
    QObject::connect(&session, &BatchSession::fileStarted, &session,
                     [this, &session](qsizetype, const VideoInfoPtr& video) {
                         // Set before started(), which chooses by it between the count row and the
                         // single live line.
                         m_several = session.jobs() > 1;
                         started(video);
                     });
    QObject::connect(&session, &BatchSession::fileEnded, &session,
                     [this](qsizetype, const FileOutcome& outcome) { ended(outcome); });
    QObject::connect(&session, &BatchSession::fileRejected, &session,
                     [this](const VideoInfoPtr& video) { rejected(*video); });
    QObject::connect(&session, &BatchSession::statusLine, &session,
                     [this](const QString& text) { setDetail(text); });
    QObject::connect(&session, &BatchSession::progressed, &session,
                     [this](const ProgressShown& progress) { progressed(progress); });
    // On standard error, as the terminal's desktop tells any message.
    QObject::connect(&session, &BatchSession::convertError, &session, [](const QString& message) {
        desktop().showMessageLater(message, {}, nullptr, {});
    });
    QObject::connect(&session, &BatchSession::ended, &session,
                     [this](const BatchResult& result) { batchEnded(result); });
}

void TerminalProgress::started(const VideoInfoPtr& video) {
    if (m_several) {
        ++m_running;
        drawCount();
        return;
    }
    // Prints the previous file's final line, which showLine below would otherwise replace
    // unprinted.
    finishPending();
    // The previous file's encoder line says nothing about this one.
    m_detail.clear();
    m_filePercent = 0;
    showLine(Conversion::convertingLine(*video), false);
}

void TerminalProgress::ended(const FileOutcome& outcome) {
    const QString line =
        Conversion::convertingLine(*outcome.video) + Conversion::statusWord(outcome.kind);
    const QString reason = outcome.kind == FileOutcome::Kind::Failed && !outcome.reason.isEmpty()
                               ? QStringLiteral("  ") + VisibleText::shown(outcome.reason)
                               : QString();
    // Counted before the lines are printed, so the count drawn after them already includes this
    // file.
    if (m_several) {
        // The file's lines whole, under the ended files' lines.
        --m_running;
        ++m_ended;
        appendStatus(line);
        if (!reason.isEmpty())
            appendStatus(reason);
        drawCount();
        return;
    }
    // Stays pending as the final line. A reason, if there is one, goes through appendStatus, which
    // first prints this line and then holds the reason in its place.
    showLine(line, true);
    if (!reason.isEmpty())
        appendStatus(reason);
}

void TerminalProgress::rejected(const VideoInfo& video) {
    appendStatus(video.rejection());
}

void TerminalProgress::progressed(const ProgressShown& progress) {
    m_files = progress.fileCount;
    m_timing = progress.timing;
    m_filePercent = progress.filePercent;
    if (progress.percent)
        m_percent = *progress.percent;
    // A final line carries no percentage or timing, so it is redrawn only when the update brings
    // an overall percentage.
    if (m_several)
        drawCount();
    else if (progress.percent || !m_pendingFinal)
        draw();
}

void TerminalProgress::batchEnded(const BatchResult& result) {
    if (result.aborted)
        appendStatus(QCoreApplication::translate("Conversion",
                                                 "The convert process aborted by user."));
    if (m_summary)
        appendStatus(batchSummary(result, result.rejected));
    // No later line will push out the last one, so it is printed here.
    finishPending();
}

// With one file at a time the line becomes the pending one and is printed later; with several it
// is printed at once.
void TerminalProgress::appendStatus(const QString& line) {
    finishPending();
    if (m_several) {
        // The count row is erased so the line takes its place. Forgetting m_countShown makes the
        // next drawCount draw again even if its text is the same.
        if (m_live && !m_countShown.isEmpty())
            put(liveRow(QString()));
        m_countShown.clear();
        put(line + u'\n');
        return;
    }
    showLine(line, true);
}

void TerminalProgress::showLine(const QString& line, bool final) {
    m_pending = line;
    m_pendingFinal = final;
    draw();
}

void TerminalProgress::setDetail(const QString& text) {
    // simplified() turns line breaks and runs of spaces into single spaces, as the text must stay
    // on one row.
    m_detail = text.simplified();
    if (!m_several)
        draw();
}

// Prints the pending line whole, not cut to the terminal's width, and forgets it, so a second call
// prints nothing.
void TerminalProgress::finishPending() {
    if (m_pending.isEmpty())
        return;
    put((m_live ? liveRow(QString()) : QString()) + m_pending + u'\n');
    m_pending.clear();
}

void TerminalProgress::drawCount() {
    if (!m_live)
        return;
    const QString line =
        QCoreApplication::translate("quorvane-cli",
                                    "%1 of %2 files ended, %3 converting \u00b7 %4 elapsed")
            .arg(m_ended)
            .arg(m_files)
            .arg(m_running)
            .arg(TimingText::clockText(m_clock.elapsed() / 1000));
    // The clock counts whole seconds, so updates within one second that change no count write
    // nothing.
    if (line == m_countShown)
        return;
    m_countShown = line;
    put(liveRow(line));
}

// For example, with m_percent "45.7%", m_timing "A · B · C" and 30 percent of the file done,
// leaving out the elapsed time but not the file's share gives "[45.7%] [A · C · this file 30%] ".
QString TerminalProgress::essentialsText(bool elapsed, bool fileShare) const {
    const QString separator = QStringLiteral(" \u00b7 ");
    QString text;
    if (!m_percent.isEmpty())
        text += u'[' + m_percent + QStringLiteral("] ");
    if (m_timing.isEmpty())
        return text;
    // File n of N, the time elapsed and, once known, the time left.
    QStringList parts = m_timing.split(separator);
    // Relies on m_timing having the elapsed time second and using this same separator.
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
            // At 80 columns the width is 79: essentials of 60 leave 19 for the name and the first
            // form is kept, while 70 would leave 9, under 12, and the next shorter form is tried.
            essentials = essentialsText(elapsed, fileShare);
            if (width - TerminalText::columnsOf(essentials) >= kShortestName)
                break;
        }
        // The shortest form is used even if it leaves too little. A name that fits the room stays
        // whole, and a longer one is shortened or, under 12 columns, dropped. m_detail gets no
        // room of its own: liveRow cuts off what runs past the row.
        const int room = width - TerminalText::columnsOf(essentials);
        if (TerminalText::columnsOf(line) > room)
            line = room >= kShortestName ? TerminalText::elideMiddle(line, room) : QString();
        line += essentials + m_detail;
    }
    // One terminal row, so the next draw overwrites all of it.
    put(liveRow(line));
}
