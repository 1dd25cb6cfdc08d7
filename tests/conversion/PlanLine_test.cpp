/*
 * Checks the text form of a planned conversion and the choice of output names for a batch.
 * writePlanLine turns a PlanLine into one line of name="value" fields, and readPlanLine turns it
 * back or refuses it with a message; several tests edit the text written for sampleLine().
 * planBatch is tested against a real folder, since files already there affect the names. The last
 * test takes lines through a plan file and then asks mayReplaceWithPlan what may be overwritten;
 * its steps reuse one path, so their order matters.
 */
#include "conversion/BatchPlan.h"
#include "conversion/PlanLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The refusal cases look for exact pieces of this line's text, such as FrameWidth="1280" or
// holiday.mov, so a change here must be matched there. The extension keeps its default, which is
// written as ext="mp4".
PlanLine sampleLine() {
    PlanLine line;
    line.input = QStringLiteral("/videos/holiday.mov");
    line.output = QStringLiteral("/out/holiday.mp4");
    line.destination = QStringLiteral("Web Video (MP4)");
    line.preset.name = QStringLiteral("MP4 720p (1280x720)");
    line.preset.videoWidth = QStringLiteral("1280");
    line.preset.videoHeight = QStringLiteral("720");
    line.preset.videoBitrate = QStringLiteral("2500000");
    line.preset.frameRate = QStringLiteral("30");
    line.preset.videoCodec = QStringLiteral("libx264");
    line.preset.audioCodec = QStringLiteral("aac");
    return line;
}

// Returns void because ASSERT_TRUE requires it. A failed open ends this helper but not the test
// that called it. An existing file is emptied first.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(PlanLine, EveryNameComesBackExactlyOnOneLineThatStartsWithItsFirstField) {
    // These names would upset a plain text line in different ways: quotes and a="b" look like
    // fields, line breaks would split the line, and direction marks would change how it reads on
    // screen.
    const char16_t* names[] = {
        u"/in/with blanks  twice.mov", u"/in/\"quoted\" and 'single'.mov",
        u"/in/back\\slash\\\\.mov",    u"/in/tab\there.mov",
        u"/in/line\nbreak\r.mov",      u"/in/\x1b[31mred\x7f.mov",
        u"-starts with a dash.mov",    u"/in/sep\u2028para\u2029next\u0085.mov",
        u"/in/\u202eevil\u2066.mov",   u"/in/caf\u00e9 \u65e5\u672c \U0001F3AC.mov",
        u"/in/a=\"b\" c=\"d\".mov",    u"relative/name.mov",
    };
    for (const char16_t* name : names) {
        PlanLine line = sampleLine();
        line.input = QString::fromUtf16(name);
        line.output = QString::fromUtf16(name) + QStringLiteral(".mp4");
        line.destination = QString::fromUtf16(name);
        line.preset.name = QString::fromUtf16(name);
        line.preset.adjustVolume = QString::fromUtf16(name); // looked up, never checked
        line.overwrite = true;
        line.preset.keepSize = true;
        const QString text = writePlanLine(line);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QStringLiteral("input=\"")));
        // Control characters, separators and direction marks must be written as escapes. Other
        // characters beyond ASCII, such as accented letters, may stand as they are.
        for (const QChar c : text) {
            EXPECT_GE(c.unicode(), 0x20);
            EXPECT_NE(c.unicode(), 0x7f);
            EXPECT_FALSE(c.unicode() >= 0x80 && c.unicode() <= 0x9f);
            EXPECT_FALSE(c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0x202e ||
                         c.unicode() == 0x2066);
        }
        QString error;
        const std::optional<PlanLine> read = readPlanLine(text, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_TRUE(*read == line);
    }
}

TEST(PlanLine, APersonMayReorderFieldsAndAddBlanks) {
    const QString text = writePlanLine(sampleLine());
    QStringList fields = text.split(QStringLiteral("\" "));
    // Splitting at quote and blank takes the closing quote from each field but the last: a="1"
    // b="2" gives a="1 and b="2". It has to be put back before the reversal, while the intact
    // field is still at the end.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        fields[i] += u'"';
    std::reverse(fields.begin(), fields.end());
    const std::optional<PlanLine> read =
        readPlanLine(QStringLiteral("  ") + fields.join(QStringLiteral("   ")) + u' ', nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == sampleLine());
}

TEST(PlanLine, RefusesAnythingButItsOwnForm) {
    const QString good = writePlanLine(sampleLine());
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"a field missing",
         QString(good).remove(QRegularExpression(QStringLiteral(" overwrite=\"[^\"]*\"")))},
        {"a field twice", good + QStringLiteral(" ext=\"mkv\"")},
        {"an unknown field", good + QStringLiteral(" Bogus=\"1\"")},
        {"a field named in another case",
         QString(good).replace(QStringLiteral("ext="), QStringLiteral("EXT="))},
        {"an unquoted value",
         QString(good).replace(QStringLiteral("ext=\"mp4\""), QStringLiteral("ext=mp4"))},
        {"an unended quote", good + QStringLiteral(" x=\"")},
        {"a value run into the next field",
         QString(good).replace(QStringLiteral("\" acodec="), QStringLiteral("\"acodec="))},
        {"a raw tab",
         QString(good).replace(QStringLiteral("holiday.mov"), QStringLiteral("holi\tday.mov"))},
        {"a raw line separator",
         QString(good).replace(QStringLiteral("holiday.mov"), QStringLiteral("holi\u2028day.mov"))},
        {"an unknown escape",
         QString(good).replace(QStringLiteral("holiday.mov"), QStringLiteral("holi\\qday.mov"))},
        {"a lone surrogate", QString(good).replace(QStringLiteral("holiday.mov"),
                                                   QStringLiteral("holi\\ud800day.mov"))},
        {"a NUL in a name",
         QString(good).replace(QStringLiteral("holiday.mov"), QStringLiteral("holi\\x00day.mov"))},
        {"a flag that is not True or False",
         QString(good).replace(QStringLiteral("overwrite=\"False\""),
                               QStringLiteral("overwrite=\"yes\""))},
        {"an empty input",
         QString(good).replace(QStringLiteral("\"/videos/holiday.mov\""), QStringLiteral("\"\""))},
        {"garbage after the last field", good + QStringLiteral(" trailing")},
        // Values that would reach the encoder as something else than their own kind.
        {"an option for a sample rate",
         QString(good).replace(QStringLiteral("AudioFrequency=\"\""),
                               QStringLiteral("AudioFrequency=\"-an\""))},
        {"a word for a width", QString(good).replace(QStringLiteral("FrameWidth=\"1280\""),
                                                     QStringLiteral("FrameWidth=\"wide\""))},
        {"an option inside a codec",
         QString(good).replace(QStringLiteral("vcodec=\"libx264\""),
                               QStringLiteral("vcodec=\"libx264 -vf hflip\""))},
        {"an extension leading elsewhere",
         QString(good).replace(QStringLiteral("ext=\"mp4\""), QStringLiteral("ext=\"/x.mp4\""))},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy the check for
        // one.
        QString error;
        EXPECT_NE(c.text, good) << c.what; // the case changed the line
        EXPECT_FALSE(readPlanLine(c.text, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(BatchPlan, NamesEveryOutputUpFrontAsABatchInOrderWould) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    writeFile(out + QStringLiteral("/taken.mp4"), "someone's");
    // An input in the output folder whose name the output would take.
    const QString inFolder = out + QStringLiteral("/clip.mp4");
    writeFile(inFolder, "input");
    PlanRequest request;
    request.outputFolder = out;
    request.destination = QStringLiteral("Some Audio");
    request.preset.extension = QStringLiteral("mp4");
    // taken.mp4 is on disk, so the first output becomes taken(new).mp4. same.mp4 is free for
    // /a/same.mov but already claimed when /b/same.avi comes, though no such file exists yet.
    // clip.mp4 would be written over its own input.
    const QStringList inputs = {QStringLiteral("/a/taken.mov"), QStringLiteral("/a/same.mov"),
                                QStringLiteral("/b/same.avi"), inFolder};
    const QList<PlanLine> lines = planBatch(inputs, request);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].output, out + QStringLiteral("/taken(new).mp4"));
    EXPECT_EQ(lines[1].output, out + QStringLiteral("/same.mp4"));
    EXPECT_EQ(lines[2].output, out + QStringLiteral("/same(new).mp4"));
    EXPECT_EQ(lines[3].output, out + QStringLiteral("/clip(new).mp4"));
    // The destination's "Audio" is written out, for a host that has no such destination.
    EXPECT_TRUE(lines[0].preset.isAudioOnly);

    // Overwriting frees just the name held by an unrelated file, taken.mp4. A name claimed earlier
    // in the batch and the input's own name stay barred, or one result would replace another or
    // its source.
    request.overwrite = true;
    const QList<PlanLine> overwriting = planBatch(inputs, request);
    EXPECT_EQ(overwriting[0].output, out + QStringLiteral("/taken.mp4"));
    EXPECT_EQ(overwriting[2].output, out + QStringLiteral("/same(new).mp4"));
    EXPECT_EQ(overwriting[3].output, out + QStringLiteral("/clip(new).mp4"));
}

TEST(BatchPlan, FileSkipsNotesAndNamesTheLineThatIsWrong) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plan = dir.filePath(QStringLiteral("plan.txt"));
    QList<PlanLine> lines = {sampleLine(), sampleLine()};
    // The line break must be written as an escape. A raw one would split the entry, and the change
    // to CR LF below would alter the name.
    lines[1].input = QStringLiteral("/videos/two\n.mov");
    ASSERT_TRUE(writePlanFile(plan, lines, nullptr));
    EXPECT_TRUE(mayReplaceWithPlan(plan));
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Edited elsewhere: line ends with CR LF, a note, a blank line.
    text.replace("\n", "\r\n");
    text += "# done by hand\r\n\r\n";
    writeFile(plan, text);
    QString error;
    std::optional<QList<PlanLine>> read = readPlanFile(plan, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), 2);
    EXPECT_TRUE(read->at(1) == lines[1]);

    // The skipped lines count towards the number in the message. The written plan takes three
    // lines for its two entries, the note and the blank line are 4 and 5, and this one, which
    // lacks the other fields, is 6.
    writeFile(plan, text + "input=\"x\"\r\n");
    EXPECT_FALSE(readPlanFile(plan, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("line 6:"))) << error.toStdString();
    // The byte 0xff cannot occur in UTF-8, so the file is refused as a whole. It also stops
    // counting as a plan, which the next check relies on.
    writeFile(plan, "\xff\xfe not UTF-8\n");
    EXPECT_FALSE(readPlanFile(plan, &error));
    // Only a plan, or nothing, is ever replaced by one.
    EXPECT_FALSE(mayReplaceWithPlan(plan));
    EXPECT_FALSE(mayReplaceWithPlan(dir.path()));
    EXPECT_TRUE(mayReplaceWithPlan(dir.filePath(QStringLiteral("new.plan"))));
}
