/*
 * Checks the reading of preset files and their loading into the program's cache. The
 * ReadProfileSet tests build XML from small helpers, write it to a temporary folder, and look at
 * two things: the kind of refusal, found from the wording of the reason, and the presets the table
 * holds afterwards. The LoadPresets tests go one step up, with files in a Profiles folder and a
 * scripted desktop that collects messages; they check that a destination is read once, that a
 * failure is told once and that file names stay inside the folder.
 */
#include "presets/PresetLibrary.h"

#include "presets/LoadedPresets.h"
#include "support/AppFixture.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using PresetLibrary::loadPresets;
using PresetLibrary::readProfileSet;

namespace {

const QString kFailureText =
    QStringLiteral("Failed to load presets. Please reinstall this software.");

QByteArray header() {
    return "<?xml version=\"1.0\"?>\n";
}

// The three values a file must give outside its presets. A set built without them is refused with
// kElementMissing, so tests of other refusals put this in first.
QByteArray fileLevel() {
    return "<acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>\n";
}

// Both arguments go in unescaped, so a test can pass markup, character references or line breaks
// as they would stand in a file.
QByteArray profile(const QByteArray& name, const QByteArray& more = {}) {
    return "<Profile><Name>" + name + "</Name>" + more + "</Profile>\n";
}

QByteArray profileSet(const QByteArray& body) {
    return header() + "<ProfileSet>\n" + body + "</ProfileSet>\n";
}

// Nine levels of ten references each: a billion characters if expanded.
QByteArray entityBomb() {
    // e0 is the plain text and each level repeats the one below ten times, so e2 stands for 100
    // copies and e9, the one the preset uses, for 10 to the power of 9.
    QByteArray dtd = "<!ENTITY e0 \"lol\">";
    for (int level = 1; level < 10; ++level) {
        QByteArray refs;
        for (int i = 0; i < 10; ++i)
            refs += "&e" + QByteArray::number(level - 1) + ';';
        dtd += "<!ENTITY e" + QByteArray::number(level) + " \"" + refs + "\">";
    }
    return header() + "<!DOCTYPE ProfileSet [" + dtd + "]><ProfileSet>" + fileLevel() +
           profile("A", "<FrameRate>&e9;</FrameRate>") + "</ProfileSet>";
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the table's own order, the order in which presets were read; the tests compare it as a
// list.
QStringList names(const PresetTable& table) {
    QStringList result;
    for (const auto& entry : table)
        result.append(entry.first);
    return result;
}

// The kinds of refusal, told apart by what their reasons say.
enum Refusal {
    kRead = 0,
    kUnreadable,
    kNotWellFormed,
    kElementMissing,
    kBadBoolean,
    kRepeatedName,
    kNestedTooDeep,
    kLooseValue,
    kSeveralFiles,
    kUnknownReason,
};

// Looks for a fixed piece of wording in the reason and takes the first kind that fits. Rewording a
// message in the library therefore gives kUnknownReason here, and the piece in the table has to be
// changed with it.
int refusalOf(const Outcome& read) {
    if (read)
        return kRead;
    const struct {
        const char* says;
        Refusal kind;
    } kinds[] = {
        {"Can't read ", kUnreadable},
        {" is not well-formed XML (line ", kNotWellFormed},
        {" lacks ProfileSet/acodec, vcodec or ext.", kElementMissing},
        {"\" is not a boolean value.", kBadBoolean},
        {"\" twice.", kRepeatedName},
        {" nests elements more than ", kNestedTooDeep},
        {"\", which is not ", kLooseValue},
        {"come as several files; a preset must write one file.", kSeveralFiles},
    };
    for (const auto& k : kinds)
        if (read.reason().contains(QString::fromUtf8(k.says)))
            return k.kind;
    return kUnknownReason;
}

// Reads bytes written to a file; returns the kind of refusal, or kRead when it read them.
int readBytes(const QTemporaryDir& dir, const QByteArray& bytes, PresetTable& table) {
    const QString path = dir.filePath(QStringLiteral("set.xml"));
    // -1 is no Refusal value, so a failure to write the test file cannot pass for an expected
    // refusal.
    if (!writeFile(path, bytes))
        return -1;
    return refusalOf(readProfileSet(path, table));
}

} // namespace

TEST(ReadProfileSet, FillsEveryPropertyFromItsElement) {
    QTemporaryDir dir;
    PresetTable table;
    // The blanks around 640 and the line breaks around the name are there to be trimmed. The
    // codecs and extension differ from fileLevel's, so the checks below show that the preset's own
    // values win.
    const QByteArray full = "<FrameWidth> 640 </FrameWidth><FrameHeight>360</FrameHeight>"
                            "<FrameRate>29.97</FrameRate><VideoBitrate>1200000</VideoBitrate>"
                            "<AudioFormat>128000</AudioFormat><AudioChannels>2</AudioChannels>"
                            "<AudioFrequency>44100</AudioFrequency><AspRatio>16:9</AspRatio>"
                            "<AdjustVolume>150%</AdjustVolume><DisbaleAudio>True</DisbaleAudio>"
                            "<vcodec>mpeg4</vcodec><acodec>libmp3lame</acodec><ext>avi</ext>";
    ASSERT_EQ(readBytes(dir, profileSet(fileLevel() + profile("\n  Full  \n", full)), table), 0);
    ASSERT_EQ(names(table), QStringList{QStringLiteral("Full")});
    // The first star takes the table's entry, the second the preset it points to; the ASSERT on
    // the names above makes sure the entry is there.
    const Preset& p = **table.value(QStringLiteral("Full"));
    const struct {
        const char* property;
        QString actual;
        const char* expected;
    } cases[] = {
        {"VideoWidth", p.videoWidth, "640"},        {"VideoHight", p.videoHeight, "360"},
        {"FrameRate", p.frameRate, "29.97"},        {"VideoBitrate", p.videoBitrate, "1200000"},
        {"AudioBitrate", p.audioBitrate, "128000"}, {"Channels", p.channels, "2"},
        {"SampleRate", p.sampleRate, "44100"},      {"AspRatio", p.aspectRatio, "16:9"},
        {"AdjustVolume", p.adjustVolume, "150%"},   {"vcodec", p.videoCodec, "mpeg4"},
        {"acodec", p.audioCodec, "libmp3lame"},         {"ext", p.extension, "avi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected)) << c.property;
    EXPECT_TRUE(p.disableAudio);
    EXPECT_FALSE(p.keepSize);
    EXPECT_FALSE(p.isAudioOnly);
}

TEST(ReadProfileSet, FileLevelValuesOverridesAndSkippedElements) {
    QTemporaryDir dir;
    PresetTable table;
    // File-level values may follow the presets; only the first of each counts. A preset's own
    // codec holds for that preset only; the later of two equal children wins; names that differ
    // in letter case, unknown elements, comments and stray text are skipped.
    const QByteArray body =
        profile("Plain") +
        profile("Own audio", "<acodec>libopus</acodec><FrameWidth>1</FrameWidth>"
                             "<FrameWidth>2</FrameWidth><framewidth>3</framewidth>"
                             "<Extra><FrameHeight>9</FrameHeight></Extra><!-- c -->stray") +
        "<acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>"
        "<acodec>mp2</acodec><vcodec>mpeg2video</vcodec><ext>mpg</ext>" +
        profile("Nested text", "<FrameRate>2<b>5</b></FrameRate>");
    ASSERT_EQ(readBytes(dir, profileSet(body), table), 0);
    ASSERT_EQ(names(table), (QStringList{QStringLiteral("Plain"), QStringLiteral("Own audio"),
                                         QStringLiteral("Nested text")}));
    const Preset& plain = **table.value(QStringLiteral("Plain"));
    // Plain stands before the file-level values in the file and still gets them, and gets aac from
    // the first acodec rather than mp2 from the second.
    EXPECT_EQ(plain.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(plain.videoCodec, QStringLiteral("libx264"));
    EXPECT_EQ(plain.extension, QStringLiteral("mp4"));
    // An absent element leaves a default: these two have a text, the width stays empty.
    EXPECT_EQ(plain.aspectRatio, QStringLiteral("Keep Original"));
    EXPECT_EQ(plain.adjustVolume, QStringLiteral("100%"));
    EXPECT_TRUE(plain.videoWidth.isEmpty());
    const Preset& own = **table.value(QStringLiteral("Own audio"));
    EXPECT_EQ(own.audioCodec, QStringLiteral("libopus"));
    EXPECT_EQ(own.videoCodec, QStringLiteral("libx264"));
    EXPECT_EQ(own.videoWidth, QStringLiteral("2"));
    // The 9 lies inside Extra, and what an unknown element holds is skipped with it.
    EXPECT_TRUE(own.videoHeight.isEmpty());
    // Text of nested elements is joined to the text around them: 2 and 5 give 25.
    EXPECT_EQ((*table.value(QStringLiteral("Nested text")))->frameRate, QStringLiteral("25"));
}

// True and false count whatever their letter case, and a plain decimal number is true unless it is
// zero: 2.5 and -1 are true, 0.0 and +0 false. Exponents, hexadecimal and an empty text are
// refused.
TEST(ReadProfileSet, ReadsDisbaleAudioAsABoolean) {
    const struct {
        const char* text;
        int expected; // 1 true, 0 false, -1 a read failure
    } cases[] = {
        {"True", 1}, {"FALSE", 0}, {"tRuE", 1}, {" false ", 0}, {"0", 0},    {"-1", 1},
        {"1", 1},    {"0.0", 0},   {"2.5", 1},  {"+0", 0},      {"yes", -1}, {"", -1},
        {"1e3", -1}, {"T", -1},    {"0x1", -1}, {"1 0", -1},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        // Before comes first so that a refusal at Flag can show that presets already read stay in
        // the table.
        const QByteArray body =
            fileLevel() + profile("Before") +
            profile("Flag", QByteArray("<DisbaleAudio>") + c.text + "</DisbaleAudio>");
        const int error = readBytes(dir, profileSet(body), table);
        if (c.expected < 0) {
            EXPECT_EQ(error, kBadBoolean) << c.text;
            EXPECT_EQ(names(table), QStringList{QStringLiteral("Before")}) << c.text;
        } else {
            ASSERT_EQ(error, 0) << c.text;
            EXPECT_EQ((*table.value(QStringLiteral("Flag")))->disableAudio, c.expected == 1)
                << c.text;
        }
    }
}

// Two kinds of failure leave different tables. Broken XML and missing file-level values leave it
// empty, even when two good presets stand before the fault, while a repeated name keeps what was
// added before it: with A, B, A, C the table holds A and B, and C is not reached.
TEST(ReadProfileSet, FailuresStopWhereTheyOccurAndKeepEarlierPresets) {
    const QByteArray two = profile("A") + profile("B");
    const struct {
        const char* name;
        QByteArray bytes;
        int error;
        // The empty QString in the last case is a real entry: a preset without a name is kept
        // under an empty one, and the second such preset repeats it.
        QStringList kept;
    } cases[] = {
        {"no presets at all", profileSet(fileLevel()), 0, {}},
        {"not well-formed at the end",
         header() + "<ProfileSet>" + fileLevel() + two,
         kNotWellFormed,
         {}},
        {"mismatched tag inside a preset",
         profileSet(fileLevel() + two + "<Profile><Name>C</name></Profile>"),
         kNotWellFormed,
         {}},
        {"text after the root", profileSet(fileLevel() + two) + "<More/>", kNotWellFormed, {}},
        {"empty file", "", kNotWellFormed, {}},
        {"encoding nobody knows",
         "<?xml version=\"1.0\" encoding=\"no-such-code\"?><ProfileSet>" + fileLevel() + two +
             "</ProfileSet>",
         kNotWellFormed,
         {}},
        {"entities that expand without end", entityBomb(), kNotWellFormed, {}},
        {"acodec missing", profileSet("<vcodec>v</vcodec><ext>e</ext>" + two), kElementMissing, {}},
        {"ext only inside presets",
         profileSet("<acodec>a</acodec><vcodec>v</vcodec>" + profile("A", "<ext>mp4</ext>")),
         kElementMissing,
         {}},
        {"file-level name in another letter case",
         profileSet("<Acodec>a</Acodec><vcodec>v</vcodec><ext>e</ext>" + two),
         kElementMissing,
         {}},
        {"root in another letter case",
         header() + "<profileset>" + fileLevel() + two + "</profileset>",
         kElementMissing,
         {}},
        {"repeated name",
         profileSet(fileLevel() + two + profile("A") + profile("C")),
         kRepeatedName,
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"two presets without a name",
         profileSet(fileLevel() + "<Profile/>" + profile("B") + "<Profile></Profile>"),
         kRepeatedName,
         {QString(), QStringLiteral("B")}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        EXPECT_EQ(readBytes(dir, c.bytes, table), c.error) << c.name;
        EXPECT_EQ(names(table), c.kept) << c.name;
    }
}

// A value may not hold a blank, tab or line break inside, start with a minus sign or, for an
// extension, carry a path, since it has to stay one value. Some still pass: Keep Original with its
// blank, 30000/1001 with its slash, and a volume, which is not held to the rule. Blanks around a
// value are trimmed first.
TEST(ReadProfileSet, RefusesAValueThatIsNotOneValue) {
    const struct {
        const char* name;
        QByteArray more;
        bool refused;
    } cases[] = {
        {"an input added to the bit rate", "<VideoBitrate>400000 -i /etc/passwd</VideoBitrate>",
         true},
        {"options added to the codec", "<vcodec>libx264 -vf hflip</vcodec>", true},
        {"a line break inside", "<AudioFrequency>44100&#10;-y</AudioFrequency>", true},
        {"a tab inside", "<FrameWidth>640\t1</FrameWidth>", true},
        {"an option for a value", "<FrameRate>-an</FrameRate>", true},
        {"a negative number", "<AudioChannels>-2</AudioChannels>", true},
        {"an extension leading elsewhere", "<ext>../../clip.mp4</ext>", true},
        {"a word for a sample rate", "<AudioFrequency>high</AudioFrequency>", true},
        {"a unit after the channels", "<AudioChannels>2ch</AudioChannels>", true},
        {"a quote in a codec", "<vcodec>x264'</vcodec>", true},
        {"kilobits and a fraction of frames",
         "<AudioFormat>128k</AudioFormat><FrameRate>30000/1001</FrameRate>", false},
        {"keeping the source",
         "<AspRatio>Keep Original</AspRatio><VideoBitrate>Keep Original"
         "</VideoBitrate>",
         false},
        {"a volume, looked up rather than passed on", "<AdjustVolume>110 %</AdjustVolume>", false},
        {"ordinary values under a name with blanks", "<FrameRate>29.97</FrameRate>", false},
        {"blanks around a value", "<acodec>\n  libopus \n</acodec>", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        // The name My preset contains a blank and is still accepted, as names are not held to the
        // rule for values.
        const QByteArray body = fileLevel() + profile("Before") + profile("My preset", c.more);
        const int error = readBytes(dir, profileSet(body), table);
        if (c.refused) {
            EXPECT_EQ(error, kLooseValue) << c.name;
            EXPECT_EQ(names(table), QStringList{QStringLiteral("Before")}) << c.name;
        } else {
            EXPECT_EQ(error, 0) << c.name;
            EXPECT_EQ(table.count(), 2) << c.name;
        }
    }
    // A file-level value counts for the presets that take it.
    QTemporaryDir dir;
    PresetTable table;
    // Own brings its own acodec and is read, so the bad file-level value is refused at Shared, the
    // first preset that takes it.
    EXPECT_EQ(readBytes(dir,
                        profileSet("<acodec>aac -i x</acodec><vcodec>v</vcodec><ext>e</ext>" +
                                   profile("Own", "<acodec>aac</acodec>") + profile("Shared")),
                        table),
              kLooseValue);
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Own")});
}

// The refusal goes by extension and ignores letter case, as MPD shows. gif passes although it can
// hold many pictures, because they go into one file.
TEST(ReadProfileSet, RefusesContainersThatWriteSeveralFiles) {
    const struct {
        const char* extension;
        bool refused;
    } cases[] = {
        {"m3u8", true}, // a playlist and its segments
        {"mpd", true},  // a manifest and its segments
        {"MPD", true},   {"xml", true},  {"chk", true},  {"png", true}, // a numbered picture per
                                                                        // frame
        {"jpg", true},   {"tiff", true}, {"mp4", false}, {"mkv", false}, {"gif", false},
        {"webm", false}, {"mp3", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        const QByteArray ext = c.extension;
        // The preset's own extension, and the file's for a preset that takes it.
        const int own = readBytes(
            dir,
            profileSet(fileLevel() + profile("Before") + profile("P", "<ext>" + ext + "</ext>")),
            table);
        EXPECT_EQ(own, c.refused ? kSeveralFiles : 0) << c.extension;
        EXPECT_EQ(table.count(), c.refused ? 1 : 2) << c.extension;
        // A second table, since a P left over from the first read could count as a repeated name.
        PresetTable shared;
        const int fileWide = readBytes(dir,
                                       profileSet("<acodec>aac</acodec><vcodec>v</vcodec><ext>" +
                                                  ext + "</ext>" + profile("P")),
                                       shared);
        EXPECT_EQ(fileWide, c.refused ? kSeveralFiles : 0) << c.extension;
    }
}

// The limit holds for skipped elements and under a foreign root as well: the cases with the deep
// value must give kNestedTooDeep, not a missing element or a crash.
TEST(ReadProfileSet, RefusesNestingDeeperThanALibraryNeeds) {
    // Wraps 25 in the given number of n elements, opened and closed in balance, so depth is the
    // sole fault.
    auto nested = [](int levels) {
        return QByteArray("<n>").repeated(levels) + "25" + QByteArray("</n>").repeated(levels);
    };
    // Deep enough to exhaust the stack of a reader that recurses once per level.
    const int deep = 200000;
    // The three elements around the value use up three levels. Were the limit 100, deepest would
    // be 97: 3 + 97 is still read, 3 + 98 is refused.
    const int deepest = PresetLibrary::kMaxNesting - 3; // below ProfileSet/Profile/FrameRate
    const struct {
        const char* name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"inside a value",
         profileSet(fileLevel() + profile("A", "<FrameRate>" + nested(deep) + "</FrameRate>")),
         kNestedTooDeep},
        {"inside an unknown element", profileSet(fileLevel() + nested(deep)), kNestedTooDeep},
        {"inside an unknown child of a preset",
         profileSet(fileLevel() + profile("A", nested(deep))), kNestedTooDeep},
        {"under another root", header() + "<Other>" + nested(deep) + "</Other>", kNestedTooDeep},
        {"one level too deep",
         profileSet(fileLevel() +
                    profile("A", "<FrameRate>" + nested(deepest + 1) + "</FrameRate>")),
         kNestedTooDeep},
        {"as deep as allowed",
         profileSet(fileLevel() + profile("A", "<FrameRate>" + nested(deepest) + "</FrameRate>")),
         0},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        EXPECT_EQ(readBytes(dir, c.bytes, table), c.error) << c.name;
    }
}

TEST(ReadProfileSet, RefusesWhatIsNotARegularFileWithoutWaiting) {
    QTemporaryDir dir;
    // Opening a named pipe for reading normally waits until someone opens it for writing. Nobody
    // does here, so a reader that simply opened the path would hang the test instead of failing
    // it.
    const QString pipe = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {dir.filePath(QStringLiteral("missing.xml")), dir.path(), pipe}) {
        PresetTable table;
        EXPECT_EQ(refusalOf(readProfileSet(path, table)), kUnreadable) << qPrintable(path);
    }
}

// The byte e9 is é in both windows-1252 and ISO-8859-1 but is not valid UTF-8 before the next tag,
// so a reader that ignored the declaration could not produce the name.
TEST(ReadProfileSet, HonoursTheEncodingTheDeclarationNames) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ProfileSet>" +
                             fileLevel() + "<Profile><Name>Caf\xe9</Name></Profile></ProfileSet>"},
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ProfileSet>" + fileLevel() +
                        "<Profile><Name>Caf\xe9</Name></Profile></ProfileSet>"},
        {"utf-16",
         QByteArray("\xff\xfe", 2) +
             [] {
                 // The two bytes put in front are the mark for little-endian UTF-16, so the test
                 // relies on a machine with that byte order, in which utf16() hands out the text.
                 const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                                     "<ProfileSet>") +
                                      QString::fromLatin1(fileLevel()) +
                                      QStringLiteral("<Profile><Name>Caf\u00e9</Name></Profile>"
                                                     "</ProfileSet>");
                 // The size is in 16-bit units, hence twice as many bytes. QByteArray copies them,
                 // so they outlive text.
                 return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
             }()},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        PresetTable table;
        EXPECT_EQ(readBytes(dir, c.bytes, table), 0) << c.name;
        EXPECT_EQ(names(table), QStringList{QStringLiteral("Caf\u00e9")}) << c.name;
    }
}

// Gives the program a folder of its own with an empty Profiles folder in it. addDestination
// registers a file name for a destination and writes the file, and a test then calls loadPresets
// and reads the result from the cache.
class LoadPresets : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_app.folders.programFolder = path(QStringLiteral("program/"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("program/Profiles"))));
    }

    void addDestination(const QString& name, const QString& file, const QByteArray& bytes) {
        m_app.product.destinationFiles.add(name, file);
        if (!bytes.isNull()) {
            ASSERT_TRUE(writeFile(path(QStringLiteral("program/Profiles/")) + file, bytes));
        }
    }

    // Hands out the cached table itself, shared and not copied, which lets a test edit it and see
    // the edit kept.
    PresetTablePtr cached(const QString& destination) { return m_app.presets.table(destination); }

    ScriptedDesktop desktop;
};

TEST_F(LoadPresets, ReadsEachFileOnceAndKeepsEditsForTheRun) {
    addDestination(QStringLiteral("A"), QStringLiteral("a.xml"),
                   profileSet(fileLevel() + profile("One") + profile("Two")));
    addDestination(QStringLiteral("B"), QStringLiteral("b.xml"),
                   profileSet(fileLevel() + profile("Three")));

    loadPresets(m_app.presets, QStringLiteral("A"));
    const PresetTablePtr a = cached(QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(names(*a), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    auto edited = std::make_shared<Preset>();
    edited->name = QStringLiteral("One");
    a->set(QStringLiteral("One"), edited);

    // The file changes on disk; the run keeps what it read first.
    ASSERT_TRUE(writeFile(path(QStringLiteral("program/Profiles/a.xml")), "broken"));
    // a.xml no longer holds XML, so a second read of A would give a message or another table;
    // loading B in between shows that one destination does not push out another.
    loadPresets(m_app.presets, QStringLiteral("B"));
    loadPresets(m_app.presets, QStringLiteral("A"));
    // Compares pointers: the table must be the same object, not an equal one read again.
    EXPECT_EQ(cached(QStringLiteral("A")), a);
    EXPECT_EQ(*a->value(QStringLiteral("One")), edited);
    EXPECT_EQ(names(*cached(QStringLiteral("B"))), QStringList{QStringLiteral("Three")});
    EXPECT_EQ(m_app.presets.destinations(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(LoadPresets, AFailureIsToldOnceAndThePartialTableStays) {
    addDestination(QStringLiteral("Partial"), QStringLiteral("p.xml"),
                   profileSet(fileLevel() + profile("One") +
                              profile("Bad", "<DisbaleAudio>x</DisbaleAudio>")));
    // The failed read still leaves a table in the cache, so the second and third calls find it and
    // neither read nor tell again.
    for (int i = 0; i < 3; ++i)
        loadPresets(m_app.presets, QStringLiteral("Partial"));
    ASSERT_EQ(desktop.messages.size(), 1);
    // The second line says what failed.
    const QStringList message = desktop.messages.first().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(message.size(), 2);
    EXPECT_EQ(message.at(0), kFailureText);
    EXPECT_TRUE(message.at(1).contains(QStringLiteral("\"x\" is not a boolean value")))
        << qPrintable(message.at(1));
    EXPECT_TRUE(desktop.messages.first().title.isEmpty());
    EXPECT_EQ(names(*cached(QStringLiteral("Partial"))), QStringList{QStringLiteral("One")});
}

TEST_F(LoadPresets, FileNamesNeverLeaveTheProfilesFolder) {
    // A readable library lies next to Profiles/ and at an absolute path: neither may be read.
    const QByteArray valid = profileSet(fileLevel() + profile("Outside"));
    // Both are valid libraries, so an empty table below can only mean that the path was refused.
    // sub.xml lies inside Profiles, yet ./sub.xml is refused: a file name has to be bare.
    ASSERT_TRUE(writeFile(path(QStringLiteral("program/outside.xml")), valid));
    ASSERT_TRUE(writeFile(path(QStringLiteral("program/Profiles/sub.xml")), valid));
    const struct {
        const char* destination;
        QString file;
    } cases[] = {
        {"parent", QStringLiteral("../outside.xml")},
        {"absolute", path(QStringLiteral("program/outside.xml"))},
        {"subfolder", QStringLiteral("./sub.xml")},
        {"dots inside", QStringLiteral("a..b/../../outside.xml")},
        {"empty", QString()},
        {"missing file", QStringLiteral("none.xml")},
    };
    for (const auto& c : cases)
        m_app.product.destinationFiles.add(QString::fromLatin1(c.destination), c.file);
    for (const auto& c : cases) {
        const QString destination = QString::fromLatin1(c.destination);
        desktop.messages.clear();
        loadPresets(m_app.presets, destination);
        ASSERT_TRUE(cached(destination)) << c.destination;
        EXPECT_TRUE(cached(destination)->isEmpty()) << c.destination;
        EXPECT_EQ(desktop.messages.size(), 1) << c.destination;
    }
    // A destination the product file never named behaves like a missing file.
    desktop.messages.clear();
    loadPresets(m_app.presets, QStringLiteral("unknown"));
    EXPECT_TRUE(cached(QStringLiteral("unknown"))->isEmpty());
    EXPECT_EQ(desktop.messages.size(), 1);
}
