/*
 * Checks that Encode::shellCommandLine turns a list of words into one line that a shell splits
 * back into the same words. One test fixes the exact text for chosen words, the other hands a line
 * to a real sh and compares what the command received.
 */
#include "ShellWords.h"

#include <QProcess>
#include <gtest/gtest.h>

using Words = std::vector<std::string>;

// Single quotes cannot hold a single quote, so the word it's leaves them, adds an escaped quote
// and enters them again. An empty word needs '' or it would vanish from the line.
TEST(ShellWords, PlainWordsStayAndOthersAreQuoted) {
    const struct {
        Words words;
        const char* line;
    } cases[] = {
        {{"ffmpeg", "-i", "file:/in/a.avi", "-b:a", "64000"},
         "ffmpeg -i file:/in/a.avi -b:a 64000"},
        {{"file:/in/a b.avi"}, "'file:/in/a b.avi'"},
        {{"it's"}, "'it'\\''s'"},
        {{""}, "''"},
        {{"scale=w='if(gt(dar,2),2,1)'"}, "'scale=w='\\''if(gt(dar,2),2,1)'\\'''"},
        {{"$HOME", "*.avi", "~", "a;b", "new\nline", "=ls"},
         "'$HOME' '*.avi' '~' 'a;b' 'new\nline' '=ls'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode::shellCommandLine(c.words), c.line);
}

TEST(ShellWords, TheShellReadsBackTheSameWords) {
    // printf repeats its format for each further word and ends each with a NUL byte, so empty
    // words and words with a newline stay apart in the output.
    const Words words{"printf",    "%s\\0",  "a b",       "it's",  "",     "$(echo no)",
                      "`echo no`", "\"\\\"", "new\nline", "*",     "-x",   "ünïcode",
                      "a=b",       "{a,b}",  "!bang",     "#hash", "tab\t"};
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QString::fromStdString(Encode::shellCommandLine(words))});
    ASSERT_TRUE(shell.waitForFinished(30000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    Words read;
    for (const QByteArray& word : shell.readAllStandardOutput().split('\0'))
        read.push_back(word.toStdString());
    read.pop_back(); // after the last terminator
    EXPECT_EQ(read, Words(words.begin() + 2, words.end()));
}
