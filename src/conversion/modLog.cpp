#include "conversion/modLog.h"

#include "base/NumberedError.h"
#include "base/modUtil.h"

#include <QLocale>
#include <QTimer>

#include <utility>

namespace modLog {

namespace {

constexpr qsizetype kGatherLimit = 64 * 1024;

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

LogFile::~LogFile() {
    try {
        flush();
    } catch (const NumberedError&) {
        // Nobody is left to tell; the records are lost as a failed write loses them.
    }
}

void LogFile::append(const QString& outputFolderText, const QByteArray& bytes) {
    if (m_file.isOpen() && outputFolderText != m_folderText) {
        flush();
        m_file.close();
    }
    if (!m_file.isOpen()) {
        m_folderText = outputFolderText;
        m_file.setFileName(logPath(outputFolderText));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            raiseAccessError(m_file);
    }
    const QByteArray& stamp = stampNow();
    m_pending.reserve(m_pending.size() + stamp.size() + bytes.size() + 5);
    m_pending += '(';
    m_pending += stamp;
    m_pending += ") ";
    m_pending += bytes;
    m_pending += "\r\n";
}

void LogFile::flush() {
    if (m_pending.isEmpty())
        return;
    const QByteArray records = std::exchange(m_pending, QByteArray());
    if (!m_file.isOpen() || m_file.write(records) != records.size()) {
        const NumberedError error(errorNumber::kFileAccess,
                                  QStringLiteral("Path/File access error: ") +
                                      m_file.errorString());
        m_file.close();
        throw error;
    }
}

void LogFile::write(const QString& outputFolderText, const QByteArray& bytes) {
    append(outputFolderText, bytes);
    flush();
}

void LogFile::write(const QString& outputFolderText, const QString& text) {
    write(outputFolderText, text.toUtf8());
}

void LogFile::writeSoon(const QString& outputFolderText, const QByteArray& bytes) {
    append(outputFolderText, bytes);
    if (m_pending.size() >= kGatherLimit) {
        try {
            flush();
        } catch (const NumberedError&) {
        }
        return;
    }
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QTimer::singleShot(0, &m_queue, [this] {
        m_flushQueued = false;
        try {
            flush();
        } catch (const NumberedError&) {
        }
    });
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
