/*
 * Checks the text form of planned conversions, from a single line up to a whole plan file, and
 * what is worked out from it. Writing and reading a line must undo each other whatever a name
 * contains, and text in another form is refused with a reason. On top of that, planBatch picks the
 * output names, planIdentity tells whether two plans say the same, arrayParts cuts line numbers
 * into job arrays, and PlanLineDone judges whether a file on disk may be a line's result.
 * sampleLine is the usual starting point, changed a little by each test.
 */
#include "plan/BatchPlan.h"
#include "plan/PlanLine.h"
#include "plan/PlanLineDone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The refusal cases search the written line for these exact values, such as holiday.mov and
// libx264, so a value changed here must be changed there too.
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

// Replaces whatever the file held. A failed open is recorded as a failure but ends only this
// function, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(PlanLine, EveryNameComesBackExactlyOnOneLineThatStartsWithItsFirstField) {
    // Covers quotes, backslashes, control characters, line separators, direction marks, a
    // character outside the 16-bit range and a name that itself looks like fields.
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
        // Both flags are set to true, so that a flag lost on the way would show in the comparison.
        line.overwrite = true;
        line.preset.keepSize = true;
        const QString text = writePlanLine(line);
        SCOPED_TRACE(text.toStdString());
        // The line starts with the field's name even when the file name starts with a dash, so it
        // cannot look like an option.
        EXPECT_TRUE(text.startsWith(QStringLiteral("input=\"")));
        // Control characters, line separators and direction marks must be written as escapes, so
        // the line stays one line and shows its true order. U+0085 falls in the 0x80 to 0x9f
        // range, while é at U+00E9 may stand as it is.
        for (const QChar c : text) {
            EXPECT_GE(c.unicode(), 0x20);
            EXPECT_NE(c.unicode(), 0x7f);
            EXPECT_FALSE(c.unicode() >= 0x80 && c.unicode() <= 0x9f);
            EXPECT_FALSE(c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0x202e ||
                         c.unicode() == 0x2066);
        }
        const Result<PlanLine> read = readPlanLine(text);
        ASSERT_TRUE(read) << read.reason().toStdString();
        EXPECT_TRUE(*read == line);
    }
}

TEST(PlanLine, APersonMayReorderFieldsAndAddBlanks) {
    const QString text = writePlanLine(sampleLine());
    // Values contain blanks themselves, so the cut is made at a quote followed by a blank. a="1"
    // b="2" becomes a="1 and b="2", and the loop below gives every piece but the last its quote
    // back.
    QStringList fields = text.split(QStringLiteral("\" "));
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        fields[i] += u'"';
    // The input field now comes last, though the writer puts it first.
    std::reverse(fields.begin(), fields.end());
    const Result<PlanLine> read =
        readPlanLine(QStringLiteral("  ") + fields.join(QStringLiteral("   ")) + u' ');
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == sampleLine());
}

TEST(PlanLine, RefusesAnythingButItsOwnForm) {
    // Every case but the empty one is this line with an edit, so the unedited remainder gives no
    // ground for refusal.
    const QString good = writePlanLine(sampleLine());
    // Form counts as well as content. A tab or line separator is refused when it stands raw,
    // though the same character is accepted as an escape. The NUL and the lone surrogate are
    // refused even though they are escaped.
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
        // replace and remove do nothing when their text is not found, and such a case would then
        // test the good line.
        EXPECT_NE(c.text, good) << c.what; // the case changed the line
        const Result<PlanLine> read = readPlanLine(c.text);
        EXPECT_FALSE(read) << c.what;
        // A refusal must also say why.
        EXPECT_FALSE(read.reason().isEmpty()) << c.what;
    }
}

TEST(BatchPlan, NamesEveryOutputUpFrontAsABatchInOrderWould) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // A file that was there before the batch and does not belong to it.
    writeFile(out + QStringLiteral("/taken.mp4"), "someone's");
    // An input in the output folder whose name the output would take.
    const QString inFolder = out + QStringLiteral("/clip.mp4");
    writeFile(inFolder, "input");
    PlanRequest request;
    request.outputFolder = out;
    request.destination = QStringLiteral("Some Audio");
    request.preset.extension = QStringLiteral("mp4");
    // Each input meets its own case: a name taken on disk, two inputs that lead to the same name,
    // and an input that already sits where its output would go.
    const QStringList inputs = {QStringLiteral("/a/taken.mov"), QStringLiteral("/a/same.mov"),
                                QStringLiteral("/b/same.avi"), inFolder};
    // Names already given within the batch count as taken although no output exists yet. The first
    // "same" gets same.mp4 and the second same(new).mp4.
    const QList<PlanLine> lines = planBatch(inputs, request);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].output, out + QStringLiteral("/taken(new).mp4"));
    EXPECT_EQ(lines[1].output, out + QStringLiteral("/same.mp4"));
    EXPECT_EQ(lines[2].output, out + QStringLiteral("/same(new).mp4"));
    EXPECT_EQ(lines[3].output, out + QStringLiteral("/clip(new).mp4"));
    // The destination's "Audio" is written out, for a host that has no such destination.
    EXPECT_TRUE(lines[0].preset.isAudioOnly);

    // Overwriting frees only the name held by the older file. same.mp4 would still destroy the
    // first input's result, and clip.mp4 the input being read, so both keep their "(new)".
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
    // The break in this name is written as an escape, so the entry stays one line and the change
    // of line ends below does not touch the name.
    lines[1].input = QStringLiteral("/videos/two\n.mov");
    ASSERT_TRUE(writePlanFile(plan, lines));
    EXPECT_TRUE(mayReplaceWithPlan(plan));
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Edited elsewhere: line ends with CR LF, a note, a blank line.
    text.replace("\n", "\r\n");
    text += "# done by hand\r\n\r\n";
    writeFile(plan, text);
    const Result<QList<PlanLine>> read = readPlanFile(plan);
    ASSERT_TRUE(read) << read.reason().toStdString();
    ASSERT_EQ(read->size(), 2);
    EXPECT_TRUE(read->at(1) == lines[1]);

    writeFile(plan, text + "input=\"x\"\r\n");
    const Result<QList<PlanLine>> cut = readPlanFile(plan);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(cut.reason().startsWith(QStringLiteral("line 6:"))) << cut.reason().toStdString();
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so the file is refused as a plan and may not
    // be overwritten by one either.
    writeFile(plan, "\xff\xfe not UTF-8\n");
    EXPECT_FALSE(readPlanFile(plan));
    // Only a plan, or nothing, is ever replaced by one.
    EXPECT_FALSE(mayReplaceWithPlan(plan));
    // A folder is not replaced, while a path with nothing at it may be used.
    EXPECT_FALSE(mayReplaceWithPlan(dir.path()));
    EXPECT_TRUE(mayReplaceWithPlan(dir.filePath(QStringLiteral("new.plan"))));
}

TEST(BatchPlan, ToDoLinesBecomeArrayIndexesSplitAtSlurmsDefaultLimit) {
    const struct {
        QList<qsizetype> numbers;
        const char* list;
        const char* parts; // offset:list, each part
    } cases[] = {
        {{}, "", ""},
        {{7}, "7", "0:7"},
        {{5, 6, 8, 9, 10, 11, 12}, "5,6,8-12", "0:5,6,8-12"},
        {{1, 2, 3, 5, 7, 8}, "1-3,5,7,8", "0:1-3,5,7,8"},
        // The limit itself is the last index of the first array; one past it starts the next.
        {{999, 1000, 1001, 1002}, "999-1002", "0:999,1000 1000:1,2"},
        {{1000, 2000, 2001, 3500}, "1000,2000,2001,3500", "0:1000 1000:1000 2000:1 3000:500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The plain list pays no heed to the limit: 999-1002 stays one range here and is cut in
        // two only by arrayParts.
        EXPECT_EQ(arrayIndexList(c.numbers).toStdString(), c.list);
        QStringList parts;
        for (const ArrayPart& part : arrayParts(c.numbers))
            parts.append(QString::number(part.offset) + u':' + part.indexes);
        EXPECT_EQ(parts.join(u' ').toStdString(), c.parts);
    }
    // A long plan's range crossing two limits: every index from 1 to 1000, each line once.
    QList<qsizetype> many;
    // 2491 lines in one run, cut into 991, 1000 and 500 indexes.
    for (qsizetype n = 10; n <= 2500; ++n)
        many.append(n);
    QStringList parts;
    for (const ArrayPart& part : arrayParts(many))
        parts.append(QString::number(part.offset) + u':' + part.indexes);
    EXPECT_EQ(parts.join(u' ').toStdString(), "0:10-1000 1000:1-1000 2000:1-500");
}

TEST(BatchPlan, IdentityFollowsWhatTheLinesSayNotHowTheyAreSpaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plan = dir.filePath(QStringLiteral("plan.txt"));
    // The outputs are made different so that each row's text occurs once. The edits below replace
    // every occurrence, and the order of rows can matter only when they differ.
    QList<PlanLine> lines = {sampleLine(), sampleLine(), sampleLine()};
    lines[1].output = QStringLiteral("/out/two.mp4");
    lines[2].output = QStringLiteral("/out/three.mp4");
    ASSERT_TRUE(writePlanFile(plan, lines));
    const QString id = planIdentity(lines);
    EXPECT_EQ(id.size(), 16);

    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    const QList<QByteArray> rows = text.split('\n'); // header, three lines, ""
    // The text ends with a line break, so the split leaves an empty fifth piece. The edits below
    // rely on these positions.
    ASSERT_EQ(rows.size(), 5);
    // The identity is taken from the lines as read back, so whatever the reader drops cannot
    // affect it. An unreadable plan gives its reason instead, which then shows in the failure
    // message.
    const auto identityOf = [&](const QByteArray& bytes) {
        writeFile(plan, bytes);
        const Result<QList<PlanLine>> read = readPlanFile(plan);
        return read ? planIdentity(*read) : QStringLiteral("unreadable: ") + read.reason();
    };
    QByteArray indented = text;
    indented.replace(rows[2], "  \t" + rows[2] + " \t").replace(rows[3], "\t" + rows[3]);
    QByteArray swapped = text;
    // The placeholder keeps the rows apart. Putting row 3 straight in place of row 2 would leave
    // two equal rows, and the next replace would change both.
    swapped.replace(rows[2], "SWAP").replace(rows[3], rows[2]).replace("SWAP", rows[3]);
    QByteArray renamed = text;
    renamed.replace("/out/two.mp4", "/elsewhere/two.mp4");
    QByteArray shorter = text;
    // The line break goes with the row, so an entry is removed and no blank line is left in its
    // place.
    shorter.replace(rows[3] + '\n', "");
    // Blanks, notes and a missing header leave the identity alone; order, content and number of
    // lines do not. The last case repeats an existing line, so duplicates count as well.
    const struct {
        const char* edit;
        QByteArray bytes;
        bool same;
    } cases[] = {
        {"indented with blanks and tabs", indented, true},
        {"notes and blank lines added", text + "\n   \n  # by hand\n", true},
        {"written before plans had ids: no header", text.mid(rows[0].size() + 1), true},
        {"two lines swapped", swapped, false},
        {"an output moved", renamed, false},
        {"a line taken out", shorter, false},
        {"a line added", text + rows[1] + '\n', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(identityOf(c.bytes) == id, c.same)
            << c.edit << ": " << identityOf(c.bytes).toStdString();
}

TEST(PlanLineDone, OnlyARegularFileAtTheNameMayBeTheConvertedOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A minute back, so the files made below are clearly newer than this time.
    const QDateTime planned = QDateTime::currentDateTime().addSecs(-60);
    PlanLine line = sampleLine();
    // Changes the shared line and returns a copy of it, so both fields are set anew for each case.
    const auto at = [&](const QString& name, bool overwrite) {
        line.output = dir.filePath(name);
        line.overwrite = overwrite;
        return line;
    };
    writeFile(dir.filePath(QStringLiteral("made.mp4")), "x");
    writeFile(dir.filePath(QStringLiteral("older.mp4")), "x");
    {
        QFile older(dir.filePath(QStringLiteral("older.mp4")));
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        // An hour before the planned time, like a file that was there before the plan.
        ASSERT_TRUE(older.setFileTime(planned.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // It points to made.mp4, which passes by itself, so the link alone is the ground for refusal.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("made.mp4")),
                            dir.filePath(QStringLiteral("link.mp4"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mp4")));
    // Without overwriting, the name was free when planned, so any regular file there may be the
    // result, whatever its age. With overwriting, the file must not be older than the given time,
    // and without a time the answer is no. made.mp4 therefore passes or fails with the time alone.
    const struct {
        const char* name;
        bool overwrite;
        std::optional<QDateTime> written;
        bool may;
    } cases[] = {
        {"made.mp4", false, std::nullopt, true},
        {"missing.mp4", false, planned, false},
        {"link.mp4", false, planned, false},
        {"folder.mp4", false, planned, false},
        // The name may have held an older file that the line is to replace.
        {"made.mp4", true, planned, true},
        {"older.mp4", true, planned, false},
        {"made.mp4", true, std::nullopt, false},
        {"older.mp4", false, planned, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanLineDone::mayBeDone(at(QString::fromLatin1(c.name), c.overwrite), c.written),
                  c.may)
            << c.name << (c.overwrite ? " overwriting" : "");
}
