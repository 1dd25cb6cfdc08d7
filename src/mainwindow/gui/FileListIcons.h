#pragma once

#include <QIdentityProxyModel>
#include <QPointer>

class QWidget;

// The file list as the main window shows it: each converted file's row carries the icon of how
// its last conversion ended, drawn in the style of the list that shows it.
class FileListIcons : public QIdentityProxyModel {
    Q_OBJECT
  public:
    explicit FileListIcons(QWidget* list);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    QPointer<QWidget> m_list;
};
