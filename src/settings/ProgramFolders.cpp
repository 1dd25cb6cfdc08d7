#include "settings/ProgramFolders.h"

#include <QDir>

namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString installedDataFolder() {
    return QStringLiteral(QUORVANE_INSTALLED_DATA);
}

QString installedEncoder() {
    return QStringLiteral(QUORVANE_INSTALLED_LIBEXEC "/encode");
}

QString findProductInfoFile(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.indexOf(QStringLiteral(".cbin"), 1) >= 0)
            return withSlash(folder) + name;
    return {};
}

ProgramFolders findProgramFolders(const QString& executableFolder) {
    const QString folder = withSlash(executableFolder);
    // The encoder goes with the data: an installed copy must never run some other program that
    // happens to be called "encode" in the executables' folder (/usr/bin).
    if (!findProductInfoFile(folder).isEmpty())
        return {folder, folder + QStringLiteral("encode"), {}, {}};
    return {withSlash(QDir::cleanPath(folder + installedDataFolder())),
            QDir::cleanPath(folder + installedEncoder()),
            {},
            {}};
}
