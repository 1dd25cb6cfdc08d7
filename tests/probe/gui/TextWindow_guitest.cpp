/*
 * Drives the information window as a user would and reads the result from its widgets and the
 * clipboard. setInfo receives an encoder's whole output, and the window is expected to keep just
 * the part that describes the input. The widgets are found by object name, so txtInfo, btnCopy and
 * btnOk must keep their names.
 */
#include "probe/gui/TextWindow.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A whole transcript: the command line, the version banner, the input block and FFmpeg's closing
// complaint about a missing output file.
QString probeText(const QString& name, const QString& duration) {
    return QStringLiteral("/opt/q/encode -i \"/v/") + name + QStringLiteral("\"\r\n") +
           QStringLiteral("ffmpeg version 5.1.6 Copyright (c) 2000-2024 the FFmpeg developers\n"
                          "  configuration: --prefix=/usr\n"
                          "Input #0, avi, from '/v/") +
           name + QStringLiteral("':\n  Duration: ") + duration +
           QStringLiteral(", start: 0.000000, bitrate: 250 kb/s\n"
                          "At least one output file must be specified\n");
}

// The part of probeText that should remain, from "Input #0" up to the closing complaint. The two
// must match character for character, so change them together.
QString block(const QString& name, const QString& duration) {
    return QStringLiteral("Input #0, avi, from '/v/") + name + QStringLiteral("':\n  Duration: ") +
           duration + QStringLiteral(", start: 0.000000, bitrate: 250 kb/s\n");
}

} // namespace

TEST(VideoInfoWindow, ShowsOnlyTheLatestFilesInputBlockAndCopiesIt) {
    TextWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Video File Information"));
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("txtInfo"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());

    // Set twice, so that text appended rather than replaced would show up.
    window.setInfo(probeText(QStringLiteral("a.avi"), QStringLiteral("00:00:01.00")));
    window.setInfo(probeText(QStringLiteral("b.avi"), QStringLiteral("00:01:02.00")));
    const QString expected = block(QStringLiteral("b.avi"), QStringLiteral("00:01:02.00"));
    EXPECT_EQ(text->toPlainText(), expected);
    EXPECT_FALSE(window.isVisible()); // setInfo does not show the window

    // Puts known text on the clipboard first, so a button that does nothing cannot pass on an
    // earlier copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("something older"));
    window.findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(VideoInfoWindow, OkHidesTheModalWindow) {
    TextWindow window;
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_FALSE(window.isVisible());
}

// The encoder lines its stream details up in columns; a fixed-width font keeps them so.
TEST(VideoInfoWindow, ShowsTheTextInAFixedWidthFont) {
    TextWindow window;
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("txtInfo"));
    ASSERT_TRUE(text);
    // QFontInfo tells which font is really in use after matching; the QFont holds only what was
    // asked for.
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch()) << text->font().family().toStdString();
    EXPECT_EQ(text->fontMetrics().horizontalAdvance(QStringLiteral("iiii")),
              text->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
}
