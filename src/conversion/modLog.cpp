#include "conversion/modLog.h"

#include "base/NumberedError.h"
#include "base/modUtil.h"

#include <QLocale>

namespace modLog {

namespace {

[[noreturn]] void raiseAccessError(const QFile& file) {
    throw NumberedError(errorNumber::kFileAccess,
                        QStringLiteral("Path/File access error: ") + file.errorString());
}

} // namespace

QString logPath(const QString& outputFolderText) {
    return outputFolderText + QStringLiteral("/log.txt");
}

QString timeStamp(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + u' ' + locale.toString(time, QLocale::LongFormat);
}

const QByteArray& LogFile::stampNow() {
    // The text changes once a second; making it anew for every record would cost more than
    // writing the record.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != m_stampSecond) {
        m_stamp = timeStamp(QDateTime::fromMSecsSinceEpoch(second * 1000)).toUtf8();
        m_stampSecond = second;
    }
    return m_stamp;
}

void LogFile::write(const QString& outputFolderText, const QByteArray& bytes) {
    const QString path = logPath(outputFolderText);
    if (m_file.isOpen() && m_file.fileName() != path)
        m_file.close();
    if (!m_file.isOpen()) {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            raiseAccessError(m_file);
    }
    const QByteArray& stamp = stampNow();
    QByteArray record;
    record.reserve(stamp.size() + bytes.size() + 5);
    record += '(';
    record += stamp;
    record += ") ";
    record += bytes;
    record += "\r\n";
    if (m_file.write(record) != record.size()) {
        const NumberedError error(errorNumber::kFileAccess,
                                  QStringLiteral("Path/File access error: ") +
                                      m_file.errorString());
        m_file.close();
        throw error;
    }
}

void LogFile::write(const QString& outputFolderText, const QString& text) {
    write(outputFolderText, text.toUtf8());
}

void writeLog(const QString& outputFolderText, const QByteArray& bytes) {
    LogFile log;
    log.write(outputFolderText, bytes);
}

void writeLog(const QString& outputFolderText, const QString& text) {
    writeLog(outputFolderText, text.toUtf8());
}

void clearLog(const QString& outputFolderText) {
    modUtil::deleteFile(logPath(outputFolderText));
}

} // namespace modLog
