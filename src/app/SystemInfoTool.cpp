/*
 * Looks through a fixed list of program names, takes the first one found on PATH and starts it as
 * a separate process that goes on when this program ends.
 */
#include "app/SystemInfoTool.h"

#include <QProcess>
#include <QStandardPaths>

namespace SystemInfoTool {

const QStringList& candidates() {
    static const QStringList names{
        QStringLiteral("hardinfo2"),   QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"), QStringLiteral("gnome-system-monitor"),
        QStringLiteral("ksysguard"),   QStringLiteral("xfce4-taskmanager")};
    return names;
}

QString find() {
    for (const QString& name : candidates()) {
        // List order decides: with kinfocenter and ksysguard both installed, kinfocenter is
        // returned.
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool start() {
    const QString program = find();
    return !program.isEmpty() && QProcess::startDetached(program, QStringList());
}

} // namespace SystemInfoTool
