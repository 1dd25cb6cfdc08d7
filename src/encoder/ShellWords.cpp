/*
 * Joins words into one shell line, leaving a word bare only when it is made of a fixed set of
 * plain characters.
 */
#include "ShellWords.h"

#include <string_view>

namespace Encode {

namespace {

// An empty word is not plain, so it is written as '' instead of vanishing from the line.
bool isPlain(std::string_view word) {
    constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789_-+=/.,:@%";
    // A leading "=" is expanded by zsh.
    return !word.empty() && word.front() != '=' &&
           word.find_first_not_of(kPlain) == std::string_view::npos;
}

std::string quotedWord(std::string_view word) {
    if (isPlain(word))
        return std::string(word);
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    std::string text = "'";
    for (const char c : word) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

} // namespace

std::string shellCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        line += quotedWord(word);
    }
    return line;
}

} // namespace Encode
