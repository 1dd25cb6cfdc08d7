#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

// A list view's rows as the user sees them: its model's texts, tooltips and icons by row.
namespace ListView {

inline int rows(const QTreeView* list) {
    return list->model()->rowCount();
}

inline QVariant data(const QTreeView* list, int row, int column, int role = Qt::DisplayRole) {
    return list->model()->index(row, column).data(role);
}

inline QString text(const QTreeView* list, int row, int column = 0) {
    return data(list, row, column).toString();
}

inline QString toolTip(const QTreeView* list, int row) {
    return data(list, row, 0, Qt::ToolTipRole).toString();
}

inline QIcon icon(const QTreeView* list, int row) {
    return data(list, row, 0, Qt::DecorationRole).value<QIcon>();
}

inline bool isSelected(const QTreeView* list, int row) {
    return list->selectionModel()->isRowSelected(row, QModelIndex());
}

} // namespace ListView
