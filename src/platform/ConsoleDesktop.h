#pragma once

#include "platform/DesktopSeam.h"

// The seam without a display: messages go to standard error, every question is answered No,
// dialogs are cancelled, power actions go to logind, notifications are not shown.
class ConsoleDesktop : public DesktopSeam {
  public:
    void showMessage(const QString& text, const QString& title = {}) override;
    bool askYesNo(const QString& text, const QString& title) override;
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QStringList chooseOpenFiles(const QString&, const QList<FileDialogFilter>&, const QString&,
                                int) override {
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    void runPowerAction(PowerAction action) override;
    void notify(const QString&, const QString&, std::function<void()>) override {}
};
