#pragma once

#include "base/OrderedMap.h"
#include "settings/SettingKeys.h"

#include <QObject>
#include <QString>

// The user's settings of one run: typed values read from and saved to one INI file
// (Configuration::loadSettings and saveSettings), and a signal when one changes.
class Settings : public QObject {
    Q_OBJECT

  public:
    explicit Settings(QObject* parent = nullptr) : QObject(parent) {}

    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

    const QString& outputFolder() const { return m_values.outputFolder; }
    void setOutputFolder(const QString& folder) { set(&SettingValues::outputFolder, folder); }
    qint16 destinationIndex() const { return m_values.destIndex; }
    void setDestinationIndex(qint16 index) { set(&SettingValues::destIndex, index); }
    qint32 runCount() const { return m_values.runCount; }
    void setRunCount(qint32 count) { set(&SettingValues::runCount, count); }
    bool overwriteExisting() const { return m_values.overwriteExisting; }
    void setOverwriteExisting(bool overwrite) { set(&SettingValues::overwriteExisting, overwrite); }
    qint16 priorityIndex() const { return m_values.priorityIndex; }
    void setPriorityIndex(qint16 index) { set(&SettingValues::priorityIndex, index); }
    qint16 whenDoneIndex() const { return m_values.whenDoneIndex; }
    void setWhenDoneIndex(qint16 index) { set(&SettingValues::whenDoneIndex, index); }
    qint32 noProgressSeconds() const { return m_values.noProgressSeconds; }
    void setNoProgressSeconds(qint32 seconds) { set(&SettingValues::noProgressSeconds, seconds); }
    qint32 filesAtOnce() const { return m_values.filesAtOnce; }
    void setFilesAtOnce(qint32 count) { set(&SettingValues::filesAtOnce, count); }

    const SettingValues& values() const { return m_values; }
    // Every value at once (as read from the file); a signal for each that changed.
    void setValues(const SettingValues& values);

    // Whether the file was there when the settings were read.
    bool fileExisted() const { return m_fileExisted; }
    void setFileExisted(bool existed) { m_fileExisted = existed; }
    // Something that is not a regular file stands at the file's path: it is neither read nor
    // replaced, and the settings live for this run only.
    bool fileRefused() const { return m_fileRefused; }
    void setFileRefused(bool refused) { m_fileRefused = refused; }

    // The text of each setting ("Section/Key") as this process last read or wrote it. A save
    // writes only the settings whose text has changed since, so another running copy's changes
    // to the others stay.
    const OrderedMap<QString, QString>& textOnDisk() const { return m_onDisk; }
    void setTextOnDisk(const OrderedMap<QString, QString>& texts) { m_onDisk = texts; }

  Q_SIGNALS:
    // id is "Section/Key" (SettingKey::id).
    void changed(const QString& id);

  private:
    template <typename Value> void set(Value SettingValues::*field, const Value& value) {
        if (m_values.*field == value)
            return;
        m_values.*field = value;
        Q_EMIT changed(settingKeyOf(field).id());
    }

    QString m_filePath;
    SettingValues m_values;
    bool m_fileExisted = false;
    bool m_fileRefused = false;
    OrderedMap<QString, QString> m_onDisk;
};
