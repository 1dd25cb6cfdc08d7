#include "app/Configuration.h"

#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/IniDocument.h"
#include "base/NumberedError.h"
#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "mainwindow/FilterList.h"
#include "platform/DesktopSeam.h"
#include "platform/OwnFileRecord.h"
#include "settings/AppState.h"
#include "settings/IniValue.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

using IniValue::readProfileString;

namespace Configuration {

namespace {

constexpr int kCorruptConfig = 1001;

void rememberSettingsOnDisk(AppState& s) {
    s.settingsOnDisk.clear();
    for (const SettingKey& setting : settingKeys())
        s.settingsOnDisk.add(setting.id(), setting.textOf(s));
}

// How long a save waits for another copy's save to finish before it goes ahead anyway.
constexpr int kSettingsLockWaitMs = 3000;

bool makeFolderOrTell(const QString& folder) {
    const QString reason = FileHelpers::createFolder(folder);
    if (reason.isEmpty())
        return true;
    desktop().showMessage(
        QCoreApplication::translate("Configuration", "Can't create the folder \"%1\": %2.")
            .arg(VisibleText::shown(folder), reason));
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
    return host == maker || host.endsWith(u'.' + maker);
}

void checkProductInfo() {
    const AppState& s = appState();
    if (!isOwnAddress(s.homeUrl, false) || !isOwnAddress(s.productUrl, false) ||
        !isOwnAddress(s.helpUrl, true))
        throw NumberedError(kCorruptConfig,
                            QCoreApplication::translate("Configuration", "Corrupt config file."));
}

bool loadProductInfo(const QString& programFolder) {
    AppState& s = appState();
    QString failure; // the last failure's description; each new one replaces it

    s.productInfoPath = findProductInfoFile(programFolder);
    const QString& file = s.productInfoPath;
    const AppState defaults;
    auto basic = [&](const char* key, const QString& fallback) {
        return readProfileString(QStringLiteral("Basic"), QString::fromLatin1(key), fallback, file);
    };
    s.productName = basic("Name", defaults.productName);
    s.productVersion = basic("Version", defaults.productVersion);
    s.homeUrl = basic("Home", defaults.homeUrl);
    s.productUrl = basic("Product", defaults.productUrl);
    s.helpUrl = basic("Help", defaults.helpUrl);
    try {
        checkProductInfo();
    } catch (const NumberedError& e) {
        failure = e.description();
    }

    auto list = [&](const char* key) {
        const QString text =
            readProfileString(QStringLiteral("Profile"), QString::fromLatin1(key), QString(), file);
        return text.isEmpty() ? QStringList() : text.split(u',');
    };
    const QStringList names = list("Name");
    const QStringList files = list("File");
    s.destinationFiles.clear();
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString name = names.at(k).trimmed();
        if (k >= files.size()) {
            failure = QCoreApplication::translate(
                          "Configuration", "No preset file is named for the destination \"%1\".")
                          .arg(name);
            continue;
        }
        if (!s.destinationFiles.add(name, files.at(k).trimmed()))
            failure =
                QCoreApplication::translate("Configuration", "The destination \"%1\" is listed twice.")
                    .arg(name);
    }

    if (failure.isEmpty())
        return true;
    desktop().showMessage(
        QCoreApplication::translate(
            "Configuration",
            "Can't read program configuration file. Please re-install this software.") +
        QStringLiteral("\r\n") + failure);
    return false;
}

namespace {

// The values a first run writes.
void applyFirstRunValues(AppState& s) {
    for (const SettingKey& setting : settingKeys())
        setting.read(s, std::nullopt);
}

void makeFirstRunFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        FileHelpers::createFolder(folder);
}

} // namespace

void loadSettings(bool forWindow) {
    AppState& s = appState();
    s.settingsFileRefused = false;
    // A FIFO or a device there would block every start, and renaming a new file over it would
    // replace something that is not ours: the settings then last for this run only.
    if (anythingAt(s.configFilePath)) {
        const QString problem =
            RegularFile::problemWith(s.configFilePath, RegularFile::kSmallFileLimit);
        if (!problem.isEmpty()) {
            s.settingsFileExisted = true;
            s.settingsFileRefused = true;
            applyFirstRunValues(s);
            if (forWindow)
                makeFirstRunFolder(s.outputFolder);
            desktop().showMessage(QCoreApplication::translate(
                                      "Configuration", "The settings file \"%1\" is not used: %2. The "
                                                   "settings you change are kept until you quit.")
                                      .arg(VisibleText::shown(s.configFilePath), problem));
            return;
        }
    }
    if (!QFileInfo::exists(s.configFilePath)) {
        s.settingsFileExisted = false;
        applyFirstRunValues(s);
        s.settingsOnDisk.clear(); // nothing read: every setting is written
        if (forWindow) {
            makeFirstRunFolder(s.outputFolder);
            saveSettings();
        }
        return;
    }
    s.settingsFileExisted = true;
    // A key the file lacks takes the value a first run writes.
    const IniDocument doc = IniDocument::load(s.configFilePath);
    for (const SettingKey& setting : settingKeys())
        setting.read(s, doc.value(setting.section, setting.key));
    if (forWindow && !doc.value(QStringLiteral("GUI"), QStringLiteral("Output")))
        makeFirstRunFolder(s.outputFolder);
    rememberSettingsOnDisk(s);
    if (!forWindow || (!s.outputFolder.isEmpty() && QFileInfo(s.outputFolder).isDir()))
        return;
    // The remembered folder is gone: fall back, and write the new one at the next save.
    s.outputFolder = FileHelpers::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle");
    makeFirstRunFolder(s.outputFolder);
}

bool saveSettings() {
    AppState& s = appState();
    if (s.settingsFileRefused)
        return false;
    // Another copy saving at the same moment would otherwise rename its file over ours, with
    // our change missing from it. A lock that is not given in time (a hung copy) is not waited
    // for: saving then still beats losing the change.
    const QString lockPath = s.configFilePath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    // The lock's owner is read from the file: a FIFO there would hold the save for ever.
    if (RegularFile::problemWith(lockPath, RegularFile::kSmallFileLimit).isEmpty())
        lock.tryLock(kSettingsLockWaitMs);
    IniDocument doc = IniDocument::load(s.configFilePath);
    for (const SettingKey& setting : settingKeys()) {
        const QString text = setting.textOf(s);
        if (s.settingsOnDisk.value(setting.id()) != text ||
            !doc.value(setting.section, setting.key))
            doc.setValue(setting.section, setting.key, text);
    }
    if (!doc.save(s.configFilePath))
        return false;
    rememberSettingsOnDisk(s);
    return true;
}

bool initApplication(const QString& executableFolder, StartUp mode) {
    AppState& s = appState();
    const ProgramFolders program = findProgramFolders(
        executableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : executableFolder);

    const QString commonData = FileHelpers::withoutTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    if (!loadProductInfo(program.dataFolder))
        return false;
    s.dataFolder = (commonData == u'/' ? QString() : commonData) + u'/' + s.productName;
    s.configFilePath = s.dataFolder + QStringLiteral("/config.ini");
    const bool full = mode != StartUp::LookOnly;
    if (full && !QFileInfo(s.dataFolder).isDir() && !makeFolderOrTell(s.dataFolder))
        return false;
    if (full)
        loadSettings(mode == StartUp::Full);
    buildVideoFilter();
    QCoreApplication::setApplicationName(s.productName);
    if (full)
        prepareOwnFileRecords(); // under the product's name, as every copy records
    s.appFolder = program.dataFolder;
    s.encoderPath = program.encoderPath;
    s.tempFolder = s.dataFolder + QStringLiteral("/temp/");
    if (!QFileInfo(s.tempFolder).isDir()) {
        if (!full) {
            s.tempFolder = FileHelpers::withoutTrailingSlash(QDir::tempPath()) + u'/';
            return true;
        }
        if (!makeFolderOrTell(s.tempFolder))
            return false;
    }
    removeOwnLeftovers();
    return true;
}

} // namespace Configuration
