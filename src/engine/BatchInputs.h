#pragma once

#include "base/FileIdentity.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The files a batch reads. No output, log record or clean-up of the batch may land on one of
// them, under whatever name: the input's own path, a symbolic link to it, or a hard link.
class BatchInputs {
  public:
    BatchInputs() = default;
    explicit BatchInputs(const QStringList& paths);

    // Whether path names an input (the same path, or a name of the same file).
    bool contains(const QString& path) const;
    // Whether the file behind an open descriptor is an input.
    bool contains(const FileIdentity& identity) const;

  private:
    QSet<QString> m_paths;
    QList<FileIdentity> m_identities;
};
