#pragma once

#include "engine/BatchResult.h"
#include "probe/VideoInfo.h"

#include <QAbstractListModel>
#include <QList>

// The files of a batch, one row each in list order, with how far each is: waiting, converting
// (with its percentage), done, failed (with the reason), aborted or skipped. The display role
// is the file's name as the progress list shows it. A running batch's waiting rows may leave or
// move.
class BatchModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum class State { Waiting, Converting, Done, Failed, Aborted, Skipped };
    Q_ENUM(State)
    enum Role {
        InputRole = Qt::UserRole + 1, // the input's path
        OutputRole,                   // the output's path, once it has one
        StateRole,                    // a State
        PercentRole,                  // of the file converted, 0..100
        ReasonRole,                   // why it failed
        StatusRole,                   // the state as the progress window's file list words it
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    State state(int row) const { return m_rows.value(row).state; }

    // What the batch tells, row by row.
    void clear();
    void joined(const VideoInfoPtr& video);
    // A waiting file left the batch, or moved to another place (the place after the move).
    void removed(qsizetype row);
    void moved(qsizetype from, qsizetype to);
    void started(qsizetype row);
    void stepped(qsizetype row, int percent);
    void ended(qsizetype row, const FileOutcome& outcome);
    // The batch has ended: files it never started were skipped.
    void batchEnded();

  private:
    struct Row {
        VideoInfoPtr video;
        QString output;
        State state = State::Waiting;
        int percent = 0;
        QString reason;
    };

    void changed(qsizetype row);

    QList<Row> m_rows;
};
