#include "app/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>

#include <unistd.h>

namespace {

const QString kService = QString::fromLatin1(SingleInstance::kServiceName);
const QString kPath = QString::fromLatin1(SingleInstance::kObjectPath);

// A window busy probing answers late, but a start must not hang for long before it gives up and
// opens a window of its own.
constexpr int kHandOverTimeoutMs = 20000;

} // namespace

SingleInstance::SingleInstance(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {}

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    if (m_owner)
        m_bus.interface()->unregisterService(kService);
    if (m_registered)
        m_bus.unregisterObject(kPath);
    m_owner = false;
    m_registered = false;
}

bool SingleInstance::claim() {
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // The object first: a start that sees the name may call at once.
    if (!m_registered)
        m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
    if (!m_registered)
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(kService, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    m_owner = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return m_owner;
}

bool SingleInstance::handOver(const QStringList& paths) {
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QString::fromLatin1(kServiceName), QStringLiteral("OpenFiles"));
    call << acceptedPaths(paths);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kHandOverTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList SingleInstance::acceptedPaths(const QStringList& paths) {
    QStringList accepted;
    for (const QString& path : paths) {
        if (QDir::isAbsolutePath(path) && !path.contains(QChar(0)))
            accepted.append(QDir::cleanPath(path));
    }
    return accepted;
}

void SingleInstance::OpenFiles(const QStringList& paths) {
    if (calledFromDBus()) {
        // The session bus is the user's own, yet a bus may let others in: files of another
        // user are never opened on their word.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
        if (!uid.isValid() || uid.value() != ::getuid()) {
            sendErrorReply(
                QDBusError::AccessDenied,
                QStringLiteral("Only the user who runs the window may open files in it."));
            return;
        }
    }
    Q_EMIT filesReceived(acceptedPaths(paths));
}
