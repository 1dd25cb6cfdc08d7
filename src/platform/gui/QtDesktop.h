/*
 * Declares the desktop seam's implementation for a running GUI. Its only state is the notifier,
 * created on demand; dialogs are built anew for each call and leave nothing behind in the object.
 */
#pragma once

#include "platform/DesktopSeam.h"

#include <memory>

// A declaration is enough for the pointer member and spares includers the notifier's header.
class DesktopNotifier;

// The seam on real Qt dialogs, the desktop's URL handling and its notification service.
class QtDesktop : public DesktopSeam {
  public:
    QtDesktop();
    // Must stay out of line: an inline destructor would have to delete a DesktopNotifier whose
    // type is incomplete here.
    ~QtDesktop() override;

    void showMessage(const QString& text, const QString& title = {}) override;
    // Returns while the box is still open; closed may be empty.
    void showMessageLater(const QString& text, const QString& title, QObject* context,
                          std::function<void()> closed) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void askYesNoLater(const QString& text, const QString& title, QObject* context,
                       std::function<void(bool yes)> answered) override;
    // Empty optional when cancelled, so an empty text remains a valid answer.
    std::optional<QString> askText(const QString& prompt, const QString& title,
                                   const QString& initialText) override;
    QStringList chooseOpenFiles(const QString& title, const QList<FileDialogFilter>& filters,
                                const QString& initialFolder, int filterIndex) override;
    QString chooseFolder(const QString& prompt, const QString& startFolder) override;
    bool openUrl(const QUrl& url) override;
    void runPowerAction(PowerAction action) override;
    void notify(const QString& summary, const QString& body,
                std::function<void()> onClick) override;

  private:
    std::unique_ptr<DesktopNotifier> m_notifier; // on the session bus, from the first use
};
