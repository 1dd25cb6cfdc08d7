/*
 * Drives the real completion window by clicking its buttons and checks its texts, its hiding and
 * the addresses it passes to the desktop. A ScriptedDesktop records those addresses for
 * comparison. Each click is arranged before showOver(), and the results are checked once the
 * window has hidden.
 */
#include "engine/gui/CompletionWindow.h"
#include "support/ModalClick.h"
#include "support/ScriptedDesktop.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

TEST(CompletionWindow, ShowsItsTextsAndOkOnlyHidesIt) {
    ScriptedDesktop seam;
    CompletionWindow window([] { return QStringLiteral("/out"); });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Conversion Completed"));
    // The text is compared exactly, including its spelling and the blank at its end.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblHint"))->text(),
              QStringLiteral("All convertion jobs completed. Enjoy your videos! "));
    clickWhenShown(&window, QStringLiteral("btnOk"));
    window.showOver(nullptr);
    ASSERT_TRUE(waitUntilHidden(&window));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(seam.openedUrls.isEmpty());
}

TEST(CompletionWindow, AddsTheBatchsSummaryWhenNotEveryFileWasConverted) {
    ScriptedDesktop seam;
    CompletionWindow window([] { return QStringLiteral("/out"); });
    auto* hint = window.findChild<QLabel*>(QStringLiteral("lblHint"));
    auto* summary = window.findChild<QLabel*>(QStringLiteral("lblSummary"));
    ASSERT_TRUE(summary);
    // The same window is shown twice, so the empty second note also proves that the first summary
    // does not linger.
    for (const QString& note : {QStringLiteral("2 of 3 files converted, 1 failed."), QString()}) {
        bool shownRight = false;
        // The check runs while the window is up, because isVisible() is false for a label once its
        // window is hidden. The outcome is kept in a flag and tested afterwards.
        clickWhenShown(&window, QStringLiteral("btnOk"), [&] {
            shownRight = hint->text() ==
                             QStringLiteral("All convertion jobs completed. Enjoy your videos! ") &&
                         summary->isVisible() == !note.isEmpty() && summary->text() == note;
        });
        window.showOver(nullptr, note);
        ASSERT_TRUE(waitUntilHidden(&window));
        EXPECT_TRUE(shownRight) << note.toStdString();
    }
}

// The folder comes from the callback as typed: "  /srv/out  " has to open /srv/out, while an empty
// text opens nothing but still hides the window.
TEST(CompletionWindow, OpenOutputFolderHandsTheFolderToTheDesktopAndHides) {
    const struct {
        const char* what;
        QString boxText;
        QList<QUrl> opened;
    } cases[] = {
        {"plain folder",
         QStringLiteral("/home/u/Ostrelle Videos"),
         {QUrl::fromLocalFile(QStringLiteral("/home/u/Ostrelle Videos"))}},
        {"blanks around the box text",
         QStringLiteral("  /srv/out  "),
         {QUrl::fromLocalFile(QStringLiteral("/srv/out"))}},
        {"a name that looks like an option or an address stays a file path",
         QStringLiteral("/tmp/-x;rm http:"),
         {QUrl::fromLocalFile(QStringLiteral("/tmp/-x;rm http:"))}},
        {"empty box: nothing is opened", QString(), {}},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, so that no address from an earlier one is counted.
        ScriptedDesktop seam;
        const QString text = c.boxText;
        CompletionWindow window([text] { return text; });
        clickWhenShown(&window, QStringLiteral("btnOpenOutput"));
        window.showOver(nullptr);
        ASSERT_TRUE(waitUntilHidden(&window));
        EXPECT_FALSE(window.isVisible()) << c.what;
        EXPECT_EQ(seam.openedUrls, c.opened) << c.what;
        // Even a path containing "http:" has to remain a local file address.
        for (const QUrl& url : seam.openedUrls)
            EXPECT_EQ(url.scheme(), QStringLiteral("file")) << c.what;
    }
}
