#include "platform/gui/QtDesktop.h"

#include "platform/LogindPower.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget* owner() {
    return QApplication::activeWindow();
}

QString captionOr(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

QStringList QtDesktop::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        // QFileDialog reads the patterns from the last parentheses of each entry.
        result.append(parts.at(i) + QStringLiteral(" (") + patterns + u')');
    }
    return result;
}

void QtDesktop::showMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, captionOr(title), text, QMessageBox::Ok, owner());
    box.exec();
}

bool QtDesktop::askYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, captionOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    owner());
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDesktop::askText(const QString& prompt, const QString& title,
                                          const QString& initialText) {
    bool accepted = false;
    QString text = QInputDialog::getText(owner(), captionOr(title), prompt, QLineEdit::Normal,
                                         initialText, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

QStringList QtDesktop::chooseOpenFiles(const QString& title, const QString& filter,
                                       const QString& initialFolder, int filterIndex) {
    const QStringList filters = nameFilters(filter);
    QFileDialog dialog(owner(), title, initialFolder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtDesktop::chooseFolder(const QString& prompt, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner(), prompt, startFolder);
}

QString QtDesktop::chooseSaveFile(const QString& title, const QString& filter,
                                  const QString& initialFolder, const QString& initialName,
                                  int filterIndex) {
    const QStringList filters = nameFilters(filter);
    QFileDialog dialog(owner(), title, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

qint32 QtDesktop::chooseColor(qint32 defaultColor) {
    // The colour value is 0x00BBGGRR.
    const QColor initial(defaultColor & 0xFF, (defaultColor >> 8) & 0xFF,
                         (defaultColor >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, owner());
    if (!chosen.isValid())
        return -1;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtDesktop::runPowerAction(PowerAction action) {
    logindPowerAction(action);
}
