#pragma once

#include "platform/DesktopSeam.h"

// The seam on real Qt dialogs and the desktop's URL handling.
class QtDesktop : public DesktopSeam {
  public:
    void showMessage(const QString& text, const QString& title = {}) override;
    bool askYesNo(const QString& text, const QString& title) override;
    std::optional<QString> askText(const QString& prompt, const QString& title,
                                   const QString& initialText) override;
    QStringList chooseOpenFiles(const QString& title, const QString& filter,
                                const QString& initialFolder, int filterIndex) override;
    QString chooseFolder(const QString& prompt, const QString& startFolder) override;
    QString chooseSaveFile(const QString& title, const QString& filter,
                           const QString& initialFolder, const QString& initialName,
                           int filterIndex) override;
    qint32 chooseColor(qint32 defaultColor) override;
    bool openUrl(const QUrl& url) override;
    void runPowerAction(PowerAction action) override;

    // "Text|patterns|Text|patterns" as QFileDialog name filters.
    static QStringList nameFilters(const QString& filter);
};
