#include "app/SettingsChoices.h"
#include "app/Translations.h"
#include "base/AppState.h"
#include "conversion/BatchNotice.h"
#include "conversion/EncoderStartFailure.h"
#include "conversion/FailureReason.h"
#include "conversion/TimingText.h"
#include "dialogs/clsFilterList.h"
#include "mainwindow/FileListRules.h"
#include "support/MarkingTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>

namespace {

// context + '\n' + source of every message of a Linguist file; unfinished: messages whose
// translation is missing or empty.
struct TsContents {
    QSet<QString> messages;
    qsizetype unfinished = 0;
    qsizetype translated = 0;
};

TsContents readTs(const QString& path) {
    TsContents result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"source") {
            source = xml.readElementText();
            result.messages.insert(context + u'\n' + source);
        } else if (name == u"translation") {
            const bool unfinished = xml.attributes().value(QStringLiteral("type")) == u"unfinished";
            const bool empty = xml.readElementText().isEmpty();
            ++(unfinished && empty ? result.unfinished : result.translated);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

class MarkedTexts : public ::testing::Test {
  protected:
    void SetUp() override { QCoreApplication::installTranslator(&m_translator); }
    void TearDown() override {
        QCoreApplication::removeTranslator(&m_translator);
        resetAppState();
    }
    MarkingTranslator m_translator;
};

} // namespace

TEST(TranslationTemplate, TheBuildCollectsTheTextsOfCoreWindowsAndCommandLineUntranslated) {
    const TsContents ts = readTs(QStringLiteral(QUORVANE_TRANSLATION_TEMPLATE));
    const char* const known[][2] = {
        {"modConvert", "Please add video files first."},
        {"modConvert", "Converting %1 ... "},
        {"failureReason", "The output lasts %1 instead of %2."},
        {"timingText", "File %1 of %2 \u00b7 %3 elapsed"},
        {"settingsChoices", "Below normal"},
        {"clsFilterList", "All files (*.*)"},
        {"frmSettings", "Progrom Settings"},
        {"frmMain", "Show/Hide advanced preset settins."},
        {"frmProgress", "Are your sure to abort the converting now?"},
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

TEST(TranslationLoading, TheUsersLanguageIsLoadedFromTheDataFolderAndAMissingOneChangesNothing) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("translations")));
    const QString ts = data.filePath(QStringLiteral("translations/quorvane_de.ts"));
    {
        QFile file(ts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="de"><context><name>modConvert</name>
<message><source>Done.</source><translation>Fertig.</translation></message>
</context></TS>
)");
    }
    QProcess lrelease;
    lrelease.start(QStringLiteral(QUORVANE_LRELEASE), {QStringLiteral("-silent"), ts});
    ASSERT_TRUE(lrelease.waitForFinished(60000));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();

    const QLocale before;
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
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QList<QTranslator*> own = ownTranslators(data.path());
        EXPECT_EQ(own.size(), c.loaded ? 1 : 0) << c.locale;
        EXPECT_EQ(QCoreApplication::translate("modConvert", "Done."), QString::fromUtf8(c.done))
            << c.locale;
        qDeleteAll(own);
    }
    QLocale::setDefault(before);
    EXPECT_EQ(QCoreApplication::translate("modConvert", "Done."), QStringLiteral("Done."));
}

// Texts the core makes for windows, the terminal and notifications ask for their translation,
// and the filter text still gives the same patterns when translated.
TEST_F(MarkedTexts, CoreTextsAskForTheirTranslation) {
    BatchResult result;
    result.started = true;
    result.files.append(FileOutcome{nullptr, FileOutcome::Kind::Failed, {}, {}});
    const std::function<QString()> producers[] = {
        [] { return settingsChoices::priorityNames().value(2); },
        [] { return settingsChoices::whenDoneNames().value(3); },
        [&] { return batchSummary(result, 1); },
        [&] { return batchNotice(result).summary; },
        [&] { return batchNotice(result).body; },
        [] { return timingText::batchTimingLine(1, 2, 65, 600); },
        [] { return timingText::timeLeftText(30); },
        [] { return failureReason::cannotName(QStringLiteral("busy")); },
        [] { return encoderCannotStartText(QString()); },
        [] { return FileListRules::prepareOutputFolder(QString()); },
        [] { return FileListRules::rejectedFileMessage(QStringLiteral("/a.mp4"), QString()); },
    };
    for (const auto& produce : producers) {
        const QString text = produce();
        EXPECT_TRUE(text.startsWith(u'\u2039')) << text.toStdString();
    }

    buildVideoFilter();
    const QString marked = appState().VideoFileFilter;
    EXPECT_TRUE(marked.contains(QStringLiteral("\u2039All files (*.*)\u203a|*.*")));
    QCoreApplication::removeTranslator(&m_translator);
    buildVideoFilter();
    const QString english = appState().VideoFileFilter;
    EXPECT_NE(marked, english);
    EXPECT_EQ(filterPatterns(marked), filterPatterns(english));
    EXPECT_TRUE(filterPatterns(english).contains(QStringLiteral("*.webm")));
}
