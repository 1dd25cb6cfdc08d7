#include "probe/PngTexts.h"

#include <QtEndian>

namespace PngTexts {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureSize = 8;

bool isPng(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray(kSignature, kSignatureSize));
}

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

} // namespace

QSize sizeOf(const QByteArray& png) {
    // The header chunk comes first: length, "IHDR", width, height.
    if (!isPng(png) || png.size() < 24 || png.mid(12, 4) != "IHDR")
        return {};
    const quint32 width = bigEndianAt(png, 16);
    const quint32 height = bigEndianAt(png, 20);
    if (width == 0 || height == 0 || width > 1 << 16 || height > 1 << 16)
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QHash<QByteArray, QByteArray> textsOf(const QByteArray& png) {
    QHash<QByteArray, QByteArray> texts;
    if (!isPng(png))
        return texts;
    qsizetype at = kSignatureSize;
    // Each chunk: length, type, data, CRC.
    while (at + 12 <= png.size()) {
        const quint32 length = bigEndianAt(png, at);
        if (length > static_cast<quint32>(png.size() - at - 12))
            break;
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IEND")
            break;
        if (type == "tEXt") {
            const QByteArray data = png.mid(at + 8, length);
            const qsizetype zero = data.indexOf('\0');
            if (zero > 0)
                texts.insert(data.left(zero), data.mid(zero + 1));
        }
        at += 12 + length;
    }
    return texts;
}

} // namespace PngTexts
