#include "probe/ThumbnailCache.h"

#include "probe/PngTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A normal thumbnail is at most 128 pixels a side; an entry far larger is none of ours.
constexpr qint64 kLargestEntry = 1024 * 1024;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool names(const QByteArray& png, const ThumbnailCache::Identity& identity) {
    const QHash<QByteArray, QByteArray> texts = PngTexts::textsOf(png);
    return texts.value("Thumb::URI") == identity.uri &&
           texts.value("Thumb::MTime") == QByteArray::number(identity.mtime) &&
           texts.value("Thumb::Size") == QByteArray::number(identity.size) &&
           PngTexts::sizeOf(png).isValid();
}

// Makes each missing folder of path readable by the owner alone, as the conventions ask.
bool makeFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makeFolder(parent))
        return false;
    return QDir().mkdir(path, kOwnerOnly | QFileDevice::ExeOwner) || QFileInfo(path).isDir();
}

} // namespace

std::optional<ThumbnailCache::Identity> ThumbnailCache::identityOf(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return Identity{QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded(),
                    file.lastModified().toSecsSinceEpoch(), file.size()};
}

WireFieldList ThumbnailCache::textsFor(const Identity& identity) {
    return {{"uri", identity.uri},
            {"mtime", QByteArray::number(identity.mtime)},
            {"size", QByteArray::number(identity.size)}};
}

ThumbnailCache::ThumbnailCache(const QString& folder) : m_folder(folder) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                   QStringLiteral("/thumbnails/normal");
}

QString ThumbnailCache::entryPath(const Identity& identity) const {
    return m_folder + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(identity.uri, QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QByteArray ThumbnailCache::find(const Identity& identity) const {
    QFile entry(entryPath(identity));
    // Only a plain file: a link or a pipe put there could lead anywhere or never end.
    if (!QFileInfo(entry.fileName()).isFile() || QFileInfo(entry.fileName()).isSymLink() ||
        !entry.open(QIODevice::ReadOnly) || entry.size() > kLargestEntry)
        return {};
    const QByteArray png = entry.read(kLargestEntry);
    return names(png, identity) ? png : QByteArray();
}

bool ThumbnailCache::store(const Identity& identity, const QByteArray& png) const {
    if (!names(png, identity) || png.size() > kLargestEntry || !makeFolder(m_folder))
        return false;
    // Written to a new file beside it and renamed over the old one: a reader never sees half.
    QSaveFile entry(entryPath(identity));
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    entry.setPermissions(kOwnerOnly);
    return entry.write(png) == png.size() && entry.commit();
}
