/*
 * Offers interrupted batches one at a time. offer() collects their ids and askNext() works through
 * them, each question being asked only after the previous answer has been handled, so m_ids is the
 * whole state between callbacks.
 */
#include "plan/ResumeOffer.h"

#include "plan/BatchJournal.h"
#include "platform/DesktopSeam.h"

#include <QCoreApplication>
#include <QLocale>

ResumeOffer::ResumeOffer(std::function<void(const QString&)> resume, QObject* parent)
    : QObject(parent), m_resume(std::move(resume)) {}

int ResumeOffer::offer() {
    m_ids.clear();
    for (const BatchJournal::Record& record : BatchJournal::list())
        if (record.interrupted() && record.notConverted() > 0)
            m_ids.append(record.id);
    // Counted before askNext(), which takes ids out of the list.
    const int count = static_cast<int>(m_ids.size());
    askNext();
    return count;
}

void ResumeOffer::askNext() {
    if (m_ids.isEmpty())
        return;
    const QString id = m_ids.takeFirst();
    // Read again because the record may have gone or changed while earlier questions were open;
    // such a batch is passed over.
    const std::optional<BatchJournal::Record> record = BatchJournal::read(id);
    if (!record || !record->interrupted()) {
        askNext();
        return;
    }
    const int files = static_cast<int>(record->files.size());
    const QString question =
        QCoreApplication::translate("ResumeOffer",
                                    "A batch begun %1 did not end: %2 of %n file(s) are not "
                                    "converted yet. Resume it now?",
                                    nullptr, files)
            .arg(QLocale().toString(record->begun.toLocalTime(), QLocale::ShortFormat))
            .arg(record->notConverted());
    desktop().askYesNoLater(question, {}, this, [this, id](bool resume) {
        if (resume) {
            m_resume(id);
            askNext();
            return;
        }
        // Answering No leaves the record alone. Its id has already left m_ids, so this round does
        // not ask about it again.
        desktop().askYesNoLater(
            QCoreApplication::translate("ResumeOffer",
                                        "Discard this batch? No keeps it, to be offered again "
                                        "at the next start."),
            {}, this, [this, id](bool discard) {
                if (discard)
                    BatchJournal::discard(id);
                askNext();
            });
    });
}
