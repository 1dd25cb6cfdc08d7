/*
 * Carries out the program's desktop requests with Qt dialogs, URL opening, logind power actions
 * and notifications. The plain message, question and chooser methods block in a nested event loop
 * until the user answers. The Later variants return at once and report through a callback when
 * their box finishes. Dialogs are owned by the window active at the time of the call.
 */
#include "platform/gui/QtDesktop.h"

#include "platform/DesktopNotifier.h"
#include "platform/FileDialogFilters.h"
#include "platform/LogindPower.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* owner() {
    return QApplication::activeWindow();
}

QString captionOr(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The type list on dialog, starting on entry filterIndex (counted from 1). Each entry shows
// its own text alone: the texts of the list already name their patterns.
void setTypeList(QFileDialog& dialog, const QList<FileDialogFilter>& types, int filterIndex) {
    const QStringList filters = qtNameFilters(types);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // Index 2 selects filters.at(1). An index outside the list leaves the dialog's own initial
    // choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
}

} // namespace

QtDesktop::QtDesktop() = default;
// Defined here because destroying the unique_ptr needs the complete DesktopNotifier, which the
// header only declares.
QtDesktop::~QtDesktop() = default;

void QtDesktop::showMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, captionOr(title), text, QMessageBox::Ok, owner());
    box.exec();
}

void QtDesktop::showMessageLater(const QString& text, const QString& title, QObject* context,
                                 std::function<void()> closed) {
    // On the heap because the box outlives this call; WA_DeleteOnClose frees it once it is closed.
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, captionOr(title), text, QMessageBox::Ok, owner());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show does not block, so the modality is what keeps the user from the program's other windows
    // meanwhile.
    box->setWindowModality(Qt::ApplicationModal);
    // The connection ends with its context object, so closed is not called after context has been
    // destroyed. Without a context the box itself takes that part.
    if (closed)
        QObject::connect(box, &QMessageBox::finished, context ? context : box,
                         [closed = std::move(closed)](int) { closed(); });
    box->show();
}

bool QtDesktop::askYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, captionOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    owner());
    // Anything but Yes counts as no, including closing the box with Escape.
    return box.exec() == QMessageBox::Yes;
}

void QtDesktop::askYesNoLater(const QString& text, const QString& title, QObject* context,
                              std::function<void(bool yes)> answered) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, captionOr(title), text,
                                QMessageBox::Yes | QMessageBox::No, owner());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // The answer arrives only while context is alive; if it is destroyed first, the box stays
    // usable but answered is not called.
    QObject::connect(
        box, &QMessageBox::finished, context,
        [answered = std::move(answered)](int result) { answered(result == QMessageBox::Yes); });
    box->show();
}

std::optional<QString> QtDesktop::askText(const QString& prompt, const QString& title,
                                          const QString& initialText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(captionOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    // A short prompt makes a narrow window whose title bar would cut its title: room for the
    // title beside the window's icon and buttons, about a title bar's height each.
    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    // With a title 200 pixels wide and a title bar 24 high, the least width is 200 + 5 * 24 = 320.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) +
                           5 * titleBar);
    // Cancelling gives nullopt, which callers can tell from an accepted but empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList QtDesktop::chooseOpenFiles(const QString& title, const QList<FileDialogFilter>& filters,
                                       const QString& initialFolder, int filterIndex) {
    QFileDialog dialog(owner(), title, initialFolder);
    // This mode lets the user pick several files, and only ones that exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    setTypeList(dialog, filters, filterIndex);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtDesktop::chooseFolder(const QString& prompt, const QString& startFolder) {
    // Qt returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(owner(), prompt, startFolder);
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtDesktop::runPowerAction(PowerAction action) {
    logindPowerAction(action);
}

void QtDesktop::notify(const QString& summary, const QString& body, std::function<void()> onClick) {
    // Made on the first notification and kept for later ones, so a run that never notifies creates
    // no notifier.
    if (!m_notifier)
        m_notifier = std::make_unique<DesktopNotifier>();
    // The desktop entry names the program's icon too, by the desktop's convention.
    const QString entry = QGuiApplication::desktopFileName();
    // The callback is moved on to the notifier, which has it from here on.
    m_notifier->notify({QCoreApplication::applicationName(), entry, entry, summary, body},
                       std::move(onClick));
}
