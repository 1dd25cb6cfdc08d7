#pragma once

#include "platform/FileDialogFilters.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

enum class PowerAction { PowerOff, Reboot, Suspend };

// Everything that talks to the user or the desktop outside our own windows: message boxes,
// file and folder dialogs, opening an address, power actions, desktop notifications. Windows
// install a Qt implementation; tests install a scripted one so no test blocks or touches the
// machine.
class DesktopSeam {
  public:
    virtual ~DesktopSeam() = default;

    // A message box with an OK button. An empty title means the application title.
    virtual void showMessage(const QString& text, const QString& title = {}) = 0;
    // The same message without waiting for it: closed runs once it is closed, unless context is
    // gone by then. Seams that answer at once (tests, the terminal) close it before returning.
    // What an engine or a queue has to tell goes this way: a box that waited would run a modal
    // loop inside their call-backs.
    virtual void showMessageLater(const QString& text, const QString& title, QObject* context,
                                  std::function<void()> closed);
    // A Yes/No question without an icon; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    // The same question without waiting for it: answered gets true for Yes, unless context is
    // gone by then. Seams that answer at once (tests, the terminal) answer before returning.
    virtual void askYesNoLater(const QString& text, const QString& title, QObject* context,
                               std::function<void(bool yes)> answered);

    // A one-line text input starting with initialText; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& prompt, const QString& title,
                                           const QString& initialText) = 0;

    // Open dialog for several existing files, listing the types of filters; filterIndex counts
    // from 1. Empty when cancelled.
    virtual QStringList chooseOpenFiles(const QString& title,
                                        const QList<FileDialogFilter>& filters,
                                        const QString& initialFolder, int filterIndex) = 0;
    // Folder dialog opening on startFolder (may be empty). Empty when cancelled.
    virtual QString chooseFolder(const QString& prompt, const QString& startFolder) = 0;

    // Hands a document, folder or address to the desktop; true when accepted.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shut down, restart or suspend. Failures are silent.
    virtual void runPowerAction(PowerAction action) = 0;

    // A desktop notification; a click on it runs onClick. Returns at once; where the desktop
    // shows no notifications, nothing happens.
    virtual void notify(const QString& summary, const QString& body,
                        std::function<void()> onClick) = 0;
};

// The seam in use; a console implementation until something else is installed.
DesktopSeam& desktop();
// Installs an implementation (not owned); nullptr goes back to the console one.
void setDesktop(DesktopSeam* seam);
