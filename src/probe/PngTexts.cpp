#include "probe/PngTexts.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace PngTexts {

namespace {

// Far beyond any picture the program makes; a header claiming more is not to be believed.
constexpr int kLargestSide = 1 << 16;

} // namespace

QSize sizeOf(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > kLargestSide || size.height() > kLargestSide)
        return {};
    return size;
}

QHash<QByteArray, QByteArray> textsOf(const QByteArray& png) {
    QHash<QByteArray, QByteArray> texts;
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The reader's own text() parses keys back out of a "key: text" description, which a key
    // such as "Thumb::URI" does not survive; the picture keeps them as they were stored.
    QImage picture;
    if (!reader.canRead() || !reader.read(&picture))
        return texts;
    for (const QString& key : picture.textKeys())
        texts.insert(key.toLatin1(), picture.text(key).toLatin1());
    return texts;
}

QByteArray withTexts(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts) {
    if (!sizeOf(png).isValid())
        return {};
    QImage picture = QImage::fromData(png, "png");
    if (picture.isNull())
        return {};
    // On the picture rather than the writer: the writer joins its texts into one "key: text"
    // description that a key such as "Thumb::URI" does not survive.
    for (const auto& [key, text] : texts)
        picture.setText(QString::fromLatin1(key), QString::fromLatin1(text));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return {};
    return buffer.data();
}

} // namespace PngTexts
