#pragma once

#include "platform/DesktopSeam.h"

#include <QString>

// Asks logind over the system bus to power off, reboot or suspend (interactive, so polkit may
// ask the user). Returns whether the request was accepted; callers ignore failures.
bool logindPowerAction(PowerAction action);

// Holds a logind "sleep:idle" inhibitor while it lives, so the machine stays awake during a
// batch. Without a system bus it holds nothing.
class KeepAwakeLock {
  public:
    KeepAwakeLock() = default;
    ~KeepAwakeLock() { release(); }
    KeepAwakeLock(const KeepAwakeLock&) = delete;
    KeepAwakeLock& operator=(const KeepAwakeLock&) = delete;

    void acquire(const QString& who, const QString& why);
    void release();

  private:
    int m_fd = -1;
};
