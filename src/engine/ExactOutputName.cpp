/*
 * Decides whether an output may go to its one fixed name, and words each refusal; empty text means
 * it may.
 */
#include "engine/ExactOutputName.h"

#include "base/FileIdentity.h"

#include <QCoreApplication>

namespace ExactOutputName {

QString taken(const QString& output) {
    return QCoreApplication::translate(
               "PlannedConversion",
               "The output name \"%1\" is taken; a planned file never writes over anything "
               "unless its line says overwrite=\"True\".")
        .arg(output);
}

QString isFolder(const QString& output) {
    return QCoreApplication::translate("PlannedConversion", "The output name \"%1\" is a folder.")
        .arg(output);
}

QString problem(const QString& output, bool overwrite, const BatchInputs& inputs) {
    // Tested before overwrite is looked at, so that even an overwriting line can't replace an
    // input of the batch.
    if (inputs.contains(output))
        return QCoreApplication::translate("PlannedConversion",
                                           "The output name \"%1\" is the input's own.")
            .arg(output);
    if (!anythingAt(output))
        return {};
    // Without overwrite a folder is reported as taken too; isFolder is reached only with it.
    if (!overwrite)
        return taken(output);
    if (isRealFolder(output))
        return isFolder(output);
    return {};
}

} // namespace ExactOutputName
