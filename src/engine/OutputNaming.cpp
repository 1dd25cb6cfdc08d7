#include "base/FileIdentity.h"
#include "base/StringHelpers.h"
#include "engine/BatchInputs.h"
#include "engine/Conversion.h"

namespace Conversion {

namespace {

// The file name without folder and without its last extension.
QString baseNameOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const Preset& preset, bool overwrite, const BatchInputs& inputs,
                      const QSet<QString>& given) {
    QString folder = StringHelpers::trimBlanks(outputFolderText);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString name = baseNameOf(inputPath);
    auto candidate = [&] { return folder + name + u'.' + preset.extension; };
    const BatchInputs thisInput(QStringList{inputPath});
    // A name is taken by anything there, a dangling link included. Overwriting replaces a file
    // or a link, never a folder, never an input of the batch and never another file's output.
    auto taken = [&](const QString& path) {
        if (given.contains(path))
            return true;
        if (!anythingAt(path))
            return false;
        if (!overwrite)
            return true;
        return isRealFolder(path) || inputs.contains(path) || thisInput.contains(path);
    };
    while (taken(candidate()))
        name += QStringLiteral("(new)");
    return candidate();
}

} // namespace Conversion
