/*
 * Passes the file list's model through unchanged except for the icon of the file column, which it
 * derives from the outcome the source model gives under OutcomeRole. Nothing is stored, so each
 * request reflects the outcome of that moment.
 */
#include "mainwindow/gui/FileListIcons.h"

#include "engine/BatchResult.h"
#include "mainwindow/FileListModel.h"

#include <QIcon>
#include <QStyle>
#include <QWidget>

FileListIcons::FileListIcons(QWidget* list) : QIdentityProxyModel(list), m_list(list) {}

QVariant FileListIcons::data(const QModelIndex& index, int role) const {
    if (role != Qt::DecorationRole || index.column() != FileListModel::FileColumn)
        return QIdentityProxyModel::data(index, role);
    const QVariant kind = QIdentityProxyModel::data(index, FileListModel::OutcomeRole);
    // No outcome means no icon. The QPointer turns null once the list widget is destroyed, and
    // then there is no style to ask.
    if (!kind.isValid() || !m_list)
        return {};
    // Done keeps this initial icon.
    QStyle::StandardPixmap icon = QStyle::SP_DialogApplyButton;
    switch (static_cast<FileOutcome::Kind>(kind.toInt())) {
    case FileOutcome::Kind::Done:
        break;
    case FileOutcome::Kind::Failed:
        icon = QStyle::SP_MessageBoxCritical;
        break;
    case FileOutcome::Kind::Aborted:
    case FileOutcome::Kind::Skipped:
        icon = QStyle::SP_BrowserStop;
        break;
    }
    return m_list->style()->standardIcon(icon, nullptr, m_list);
}
