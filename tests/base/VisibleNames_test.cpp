#include "base/VisibleNames.h"

#include <gtest/gtest.h>

namespace {

// The output read in two pieces cut at `cut`, then ended.
QByteArray passed(const QStringList& names, const QByteArray& output, qsizetype cut) {
    VisibleNames visible(names);
    QByteArray out = visible.feed(output.first(cut));
    out += visible.feed(output.sliced(cut));
    return out + visible.finish();
}

} // namespace

TEST(VisibleNames, NamesAreMadeVisibleWhereverTheReadsCutThem) {
    const QString input = QStringLiteral("/in/a\nb.mp4");
    const QString staged = QStringLiteral("/out/.a\nb~12-abcdefgh.m4a");
    const struct {
        const char* what;
        QStringList names;
        QByteArray output;
        QByteArray expected;
    } cases[] = {
        {"each name, twice",
         {input, staged},
         "Input #0, mov, from '/in/a\nb.mp4':\nOutput #0, ipod, to '/out/.a\nb~12-abcdefgh.m4a':"
         "\n/in/a\nb.mp4: done\r",
         "Input #0, mov, from '/in/a\\nb.mp4':\nOutput #0, ipod, to "
         "'/out/.a\\nb~12-abcdefgh.m4a':\n/in/a\\nb.mp4: done\r"},
        // Bytes that are not text, and the start of a name that never comes, pass unchanged.
        {"other bytes",
         {input},
         "\xff\xfe frame=1\r/in/a\n/in/a",
         "\xff\xfe frame=1\r/in/a\n/in/a"},
        // A name without control characters is left as the encoder wrote it.
        {"plain name", {QStringLiteral("/in/a b.mp4")}, "from '/in/a b.mp4'", "from '/in/a b.mp4'"},
        // Where one name begins with another, the longer one is the name there.
        {"one name begins another",
         {QStringLiteral("/in/a\n"), QStringLiteral("/in/a\nb.mp4")},
         "'/in/a\nb.mp4' '/in/a\n'",
         "'/in/a\\nb.mp4' '/in/a\\n'"},
        {"escape and separator",
         {QStringLiteral("/in/\x1b]0;x\x07\u2028.mp4")},
         "to '/in/\x1b]0;x\x07\xe2\x80\xa8.mp4'",
         "to '/in/\\x1b]0;x\\x07\\u2028.mp4'"},
    };
    for (const auto& c : cases) {
        for (qsizetype cut = 0; cut <= c.output.size(); ++cut)
            EXPECT_EQ(passed(c.names, c.output, cut), c.expected) << c.what << " cut at " << cut;
    }
}

TEST(VisibleNames, ANameComingByteByByteIsStillFound) {
    const QByteArray output("log: /in/a\nb.mp4 ended");
    VisibleNames visible({QStringLiteral("/in/a\nb.mp4")});
    QByteArray out;
    for (const char byte : output)
        out += visible.feed(QByteArray(1, byte));
    out += visible.finish();
    EXPECT_EQ(out, "log: /in/a\\nb.mp4 ended");
}
