#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// A transient scope of the systemd user manager on the session bus: a control group of its own
// for processes this user already runs, whose CPU weight the user may raise and lower.
class SystemdScope {
  public:
    // Starts the scope unitName holding pids at weight. Empty when done, otherwise why not
    // (no session bus, no user manager, a refusal).
    QString start(const QString& unitName, const QList<pid_t>& pids, quint64 weight,
                  const QString& description);
    // The started scope's new weight; empty when done, otherwise why not.
    QString setWeight(quint64 weight);
    bool isStarted() const { return !m_unit.isEmpty(); }

  private:
    QString m_unit;
};
