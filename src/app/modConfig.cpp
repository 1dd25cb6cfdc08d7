/*
 * Builds the program's configuration in the shared AppState and writes the settings back.
 * initApplication drives it: product information first, then the data paths derived from the
 * product name, the settings, and the temporary folder. The order matters, since later steps use
 * names and paths that earlier ones stored. Settings are read one key at a time through
 * modProfile, which supplies defaults, while saveSettings edits the INI document directly.
 * Whatever makes initApplication return false has already been shown to the user.
 */
#include "app/modConfig.h"

#include "app/modProfile.h"
#include "base/AppState.h"
#include "base/IniDocument.h"
#include "base/NumberedError.h"
#include "base/modUtil.h"
#include "dialogs/clsFilterList.h"
#include "platform/DesktopSeam.h"
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <limits>

using modProfile::readProfileString;

namespace modConfig {

namespace {

constexpr int kCorruptConfig = 1001;

QString ensureSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString findProductInfoFile(const QString& programFolder) {
    const QStringList names = QDir(programFolder).entryList(QDir::Files, QDir::Name);
    // The first match in name order wins. The search starts at index 1, so a file called just
    // ".cbin" does not count, while "x.cbin" and "x.cbin.old" both do.
    for (const QString& name : names)
        if (name.indexOf(QStringLiteral(".cbin"), 1) >= 0)
            return ensureSlash(programFolder) + name;
    return {};
}

// Empty, not a decimal number or out of range: the key's default.
template <typename Int> Int readInteger(const QString& section, const QString& key, Int fallback) {
    const QString text =
        readProfileString(section, key, QString::number(fallback), appState().ConfigFilePath);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    // The number is parsed as 64 bits and checked before it is narrowed: 40000 read as a qint16
    // gives the fallback, where a plain cast would give -25536.
    if (!ok || value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        return fallback;
    return static_cast<Int>(value);
}

bool makeFolderOrTell(const QString& folder) {
    const QString reason = modUtil::createFolder(folder);
    if (reason.isEmpty())
        return true;
    desktop().showMessage(
        QStringLiteral("Can't create the folder \"%1\": %2.").arg(folder, reason));
    return false;
}

} // namespace

bool isOwnAddress(const QString& address, bool allowShippedPage) {
    if (allowShippedPage && !address.contains(u'/') && !address.contains(u'\\') &&
        !address.contains(u':')) {
        const QString suffix = QFileInfo(address).suffix().toLower();
        return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm");
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    const QString maker = QString::fromLatin1(kMakerHost);
    // The dot in front of the maker's host makes the match stop at a label boundary: if that host
    // were example.org, docs.example.org would pass and myexample.org would not.
    return host == maker || host.endsWith(u'.' + maker);
}

void checkProductInfo() {
    const AppState& s = appState();
    if (!isOwnAddress(s.HomeUrl, false) || !isOwnAddress(s.ProductUrl, false) ||
        !isOwnAddress(s.HelpUrl, true))
        throw NumberedError(kCorruptConfig, QStringLiteral("Corrupt config file."));
}

// Fills AppState as it goes, so the values stay there even when the result is false. Reading
// continues after a failure, and one message at the end shows the last one found.
bool loadProductInfo(const QString& programFolder) {
    AppState& s = appState();
    QString failure; // the last failure's description; each new one replaces it

    s.ProductInfoPath = findProductInfoFile(programFolder);
    const QString& file = s.ProductInfoPath;
    // A fresh AppState supplies the built-in texts, so a second start-up in one process does not
    // fall back on values left by the first.
    const AppState defaults;
    auto basic = [&](const char* key, const QString& fallback) {
        return readProfileString(QStringLiteral("Basic"), QString::fromLatin1(key), fallback, file);
    };
    s.ProductName = basic("Name", defaults.ProductName);
    s.ProductVersion = basic("Version", defaults.ProductVersion);
    s.HomeUrl = basic("Home", defaults.HomeUrl);
    s.ProductUrl = basic("Product", defaults.ProductUrl);
    s.HelpUrl = basic("Help", defaults.HelpUrl);
    try {
        checkProductInfo();
    } catch (const NumberedError& e) {
        failure = e.description();
    }

    auto list = [&](const char* key) {
        const QString text =
            readProfileString(QStringLiteral("Profile"), QString::fromLatin1(key), QString(), file);
        // Splitting an empty text would give one empty item, which would then count as a
        // destination without a name.
        return text.isEmpty() ? QStringList() : text.split(u',');
    };
    const QStringList names = list("Name");
    const QStringList files = list("File");
    s.DestinationFiles.clear();
    // Names and files are paired by position: with names "A,B" and files "a.x", A gets a.x and B
    // is a failure. Files beyond the last name are ignored.
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString name = names.at(k).trimmed();
        if (k >= files.size()) {
            failure =
                QStringLiteral("No preset file is named for the destination \"%1\".").arg(name);
            continue;
        }
        // add refuses a name it already holds, so the first file listed for a destination stays.
        if (!s.DestinationFiles.add(name, files.at(k).trimmed()))
            failure = QStringLiteral("The destination \"%1\" is listed twice.").arg(name);
    }

    if (failure.isEmpty())
        return true;
    desktop().showMessage(
        QStringLiteral(
            "Can't read program configuration file. Please re-install this software.\r\n") +
        failure);
    return false;
}

// Needs ConfigFilePath to be set and its folder to exist, because the first run writes the file at
// once.
void loadSettings() {
    AppState& s = appState();
    // Without a settings file the first-run values apply. They differ from the defaults for a
    // missing key further down: the priority index starts at 2 here, but reads as 0 when only its
    // key is absent.
    if (!QFileInfo::exists(s.ConfigFilePath)) {
        s.SettingsFileExisted = false;
        s.DestIndex = 0;
        s.OutputFolder = modUtil::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle Videos");
        s.OverwriteExisting = false;
        s.PriorityIndex = 2;
        s.WhenDoneIndex = 0;
        if (!QFileInfo(s.OutputFolder).isDir())
            modUtil::createFolder(s.OutputFolder);
        saveSettings();
        return;
    }
    s.SettingsFileExisted = true;
    const QString gui = QStringLiteral("GUI");
    const QString settings = QStringLiteral("Settings");
    s.OutputFolder =
        readProfileString(gui, QStringLiteral("Output"), QStringLiteral("/"), s.ConfigFilePath);
    s.DestIndex = readInteger<qint16>(gui, QStringLiteral("DestIndex"), 0);
    s.RunCount = readInteger<qint32>(gui, QStringLiteral("RunCount"), 0);
    // saveSettings writes 0 or 1 under this key; any other nonzero number within the qint16 range
    // also reads as true.
    s.OverwriteExisting = readInteger<qint16>(settings, QStringLiteral("Rename"), 0) != 0;
    s.PriorityIndex = readInteger<qint16>(settings, QStringLiteral("Process"), 0);
    s.WhenDoneIndex = readInteger<qint16>(settings, QStringLiteral("Done"), 0);
    if (!s.OutputFolder.isEmpty() && QFileInfo(s.OutputFolder).isDir())
        return;
    // The remembered folder is gone: fall back, and write the new one at the next save.
    s.OutputFolder = modUtil::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle");
    if (!QFileInfo(s.OutputFolder).isDir())
        modUtil::createFolder(s.OutputFolder);
}

bool saveSettings() {
    const AppState& s = appState();
    // Starting from the file's present content keeps the comments and keys that are not set below.
    IniDocument doc = IniDocument::load(s.ConfigFilePath);
    const QString gui = QStringLiteral("GUI");
    const QString settings = QStringLiteral("Settings");
    doc.setValue(gui, QStringLiteral("Output"), s.OutputFolder);
    doc.setValue(gui, QStringLiteral("DestIndex"), QString::number(s.DestIndex));
    doc.setValue(gui, QStringLiteral("RunCount"), QString::number(s.RunCount));
    doc.setValue(settings, QStringLiteral("Rename"), QString::number(s.OverwriteExisting ? 1 : 0));
    doc.setValue(settings, QStringLiteral("Process"), QString::number(s.PriorityIndex));
    doc.setValue(settings, QStringLiteral("Done"), QString::number(s.WhenDoneIndex));
    return doc.save(s.ConfigFilePath);
}

// StartUp::Full creates folders and loads the settings. Any other mode does neither and makes do
// with the system's temporary folder when the program's own is absent.
bool initApplication(const QString& programFolder, StartUp mode) {
    AppState& s = appState();
    const QString folder = ensureSlash(
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);

    const QString commonData = modUtil::withoutTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // Must come before the paths below, which contain the product name it reads.
    if (!loadProductInfo(folder))
        return false;
    // withoutTrailingSlash leaves the root as "/", so it is dropped here to avoid a double slash.
    // "/home/u/.config" with the product name Quorvane gives "/home/u/.config/Quorvane".
    s.DataFolder = (commonData == u'/' ? QString() : commonData) + u'/' + s.ProductName;
    s.ConfigFilePath = s.DataFolder + QStringLiteral("/config.ini");
    const bool full = mode == StartUp::Full;
    if (full && !QFileInfo(s.DataFolder).isDir() && !makeFolderOrTell(s.DataFolder))
        return false;
    if (full)
        loadSettings();
    buildVideoFilter();
    QCoreApplication::setApplicationName(s.ProductName);
    s.AppFolder = folder;
    s.TempFolder = s.DataFolder + QStringLiteral("/temp/");
    if (!QFileInfo(s.TempFolder).isDir()) {
        if (!full) {
            s.TempFolder = ensureSlash(QDir::tempPath());
            // Returns before the clean-up below, which therefore does not run on the system's
            // shared temporary folder.
            return true;
        }
        if (!makeFolderOrTell(s.TempFolder))
            return false;
    }
    clearStaleTranscripts(s.TempFolder);
    return true;
}

} // namespace modConfig
