/*
 * Recognises a batch's input files by cleaned absolute path or, when the spelling differs, by the
 * identity of the file behind the name.
 */
#include "engine/BatchInputs.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString normalised(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

BatchInputs::BatchInputs(const QStringList& paths) {
    for (const QString& path : paths) {
        m_paths.insert(normalised(path));
        // A path whose identity cannot be read still counts by its name.
        if (const std::optional<FileIdentity> identity = identityOf(path))
            m_identities.append(*identity);
    }
}

bool BatchInputs::contains(const QString& path) const {
    if (path.isEmpty())
        return false;
    // The name is tried first, so a match needs no identity lookup.
    if (m_paths.contains(normalised(path)))
        return true;
    const std::optional<FileIdentity> identity = identityOf(path);
    return identity && contains(*identity);
}

bool BatchInputs::contains(const FileIdentity& identity) const {
    return m_identities.contains(identity);
}
