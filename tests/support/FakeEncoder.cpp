#include "support/FakeEncoder.h"

#include "probe/ProbeService.h"

#include <QDir>
#include <QFile>

namespace fakeEncoder {

QString path() {
    return QStringLiteral(QUORVANE_FAKE_ENCODER);
}

QString installAsEncoder(const QString& folder) {
    QDir().mkpath(folder);
    const QString programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    QFile::link(path(), programFolder + QStringLiteral("encode"));
    QFile::link(path(), programFolder + QStringLiteral("probe"));
    return programFolder + QStringLiteral("encode");
}

void setProbeScript(const QStringList& tokens) {
    // Joined by newlines, so a token may contain spaces but no newline of its own.
    qputenv("QUORVANE_FAKE_PROBE", tokens.join(u'\n').toUtf8());
}

void setProbeScript(ProbeService& service, const QStringList& tokens) {
    setProbeScript(tokens);
    // Workers read their script when they start.
    service.endIdleWorkers();
}

void setConvertScript(const QStringList& tokens) {
    qputenv("QUORVANE_FAKE_CONVERT", tokens.join(u'\n').toUtf8());
}

void clearScripts() {
    qunsetenv("QUORVANE_FAKE_PROBE");
    qunsetenv("QUORVANE_FAKE_CONVERT");
}

void clearScripts(ProbeService& service) {
    clearScripts();
    // Ended after the variables are cleared, so that their successors start without a script.
    service.endIdleWorkers();
}

} // namespace fakeEncoder
