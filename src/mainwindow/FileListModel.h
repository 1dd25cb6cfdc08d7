#pragma once

#include "engine/BatchResult.h"
#include "probe/VideoInfo.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <optional>

// The input file list: the probed records in the order they will be converted, with the
// columns the main window shows (file, duration, size) and how each file's last conversion
// ended. Edits follow FileListRules and return the row to make current, as its rules do.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { FileColumn, DurationColumn, SizeColumn, ColumnCount };
    // On the file column: the FileOutcome::Kind (as int) of a row a batch converted.
    static constexpr int OutcomeRole = Qt::UserRole;

    explicit FileListModel(QObject* parent = nullptr);

    // The records in list order, for a batch.
    const QList<VideoInfoPtr>& records() const { return m_records; }
    VideoInfoPtr record(int row) const { return m_records.value(row); }
    bool isEmpty() const { return m_records.isEmpty(); }

    void append(const VideoInfoPtr& info);
    int removeSelected(const QList<int>& selectedRows);
    int moveUp(int currentRow);
    int moveDown(int currentRow);
    void removeAll();

    // Each converted file's row tells how its last conversion ended; a removed row's outcome
    // goes with it.
    void keepOutcomes(const BatchResult& result);
    std::optional<FileOutcome> outcomeOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // Runs a rule on the records and shows the rows anew.
    template <typename Rule> auto rebuilt(Rule rule);

    QList<VideoInfoPtr> m_records;
    QHash<const VideoInfo*, FileOutcome> m_outcomes;
};
