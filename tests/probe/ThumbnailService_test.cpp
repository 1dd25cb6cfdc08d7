#include "probe/PngTexts.h"
#include "probe/ThumbnailService.h"
#include "support/AppFixture.h"
#include "support/Clips.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct Answer {
    ThumbnailService::Kind kind = ThumbnailService::Kind::Undecodable;
    QByteArray png;
};

class Thumbnails : public AppFixture {
  protected:
    QString cacheFolder() const { return path(QStringLiteral("cache/thumbnails/normal")); }
    static QString realWorker() { return QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"); }
    // With a worker that cannot start, only the cache can answer.
    QString noWorker() const { return path(QStringLiteral("no such probe")); }

    Answer thumbnailOf(const QString& file, const QString& worker = realWorker()) {
        ThumbnailService service(m_app.probes, worker, ThumbnailCache(cacheFolder()));
        QSignalSpy ready(&service, &ThumbnailService::ready);
        service.request(file);
        if (!ready.wait(60000)) {
            ADD_FAILURE() << "no answer";
            return {};
        }
        EXPECT_EQ(ready.first().at(0).toString(), file);
        return {ready.first().at(1).value<ThumbnailService::Kind>(),
                ready.first().at(2).toByteArray()};
    }
    QString entryOf(const QString& file) const {
        const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
        return cacheFolder() + u'/' +
               QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
               QStringLiteral(".png");
    }
    static void setModified(const QString& file, const QDateTime& when) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

} // namespace

// A picture is made once and kept, as the thumbnail conventions lay it out; it is used again
// for the same file only.
TEST_F(Thumbnails, AreKeptPerFileAndUsedAgain) {
    const QString clip = path(QStringLiteral("a clip #1.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0, QStringLiteral("160x120"), false));

    const Answer made = thumbnailOf(clip);
    ASSERT_EQ(made.kind, ThumbnailService::Kind::Picture);
    QFile entry(entryOf(clip));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << "named by the MD5 of file:// + path";
    EXPECT_EQ(entry.readAll(), made.png);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(entry.permissions() & others) << "the owner's alone";
    const auto texts = PngTexts::textsOf(made.png);
    EXPECT_EQ(texts.value("Thumb::URI"), QUrl::fromLocalFile(clip).toEncoded());
    EXPECT_TRUE(texts.value("Thumb::URI").contains("%20%231.mp4"));
    EXPECT_EQ(texts.value("Thumb::MTime"),
              QByteArray::number(QFileInfo(clip).lastModified().toSecsSinceEpoch()));
    EXPECT_EQ(texts.value("Thumb::Size"), QByteArray::number(QFileInfo(clip).size()));

    const Answer kept = thumbnailOf(clip, noWorker());
    EXPECT_EQ(kept.kind, ThumbnailService::Kind::Picture);
    EXPECT_EQ(kept.png, made.png);

    // Another file at the same entry's name (written by someone else) is not taken for it.
    const QString other = path(QStringLiteral("other.mp4"));
    ASSERT_TRUE(QFile::copy(clip, other));
    ASSERT_TRUE(QFile::copy(entryOf(clip), entryOf(other)));
    EXPECT_EQ(thumbnailOf(other, noWorker()).kind, ThumbnailService::Kind::Undecodable);
}

// An entry made from another version of the file (other time or size) is made again.
TEST_F(Thumbnails, AnEntryOfAnotherVersionIsNeverUsed) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0, QStringLiteral("160x120"), false));
    const QDateTime made = QDateTime::fromSecsSinceEpoch(1700000000);
    setModified(clip, made);
    ASSERT_EQ(thumbnailOf(clip).kind, ThumbnailService::Kind::Picture);

    setModified(clip, made.addSecs(5));
    EXPECT_EQ(thumbnailOf(clip, noWorker()).kind, ThumbnailService::Kind::Undecodable);
    ASSERT_EQ(thumbnailOf(clip).kind, ThumbnailService::Kind::Picture);
    QFile entry(entryOf(clip));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(PngTexts::textsOf(entry.readAll()).value("Thumb::MTime"), "1700000005");
    entry.close();

    // Same time, other size.
    {
        QFile grow(clip);
        ASSERT_TRUE(grow.open(QIODevice::Append));
        grow.write("x");
    }
    setModified(clip, made.addSecs(5));
    EXPECT_EQ(thumbnailOf(clip, noWorker()).kind, ThumbnailService::Kind::Undecodable);
}

// Sound alone and files without a picture get no entry; nothing is written for them.
TEST_F(Thumbnails, SoundAndBrokenFilesAreToldApart) {
    const QString sound = path(QStringLiteral("sound.m4a"));
    ASSERT_TRUE(clips::makeAudio(sound));
    const QString broken = path(QStringLiteral("broken.mp4"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(QByteArray(2048, '\x07'));
    b.close();

    EXPECT_EQ(thumbnailOf(sound).kind, ThumbnailService::Kind::Sound);
    EXPECT_EQ(thumbnailOf(broken).kind, ThumbnailService::Kind::Undecodable);
    EXPECT_EQ(thumbnailOf(path(QStringLiteral("gone.mp4"))).kind,
              ThumbnailService::Kind::Undecodable);
    EXPECT_FALSE(QFileInfo::exists(entryOf(sound)));
    EXPECT_FALSE(QFileInfo::exists(entryOf(broken)));
}

// An entry's name is written by renaming a new file over it: a link planted there (by the user
// or by another user of a shared cache) is replaced, and what it points to stays as it was. A
// folder that another user may write into is not written at all.
TEST_F(Thumbnails, AreNeverWrittenThroughALinkNorIntoAFolderOthersMayWrite) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0, QStringLiteral("160x120"), false));
    ASSERT_TRUE(QDir().mkpath(cacheFolder()));
    ASSERT_TRUE(QFile::setPermissions(
        cacheFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString victim = path(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QFileDevice::Permissions victimPermissions = QFileInfo(victim).permissions();
    ASSERT_TRUE(QFile::link(victim, entryOf(clip)));

    ASSERT_EQ(thumbnailOf(clip).kind, ThumbnailService::Kind::Picture);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious");
    EXPECT_EQ(QFileInfo(victim).permissions(), victimPermissions);
    EXPECT_FALSE(QFileInfo(entryOf(clip)).isSymLink());
    EXPECT_EQ(thumbnailOf(clip, noWorker()).kind, ThumbnailService::Kind::Picture);
    EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left";

    // Writable by the group: the picture is shown, never stored.
    const QString other = path(QStringLiteral("other.mp4"));
    ASSERT_TRUE(QFile::copy(clip, other));
    ASSERT_TRUE(QFile::setPermissions(cacheFolder(), QFileInfo(cacheFolder()).permissions() |
                                                         QFileDevice::WriteGroup));
    EXPECT_EQ(thumbnailOf(other).kind, ThumbnailService::Kind::Picture);
    EXPECT_FALSE(QFileInfo::exists(entryOf(other)));
}

TEST_F(Thumbnails, LiveInTheUsersCacheFolder) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("xdg"))));
    EXPECT_EQ(ThumbnailCache().folder(), path(QStringLiteral("xdg/thumbnails/normal")));
    qputenv("XDG_CACHE_HOME", saved);
}
