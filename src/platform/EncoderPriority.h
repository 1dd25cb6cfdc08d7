#pragma once

#include "platform/ProcessPriority.h"
#include "platform/SystemdScope.h"

#include <QString>

#include <sys/types.h>

// What became of a wanted level.
struct PriorityOutcome {
    PriorityLevel wanted = PriorityLevel::Normal;
    PriorityLevel inForce = PriorityLevel::Normal;
    QString failure; // empty when wanted is in force, otherwise why it is not

    bool applied() const { return failure.isEmpty(); }
};

// Keeps one running encoder (its process group) at the level the user wants. Where a systemd
// user manager answers on the session bus, the encoder moves into a transient scope of its own
// whose CPU weight follows the level, which a user may raise and lower at will. Otherwise the
// nice value of each of its threads follows the level; a user without privileges may only
// lower the priority that way, and a refused level leaves the one in force.
class EncoderPriority {
  public:
    // groupId: the encoder just started, still at the program's own priority.
    explicit EncoderPriority(pid_t groupId);

    PriorityOutcome set(PriorityLevel level);
    PriorityLevel inForce() const { return m_inForce; }

  private:
    QString applyNice(PriorityLevel level);

    pid_t m_group;
    PriorityLevel m_inForce;
    SystemdScope m_scope;
    bool m_scopeTried = false;
};
