// The settings file on any bytes: the INI reader and writer and the settings load and save never
// crash; a value that is set is read back, and the settings survive their own save.
#include "FuzzSupport.h"

#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "settings/Settings.h"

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
    Settings s;
    s.setFilePath(file);
    Configuration::loadSettings(s);
    const SettingValues loaded = s.values();
    s.setRunCount(loaded.runCount == 7 ? 8 : 7);
    FUZZ_CHECK(Configuration::saveSettings(s));
    Settings reread;
    reread.setFilePath(file);
    Configuration::loadSettings(reread);
    FUZZ_CHECK(reread.runCount() == (loaded.runCount == 7 ? 8 : 7));
    FUZZ_CHECK(reread.destinationIndex() == loaded.destIndex);
    FUZZ_CHECK(reread.overwriteExisting() == loaded.overwriteExisting);
    FUZZ_CHECK(reread.priorityIndex() == loaded.priorityIndex);
    FUZZ_CHECK(reread.whenDoneIndex() == loaded.whenDoneIndex);
    return 0;
}
