/*
 * Mirrors the batch as a list of rows and turns each event into the matching Qt model signal, so
 * attached views follow row by row; only clearing resets them. Rows are known by position alone,
 * so joins, removals and moves must arrive in the order the batch made them, or later events land
 * on the wrong file. Positions out of range are ignored, and rows still waiting when the batch
 * ends become skipped.
 */
#include "engine/BatchModel.h"

#include "base/VisibleText.h"
#include "engine/Conversion.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString statusText(BatchModel::State state, int percent) {
    switch (state) {
    case BatchModel::State::Waiting:
        return QCoreApplication::translate("BatchModel", "Waiting");
    case BatchModel::State::Converting:
        return QStringLiteral("%1%").arg(percent);
    case BatchModel::State::Done:
        return Conversion::statusWord(FileOutcome::Kind::Done);
    case BatchModel::State::Failed:
        return Conversion::statusWord(FileOutcome::Kind::Failed);
    case BatchModel::State::Aborted:
        return Conversion::statusWord(FileOutcome::Kind::Aborted);
    case BatchModel::State::Skipped:
        // Leaves the switch for the return below, which also gives a value outside the enum a
        // text.
        break;
    }
    return Conversion::statusWord(FileOutcome::Kind::Skipped);
}

} // namespace

int BatchModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant BatchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return VisibleText::shown(row.video->fileName());
    case InputRole:
        return row.video->filePath;
    case OutputRole:
        return row.output;
    case StateRole:
        return QVariant::fromValue(row.state);
    case PercentRole:
        return row.percent;
    case ReasonRole:
        return row.reason;
    case StatusRole:
        return statusText(row.state, row.percent);
    default:
        return {};
    }
}

QHash<int, QByteArray> BatchModel::roleNames() const {
    // Starting from the inherited names keeps the display role reachable by name.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(InputRole, "input");
    names.insert(OutputRole, "output");
    names.insert(StateRole, "state");
    names.insert(PercentRole, "percent");
    names.insert(ReasonRole, "reason");
    names.insert(StatusRole, "status");
    return names;
}

void BatchModel::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void BatchModel::joined(const VideoInfoPtr& video) {
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(Row{video, {}, State::Waiting, 0, {}});
    endInsertRows();
}

void BatchModel::removed(qsizetype row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
    m_rows.removeAt(row);
    endRemoveRows();
}

void BatchModel::moved(qsizetype from, qsizetype to) {
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // The view's destination is the row the moved one goes before, counted before the move.
    const int before = static_cast<int>(to > from ? to + 1 : to);
    // With four rows, moving 1 to 3 passes 4 here, and moving 3 to 1 passes 1. The list's own move
    // takes the final place, so it gets the plain value.
    beginMoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(from), QModelIndex(),
                  before);
    m_rows.move(from, to);
    endMoveRows();
}

void BatchModel::started(qsizetype row) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].state = State::Converting;
    m_rows[row].percent = 0;
    changed(row);
}

void BatchModel::stepped(qsizetype row, int percent) {
    // A step counts only between start and end, so a late one cannot alter the percentage of a row
    // that has ended.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).state != State::Converting)
        return;
    const int clamped = std::clamp(percent, 0, 100);
    // An unchanged percentage sends no signal, which spares the views a repaint.
    if (m_rows.at(row).percent == clamped)
        return;
    m_rows[row].percent = clamped;
    changed(row);
}

void BatchModel::ended(qsizetype row, const FileOutcome& outcome) {
    if (row < 0 || row >= m_rows.size())
        return;
    Row& file = m_rows[row];
    // Taken for every kind of end, so a failed row can carry the path its output was meant to
    // have.
    file.output = outcome.outputPath;
    file.reason = outcome.reason;
    switch (outcome.kind) {
    case FileOutcome::Kind::Done:
        file.state = State::Done;
        file.percent = 100;
        break;
    case FileOutcome::Kind::Failed:
        // Only a done file is set to 100; the other ends keep the last percentage, such as 42 for
        // a file that failed at 42%.
        file.state = State::Failed;
        break;
    case FileOutcome::Kind::Aborted:
        file.state = State::Aborted;
        break;
    case FileOutcome::Kind::Skipped:
        file.state = State::Skipped;
        break;
    }
    changed(row);
}

void BatchModel::batchEnded() {
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).state == State::Waiting) {
            m_rows[row].state = State::Skipped;
            changed(row);
        }
    }
}

void BatchModel::changed(qsizetype row) {
    const QModelIndex at = index(static_cast<int>(row));
    // Without a list of roles the signal means that all may have changed, which covers the status
    // text derived from state and percentage.
    Q_EMIT dataChanged(at, at);
}
