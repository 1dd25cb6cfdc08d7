#include "conversion/StagedOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kTokenLength = 8;
constexpr qsizetype kNameMax = 255; // bytes of one file name

// ".<output name>~<process id>-<token>.<extension>"
const QRegularExpression& stagedPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\..*~(\d{1,10})-[A-Za-z0-9]{%1}(\.[^./~]*)?$)").arg(kTokenLength));
    return pattern;
}

QString randomToken() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < kTokenLength; ++i)
        token += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
    return token;
}

bool processEnded(qint64 pid) {
    // EPERM: it runs under another user, so it is alive.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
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
            return;
        }
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            m_error = file.errorString();
            return;
        }
    }
    m_error = QCoreApplication::translate("StagedOutput", "no free temporary name");
}

StagedOutput::~StagedOutput() {
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

RenameResult StagedOutput::moveTo(const QString& outputPath, bool replace, QString* error) {
    const RenameResult result = renameFile(m_path, outputPath, replace, error);
    if (result == RenameResult::Done)
        m_path.clear();
    return result;
}

void StagedOutput::removeStale(const QString& folder) {
    if (folder.isEmpty())
        return; // never the working folder by accident
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = stagedPattern().match(name);
        if (!match.hasMatch() || !processEnded(match.captured(1).toLongLong()))
            continue;
        const QFileInfo info(dir.filePath(name));
        // Only a plain file of this user's: never a link, never someone else's.
        if (info.isFile() && !info.isSymLink() && info.ownerId() == ::geteuid())
            QFile::remove(info.filePath());
    }
}
