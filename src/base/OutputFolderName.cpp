#include "base/OutputFolderName.h"

#include "base/FileIdentity.h"
#include "base/VisibleText.h"
#include "base/modStrings.h"

#include <QCoreApplication>

namespace outputFolderName {

QString problem(const QString& folder) {
    if (modStrings::trimBlanks(folder) != folder)
        return QCoreApplication::translate(
                   "outputFolderName",
                   "The output folder \"%1\" begins or ends with a blank, which would be dropped. "
                   "Please choose a folder whose name has none.")
            .arg(visibleText::shown(folder));
    // A real folder whose name holds the character itself is found as it is.
    if (folder.contains(QChar::ReplacementCharacter) && !anythingAt(folder))
        return QCoreApplication::translate(
                   "outputFolderName",
                   "The output folder \"%1\" can't be named exactly: its name is not valid UTF-8. "
                   "Please rename it or choose another folder.")
            .arg(visibleText::shown(folder));
    return {};
}

} // namespace outputFolderName
