#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TranscriptFile::TranscriptFile(const QString& folder, const QString& kind) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // A temporary folder removed while the program runs is made again.
    if (!QFileInfo(base).exists())
        QDir().mkpath(base);
    m_file.setFileTemplate(base + kind + u'-' +
                           QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral("-XXXXXX.txt"));
    // Made exclusively: an existing file or link of that name is never taken over.
    m_created = m_file.open();
    if (m_created)
        m_record = std::make_unique<OwnFileRecord>(m_file.fileName(), m_file.handle());
    m_file.close();
}
