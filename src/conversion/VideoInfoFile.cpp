/*
 * Stores one VideoInfo as a binary QDataStream record and rebuilds it. The record carries no field
 * names, so write and read must keep the same fields, order, types and stream version; a change to
 * one side needs the same change in the other. read returns a record only when all of it parsed.
 */
#include "conversion/VideoInfoFile.h"

#include "base/RegularFile.h"

#include <QDataStream>
#include <QFile>

namespace VideoInfoFile {

namespace {

constexpr quint32 kMagic = 0x51564932; // "QVI2"

template <typename T> void writeOptional(QDataStream& out, const std::optional<T>& value) {
    // The value is written even when absent, as T(), so the reader can always take a flag and a
    // value and stay in step.
    out << value.has_value() << value.value_or(T());
}

template <typename T> void readOptional(QDataStream& in, std::optional<T>& value) {
    bool present = false;
    T content{};
    in >> present >> content;
    value = present ? std::optional<T>(content) : std::nullopt;
}

} // namespace

bool write(const QString& path, const VideoInfo& info) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << info.filePath << info.duration << info.size << info.isValid << info.errorText
        << info.rawInfo;
    writeOptional(out, info.videoWidth);
    writeOptional(out, info.videoHeight);
    writeOptional(out, info.exactSeconds);
    writeOptional(out, info.bytes);
    writeOptional(out, info.videoCodec);
    writeOptional(out, info.audioCodec);
    // Flushing here lets a failed write of buffered data show in the result instead of going
    // unnoticed when file closes.
    return out.status() == QDataStream::Ok && file.flush();
}

VideoInfoPtr read(const QString& path, QString* error) {
    // Named on a command line: only a regular file of sane size is read.
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, RegularFile::kLibraryLimit, error);
    if (!bytes)
        return nullptr;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    in >> magic;
    if (magic != kMagic)
        return nullptr;
    auto info = std::make_shared<VideoInfo>();
    in >> info->filePath >> info->duration >> info->size >> info->isValid >> info->errorText >>
        info->rawInfo;
    readOptional(in, info->videoWidth);
    readOptional(in, info->videoHeight);
    readOptional(in, info->exactSeconds);
    readOptional(in, info->bytes);
    readOptional(in, info->videoCodec);
    readOptional(in, info->audioCodec);
    // The stream keeps its first error, so one check covers all the reads above. Bytes left over
    // also reject the record.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return nullptr;
    return info;
}

} // namespace VideoInfoFile
