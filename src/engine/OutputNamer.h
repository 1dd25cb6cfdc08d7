#pragma once

#include "engine/BatchInputs.h"
#include "presets/Preset.h"
#include "probe/VideoInfo.h"

#include <QSet>
#include <QString>

#include <memory>

class StagedOutput;

// How a batch names its outputs. given: the names other files of the batch hold (outputs put in
// place, files converting at the same time); no file takes one of them.
class OutputNamer {
  public:
    virtual ~OutputNamer() = default;

    // Whether the next file may be named (and its encoder started) before its turn.
    virtual bool namesAhead() const = 0;
    // Why the file cannot be converted to its name, checked before it converts; empty when it can.
    virtual QString problemBefore(const VideoInfo& video) const = 0;
    virtual QString nameFor(const VideoInfo& video, const QSet<QString>& given) const = 0;
    // Gives the checked output its name, which may move on to another; empty when done, else why
    // not.
    virtual QString moveIntoPlace(const VideoInfo& video, StagedOutput& staged, QString& outputPath,
                                  const QSet<QString>& given) const = 0;
};

// The usual names: the input's name with the preset's extension in the output folder, "(new)"
// added while the name is taken.
class AutomaticNames : public OutputNamer {
  public:
    AutomaticNames(QString outputFolder, Preset preset, bool overwrite, BatchInputs inputs);

    bool namesAhead() const override { return true; }
    QString problemBefore(const VideoInfo&) const override { return {}; }
    QString nameFor(const VideoInfo& video, const QSet<QString>& given) const override;
    QString moveIntoPlace(const VideoInfo& video, StagedOutput& staged, QString& outputPath,
                          const QSet<QString>& given) const override;

  private:
    QString m_folder;
    Preset m_preset;
    bool m_overwrite;
    BatchInputs m_inputs;
};

// Exactly one name (a line of a plan): never moved on to another, failed when it is taken (see
// ExactOutputName).
class ExactName : public OutputNamer {
  public:
    ExactName(QString output, QString outputFolder, bool overwrite, BatchInputs inputs);

    bool namesAhead() const override { return false; }
    QString problemBefore(const VideoInfo& video) const override;
    QString nameFor(const VideoInfo&, const QSet<QString>&) const override { return m_output; }
    QString moveIntoPlace(const VideoInfo& video, StagedOutput& staged, QString& outputPath,
                          const QSet<QString>& given) const override;

  private:
    QString m_output;
    QString m_folder;
    bool m_overwrite;
    BatchInputs m_inputs;
};
