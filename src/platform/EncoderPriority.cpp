#include "platform/EncoderPriority.h"

#include <QCoreApplication>

#include <cerrno>

EncoderPriority::EncoderPriority(pid_t groupId)
    : m_group(groupId), m_inForce(levelOfNice(niceOfThread(groupId))) {}

PriorityOutcome EncoderPriority::set(PriorityLevel level) {
    PriorityOutcome outcome{level, m_inForce, {}};
    if (m_scope.isStarted()) {
        outcome.failure = m_scope.setWeight(cpuWeightFor(level));
    } else if (level == m_inForce) {
        return outcome; // nothing to change: no scope, no bus
    } else {
        // The scope is tried once: when the user manager cannot give one, nice values serve.
        const bool inScope =
            !m_scopeTried && m_scope
                                 .start(QStringLiteral("app-quorvane-encode-%1.scope").arg(m_group),
                                        processGroupMembers(m_group), cpuWeightFor(level),
                                        QCoreApplication::translate("EncoderPriority", "%1 encoder")
                                            .arg(QCoreApplication::applicationName()))
                                 .isEmpty();
        m_scopeTried = true;
        if (!inScope)
            outcome.failure = applyNice(level);
    }
    if (outcome.applied())
        m_inForce = level;
    outcome.inForce = m_inForce;
    return outcome;
}

QString EncoderPriority::applyNice(PriorityLevel level) {
    // Twice, so a thread the encoder makes while the first pass runs is caught by the second.
    int refused = applyNiceToProcessGroup(m_group, niceFor(level));
    if (!refused)
        refused = applyNiceToProcessGroup(m_group, niceFor(level));
    if (!refused)
        return {};
    if (refused == EACCES || refused == EPERM)
        return QCoreApplication::translate("EncoderPriority", "this user may not raise a priority");
    return qt_error_string(refused);
}
