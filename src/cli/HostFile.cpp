/*
 * Reads the host file in one go and turns each line that is neither blank nor a note into a
 * HostLogin, whose name for people is worked out from the login left once the prefixes are cut
 * off.
 */
#include "cli/HostFile.h"

#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString hostName(const QString& login) {
    const QStringList words = login.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return login;
    // "user@host": the host is what differs between lines.
    const QString last = words.constLast();
    // "ssh -p 2222 user@alpha" gives "user@alpha", since the options come before the host.
    return last == QStringLiteral(":")
               ? QCoreApplication::translate("quorvane-cli", "this computer (:)")
               : last;
}

Result<QList<HostLogin>> readHostFile(const QString& path) {
    const Result<QByteArray> bytes = RegularFile::read(path, RegularFile::kSmallFileLimit);
    if (!bytes)
        return Failure{bytes.reason()};
    // "@group+group/" and "ncpus/" in front, in that order, as GNU Parallel reads them.
    static const QRegularExpression prefixes(QStringLiteral(R"(\A(@[^/]*/)?([0-9]+/)?)"));
    QList<HostLogin> hosts;
    for (const QByteArray& raw : bytes->split('\n')) {
        const QString whole = QString::fromUtf8(raw).trimmed();
        if (whole.isEmpty() || whole.startsWith(u'#'))
            continue;
        // Both prefixes are optional: "@fast/8/user@alpha" and "8/user@alpha" both become
        // "user@alpha", and "8/:" becomes ":". The removal works on a copy, as whole is still
        // needed with its prefixes.
        const QString line = QString(whole).remove(prefixes);
        hosts.append({line, hostName(line), whole});
    }
    if (hosts.isEmpty())
        return Failure{QCoreApplication::translate("quorvane-cli", "it names no host")};
    return hosts;
}
