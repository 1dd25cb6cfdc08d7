#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>

class QSocketNotifier;

// A file's version as the watch folder knows it: a file that changes is a new version.
struct WatchedVersion {
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch
    bool operator==(const WatchedVersion&) const = default;
};

// Watches one folder (not its subfolders) for media files and tells each once its writing has
// ended: the writer closed it or it was moved in, and its size and time stayed the same for
// the steady time. inotify tells what happens; a rescan at every rescan interval finds what a
// file system did not report. Hidden files (staged outputs, copies in progress of rsync and
// the like) are never told.
class WatchFolder : public QObject {
    Q_OBJECT

  public:
    WatchFolder(const QString& folder, const QStringList& patterns,
                std::chrono::milliseconds steady, std::chrono::milliseconds rescan,
                QObject* parent = nullptr);
    ~WatchFolder() override;

    // Starts watching and takes the files already there as candidates.
    void start();

    // The version of path now; size -1 when it is not a readable regular file.
    static WatchedVersion versionOf(const QString& path);

  Q_SIGNALS:
    // path's version has settled; told once per version.
    void settled(const QString& path, const WatchedVersion& version);

  private:
    struct Candidate {
        WatchedVersion version;
        QElapsedTimer steadySince;
        bool writing = false; // opened for writing and not closed since
    };

    void addWatch();
    void readEvents();
    void rescan();
    void look(const QString& name, bool writing, bool closed);
    void checkCandidates();
    bool wanted(const QString& name) const;

    QString m_folder;
    QStringList m_patterns;
    std::chrono::milliseconds m_steady;
    int m_fd = -1;
    int m_watch = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_check;
    QTimer m_rescan;
    QHash<QString, Candidate> m_candidates; // by name
    QHash<QString, WatchedVersion> m_told;  // by name
};
