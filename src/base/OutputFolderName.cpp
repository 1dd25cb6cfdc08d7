/*
 * Checks whether a folder name would reach the batch unchanged and gives a finished message when
 * it would not. The first check that fails decides, and both quote the name through
 * VisibleText::shown(), so a line break in it cannot split the message.
 */
#include "base/OutputFolderName.h"

#include "base/FileIdentity.h"
#include "base/VisibleText.h"
#include "base/StringHelpers.h"

#include <QCoreApplication>

namespace OutputFolderName {

QString problem(const QString& folder) {
    // Spaces alone count here: a name ending in a tab passes. So does an empty name, which
    // chooseBatch() refuses beforehand.
    if (StringHelpers::trimBlanks(folder) != folder)
        return QCoreApplication::translate(
                   "OutputFolderName",
                   "The output folder \"%1\" begins or ends with a blank, which would be dropped. "
                   "Please choose a folder whose name has none.")
            .arg(VisibleText::shown(folder));
    // A real folder whose name holds the character itself is found as it is.
    if (folder.contains(QChar::ReplacementCharacter) && !anythingAt(folder))
        return QCoreApplication::translate(
                   "OutputFolderName",
                   "The output folder \"%1\" can't be named exactly: its name is not valid UTF-8. "
                   "Please rename it or choose another folder.")
            .arg(VisibleText::shown(folder));
    return {};
}

} // namespace OutputFolderName
