#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The shell completions run against the built quorvane-cli and its shipped presets, whose
// names hold blanks and parentheses.
namespace {

const QString kCli = QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane-cli");

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed: ") + QString::fromUtf8(process.readAllStandardError()) +
               u'>';
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList sortedLines(const QString& text) {
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

std::string text(const QStringList& items) {
    return items.join(u'|').toStdString();
}

// What quorvane-cli --list gives: the destinations, and the presets of one or of all.
struct Listing {
    QStringList lines = run(kCli, {QStringLiteral("--list")}).split(u'\n', Qt::SkipEmptyParts);

    QStringList destinations(const QString& prefix = {}) const {
        QStringList names;
        for (const QString& line : lines) {
            const QString name = line.section(u'\t', 0, 0);
            if (name.startsWith(prefix) && !names.contains(name))
                names.append(name);
        }
        names.sort();
        return names;
    }
    QStringList presets(const QString& destination = {}) const {
        QStringList names;
        for (const QString& line : lines)
            if (destination.isEmpty() || line.section(u'\t', 0, 0) == destination)
                if (!names.contains(line.section(u'\t', 1)))
                    names.append(line.section(u'\t', 1));
        names.sort();
        return names;
    }
    // A destination whose name a shell must quote beyond its blanks.
    QString awkward() const {
        for (const QString& name : destinations())
            if (name.contains(u'(') && name.contains(u' '))
                return name;
        return {};
    }
};

// The name as typed with backslashes.
QString escaped(const QString& name) {
    QString typed;
    for (const QChar c : name) {
        if (c == u' ' || c == u'(' || c == u')')
            typed += u'\\';
        typed += c;
    }
    return typed;
}

// Runs the bash completion function on a command line of these words (the last one is being
// completed) and returns its candidates.
QStringList bashCompletes(const QStringList& words) {
    return sortedLines(
        run(QStandardPaths::findExecutable(QStringLiteral("bash")),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("source \"$0\" && COMP_WORDS=(\"$@\") && "
                                       "COMP_CWORD=$(($# - 1)) && _quorvane_cli && "
                                       "printf '%s\\n' \"${COMPREPLY[@]}\""),
                        QStringLiteral(QUORVANE_SOURCE_DIR
                                       "/data/share/bash-completion/completions/quorvane-cli"),
                        kCli} +
                words));
}

} // namespace

TEST(BashCompletion, CompletesOptionsDestinationsPresetsAndFolders) {
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        GTEST_SKIP() << "bash is not installed";
    const Listing listing;
    const QString awkward = listing.awkward();
    ASSERT_FALSE(awkward.isEmpty()) << text(listing.lines);
    // Up to and with the opening parenthesis.
    const QString start = awkward.left(awkward.indexOf(u'(') + 1);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("videos out"))));

    const struct {
        QStringList words;
        QStringList candidates;
    } cases[] = {
        {{QStringLiteral("--de")}, {QStringLiteral("--destination")}},
        {{QStringLiteral("--p")},
         {QStringLiteral("--plan"), QStringLiteral("--plan-id"), QStringLiteral("--plan-status"),
          QStringLiteral("--preset"), QStringLiteral("--print-command"),
          QStringLiteral("--probe")}},
        {{QStringLiteral("--destination"), QString()}, listing.destinations()},
        // Typed with backslashes, in quotes, and after "=".
        {{QStringLiteral("--destination"), escaped(start)}, listing.destinations(start)},
        {{QStringLiteral("--destination"), u'"' + start}, listing.destinations(start)},
        {{QStringLiteral("--destination"), QStringLiteral("="), escaped(start)},
         listing.destinations(start)},
        // The presets of the destination named before, else of every destination.
        {{QStringLiteral("--destination"), escaped(awkward), QStringLiteral("--preset"), QString()},
         listing.presets(awkward)},
        {{QStringLiteral("--destination"), u'"' + awkward + u'"', QStringLiteral("--preset"),
          QString()},
         listing.presets(awkward)},
        {{QStringLiteral("--preset"), QString()}, listing.presets()},
        {{QStringLiteral("--output"), dir.filePath(QStringLiteral("vid"))},
         {dir.filePath(QStringLiteral("videos out"))}},
        // A number of files, not a file.
        {{QStringLiteral("--jobs"), QStringLiteral("0")}, {QStringLiteral("0")}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.candidates.isEmpty()) << text(c.words);
        EXPECT_EQ(text(bashCompletes(c.words)), text(c.candidates)) << text(c.words);
    }
    EXPECT_LT(listing.presets(awkward).size(), listing.presets().size());

    // Every long option that --help lists is completed, and no other.
    QStringList options;
    const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    for (const auto& match : option.globalMatch(run(kCli, {QStringLiteral("--help")})))
        if (!options.contains(match.captured()))
            options.append(match.captured());
    options.sort();
    EXPECT_EQ(text(bashCompletes({QStringLiteral("--")})), text(options));
}

// The zsh completion's listing functions, with zsh's completion system stood in for by stubs
// that print what would be offered.
TEST(ZshCompletion, OffersDestinationsAndThePresetsOfTheChosenOne) {
    const QString zsh = QStandardPaths::findExecutable(QStringLiteral("zsh"));
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh is not installed";
    const Listing listing;
    const QString awkward = listing.awkward();
    ASSERT_FALSE(awkward.isEmpty()) << text(listing.lines);
    auto offered = [&](const char* what, const QString& destination) {
        return sortedLines(run(
            zsh,
            {QStringLiteral("-f"), QStringLiteral("-c"),
             QStringLiteral("_arguments() { :; }\n"
                            "_call_program() { shift; eval \"$@\"; }\n"
                            "_wanted() { print -rl -- ${(P)${@[-1]}}; }\n"
                            "source \"$0\"\n"
                            "words=(\"$1\"); typeset -A opt_args\n"
                            "[[ -n $2 ]] && opt_args[--destination]=$2\n"
                            "_quorvane-cli_$3"),
             QStringLiteral(QUORVANE_SOURCE_DIR "/data/share/zsh/vendor-completions/_quorvane-cli"),
             kCli, destination, QLatin1String(what)}));
    };
    EXPECT_EQ(text(offered("destinations", QString())), text(listing.destinations()));
    // The destination as typed, quotes or backslashes and all.
    EXPECT_EQ(text(offered("presets", u'"' + awkward + u'"')), text(listing.presets(awkward)));
    EXPECT_EQ(text(offered("presets", escaped(awkward))), text(listing.presets(awkward)));
    EXPECT_EQ(text(offered("presets", QString())), text(listing.presets()));
}
