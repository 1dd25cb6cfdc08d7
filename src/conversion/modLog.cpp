#include "conversion/modLog.h"

#include "base/NumberedError.h"
#include "base/modUtil.h"

#include <QFile>
#include <QLocale>

namespace modLog {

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

void writeLog(const QString& outputFolderText, const QByteArray& bytes) {
    QFile file(logPath(outputFolderText));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw NumberedError(errorNumber::kFileAccess,
                            QStringLiteral("Path/File access error: ") + file.errorString());
    const QByteArray record =
        '(' + timeStamp(QDateTime::currentDateTime()).toUtf8() + ") " + bytes + "\r\n";
    const bool written = file.write(record) == record.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw NumberedError(errorNumber::kFileAccess,
                            QStringLiteral("Path/File access error: ") + file.errorString());
}

void writeLog(const QString& outputFolderText, const QString& text) {
    writeLog(outputFolderText, text.toUtf8());
}

void clearLog(const QString& outputFolderText) {
    modUtil::deleteFile(logPath(outputFolderText));
}

} // namespace modLog
