/*
 * Checks that the text for a file's outcome writes control characters as visible escapes, a line
 * break as \n and an escape character as \x1b, for output paths and failure reasons alike.
 */
#include "mainwindow/LastOutcome.h"

#include <gtest/gtest.h>

TEST(LastOutcome, NamesInTheOutcomeShowTheirControlCharacters) {
    FileOutcome done;
    done.kind = FileOutcome::Kind::Done;
    done.outputPath = QStringLiteral("/out/a\nb.mp4");
    EXPECT_EQ(LastOutcome::text(done), QStringLiteral("Converted to /out/a\\nb.mp4"));
    FileOutcome failed;
    failed.kind = FileOutcome::Kind::Failed;
    failed.reason = QStringLiteral("/out/a\x1b[2Jb.mp4 is not playable.");
    EXPECT_EQ(LastOutcome::text(failed),
              QStringLiteral("Not converted: /out/a\\x1b[2Jb.mp4 is not playable."));
}
