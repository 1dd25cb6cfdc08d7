/*
 * Drives the list model through appending, moving, removing and storing batch outcomes, and reads
 * it back the way a view does, through indexes and roles. The rows shown and the records behind
 * them must stay in step, and an outcome must follow its record when the row moves and vanish when
 * the row is removed.
 */
#include "mainwindow/FileListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One second and 1024 bytes give the duration and size columns something definite to show.
VideoInfoPtr record(const QString& name) {
    auto info = std::make_shared<VideoInfo>();
    info->filePath = QStringLiteral("/v/") + name;
    info->duration = std::chrono::seconds(1);
    info->bytes = 1024;
    return info;
}

QStringList names(const FileListModel& list) {
    QStringList result;
    for (int row = 0; row < list.rowCount(); ++row)
        result.append(list.index(row, FileListModel::FileColumn).data().toString());
    return result;
}

} // namespace

// A batch gets the records in the order the rows show them, after every kind of edit.
TEST(FileListModel, RecordsFollowTheRowsThroughEveryEdit) {
    FileListModel list;
    for (const char* name : {"a", "b", "c", "d"})
        list.append(record(QString::fromLatin1(name)));
    // Starting from a, b, c, d, moving row 0 down gives b, a, c, d, and moving row 3 up gives b,
    // a, d, c. Removing row 0 leaves a, d, c. Each call returns the row to select next.
    EXPECT_EQ(list.moveDown(0), 1);
    EXPECT_EQ(list.moveUp(3), 2);
    EXPECT_EQ(list.removeSelected({0}), 0);
    EXPECT_EQ(names(list), (QStringList{"/v/a", "/v/d", "/v/c"}));
    QStringList recorded;
    for (const VideoInfoPtr& info : list.records())
        recorded.append(info->filePath);
    EXPECT_EQ(recorded, names(list));
    EXPECT_EQ(list.index(1, FileListModel::DurationColumn).data().toString(), "00:00:01");
    EXPECT_EQ(list.index(1, FileListModel::SizeColumn).data().toString(),
              list.record(1)->sizeText());
    EXPECT_EQ(list.headerData(FileListModel::FileColumn, Qt::Horizontal).toString(), "Video File");
    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.rowCount(), 0);
}

// An outcome belongs to a listed record: one of a record no longer listed is not kept, and a
// removed row's goes with it.
TEST(FileListModel, OutcomesStayWithTheirListedRecordsOnly) {
    FileListModel list;
    const VideoInfoPtr a = record(QStringLiteral("a"));
    const VideoInfoPtr gone = record(QStringLiteral("gone"));
    list.append(a);
    list.append(record(QStringLiteral("b")));
    BatchResult result;
    result.files = {{a, FileOutcome::Kind::Failed, {}, QStringLiteral("broken")},
                    {gone, FileOutcome::Kind::Done, QStringLiteral("/out/gone.mp4"), {}}};
    QSignalSpy changed(&list, &FileListModel::dataChanged);
    list.keepOutcomes(result);
    // The result holds two outcomes but only one is for a listed record, so the view hears of one
    // change.
    EXPECT_EQ(changed.count(), 1);
    const QModelIndex first = list.index(0, FileListModel::FileColumn);
    EXPECT_EQ(first.data(FileListModel::OutcomeRole).toInt(),
              static_cast<int>(FileOutcome::Kind::Failed));
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), "/v/a\nNot converted: broken");
    EXPECT_FALSE(list.index(1, 0).data(FileListModel::OutcomeRole).isValid());

    // The order is now b, a, and the outcome is found at row 1 with its record.
    list.moveDown(0);
    EXPECT_TRUE(list.outcomeOf(1).has_value());
    list.removeSelected({1});
    // The very same record comes back, so an outcome left behind under it would show up here.
    list.append(a);
    EXPECT_FALSE(list.outcomeOf(1).has_value());
}
