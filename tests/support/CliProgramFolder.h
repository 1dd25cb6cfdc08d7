#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program folder of the tests' own for quorvane-cli: a copy of the built executable, an
// encoder (the real adapter or the stand-in), a product information file naming the
// destinations "Test Player" (preset "Small", MPEG-4 in MP4) and "Test Audio" (preset "Voice"),
// and their preset libraries.
class CliProgramFolder {
  public:
    enum class Encoder { Real, StandIn };
    CliProgramFolder(const QString& folder, Encoder encoder);

    struct Result {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs quorvane-cli with arguments to its end.
    Result run(const QStringList& arguments) const;

    QString cli() const { return m_folder + QStringLiteral("quorvane-cli"); }
    QString folder() const { return m_folder; }

  private:
    QString m_folder;
};
