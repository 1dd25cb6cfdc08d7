#include "engine/StagedOutput.h"

#include "base/TestStopPoint.h"
#include "platform/OwnFileRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

constexpr int kTokenLength = 8;
constexpr qsizetype kNameMax = 255; // bytes of one file name

QString randomToken() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < kTokenLength; ++i)
        token += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
    return token;
}

} // namespace

QString StagedOutput::nameFor(const QString& outputName, qint64 pid, const QString& token) {
    const qsizetype dot = outputName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : outputName.mid(dot);
    const QString tail = u'~' + QString::number(pid) + u'-' + token + extension;
    // A long output name is shortened here so the staged name still fits.
    QString stem = outputName;
    while (!stem.isEmpty() && 1 + stem.toUtf8().size() + tail.toUtf8().size() > kNameMax)
        stem.chop(1);
    return u'.' + stem + tail;
}

StagedOutput::StagedOutput(const QString& outputPath) {
    const QFileInfo output(outputPath);
    const QString folder = output.path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate =
            folder + u'/' +
            nameFor(output.fileName(), QCoreApplication::applicationPid(), randomToken());
        QFile file(candidate);
        // NewOnly: created here and now, never an existing file or a link's target.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_path = candidate;
            m_identity = identityOfOpenFile(file.handle());
            m_record = std::make_unique<OwnFileRecord>(candidate, file.handle());
            return;
        }
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            m_error = file.errorString();
            return;
        }
    }
    m_error = QCoreApplication::translate("StagedOutput", "no free temporary name");
}

bool StagedOutput::stillOurs() const {
    struct stat info {};
    return m_identity && ::lstat(QFile::encodeName(m_path).constData(), &info) == 0 &&
           S_ISREG(info.st_mode) && FileIdentity{info.st_dev, info.st_ino} == *m_identity;
}

StagedOutput::~StagedOutput() {
    // Whatever was put under its name meanwhile is not ours to remove.
    if (!m_path.isEmpty() && stillOurs())
        QFile::remove(m_path);
    m_record.reset(); // only once the file is gone
}

RenameResult StagedOutput::moveTo(const QString& outputPath, bool replace, QString* error) {
    if (!stillOurs()) {
        if (error)
            *error = QCoreApplication::translate("StagedOutput",
                                                 "the converted file was replaced meanwhile");
        return RenameResult::Failed;
    }
    const RenameResult result = renameFile(m_path, outputPath, replace, error);
    if (result == RenameResult::Done) {
        testStopPoint(QStringLiteral("renamed"));
        m_path.clear();
        m_record.reset();
    }
    return result;
}
