/*
 * Follows the translations from the collected template, through a compiled language file, to the
 * German texts a user sees. readTs turns Linguist XML into a map keyed by context and source,
 * which the template and completeness tests query. The loading tests set the default QLocale, call
 * installTranslations, and compare what the core then says. The default locale and the installed
 * translators belong to the whole process, so a test that changes them puts them back; otherwise
 * its language would leak into the next.
 */
#include "app/Translations.h"
#include "engine/BatchNotice.h"
#include "engine/FailureReason.h"
#include "engine/TimingText.h"
#include "mainwindow/FileListRules.h"
#include "mainwindow/FilterList.h"
#include "probe/VideoInfo.h"
#include "settings/SettingsChoices.h"
#include "support/MarkingTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// One message of a Linguist file: its translation (a form for each plural form of a text that
// counts), unfinished when it waits for one.
struct TsMessage {
    // Holds a single entry for a plain message; a numerus message has one entry per plural form
    // found in the file.
    QStringList forms;
    bool numerus = false;
    // Also set when the file doesn't mark the message but its forms are all empty.
    bool unfinished = false;
};

// Every message of a Linguist file by context + '\n' + source.
struct TsContents {
    // The context is part of the key because the same source text may need different translations
    // in different windows. When two messages share both context and source, the later one
    // replaces the earlier.
    QMap<QString, TsMessage> messages;
    // Counted per translation element, so with a repeated key the two counters together can exceed
    // the size of the map.
    qsizetype unfinished = 0;
    qsizetype translated = 0;
};

// Reads the file as a stream, without building a tree. Problems are reported with EXPECT because
// gtest's ASSERT can't be used in a function that returns a value; the caller therefore still gets
// a result, possibly an incomplete one.
TsContents readTs(const QString& path) {
    TsContents result;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    // These three carry over from one element to the next: a context name comes before its
    // messages, and a source comes before its translation.
    QString context;
    QString key;
    bool numerus = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // A missing attribute reads as empty, which resets the flag, so a plural message
            // doesn't affect the plain one after it.
            numerus = xml.attributes().value(QStringLiteral("numerus")) == u"yes";
        } else if (name == u"source") {
            key = context + u'\n' + xml.readElementText();
        } else if (name == u"translation") {
            TsMessage message;
            message.numerus = numerus;
            message.unfinished = xml.attributes().value(QStringLiteral("type")) == u"unfinished";
            if (numerus) {
                // Stops at the end tag of the translation, so the outer loop carries on with the
                // next element and no form of another message is taken in.
                while (xml.readNextStartElement())
                    message.forms.append(xml.readElementText());
            } else {
                message.forms.append(xml.readElementText());
            }
            // all_of is true for an empty list, so a plural translation without any form counts as
            // empty too. With one of two forms filled in, it doesn't.
            const bool empty = std::all_of(message.forms.begin(), message.forms.end(),
                                           [](const QString& form) { return form.isEmpty(); });
            message.unfinished = message.unfinished || empty;
            // The conditional picks the counter itself, not a copy, so the increment lands in the
            // result.
            ++(message.unfinished ? result.unfinished : result.translated);
            result.messages.insert(key, message);
        }
    }
    // The loop also ends on a parse error, with the messages read up to that point; this check
    // tells a broken or cut-off file from a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

// The placeholders (%1 to %99, and %n) and access keys (&) a text holds, in order.
QStringList markersOf(const QString& text) {
    QStringList markers;
    // The letter after an ampersand is only looked at, not captured, so "&Open" and "&Datei" both
    // give "&": a translation may choose another access key but can't drop it. In "Save && Close"
    // neither ampersand matches, the first being followed by another one and the second by a
    // space.
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)|&(?=[^& ])"));
    for (const QRegularExpressionMatch& m : marker.globalMatch(text))
        markers.append(m.captured());
    // Sorting lets a translation reorder its placeholders: "%1 of %2" and "%2: %1" give equal
    // lists. Repeats stay in the list, so using %1 twice differs from using it once.
    markers.sort();
    return markers;
}

// Puts the marking translator in place for the length of a test, so a text that went through
// translation can be told from a plain literal by the marks around it.
class MarkedTexts : public ::testing::Test {
  protected:
    void SetUp() override { QCoreApplication::installTranslator(&m_translator); }
    // Harmless when a test has already removed the translator itself, as Qt then finds nothing to
    // remove.
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }
    MarkingTranslator m_translator;
};

} // namespace

TEST(TranslationTemplate, TheBuildCollectsTheTextsOfCoreWindowsAndCommandLineUntranslated) {
    const TsContents ts = readTs(QStringLiteral(QUORVANE_TRANSLATION_TEMPLATE));
    // A sample from different contexts, not the full list. The source text is the lookup key, so
    // an entry has to match the text in the code letter for letter, and changing a text there
    // means changing it here.
    const char* const known[][2] = {
        {"Conversion", "Please add video files first."},
        {"Conversion", "Converting %1 ... "},
        {"FailureReason", "The output lasts %1 instead of %2."},
        {"TimingText", "File %1 of %2 \u00b7 %3 elapsed"},
        {"SettingsChoices", "Below normal"},
        {"FilterList", "All files (*.*)"},
        {"SettingsWindow", "Progrom Settings"},
        {"MainWindow", "Show/Hide advanced preset settins."},
        {"ProgressWindow", "Are your sure to abort the converting now?"},
        {"quorvane-cli", "No files to convert were given."},
        {"quorvane-cli", "--json goes with --probe."},
        {"quorvane", "Video files to add to the list."},
    };
    for (const auto& [context, source] : known)
        EXPECT_TRUE(
            ts.messages.contains(QString::fromUtf8(context) + u'\n' + QString::fromUtf8(source)))
            << context << ": " << source;
    // A template: every text waits for its translation.
    EXPECT_GT(ts.unfinished, 0);
    EXPECT_EQ(ts.translated, 0);
}

// Writes a one-message German source file, compiles it with lrelease, and then loads it under
// three locales in turn.
TEST(TranslationLoading, TheUsersLanguageIsLoadedFromTheDataFolderAndAMissingOneChangesNothing) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("translations")));
    const QString ts = data.filePath(QStringLiteral("translations/quorvane_de.ts"));
    {
        // The inner block closes the file, which flushes it to disk before lrelease reads it.
        QFile file(ts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="de"><context><name>Conversion</name>
<message><source>Done.</source><translation>Fertig.</translation></message>
</context></TS>
)");
    }
    QProcess lrelease;
    // With no output name given, lrelease puts quorvane_de.qm beside the source file, inside the
    // translations folder that is searched below.
    lrelease.start(QStringLiteral(QUORVANE_LRELEASE), {QStringLiteral("-silent"), ts});
    // Also false when lrelease couldn't be started. The exit code means something only once the
    // process has finished.
    ASSERT_TRUE(lrelease.waitForFinished(60000));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();

    // A default-constructed QLocale copies the current default, which is put back at the end.
    const QLocale before;
    // Keeps the translators loaded from the given folder and deletes the others, so the count
    // doesn't depend on which Qt translations the machine has. The caller owns the ones returned.
    auto ownTranslators = [&](const QString& folder) {
        QList<QTranslator*> own;
        for (QTranslator* translator : installTranslations(folder)) {
            if (translator->filePath().startsWith(folder))
                own.append(translator);
            else
                delete translator; // Qt's own, when the machine has it
        }
        return own;
    };
    const struct {
        const char* locale;
        const char* done;
        bool loaded;
    } cases[] = {
        {"de_DE", "Fertig.", true},
        {"de_AT", "Fertig.", true}, // the language's file serves its countries
        {"fr_FR", "Done.", false},  // no file: English, without a word
    };
    for (const auto& c : cases) {
        // Must come before the loading, since installTranslations is told the folder but not the
        // language.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QList<QTranslator*> own = ownTranslators(data.path());
        EXPECT_EQ(own.size(), c.loaded ? 1 : 0) << c.locale;
        EXPECT_EQ(QCoreApplication::translate("Conversion", "Done."), QString::fromUtf8(c.done))
            << c.locale;
        // Deleting a QTranslator also uninstalls it. Without this the German one would still
        // answer "Fertig." in the French case.
        qDeleteAll(own);
    }
    QLocale::setDefault(before);
    EXPECT_EQ(QCoreApplication::translate("Conversion", "Done."), QStringLiteral("Done."));
}

// Texts the core makes for windows, the terminal and notifications ask for their translation,
// and the filter text still gives the same patterns when translated.
TEST_F(MarkedTexts, CoreTextsAskForTheirTranslation) {
    BatchResult result;
    result.started = true;
    // One failed file gives the summary and the notice something to report.
    result.files.append(FileOutcome{nullptr, FileOutcome::Kind::Failed, {}, {}});
    // The texts are made by calls inside the loop, while the marking translator is installed.
    // std::function lets lambdas with and without captures share one array.
    const std::function<QString()> producers[] = {
        [] { return SettingsChoices::priorityNames().value(2); },
        [] { return SettingsChoices::whenDoneNames().value(3); },
        [&] { return batchSummary(result, 1); },
        [&] { return batchNotice(result).summary; },
        [&] { return batchNotice(result).body; },
        [] { return TimingText::batchTimingLine(1, 2, 65, 600); },
        [] { return TimingText::timeLeftText(30); },
        [] { return FailureReason::cannotName(QStringLiteral("busy")); },
        [] { return FileListRules::prepareOutputFolder(QString()); },
        [] { return loadFailure(QStringLiteral("/a.mp4"), QString()); },
    };
    for (const auto& produce : producers) {
        const QString text = produce();
        // Checks just the opening mark, as a produced text may be put together from several
        // translated pieces.
        EXPECT_TRUE(text.startsWith(u'\u2039')) << text.toStdString();
    }

    const QList<FileDialogFilter> marked = videoFileFilter();
    ASSERT_FALSE(marked.isEmpty());
    EXPECT_EQ(marked.last().text, QStringLiteral("\u2039All files (*.*)\u203a"));
    // Removed in the middle of the test so that the same call now gives the English filters to
    // compare with.
    QCoreApplication::removeTranslator(&m_translator);
    const QList<FileDialogFilter> english = videoFileFilter();
    // Makes sure that the two lists really differ; otherwise the equal patterns below would prove
    // nothing.
    EXPECT_NE(marked, english);
    EXPECT_EQ(filterPatterns(marked), filterPatterns(english));
    // Rules out that the patterns are equal merely because both are empty.
    EXPECT_TRUE(filterPatterns(english).contains(QStringLiteral("*.webm")));
}

// The German translation ships complete: every text of the template (which other branches' new
// texts join) has a German text with the same placeholders and access keys. When this fails,
// scripts/update-translations.sh adds the texts listed here to data/translations/quorvane_de.ts
// for Qt Linguist.
TEST(ShippedTranslation, GermanCoversEveryTextOfTheTemplate) {
    const TsContents templateTexts = readTs(QStringLiteral(QUORVANE_TRANSLATION_TEMPLATE));
    const TsContents german =
        readTs(QStringLiteral(QUORVANE_SOURCE_DIR "/data/translations/quorvane_de.ts"));
    // With an empty template the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_GT(templateTexts.messages.size(), 100);
    QStringList missing;
    QStringList unlike;
    for (auto it = templateTexts.messages.cbegin(); it != templateTexts.messages.cend(); ++it) {
        // Works on a copy, as the map's key is constant. "Conversion" and "Done." joined by a
        // newline become "Conversion: Done." for the report.
        const QString where = QString(it.key()).replace(u'\n', QStringLiteral(": "));
        const auto found = german.messages.constFind(it.key());
        if (found == german.messages.cend() || found->unfinished) {
            missing.append(where);
            // A missing text has no forms worth comparing, so it is reported once and not again as
            // unlike.
            continue;
        }
        // Takes everything after the first newline, so a source text of several lines stays whole.
        const QString source = it.key().section(u'\n', 1);
        // German has two plural forms, like English.
        if (found->forms.size() != (it->numerus ? 2 : 1))
            unlike.append(where + QStringLiteral(" (plural forms)"));
        // Each form is compared with the source on its own, so a singular that writes "one" in
        // place of %n is reported.
        for (const QString& form : found->forms)
            if (markersOf(form) != markersOf(source))
                unlike.append(where + QStringLiteral(" -> ") + form);
    }
    // The gaps are gathered first and reported together, so one run shows the translator the whole
    // list.
    EXPECT_TRUE(missing.isEmpty()) << "Texts without a German translation:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(unlike.isEmpty()) << "Translations whose placeholders or access keys differ:\n  "
                                  << unlike.join(QStringLiteral("\n  ")).toStdString();
}

// quorvane_de.qm, built into the program folder, serves a German user, plural forms included;
// other users read the English texts as before, "1 file" and "2 files" alike.
TEST(ShippedTranslation, GermanLoadsFromTheProgramFolderAndCountsInBothLanguages) {
    const QLocale before;
    BatchResult one;
    one.started = true;
    one.files.append(FileOutcome{nullptr, FileOutcome::Kind::Failed, {}, {}});
    // Copied before the second file is added, so this batch holds the same failure plus one
    // success: 1 of 2 converted, 1 failed.
    BatchResult two = one;
    two.files.append(FileOutcome{nullptr, FileOutcome::Kind::Done, {}, {}});
    // The summary's noun follows the total, hence "2 Dateien" for the second batch. The notice
    // counts successes and failures separately, one of each, so both nouns are singular there.
    const struct {
        const char* locale;
        const char* done;
        const char* one;
        const char* two;
        const char* notice;
    } cases[] = {
        {"de_DE", "Fertig.", "0 von 1 Datei konvertiert, 1 fehlgeschlagen.",
         "1 von 2 Dateien konvertiert, 1 fehlgeschlagen.",
         "1 Datei konvertiert, 1 Datei fehlgeschlagen."},
        {"en_US", "Done.", "0 of 1 file converted, 1 failed.", "1 of 2 files converted, 1 failed.",
         "1 file converted, 1 file failed."},
        {"fr_FR", "Done.", "0 of 1 file converted, 1 failed.", "1 of 2 files converted, 1 failed.",
         "1 file converted, 1 file failed."},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QList<QTranslator*> installed =
            installTranslations(QStringLiteral(QUORVANE_PROGRAM_DIR));
        EXPECT_EQ(QCoreApplication::translate("Conversion", "Done."), QString::fromUtf8(c.done))
            << c.locale;
        EXPECT_EQ(batchSummary(one), QString::fromUtf8(c.one)) << c.locale;
        EXPECT_EQ(batchSummary(two), QString::fromUtf8(c.two)) << c.locale;
        EXPECT_EQ(batchNotice(two).body, QString::fromUtf8(c.notice)) << c.locale;
        // Uninstalls this case's translators before the next locale is tried, Qt's own among them
        // if they were loaded.
        qDeleteAll(installed);
    }
    // Reached even after a mismatch, because the loop uses EXPECT, which doesn't leave the test.
    QLocale::setDefault(before);
}
