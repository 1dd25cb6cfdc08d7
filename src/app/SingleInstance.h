#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

// One window per user session: the first window owns a well-known name on the session bus and
// takes the files that later starts of the program are given, instead of each opening a window.
// Without a session bus every start is a window of its own.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Quorvane")

  public:
    // The desktop entry's id, so that the name and the entry match.
    static constexpr char kServiceName[] = "org.quorvane.Quorvane";
    static constexpr char kObjectPath[] = "/org/quorvane/Quorvane";

    explicit SingleInstance(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Serves the object and takes the name: false when there is no bus or the name is owned
    // (by another window).
    bool claim();
    // Hands paths (absolute) to the window that owns the name, which raises itself: false when
    // none took them.
    bool handOver(const QStringList& paths);
    // Gives the name back (the window is closing): a later start opens a window of its own.
    void release();

    // Only absolute paths are kept, cleaned of "." and ".." steps; a relative path means
    // nothing in another process's folder.
    static QStringList acceptedPaths(const QStringList& paths);

  public Q_SLOTS:
    // Called over the bus by a later start. Only the same user may call it.
    Q_SCRIPTABLE void OpenFiles(const QStringList& paths);

  Q_SIGNALS:
    // Files another start was given (possibly none: the window is only to come forward).
    void filesReceived(const QStringList& paths);

  private:
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_owner = false;
};
