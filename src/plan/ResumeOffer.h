#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the window offers at its start: for each of this user's interrupted batches (see
// BatchJournal), one question through the desktop seam, without waiting for it: resume it now,
// or else discard it, or keep it to be offered again at the next start.
class ResumeOffer : public QObject {
    Q_OBJECT

  public:
    // resume runs the batch of that id.
    explicit ResumeOffer(std::function<void(const QString& id)> resume, QObject* parent = nullptr);

    // Asks about each interrupted batch in turn, the oldest first; returns how many there are.
    int offer();

  private:
    void askNext();

    std::function<void(const QString&)> m_resume;
    QStringList m_ids;
};
