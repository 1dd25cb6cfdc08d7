#include "base/AppState.h"
#include "base/modStrings.h"
#include "conversion/modConvert.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace modConvert {

namespace {

// The file name without folder and without its last extension.
QString baseNameOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool isSameFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                       std::filesystem::path(b.toStdString()), error) &&
           !error;
}

} // namespace

QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const clsPreset& preset) {
    return getOutputPath(inputPath, outputFolderText, preset, appState().OverwriteExisting);
}

QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const clsPreset& preset, bool overwrite) {
    QString folder = modStrings::trimBlanks(outputFolderText);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString name = baseNameOf(inputPath);
    auto candidate = [&] { return folder + name + u'.' + preset.ext; };
    // A taken name is an existing file; the input itself is always taken, so no conversion
    // ever writes over its own source.
    auto taken = [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() || info.isDir())
            return false;
        return !overwrite || isSameFile(path, inputPath);
    };
    while (taken(candidate()))
        name += QStringLiteral("(new)");
    return candidate();
}

} // namespace modConvert
