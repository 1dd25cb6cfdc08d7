/*
 * Holds the file list as a flat, read-only table and remembers beside it how conversions ended.
 * Appending inserts one row, while removals and moves pass through one shared helper that resets
 * the whole model and discards outcomes whose record has left. Outcomes are keyed by the record's
 * address, not its row, so they follow a file when it moves; the view reads them back through the
 * roles of the file column.
 */
#include "mainwindow/FileListModel.h"

#include "base/VisibleText.h"
#include "mainwindow/FileListRules.h"
#include "mainwindow/LastOutcome.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The return type is deduced, so this definition must stay ahead of its callers. The rule has to
// return a value, since the result is stored before the outcomes are pruned.
template <typename Rule> auto FileListModel::rebuilt(Rule rule) {
    beginResetModel();
    const auto result = rule(m_records);
    // Runs after the rule, so only records still listed keep their entry and no key outlives its
    // row.
    QHash<const VideoInfo*, FileOutcome> kept;
    for (const VideoInfoPtr& info : std::as_const(m_records))
        if (const auto found = m_outcomes.constFind(info.get()); found != m_outcomes.cend())
            kept.insert(info.get(), *found);
    m_outcomes = std::move(kept);
    endResetModel();
    return result;
}

void FileListModel::append(const VideoInfoPtr& info) {
    if (!info)
        return;
    // Taken before the append: with 3 records the new row is 3, which beginInsertRows must
    // announce before the list grows.
    const int row = static_cast<int>(m_records.size());
    beginInsertRows(QModelIndex(), row, row);
    m_records.append(info);
    endInsertRows();
}

int FileListModel::removeSelected(const QList<int>& selectedRows) {
    return rebuilt([&selectedRows](QList<VideoInfoPtr>& list) {
        return FileListRules::removeSelected(list, selectedRows);
    });
}

int FileListModel::moveUp(int currentRow) {
    return rebuilt([currentRow](QList<VideoInfoPtr>& list) {
        return FileListRules::moveUp(list, currentRow);
    });
}

int FileListModel::moveDown(int currentRow) {
    return rebuilt([currentRow](QList<VideoInfoPtr>& list) {
        return FileListRules::moveDown(list, currentRow);
    });
}

void FileListModel::removeAll() {
    rebuilt([](QList<VideoInfoPtr>& list) { return FileListRules::removeAll(list); });
}

void FileListModel::keepOutcomes(const BatchResult& result) {
    QSet<const VideoInfo*> listed;
    for (const VideoInfoPtr& info : std::as_const(m_records))
        listed.insert(info.get());
    // The list may differ from the batch's files, so outcomes of unlisted records are skipped; a
    // later outcome for the same record replaces the earlier one.
    for (const FileOutcome& outcome : result.files)
        if (listed.contains(outcome.video.get()))
            m_outcomes.insert(outcome.video.get(), outcome);
    // Outcomes show only in the file column. An empty list would make the last row -1, hence the
    // check.
    if (!m_records.isEmpty())
        Q_EMIT dataChanged(index(0, FileColumn), index(rowCount() - 1, FileColumn));
}

std::optional<FileOutcome> FileListModel::outcomeOf(int row) const {
    const VideoInfoPtr info = record(row);
    if (!info)
        return std::nullopt;
    const auto found = m_outcomes.constFind(info.get());
    if (found == m_outcomes.cend())
        return std::nullopt;
    return *found;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // A row past the end yields a null record, which ends in an empty value here.
    const VideoInfoPtr info = index.isValid() ? record(index.row()) : nullptr;
    if (!info)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case FileColumn:
            // A line break or a reversing mark in a name must not disguise it in the list.
            return VisibleText::shown(info->filePath);
        case DurationColumn:
            return info->durationText();
        case SizeColumn:
            return info->sizeText();
        default:
            return {};
        }
    }
    if (index.column() != FileColumn)
        return {};
    const std::optional<FileOutcome> outcome = outcomeOf(index.row());
    switch (role) {
    case Qt::ToolTipRole:
        return outcome ? VisibleText::shown(info->filePath) + u'\n' + LastOutcome::text(*outcome)
                       : VisibleText::shown(info->filePath);
    case Qt::AccessibleTextRole:
        return QFileInfo(info->filePath).fileName();
    case Qt::AccessibleDescriptionRole:
        return outcome ? QVariant(LastOutcome::text(*outcome)) : QVariant();
    case OutcomeRole:
        // An empty value keeps "no outcome yet" distinct from a kind whose number is 0.
        return outcome ? QVariant(static_cast<int>(outcome->kind)) : QVariant();
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FileColumn:
        return tr("Video File");
    case DurationColumn:
        return tr("Duration");
    case SizeColumn:
        return tr("Size");
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
