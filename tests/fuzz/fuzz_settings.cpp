// The settings file on any bytes: the INI reader and writer and the settings load and save never
// crash; a value that is set is read back, and the settings survive their own save.
#include "FuzzSupport.h"

#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "settings/AppState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::scratchFolder();
    static fuzz::QuietDesktop quiet;
    setDesktop(&quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::scratchPath(QStringLiteral("config.ini"));
    static const QString copy = fuzz::scratchPath(QStringLiteral("copy.ini"));
    fuzz::writeFile(file, data, size);

    IniDocument doc = IniDocument::load(file);
    for (const char* key : {"Output", "DestIndex", "RunCount", "Rename", "Process", "Done"}) {
        doc.value(QStringLiteral("GUI"), QString::fromLatin1(key));
        doc.value(QStringLiteral("Settings"), QString::fromLatin1(key));
    }
    doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QStringLiteral("5"));
    doc.setValue(QStringLiteral("Fresh"), QStringLiteral("Key"), QStringLiteral("x y"));
    FUZZ_CHECK(doc.save(copy));
    const IniDocument again = IniDocument::load(copy);
    FUZZ_CHECK(again.value(QStringLiteral("gui"), QStringLiteral("runcount")) ==
               QStringLiteral("5"));
    FUZZ_CHECK(again.value(QStringLiteral("Fresh"), QStringLiteral("Key")) ==
               QStringLiteral("x y"));

    // The same bytes as this program's settings file.
    resetAppState();
    AppState& s = appState();
    s.dataFolder = fuzz::scratchFolder();
    s.configFilePath = file;
    Configuration::loadSettings();
    const AppState loaded = s;
    s.runCount = loaded.runCount == 7 ? 8 : 7;
    FUZZ_CHECK(Configuration::saveSettings());
    Configuration::loadSettings();
    FUZZ_CHECK(s.runCount == (loaded.runCount == 7 ? 8 : 7));
    FUZZ_CHECK(s.destIndex == loaded.destIndex);
    FUZZ_CHECK(s.overwriteExisting == loaded.overwriteExisting);
    FUZZ_CHECK(s.priorityIndex == loaded.priorityIndex);
    FUZZ_CHECK(s.whenDoneIndex == loaded.whenDoneIndex);
    return 0;
}
