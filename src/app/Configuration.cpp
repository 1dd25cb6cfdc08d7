/*
 * Brings a front end from nothing to a filled AppContext, and later writes its settings back.
 * Product information comes first, because the product's name forms the user folder, which in turn
 * holds the settings file and the temporary folder. Loading and saving settings share two things
 * kept in Settings: the texts last seen on disk, which tell a save what this process changed, and
 * the refused flag, which stops saves to a file that was not fit to read.
 */
#include "app/Configuration.h"

#include "app/AppContext.h"
#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/IniDocument.h"
#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "platform/DesktopSeam.h"
#include "platform/OwnFileRecord.h"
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

// Takes the current values as what the file holds, so it belongs right after a read or a
// successful write. Called at another time, it would hide unsaved changes from saveSettings.
void rememberSettingsOnDisk(Settings& settings) {
    OrderedMap<QString, QString> texts;
    for (const SettingKey& setting : settingKeys())
        texts.add(setting.id(), setting.textOf(settings.values()));
    settings.setTextOnDisk(texts);
}

// How long a save waits for another copy's save to finish before it goes ahead anyway.
constexpr int kSettingsLockWaitMs = 3000;

// createFolder gives an empty text on success and the reason otherwise, which goes into the
// message.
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
    // A bare page name has no slash, backslash or colon, so it can't lead to another folder or
    // carry a scheme. Anything else falls through to the https check, even where a page is
    // allowed.
    if (allowShippedPage && !address.contains(u'/') && !address.contains(u'\\') &&
        !address.contains(u':')) {
        const QString suffix = QFileInfo(address).suffix().toLower();
        return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm");
    }
    const QUrl url(address, QUrl::StrictMode);
    // User information is refused because text before an @ can look like the host while the real
    // host follows it.
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    const QString maker = QString::fromLatin1(kMakerHost);
    // The dot is part of the comparison: a subdomain passes, but a longer name that merely ends in
    // the same letters does not.
    return host == maker || host.endsWith(u'.' + maker);
}

Outcome checkProductInfo(const ProductInfo& s) {
    if (!isOwnAddress(s.homeUrl, false) || !isOwnAddress(s.productUrl, false) ||
        !isOwnAddress(s.helpUrl, true))
        return Failure{QCoreApplication::translate("Configuration", "Corrupt config file.")};
    return {};
}

// Reading goes on after a failure, so product is filled in even when false is returned, and only
// the last reason found is shown.
bool loadProductInfo(ProductInfo& s, const QString& programFolder) {
    QString failure; // the last failure's description; each new one replaces it

    s.filePath = findProductInfoFile(programFolder);
    const QString& file = s.filePath;
    const ProductInfo defaults;
    auto basic = [&](const char* key, const QString& fallback) {
        return readProfileString(QStringLiteral("Basic"), QString::fromLatin1(key), fallback, file);
    };
    s.name = basic("Name", defaults.name);
    s.version = basic("Version", defaults.version);
    s.homeUrl = basic("Home", defaults.homeUrl);
    s.productUrl = basic("Product", defaults.productUrl);
    s.helpUrl = basic("Help", defaults.helpUrl);
    if (const Outcome checked = checkProductInfo(s); !checked)
        failure = checked.reason();

    auto list = [&](const char* key) {
        const QString text =
            readProfileString(QStringLiteral("Profile"), QString::fromLatin1(key), QString(), file);
        // Splitting an empty text would give one empty entry, and so a destination without a name.
        return text.isEmpty() ? QStringList() : text.split(u',');
    };
    const QStringList names = list("Name");
    const QStringList files = list("File");
    // Without this, loading twice into the same product would report each destination as listed
    // twice.
    s.destinationFiles.clear();
    // Names and files are paired by position: names "A,B,C" with files "a,b" pair A with a and B
    // with b, and C is a failure. Surplus files are ignored.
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
void applyFirstRunValues(Settings& settings) {
    SettingValues values;
    // Reading with no stored text gives each setting its default.
    for (const SettingKey& setting : settingKeys())
        setting.read(values, std::nullopt);
    settings.setValues(values);
}

// Unlike makeFolderOrTell, a failure here is silent and does not stop the start.
void makeFirstRunFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        FileHelpers::createFolder(folder);
}

} // namespace

void loadSettings(Settings& settings, bool forWindow) {
    const QString& file = settings.filePath();
    settings.setFileRefused(false);
    // A FIFO or a device there would block every start, and renaming a new file over it would
    // replace something that is not ours: the settings then last for this run only.
    if (anythingAt(file)) {
        const QString problem = RegularFile::problemWith(file, RegularFile::kSmallFileLimit);
        if (!problem.isEmpty()) {
            settings.setFileExisted(true);
            // From here on saveSettings returns at once, so the file is left as it is for the
            // whole run.
            settings.setFileRefused(true);
            applyFirstRunValues(settings);
            if (forWindow)
                makeFirstRunFolder(settings.outputFolder());
            desktop().showMessage(
                QCoreApplication::translate("Configuration",
                                            "The settings file \"%1\" is not used: %2. The "
                                            "settings you change are kept until you quit.")
                    .arg(VisibleText::shown(file), problem));
            return;
        }
    }
    if (!QFileInfo::exists(file)) {
        settings.setFileExisted(false);
        applyFirstRunValues(settings);
        settings.setTextOnDisk({}); // nothing read: every setting is written
        if (forWindow) {
            makeFirstRunFolder(settings.outputFolder());
            saveSettings(settings);
        }
        return;
    }
    settings.setFileExisted(true);
    // A key the file lacks takes the value a first run writes.
    const IniDocument doc = IniDocument::load(file);
    SettingValues values;
    for (const SettingKey& setting : settingKeys())
        setting.read(values, doc.value(setting.section, setting.key));
    settings.setValues(values);
    // Only a folder that came from the default is made here. One that the file names but that is
    // missing is replaced further down instead.
    if (forWindow && !doc.value(QStringLiteral("GUI"), QStringLiteral("Output")))
        makeFirstRunFolder(settings.outputFolder());
    // Must come before the fallback below: the record then holds the old folder, the new one
    // differs from it, and the next save writes it.
    rememberSettingsOnDisk(settings);
    if (!forWindow ||
        (!settings.outputFolder().isEmpty() && QFileInfo(settings.outputFolder()).isDir()))
        return;
    // The remembered folder is gone: fall back, and write the new one at the next save.
    settings.setOutputFolder(FileHelpers::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle"));
    makeFirstRunFolder(settings.outputFolder());
}

bool saveSettings(Settings& settings) {
    if (settings.fileRefused())
        return false;
    const QString& file = settings.filePath();
    // Another copy saving at the same moment would otherwise rename its file over ours, with
    // our change missing from it. A lock that is not given in time (a hung copy) is not waited
    // for: saving then still beats losing the change.
    const QString lockPath = file + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    // The lock's owner is read from the file: a FIFO there would hold the save for ever.
    if (RegularFile::problemWith(lockPath, RegularFile::kSmallFileLimit).isEmpty())
        lock.tryLock(kSettingsLockWaitMs);
    // Read again under the lock, so that the save starts from what another copy may have written
    // since this one loaded.
    IniDocument doc = IniDocument::load(file);
    for (const SettingKey& setting : settingKeys()) {
        const QString text = setting.textOf(settings.values());
        // If this copy changed only the priority while another changed the output folder, only the
        // priority is set here and the other's folder stays in the file.
        if (settings.textOnDisk().value(setting.id()) != text ||
            !doc.value(setting.section, setting.key))
            doc.setValue(setting.section, setting.key, text);
    }
    // A failed write leaves the record untouched, so the same changes still count as unsaved at
    // the next save.
    if (!doc.save(file))
        return false;
    rememberSettingsOnDisk(settings);
    return true;
}

// Each step relies on the one before, and a false return can leave app partly filled, with the
// encoder and temporary folder not yet set.
bool initApplication(AppContext& app, const QString& executableFolder, StartUp mode) {
    ProgramFolders& folders = app.folders;
    const ProgramFolders program = findProgramFolders(
        executableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : executableFolder);

    const QString commonData = FileHelpers::withoutTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    if (!loadProductInfo(app.product, program.programFolder))
        return false;
    // A root folder keeps its slash when trailing slashes are removed, so it is emptied here to
    // avoid a path that starts with two.
    folders.userFolder = (commonData == u'/' ? QString() : commonData) + u'/' + app.product.name;
    app.settings.setFilePath(folders.userFolder + QStringLiteral("/config.ini"));
    const bool full = mode != StartUp::LookOnly;
    if (full && !QFileInfo(folders.userFolder).isDir() && !makeFolderOrTell(folders.userFolder))
        return false;
    // Only a full start passes forWindow as true; a headless one reads the settings without
    // writing them or making the output folder.
    if (full)
        loadSettings(app.settings, mode == StartUp::Full);
    QCoreApplication::setApplicationName(app.product.name);
    if (full)
        prepareOwnFileRecords(); // under the product's name, as every copy records
    folders.programFolder = program.programFolder;
    folders.encoderPath = program.encoderPath;
    folders.tempFolder = folders.userFolder + QStringLiteral("/temp/");
    if (!QFileInfo(folders.tempFolder).isDir()) {
        // Looking only must make nothing, so it borrows the system's folder and returns before
        // removeOwnLeftovers.
        if (!full) {
            folders.tempFolder = FileHelpers::withoutTrailingSlash(QDir::tempPath()) + u'/';
            return true;
        }
        if (!makeFolderOrTell(folders.tempFolder))
            return false;
    }
    removeOwnLeftovers();
    return true;
}

} // namespace Configuration
