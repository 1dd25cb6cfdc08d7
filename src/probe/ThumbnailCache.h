#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Thumbnails in the user's cache folder as the freedesktop thumbnail conventions lay them out:
// $XDG_CACHE_HOME/thumbnails/normal/<MD5 of the file's URI>.png, each PNG naming the file it
// shows (Thumb::URI), its modification time (Thumb::MTime) and size (Thumb::Size). An entry
// whose texts name another version of the file is never used: it is made again.
class ThumbnailCache {
  public:
    // What an entry must name to stand for a file as it is now.
    struct Identity {
        QByteArray uri;
        qint64 mtime = 0; // seconds since 1970
        qint64 size = 0;
    };
    // The file at path now; nothing when it is no regular file.
    static std::optional<Identity> identityOf(const QString& path);
    // The picture png naming identity, as it is to be stored; empty when png is no picture.
    static QByteArray labelled(const Identity& identity, const QByteArray& png);

    // folder empty: the user's (GenericCacheLocation + /thumbnails/normal).
    explicit ThumbnailCache(const QString& folder = QString());
    const QString& folder() const { return m_folder; }
    QString entryPath(const Identity& identity) const;

    // The stored picture for identity; empty when there is none or it is of another version.
    QByteArray find(const Identity& identity) const;
    // Stores png (which must name identity) whole under its name, or nothing; false when not.
    bool store(const Identity& identity, const QByteArray& png) const;

  private:
    QString m_folder;
};
