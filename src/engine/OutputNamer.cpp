/*
 * Carries out two ways of naming outputs. Both move the staged output with StagedOutput::moveTo
 * and return empty text on success, but differ when the name is refused: AutomaticNames works out
 * another and tries again, while ExactName gives up with a reason.
 */
#include "engine/OutputNamer.h"

#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "engine/Conversion.h"
#include "engine/ExactOutputName.h"
#include "engine/FailureReason.h"
#include "engine/StagedOutput.h"

#include <QCoreApplication>

AutomaticNames::AutomaticNames(QString outputFolder, Preset preset, bool overwrite,
                               BatchInputs inputs)
    : m_folder(std::move(outputFolder)), m_preset(std::move(preset)), m_overwrite(overwrite),
      m_inputs(std::move(inputs)) {}

QString AutomaticNames::nameFor(const VideoInfo& video, const QSet<QString>& given) const {
    return Conversion::getOutputPath(video.filePath, m_folder, m_preset, m_overwrite, m_inputs,
                                     given);
}

QString AutomaticNames::moveIntoPlace(const VideoInfo& video, StagedOutput& staged,
                                      QString& outputPath, const QSet<QString>& given) const {
    // Without overwriting, a name taken while the file was converting moves it on to the next
    // free name; with it, only a folder there does.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString error;
        const RenameResult result = staged.moveTo(outputPath, m_overwrite, &error);
        if (result == RenameResult::Done)
            return {};
        // A taken name always leads to another try. A failed move does so only when a folder holds
        // the name; other errors would probably meet the next name as well, so they end the loop.
        if (result == RenameResult::Failed && !isRealFolder(outputPath))
            return FailureReason::cannotName(error);
        // The name is built afresh from the input's, not from the refused one. It goes into the
        // caller's variable, which after success holds the name really used.
        outputPath = nameFor(video, given);
    }
    return FailureReason::cannotName(
        QCoreApplication::translate("Conversion", "every name is taken"));
}

ExactName::ExactName(QString output, QString outputFolder, bool overwrite, BatchInputs inputs)
    : m_output(std::move(output)), m_folder(std::move(outputFolder)), m_overwrite(overwrite),
      m_inputs(std::move(inputs)) {}

QString ExactName::problemBefore(const VideoInfo& video) const {
    // Checked first, so an input that could not be read doesn't get an output folder created for
    // it.
    if (!video.isValid)
        return loadFailure(video.filePath, video.errorText);
    if (const QString created = FileHelpers::createFolder(m_folder); !created.isEmpty())
        return FailureReason::cannotWriteFolder(created);
    return ExactOutputName::problem(m_output, m_overwrite, m_inputs);
}

QString ExactName::moveIntoPlace(const VideoInfo&, StagedOutput& staged, QString& outputPath,
                                 const QSet<QString>&) const {
    QString error;
    switch (staged.moveTo(outputPath, m_overwrite, &error)) {
    case RenameResult::Done:
        return {};
    case RenameResult::Taken:
        return ExactOutputName::taken(outputPath);
    case RenameResult::Failed:
        break;
    }
    // The folder is looked for only after the move has failed, to give a clearer reason than the
    // system's error.
    return isRealFolder(outputPath) ? ExactOutputName::isFolder(outputPath)
                                    : FailureReason::cannotName(error);
}
