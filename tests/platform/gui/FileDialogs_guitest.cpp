/*
 * Checks which folder a file or folder dialog starts in and what it returns, with a scripted
 * desktop in place of real dialogs. A test queues answers on the seam, calls FileDialogs and then
 * reads back the start folders the seam recorded. A call with no answer queued counts as
 * cancelled.
 */
#include "platform/gui/FileDialogs.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace {

QStringList openVideos(FileDialogs& dialog, const QString& initDir = {}) {
    return dialog.openFiles(
        QStringLiteral("Select your video files"),
        {{QStringLiteral("Videos"), {QStringLiteral("*.avi"), QStringLiteral("*.mp4")}}}, initDir,
        1);
}

} // namespace

TEST(CommonDialog, OpenFilesGivesSortedPathsAndRemembersTheFolder) {
    ScriptedDesktop seam;
    FileDialogs dialog;
    EXPECT_EQ(dialog.lastFolder(), QString());

    seam.openFilesAnswers.enqueue({QStringLiteral("/v/clip.avi")});
    EXPECT_EQ(openVideos(dialog), QStringList{QStringLiteral("/v/clip.avi")});
    EXPECT_EQ(dialog.lastFolder(), QStringLiteral("/v"));

    // The expected order ignores letter case: by character code C.avi would come before a.avi.
    seam.openFilesAnswers.enqueue(
        {QStringLiteral("/w/b.avi"), QStringLiteral("/w/C.avi"), QStringLiteral("/w/a.avi")});
    EXPECT_EQ(openVideos(dialog),
              (QStringList{QStringLiteral("/w/a.avi"), QStringLiteral("/w/b.avi"),
                           QStringLiteral("/w/C.avi")}));
    EXPECT_EQ(dialog.lastFolder(), QStringLiteral("/w"));

    // The folder of a file at the root is "/", not an empty string.
    seam.openFilesAnswers.enqueue({QStringLiteral("/x.avi"), QStringLiteral("/y.avi")});
    openVideos(dialog);
    EXPECT_EQ(dialog.lastFolder(), QStringLiteral("/"));

    // Cancelled: no paths, the folder of the previous choice stays.
    EXPECT_TRUE(openVideos(dialog).isEmpty());
    EXPECT_EQ(dialog.lastFolder(), QStringLiteral("/"));

    // Each dialog started in the folder of the previous choice; a given folder wins.
    openVideos(dialog, QStringLiteral("/given"));
    // Five openings, five starts: nothing chosen yet, then /v, /w and / from the answers before,
    // and last the given folder. The cancelled fourth opening also started in /.
    EXPECT_EQ(seam.openFileStarts,
              (QStringList{QString(), QStringLiteral("/v"), QStringLiteral("/w"),
                           QStringLiteral("/"), QStringLiteral("/given")}));
}

TEST(CommonDialog, SelectFolderOpensOnTheLastFileFolderAndNeverChangesIt) {
    ScriptedDesktop seam;
    FileDialogs dialog;
    seam.folderAnswers.enqueue(QStringLiteral("/chosen"));
    EXPECT_EQ(dialog.selectFolder(QStringLiteral("Please select the destination folder")),
              QStringLiteral("/chosen"));
    seam.openFilesAnswers.enqueue({QStringLiteral("/v/clip.avi")});
    openVideos(dialog);
    EXPECT_EQ(dialog.selectFolder(QStringLiteral("Please select the destination folder")),
              QString()); // cancelled
    // The second folder dialog starts in /v from the chosen file, not in /chosen from the first
    // folder dialog.
    EXPECT_EQ(seam.folderStarts, (QStringList{QString(), QStringLiteral("/v")}));
    EXPECT_EQ(dialog.lastFolder(), QStringLiteral("/v"));
}
