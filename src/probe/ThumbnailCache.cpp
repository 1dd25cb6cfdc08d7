#include "probe/ThumbnailCache.h"

#include "platform/FileRename.h"
#include "probe/PngTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <unistd.h>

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

// Another user who may write into the folder could swap an entry for anything between our
// look and our write; such a shared folder is not used.
bool writableByUsAlone(const QString& folder) {
    const QFileInfo info(folder);
    const QFileDevice::Permissions others = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isDir() && info.ownerId() == ::geteuid() && !(info.permissions() & others);
}

} // namespace

std::optional<ThumbnailCache::Identity> ThumbnailCache::identityOf(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return Identity{QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded(),
                    file.lastModified().toSecsSinceEpoch(), file.size()};
}

QByteArray ThumbnailCache::labelled(const Identity& identity, const QByteArray& png) {
    return PngTexts::withTexts(png, {{"Thumb::URI", identity.uri},
                                     {"Thumb::MTime", QByteArray::number(identity.mtime)},
                                     {"Thumb::Size", QByteArray::number(identity.size)}});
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
    if (!names(png, identity) || png.size() > kLargestEntry || !makeFolder(m_folder) ||
        !writableByUsAlone(m_folder))
        return false;
    // Written to a new file of our own beside it (made new, owner only) and renamed over the
    // name: a reader never sees half, and a link planted at the name is replaced itself, never
    // written through.
    QTemporaryFile entry(m_folder + QStringLiteral("/.quorvane-XXXXXX.png"));
    if (!entry.open() || entry.write(png) != png.size() || !entry.flush())
        return false;
    if (renameFile(entry.fileName(), entryPath(identity), true, nullptr) != RenameResult::Done)
        return false;
    entry.setAutoRemove(false);
    return true;
}
