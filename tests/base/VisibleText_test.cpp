#include "base/VisibleText.h"

#include <gtest/gtest.h>

TEST(VisibleText, ControlCharactersAreShownAsEscapesAndReadBack) {
    const struct {
        QString text;
        QString shown;
        QString escaped;
    } cases[] = {
        {QStringLiteral("plain name.mp4"), QStringLiteral("plain name.mp4"),
         QStringLiteral("plain name.mp4")},
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td"),
         QStringLiteral("a\\nb\\rc\\td")},
        // A title and colours for the terminal, and a bell.
        {QStringLiteral("\x1b]0;x\x07\x1b[31m"), QStringLiteral("\\x1b]0;x\\x07\\x1b[31m"),
         QStringLiteral("\\x1b]0;x\\x07\\x1b[31m")},
        // C1 controls, line and paragraph separators, text turned around.
        {QStringLiteral("\u0085\u009b\u2028\u202egpj.exe"),
         QStringLiteral("\\u0085\\u009b\\u2028\\u202egpj.exe"),
         QStringLiteral("\\u0085\\u009b\\u2028\\u202egpj.exe")},
        // A backslash is part of a name: shown as it is, escaped only in records.
        {QStringLiteral("a\\b"), QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
        {QStringLiteral("caf\u00e9 \u6620\u753b"), QStringLiteral("caf\u00e9 \u6620\u753b"),
         QStringLiteral("caf\u00e9 \u6620\u753b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VisibleText::shown(c.text), c.shown) << c.text.toStdString();
        EXPECT_EQ(VisibleText::escaped(c.text), c.escaped) << c.text.toStdString();
        EXPECT_EQ(VisibleText::unescaped(VisibleText::escaped(c.text)), c.text);
        EXPECT_EQ(VisibleText::unescaped(VisibleText::escaped(c.text, true)), c.text);
    }
    EXPECT_EQ(VisibleText::escaped(QStringLiteral("\"q\""), true), QStringLiteral("\\\"q\\\""));
    for (const char* broken : {"end\\", "\\q", "\\x4", "\\xZZ", "\\u12"})
        EXPECT_FALSE(VisibleText::unescaped(QString::fromLatin1(broken))) << broken;
}
